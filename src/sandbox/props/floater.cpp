// The balloon's lift.
#include "sandbox/props/floater.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody2d.h"

namespace fy {

// For an object with a body, a physics step either destroys it, once too high, or pushes it
// upward.
void Floater::FixedUpdate() {
    Rigidbody2D* body = GetComponent<Rigidbody2D>();
    if (!body) return;
    if (transform().Position().y > popHeight) {
        scene().Destroy(&gameObject());
        return;
    }
    const Vec2 g = engine().project().gravity;
    // Mass and gravityScale cancel out of the acceleration: at the default lift of 1.6 a free body
    // nets 0.6 of its own gravity upward.
    body->AddForce(g * (-lift * body->Mass() * body->gravityScale));
}

void Floater::Describe(Describer& d) {
    d.Field("lift", lift);
    d.Field("popHeight", popHeight);
}

}  // namespace fy
