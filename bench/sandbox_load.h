// The weapons' load on the sandbox, for benchmarks: small behaviours that do
// what the game's guns, bullets and ragdoll controller do to the engine
// every frame and every physics step (the same clones, impulses, circle
// queries, velocity writes, rotation moves, layer writes and log lines), put
// on the sandbox's own templates. They stand in for the weapon and ragdoll
// behaviours so that the engine's cost under that load can be measured and
// held to its figures; they are not the game's behaviours.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/engine_all.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/view/shape_renderer.h"
#include "sandbox/props/templates.h"

namespace fy::bench {

// The game's rules, in its units.
inline constexpr float kFirstShot = 1.0f;      // s after a gun starts
inline constexpr float kShotPeriod = 0.5f;     // s
inline constexpr float kShotImpulse = 10;      // kg·units/s along the fire point's right
inline constexpr float kBulletLife = 3;        // s
inline constexpr float kBulletMass = 0.1f;     // kg: 100 units/s from the shot's impulse
inline constexpr float kBulletRadius = 0.06f;  // units
inline constexpr float kBlastPower = 15;       // impulse per unit of distance
inline constexpr float kBlastRadius = 10;      // units
inline constexpr float kSpeedCap = 20;         // units/s, every ragdoll part, every step
inline constexpr float kUpright = 30;          // per second: 60 % of the angle per 0.02 s step

// Every collider overlapping the circle pushes its own object's body by
// (body position - centre) * power: no normalising, no falloff.
inline void Blast(Vec2 centre, float radius, float power) {
    for (Collider2D* c : Physics2D::OverlapCircleAll(centre, radius))
        if (auto* rb = c->gameObject().GetComponent<Rigidbody2D>())
            rb->AddImpulse((rb->position() - centre) * power);
}

// The ragdoll controller's step: the ragdoll's layer on every part, its
// number and every part's speed to the log, the speed cap, the turn toward
// upright as a rotation move, and speed damage past the threshold. The
// ground sensor's part is left out: the figure stands (force 30) while it
// lives.
class LoadRagdoll : public Behaviour {
public:
    FY_COMPONENT(LoadRagdoll)
    int number = 0;  // picks the layer "Player" + number
    int health = 100;
    int threshold = 200;  // units/s; a bullet strike lowers it to 5
    float force = kUpright;
    std::vector<Ref<Rigidbody2D>> parts;

    void Start() override {
        layer_ = number == 0 ? "Player" : "Player" + std::to_string(number);
        for (Rigidbody2D* rb : gameObject().GetComponentsInChildren<Rigidbody2D>())
            parts.push_back(rb);
    }
    void FixedUpdate() override {
        gameObject().SetLayer(layer_);
        for (auto& p : parts)
            if (Rigidbody2D* rb = p.get()) rb->gameObject().SetLayer(layer_);
        LogLine(LogLevel::Info) << number;
        float t = std::clamp(force * engine().fixedDeltaTime(), 0.f, 1.f);
        for (auto& p : parts) {
            Rigidbody2D* rb = p.get();
            if (!rb) continue;
            Vec2 v = rb->velocity();
            float s = v.Magnitude();
            LogLine(LogLevel::Info) << s << " dikes";
            if (s > kSpeedCap) rb->SetVelocity(v * (kSpeedCap / s));
            float a = rb->rotation();
            float d = std::fmod(0 - a, 360.f);
            if (d < 0) d += 360;
            if (d > 180) d -= 360;
            rb->MoveRotation(a + d * t);
            float after = rb->velocity().Magnitude();
            if (after > static_cast<float>(threshold)) {
                LogLine(LogLevel::Info) << health;
                health -= 10;
            }
        }
        if (health <= 0) force = 0;
    }

private:
    std::string layer_;
};

// A bullet: gone 3 s after it starts; striking a part tagged "Player" it
// blasts, spawns its impact sound, lowers the struck ragdoll's threshold,
// leaves a blood mark on the part and goes at the end of the frame.
class LoadBullet : public Behaviour {
public:
    FY_COMPONENT(LoadBullet)
    TemplateRef impactSound, blood;
    int* blasts = nullptr;  // counts blasts, when set

    void Start() override { scene().Destroy(&gameObject(), kBulletLife); }
    void OnCollisionEnter(const Collision& col) override {
        GameObject* other = col.gameObject.get();
        if (!other || other->tag != "Player" || gameObject().IsDestroyed()) return;
        Vec2 c = transform().Position().xy();
        Blast(c, kBlastRadius, kBlastPower);
        if (blasts) ++*blasts;
        if (impactSound) scene().Instantiate(*impactSound, transform().Position(), 0);
        if (auto* r = other->GetComponentInParent<LoadRagdoll>()) r->threshold = 5;
        if (blood) {
            GameObject* mark = scene().Instantiate(*blood, other->transform().Position(), 0);
            mark->transform().SetParent(&other->transform(), true);
        }
        scene().Destroy(&gameObject());
    }
};

// A gun: from 1 s after it starts, every 0.5 s, its shot sound, a bullet at
// the fire point and the shot's impulse along the fire point's right (left
// for a left-facing gun), through the engine's repeating timer.
class LoadGun : public Behaviour {
public:
    FY_COMPONENT(LoadGun)
    TemplateRef bullet, shotSound;
    float direction = 1;  // -1: fires along the fire point's left
    int* shots = nullptr;

    void Start() override {
        for (Transform* t : transform().Children())
            if (t->gameObject().name == "FirePos") firePos_ = &t->gameObject();
        InvokeRepeating("Bulleto", kFirstShot, kShotPeriod);
    }
    void Bulleto() {
        GameObject* fp = firePos_.get();
        if (!fp || !bullet) return;
        if (shotSound)
            scene().Instantiate(*shotSound, transform().Position(), transform().Rotation());
        GameObject* b =
            scene().Instantiate(*bullet, fp->transform().Position(), fp->transform().Rotation());
        if (auto* rb = b->GetComponent<Rigidbody2D>())
            rb->AddImpulse(fp->transform().Right() * (kShotImpulse * direction));
        if (shots) ++*shots;
    }
    void Describe(Describer& d) override { d.Action("Bulleto", this, &LoadGun::Bulleto); }

private:
    Ref<GameObject> firePos_;
};

// The templates of the load: the sandbox's own things with the stand-in
// behaviours on them, a bullet and a blood mark.
struct LoadTemplates {
    SandboxTemplates base = MakeSandboxTemplates();
    TemplateRef bullet, blood, gunRight, gunLeft, ragdollRight, ragdollLeft;
    int shots = 0, blasts = 0;

    LoadTemplates() {
        blood = MakeTemplate("Blood", [](GameObject& g) {
            auto& s = g.AddComponent<ShapeRenderer>();
            s.shape = ShapeRenderer::Shape::Circle;
            s.radius = 0.06f;
            s.color = Color::Hex(0xa4161a);
            s.sortingOrder = 30;
        });
        TemplateRef impact = base.impactSound;
        TemplateRef bloodMark = blood;
        int* blastCount = &blasts;
        bullet = MakeTemplate("Bullet", [impact, bloodMark, blastCount](GameObject& g) {
            auto& rb = g.AddComponent<Rigidbody2D>();
            rb.mass = kBulletMass;
            rb.continuous = true;
            auto& c = g.AddComponent<CircleCollider2D>();
            c.radius = kBulletRadius;
            c.bounciness = 0.3f;
            auto& s = g.AddComponent<ShapeRenderer>();
            s.shape = ShapeRenderer::Shape::Circle;
            s.radius = kBulletRadius;
            s.color = Color::Hex(0xffb703);
            s.sortingOrder = 45;
            auto& b = g.AddComponent<LoadBullet>();
            b.impactSound = impact;
            b.blood = bloodMark;
            b.blasts = blastCount;
        });
        gunRight = Gun(base.gunRight, 1);
        gunLeft = Gun(base.gunLeft, -1);
        ragdollRight = Ragdoll(base.ragdollRight);
        ragdollLeft = Ragdoll(base.ragdollLeft);
    }

    TemplateRef Gun(const TemplateRef& gun, float dir) {
        TemplateRef b = bullet, shot = base.shotSound;
        int* count = &shots;
        return MakeTemplate(gun->name, [gun, b, shot, dir, count](GameObject& g) {
            gun->build(g);
            auto& l = g.AddComponent<LoadGun>();
            l.bullet = b;
            l.shotSound = shot;
            l.direction = dir;
            l.shots = count;
        });
    }
    static TemplateRef Ragdoll(const TemplateRef& figure) {
        return MakeTemplate(figure->name, [figure](GameObject& g) {
            figure->build(g);
            g.AddComponent<LoadRagdoll>();
        });
    }
    // The props of the pile, in turn.
    const TemplateRef& Prop(int k) const {
        const TemplateRef* props[] = {&base.wood,       &base.table, &base.banana,
                                      &base.basketball, &base.bomb,  &base.musicDropper,
                                      &base.knife};
        return *props[static_cast<size_t>(k) % 7];
    }
};

// The same pseudo-random layout for every run with one seed.
struct Lcg {
    uint32_t s;
    explicit Lcg(uint32_t seed) : s(seed * 2654435761u + 12345u) {}
    float Next(float lo, float hi) {
        s = s * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
};

}  // namespace fy::bench
