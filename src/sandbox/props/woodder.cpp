// The wood prop's contact handler.
#include "sandbox/props/woodder.h"

#include "platform/core/game_object.h"
#include "platform/physics/rigidbody2d.h"

namespace fy {

void Woodder::OnCollisionEnter(const Collision& collision) {
    const GameObject* other = collision.gameObject.get();
    // Stays null when the other object is absent or carries no Rigidbody2D, so a contact with
    // bodiless scenery ends at the check below.
    const Rigidbody2D* body = other ? other->GetComponent<Rigidbody2D>() : nullptr;
    if (!body) return;
    const float speed = body->velocity().Magnitude();
    (void)speed;
}

}  // namespace fy
