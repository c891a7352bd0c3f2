// Puzzle benchmarks on the scene "Match3": rebuilding the list of possible
// moves on a full board (180 copies and scans of the board state), the scan
// alone, and a whole move resolution with a cascade run headless, reported
// as game seconds per wall second.
#include <benchmark/benchmark.h>

#include <chrono>

#include "match3/match3.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine_all.h"
#include "platform/ui/event_system.h"
#include "platform/view/renderer.h"
#include "scenes/register.h"
#include "support/game_config.h"

namespace fy {
namespace {

// The scene "Match3" with its real pieces, interface and sound (recorded,
// no device); drawn into a software surface only when asked.
struct Puzzle {
    Engine engine;
    Match3* m3 = nullptr;
    Puzzle(uint64_t seed, bool draw)
        : engine([seed] {
              EngineConfig c = test::GameConfig();
              c.seed = seed;
              return c;
          }()) {
        static const bool registered = [] {
            RegisterAllScenes();
            return true;
        }();
        (void)registered;
        InstallInterface(engine);
        InstallAudio(engine, false);
        if (draw) InstallRenderer(engine);
        engine.LoadSceneNow("Match3");
        m3 = engine.scene()->Find("Match3")->GetComponent<Match3>();
        engine.Tick();  // start-up: a full board
    }
    // Replaces the pieces; rows from the top, a digit per cell, '.' empty.
    void SetBoard(const std::vector<std::string>& rows) {
        for (auto& col : m3->Board)
            for (auto& cell : col)
                if (cell) engine.scene()->Destroy(&cell->gameObject());
        m3->InitGame_Board();
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t i = 0; i < rows[r].size(); ++i) {
                if (rows[r][i] == '.') continue;
                int v = rows[r][i] - '0', j = 9 - static_cast<int>(r);
                GameObject* g = engine.scene()->Instantiate(
                    *m3->Pack->Cells[static_cast<size_t>(v)], &m3->container->transform());
                PieceController& p = g->AddComponent<PieceController>();
                p.Variety = v;
                p.DesiredPosition = Match3::POS(static_cast<int>(i), j);
                g->transform().SetPosition(p.DesiredPosition);
                m3->Board[i][static_cast<size_t>(j)] = &p;
            }
    }
};

void BM_RebuildPossibleMovesFullBoard(benchmark::State& state) {
    Puzzle p(3, false);
    size_t moves = 0;
    for (auto _ : state) {
        p.m3->GenerateAllPossibleMovesThatResultInMatch();
        moves = p.m3->PossibleMoves->size();
        benchmark::DoNotOptimize(moves);
    }
    state.counters["moves"] = static_cast<double>(moves);
}
BENCHMARK(BM_RebuildPossibleMovesFullBoard)->Unit(benchmark::kMicrosecond);

// The scan alone, on a state with no run (the slow case: every line is
// walked to its end).
void BM_CheckBoardHasMatchesNoRun(benchmark::State& state) {
    BoardState b;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) b[i][j] = (i + 2 * j) % 3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(b);
        bool m = Match3::CheckBoardHasMatches(b);
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_CheckBoardHasMatchesNoRun)->Unit(benchmark::kNanosecond);

// A swap whose clear makes the pieces above fall into a second run, then
// the refill of the emptied cells and the wait for everything to settle.
void BM_MoveResolutionWithCascade(benchmark::State& state) {
    const std::vector<std::string> cascade = {
        "", "", "", "", "", "", "0554535454", "4005421544", "4004515445", "0553314404"};
    double gameSeconds = 0, wallSeconds = 0;
    long long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PieceController::moving = 0;
        Puzzle p(5, state.range(0) != 0);
        for (int k = 0; k < 200; ++k) p.engine.Tick();  // the first board settles
        p.SetBoard(cascade);
        p.engine.Tick();
        bool finished = false;
        p.m3->StartCoroutine(p.m3->PerformUserMoveAndCollapseBoardAsNecessary(
            PieceMove{5, 2, true}, [&] { finished = true; }));
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        double start = p.engine.timeExact();
        while (!finished) {
            p.engine.Tick();
            ++frames;
        }
        gameSeconds += p.engine.timeExact() - start;
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        if (p.m3->currentPlayerScore != 40) state.SkipWithError("the cascade did not score 40");
        state.ResumeTiming();
    }
    state.counters["game_s_per_move"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["frames_per_move"] =
        static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["times_realtime"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
}
// Argument 0: the game alone; 1: drawn too, into a 1280 by 720 software
// surface as screenshots are.
BENCHMARK(BM_MoveResolutionWithCascade)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fy

BENCHMARK_MAIN();
