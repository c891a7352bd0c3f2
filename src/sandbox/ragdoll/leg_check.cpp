// The leg logger.
#include "sandbox/ragdoll/leg_check.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/rigidbody2d.h"

namespace fy {

void LegCheck::Start() {
    leggo = GetComponent<Rigidbody2D>();
    // Reported here once; Update then skips the missing body silently instead of repeating the
    // error.
    if (!leggo)
        LogLine(LogLevel::Error) << gameObject().name << ": the leg logger has no body to follow";
}

void LegCheck::Update() {
    // The reference is resolved again each frame, so logging simply stops once the body is gone.
    if (Rigidbody2D* body = leggo.get()) LogLine(LogLevel::Info) << body->velocity().Magnitude();
}

void LegCheck::Describe(Describer& d) {
    d.Field("leggo", leggo);
}

}  // namespace fy
