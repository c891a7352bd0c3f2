// Knife: the stab.
#include "sandbox/weapons/knife.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody2d.h"
#include "sandbox/ragdoll/balance.h"
#include "sandbox/weapons/explode.h"

namespace fy {

void Knife::Start() {
    lol = false;
    me = GetComponent<Rigidbody2D>();
}

void Knife::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject.get();
    if (!other || other->tag != "Player") return;
    // The speed after the physics step that began the contact.
    Rigidbody2D* body = me.get();
    if (!body || !(body->velocity().Magnitude() > kStabSpeed)) return;
    if (!lol) {
        if (Auido) scene().Instantiate(*Auido);
        lol = true;
    }
    Thing = other;
    LeaveMark(Blood, *other);
    // A "Player" object of no ragdoll is marked but has no health to lose.
    if (Balance* ragdoll = RagdollOf(*other)) ragdoll->playerhealth -= kStabDamage;
}

void Knife::Describe(Describer& d) {
    d.Field("Thing", Thing);
    d.Field("Blood", Blood);
    d.Field("me", me);
    d.Field("Auido", Auido);
    d.Field("lol", lol);
}

}  // namespace fy
