// Main menu benchmarks: one frame of the menu with every engine module
// (backdrop physics, interface, animation, banner, software drawing at
// 1280x720), the same without drawing, and the cost of the advertisement
// overlays alone (banner, and the banner under the full-screen card).
#include <benchmark/benchmark.h>

#include "platform/ads/ad_client.h"
#include "platform/core/engine_all.h"
#include "platform/physics/physics_world.h"
#include "platform/runtime/modules.h"
#include "platform/runtime/runner.h"
#include "platform/ui/event_system.h"
#include "platform/view/renderer.h"
#include "scenes/register.h"
#include "shell/house_ad.h"
#include "support/game_config.h"

namespace fy {
namespace {

std::unique_ptr<Engine> MenuEngine(bool draw) {
    RegisterAllScenes();
    auto e = std::make_unique<Engine>(test::GameConfig());
    if (draw) {
        Options options;
        options.headless = true;
        InstallModules(*e, options);
    } else {
        // Everything but the renderer and sound.
        InstallAds(*e);
        InstallInterface(*e);
        InstallPhysics(*e);
    }
    e->LoadSceneNow("MainMenu");
    // Past the opening and into the steady stream of drops.
    for (int k = 0; k < 240; ++k) e->Tick();
    return e;
}

void MenuFrames(benchmark::State& state, bool draw) {
    MemoryLogSink quiet;
    auto e = MenuEngine(draw);
    for (auto _ : state) e->Tick();
    state.counters["objects"] = static_cast<double>(e->scene()->ObjectCount());
}

void BM_MainMenuFrame(benchmark::State& state) {
    MenuFrames(state, true);
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond);

void BM_MainMenuFrameNoDrawing(benchmark::State& state) {
    MenuFrames(state, false);
}
BENCHMARK(BM_MainMenuFrameNoDrawing)->Unit(benchmark::kMicrosecond);

void BM_AdOverlays(benchmark::State& state) {
    Engine e;
    AdClient& client = AdClient::Of(e);
    client.SetHouseAdArt(HouseAdvertisement());
    e.LoadSceneNow("t", [](Scene&) {});
    auto banner = client.CreateBanner("b", AdSize::Banner, AdPosition::Bottom);
    banner->Load(AdRequest::Default());
    banner->Show();
    auto video = client.CreateRewardedVideo("v");
    video->Load(AdRequest::Default());
    for (int k = 0; k < 70; ++k) e.Tick();
    if (state.range(0)) {
        video->Show();
        for (int k = 0; k < 120; ++k) e.Tick();  // two seconds in: the board is full
    }
    DrawList list;
    RenderView view;
    view.width = 1280;
    view.height = 720;
    for (auto _ : state) {
        list.Clear();
        client.Draw(list, view);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["triangles"] = static_cast<double>(list.vertices.size() / 3);
}
BENCHMARK(BM_AdOverlays)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fy

BENCHMARK_MAIN();
