// BurstGun: the bursts as a timed sequence, each shot as the pistol's.
#include "sandbox/weapons/burst_gun.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/view/particles.h"
#include "sandbox/weapons/wait_left.h"

namespace fy {

void BurstGun::Start() {
    StartCoroutine(Bursts());
}

// Ends with the gun's object. Each wait is kept as the time it ends, so
// that a snapshot can carry the bursts' place.
Sequence BurstGun::Bursts() {
    due_ = engine().timeExact() + (left_ < 0 ? kFirstShot : left_);
    for (;;) {
        co_await WaitUntilTime{due_};
        if (inBurst_ < shots) {
            Shoot();
            ++inBurst_;
        }
        if (inBurst_ < shots) {
            due_ = engine().timeExact() + spacing;
        } else {
            inBurst_ = 0;
            due_ = engine().timeExact() + (period > 0 ? period : spacing);
        }
    }
}

void BurstGun::DescribeState(Describer& d) {
    WaitLeftField(d, "nextIn", due_, engine().timeExact(), kFirstShot, left_);
    d.Field("inBurst", inBurst_);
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
