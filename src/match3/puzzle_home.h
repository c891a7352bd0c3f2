// PuzzleHome: the puzzle scene's way in and out. At start it opens the
// scene's transition; its action Home closes it and goes back to the main
// menu a second later.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fy {

class Animator;

class PuzzleHome : public Behaviour {
public:
    FY_COMPONENT(PuzzleHome)

    Ref<Animator> Anim;  // the transition on "Res", found at start

    void Start() override;
    void Home();
    void Describe(Describer& d) override;
};

}  // namespace fy
