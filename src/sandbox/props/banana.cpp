// The breakable prop's strike.
#include "sandbox/props/banana.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody2d.h"
#include "sandbox/props/effect_templates.h"
#include "sandbox/ragdoll/balance.h"

namespace fy {

// Sorts each strike by the other body's own speed and by whether a Balance is found from it
// upward. Removal is delayed, so more strikes can land before the prop goes; lol, reset at start,
// holds the sound to one while marks and bits come with each burst.
void Banana::Start() {
    lol = false;
}

void Banana::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject.get();
    const Rigidbody2D* body = other ? other->GetComponent<Rigidbody2D>() : nullptr;
    if (!body) return;
    // Exactly 65 still counts as slow.
    if (!(body->velocity().Magnitude() > kBurstSpeed)) {
        if (Balance* newest = Balance::instance.get()) newest->velocitynum = kSlowStrikeThreshold;
        return;
    }
    Balance* ragdoll = other->GetComponentInParent<Balance>();
    // A fast body that belongs to no ragdoll leaves the prop whole and changes no threshold.
    if (!ragdoll) return;
    ragdoll->velocitynum = kStruckThreshold;
    Thing = other;

    Scene& s = scene();
    const Vec3 here = transform().Position();
    if (!lol) {
        if (Auido) s.Instantiate(*Auido, here, 0);
        lol = true;
    }
    HangMark(Blood, *other);
    if (BananaParticle) {
        GameObject* bits = s.Instantiate(*BananaParticle);
        bits->transform().SetPosition(here);
        s.Destroy(bits, kParticleLife);
    }
    s.Destroy(&gameObject(), kRemoveDelay);
}

void Banana::Describe(Describer& d) {
    d.Field("Blood", Blood);
    d.Field("Thing", Thing);
    d.Field("Auido", Auido);
    d.Field("lol", lol);
    d.Field("BananaParticle", BananaParticle);
}

}  // namespace fy
