// BurstGun: a gun that fires by itself in bursts: from one second after it
// starts, `shots` bullets `spacing` seconds apart, then a pause of `period`
// seconds, for as long as it exists. Each shot is the pistol's: the shot
// sound at the gun, the bullet at the fire point kicked along the way the
// gun faces (its fire point's right axis, or its left when the gun is
// mirrored), and the muzzle flash. A gun without a fire point or bullet
// fires nothing.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/core/template.h"

namespace fy {

class ParticleSystem;

class BurstGun : public Behaviour {
public:
    FY_COMPONENT(BurstGun)

    static constexpr float kFirstShot = 1.0f;  // seconds after start
    static constexpr float kKick = 10;         // impulse on the bullet, as the pistol's

    TemplateRef Bullet;
    Ref<Transform> BulletFirePos;
    Ref<ParticleSystem> Wow;
    TemplateRef Audi;
    int shots = 3;         // bullets a burst
    float spacing = 0.1f;  // seconds between the shots of a burst
    float period = 1.5f;   // seconds from a burst's last shot to the next burst
    int fired = 0;         // bullets fired so far

    void Start() override;
    void Describe(Describer& d) override;
    // Where the bursts stand, for a snapshot: seconds to the next wake
    // ("nextIn") and the shots of this burst already fired ("inBurst");
    // written before Start, a restored gun takes up its bursts there.
    void DescribeState(Describer& d) override;
    // Fires one shot.
    void Shoot();

private:
    Sequence Bursts();
    double due_ = -1;    // game time of the next wake; < 0 before Start
    double left_ = -1;   // a restored gun's seconds to its next wake; < 0: none
    int inBurst_ = 0;    // shots of the current burst fired
};

}  // namespace fy
