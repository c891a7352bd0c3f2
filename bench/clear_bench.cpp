// Clearing the sandbox: the frame in which 500 spawned things (props and
// knives, each a body with its colliders and looks, a ragdoll among them
// every so often) go, in a sandbox of a few thousand objects, against a
// quiet frame of the same scene. Without a renderer, so that the figure is
// the clearing's own: the press, the end-of-frame destruction and the
// physics bodies going with it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "platform/ads/ad_client.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine_all.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/event_system.h"
#include "platform/view/shape_renderer.h"
#include "sandbox/spawn/ui_stuff.h"
#include "scenes/register.h"
#include "support/game_config.h"

namespace fy {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kScenery = 2500;  // objects of the yard that stay
constexpr int kThings = 500;    // spawned, then cleared

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

void BM_ClearSpawnedThings(benchmark::State& state) {
    MemoryLogSink quiet;
    RegisterAllScenes();
    Engine e(test::GameConfig());
    InstallAds(e);
    InstallInterface(e);
    InstallPhysics(e);
    InstallAudio(e, false);
    e.LoadSceneNow("SampleScene");
    Scene& scene = *e.scene();
    GameObject& yard = scene.CreateObject("Scenery");
    for (int k = 0; k < kScenery; ++k) {
        GameObject& g = scene.CreateObject("Tuft" + std::to_string(k), &yard.transform());
        g.transform().SetLocalPosition({static_cast<float>(k % 50) - 25, -3, 0});
        g.AddComponent<ShapeRenderer>();
    }
    for (int k = 0; k < 60; ++k) e.Tick();  // past the opening
    // One physics step in every frame, so that the quiet and the clearing
    // frame step alike.
    e.SetFrameTime(0.02);
    UIStuff& ui = *scene.Find("UIStuff")->GetComponent<UIStuff>();
    const TemplateRef kinds[] = {ui.BasketBall, ui.Wood,   ui.RealBanana,       ui.Tables,
                                 ui.Knifes,     ui.Wood,   ui.BasketBall,       ui.RealBanana,
                                 ui.Knifes,     ui.Tables, ui.RagdollBananaleft};
    double extra = 0;
    for (auto _ : state) {
        // 500 things on a grid high above the yard, each in its own cell.
        for (int k = 0; k < kThings; ++k) {
            const TemplateRef& t = kinds[k % 11];
            Vec3 at{static_cast<float>(k % 25) * 4 - 48, 40 + static_cast<float>(k / 25) * 4, 0};
            scene.Instantiate(*t, at, 0, ui.Trash.get());
        }
        e.Tick();  // they start and take their first step
        auto t0 = Clock::now();
        e.Tick();
        auto t1 = Clock::now();
        ui.TakeOutTheTrash();
        e.Tick();
        auto t2 = Clock::now();
        state.SetIterationTime(Seconds(t1, t2));
        extra += Seconds(t1, t2) - Seconds(t0, t1);
    }
    state.counters["extra_ms"] = 1e3 * extra / static_cast<double>(state.iterations());
    state.counters["objects"] = static_cast<double>(scene.ObjectCount());
}
BENCHMARK(BM_ClearSpawnedThings)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fy

BENCHMARK_MAIN();
