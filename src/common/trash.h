// Trash: removes the scene object that carries it a fixed time after it
// starts, so that clones of a template carrying it clear themselves.
#pragma once

#include "platform/core/component.h"

namespace fy {

class Trash : public Behaviour {
public:
    FY_COMPONENT(Trash)

    static constexpr float kDelay = 5.0f;  // seconds of game time after start

    void Start() override;
};

}  // namespace fy
