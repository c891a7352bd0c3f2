// The cost of a physics step through the engine against the same world built
// with bare Box2D calls: six ragdolls of eleven hinged parts (each part read by
// a behaviour every step), 120 fast small bodies and 40 props in a walled
// arena. Prints both costs per step and their ratio.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "game/project_settings.h"
#include "platform/core/engine_all.h"
#include "platform/physics/physics.h"

// Every allocation through operator new in this program is counted, to show
// that a step through the engine allocates nothing on our side of Box2D.
static std::atomic<long> g_allocations{0};

// Out of line, so that the compiler pairs these calls with each other rather
// than with malloc and free.
[[gnu::noinline]] void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace fy {
namespace {

constexpr float kStep = 0.02f;  // seconds
constexpr int kSteps = 1500;    // 30 s of game time per run
constexpr int kRagdolls = 6;
constexpr int kFastBodies = 120;
constexpr int kProps = 40;

// One ragdoll part, placed relative to the ragdoll's root.
struct PartDef {
    const char* name;
    int parent;  // index of the part it hangs from; -1 for the pelvis
    Vec2 pos, size;
    Vec2 anchor;  // hinge point in the part's own coordinates
};

const PartDef kParts[11] = {
    {"pelvis", -1, {0, 0}, {0.5f, 0.3f}, {0, 0}},
    {"torso", 0, {0, 0.55f}, {0.5f, 0.8f}, {0, -0.4f}},
    {"head", 1, {0, 1.15f}, {0.35f, 0.35f}, {0, -0.175f}},
    {"upperArmL", 1, {-0.35f, 0.65f}, {0.15f, 0.5f}, {0, 0.25f}},
    {"lowerArmL", 3, {-0.35f, 0.15f}, {0.13f, 0.5f}, {0, 0.25f}},
    {"upperArmR", 1, {0.35f, 0.65f}, {0.15f, 0.5f}, {0, 0.25f}},
    {"lowerArmR", 5, {0.35f, 0.15f}, {0.13f, 0.5f}, {0, 0.25f}},
    {"upperLegL", 0, {-0.15f, -0.4f}, {0.18f, 0.5f}, {0, 0.25f}},
    {"lowerLegL", 7, {-0.15f, -0.9f}, {0.16f, 0.5f}, {0, 0.25f}},
    {"upperLegR", 0, {0.15f, -0.4f}, {0.18f, 0.5f}, {0, 0.25f}},
    {"lowerLegR", 9, {0.15f, -0.9f}, {0.16f, 0.5f}, {0, 0.25f}},
};
constexpr float kLimit = 45;  // degrees either way at every hinge

struct BoxDef {
    Vec2 pos, size;
};
const BoxDef kArena[4] = {
    {{0, -0.5f}, {42, 1}}, {{-20.5f, 7}, {1, 16}}, {{20.5f, 7}, {1, 16}}, {{0, 15.5f}, {42, 1}}};

// The same pseudo-random world for both builds.
struct Lcg {
    uint32_t s = 12345;
    float Next(float lo, float hi) {
        s = s * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
};

struct PelletDef {
    Vec2 pos, vel;
};
struct Layout {
    std::vector<Vec2> ragdolls;
    std::vector<PelletDef> fast;
    std::vector<BoxDef> props;
};

Layout MakeLayout() {
    Lcg r;
    Layout l;
    for (int k = 0; k < kRagdolls; ++k) l.ragdolls.push_back({-15.f + 6.f * k, 1.3f});
    for (int k = 0; k < kFastBodies; ++k) {
        float a = r.Next(0, 2 * mathf::Pi);
        l.fast.push_back({{r.Next(-18, 18), r.Next(4, 13)}, {25 * std::cos(a), 25 * std::sin(a)}});
    }
    for (int k = 0; k < kProps; ++k)
        l.props.push_back(
            {{r.Next(-18, 18), r.Next(0.6f, 5)}, {r.Next(0.4f, 1.2f), r.Next(0.4f, 1.2f)}});
    return l;
}

constexpr float kFastRadius = 0.08f;
constexpr float kFastBounce = 0.8f;

// ---------------------------------------------------------------------------
// Through the engine

// Stands for a game behaviour on every ragdoll part: reads its body each step.
class PartReader : public Behaviour {
public:
    FY_COMPONENT(PartReader)
    Rigidbody2D* rb = nullptr;
    float sink = 0;
    void Awake() override { rb = GetComponent<Rigidbody2D>(); }
    void FixedUpdate() override { sink += rb->velocity().x + rb->rotation(); }
};

void BuildEngineScene(Scene& s, const Layout& l) {
    for (const BoxDef& b : kArena) {
        GameObject& g = s.CreateObject("wall");
        g.transform().SetPosition({b.pos.x, b.pos.y, 0});
        g.AddComponent<BoxCollider2D>().size = b.size;
    }
    for (int k = 0; k < kRagdolls; ++k) {
        GameObject& root = s.CreateObject("Ragdoll" + std::to_string(k));
        root.transform().SetPosition({l.ragdolls[k].x, l.ragdolls[k].y, 0});
        std::string layer = "Player" + std::to_string(k + 1);
        std::vector<Rigidbody2D*> bodies;
        for (const PartDef& p : kParts) {
            GameObject& g = s.CreateObject(p.name, &root.transform());
            g.tag = "Player";
            g.SetLayer(layer);
            g.transform().SetLocalPosition({p.pos.x, p.pos.y, 0});
            auto& rb = g.AddComponent<Rigidbody2D>();
            bodies.push_back(&rb);
            g.AddComponent<BoxCollider2D>().size = p.size;
            if (p.parent >= 0) {
                auto& h = g.AddComponent<HingeJoint2D>();
                h.anchor = p.anchor;
                h.useLimits = true;
                h.lowerAngle = -kLimit;
                h.upperAngle = kLimit;
                h.SetConnectedBody(bodies[static_cast<size_t>(p.parent)]);
            }
            g.AddComponent<PartReader>();
        }
    }
    for (const PelletDef& f : l.fast) {
        GameObject& g = s.CreateObject("pellet");
        g.transform().SetPosition({f.pos.x, f.pos.y, 0});
        auto& rb = g.AddComponent<Rigidbody2D>();
        rb.continuous = true;
        rb.SetVelocity(f.vel);
        auto& c = g.AddComponent<CircleCollider2D>();
        c.radius = kFastRadius;
        c.bounciness = kFastBounce;
    }
    for (const BoxDef& b : l.props) {
        GameObject& g = s.CreateObject("prop");
        g.transform().SetPosition({b.pos.x, b.pos.y, 0});
        g.AddComponent<Rigidbody2D>();
        g.AddComponent<BoxCollider2D>().size = b.size;
    }
}

// ---------------------------------------------------------------------------
// Bare Box2D, in the order the engine makes things: every body first, then
// the static arena and every fixture in collider order, joints at the first
// step.

struct BareWorld {
    const ProjectSettings project = GameProjectSettings();
    b2World world{b2Vec2(project.gravity.x, project.gravity.y)};
    std::vector<b2Body*> parts;
    float sink = 0;

    explicit BareWorld(const Layout& l) {
        auto dynamicBody = [&](Vec2 p, Vec2 v, bool bullet) {
            b2BodyDef d;
            d.type = b2_dynamicBody;
            d.position.Set(p.x, p.y);
            d.linearVelocity.Set(v.x, v.y);
            d.angularDamping = 0.05f;
            d.bullet = bullet;
            return world.CreateBody(&d);
        };
        std::vector<b2Body*> ragdollBodies, fast, props;
        for (int k = 0; k < kRagdolls; ++k)
            for (const PartDef& p : kParts)
                ragdollBodies.push_back(dynamicBody(l.ragdolls[k] + p.pos, {}, false));
        for (const PelletDef& f : l.fast) fast.push_back(dynamicBody(f.pos, f.vel, true));
        for (const BoxDef& b : l.props) props.push_back(dynamicBody(b.pos, {}, false));

        auto box = [&](b2Body* body, Vec2 size, int16 group) {
            b2PolygonShape s;
            s.SetAsBox(size.x * 0.5f, size.y * 0.5f, b2Vec2(0, 0), 0);
            b2FixtureDef f;
            f.shape = &s;
            f.density = 1;
            f.friction = 0.4f;
            f.filter.groupIndex = group;  // a ragdoll's own parts pass through each other
            body->CreateFixture(&f);
        };
        for (const BoxDef& b : kArena) {
            b2BodyDef d;
            d.position.Set(b.pos.x, b.pos.y);
            box(world.CreateBody(&d), b.size, 0);
        }
        for (int k = 0; k < kRagdolls; ++k)
            for (int p = 0; p < 11; ++p)
                box(ragdollBodies[static_cast<size_t>(k * 11 + p)], kParts[p].size,
                    static_cast<int16>(-(k + 1)));
        for (b2Body* b : fast) {
            b2CircleShape c;
            c.m_radius = kFastRadius;
            b2FixtureDef f;
            f.shape = &c;
            f.density = 1;
            f.friction = 0.4f;
            f.restitution = kFastBounce;
            b->CreateFixture(&f);
        }
        for (size_t k = 0; k < props.size(); ++k) box(props[k], l.props[k].size, 0);
        for (int k = 0; k < kRagdolls; ++k)
            for (int p = 1; p < 11; ++p) {
                b2Body* own = ragdollBodies[static_cast<size_t>(k * 11 + p)];
                b2Body* parent = ragdollBodies[static_cast<size_t>(k * 11 + kParts[p].parent)];
                b2RevoluteJointDef j;
                j.bodyA = parent;
                j.bodyB = own;
                b2Vec2 w = own->GetWorldPoint(b2Vec2(kParts[p].anchor.x, kParts[p].anchor.y));
                j.localAnchorA = parent->GetLocalPoint(w);
                j.localAnchorB = own->GetLocalPoint(w);
                j.enableLimit = true;
                j.lowerAngle = -kLimit * mathf::Deg2Rad;
                j.upperAngle = kLimit * mathf::Deg2Rad;
                j.maxMotorTorque = 10000;
                world.CreateJoint(&j);
            }
        parts = ragdollBodies;
    }

    void Step() {
        // What the part behaviours do through the engine.
        for (b2Body* b : parts) sink += b->GetLinearVelocity().x + b->GetAngle() * mathf::Rad2Deg;
        world.Step(kStep, project.velocityIterations, project.positionIterations);
    }
};

// ---------------------------------------------------------------------------

struct Result {
    double best = 1e30;  // microseconds per step, best run
    float checkX = 0;    // where the first ragdoll's head ended: both builds should agree
    double allocationsPerStep = 0;
};
Result g_engine, g_bare;

void Record(Result& r, std::chrono::steady_clock::duration d, int steps, float x) {
    double us = std::chrono::duration<double, std::micro>(d).count() / steps;
    if (us < r.best) r.best = us;
    r.checkX = x;
}

void BM_PhysicsStepThroughEngine(benchmark::State& state) {
    Layout l = MakeLayout();
    EngineConfig cfg;
    cfg.project = GameProjectSettings();
    cfg.frameTime = kStep;  // one physics step per frame
    Engine engine(cfg);
    InstallPhysics(engine);
    engine.LoadSceneNow("bench", [&](Scene& s) { BuildEngineScene(s, l); });
    engine.Tick();  // the first step builds the joints
    long allocationsBefore = g_allocations.load();
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) engine.Tick();
    auto t1 = std::chrono::steady_clock::now();
    g_engine.allocationsPerStep = static_cast<double>(g_allocations.load() - allocationsBefore) /
                                  static_cast<double>(state.iterations());
    GameObject* head = engine.scene()->Find("head");
    Record(g_engine, t1 - t0, static_cast<int>(state.iterations()), head->transform().Position().x);
    state.counters["bodies"] = engine.Get<PhysicsWorld>()->BodyCount();
}

void BM_PhysicsStepBareBox2D(benchmark::State& state) {
    Layout l = MakeLayout();
    BareWorld w(l);
    w.Step();  // as the engine's first step above
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) w.Step();
    auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(w.sink);
    Record(g_bare, t1 - t0, static_cast<int>(state.iterations()), w.parts[2]->GetPosition().x);
    state.counters["bodies"] = w.world.GetBodyCount();
}

BENCHMARK(BM_PhysicsStepThroughEngine)
    ->Iterations(kSteps)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepBareBox2D)
    ->Iterations(kSteps)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fy

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    using fy::g_bare;
    using fy::g_engine;
    if (g_engine.best < 1e30 && g_bare.best < 1e30) {
        std::printf("physics step, best of runs: engine %.1f us, bare Box2D %.1f us, ratio %.3f\n",
                    g_engine.best, g_bare.best, g_engine.best / g_bare.best);
        std::printf("first ragdoll's head after %d steps: engine x=%.4f, bare x=%.4f\n",
                    fy::kSteps + 1, static_cast<double>(g_engine.checkX),
                    static_cast<double>(g_bare.checkX));
        std::printf("allocations per step through the engine: %.2f\n", g_engine.allocationsPerStep);
    }
    return 0;
}
