// Frames of the sandbox under the weapons' load, headless with every log line
// formatted and written, in each way of handling fast bodies (Box2D's own
// continuous loop in every step, the engine's adaptive choice, the engine's
// sweeps in every step), one after the other in one run and with the same
// seeds:
//   pile  50 guns firing into a pile of six ragdolls and 40 props, 20 s:
//         the slowest frame, p99 and mean of each seed;
//   yard  20 guns, six standing ragdolls and 40 props spread over the yard,
//         3000 frames: the same figures;
//   bomb  a blast among 200 bodies (six ragdolls and 134 props, settled): the
//         blast's frame and the slowest frame of the two seconds after it.
// The median over the seeds is the figure. Things that end up outside the
// yard below the top of its walls or under its ground, having been inside,
// are counted as escapes: what passing through would look like.
//
//   blast_bench [pile|yard|bomb|all] [seeds=5] [guns=50, 20 in the yard]
//               [only this way: "Box2D loop", adaptive, "engine sweeps"]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/runtime/modules.h"
#include "platform/runtime/runner.h"
#include "platform/core/engine_all.h"
#include "platform/physics/physics_world.h"
#include "sandbox_load.h"
#include "scenes/register.h"
#include "support/game_config.h"

namespace fy::bench {
namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

struct Mode {
    ContinuousMode mode;
    const char* name;
};
const Mode kModes[] = {{ContinuousMode::Box2D, "Box2D loop"},
                       {ContinuousMode::Adaptive, "adaptive"},
                       {ContinuousMode::Engine, "engine sweeps"}};

// The sandbox scene with every module a headless run has.
struct Sandbox {
    Engine engine;
    Scene* scene = nullptr;
    Transform* trash = nullptr;
    LoadTemplates t;

    Sandbox(uint32_t seed, ContinuousMode mode)
        : engine(test::GameConfig(EngineConfig{.seed = seed})) {
        Options options;
        options.headless = true;
        InstallModules(engine, options);
        engine.Get<PhysicsWorld>()->SetContinuousMode(mode);
        engine.LoadSceneNow("SampleScene");
        scene = engine.scene();
        trash = &scene->Find("Trash")->transform();
    }
    // Dropped in a pile at the middle, or standing spread across the yard.
    void Ragdolls(Lcg& r, int n, bool spread = false) {
        for (int k = 0; k < n; ++k) {
            const TemplateRef& tpl = k % 2 ? t.ragdollLeft : t.ragdollRight;
            float fk = static_cast<float>(k);
            Vec3 at =
                spread ? Vec3{-8.f + 16.f * fk / static_cast<float>(std::max(1, n - 1)), 1.75f, 0}
                       : Vec3{r.Next(-2, 2), 2.f + 2.2f * fk, 0};
            GameObject* g = scene->Instantiate(*tpl, at, 0, trash);
            g->GetComponent<LoadRagdoll>()->number = k + 1;
        }
    }
    void Props(Lcg& r, int n, float halfWidth, float top) {
        for (int k = 0; k < n; ++k)
            scene->Instantiate(*t.Prop(k), {r.Next(-halfWidth, halfWidth), r.Next(0.6f, top), 0},
                               r.Next(-30, 30), trash);
    }
    int Bodies() const { return engine.Get<PhysicsWorld>()->BodyCount(); }
};

// Things that went from inside the yard (between the walls' inner faces,
// above the ground) to beyond a wall's outer face without rising over the
// wall's top on the way, or from inside to beneath the ground by more than
// their size: what passing through would look like.
class EscapeWatch {
public:
    void Look(const Transform& trash) {
        for (const Transform* c : trash.Children()) {
            const GameObject& g = c->gameObject();
            if (!g.GetComponent<Rigidbody2D>()) continue;
            Vec2 p = c->Position().xy();
            uint64_t key = (static_cast<uint64_t>(g.id().index) << 32) | g.id().generation;
            auto it = seen_.find(key);
            if (std::fabs(p.x) < kInner && p.y > 0 && p.y < kTop) {
                seen_[key] = kInside;
                continue;
            }
            if (it == seen_.end() || it->second != kInside) continue;
            if (p.y > kTop)
                it->second = kOverTheTop;
            else if (std::fabs(p.x) > kOuter + 0.3f ||
                     (p.y < -1.5f && std::fabs(p.x) < kGroundEnd)) {
                ++escapes;
                it->second = kEscaped;
            }
        }
    }
    int escapes = 0;

private:
    enum State { kInside, kOverTheTop, kEscaped };
    static constexpr float kInner = 10.4f, kOuter = 11.4f, kTop = 20, kGroundEnd = 29;
    std::unordered_map<uint64_t, State> seen_;
};

struct PileResult {
    double maxMs = 0, p99Ms = 0, meanMs = 0;
    int over50 = 0, shots = 0, blasts = 0, escapes = 0;
    uint64_t swept = 0, steps = 0;
};

// Guns firing into six ragdolls and 40 props: a pile in the middle with the
// guns at both sides for 20 s, or everything spread over the yard with
// the ragdolls standing for 50 s.
struct Scenario {
    const char* name;
    bool spread;
    int frames;
};
const Scenario kPile{"pile", false, 1200}, kYard{"yard", true, 3000};

PileResult RunPile(uint32_t seed, ContinuousMode mode, int guns, const Scenario& sc) {
    const int kFrames = sc.frames;
    Sandbox s(seed, mode);
    Lcg r(seed);
    s.Ragdolls(r, 6, sc.spread);
    if (sc.spread)
        s.Props(r, 40, 9.5f, 4);
    else
        s.Props(r, 40, 4, 10);
    for (int k = 0; k < guns; ++k) {
        bool right = k % 2 == 0;
        float x = sc.spread ? r.Next(-9.5f, 9.5f) : right ? r.Next(-9.5f, -5) : r.Next(5, 9.5f);
        s.scene->Instantiate(right ? *s.t.gunRight : *s.t.gunLeft, {x, r.Next(0.5f, 12), 0}, 0,
                             s.trash);
    }
    std::vector<double> ms;
    EscapeWatch watch;
    for (int f = 0; f < kFrames; ++f) {
        auto t0 = Clock::now();
        s.engine.Tick();
        ms.push_back(Ms(t0, Clock::now()));
        watch.Look(*s.trash);
    }
    PileResult out;
    for (double m : ms) {
        out.meanMs += m / kFrames;
        if (m > 50) ++out.over50;
    }
    std::sort(ms.begin(), ms.end());
    out.maxMs = ms.back();
    out.p99Ms = ms[static_cast<size_t>(0.99 * (kFrames - 1))];
    out.shots = s.t.shots;
    out.blasts = s.t.blasts;
    out.escapes = watch.escapes;
    out.swept = s.engine.Get<PhysicsWorld>()->EngineSweptSteps();
    out.steps = s.engine.Get<PhysicsWorld>()->StepCount();
    return out;
}

// Sets the blast off from inside a frame, as a bomb's timed sequence does.
class LoadBomb : public Behaviour {
public:
    FY_COMPONENT(LoadBomb)
    float at = 0;  // game time of the blast
    bool done = false;
    void Update() override {
        if (done || engine().time() < at) return;
        done = true;
        Blast(transform().Position().xy(), kBlastRadius, kBlastPower);
    }
};

struct BombResult {
    double blastMs = 0, afterMs = 0;  // the blast's frame; the slowest of the 2 s after
    int bodies = 0, escapes = 0;
    uint64_t swept = 0;
};

BombResult RunBomb(uint32_t seed, ContinuousMode mode) {
    Sandbox s(seed, mode);
    Lcg r(seed);
    s.Ragdolls(r, 6);
    s.Props(r, 134, 9, 16);
    GameObject& bomb = s.scene->CreateObject("Bomb");
    bomb.transform().SetPosition({r.Next(-1, 1), 0.5f, 0});
    constexpr float kSettle = 6;  // s
    bomb.AddComponent<LoadBomb>().at = kSettle;
    EscapeWatch watch;
    BombResult out;
    while (s.engine.time() < kSettle - 0.01f) s.engine.Tick();
    out.bodies = s.Bodies();
    uint64_t sweptBefore = s.engine.Get<PhysicsWorld>()->EngineSweptSteps();
    for (int f = 0; f < 121; ++f) {
        auto t0 = Clock::now();
        s.engine.Tick();
        double ms = Ms(t0, Clock::now());
        if (f == 0 && !bomb.GetComponent<LoadBomb>()->done) std::printf("the blast came late\n");
        if (f == 0)
            out.blastMs = ms;
        else
            out.afterMs = std::max(out.afterMs, ms);
        watch.Look(*s.trash);
    }
    for (int f = 0; f < 600; ++f) {
        s.engine.Tick();
        watch.Look(*s.trash);
    }
    out.escapes = watch.escapes;
    out.swept = s.engine.Get<PhysicsWorld>()->EngineSweptSteps() - sweptBefore;
    return out;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace
}  // namespace fy::bench

int main(int argc, char** argv) {
    using namespace fy;
    using namespace fy::bench;
    RegisterAllScenes();
    std::string what = argc > 1 ? argv[1] : "all";
    int seeds = argc > 2 ? std::atoi(argv[2]) : 5;
    int guns = argc > 3 ? std::atoi(argv[3]) : 50;
    std::string only = argc > 4 ? argv[4] : "";
    FileLogSink sink;  // every log line formatted and written, to nowhere
    std::FILE* devnull = std::fopen("/dev/null", "w");
    sink.Attach(devnull);
    Log::AddSink(&sink);
    for (const Scenario* sc : {&kPile, &kYard}) {
        if (what != sc->name && what != "all") continue;
        int n = sc->spread && argc <= 3 ? 20 : guns;
        std::printf("%s: %d guns firing into six ragdolls and 40 props, %d frames\n", sc->name, n,
                    sc->frames);
        for (const Mode& m : kModes) {
            if (!only.empty() && only != m.name) continue;
            std::vector<double> maxes, p99s, means;
            int escapes = 0;
            for (int k = 1; k <= seeds; ++k) {
                PileResult r = RunPile(static_cast<uint32_t>(k), m.mode, n, *sc);
                maxes.push_back(r.maxMs);
                p99s.push_back(r.p99Ms);
                means.push_back(r.meanMs);
                escapes += r.escapes;
                std::printf(
                    "  %-13s seed %d: slowest %6.1f ms, p99 %5.2f ms, mean %5.2f ms, over 50 ms "
                    "%3d, "
                    "shots %d, blasts %d, engine-swept steps %llu/%llu, escapes %d\n",
                    m.name, k, r.maxMs, r.p99Ms, r.meanMs, r.over50, r.shots, r.blasts,
                    static_cast<unsigned long long>(r.swept),
                    static_cast<unsigned long long>(r.steps), r.escapes);
                std::fflush(stdout);
            }
            std::printf(
                "%-13s median of %d seeds: slowest %.1f ms, p99 %.2f ms, mean %.2f ms; escapes "
                "%d\n",
                m.name, seeds, Median(maxes), Median(p99s), Median(means), escapes);
        }
    }
    if (what == "bomb" || what == "all") {
        std::printf(
            "a blast (power %g, radius %g) among the bodies of six ragdolls and 134 props\n",
            static_cast<double>(kBlastPower), static_cast<double>(kBlastRadius));
        for (const Mode& m : kModes) {
            if (!only.empty() && only != m.name) continue;
            std::vector<double> blast, after;
            int escapes = 0;
            for (int k = 1; k <= seeds; ++k) {
                BombResult r = RunBomb(static_cast<uint32_t>(k), m.mode);
                blast.push_back(r.blastMs);
                after.push_back(r.afterMs);
                escapes += r.escapes;
                std::printf(
                    "  %-13s seed %d: %d bodies, blast frame %5.2f ms, slowest after %6.2f ms, "
                    "engine-swept steps %llu, escapes %d\n",
                    m.name, k, r.bodies, r.blastMs, r.afterMs,
                    static_cast<unsigned long long>(r.swept), r.escapes);
                std::fflush(stdout);
            }
            std::printf(
                "%-13s median of %d seeds: blast frame %.2f ms, slowest frame after %.2f ms; "
                "escapes %d\n",
                m.name, seeds, Median(blast), Median(after), escapes);
        }
    }
    Log::RemoveSink(&sink);
    std::fclose(devnull);
    return 0;
}
