// Floater: lifts its body against gravity every physics step (the balloon),
// so it rises as long as nothing holds it down, and pops (is gone) once it
// has risen above popHeight, before it leaves the world's top.
#pragma once

#include "platform/core/component.h"

namespace fy {

class Floater : public Behaviour {
public:
    FY_COMPONENT(Floater)

    float lift = 1.6f;     // the upward push, as a multiple of the body's weight
    float popHeight = 30;  // world height above which it pops

    void FixedUpdate() override;
    void Describe(Describer& d) override;
};

}  // namespace fy
