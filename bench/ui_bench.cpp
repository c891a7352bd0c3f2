// Interface costs on a menu the size of the sandbox's spawn menu: six panels
// of twelve picture buttons with labels (about 220 elements, three deep),
// a joystick and an open curtain. Measured: the event system's ray cast and
// pointer-over test, laying out and submitting every element into a draw
// list (no rasterising), and a whole headless frame with a press.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/anim/animator.h"
#include "platform/core/engine_all.h"
#include "platform/joystick/joystick.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_build.h"
#include "shell/transition_curtain.h"

namespace fy {
namespace {

void BuildMenu(Scene& s) {
    GameObject& canvas = CreateCanvas(s);
    for (int p = 0; p < 6; ++p) {
        Image& panel = CreateImage(canvas, "Panel" + std::to_string(p), {0, 0.5f},
                                   {20.f + 10.f * static_cast<float>(p), 0}, {360, 420},
                                   Color::Hex(0x2b3a4a, 0.9f), 20);
        for (int b = 0; b < 12; ++b) {
            Vec2 at{-110.f + 110.f * static_cast<float>(b % 3),
                    150.f - 100.f * static_cast<float>(b / 3)};
            Button& button = CreateButton(panel.gameObject(), "B" + std::to_string(b), {0.5f, 0.5f},
                                          at, {100, 90}, "Thing");
            button.GetComponent<Image>()->picture = [](DrawList& l, const PictureFrame& f) {
                f.Circle(l, {0, 0.1f}, 0.2f, Color::Hex(0xe8394d));
                f.Box(l, {0, -0.15f}, {0.5f, 0.1f}, Color::Hex(0x1d3557), 15);
            };
        }
    }
    BuildJoystick(canvas);
    BuildTransitionCurtain(s.CreateObject("Res"));
}

struct Bed {
    Engine engine{[] {
        EngineConfig c;
        c.width = 1280;
        c.height = 720;
        return c;
    }()};
    Bed() {
        InstallInterface(engine);
        engine.LoadSceneNow("menu", BuildMenu);
        for (int k = 0; k < 60; ++k) engine.Tick();  // the curtain opens
    }
};

void BM_RaycastAll(benchmark::State& state) {
    Bed bed;
    EventSystem& es = *bed.engine.Get<EventSystem>();
    size_t hits = 0;
    for (auto _ : state) {
        auto objects = es.RaycastAll({200, 400});
        hits = objects.size();
        benchmark::DoNotOptimize(objects.data());
    }
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_RaycastAll);

void BM_PointerOverInterface(benchmark::State& state) {
    Bed bed;
    EventSystem& es = *bed.engine.Get<EventSystem>();
    bed.engine.input().mousePosition = {1200, 700};  // over nothing: every element is tried
    for (auto _ : state) benchmark::DoNotOptimize(es.IsPointerOverUI());
}
BENCHMARK(BM_PointerOverInterface);

// Every element's layout and submission, as the renderer asks for them.
void BM_SubmitInterface(benchmark::State& state) {
    Bed bed;
    EventSystem& es = *bed.engine.Get<EventSystem>();
    std::vector<Graphic*> graphics;
    es.CollectGraphics(graphics);
    DrawList list;
    RenderView view;
    for (auto _ : state) {
        list.Clear();
        for (Graphic* g : graphics) g->Draw(list, view);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["elements"] = static_cast<double>(graphics.size());
    state.counters["triangles"] = static_cast<double>(list.vertices.size() / 3);
}
BENCHMARK(BM_SubmitInterface);

// A whole frame with no renderer: the event system routing a held press,
// animation and every component's step.
void BM_FrameWithPress(benchmark::State& state) {
    Bed bed;
    InputSnapshot& in = bed.engine.input();
    in.mousePosition = {200, 400};
    in.buttonHeld[kMouseLeft] = true;
    in.buttonDown[kMouseLeft] = true;
    bed.engine.Tick();
    in.buttonDown[kMouseLeft] = false;  // held from now on
    for (auto _ : state) bed.engine.Tick();
}
BENCHMARK(BM_FrameWithPress);

}  // namespace
}  // namespace fy

BENCHMARK_MAIN();
