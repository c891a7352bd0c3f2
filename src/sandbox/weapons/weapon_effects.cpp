// The weapons' bullet, flash and explosion, drawn with the
// sandbox's shapes and particles, and the behaviours wired to them. Each
// template is built once and shared by every gun, knife and bomb.
#include "sandbox/weapons/weapon_effects.h"

#include "common/layers.h"
#include "platform/view/particles.h"
#include "platform/view/trail_renderer.h"
#include "sandbox/props/breakable.h"
#include "sandbox/props/effect_templates.h"
#include "sandbox/props/look.h"
#include "sandbox/props/templates.h"
#include "sandbox/weapons/bullet.h"
#include "sandbox/weapons/burst_gun.h"
#include "sandbox/weapons/grenade.h"
#include "sandbox/weapons/gun.h"
#include "sandbox/weapons/knife.h"
#include "sandbox/weapons/spike.h"

namespace fy {

using namespace look;

namespace {

// Drawing layers: the bullet and the flash over props (40 and up), the
// explosion over everything.
constexpr int kShotOrder = 46;
// The explosion spreads over 60 to 63: smoke at the bottom, then fire, then core and flash, with
// sparks on top.
constexpr int kBlastOrder = 60;

// Adds a new system on every call, so call it once per object. The caller sets the rest through
// the returned reference.
ParticleSystem& Particles(GameObject& g, int order) {
    auto& p = g.AddComponent<ParticleSystem>();
    p.sortingOrder = order;
    return p;
}

// Built on the first call and kept for the program's run, so bullets, knives and spikes all leave
// marks from one template.
const TemplateRef& BloodMark() {
    static const TemplateRef t = MakeBloodMarkTemplate();
    return t;
}

}  // namespace

// Each call makes a new template; ArmGun and ArmBurstGun each keep theirs in a static. The impact
// sound is static here, so the templates share it and the lambda can use it without a capture.
TemplateRef MakeBulletTemplate() {
    static const TemplateRef impact = MakeSoundObjectTemplate("ImpactSound", {"thud"});
    return MakeTemplate("Bullet", [](GameObject& g) {
        g.SetLayer(std::string(kBulletLayer));  // through other bullets, off everything else
        auto& body = Body(g, kBulletMass);
        body.continuous = true;  // never through a limb or a wall at 100 units/s
        auto& c = CircleCollider(g, kBulletRadius);
        c.bounciness = 0.6f;
        c.friction = 0.1f;
        auto& trail = g.AddComponent<TrailRenderer>();
        trail.time = 0.04f;
        // 2.4 radii is 0.144 units, a little wider than the bullet's 0.12 diameter, so the
        // streak's head shows around the disc drawn over it.
        trail.widthStart = 2.4f * kBulletRadius;
        trail.widthEnd = 0.02f;
        trail.colorStart = Color::Hex(0xfff3b0, 0.9f);
        trail.colorEnd = Color::Hex(0xffb703, 0);
        trail.sortingOrder = kShotOrder - 1;
        Disc(g, kBulletRadius, {}, Color::Hex(0xffe066), kShotOrder, false);
        Disc(g, kBulletRadius * 0.5f, {}, Color::Hex(0xfffbe6), kShotOrder + 1, false);
        auto& bullet = g.AddComponent<Bullet>();
        bullet.power = kBulletPower;
        bullet.Aud = impact;
        bullet.Blood = BloodMark();
    });
}

// The root object holds no particles itself. Each layer needs its own system settings and drawing
// order, so each sits on a child object, parented to the root so that it appears wherever the
// effect is placed.
TemplateRef MakeExplosionTemplate() {
    return MakeTemplate("Explosion", [](GameObject& g) {
        Scene& s = g.scene();
        // A white-hot flash, a bright core in a fireball, sparks, then smoke
        // that lingers.
        auto& flash = Particles(s.CreateObject("Flash", &g.transform()), kBlastOrder + 2);
        flash.count = 1;
        flash.lifetime = 0.15f;
        // With both speeds and the gravity at zero the single particle stays at the centre; it
        // only swells from 3.2 to 4.6 while it fades out.
        flash.speedMin = flash.speedMax = 0;
        flash.gravity = {};
        flash.sizeStart = 3.2f;
        flash.sizeEnd = 4.6f;
        flash.colorStart = Color::Hex(0xfff7d6, 0.95f);
        flash.colorEnd = Color::Hex(0xffd166, 0);

        auto& core = Particles(s.CreateObject("Core", &g.transform()), kBlastOrder + 2);
        core.count = 24;
        core.lifetime = 0.35f;
        core.lifetimeJitter = 0.4f;
        core.speedMin = 1;
        core.speedMax = 5;
        core.emitRadius = 0.2f;
        // An upward pull, so the core rises as its outward speed is damped; fire and smoke are
        // given the same kind of lift.
        core.gravity = {0, 2};
        core.damping = 3;
        core.sizeStart = 1.1f;
        core.sizeEnd = 0.2f;
        core.colorStart = Color::Hex(0xfff1a8);
        core.colorEnd = Color::Hex(0xffb703, 0);

        auto& fire = Particles(s.CreateObject("Fire", &g.transform()), kBlastOrder + 1);
        fire.count = 40;
        fire.lifetime = 0.7f;
        fire.lifetimeJitter = 0.5f;
        fire.speedMin = 4;
        fire.speedMax = 11;
        fire.emitRadius = 0.3f;
        fire.gravity = {0, 3};
        fire.damping = 4;
        fire.sizeStart = 0.7f;
        fire.sizeEnd = 0.1f;
        fire.colorStart = Color::Hex(0xff9f1c);
        fire.colorEnd = Color::Hex(0xc1121f, 0);

        // Gravity and damping are not set here, so the sparks keep the component's defaults,
        // unlike the other layers.
        auto& sparks = Particles(s.CreateObject("Sparks", &g.transform()), kBlastOrder + 3);
        sparks.count = 18;
        sparks.lifetime = 0.9f;
        sparks.lifetimeJitter = 0.3f;
        sparks.speedMin = 8;
        sparks.speedMax = 16;
        sparks.sizeStart = 0.09f;
        sparks.sizeEnd = 0.02f;
        sparks.colorStart = Color::Hex(0xffe8a3);
        sparks.colorEnd = Color::Hex(0xff7b00, 0);

        // Smoke has the lowest order and twice the lifetime of the next longest layer, the sparks
        // (1.8 against 0.9), so the fire hides it at first and it is what remains. It grows while
        // core, fire and sparks shrink.
        auto& smoke = Particles(s.CreateObject("Smoke", &g.transform()), kBlastOrder);
        smoke.count = 26;
        smoke.lifetime = 1.8f;
        smoke.lifetimeJitter = 0.4f;
        smoke.speedMin = 1;
        smoke.speedMax = 4.5f;
        smoke.emitRadius = 0.4f;
        smoke.gravity = {0, 1.2f};
        smoke.damping = 1.5f;
        smoke.sizeStart = 0.5f;
        smoke.sizeEnd = 1.8f;
        smoke.colorStart = Color::Hex(0x6b6e76, 0.65f);
        smoke.colorEnd = Color::Hex(0x9a9ca3, 0);
    });
}

// The system goes on the fire point itself, so the flash follows the gun as it moves and turns.
ParticleSystem& AddMuzzleFlash(GameObject& firePos, float dir) {
    auto& flash = Particles(firePos, kShotOrder);
    // The flash must wait for a shot; playing on awake would fire it as soon as the gun appears.
    flash.playOnAwake = false;
    flash.count = 16;
    flash.lifetime = 0.1f;
    flash.lifetimeJitter = 0.3f;
    flash.speedMin = 2;
    flash.speedMax = 7;
    // Degrees from the fire point's +x. A dir of 0 counts as left, by the same test ArmGun uses to
    // choose the behaviour, so flash and shot agree.
    flash.angle = dir > 0 ? 0.f : 180.f;
    flash.spread = 50;
    flash.gravity = {};
    flash.damping = 8;
    flash.sizeStart = 0.42f;
    flash.sizeEnd = 0.1f;
    flash.colorStart = Color::Hex(0xfffbe0);
    flash.colorEnd = Color::Hex(0xff8c1a, 0);
    return flash;
}

// The bullet and shot templates do not depend on dir, so guns of both facings share them; the
// facing lives in the chosen behaviour and the flash angle.
void ArmGun(GameObject& gun, Transform& firePos, float dir) {
    static const TemplateRef bullet = MakeBulletTemplate();
    static const TemplateRef shot = MakeSoundObjectTemplate("ShotSound", {"gunshot"});
    // The two AddComponent calls return different types, so both are cast to the common base to
    // let one expression choose and one set of assignments serve either.
    GunBase& g = dir > 0 ? static_cast<GunBase&>(gun.AddComponent<Gun>())
                         : static_cast<GunBase&>(gun.AddComponent<Gunl>());
    g.Bullet = bullet;
    g.BulletFirePos = &firePos;
    g.Wow = &AddMuzzleFlash(firePos.gameObject(), dir);
    g.Audi = shot;
}

// The templates are shared, but the first-stab flag is a field of each Knife, so every knife
// sounds once.
void ArmKnife(GameObject& knife) {
    static const TemplateRef stab = MakeSoundObjectTemplate("StabSound", {"stab"});
    auto& k = knife.AddComponent<Knife>();
    k.Blood = BloodMark();
    k.Auido = stab;
}

void ArmBomb(GameObject& bomb) {
    static const TemplateRef sound = MakeSoundObjectTemplate("ExplosionSound", {"explosion"});
    static const TemplateRef effect = MakeExplosionTemplate();
    auto& g = bomb.AddComponent<Grenade>();
    g.power = kBombPower;
    g.radius = kBombRadius;
    g.Aud = sound;
    g.Particlee = effect;
}

// The burst gun keeps statics of its own, apart from ArmGun's. Both bullets come from
// MakeBulletTemplate, so a change there reaches both guns.
void ArmBurstGun(GameObject& gun, Transform& firePos) {
    static const TemplateRef bullet = MakeBulletTemplate();
    static const TemplateRef shot = MakeSoundObjectTemplate("ShotSound", {"gunshot"});
    auto& g = gun.AddComponent<BurstGun>();
    g.Bullet = bullet;
    g.BulletFirePos = &firePos;
    // There is no dir parameter: the fixed 1 gives a flash angle of 0, along the fire point's +x.
    g.Wow = &AddMuzzleFlash(firePos.gameObject(), 1);
    g.Audi = shot;
}

void ArmSpike(GameObject& spike) {
    static const TemplateRef stab = MakeSoundObjectTemplate("StabSound", {"stab"});
    auto& s = spike.AddComponent<Spike>();
    s.blood = BloodMark();
    s.stabSound = stab;
}

// Power and radius are the bomb's own constants, so tuning the bomb tunes this blast too, as does
// any change to MakeExplosionTemplate.
void ArmStrikeBlast(GameObject& keg) {
    static const TemplateRef sound = MakeSoundObjectTemplate("ExplosionSound", {"explosion"});
    static const TemplateRef effect = MakeExplosionTemplate();
    auto& b = keg.AddComponent<StrikeBlast>();
    b.power = kBombPower;
    b.radius = kBombRadius;
    b.blastSound = sound;
    b.effect = effect;
}

}  // namespace fy
