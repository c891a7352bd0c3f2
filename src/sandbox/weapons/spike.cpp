// Spike: the stab of what falls on it.
#include "sandbox/weapons/spike.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "sandbox/ragdoll/balance.h"
#include "sandbox/weapons/explode.h"

namespace fy {

void Spike::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject.get();
    if (!other || other->tag != "Player") return;
    if (!(collision.relativeVelocity.Magnitude() > kStabSpeed)) return;
    if (!lol) {
        if (Auido) scene().Instantiate(*Auido);
        lol = true;
    }
    Thing = other;
    LeaveMark(Blood, *other);
    if (Balance* ragdoll = RagdollOf(*other)) ragdoll->playerhealth -= kStabDamage;
}

void Spike::Describe(Describer& d) {
    d.Field("Thing", Thing);
    d.Field("Blood", Blood);
    d.Field("Auido", Auido);
    d.Field("lol", lol);
}

}  // namespace fy
