// Bullet: the timed removal and the strike on a ragdoll part.
#include "sandbox/weapons/bullet.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "sandbox/ragdoll/balance.h"
#include "sandbox/weapons/explode.h"

namespace fy {

void Bullet::Start() {
    scene().Destroy(&gameObject(), kLifetime);
}

void Bullet::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject.get();
    if (!other || other->tag != "Player") return;
    Explode();
    if (Aud) scene().Instantiate(*Aud, transform().Position(), transform().Rotation());
    // A "Player" object of no ragdoll has no threshold to lower; the rest of
    // the strike happens all the same.
    if (Balance* ragdoll = RagdollOf(*other)) ragdoll->velocitynum = kStruckThreshold;
    Thing = other;
    LeaveMark(Blood, *other);
    scene().Destroy(&gameObject());
}

void Bullet::Explode() {
    if (fy::Explode(transform().Position().xy(), power, radius) >= 0 || reported_) return;
    reported_ = true;
    LogLine(LogLevel::Error) << "Bullet on " << name() << ": a blast of power " << power
                             << " and radius " << radius << " cannot go off; it pushes nothing";
}

void Bullet::Describe(Describer& d) {
    d.Field("power", power);
    d.Field("radius", radius);
    d.Field("Thing", Thing);
    d.Field("Aud", Aud);
    d.Field("Blood", Blood);
    d.Action("Explode", this, &Bullet::Explode);
}

}  // namespace fy
