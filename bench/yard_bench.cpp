// What the yard tools cost on the sandbox's hardest load, the armed yard
// (six ragdolls from the menu, 20 guns firing and 40 props over the yard,
// 300 frames played so that bullets fly and marks hang): one undo step (the
// snapshot the spawn and clear buttons take before they act; goal: well
// under a frame of 16.7 ms), putting the yard back from it (an undo), and
// for scale the yard's own mean frame. The snapshot's size as JSON text and
// as the history keeps it (CBOR) are counters.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

#include "platform/core/engine_all.h"
#include "platform/core/log.h"
#include "platform/runtime/runner.h"
#include "sandbox/spawn/catalogue.h"
#include "sandbox/tools/yard_snapshot.h"
#include "sandbox/tools/yard_tools.h"
#include "sandbox_world.h"

namespace fy::bench {
namespace {

struct Quiet {
    std::FILE* file = std::fopen("/dev/null", "wb");
    FileLogSink sink;
    Quiet() {
        sink.Attach(file);
        Log::AddSink(&sink);
    }
    ~Quiet() {
        Log::RemoveSink(&sink);
        std::fclose(file);
    }
};

constexpr float kWall = 9.5f;

struct ArmedYard : SandboxWorld {
    ArmedYard() : SandboxWorld(7) {
        for (int k = 0; k < 6; ++k)
            SpawnAt({-7.5f + 3 * static_cast<float>(k), 2.5f}, [&] { ui->BananaHuman(); });
        const std::map<std::string, TemplateRef> all = BuildCatalogue();
        std::vector<TemplateRef> props;
        for (const Thing& t : Catalogue())
            if (t.tab == Tab::Stuff || t.tab == Tab::Build) props.push_back(all.at(t.name));
        for (int k = 0; k < 40; ++k)
            PutAt(props[static_cast<size_t>(k) % props.size()],
                  {-kWall + 2 * kWall * static_cast<float>(k) / 39, 1 + 0.6f * static_cast<float>(k % 5)});
        for (int k = 0; k < 20; ++k)
            PutAt(k % 2 ? ui->RealGunL : ui->RealGunR,
                  {-kWall + 2 * kWall * static_cast<float>(k) / 19, 6 + static_cast<float>(k % 3)});
        for (int k = 0; k < 300; ++k) e->Tick();
        tools = scene().Find("YardTools")->GetComponent<YardTools>();
    }
    YardTools* tools = nullptr;
};

void BM_UndoStepOfTheArmedYard(benchmark::State& state) {
    Quiet quiet;
    ArmedYard yard;
    for (auto _ : state) yard.tools->RecordStep();  // fewer than the history holds
    const nlohmann::json y = CaptureYard(yard.scene());
    if (const char* out = std::getenv("YARD_BENCH_WRITE")) std::ofstream(out) << y.dump();
    state.counters["json_bytes"] = static_cast<double>(y.dump().size());
    state.counters["kept_bytes"] = static_cast<double>(nlohmann::json::to_cbor(y).size());
    state.counters["things"] = static_cast<double>(y["things"].size() + y["loose"].size());
}
BENCHMARK(BM_UndoStepOfTheArmedYard)->Unit(benchmark::kMillisecond)->Iterations(YardTools::kUndoSteps);

// The capture alone, without packing it.
void BM_CaptureOfTheArmedYard(benchmark::State& state) {
    Quiet quiet;
    ArmedYard yard;
    for (auto _ : state) benchmark::DoNotOptimize(CaptureYard(yard.scene()));
}
BENCHMARK(BM_CaptureOfTheArmedYard)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_UndoOfTheArmedYard(benchmark::State& state) {
    Quiet quiet;
    ArmedYard yard;
    const nlohmann::json y = CaptureYard(yard.scene());
    std::string error;
    for (auto _ : state) {
        RestoreYard(yard.scene(), y, error);
        state.PauseTiming();
        yard.e->Tick();  // the old things' lists compacted, as after a press
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoOfTheArmedYard)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_FrameOfTheArmedYard(benchmark::State& state) {
    Quiet quiet;
    ArmedYard yard;
    for (auto _ : state) yard.e->Tick();
}
BENCHMARK(BM_FrameOfTheArmedYard)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
}  // namespace fy::bench

BENCHMARK_MAIN();
