// Ragdoll benchmarks: the sandbox scene, headless as the command line runs
// it, with six figures standing on their own layers and forty props at rest
// (tables, planks, bananas, balls, music boxes, knives; three of them held
// by a body holder), a sound object spawned every second, and every log line
// going to a file. Frames of 1/60 s, 3,000 of them per benchmark.
//
//   BM_SixRagdollsFrame     the frame: mean and 99th percentile
//   BM_SixRagdollsShare     the same frames with the engine's call profile
//                           attached: the time of the ragdoll and prop
//                           behaviours (their log lines included) and of the
//                           log file's writes, as a share of the frame; and
//                           the heap allocations the ragdoll controller's
//                           steps make (its 11 " dikes" lines a step each)
//
// Run pinned to one core: taskset -c 2 build/bench/ragdoll_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "platform/backends/sdl/sdl_window.h"
#include "platform/core/call_profile.h"
#include "platform/core/engine_all.h"
#include "platform/physics/physics.h"
#include "platform/runtime/modules.h"
#include "platform/runtime/options.h"
#include "platform/view/renderer.h"
#include "sandbox/props/templates.h"
#include "sandbox/ragdoll/balance.h"
#include "sandbox/ragdoll/body_holder.h"
#include "sandbox/spawn/ui_stuff.h"
#include "scenes/register.h"
#include "support/game_config.h"

namespace fy {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFrames = 3000;
constexpr const char* kLogPath = "/tmp/flopyard_ragdoll_bench.log";

// The behaviours this benchmark weighs against the frame.
const char* const kNewBehaviours[] = {"Balance", "GroundCheck", "LegCheck", "Main",
                                      "Banana",  "Object",      "Woodder",  "Aud"};

// The file sink, with the time of its once-a-frame write to the disk kept
// apart (line appends happen inside the behaviours that log them).
class TimedFileSink : public LogSink {
public:
    explicit TimedFileSink(const char* path) { file_.Open(path); }
    void Write(LogLevel level, std::string_view line) override {
        ++lines;
        file_.Write(level, line);
    }
    void Flush() override {
        auto t0 = Clock::now();
        file_.Flush();
        flushSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    double flushSeconds = 0;
    uint64_t lines = 0;

private:
    FileLogSink file_;
};

struct Sandbox {
    std::unique_ptr<Engine> engine;
    TemplateRef sound;
    int ragdolls = 0, props = 0;

    Sandbox() {
        RegisterAllScenes();
        engine = std::make_unique<Engine>(test::GameConfig());
        Options options;
        options.headless = true;
        InstallModules(*engine, options);
        engine->LoadSceneNow("SampleScene");
        for (int k = 0; k < 60; ++k) engine->Tick();  // past the opening
        Scene& s = *engine->scene();
        UIStuff& ui = *s.Find("UIStuff")->GetComponent<UIStuff>();
        Transform* trash = ui.Trash.get();
        // Six figures side by side on the right, numbered 1 to 6 as the
        // spawn menu numbers them.
        for (int k = 1; k <= 6; ++k) {
            ui.amount = k;
            s.Instantiate(*ui.RagdollBananaright, Vec3{1.5f * static_cast<float>(k), 1.72f, 0}, 0,
                          trash);
            engine->Tick();
        }
        // Forty props dropped in rows on the left, to settle into heaps.
        const TemplateRef rows[][8] = {
            {ui.Tables, ui.Tables, ui.Tables, ui.Tables, nullptr, nullptr, nullptr, nullptr},
            {ui.Wood, ui.Wood, ui.Wood, ui.Wood, ui.MusicDropper, ui.MusicDropper, ui.MusicDropper,
             ui.MusicDropper},
            {ui.RealBanana, ui.RealBanana, ui.RealBanana, ui.RealBanana, ui.RealBanana,
             ui.RealBanana, ui.RealBanana, ui.RealBanana},
            {ui.Wood, ui.Wood, ui.Wood, ui.Wood, ui.BasketBall, ui.BasketBall, ui.BasketBall,
             ui.BasketBall},
            {ui.Knifes, ui.Knifes, ui.Knifes, ui.Knifes, ui.Knifes, ui.Knifes, ui.Knifes,
             ui.Knifes},
            {ui.MusicDropper, ui.MusicDropper, ui.BasketBall, ui.BasketBall, nullptr, nullptr,
             nullptr, nullptr},
        };
        std::vector<GameObject*> held;
        for (int row = 0; row < 6; ++row) {
            for (int col = 0; col < 8; ++col) {
                const TemplateRef& t = rows[row][col];
                if (!t) continue;
                const int across = row == 0 || row == 5 ? 4 : 8;
                const float x =
                    -9.f + 8.f * (static_cast<float>(col) + 0.5f) / static_cast<float>(across);
                GameObject* g =
                    s.Instantiate(*t, Vec3{x, 0.6f + 1.3f * static_cast<float>(row), 0}, 0, trash);
                ++props;
                if (row == 5 && col < 3) held.push_back(g);
            }
            for (int k = 0; k < 20; ++k) engine->Tick();
        }
        // The last row's music boxes and a ball, held where they land.
        GameObject& holder = s.CreateObject("Holder");
        Main& hold = holder.AddComponent<Main>();
        for (int k = 0; k < 300; ++k) engine->Tick();
        for (GameObject* g : held) hold.rigid.emplace_back(g->GetComponent<Rigidbody2D>());
        for (Transform* t : trash->Children())
            ragdolls += t->gameObject().GetComponent<Balance>() != nullptr;
        sound = MakeDeathSoundTemplate();
        for (int k = 0; k < 120; ++k) Frame(k);
    }

    // One frame; a sound object every 60 frames, as deaths and bursts would.
    void Frame(int k) {
        if (k % 60 == 0) engine->scene()->Instantiate(*sound);
        engine->Tick();
    }

    int Standing() const {
        int n = 0;
        for (GameObject* g : engine->scene()->AllObjects()) {
            const Balance* b = g->GetComponent<Balance>();
            if (!b) continue;
            n += std::fabs(std::remainder(g->transform().Rotation(), 360.f)) < 15 && b->force == 30;
        }
        return n;
    }
};

struct FrameTimes {
    std::vector<double> ms;
    double Mean() const {
        double s = 0;
        for (double v : ms) s += v;
        return ms.empty() ? 0 : s / static_cast<double>(ms.size());
    }
    double Percentile(double p) const {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        if (sorted.empty()) return 0;
        size_t at = static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
        return sorted[at];
    }
};

void Counters(benchmark::State& state, const Sandbox& box, const FrameTimes& times) {
    state.counters["frame_mean_ms"] = times.Mean();
    state.counters["frame_p99_ms"] = times.Percentile(0.99);
    state.counters["frame_max_ms"] = times.Percentile(1.0);
    state.counters["ragdolls"] = box.ragdolls;
    state.counters["standing"] = box.Standing();
    state.counters["props"] = box.props;
    state.counters["objects"] = static_cast<double>(box.engine->scene()->ObjectCount());
}

void BM_SixRagdollsFrame(benchmark::State& state) {
    TimedFileSink sink(kLogPath);
    Log::AddSink(&sink);
    Sandbox box;
    FrameTimes times;
    times.ms.reserve(kFrames);
    int k = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        box.Frame(k++);
        times.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    Counters(state, box, times);
    state.counters["log_lines_per_frame"] =
        static_cast<double>(sink.lines) / static_cast<double>(k + 120 + 600);
    Log::RemoveSink(&sink);
}
BENCHMARK(BM_SixRagdollsFrame)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

void BM_SixRagdollsShare(benchmark::State& state) {
    TimedFileSink sink(kLogPath);
    Log::AddSink(&sink);
    Sandbox box;
    CallProfile profile;
    profile.allocationCounter = bench::AllocationCount;
    box.engine->profile = &profile;
    sink.flushSeconds = 0;
    const uint64_t lines0 = sink.lines;
    const uint64_t allocations0 = bench::AllocationCount();
    FrameTimes times;
    times.ms.reserve(kFrames);
    int k = 0;
    double frames = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        box.Frame(k++);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        times.ms.push_back(ms);
        frames += ms / 1e3;
    }
    box.engine->profile = nullptr;
    double ours = 0;
    for (const char* name : kNewBehaviours) ours += profile.Of(name).seconds;
    const CallProfile::Entry balance = profile.Of("Balance");
    Counters(state, box, times);
    state.counters["behaviours_ms"] = 1e3 * ours / kFrames;
    state.counters["log_write_ms"] = 1e3 * sink.flushSeconds / kFrames;
    state.counters["share_pct"] = 100 * (ours + sink.flushSeconds) / frames;
    // Allocations in every call of the two per-step loggers (their " dikes"
    // lines, the ragdolls' numbers) over the 3,000 frames: none.
    state.counters["balance_allocs"] = static_cast<double>(balance.allocations);
    state.counters["main_allocs"] = static_cast<double>(profile.Of("Main").allocations);
    state.counters["frame_allocs"] =
        static_cast<double>(bench::AllocationCount() - allocations0) / kFrames;
    state.counters["log_lines_per_frame"] =
        static_cast<double>(sink.lines - lines0) / static_cast<double>(kFrames);
    Log::RemoveSink(&sink);
}
BENCHMARK(BM_SixRagdollsShare)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fy

BENCHMARK_MAIN();
