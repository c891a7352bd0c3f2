// The guns' timer and their shot.
#include "sandbox/weapons/gun.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/view/particles.h"

namespace fy {

void GunBase::Start() {
    FirePoint();  // a template without one says so at once, not a second later
    InvokeRepeating("Bulleto", kFirstShot, kPeriod);
}

Transform* GunBase::FirePoint() {
    Transform* at = BulletFirePos.get();
    if (!at && !reportedFirePoint_) {
        reportedFirePoint_ = true;
        LogLine(LogLevel::Error) << ClassName() << " on " << name()
                                 << ": no fire point (BulletFirePos); it fires nothing";
    }
    return at;
}

void GunBase::Bulleto() {
    // Without a fire point there is no shot at all: neither the bullet nor
    // its sound and flash.
    Transform* at = FirePoint();
    if (!at) return;
    if (Audi) scene().Instantiate(*Audi, transform().Position(), transform().Rotation());
    if (!Bullet) return;
    GameObject* shot = scene().Instantiate(*Bullet, at->Position(), at->Rotation());
    if (Rigidbody2D* body = shot->GetComponent<Rigidbody2D>()) {
        body->AddImpulse(at->Right() * (kKick * direction_));
    } else if (!reportedBody_) {
        reportedBody_ = true;
        LogLine(LogLevel::Error) << ClassName() << " on " << name() << ": its bullet " << shot->name
                                 << " has no rigid body to fire; it stays where it is";
    }
    if (ParticleSystem* flash = Wow.get()) flash->Play();
}

void GunBase::Describe(Describer& d) {
    d.Field("Bullet", Bullet);
    d.Field("BulletFirePos", BulletFirePos);
    d.Field("Wow", Wow);
    d.Field("Audi", Audi);
    d.Action("Bulleto", this, &GunBase::Bulleto);
}

}  // namespace fy
