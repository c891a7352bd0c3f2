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
    // A meeting at exactly 6 units/s does not stab. The negated test also turns away a NaN speed,
    // which a plain <= would let through.
    if (!(collision.relativeVelocity.Magnitude() > kStabSpeed)) return;
    // The flag is set even with no stabSound, so a sound assigned after the first stab stays
    // silent.
    if (!soundPlayed) {
        if (stabSound) scene().Instantiate(*stabSound);
        soundPlayed = true;
    }
    stabbed = other;
    LeaveMark(blood, *other);
    if (Balance* ragdoll = RagdollOf(*other)) ragdoll->playerhealth -= kStabDamage;
}

void Spike::Describe(Describer& d) {
    d.Field("stabbed", stabbed);
    d.Field("blood", blood);
    d.Field("stabSound", stabSound);
    d.Field("soundPlayed", soundPlayed);
}

}  // namespace fy
