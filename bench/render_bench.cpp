// Drawing cost: a full 1920 x 1080 software frame of 2,000 world shapes and
// 50 interface texts, through the real renderer. Texts keep their pictures
// from frame to frame; the counters show that none is rendered again.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/engine_all.h"
#include "platform/view/renderer.h"
#include "platform/view/shape_renderer.h"

namespace fy {
namespace {

class Label : public DrawComponent {
public:
    FY_COMPONENT(Label)
    TextDraw text;
    void Draw(DrawList& list, const RenderView&) override { list.Text(text, DrawList::kInterfaceSortBase); }
};

// Shapes of every kind over the view, each slowly turning so that every
// frame has new geometry; texts in a grid, some with colour tags.
void BuildScene(Scene& s) {
    GameObject& cam = s.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetLocalPosition({0, 0, -10});
    cam.AddComponent<Camera>().orthographicSize = 10;
    Random& rng = s.engine().random();
    using S = ShapeRenderer::Shape;
    const S kinds[] = {S::Box, S::Circle, S::Capsule, S::RoundedBox, S::Polygon};
    for (int k = 0; k < 2000; ++k) {
        GameObject& g = s.CreateObject("shape");
        g.transform().SetLocalPosition({rng.Range(-17.f, 17.f), rng.Range(-9.5f, 9.5f), 0});
        g.transform().SetLocalRotation(rng.Range(0.f, 360.f));
        auto& r = g.AddComponent<ShapeRenderer>();
        r.shape = kinds[k % 5];
        r.size = {rng.Range(0.2f, 1.2f), rng.Range(0.2f, 1.2f)};
        r.radius = rng.Range(0.1f, 0.6f);
        r.cornerRadius = 0.1f;
        r.points = {{0, 0}, {0.8f, 0}, {0.8f, 0.3f}, {0.3f, 0.3f}, {0.3f, 0.8f}, {0, 0.8f}};
        r.color = Color{rng.Range(0.f, 1.f), rng.Range(0.f, 1.f), rng.Range(0.f, 1.f), k % 4 ? 1.f : 0.6f};
        r.outlineWidth = k % 3 == 0 ? 0.04f : 0.f;
        r.sortingOrder = k % 7;
    }
    for (int k = 0; k < 50; ++k) {
        auto& l = s.CreateObject("label").AddComponent<Label>();
        float x = static_cast<float>(k % 5) * 380.f + 20.f, y = static_cast<float>(k / 5) * 100.f + 40.f;
        l.text.text = k % 2 ? "Score: " + std::to_string(k * 20) : "<color=#ffff00>Match " + std::to_string(k) + "</color> --> +50";
        l.text.fontSize = 24;
        l.text.boxMin = {x, y};
        l.text.boxMax = {x + 360.f, y + 60.f};
    }
}

void BM_Frame2000Shapes50Texts(benchmark::State& state) {
    EngineConfig cfg;
    cfg.width = 1920;
    cfg.height = 1080;
    Engine engine(cfg);
    Renderer& renderer = InstallRenderer(engine);
    engine.LoadSceneNow("bench", BuildScene);
    engine.Tick();  // warm: pictures made, buffers grown
    uint64_t rendersBefore = renderer.stats().textRenders;
    for (auto _ : state) {
        engine.Tick();
        benchmark::DoNotOptimize(renderer.stats().triangles);
    }
    state.counters["triangles"] = renderer.stats().triangles;
    state.counters["batches"] = renderer.stats().batches;
    state.counters["texts"] = renderer.stats().texts;
    state.counters["textRendersWhileWarm"] = static_cast<double>(renderer.stats().textRenders - rendersBefore);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Frame2000Shapes50Texts)->Unit(benchmark::kMillisecond);

// Collection and tessellation alone: the same scene with drawing into a
// one-pixel target, to tell the front's share from rasterisation.
void BM_CollectAndTessellate2000Shapes(benchmark::State& state) {
    EngineConfig cfg;
    cfg.width = 1920;
    cfg.height = 1080;
    Engine engine(cfg);
    InstallRenderer(engine);
    engine.LoadSceneNow("bench", BuildScene);
    DrawList list;
    RenderView view;
    view.camera = Camera::Main(*engine.scene());
    view.width = 1920;
    view.height = 1080;
    std::vector<ShapeRenderer*> shapes;
    for (GameObject* g : engine.scene()->AllObjects())
        if (auto* s = g->GetComponent<ShapeRenderer>()) shapes.push_back(s);
    std::vector<const DrawItem*> order;
    for (auto _ : state) {
        list.Clear();
        view.Prepare();  // once a frame, as the renderer does
        for (ShapeRenderer* s : shapes) s->Draw(list, view);
        list.SortInto(order);
        benchmark::DoNotOptimize(order.data());
    }
    state.counters["vertices"] = static_cast<double>(list.vertices.size());
}
BENCHMARK(BM_CollectAndTessellate2000Shapes)->Unit(benchmark::kMillisecond);

// The renderer's whole walk without rasterising (as headless frames run):
// the hierarchy visited, every shape drawn, the list sorted.
void WalkFrames(benchmark::State& state, int tinted) {
    EngineConfig cfg;
    cfg.width = 1920;
    cfg.height = 1080;
    Engine engine(cfg);
    Renderer& renderer = InstallRenderer(engine);
    renderer.SetDrawOnDemand(true);
    engine.LoadSceneNow("bench", BuildScene);
    int k = 0;
    for (GameObject* g : engine.scene()->AllObjects())
        if (g->GetComponent<ShapeRenderer>() && k++ < tinted)
            renderer.SetTint(*g, DrawTint{Color::Hex(0xa8ddff), 0.8f, 0.3f, Color::White(), 0.04f});
    engine.Tick();
    for (auto _ : state) {
        engine.Tick();
        benchmark::DoNotOptimize(renderer.list().items.size());
    }
    state.counters["items"] = static_cast<double>(renderer.list().items.size());
}
void BM_Walk2000Shapes(benchmark::State& state) { WalkFrames(state, 0); }
BENCHMARK(BM_Walk2000Shapes)->Unit(benchmark::kMillisecond);
// A tenth of them tinted (a yard with some things frozen).
void BM_Walk2000ShapesATenthTinted(benchmark::State& state) { WalkFrames(state, 200); }
BENCHMARK(BM_Walk2000ShapesATenthTinted)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fy

BENCHMARK_MAIN();
