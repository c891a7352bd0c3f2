// MainUi: the main menu's controller. At start it keeps the screen awake and
// opens the scene's transition; its actions leave for the sandbox or the
// puzzle, quit, and open the chat, video and store links.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fy {

class Animator;

class MainUi : public Behaviour {
public:
    FY_COMPONENT(MainUi)

    Ref<Animator> Anim;  // the transition on "Res", found at start

    void Start() override;
    void Describe(Describer& d) override;

    // Actions bound to the menu's buttons by name.
    void Play();    // to "SampleScene" through Starto
    void Puzzle();  // to "Match3", the same way
    void Exit();
    void Chat();   // the community chat invite
    void Video();  // the video channel
    void Rate();   // the store page
};

}  // namespace fy
