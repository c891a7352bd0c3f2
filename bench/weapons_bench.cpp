// The weapons' load on the whole game, headless as the command line runs it
// (draw list collected every frame, pixels never), every debug log line
// written to a file sink, each world built in the real sandbox scene from
// its own templates:
//   - an armed yard: six ragdolls spawned from the menu, 20 guns firing and
//     40 props spread over the yard, 3,000 frames: the frame's mean and p99
//     (goals 1.5 ms and 6 ms), the p99 of its processor time, which
//     other work on a busy machine does not add to, and the share of the
//     frame spent building the frame's draw list (collecting, tessellating,
//     transforming, sorting: the renderer's turn, goal at most 20%);
//   - 50 guns held in a ring firing into a pile of ragdolls and props: the
//     worst frame (goal 50 ms), and the same with Box2D's own continuous
//     loop in every step, the plain configuration;
//   - the armed yard with Box2D's own loop in every step too, so that each
//     world's outcomes (strikes on parts, figures killed, things that passed
//     through a wall or the ground) can be held against the game's adaptive
//     method: each run's label names its method, and after the runs a table
//     gives each world's totals over the seeds for both methods and how far
//     the game's lie from Box2D's (goal: within 5%);
//   - a bomb going off among 200 bodies: that frame (goal 16 ms).
// Each world is chaotic, so each runs for several seeds, and the seed moves
// every placement by up to a few hundredths of a unit (the engine's own seed
// changes only sounds, sparks and names, not one body's path); compare
// medians. Counters say what the worlds did: bullets alive, blood marks left,
// ragdolls killed, things that passed through a wall or the ground, and for
// the pile's worst frame what it held; for the armed yard also what damaged
// the figures (the d_* counters: strikes, harmless spells, how fast a struck
// figure's parts move), which tells the methods' death times apart.
// Run pinned to one core: taskset -c 2 build/weapons_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <memory>
#include <string>
#include <map>
#include <unordered_map>
#include <vector>

#include "common/impact_sounds.h"
#include "platform/core/engine_all.h"
#include "platform/physics/physics.h"
#include "platform/runtime/modules.h"
#include "platform/runtime/runner.h"
#include "platform/view/particles.h"
#include "sandbox/ragdoll/balance.h"
#include "sandbox/spawn/ui_stuff.h"
#include "sandbox_world.h"

namespace fy {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSeeds = 5;
// The outcomes are counts of chaotic events: the comparison of the methods
// takes twice as many seeds.
constexpr int kOutcomeSeeds = 10;

const char* MethodName(ContinuousMode mode) {
    switch (mode) {
        case ContinuousMode::Adaptive:
            return "adaptive: Box2D's continuous loop, the engine's sweeps in steps past its budget";
        case ContinuousMode::Box2D: return "Box2D's own continuous loop in every step";
        case ContinuousMode::Engine: return "the engine's sweeps in every step";
    }
    return "";
}

// Each world's outcomes summed over its seeds, by method, for the table.
struct Outcomes {
    int runs = 0;
    double strikes = 0, dead = 0, deathSeconds = 0, escapes = 0, sweptShare = 0;
};
std::map<std::string, std::map<ContinuousMode, Outcomes>>& Totals() {
    static std::map<std::string, std::map<ContinuousMode, Outcomes>> totals;
    return totals;
}
void Tally(const std::string& world, ContinuousMode mode, double strikes, double dead,
           double deathSeconds, double escapes, double sweptShare) {
    Outcomes& o = Totals()[world][mode];
    ++o.runs;
    o.strikes += strikes;
    o.dead += dead;
    o.deathSeconds += deathSeconds;
    o.escapes += escapes;
    o.sweptShare += sweptShare;
}

void PrintComparison() {
    for (auto& [world, byMode] : Totals()) {
        auto ours = byMode.find(ContinuousMode::Adaptive), box2d = byMode.find(ContinuousMode::Box2D);
        if (ours == byMode.end() || box2d == byMode.end()) continue;
        const Outcomes &a = ours->second, &b = box2d->second;
        std::printf("\n%s, totals over %d seeds (adaptive) and %d (Box2D's loop):\n", world.c_str(),
                    a.runs, b.runs);
        std::printf("  %-9s %10s %10s %8s\n", "", "adaptive", "box2d", "diff");
        auto row = [](const char* what, double x, double y) {
            if (y != 0)
                std::printf("  %-9s %10.0f %10.0f %+7.1f%%\n", what, x, y, 100 * (x - y) / y);
            else
                std::printf("  %-9s %10.0f %10.0f %8s\n", what, x, y, x == 0 ? "equal" : "-");
        };
        row("strikes", a.strikes, b.strikes);
        row("dead", a.dead, b.dead);
        if (a.dead > 0 && b.dead > 0)
            std::printf("  %-9s %9.2fs %9.2fs %+7.1f%%  (the mean second of a death)\n", "died at",
                        a.deathSeconds / a.dead, b.deathSeconds / b.dead,
                        100 * (a.deathSeconds / a.dead - b.deathSeconds / b.dead) /
                            (b.deathSeconds / b.dead));
        auto engine = byMode.find(ContinuousMode::Engine);
        if (engine != byMode.end() && engine->second.dead > 0)
            std::printf("  (the engine's sweeps in every step, %d seeds: %.0f strikes, %.0f dead, "
                        "died at %.2fs, %.0f escapes)\n",
                        engine->second.runs, engine->second.strikes, engine->second.dead,
                        engine->second.deathSeconds / engine->second.dead, engine->second.escapes);
        row("escapes", a.escapes, b.escapes);
        std::printf("  steps the engine swept: %.0f%% (adaptive), %.0f%% (Box2D's loop)\n",
                    100 * a.sweptShare / a.runs, 100 * b.sweptShare / b.runs);
    }
}
constexpr float kWall = 9.6f;  // units either side of the centre that things go in

// Every log line formatted and written, to nowhere.
struct LogToNowhere {
    std::FILE* file = std::fopen("/dev/null", "wb");
    FileLogSink sink;
    LogToNowhere() {
        sink.Attach(file);
        Log::AddSink(&sink);
    }
    ~LogToNowhere() {
        Log::RemoveSink(&sink);
        sink.Flush();
        if (file) std::fclose(file);
    }
};

// Times the frame's drawing: installed after every other subsystem, its
// LateUpdate is the last thing before the subsystems' Render turns and its
// Render the last of them, so between the two lies the renderer's turn
// (headless: the draw list collected and sorted, no pixels).
class DrawStopwatch : public Subsystem {
public:
    void LateUpdate() override { from_ = Clock::now(); }
    void Render() override {
        last = std::chrono::duration<double, std::milli>(Clock::now() - from_).count();
    }
    double last = 0;  // ms, the last frame's

private:
    Clock::time_point from_;
};

struct Sandbox : bench::SandboxWorld {
    Random jitter;  // the benchmark's own, apart from the game's stream
    DrawStopwatch* drawing = nullptr;
    explicit Sandbox(uint64_t seed, bool gameStartUp = true)
        : SandboxWorld(seed, gameStartUp), jitter(seed) {
        auto w = std::make_unique<DrawStopwatch>();
        drawing = w.get();
        e->AddSubsystem(std::move(w));
    }
    // `at` moved by up to 0.03 units each way, by the seed.
    Vec2 Jittered(Vec2 at) {
        return at + Vec2{jitter.Range(-0.03f, 0.03f), jitter.Range(-0.03f, 0.03f)};
    }
    // A clone beneath the container, as the menu leaves it, near `at`.
    GameObject* Put(const TemplateRef& t, Vec2 at, float rotation = 0) {
        return PutAt(t, Jittered(at), rotation);
    }
    // A ragdoll from the menu's own action, near `at`: it counts in `amount`
    // and takes its own layer as spawned ragdolls do.
    void Ragdoll(Vec2 at) {
        SpawnAt(Jittered(at), [&] { ui->BananaHuman(); });
    }
    std::vector<TemplateRef> Props() const {
        return {ui->RealBanana, ui->Wood,   ui->BasketBall, ui->MusicDropper,
                ui->Tables,     ui->Knifes, ui->Wood,       ui->BasketBall};
    }
    // The frame's time; its processor time (this thread's, which other work
    // on a busy machine does not add to) goes to `cpuFrames`.
    double Frame() {
        const double c0 = ThreadMs();
        auto t0 = Clock::now();
        e->Tick();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        cpuFrames.push_back(ThreadMs() - c0);
        return ms;
    }
    static double ThreadMs() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
    }
    std::vector<double> cpuFrames;
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t k = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    return v[k];
}

double Mean(const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x;
    return v.empty() ? 0 : s / static_cast<double>(v.size());
}

int CountNamed(Scene& s, const char* name) {
    int n = 0;
    for (GameObject* g : s.AllObjects()) n += g->name == name;
    return n;
}

// Things the menu put in the yard that go from inside it (between the walls,
// above the ground) to beyond a wall's outer face without rising over the
// wall's top on the way, or from inside to beneath the ground by more than
// their size: what passing through would look like.
class EscapeWatch {
public:
    void Look(const Transform& trash) {
        for (const Transform* c : trash.Children()) {
            const GameObject& g = c->gameObject();
            if (!g.GetComponent<Rigidbody2D>()) continue;
            const Vec2 p = c->Position().xy();
            const uint64_t key = (static_cast<uint64_t>(g.id().index) << 32) | g.id().generation;
            auto it = seen_.find(key);
            if (std::fabs(p.x) < kInner && p.y > 0 && p.y < kTop) {
                seen_[key] = kInside;
                continue;
            }
            if (it == seen_.end() || it->second != kInside) continue;
            if (p.y > kTop) {
                it->second = kOverTheTop;
            } else if (std::fabs(p.x) > kOuter + 0.3f ||
                       (p.y < -1.5f && std::fabs(p.x) < kGroundEnd)) {
                ++escapes;
                it->second = kEscaped;
            }
        }
    }
    int escapes = 0;

private:
    enum State { kInside, kOverTheTop, kEscaped };
    // The sandbox's walls stand from 10.4 to 11.4 either side and 20 high;
    // its ground reaches 29 either side.
    static constexpr float kInner = 10.4f, kOuter = 11.4f, kTop = 20, kGroundEnd = 29;
    std::unordered_map<uint64_t, State> seen_;
};

// When the figures of a world die: fed the count of dead figures after each
// frame, it adds up the second of each death.
struct DeathClock {
    int dead = 0;
    double seconds = 0;  // summed over the deaths
    void Look(int deadNow, int frame) {
        if (deadNow > dead) seconds += (deadNow - dead) * static_cast<double>(frame + 1) / 60;
        dead = std::max(dead, deadNow);
    }
};

// What damages the figures, read from each ragdoll after every frame: a
// bullet's strike lowers the ragdoll's damage threshold to 5 units/s, and
// while it stays there each part faster than that costs health every step;
// the root's next contact beginning (65 or 30) or ending (200) raises it
// again. Counted (d_*): the spells struck (the threshold falling to 5), how
// each ended, the spells that cost nothing, the frames spent struck and the
// health lost while struck and otherwise (stabs), all of it and the part
// before each ragdoll's death; the second of each ragdoll's first strike
// and from it to the death; the share of parts faster than 5 units/s over
// all ragdolls, over living struck ones, and in the first frame a spell is
// seen (how hard the strike set the figure moving); and the frames in which
// Box2D's loop ran a step, with the spells that began or ended in one.
struct DamageWatch {
    struct Seen {
        int health = 100, threshold = 0, lostThisSpell = 0;
        bool struck = false, everStruck = false, dead = false;
    };
    std::unordered_map<const Balance*, Seen> seen;
    int strikes = 0, endedByBegin = 0, endedByEnd = 0, harmless = 0, struckFrames = 0;
    int lostStruck = 0, lostOther = 0, firstStruck = 0;
    double firstStrikeSeconds = 0, strikeToDeathSeconds = 0;
    int deathsAfterStrike = 0;
    std::unordered_map<const Balance*, double> firstAt;
    double firstPartFrames = 0, firstPartsOver5 = 0;
    double partFrames = 0, partsOver5 = 0, partSpeed = 0, struckPartFrames = 0, struckPartsOver5 = 0;
    int loopFrames = 0, endedInLoopFrame = 0, startedInLoopFrame = 0;
    int spellsBeforeDeath = 0, struckFramesBeforeDeath = 0, lostBeforeDeath = 0;
    void Look(Scene& s, int frame, bool loopFrame = false) {
        loopFrames += loopFrame;
        const double now = static_cast<double>(frame + 1) / 60;
        for (GameObject* g : s.AllObjects()) {
            const Balance* b = g->GetComponent<Balance>();
            if (!b) continue;
            for (const Ref<Rigidbody2D>& part : b->rigid)
                if (const Rigidbody2D* body = part.get()) {
                    const float v = body->velocity().Magnitude();
                    ++partFrames;
                    partsOver5 += v > 5;
                    partSpeed += v;
                    if (b->velocitynum == 5 && !b->broisdeadlol) {
                        ++struckPartFrames;
                        struckPartsOver5 += v > 5;
                    }
                }
            auto [it, fresh] = seen.try_emplace(b);
            if (b->velocitynum == 5 && !it->second.struck && !b->broisdeadlol)
                for (const Ref<Rigidbody2D>& part : b->rigid)
                    if (const Rigidbody2D* body = part.get()) {
                        ++firstPartFrames;
                        firstPartsOver5 += body->velocity().Magnitude() > 5;
                    }
            Seen& w = it->second;
            if (fresh) w.threshold = b->velocitynum;
            const bool struckNow = b->velocitynum == 5;
            const int lost = std::max(0, w.health - b->playerhealth);
            if (!w.dead) {
                lostBeforeDeath += lost;
                struckFramesBeforeDeath += struckNow;
                spellsBeforeDeath += struckNow && !w.struck;
            }
            if (struckNow && !w.struck) startedInLoopFrame += loopFrame;
            if (!struckNow && w.struck) endedInLoopFrame += loopFrame;
            if (w.struck || struckNow) {
                lostStruck += lost;
                w.lostThisSpell += lost;
            } else {
                lostOther += lost;
            }
            if (struckNow && !w.struck) {
                ++strikes;
                w.lostThisSpell = lost;
                if (!w.everStruck) {
                    w.everStruck = true;
                    ++firstStruck;
                    firstStrikeSeconds += now;
                    firstAt[b] = now;
                }
            }
            if (!struckNow && w.struck) {
                if (b->velocitynum == 200) ++endedByEnd; else ++endedByBegin;
                if (w.lostThisSpell == 0) ++harmless;
            }
            struckFrames += struckNow;
            if (b->broisdeadlol && !w.dead) {
                w.dead = true;
                if (auto f = firstAt.find(b); f != firstAt.end()) {
                    ++deathsAfterStrike;
                    strikeToDeathSeconds += now - f->second;
                }
            }
            w.struck = struckNow;
            w.health = b->playerhealth;
            w.threshold = b->velocitynum;
        }
    }
    void Count(benchmark::State& state) const {
        state.counters["d_strikes"] = strikes;
        state.counters["d_end_begin"] = endedByBegin;
        state.counters["d_end_end"] = endedByEnd;
        state.counters["d_harmless"] = harmless;
        state.counters["d_struck_frames"] = struckFrames;
        state.counters["d_lost_struck"] = lostStruck;
        state.counters["d_lost_other"] = lostOther;
        state.counters["d_first_strike_s"] = firstStruck ? firstStrikeSeconds / firstStruck : 0;
        state.counters["d_parts_over5_pct"] = 100 * partsOver5 / std::max(1.0, partFrames);
        state.counters["d_part_speed"] = partSpeed / std::max(1.0, partFrames);
        state.counters["d_struck_parts_over5_pct"] = 100 * struckPartsOver5 / std::max(1.0, struckPartFrames);
        state.counters["d_first_struck_over5_pct"] = 100 * firstPartsOver5 / std::max(1.0, firstPartFrames);
        state.counters["d_loop_frames"] = loopFrames;
        state.counters["d_end_in_loop"] = endedInLoopFrame;
        state.counters["d_start_in_loop"] = startedInLoopFrame;
        state.counters["d_spells_alive"] = spellsBeforeDeath;
        state.counters["d_struck_frames_alive"] = struckFramesBeforeDeath;
        state.counters["d_lost_alive"] = lostBeforeDeath;
        state.counters["d_strike_to_death_s"] =
            deathsAfterStrike ? strikeToDeathSeconds / deathsAfterStrike : 0;
    }
};

// What a world holds at a moment.
struct Census {
    int bullets = 0, marks = 0, sounds = 0, particleSystems = 0, dead = 0;
};

Census Count(Scene& s) {
    Census c;
    for (GameObject* g : s.AllObjects()) {
        c.bullets += g->name == "Bullet(Clone)";
        // One per strike on a part (and per stab or burst, which leave them too).
        c.marks += g->name == "BloodMark(Clone)";
        c.sounds += g->name == "ShotSound(Clone)" || g->name == "ImpactSound(Clone)";
        c.particleSystems += g->GetComponent<ParticleSystem>() != nullptr;
        if (const Balance* b = g->GetComponent<Balance>()) c.dead += b->broisdeadlol;
    }
    return c;
}

// Six ragdolls, 20 guns and 40 props over the yard, then 3,000 frames: as
// the game runs it, and without the impact sounds (the game's start-up left
// out), which shows what they cost; the impacts the physics listed and the
// impact sounds played are counted.
void BM_ArmedYard(benchmark::State& state, bool impactSounds, ContinuousMode mode) {
    LogToNowhere log;
    const uint64_t seed = static_cast<uint64_t>(state.range(0));
    std::vector<double> frames;
    double drawing = 0;  // ms over the whole run
    int bullets = 0;
    Census end;
    size_t bodies = 0;
    double impacts = 0, played = 0, swept = 0, cpuP99 = 0;
    DeathClock deaths;
    DamageWatch damage;
    int escapes = 0;
    for (auto _ : state) {
        Sandbox s(seed, impactSounds);
        damage = {};
        s.e->Get<PhysicsWorld>()->SetContinuousMode(mode);
        EscapeWatch watch;
        deaths = {};
        for (int k = 0; k < 6; ++k) s.Ragdoll({-7.5f + 3 * static_cast<float>(k), 2.5f});
        std::vector<TemplateRef> props = s.Props();
        for (int k = 0; k < 40; ++k)
            s.Put(props[static_cast<size_t>(k) % props.size()],
                  {-kWall + 2 * kWall * static_cast<float>(k) / 39,
                   1 + 0.6f * static_cast<float>(k % 5)});
        for (int k = 0; k < 20; ++k)
            s.Put(k % 2 ? s.ui->RealGunL : s.ui->RealGunR,
                  {-kWall + 2 * kWall * static_cast<float>(k) / 19, 6 + static_cast<float>(k % 3)});
        frames.clear();
        frames.reserve(3000);
        const PhysicsWorld& physics = *s.e->Get<PhysicsWorld>();
        const ImpactSounds* sounds = s.e->Get<ImpactSounds>();
        impacts = played = 0;
        drawing = 0;
        uint64_t step = physics.StepCount();
        const uint64_t steps0 = physics.StepCount(), swept0 = physics.EngineSweptSteps();
        uint64_t sweptBefore = physics.EngineSweptSteps();
        for (int k = 0; k < 3000; ++k) {
            frames.push_back(s.Frame());
            watch.Look(*s.ui->Trash.get());
            deaths.Look(Count(s.scene()).dead, k);
            damage.Look(s.scene(), k,
                        physics.StepCount() - step > physics.EngineSweptSteps() - sweptBefore);
            sweptBefore = physics.EngineSweptSteps();
            drawing += s.drawing->last;
            if (k % 300 == 0) bullets = std::max(bullets, CountNamed(s.scene(), "Bullet(Clone)"));
            // Outside the timed frame; the last step's list stands for the
            // frame's (one step in most frames of 1/60 s).
            if (physics.StepCount() != step) impacts += static_cast<double>(physics.LastStepImpacts().size());
            step = physics.StepCount();
        }
        if (sounds) played = static_cast<double>(sounds->PlayedCount());
        state.SetIterationTime(Mean(frames) * 1e-3);
        bodies = static_cast<size_t>(s.e->Get<PhysicsWorld>()->BodyCount());
        end = Count(s.scene());
        escapes = watch.escapes;
        swept = static_cast<double>(physics.EngineSweptSteps() - swept0) /
                static_cast<double>(std::max<uint64_t>(1, physics.StepCount() - steps0));
        cpuP99 = Percentile(std::vector<double>(s.cpuFrames.end() - 3000, s.cpuFrames.end()), 0.99);
    }
    if (impactSounds) Tally("armed yard", mode, end.marks, end.dead, deaths.seconds, escapes, swept);
    state.SetLabel(MethodName(mode));
    state.counters["mean_ms"] = Mean(frames);
    state.counters["p99_ms"] = Percentile(frames, 0.99);
    state.counters["cpu_p99_ms"] = cpuP99;
    state.counters["worst_ms"] = Percentile(frames, 1.0);
    const double drawMs = frames.empty() ? 0 : drawing / static_cast<double>(frames.size());
    state.counters["draw_ms"] = drawMs;
    state.counters["draw_share_pct"] = Mean(frames) > 0 ? 100 * drawMs / Mean(frames) : 0;
    state.counters["bullets_seen"] = bullets;
    state.counters["bodies"] = static_cast<double>(bodies);
    state.counters["marks"] = end.marks;
    state.counters["dead"] = end.dead;
    state.counters["impacts_per_s"] = impacts / 50;  // 3,000 frames of 1/60 s
    state.counters["impact_sounds_per_s"] = played / 50;
    state.counters["escapes"] = escapes;
    state.counters["swept_share"] = swept;
    state.counters["died_at_s"] = deaths.dead ? deaths.seconds / deaths.dead : 0;
    damage.Count(state);
}
BENCHMARK_CAPTURE(BM_ArmedYard, with_impact_sounds, true, ContinuousMode::Adaptive)
    ->DenseRange(1, kOutcomeSeeds)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ArmedYard, without_impact_sounds, false, ContinuousMode::Adaptive)
    ->DenseRange(1, kSeeds)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// The engine's sweeps in every step too: where the adaptive choice and
// Box2D's loop part, which side the sweeps alone are on.
BENCHMARK_CAPTURE(BM_ArmedYard, engine_sweeps, true, ContinuousMode::Engine)
    ->DenseRange(1, kOutcomeSeeds)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ArmedYard, box2d_loop, true, ContinuousMode::Box2D)
    ->DenseRange(1, kOutcomeSeeds)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// 50 guns held still in a ring, turned toward a pile of six ragdolls and 30
// props at the centre of the yard, firing for ten seconds: with the engine's
// adaptive handling of fast bodies (the game's), and against the plain
// configuration, Box2D's own continuous loop in every step.
void BM_FiftyGunsIntoAPile(benchmark::State& state, ContinuousMode mode) {
    LogToNowhere log;
    const uint64_t seed = static_cast<uint64_t>(state.range(0));
    std::vector<double> frames;
    int bullets = 0, worstBullets = 0, worstStrikes = 0;
    ContinuousStats worst;
    Census end;
    double lines = 0, swept = 0;
    int escapes = 0;
    DeathClock deaths;
    for (auto _ : state) {
        Sandbox s(seed);
        deaths = {};
        s.e->Get<PhysicsWorld>()->SetContinuousMode(mode);
        EscapeWatch watch;
        for (int k = 0; k < 6; ++k)
            s.Ragdoll({-1.5f + 0.6f * static_cast<float>(k), 1.5f + 0.8f * static_cast<float>(k)});
        std::vector<TemplateRef> props = s.Props();
        for (int k = 0; k < 30; ++k)
            s.Put(props[static_cast<size_t>(k) % props.size()],
                  {-2 + 0.8f * static_cast<float>(k % 6), 0.5f + 0.7f * static_cast<float>(k / 6)});
        const Vec2 pile{0, 1.5f};
        for (int k = 0; k < 50; ++k) {
            // Half a ring above the pile, the guns held as a hand holds
            // one: unturned by physics, out of gravity's way.
            float a = mathf::Pi * (0.05f + 0.9f * static_cast<float>(k) / 49);
            Vec2 at = pile + Vec2{std::cos(a) * 8.5f, std::sin(a) * 6.5f};
            float facing = std::atan2(pile.y - at.y, pile.x - at.x) * mathf::Rad2Deg;
            GameObject* gun = s.Put(s.ui->RealGunR, at, facing);
            auto* body = gun->GetComponent<Rigidbody2D>();
            body->bodyType = Rigidbody2D::BodyType::Kinematic;
        }
        frames.clear();
        const PhysicsWorld& physics = *s.e->Get<PhysicsWorld>();
        const uint64_t steps0 = physics.StepCount(), swept0 = physics.EngineSweptSteps();
        const uint64_t lines0 = Log::LineCount();
        int marksBefore = 0;
        double longest = 0;
        for (int k = 0; k < 600; ++k) {
            frames.push_back(s.Frame());
            // Counted outside the timed frame; the worst frame's are kept.
            const Census now = Count(s.scene());
            bullets = std::max(bullets, now.bullets);
            if (frames.back() > longest) {
                longest = frames.back();
                worst = physics.LastContinuousStats();
                worstBullets = now.bullets;
                worstStrikes = now.marks - marksBefore;
            }
            marksBefore = now.marks;
            end = now;
            deaths.Look(now.dead, k);
            watch.Look(*s.ui->Trash.get());
        }
        escapes = watch.escapes;
        swept = static_cast<double>(physics.EngineSweptSteps() - swept0) /
                static_cast<double>(std::max<uint64_t>(1, physics.StepCount() - steps0));
        lines = static_cast<double>(Log::LineCount() - lines0) / 600;
        state.SetIterationTime(Percentile(frames, 1.0) * 1e-3);
    }
    state.counters["mean_ms"] = Mean(frames);
    state.counters["p99_ms"] = Percentile(frames, 0.99);
    state.counters["worst_ms"] = Percentile(frames, 1.0);
    state.counters["bullets_seen"] = bullets;
    state.counters["marks"] = end.marks;
    state.counters["sounds"] = end.sounds;
    state.counters["particle_systems"] = end.particleSystems;
    state.counters["log_lines_per_frame"] = lines;
    state.counters["escapes"] = escapes;
    state.counters["dead"] = end.dead;
    state.counters["swept_share"] = swept;
    state.counters["died_at_s"] = deaths.dead ? deaths.seconds / deaths.dead : 0;
    Tally("50 guns into a pile", mode, end.marks, end.dead, deaths.seconds, escapes, swept);
    state.SetLabel(MethodName(mode));
    // The worst frame: bullets alive, strikes (marks left), Box2D's contact
    // pairs as its last step began, fast bodies (counted by the adaptive
    // choice only), whether the engine swept, and the bodies its sweep put
    // back.
    state.counters["w_bullets"] = worstBullets;
    state.counters["w_strikes"] = worstStrikes;
    state.counters["w_pairs"] = worst.contacts;
    state.counters["w_fast"] = worst.fastBodies;
    state.counters["w_swept"] = worst.engineSwept;
    state.counters["w_put_back"] = worst.putBack;
}
BENCHMARK_CAPTURE(BM_FiftyGunsIntoAPile, adaptive, ContinuousMode::Adaptive)
    ->DenseRange(1, kOutcomeSeeds)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FiftyGunsIntoAPile, box2d_loop, ContinuousMode::Box2D)
    ->DenseRange(1, kOutcomeSeeds)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A bomb among 200 bodies of the sandbox's props, settled first: the frame
// of the blast, and the worst of the second after it.
void BM_BombAmong200Bodies(benchmark::State& state) {
    LogToNowhere log;
    const uint64_t seed = static_cast<uint64_t>(state.range(0));
    double blast = 0, after = 0;
    for (auto _ : state) {
        Sandbox s(seed);
        std::vector<TemplateRef> props = s.Props();
        for (int k = 0; k < 200; ++k)
            s.Put(props[static_cast<size_t>(k) % props.size()],
                  {-kWall + 2 * kWall * static_cast<float>(k % 20) / 19,
                   0.5f + 0.9f * static_cast<float>(k / 20)});
        for (int k = 0; k < 240; ++k) s.Frame();  // let the heap settle
        s.Put(s.ui->Bombs, {0, 10});
        blast = after = 0;
        for (int k = 0; k < 300 && !CountNamed(s.scene(), "Explosion(Clone)"); ++k)
            blast = s.Frame();
        for (int k = 0; k < 60; ++k) after = std::max(after, s.Frame());
        state.SetIterationTime(blast * 1e-3);
    }
    state.counters["blast_ms"] = blast;
    state.counters["worst_after_ms"] = after;
}
BENCHMARK(BM_BombAmong200Bodies)
    ->DenseRange(1, kSeeds)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fy

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fy::PrintComparison();
    return 0;
}
