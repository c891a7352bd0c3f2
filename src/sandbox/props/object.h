// Object: a hard prop. Moving fast into a ragdoll part, it lowers that
// ragdoll's damage threshold so that the ragdoll is hurt while its parts
// keep moving.
#pragma once

#include "platform/core/component.h"

namespace fy {

class Object : public Behaviour {
public:
    FY_COMPONENT(Object)

    static constexpr float kHitSpeed = 10;   // units/s the prop must exceed
    static constexpr int kHitThreshold = 5;  // the struck ragdoll's new threshold

    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace fy
