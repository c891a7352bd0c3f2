// The ground sensor: contact flag and the per-frame upright strength.
#include "sandbox/ragdoll/ground_check.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "sandbox/ragdoll/balance.h"

namespace fy {

Ref<GroundCheck> GroundCheck::instance;

void GroundCheck::Start() {
    me = GetComponentInParent<Balance>();
    instance = this;
    if (!me)
        LogLine(LogLevel::Error) << gameObject().name
                                 << ": the ground sensor belongs to no ragdoll controller";
}

// One flag for every contact of the sensor's shapes: the end of any of them
// counts as leaving the ground, even while another lasts.
void GroundCheck::OnCollisionEnter(const Collision&) {
    iamongroundmf = true;
}

void GroundCheck::OnCollisionExit(const Collision&) {
    iamongroundmf = false;
}

void GroundCheck::Update() {
    Balance* ragdoll = me.get();
    if (!ragdoll) return;
    ragdoll->force = iamongroundmf && !ragdoll->broisdeadlol ? kStandingForce : 0.f;
}

void GroundCheck::Describe(Describer& d) {
    d.Field("me", me);
    d.Field("instance", instance);
    d.Field("iamongroundmf", iamongroundmf);
}

}  // namespace fy
