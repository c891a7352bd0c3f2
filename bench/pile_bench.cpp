// A pile's frame: the real sandbox (headless, as the command line runs it,
// the game's start-up included) holding a heap of 200 or 400 things that the
// spawn menu's own actions dropped, one every other frame (a player who keeps
// pressing), and the frames after it settled timed; dropped at the spawn
// point, where the heap grows over it, or above the heap's top. Two kinds of heap:
//   - props alone (bananas, planks, balls, music droppers, tables);
//   - a mixed heap: of every 20 presses 13 props, a ragdoll (the menu makes
//     at most its limit of six, each on its own layer), 2 guns (firing), 3
//     knives and a bomb (which goes off while the heap settles).
// A pile is chaotic, so each size runs over several seeds (the seed moves
// every placement by up to a few hundredths of a unit); compare the medians.
// The goal: twice the things cost at most 2.5 times the frame. On a busy
// machine count instructions instead, which other work does not change: only
// the timed frames are instrumented,
//   valgrind --tool=callgrind --instr-atstart=no build/bench/pile_bench
//       --benchmark_filter=props_at_the_spawn_point/400/1/
//   (one command line)
// Run pinned to one core: taskset -c 2 build/bench/pile_bench
#include <benchmark/benchmark.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "platform/core/engine_all.h"
#include "platform/physics/physics.h"
#include "platform/physics/world_state.h"
#include "platform/runtime/runner.h"
#include "sandbox_world.h"

namespace fy {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSettleFrames = 360;  // six seconds: the pile has fallen and come to rest
constexpr int kTimedFrames = 180;

double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

enum Kind { kProps = 0, kMixed = 1 };
enum Drop { kAtTheSpawnPoint = 0, kAboveTheHeap = 1 };
constexpr float kSpread = 3;         // units either side of the middle, dropping above the heap
constexpr float kSpawnHeight = 4.4f;  // the spawn point's height in the sandbox's view
constexpr float kAbove = 2;          // units above the heap's top

struct Pile : bench::SandboxWorld {
    Random jitter;
    explicit Pile(uint64_t seed) : SandboxWorld(seed), jitter(seed) {
        Transform& spawn = *ui->CamPos;
        spawn.SetPosition(spawn.Position() +
                          Vec3{jitter.Range(-0.03f, 0.03f), jitter.Range(-0.03f, 0.03f), 0});
    }
    // The top of the heap: the highest thing the menu put in the yard.
    float Top() const {
        float top = 0;
        for (const Transform* c : ui->Trash->Children()) top = std::max(top, c->Position().y);
        return top;
    }
    // `count` presses of the menu's own actions, one every other frame, as a
    // player drops a heap. At the spawn point (which the seed moves by up to
    // a few hundredths of a unit before the first): once the heap is taller
    // than it, things appear inside the heap and push out, packing it
    // tighter. Or above the heap's top over the middle of the yard (the view
    // following the heap up), so that nothing appears inside it.
    void Spawn(Kind kind, Drop drop, int count) {
        static const char* const props[] = {"BananaRealOne", "Woodd", "BasketBalll", "MusicDropp",
                                            "Table",         "Woodd", "BasketBalll", "BananaRealOne"};
        int prop = 0;
        for (int k = 0; k < count; ++k) {
            const char* action = props[prop % 8];
            if (kind == kMixed) {
                switch (k % 20) {
                    case 3: action = "BananaHuman"; break;  // the menu stops at its limit
                    case 6:
                    case 16: action = "GunnoObj"; break;
                    case 1:
                    case 9:
                    case 17: action = "Knofe"; break;
                    case 11: action = "Bamb"; break;
                    default: break;
                }
            }
            if (action == props[prop % 8]) ++prop;
            if (drop == kAtTheSpawnPoint)
                FindAction(*ui, action)();
            else
                SpawnAt({jitter.Range(-kSpread, kSpread), std::max(kSpawnHeight, Top() + kAbove)},
                        FindAction(*ui, action));
            e->Tick();
            e->Tick();
        }
    }
};

// The touching contact pairs, and those of them sunk into each other deeper
// than the solver's tolerance (three times Box2D's linear slop). A heap holds
// such pairs for good where a thing came to straddle a thin one (a banana's
// pieces on either side of a plank) or was spawned inside the heap: the
// solver pushes their pieces apart in opposite directions, never gets the
// heap's positions within its tolerance, and so never lets that heap sleep.
// The heap's frame goes with the touching pairs, which grow with how tightly
// it is packed.
struct ContactCensus {
    int touching = 0, embedded = 0;
};
ContactCensus CountContacts(const PhysicsWorld& physics) {
    ContactCensus n;
    const physics_detail::WorldState* s = physics.state();
    if (!s) return n;
    for (const b2Contact* c = s->world.GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        ++n.touching;
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        float deepest = 0;
        for (int k = 0; k < c->GetManifold()->pointCount; ++k) deepest = std::min(deepest, wm.separations[k]);
        if (deepest < -3 * b2_linearSlop) ++n.embedded;
    }
    return n;
}

void BM_PileFrame(benchmark::State& state, Kind kind, Drop drop) {
    MemoryLogSink quiet;
    const int count = static_cast<int>(state.range(0));
    const uint64_t seed = static_cast<uint64_t>(state.range(1));
    std::vector<double> frames, cpu;
    double bodies = 0, awake = 0, contacts = 0, objects = 0, swept = 0, putBack = 0;
    ContactCensus census;
    for (auto _ : state) {
        Pile p(seed);
        p.Spawn(kind, drop, count);
        for (int k = 0; k < kSettleFrames; ++k) p.e->Tick();
        frames.clear();
        const PhysicsWorld& physics = *p.e->Get<PhysicsWorld>();
        const uint64_t steps0 = physics.StepCount(), swept0 = physics.EngineSweptSteps();
        putBack = 0;
        CALLGRIND_START_INSTRUMENTATION;
        cpu.clear();
        for (int k = 0; k < kTimedFrames; ++k) {
            const double c0 = ThreadMs();
            auto t0 = Clock::now();
            p.e->Tick();
            frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            cpu.push_back(ThreadMs() - c0);
            putBack += physics.LastContinuousStats().engineSwept ? physics.LastContinuousStats().putBack : 0;
        }
        CALLGRIND_STOP_INSTRUMENTATION;
        const double steps = static_cast<double>(physics.StepCount() - steps0);
        swept = static_cast<double>(physics.EngineSweptSteps() - swept0) / steps;
        putBack /= steps;
        std::sort(frames.begin(), frames.end());
        std::sort(cpu.begin(), cpu.end());
        state.SetIterationTime(frames[frames.size() / 2] * 1e-3);
        bodies = physics.BodyCount();
        awake = 0;
        for (GameObject* g : p.scene().AllObjects())
            if (const Rigidbody2D* rb = g->GetComponent<Rigidbody2D>()) awake += rb->IsAwake();
        contacts = physics.LastContinuousStats().contacts;
        census = CountContacts(physics);
        objects = static_cast<double>(p.scene().ObjectCount());
    }
    double mean = 0;
    for (double f : frames) mean += f;
    state.counters["median_ms"] = frames[frames.size() / 2];
    // The median of the frames' processor time, which other work on a busy
    // machine does not add to.
    state.counters["cpu_median_ms"] = cpu[cpu.size() / 2];
    state.counters["mean_ms"] = mean / static_cast<double>(frames.size());
    state.counters["bodies"] = bodies;
    state.counters["awake"] = awake;
    state.counters["pairs"] = contacts;
    state.counters["touching"] = census.touching;
    state.counters["embedded"] = census.embedded;
    state.counters["objects"] = objects;
    // The share of steps the engine swept (Box2D's continuous loop off), and
    // the bodies its sweeps put back per step.
    state.counters["swept_share"] = swept;
    state.counters["put_back"] = putBack;
}
BENCHMARK_CAPTURE(BM_PileFrame, props_at_the_spawn_point, kProps, kAtTheSpawnPoint)
    ->ArgsProduct({{200, 400}, {1, 2, 3, 4, 5}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PileFrame, mixed_at_the_spawn_point, kMixed, kAtTheSpawnPoint)
    ->ArgsProduct({{200, 400}, {1, 2, 3, 4, 5}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PileFrame, props_above_the_heap, kProps, kAboveTheHeap)
    ->ArgsProduct({{200, 400}, {1, 2, 3, 4, 5}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PileFrame, mixed_above_the_heap, kMixed, kAboveTheHeap)
    ->ArgsProduct({{200, 400}, {1, 2, 3, 4, 5}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fy

BENCHMARK_MAIN();
