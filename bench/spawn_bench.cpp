// Sandbox benchmarks. What a press of each spawn button adds to its frame
// (the action, then the frame in which the clone starts, builds its bodies
// and takes its first physics step), against the same frame without a
// press; and one frame of a sandbox holding one of everything. Each runs in
// three ways: with no renderer at all, as the headless command line runs
// (the draw list is collected every frame, pixels only for screenshots), and
// with the software pixels drawn every frame (1280x720).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "platform/ads/ad_client.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine_all.h"
#include "platform/physics/physics_world.h"
#include "platform/runtime/modules.h"
#include "platform/runtime/runner.h"
#include "platform/ui/event_system.h"
#include "platform/view/renderer.h"
#include "sandbox/spawn/ui_stuff.h"
#include "scenes/register.h"
#include "support/game_config.h"

namespace fy {
namespace {

using Clock = std::chrono::steady_clock;

// How a benchmark draws: no renderer, the headless run's draw list, or the
// software pixels of every frame.
enum Drawing { kNoRenderer = 0, kHeadless = 1, kPixels = 2 };
const char* const kDrawingNames[] = {"no renderer", "headless", "pixels"};

std::unique_ptr<Engine> SandboxEngine(int drawing) {
    RegisterAllScenes();
    auto e = std::make_unique<Engine>(test::GameConfig());
    if (drawing != kNoRenderer) {
        Options options;
        options.headless = true;
        InstallModules(*e, options);
        e->Get<Renderer>()->SetDrawOnDemand(drawing == kHeadless);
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
    auto e = SandboxEngine(static_cast<int>(state.range(1)));
    UIStuff& ui = Controller(*e);
    auto press = FindAction(ui, kActions[state.range(0)]);
    // The physics steps every 0.02 s and frames last 1/60 s: run frames in
    // pairs of 0.02 s so that the quiet and the pressed frame both step once.
    e->SetFrameTime(0.02);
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
    state.SetLabel(std::string(kActions[state.range(0)]) + ", " + kDrawingNames[state.range(1)]);
    state.counters["extra_ms"] = 1e3 * extra / static_cast<double>(state.iterations());
}
// Without a renderer (the spawn alone), headless, then with the software
// pixels, where the pressed frame also draws the new thing once.
BENCHMARK(BM_SpawnFrame)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 10, 1), {kNoRenderer, kHeadless, kPixels}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// One of everything, settled: the bomb is cloned straight into the
// container so that it stays.
std::unique_ptr<Engine> FullSandbox(int drawing) {
    auto e = SandboxEngine(drawing);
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

void FullFrames(benchmark::State& state, int drawing) {
    MemoryLogSink quiet;
    auto e = FullSandbox(drawing);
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
    auto e = SandboxEngine(static_cast<int>(state.range(0)));
    for (auto _ : state) e->Tick();
    state.SetLabel(kDrawingNames[state.range(0)]);
    if (const Renderer* r = e->Get<Renderer>()) {
        state.counters["triangles"] = r->stats().triangles;
        state.counters["batches"] = r->stats().batches;
    }
}
BENCHMARK(BM_EmptySandboxFrame)->DenseRange(kNoRenderer, kPixels)->Unit(benchmark::kMicrosecond);

void BM_FullSandboxFrame(benchmark::State& state) {
    FullFrames(state, static_cast<int>(state.range(0)));
    state.SetLabel(kDrawingNames[state.range(0)]);
}
BENCHMARK(BM_FullSandboxFrame)->DenseRange(kNoRenderer, kPixels)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fy

BENCHMARK_MAIN();
