// Engine core benchmarks: debug-log throughput into the file sink (and the
// allocations a warm line costs, plain and nested), and the frame loop's own
// cost for 1,000 objects with two behaviours each.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#include "allocation_count.h"
#include "platform/core/engine_all.h"

namespace fy {
namespace {

// Short hot lines like the ragdoll's per-step speed lines: "12.34567 dikes".
void BM_LogShortLinesToFile(benchmark::State& state) {
    std::FILE* f = std::fopen("/dev/null", "wb");
    FileLogSink sink;
    sink.Attach(f);
    Log::AddSink(&sink);
    float v = 1.2345f;
    LogLine(LogLevel::Info) << v << " dikes";  // warm
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        LogLine(LogLevel::Info) << v << " dikes";
        v += 0.001f;
    }
    const uint64_t allocations = bench::AllocationCount() - before;
    sink.Flush();
    Log::RemoveSink(&sink);
    std::fclose(f);
    state.SetItemsProcessed(state.iterations());
    state.counters["allocs_per_line"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LogShortLinesToFile);

// A line whose argument logs a line of its own, three deep: the nested
// buffers are kept between lines as the outer one is.
std::string Nested(int depth, float v) {
    if (depth == 0) return {};
    LogLine(LogLevel::Info) << v << " dikes at " << depth << Nested(depth - 1, v);
    return " nested";
}

void BM_LogNestedLinesToFile(benchmark::State& state) {
    std::FILE* f = std::fopen("/dev/null", "wb");
    FileLogSink sink;
    sink.Attach(f);
    Log::AddSink(&sink);
    float v = 1.2345f;
    Nested(3, v);  // warm
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = bench::AllocationCount();
        Nested(3, v);
        // The returned strings are the benchmark's own, not the log's.
        allocations += bench::AllocationCount() - before;
        v += 0.001f;
    }
    sink.Flush();
    Log::RemoveSink(&sink);
    std::fclose(f);
    state.SetItemsProcessed(3 * state.iterations());
    state.counters["allocs_per_line"] =
        static_cast<double>(allocations) / static_cast<double>(3 * state.iterations());
}
BENCHMARK(BM_LogNestedLinesToFile);

class Reader : public Behaviour {
public:
    FY_COMPONENT(Reader)
    float sum = 0;
    void FixedUpdate() override { sum += transform().LocalPosition().x; }
    void Update() override { sum += engine().deltaTime(); }
    void LateUpdate() override { sum *= 0.5f; }
};

class Mover : public Behaviour {
public:
    FY_COMPONENT(Mover)
    void Update() override {
        Vec3 p = transform().LocalPosition();
        p.x += 0.001f;
        transform().SetLocalPosition(p);
    }
};

// One frame with all engine moments, 1,000 objects with two behaviours each
// and a physics step in every frame (dt 0.02).
void BM_FrameThousandObjects(benchmark::State& state) {
    EngineConfig cfg;
    cfg.frameTime = 0.02;
    Engine e(cfg);
    e.LoadSceneNow("bench", [](Scene& s) {
        for (int k = 0; k < 1000; ++k) {
            GameObject& g = s.CreateObject("obj" + std::to_string(k));
            g.AddComponent<Reader>();
            g.AddComponent<Mover>();
        }
    });
    e.Tick();
    for (auto _ : state) e.Tick();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameThousandObjects)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fy

BENCHMARK_MAIN();
