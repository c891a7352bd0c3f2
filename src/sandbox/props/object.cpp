// The hard prop's strike.
#include "sandbox/props/object.h"

#include "platform/core/game_object.h"
#include "platform/physics/rigidbody2d.h"
#include "sandbox/ragdoll/balance.h"

namespace fy {

// A contact made at speed looks for a Balance from the struck part upwards.
void Object::OnCollisionEnter(const Collision& collision) {
    const Rigidbody2D* mine = GetComponent<Rigidbody2D>();
    // Exactly 10 is not enough, and a NaN speed fails too.
    if (!mine || !(mine->velocity().Magnitude() > kHitSpeed)) return;
    GameObject* other = collision.gameObject.get();
    if (!other || other->tag != "Player") return;
    // Set, not subtracted, so repeated hits leave it at 5.
    if (Balance* ragdoll = other->GetComponentInParent<Balance>())
        ragdoll->velocitynum = kHitThreshold;
}

}  // namespace fy
