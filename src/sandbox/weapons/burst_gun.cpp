// BurstGun: the bursts as a timed sequence, each shot as the pistol's.
#include "sandbox/weapons/burst_gun.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/view/particles.h"

namespace fy {

void BurstGun::Start() {
    StartCoroutine(Bursts());
}

// Ends with the gun's object.
Sequence BurstGun::Bursts() {
    co_await WaitSeconds{kFirstShot};
    for (;;) {
        for (int k = 0; k < shots; ++k) {
            Shoot();
            if (k + 1 < shots) co_await WaitSeconds{spacing};
        }
        co_await WaitSeconds{period > 0 ? period : spacing};
    }
}

void BurstGun::Shoot() {
    Transform* at = BulletFirePos.get();
    if (!at || !Bullet) return;
    if (Audi) scene().Instantiate(*Audi, transform().Position(), transform().Rotation());
    GameObject* shot = scene().Instantiate(*Bullet, at->Position(), at->Rotation());
    ++fired;
    // A mirrored gun looks, and so fires, the other way.
    const float facing = transform().LossyScale().x < 0 ? -1.f : 1.f;
    if (Rigidbody2D* body = shot->GetComponent<Rigidbody2D>())
        body->AddImpulse(at->Right() * (kKick * facing));
    if (ParticleSystem* flash = Wow.get()) flash->Play();
}

void BurstGun::Describe(Describer& d) {
    d.Field("Bullet", Bullet);
    d.Field("BulletFirePos", BulletFirePos);
    d.Field("Wow", Wow);
    d.Field("Audi", Audi);
    d.Field("shots", shots);
    d.Field("spacing", spacing);
    d.Field("period", period);
    d.Field("fired", fired);
    d.Action("Shoot", this, &BurstGun::Shoot);
}

}  // namespace fy
