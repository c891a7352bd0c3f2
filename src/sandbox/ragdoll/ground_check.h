// GroundCheck: the ragdoll's ground sensor, on one of its parts. Every frame
// it gives the ragdoll controller its upright strength: full while the
// sensor touches something and the ragdoll lives, none otherwise, so that a
// ragdoll stands on its feet and goes limp in the air or once dead.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fy {

class Balance;

class GroundCheck : public Behaviour {
public:
    FY_COMPONENT(GroundCheck)

    // The ground sensor that started last. Never cleared.
    static Ref<GroundCheck> instance;

    Ref<Balance> me;             // the controller on this object or its nearest ancestor
    bool iamongroundmf = false;  // from a contact's begin to the next contact's end

    static constexpr float kStandingForce = 30;  // per second, while on the ground and alive

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;
    void Describe(Describer& d) override;
};

}  // namespace fy
