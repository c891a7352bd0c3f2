// Gun and Gunl: a gun that fires by itself, from one second after it starts
// and then every half second for as long as it exists. Each shot spawns the
// shot sound at the gun, the bullet at the fire point, kicks the bullet along
// the fire point's right axis (Gun) or left (Gunl) and plays the muzzle
// flash. The two differ in nothing else.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/template.h"

namespace fy {

class ParticleSystem;

class GunBase : public Behaviour {
public:
    static constexpr float kFirstShot = 1.0f;  // seconds after start
    static constexpr float kPeriod = 0.5f;     // seconds between shots
    static constexpr float kKick = 10;         // impulse on the bullet, kg·units/s

    // Fields in declaration order, as the dump lists them.
    TemplateRef Bullet;            // the bullet to fire
    Ref<Transform> BulletFirePos;  // where bullets leave, and their direction (its right axis)
    Ref<ParticleSystem> Wow;       // muzzle flash played at every shot
    TemplateRef Audi;              // shot sound object

    void Start() override;
    void Describe(Describer& d) override;

    // Fires one shot. The repeating timer set up at start-up calls it by name.
    void Bulleto();

protected:
    // +1 fires along the fire point's right axis, -1 along its left.
    explicit GunBase(float direction) : direction_(direction) {}

private:
    // The fire point, or null after one error line naming the gun.
    Transform* FirePoint();
    float direction_;
    bool reportedFirePoint_ = false;
    bool reportedBody_ = false;
};

class Gun : public GunBase {
public:
    FY_COMPONENT(Gun)
    Gun() : GunBase(1) {}
};

class Gunl : public GunBase {
public:
    FY_COMPONENT(Gunl)
    Gunl() : GunBase(-1) {}
};

}  // namespace fy
