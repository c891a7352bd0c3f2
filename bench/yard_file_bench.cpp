// Keeping the yard in its file and loading it back, on a full armed yard:
// six figures, ten guns firing and twenty props, played two seconds so that
// bullets fly and props lie where they fell. Each save is what the SaveYard
// button does (the capture put back in place, the text, a new file flushed
// to the device and renamed over the old); each load what LoadYard does (the
// file read and checked, the yard put back), without the undo step. The
// parts of each are timed on their own too; `file_bytes` is the file's size.
//
//   taskset -c 2 build/bench/yard_file_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/file_io.h"
#include "platform/runtime/window_backend.h"
#include "platform/core/log.h"
#include "sandbox/tools/yard_file.h"
#include "sandbox/tools/yard_files.h"
#include "sandbox/tools/yard_snapshot.h"
#include "sandbox_world.h"

namespace fy {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr float kWall = 9.5f;

struct ArmedYard : bench::SandboxWorld {
    MemoryLogSink log;
    fs::path dir = fs::temp_directory_path() / ("flopyard_yard_bench_" + std::to_string(getpid()));
    YardFiles* files = nullptr;

    ArmedYard() : SandboxWorld(7) {
        fs::create_directories(dir);
        e->app().saveFile = (dir / "yard.json").string();
        files = scene().Find("YardFiles")->GetComponent<YardFiles>();
        for (int k = 0; k < 6; ++k)
            SpawnAt({-7.5f + 3 * static_cast<float>(k), 2.5f}, [&] { ui->BananaHuman(); });
        const TemplateRef props[] = {ui->RealBanana, ui->Wood,   ui->BasketBall, ui->MusicDropper,
                                     ui->Tables,     ui->Knifes, ui->Bombs,      ui->Wood};
        for (int k = 0; k < 20; ++k)
            PutAt(props[k % 8], {-kWall + 2 * kWall * static_cast<float>(k) / 19,
                                 1 + 0.6f * static_cast<float>(k % 5)});
        for (int k = 0; k < 10; ++k)
            PutAt(k % 2 ? ui->RealGunL : ui->RealGunR,
                  {-kWall + 2 * kWall * static_cast<float>(k) / 9, 6 + static_cast<float>(k % 3)});
        for (int k = 0; k < 120; ++k) e->Tick();
    }
    ~ArmedYard() { fs::remove_all(dir); }
    std::string path() const { return e->app().saveFile; }
};

void BM_SaveYard(benchmark::State& state) {
    ArmedYard y;
    std::string reason;
    for (auto _ : state)
        if (!y.files->Save(reason)) state.SkipWithError(reason.c_str());
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(y.path()));
    state.counters["things"] = static_cast<double>(y.ui->Trash->Children().size());
}
BENCHMARK(BM_SaveYard)->Unit(benchmark::kMillisecond);

void BM_LoadYard(benchmark::State& state) {
    ArmedYard y;
    std::string fault;
    if (!y.files->Save(fault)) state.SkipWithError(fault.c_str());
    for (auto _ : state)
        if (!y.files->Load(fault)) state.SkipWithError(fault.c_str());
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(y.path()));
}
BENCHMARK(BM_LoadYard)->Unit(benchmark::kMillisecond);

// The parts: the capture alone, the capture put back in place (the save's
// snapshot), its text, the file written, read back, parsed and checked, and
// the yard put back from it.
void BM_Part(benchmark::State& state, int part) {
    ArmedYard y;
    const Json yard = CaptureYard(y.scene());
    const std::string text = YardText(yard);
    std::string reason;
    if (!ReplaceFileChecked(y.path(), text, reason)) state.SkipWithError(reason.c_str());
    for (auto _ : state) {
        switch (part) {
            case 0:
                benchmark::DoNotOptimize(CaptureYard(y.scene()));
                break;
            case 1:
                benchmark::DoNotOptimize(SaveYard(y.scene()));
                break;
            case 2:
                benchmark::DoNotOptimize(YardText(yard));
                break;
            case 3:
                if (!ReplaceFileChecked(y.path(), text, reason)) state.SkipWithError(reason.c_str());
                break;
            case 4: {
                Json back;
                if (!ReadYardFile(y.path(), kYardFormatVersion, back, reason))
                    state.SkipWithError(reason.c_str());
                benchmark::DoNotOptimize(back);
                break;
            }
            case 5:
                if (!RestoreYard(y.scene(), yard, reason)) state.SkipWithError(reason.c_str());
                break;
        }
    }
    state.counters["file_bytes"] = static_cast<double>(text.size());
}
// What one round trip keeps: the capture's size, and the size again after
// the yard was put back from it, each section's apart (the things' parts
// made in play, such as the marks bullets leave, are not made again).
void BM_RoundTripSizes(benchmark::State& state) {
    ArmedYard y;
    const Json first = CaptureYard(y.scene());
    std::string reason;
    for (auto _ : state) RestoreYard(y.scene(), first, reason);
    const Json second = CaptureYard(y.scene());
    state.counters["first_bytes"] = static_cast<double>(YardText(first).size());
    state.counters["second_bytes"] = static_cast<double>(YardText(second).size());
    for (const char* key : {"things", "loose"}) {
        state.counters[std::string("first_") + key] = static_cast<double>(first[key].dump().size());
        state.counters[std::string("second_") + key] =
            static_cast<double>(second[key].dump().size());
    }
}
BENCHMARK(BM_RoundTripSizes)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_Part, capture, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Part, capture_put_back, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Part, text, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Part, write_and_rename, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Part, read_and_parse, 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Part, restore, 5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fy

BENCHMARK_MAIN();
