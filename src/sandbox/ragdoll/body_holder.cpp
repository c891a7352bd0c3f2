// The body holder's physics step.
#include "sandbox/ragdoll/body_holder.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/rigidbody2d.h"

namespace fy {

void Main::Start() {
    reported_.assign(rigid.size(), 0);
}

void Main::FixedUpdate() {
    // Share of the remaining angle turned per step, capped at 1 so that a long step cannot
    // overshoot: 30 * 0.02 s gives 0.6.
    const float t = mathf::Clamp01(kUprightForce * engine().fixedDeltaTime());
    // Entries added to `rigid` after Start need a flag too, before the loop indexes by k.
    if (reported_.size() < rigid.size()) reported_.resize(rigid.size(), 0);
    for (size_t k = 0; k < rigid.size(); ++k) {
        Rigidbody2D* body = rigid[k].get();
        if (!body) {
            if (!reported_[k]) {
                reported_[k] = 1;
                LogLine(LogLevel::Error)
                    << gameObject().name << ": held body " << static_cast<int>(k)
                    << (rigid[k].id().IsNull() ? " is missing" : " is gone");
            }
            continue;
        }
        // Read before the next line zeroes it.
        LogLine(LogLevel::Info) << body->velocity().Magnitude() << " dikes";
        body->SetVelocity({});
        const float a = body->rotation();
        // Takes the shorter way to 0: from 90, 270 becomes -90; from 350, it is +10.
        float d = mathf::Repeat360(-a);
        if (d > 180) d -= 360;
        body->MoveRotation(a + d * t);
    }
}

void Main::Describe(Describer& d) {
    d.Field("rigid", rigid);
}

}  // namespace fy
