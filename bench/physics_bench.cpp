// The cost of the game's physics through the engine against the same world
// driven by bare Box2D calls: ragdolls (the game's figure, eleven hinged
// capsules beneath the chest) turned upright and speed-capped every step as
// their controller does, guns' bullets fired at 100 units/s and expiring after
// 3 s, props, and a blast wherever a bullet strikes a ragdoll part, in a walled
// yard, with every log line the controller writes. Both sides make the same
// Box2D calls in the same order (the bare side does by hand what the engine
// does for rotation moves, masses, anchors and removals), so both worlds stay
// equal bit for bit, which the program checks; the difference is the engine's
// own cost. Run for several seeds and world sizes, with the engine on Box2D's
// own continuous loop (as the bare side) and on its default, adaptive choice.
//
//   physics_bench [seeds=5] [steps=1000] [half|game|double|""] [runs of each side=3]
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "game/project_settings.h"
#include "platform/core/engine_all.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"

namespace fy {
namespace {

constexpr float kStep = 0.02f;      // seconds
constexpr int kFirstShot = 50;      // steps after the start
constexpr int kShotPeriod = 25;     // steps: 0.5 s
constexpr int kBulletLife = 150;    // steps: 3 s
constexpr float kShotImpulse = 10;  // kg·units/s
constexpr float kBulletMass = 0.1f;
constexpr float kBulletRadius = 0.06f;
constexpr float kBulletBounce = 0.3f;
constexpr float kBlastRadius = 10, kBlastPower = 15;
constexpr float kSpeedCap = 20;  // units/s
constexpr float kUpright = 30;   // per second
constexpr float kPartAngularDrag = 0.5f;

// The game's figure as its template builds it: each part's origin is its
// joint, in the chest's frame; capsules are drawn through four points of
// each half circle, as the engine shapes capsules.
struct ShapeDef {
    enum Kind { Capsule, Circle, Box } kind;
    Vec2 size;  // capsule and box; circle: x is the radius
    Vec2 offset;
};
struct PartDef {
    const char* name;
    int parent;  // -1 for the chest
    Vec2 joint;
    float lower, upper;  // degrees
    float mass;          // kg
    ShapeDef shapes[2];
    int shapeCount;
};
const PartDef kParts[11] = {
    {"Chest", -1, {0, 0}, 0, 0, 1.6f, {{ShapeDef::Capsule, {0.5f, 0.78f}, {}}}, 1},
    {"Hips", 0, {0, -0.38f}, -25, 25, 1.0f, {{ShapeDef::Capsule, {0.46f, 0.34f}, {0, -0.12f}}}, 1},
    {"Head", 0, {0, 0.38f}, -30, 30, 0.6f, {{ShapeDef::Circle, {0.27f, 0}, {0, 0.27f}}}, 1},
    {"UpperArmBack",
     0,
     {-0.02f, 0.27f},
     -60,
     170,
     0.35f,
     {{ShapeDef::Capsule, {0.17f, 0.48f}, {0, -0.2f}}},
     1},
    {"ForearmBack",
     3,
     {-0.02f, -0.15f},
     0,
     145,
     0.3f,
     {{ShapeDef::Capsule, {0.15f, 0.5f}, {0, -0.21f}}},
     1},
    {"UpperArmFront",
     0,
     {0.02f, 0.27f},
     -60,
     170,
     0.35f,
     {{ShapeDef::Capsule, {0.17f, 0.48f}, {0, -0.2f}}},
     1},
    {"ForearmFront",
     5,
     {0.02f, -0.15f},
     0,
     145,
     0.3f,
     {{ShapeDef::Capsule, {0.15f, 0.5f}, {0, -0.21f}}},
     1},
    {"ThighBack",
     1,
     {-0.05f, -0.62f},
     -40,
     110,
     0.6f,
     {{ShapeDef::Capsule, {0.22f, 0.56f}, {0, -0.24f}}},
     1},
    {"ShinBack",
     7,
     {-0.05f, -1.12f},
     -140,
     0,
     0.5f,
     {{ShapeDef::Capsule, {0.2f, 0.54f}, {0, -0.23f}},
      {ShapeDef::Box, {0.32f, 0.12f}, {0.07f, -0.52f}}},
     2},
    {"ThighFront",
     1,
     {0.05f, -0.62f},
     -40,
     110,
     0.6f,
     {{ShapeDef::Capsule, {0.22f, 0.56f}, {0, -0.24f}}},
     1},
    {"ShinFront",
     9,
     {0.05f, -1.12f},
     -140,
     0,
     0.5f,
     {{ShapeDef::Capsule, {0.2f, 0.54f}, {0, -0.23f}},
      {ShapeDef::Box, {0.32f, 0.12f}, {0.07f, -0.52f}}},
     2},
};

// A capsule's outline in the part's frame, rounded across its shorter side.
std::vector<Vec2> CapsulePoints(const ShapeDef& s) {
    bool vertical = s.size.y >= s.size.x;
    float radius = (vertical ? s.size.x : s.size.y) * 0.5f;
    float half = (vertical ? s.size.y : s.size.x) * 0.5f - radius;
    std::vector<Vec2> pts;
    for (int end = 0; end < 2; ++end) {
        float base = (vertical ? 0.f : -90.f) + static_cast<float>(end) * 180.f;
        float along = end == 0 ? half : -half;
        for (int k = 0; k < 4; ++k) {
            float a = (base + 60.f * static_cast<float>(k)) * mathf::Deg2Rad;
            Vec2 p{radius * std::cos(a), radius * std::sin(a)};
            if (vertical)
                p.y += along;
            else
                p.x += along;
            pts.push_back(s.offset + p);
        }
    }
    return pts;
}

struct PropDef {
    const char* name;
    float mass;
    ShapeDef shapes[3];
    int shapeCount;
    float bounce;
};
const PropDef kProps[] = {
    {"plank", 1.5f, {{ShapeDef::Box, {2.0f, 0.26f}, {}}}, 1, 0},
    {"crate", 2.0f, {{ShapeDef::Box, {0.6f, 0.5f}, {}}}, 1, 0},
    {"ball", 0.6f, {{ShapeDef::Circle, {0.36f, 0}, {}}}, 1, 0.8f},
    {"table",
     6.0f,
     {{ShapeDef::Box, {2.2f, 0.16f}, {0, 0.45f}},
      {ShapeDef::Box, {0.14f, 0.82f}, {-0.9f, -0.04f}},
      {ShapeDef::Box, {0.14f, 0.82f}, {0.9f, -0.04f}}},
     3,
     0},
    {"radio", 2.0f, {{ShapeDef::Box, {1.0f, 0.56f}, {}}}, 1, 0},
};

struct BoxDef {
    Vec2 pos, size;
};
const BoxDef kArena[4] = {
    {{0, -0.5f}, {42, 1}}, {{-20.5f, 7}, {1, 16}}, {{20.5f, 7}, {1, 16}}, {{0, 15.5f}, {42, 1}}};

// The same pseudo-random world for both sides.
struct Lcg {
    uint32_t s;
    explicit Lcg(uint32_t seed) : s(seed * 2654435761u + 12345u) {}
    float Next(float lo, float hi) {
        s = s * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
};

struct Size {
    const char* name;
    int ragdolls, guns, props;
};

struct Layout {
    struct Placed {
        Vec2 pos;
        float rot;  // degrees
        int kind;
    };
    std::vector<Vec2> ragdolls;
    std::vector<Placed> guns;  // rot: direction of fire
    std::vector<Placed> props;
};

Layout MakeLayout(const Size& size, uint32_t seed) {
    Lcg r(seed);
    Layout l;
    for (int k = 0; k < size.ragdolls; ++k)
        l.ragdolls.push_back(
            {-18.f + 36.f * (static_cast<float>(k) + 0.5f) / static_cast<float>(size.ragdolls) +
                 r.Next(-0.5f, 0.5f),
             1.75f});
    for (int k = 0; k < size.guns; ++k)
        l.guns.push_back({{r.Next(-19, 19), r.Next(4, 13)}, r.Next(-180, 180), 0});
    for (int k = 0; k < size.props; ++k)
        l.props.push_back({{r.Next(-18, 18), r.Next(3, 13)},
                           r.Next(-30, 30),
                           static_cast<int>(r.Next(0, 4.999f))});
    return l;
}

// The controller's turn toward upright: the angle (degrees) to move to.
float UprightTarget(float a, float t) {
    float d = std::fmod(0 - a, 360.f);
    if (d < 0) d += 360;
    if (d > 180) d -= 360;
    return a + d * t;
}

std::string LayerOf(int ragdoll) {
    return "Player" + std::to_string(1 + ragdoll % 7);
}

// ---------------------------------------------------------------------------
// Through the engine

class BenchRagdoll : public Behaviour {
public:
    FY_COMPONENT(BenchRagdoll)
    int number = 0;
    int health = 100, threshold = 200;
    float force = kUpright;
    std::string layer;
    std::vector<Ref<Rigidbody2D>> parts;

    void FixedUpdate() override {
        gameObject().SetLayer(layer);
        for (auto& p : parts) p->gameObject().SetLayer(layer);
        LogLine(LogLevel::Info) << number;
        float t = std::clamp(force * kStep, 0.f, 1.f);
        for (auto& p : parts) {
            Rigidbody2D* rb = p.get();
            Vec2 v = rb->velocity();
            float s = v.Magnitude();
            LogLine(LogLevel::Info) << s << " dikes";
            if (s > kSpeedCap) rb->SetVelocity(v * (kSpeedCap / s));
            rb->MoveRotation(UprightTarget(rb->rotation(), t));
            float after = rb->velocity().Magnitude();
            if (after > static_cast<float>(threshold)) {
                LogLine(LogLevel::Info) << health;
                health -= 10;
            }
        }
        if (health <= 0) force = 0;
    }
};

class BenchBullet : public Behaviour {
public:
    FY_COMPONENT(BenchBullet)
    int age = 0;
    void FixedUpdate() override {
        if (++age == kBulletLife) scene().Destroy(&gameObject());
    }
    void OnCollisionEnter(const Collision& col) override {
        GameObject* other = col.gameObject.get();
        if (!other || other->tag != "Player") return;
        Vec2 c = transform().Position().xy();
        for (Collider2D* hit : Physics2D::OverlapCircleAll(c, kBlastRadius))
            if (auto* rb = hit->gameObject().GetComponent<Rigidbody2D>())
                rb->AddImpulse((rb->position() - c) * kBlastPower);
        if (auto* r = other->GetComponentInParent<BenchRagdoll>()) r->threshold = 5;
        scene().Destroy(&gameObject());
    }
};

class BenchGun : public Behaviour {
public:
    FY_COMPONENT(BenchGun)
    TemplateRef bullet;
    int phase = 0;  // steps of its first shot after kFirstShot
    int steps = 0;
    void FixedUpdate() override {
        int s = steps++ - kFirstShot - phase;
        if (s < 0 || s % kShotPeriod != 0) return;
        GameObject* b =
            scene().Instantiate(*bullet, transform().Position(), transform().Rotation());
        b->GetComponent<Rigidbody2D>()->AddImpulse(transform().Right() * kShotImpulse);
    }
};

void AddShapes(GameObject& g, const ShapeDef* shapes, int count, float bounce) {
    for (int k = 0; k < count; ++k) {
        const ShapeDef& s = shapes[k];
        Collider2D* c = nullptr;
        if (s.kind == ShapeDef::Capsule) {
            auto& poly = g.AddComponent<PolygonCollider2D>();
            poly.points = CapsulePoints(s);
            c = &poly;
        } else if (s.kind == ShapeDef::Circle) {
            auto& circle = g.AddComponent<CircleCollider2D>();
            circle.radius = s.size.x;
            circle.offset = s.offset;
            c = &circle;
        } else {
            auto& box = g.AddComponent<BoxCollider2D>();
            box.size = s.size;
            box.offset = s.offset;
            c = &box;
        }
        c->bounciness = bounce;
    }
}

TemplateRef BulletTemplate() {
    return MakeTemplate("bullet", [](GameObject& g) {
        auto& rb = g.AddComponent<Rigidbody2D>();
        rb.mass = kBulletMass;
        rb.continuous = true;
        auto& c = g.AddComponent<CircleCollider2D>();
        c.radius = kBulletRadius;
        c.bounciness = kBulletBounce;
        g.AddComponent<BenchBullet>();
    });
}

void BuildEngineScene(Scene& s, const Layout& l, const TemplateRef& bullet) {
    for (const BoxDef& b : kArena) {
        GameObject& g = s.CreateObject("wall");
        g.transform().SetPosition({b.pos.x, b.pos.y, 0});
        g.AddComponent<BoxCollider2D>().size = b.size;
    }
    for (size_t k = 0; k < l.ragdolls.size(); ++k) {
        std::vector<GameObject*> objects;
        std::vector<Rigidbody2D*> bodies;
        for (const PartDef& p : kParts) {
            GameObject& g = p.parent < 0 ? s.CreateObject(p.name)
                                         : s.CreateObject(p.name, &objects[0]->transform());
            if (p.parent < 0)
                g.transform().SetPosition({l.ragdolls[k].x, l.ragdolls[k].y, 0});
            else
                g.transform().SetLocalPosition({p.joint.x, p.joint.y, 0});
            g.tag = "Player";
            g.SetLayer(LayerOf(static_cast<int>(k)));
            auto& rb = g.AddComponent<Rigidbody2D>();
            rb.mass = p.mass;
            rb.angularDrag = kPartAngularDrag;
            AddShapes(g, p.shapes, p.shapeCount, 0);
            if (p.parent >= 0) {
                auto& h = g.AddComponent<HingeJoint2D>();
                h.SetConnectedBody(bodies[static_cast<size_t>(p.parent)]);
                h.useLimits = true;
                h.lowerAngle = p.lower;
                h.upperAngle = p.upper;
            }
            objects.push_back(&g);
            bodies.push_back(&rb);
        }
        auto& ctl = objects[0]->AddComponent<BenchRagdoll>();
        ctl.number = static_cast<int>(k) + 1;
        ctl.layer = LayerOf(static_cast<int>(k));
        for (Rigidbody2D* rb : bodies) ctl.parts.push_back(rb);
    }
    for (const Layout::Placed& p : l.props) {
        const PropDef& d = kProps[p.kind];
        GameObject& g = s.CreateObject(d.name);
        g.transform().SetPosition({p.pos.x, p.pos.y, 0});
        g.transform().SetRotation(p.rot);
        g.AddComponent<Rigidbody2D>().mass = d.mass;
        AddShapes(g, d.shapes, d.shapeCount, d.bounce);
    }
    for (size_t k = 0; k < l.guns.size(); ++k) {
        GameObject& g = s.CreateObject("gun");
        g.transform().SetPosition({l.guns[k].pos.x, l.guns[k].pos.y, 0});
        g.transform().SetRotation(l.guns[k].rot);
        auto& gun = g.AddComponent<BenchGun>();
        gun.bullet = bullet;
        gun.phase = static_cast<int>(k * 7 % kShotPeriod);
    }
}

// ---------------------------------------------------------------------------
// Bare Box2D, making the engine's calls in the engine's order: every dynamic
// body first, then each collider's fixture in order (a static collider gets
// its own static body then), masses as the engine sets them, hinges at the
// first step; every step the controllers, then the guns and the bullets'
// ages, the rotation moves as velocities for the step, the step, the moves
// taken back out, the strikes, and the removals in the order they were asked.

struct Thing {
    enum Kind { Static, Part, Prop, Bullet } kind = Static;
    int index = 0;  // ragdoll number for a part, bullet slot for a bullet
};

struct BareWorld : b2ContactListener {
    const ProjectSettings project = GameProjectSettings();
    b2World world{b2Vec2(project.gravity.x, project.gravity.y)};
    struct Ragdoll {
        std::vector<b2Body*> parts;
        int health = 100, threshold = 200;
        float force = kUpright;
        int number = 0;
    };
    struct Move {
        b2Body* body;
        float target;  // degrees
        float w0 = 0, wBias = 0;
        bool biased = false;
    };
    struct Bullet {
        b2Body* body;
        int age;
        bool doomed;
        b2Vec2 start{};
    };
    std::vector<Ragdoll> ragdolls;
    std::vector<Layout::Placed> guns;
    std::vector<Bullet> bullets;
    std::vector<Move> moves;
    std::vector<std::pair<b2Fixture*, b2Fixture*>> begun;
    std::vector<size_t> doomed;  // bullet slots in the order their removal was asked
    std::vector<std::unique_ptr<Thing>> things;
    std::vector<std::pair<b2Body*, b2Body*>> pendingHinges;
    std::vector<const PartDef*> hingeDefs;
    int steps = 0;

    Thing* NewThing(Thing::Kind k, int index) {
        things.push_back(std::make_unique<Thing>(Thing{k, index}));
        return things.back().get();
    }
    static Thing* ThingOf(b2Body* b) { return reinterpret_cast<Thing*>(b->GetUserData().pointer); }

    b2Body* DynamicBody(Vec2 pos, float rotDegrees, float angularDamping, bool bullet, Thing* t) {
        b2BodyDef d;
        d.type = b2_dynamicBody;
        d.position.Set(pos.x, pos.y);
        d.angle = rotDegrees * mathf::Deg2Rad;
        d.angularDamping = angularDamping;
        d.bullet = bullet;
        d.userData.pointer = reinterpret_cast<uintptr_t>(t);
        return world.CreateBody(&d);
    }
    static void Fixture(b2Body* body, const ShapeDef& s, float bounce, int16 group) {
        b2PolygonShape poly;
        b2CircleShape circle;
        b2FixtureDef f;
        if (s.kind == ShapeDef::Capsule) {
            std::vector<Vec2> pts = CapsulePoints(s);
            b2Vec2 v[8];
            for (size_t k = 0; k < pts.size(); ++k) v[k].Set(pts[k].x, pts[k].y);
            poly.Set(v, static_cast<int32>(pts.size()));
            f.shape = &poly;
        } else if (s.kind == ShapeDef::Circle) {
            circle.m_p.Set(s.offset.x, s.offset.y);
            circle.m_radius = s.size.x;
            f.shape = &circle;
        } else {
            poly.SetAsBox(s.size.x * 0.5f, s.size.y * 0.5f, b2Vec2(s.offset.x, s.offset.y), 0);
            f.shape = &poly;
        }
        f.density = 1;
        f.friction = 0.4f;
        f.restitution = bounce;
        f.filter.groupIndex = group;  // a ragdoll's own parts pass through each other
        body->CreateFixture(&f);
    }
    // The engine's mass: the wanted mass with the shapes' distribution.
    static void SetMass(b2Body* b, float want) {
        b->ResetMassData();
        b2MassData md;
        b->GetMassData(&md);
        float c2 = b2Dot(md.center, md.center);
        float centreI = md.I - md.mass * c2;
        centreI *= want / md.mass;
        md.mass = want;
        md.I = centreI + want * c2;
        b->SetMassData(&md);
    }

    explicit BareWorld(const Layout& l) {
        world.SetContactListener(this);
        b2BodyDef anchor;  // the engine's world keeps one static body for pinned hinges
        world.CreateBody(&anchor);
        guns = l.guns;
        // Bodies, in the order of the engine's scene.
        for (size_t k = 0; k < l.ragdolls.size(); ++k) {
            Ragdoll r;
            r.number = static_cast<int>(k) + 1;
            Vec2 chest = l.ragdolls[k];
            for (const PartDef& p : kParts) {
                // A part's world position as the engine derives it from the
                // chest's matrix: x' = 1 x + (-0) y + tx.
                Vec2 pos = p.parent < 0 ? chest
                                        : Vec2{p.joint.x + (-0.f * p.joint.y) + chest.x,
                                               0.f * p.joint.x + p.joint.y + chest.y};
                r.parts.push_back(DynamicBody(pos, 0, kPartAngularDrag, false,
                                              NewThing(Thing::Part, static_cast<int>(k))));
            }
            ragdolls.push_back(r);
        }
        std::vector<b2Body*> props;
        for (const Layout::Placed& p : l.props)
            props.push_back(DynamicBody(p.pos, p.rot, 0.05f, false, NewThing(Thing::Prop, 0)));
        // Fixtures, in collider order: the arena, the parts, the props.
        for (const BoxDef& b : kArena) {
            b2BodyDef d;
            d.position.Set(b.pos.x, b.pos.y);
            d.userData.pointer = reinterpret_cast<uintptr_t>(NewThing(Thing::Static, 0));
            Fixture(world.CreateBody(&d), {ShapeDef::Box, b.size, {}}, 0, 0);
        }
        for (size_t k = 0; k < ragdolls.size(); ++k)
            for (int p = 0; p < 11; ++p) {
                const PartDef& def = kParts[p];
                b2Body* b = ragdolls[k].parts[static_cast<size_t>(p)];
                for (int s = 0; s < def.shapeCount; ++s)
                    Fixture(b, def.shapes[s], 0,
                            static_cast<int16>(-(1 + static_cast<int>(k) % 7)));
                SetMass(b, def.mass);
                if (def.parent >= 0) {
                    pendingHinges.push_back(
                        {ragdolls[k].parts[static_cast<size_t>(def.parent)], b});
                    hingeDefs.push_back(&def);
                }
            }
        for (size_t k = 0; k < props.size(); ++k) {
            const PropDef& d = kProps[l.props[k].kind];
            for (int s = 0; s < d.shapeCount; ++s) Fixture(props[k], d.shapes[s], d.bounce, 0);
            SetMass(props[k], d.mass);
        }
    }

    void BeginContact(b2Contact* c) override {
        begun.push_back({c->GetFixtureA(), c->GetFixtureB()});
    }

    void MoveRotation(b2Body* b, float degrees) {
        for (Move& m : moves)
            if (m.body == b) {
                m.target = degrees;
                return;
            }
        moves.push_back({b, degrees});
    }

    void Controller(Ragdoll& r) {
        LogLine(LogLevel::Info) << r.number;
        float t = std::clamp(r.force * kStep, 0.f, 1.f);
        for (b2Body* b : r.parts) {
            Vec2 v{b->GetLinearVelocity().x, b->GetLinearVelocity().y};
            float s = v.Magnitude();
            LogLine(LogLevel::Info) << s << " dikes";
            if (s > kSpeedCap) {
                Vec2 capped = v * (kSpeedCap / s);
                b->SetLinearVelocity(b2Vec2(capped.x, capped.y));
            }
            MoveRotation(b, UprightTarget(b->GetAngle() * mathf::Rad2Deg, t));
            Vec2 after{b->GetLinearVelocity().x, b->GetLinearVelocity().y};
            if (after.Magnitude() > static_cast<float>(r.threshold)) {
                LogLine(LogLevel::Info) << r.health;
                r.health -= 10;
            }
        }
        if (r.health <= 0) r.force = 0;
    }

    void Fire(const Layout::Placed& g) {
        size_t slot = bullets.size();
        b2Body* b =
            DynamicBody(g.pos, g.rot, 0.05f, true, NewThing(Thing::Bullet, static_cast<int>(slot)));
        b2FixtureDef f;
        b2CircleShape c;
        c.m_radius = kBulletRadius;
        f.shape = &c;
        f.density = 1;
        f.friction = 0.4f;
        f.restitution = kBulletBounce;
        b->CreateFixture(&f);
        SetMass(b, kBulletMass);
        // The fire point's right axis, as the transform gives it.
        float rad = g.rot * mathf::Deg2Rad;
        Vec2 right{std::cos(rad), std::sin(rad)};
        Vec2 impulse = right * kShotImpulse;
        b->ApplyLinearImpulseToCenter(b2Vec2(impulse.x, impulse.y), true);
        bullets.push_back({b, 0, false, {}});
    }

    void Doom(size_t slot) {
        if (bullets[slot].doomed) return;
        bullets[slot].doomed = true;
        doomed.push_back(slot);
    }

    void Blast(const Bullet& bullet) {
        b2Vec2 p = bullet.start;
        Vec2 c{p.x, p.y};
        struct Query : b2QueryCallback {
            std::vector<b2Fixture*> found;
            b2CircleShape circle;
            b2Transform at;
            bool ReportFixture(b2Fixture* f) override {
                if (b2TestOverlap(&circle, 0, f->GetShape(), 0, at, f->GetBody()->GetTransform()))
                    found.push_back(f);
                return true;
            }
        } q;
        q.circle.m_radius = kBlastRadius;
        q.at = b2Transform(b2Vec2(c.x, c.y), b2Rot(0));
        b2AABB box;
        Vec2 lo = c - Vec2{kBlastRadius, kBlastRadius}, hi = c + Vec2{kBlastRadius, kBlastRadius};
        box.lowerBound.Set(lo.x, lo.y);
        box.upperBound.Set(hi.x, hi.y);
        world.QueryAABB(&q, box);
        for (b2Fixture* f : q.found) {
            b2Body* b = f->GetBody();
            if (b->GetType() != b2_dynamicBody) continue;
            Vec2 bp{b->GetPosition().x, b->GetPosition().y};
            Vec2 impulse = (bp - c) * kBlastPower;
            b->ApplyLinearImpulseToCenter(b2Vec2(impulse.x, impulse.y), true);
        }
    }

    void Strike(b2Fixture* mine, b2Fixture* other) {
        Thing* t = ThingOf(mine->GetBody());
        Thing* o = ThingOf(other->GetBody());
        if (t->kind != Thing::Bullet || o->kind != Thing::Part) return;
        Blast(bullets[static_cast<size_t>(t->index)]);
        ragdolls[static_cast<size_t>(o->index)].threshold = 5;
        Doom(static_cast<size_t>(t->index));
    }

    void Step() {
        for (Ragdoll& r : ragdolls) Controller(r);
        for (size_t g = 0; g < guns.size(); ++g) {
            int s = steps - kFirstShot - static_cast<int>(g * 7 % kShotPeriod);
            if (s >= 0 && s % kShotPeriod == 0) Fire(guns[g]);
        }
        for (size_t k = 0; k < bullets.size(); ++k)
            if (bullets[k].body && bullets[k].age++ > 0 && bullets[k].age == kBulletLife + 1)
                Doom(k);
        ++steps;
        for (Move& m : moves) {
            b2Body* b = m.body;
            float target = m.target * mathf::Deg2Rad;
            float d = target - b->GetAngle();
            if (std::fabs(d) > 0.9f * b2_maxRotation) {
                b->SetTransform(b->GetPosition(), target);
                d = 0;
            }
            m.w0 = b->GetAngularVelocity();
            float w = d / kStep;
            w *= 1.f + kStep * b->GetAngularDamping();
            m.wBias = w;
            b->SetAngularVelocity(w);
            b->SetAwake(true);
        }
        // The engine builds the hinges in its first step, after the moves.
        for (size_t k = 0; k < pendingHinges.size(); ++k) {
            b2Body* parent = pendingHinges[k].first;
            b2Body* own = pendingHinges[k].second;
            b2RevoluteJointDef j;
            j.bodyA = parent;
            j.bodyB = own;
            // As the engine derives them through the transforms: the anchor
            // in the chest's frame and back.
            b2Vec2 w = own->GetPosition();
            b2Vec2 local = w - parent->GetPosition();
            b2Vec2 again = local + parent->GetPosition();
            j.localAnchorA = again - parent->GetPosition();
            j.localAnchorB = w - own->GetPosition();
            j.referenceAngle = 0;
            j.enableLimit = true;
            j.lowerAngle = hingeDefs[k]->lower * mathf::Deg2Rad;
            j.upperAngle = hingeDefs[k]->upper * mathf::Deg2Rad;
            j.maxMotorTorque = 10000;
            world.CreateJoint(&j);
            own->SetAwake(true);
            parent->SetAwake(true);
        }
        pendingHinges.clear();
        // A strike's blast is centred where the bullet's transform is while
        // contacts are delivered: where its body was as the step began.
        for (Bullet& bullet : bullets)
            if (bullet.body) bullet.start = bullet.body->GetPosition();
        world.Step(kStep, project.velocityIterations, project.positionIterations);
        for (Move& m : moves) {
            b2Body* b = m.body;
            float k = 1.f / (1.f + kStep * b->GetAngularDamping());
            b->SetAngularVelocity(k * m.w0);
        }
        moves.clear();
        for (auto& [a, b] : begun) {
            Strike(a, b);
            Strike(b, a);
        }
        begun.clear();
        for (size_t slot : doomed) {
            world.DestroyBody(bullets[slot].body);
            bullets[slot].body = nullptr;
        }
        doomed.clear();
        Log::Flush();  // once a step, as the engine's frame does
    }
};

// ---------------------------------------------------------------------------

// Where every dynamic body of a world is (x, y, degrees), sorted: two runs
// that agree bit for bit give equal lists.
using Poses = std::vector<std::array<float, 3>>;

Poses PosesOf(b2World& w) {
    Poses out;
    for (b2Body* b = w.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody)
            out.push_back({b->GetPosition().x, b->GetPosition().y, b->GetAngle() * mathf::Rad2Deg});
    std::sort(out.begin(), out.end());
    return out;
}

Poses PosesOf(Scene& s) {
    Poses out;
    for (GameObject* g : s.AllObjects())
        if (auto* rb = g->GetComponent<Rigidbody2D>())
            out.push_back({rb->position().x, rb->position().y, rb->rotation()});
    std::sort(out.begin(), out.end());
    return out;
}

struct Run {
    double seconds = 0;
    Poses poses;
    int bodies = 0;
    uint64_t steps = 0, swept = 0;
    double allocationsPerStep = 0;
};

// The thread's own processor time: a run is not charged for the time the
// shared machine gives to others.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

Run RunEngine(const Layout& l, int steps, ContinuousMode mode) {
    EngineConfig cfg;
    cfg.project = GameProjectSettings();
    // One physics step per frame: exactly the engine's step (0.02f widened to
    // a double falls short of it and loses a step every few frames).
    cfg.frameTime = cfg.project.fixedStep;
    Engine engine(cfg);
    PhysicsWorld& physics = InstallPhysics(engine);
    physics.SetContinuousMode(mode);
    TemplateRef bullet = BulletTemplate();
    engine.LoadSceneNow("bench", [&](Scene& s) { BuildEngineScene(s, l, bullet); });
    const uint64_t allocations = bench::AllocationCount();
    double t0 = CpuSeconds();
    for (int k = 0; k < steps; ++k) engine.Tick();
    Run r;
    r.seconds = CpuSeconds() - t0;
    r.allocationsPerStep = static_cast<double>(bench::AllocationCount() - allocations) / steps;
    r.steps = physics.StepCount();
    r.swept = physics.EngineSweptSteps();
    r.bodies = physics.BodyCount();
    r.poses = PosesOf(*engine.scene());
    return r;
}

Run RunBare(const Layout& l, int steps) {
    BareWorld w(l);
    double t0 = CpuSeconds();
    for (int k = 0; k < steps; ++k) w.Step();
    Run r;
    r.seconds = CpuSeconds() - t0;
    r.steps = static_cast<uint64_t>(w.steps);
    r.bodies = w.world.GetBodyCount();
    r.poses = PosesOf(w.world);
    return r;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace
}  // namespace fy

int main(int argc, char** argv) {
    using namespace fy;
    int seeds = argc > 1 ? std::atoi(argv[1]) : 5;
    int steps = argc > 2 ? std::atoi(argv[2]) : 1000;
    std::string only = argc > 3 ? argv[3] : "";  // one world size by name
    int repeats = argc > 4 ? std::max(1, std::atoi(argv[4])) : 3;
    FileLogSink sink;  // every log line formatted and written, to nowhere
    std::FILE* devnull = std::fopen("/dev/null", "w");
    sink.Attach(devnull);
    Log::AddSink(&sink);
    const Size sizes[] = {{"half", 3, 10, 20}, {"game", 6, 20, 40}, {"double", 12, 40, 80}};
    std::printf(
        "%d steps a run, the fastest of %d runs of each side; processor time per step; "
        "ratio = engine / bare Box2D\n",
        steps, repeats);
    for (const Size& size : sizes) {
        if (!only.empty() && only != size.name) continue;
        std::printf("%s world: %d ragdolls, %d guns (%d bullets live), %d props\n", size.name,
                    size.ragdolls, size.guns, size.guns * kBulletLife / kShotPeriod, size.props);
        std::vector<double> plain, adaptive;
        for (int k = 1; k <= seeds; ++k) {
            Layout l = MakeLayout(size, static_cast<uint32_t>(k));
            // Each side the fastest of its runs, alternated, so that the
            // machine's other work falls on all of them alike.
            Run bare, eng, ad;
            for (int rep = 0; rep < repeats; ++rep) {
                Run b = RunBare(l, steps), e = RunEngine(l, steps, ContinuousMode::Box2D),
                    a = RunEngine(l, steps, ContinuousMode::Adaptive);
                if (rep == 0 || b.seconds < bare.seconds) bare = b;
                if (rep == 0 || e.seconds < eng.seconds) eng = e;
                if (rep == 0 || a.seconds < ad.seconds) ad = a;
            }
            plain.push_back(eng.seconds / bare.seconds);
            adaptive.push_back(ad.seconds / bare.seconds);
            std::printf(
                "  seed %d: bare %7.1f us, engine on Box2D's loop %7.1f us (ratio %.3f, %s, %d "
                "bodies, "
                "%.1f allocations a step), engine adaptive %7.1f us (ratio %.3f, %llu of %llu "
                "steps swept)\n",
                k, 1e6 * bare.seconds / steps, 1e6 * eng.seconds / steps, plain.back(),
                bare.poses == eng.poses && bare.steps == eng.steps ? "same world" : "WORLDS DIFFER",
                eng.bodies, eng.allocationsPerStep, 1e6 * ad.seconds / steps, adaptive.back(),
                static_cast<unsigned long long>(ad.swept),
                static_cast<unsigned long long>(ad.steps));
            std::fflush(stdout);
        }
        std::printf(
            "%s world, median of %d seeds: engine on Box2D's loop / bare %.3f; engine adaptive / "
            "bare %.3f\n",
            size.name, seeds, Median(plain), Median(adaptive));
    }
    Log::RemoveSink(&sink);
    std::fclose(devnull);
    return 0;
}
