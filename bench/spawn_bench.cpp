// Sandbox benchmarks. What a press of each spawn button adds to its frame
// (the action, then the frame in which the clone starts, builds its bodies
// and takes its first physics step), against the same frame without a
// press; and one frame of a sandbox holding one of everything, with and
// without drawing (software, 1280x720).
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/ads/ad_client.h"
#include "platform/audio/audio_system.h"
#include "platform/backend/headless/runner.h"
#include "platform/core/engine_all.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/event_system.h"
#include "platform/view/renderer.h"
#include "sandbox/spawn/ui_stuff.h"
#include "scenes/register.h"

namespace fy {
namespace {

using Clock = std::chrono::steady_clock;

std::unique_ptr<Engine> SandboxEngine(bool draw) {
    RegisterAllScenes();
    auto e = std::make_unique<Engine>(EngineConfig{});
    if (draw) {
        Options options;
        options.headless = true;
        InstallModules(*e, options);
    } else {
        // Everything but the renderer.
        InstallAds(*e);
        InstallInterface(*e);
        InstallPhysics(*e);
        InstallAudio(*e, false);
    }
    e->LoadSceneNow("SampleScene");
    for (int k = 0; k < 60; ++k) e->Tick();  // past the opening
    return e;
}

UIStuff& Controller(Engine& e) {
    return *e.scene()->Find("UIStuff")->GetComponent<UIStuff>();
}

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

const char* const kActions[] = {"BananaHuman",   "GunnoObj",   "CarBoi",     "VanBoi",
                                "Woodd",         "Knofe",      "Bamb",       "Table",
                                "BananaRealOne", "MusicDropp", "BasketBalll"};

// Each iteration times a quiet frame and then a frame with one press, in
// the same state; the reported time is the pressed frame, and `extra_ms`
// the mean difference, which is the spawn's cost.
void BM_SpawnFrame(benchmark::State& state) {
    MemoryLogSink quiet;
    auto e = SandboxEngine(state.range(1) != 0);
    UIStuff& ui = Controller(*e);
    auto press = FindAction(ui, kActions[state.range(0)]);
    // The physics steps every 0.02 s and frames last 1/60 s: run frames in
    // pairs of 0.02 s so that the quiet and the pressed frame both step once.
    e->SetHeadlessDt(0.02);
    double extra = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        e->Tick();
        auto t1 = Clock::now();
        press();
        e->Tick();
        auto t2 = Clock::now();
        state.SetIterationTime(Seconds(t1, t2));
        extra += Seconds(t1, t2) - Seconds(t0, t1);
        ui.TakeOutTheTrash();
        e->Tick();
    }
    state.SetLabel(kActions[state.range(0)]);
    state.counters["extra_ms"] = 1e3 * extra / static_cast<double>(state.iterations());
}
// Without drawing (the spawn alone), then with the software drawing, where
// the pressed frame also draws the new thing once.
BENCHMARK(BM_SpawnFrame)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 10, 1), {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// One of everything, settled: the bomb is cloned straight into the
// container so that it stays.
std::unique_ptr<Engine> FullSandbox(bool draw) {
    auto e = SandboxEngine(draw);
    UIStuff& ui = Controller(*e);
    for (const char* a : kActions) {
        if (std::string(a) == "Bamb") {
            e->scene()->Instantiate(*ui.Bombs, ui.CamPos->Position() + Vec3{2, 0, 0}, 0,
                                    ui.Trash.get());
        } else {
            FindAction(ui, a)();
        }
        for (int k = 0; k < 20; ++k) e->Tick();
    }
    for (int k = 0; k < 180; ++k) e->Tick();
    return e;
}

void FullFrames(benchmark::State& state, bool draw) {
    MemoryLogSink quiet;
    auto e = FullSandbox(draw);
    for (auto _ : state) e->Tick();
    if (const Renderer* r = e->Get<Renderer>()) {
        state.counters["triangles"] = r->stats().triangles;
        state.counters["batches"] = r->stats().batches;
    }
    state.counters["things"] = static_cast<double>(Controller(*e).Trash->ChildCount());
    state.counters["objects"] = static_cast<double>(e->scene()->ObjectCount());
}

// The empty sandbox, for comparison: the yard, the interface and the banner.
void BM_EmptySandboxFrame(benchmark::State& state) {
    MemoryLogSink quiet;
    auto e = SandboxEngine(state.range(0) != 0);
    for (auto _ : state) e->Tick();
    if (const Renderer* r = e->Get<Renderer>()) {
        state.counters["triangles"] = r->stats().triangles;
        state.counters["batches"] = r->stats().batches;
    }
}
BENCHMARK(BM_EmptySandboxFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_FullSandboxFrame(benchmark::State& state) {
    FullFrames(state, true);
}
BENCHMARK(BM_FullSandboxFrame)->Unit(benchmark::kMicrosecond);

void BM_FullSandboxFrameNoDrawing(benchmark::State& state) {
    FullFrames(state, false);
}
BENCHMARK(BM_FullSandboxFrameNoDrawing)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fy

BENCHMARK_MAIN();
