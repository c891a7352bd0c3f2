// LegCheck: logs the speed of its own object's body every frame, a probe on
// a ragdoll's leg for reading how it moves from the log.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fy {

class Rigidbody2D;

class LegCheck : public Behaviour {
public:
    FY_COMPONENT(LegCheck)

    Ref<Rigidbody2D> leggo;  // the body of its own object, taken at start

    void Start() override;
    void Update() override;
    void Describe(Describer& d) override;
};

}  // namespace fy
