// Making pieces and resolving moves: the refill that never leaves a match,
// the board dump, the swap, the shrink-and-vanish of a cleared piece, and
// the move resolution with its clear, fall and settle passes.
#include <stdexcept>

#include "match3/match3.h"
#include "platform/anim/animation_curve.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace fy {

void Match3::RefillBoard(bool ForceNoMatches, bool StaggerVerticalDelay) {
    // New varieties go into this copy as they are drawn, so every draw is
    // tested against the ones before it.
    BoardState board = ExtractBoardState();
    Transform* parent = container ? &container->transform() : nullptr;
    for (int32_t j = 0; j < Down; ++j)
        for (int32_t i = 0; i < Across; ++i) {
            if (board[i][j] != IsEmptyCell) continue;
            int32_t v = 0;
            for (int draw = 1;; ++draw) {
                v = engine().random().Range(0, NumCellVarieties);
                board[i][j] = v;
                if (!ForceNoMatches || !CheckBoardHasMatches(board)) break;
                if (draw == MaxDrawsPerCell) {
                    LogLine(LogLevel::Error) << "Unable to place non-matching piece at (" << i << ","
                                             << j << ")";
                    Log::Error("---> Perhaps there was a match already?");
                    Log::Error("---> Or perhaps you need more varieties?");
                    DebugDumpBoard(board);
                    throw std::runtime_error("Panic on placing force-non-matching.");
                }
            }
            // A pack without this variety leaves the cell empty rather than
            // reading past its end.
            if (!Pack || v < 0 || static_cast<size_t>(v) >= Pack->Cells.size() || !Pack->Cells[v])
                continue;
            GameObject* clone = scene().Instantiate(*Pack->Cells[v], parent);
            PieceController& piece = clone->AddComponent<PieceController>();
            piece.Variety = v;
            SendPieceToCellLocation(&piece, i, j);
            clone->transform().SetPosition(
                {POS(i, j).x, POS(0, Down - 1).y + DistanceAboveTopLineToSpawn, 0});
            if (StaggerVerticalDelay) piece.SetDelayMovement(j * RowStaggerDelay);
            Board[i][j] = &piece;
        }
    DebugDumpBoard(board);
}

void Match3::DebugDumpBoard(const BoardState& board) {
    std::string text = "Board:\n";
    text.reserve(8 + Down * (Across * 3 + 1));
    for (int32_t j = Down - 1; j >= 0; --j) {
        for (int32_t i = 0; i < Across; ++i) {
            AppendInt(text, board[i][j]);
            text += ',';
        }
        text += '\n';
    }
    Log::Info(text);
}

void Match3::PerformUserMove(const PieceMove& mv) {
    if (!IsMoveOnBoard(mv)) return;
    int32_t fi, fj, ti, tj;
    mv.DecodeMove(fi, fj, ti, tj);
    std::swap(Board[fi][fj], Board[ti][tj]);
    RestorePieceToBoardLocation(Board[fi][fj].get());
    RestorePieceToBoardLocation(Board[ti][tj].get());
}

void Match3::KablooiePiece(PieceController* piece, float delay) {
    StartCoroutine(KablooieCoRo(piece, delay));
}

Sequence Match3::KablooieCoRo(Ref<PieceController> piece, float delay) {
    // The sequence belongs to the board controller; every step first checks
    // that the piece still lives, so one that a new game destroys ends here.
    if (delay > 0) co_await WaitSeconds{delay};
    if (!piece) co_return;
    float time = 0;
    float factor = 0;
    do {
        if (!piece) co_return;
        factor = time * 4;
        if (KablooieCurve) {
            float s = KablooieCurve->Evaluate(factor);
            piece->transform().SetLocalScale({s, s, s});
        }
        time += engine().deltaTime();
        co_await NextFrame{};
    } while (factor < 1);
    if (!piece) co_return;
    if (PoofTemplate) {
        Transform* parent = container ? &container->transform() : nullptr;
        GameObject* poof =
            scene().Instantiate(*PoofTemplate, piece->transform().Position(), 0, parent);
        scene().Destroy(poof, PoofLifetime);
    }
    scene().Destroy(&piece->gameObject());
}

Sequence Match3::PerformUserMoveAndCollapseBoardAsNecessary(PieceMove move,
                                                            std::function<void()> onFinished) {
    PerformUserMove(move);
    co_await NextFrame{};
    for (;;) {
        // Clear whatever runs the board holds now: the swap's, then the
        // cascades' that each fall lines up.
        std::unordered_set<CellLocation> cleared = FindAndScoreMatches();
        LogLine(LogLevel::Info) << "You cleared " << static_cast<int>(cleared.size()) << " cells!";
        if (cleared.empty()) break;
        for (const CellLocation& c : cleared) {
            PieceController* piece = Board[c.i][c.j].get();
            if (!piece) continue;
            Board[c.i][c.j] = nullptr;
            KablooiePiece(piece, 0);
        }
        co_await WaitSeconds{ClearDuration};

        // Gravity passes, bottom row up, until one moves nothing. A stack
        // above a hole drops one cell per pass; each piece's delay comes
        // from its first (highest) drop.
        for (bool moved = true; moved;) {
            moved = false;
            for (int32_t j = 1; j < Down; ++j)
                for (int32_t i = 0; i < Across; ++i) {
                    PieceController* piece = Board[i][j].get();
                    if (!piece || Board[i][j - 1]) continue;
                    Board[i][j - 1] = piece;
                    Board[i][j] = nullptr;
                    piece->DesiredPosition = POS(i, j - 1);
                    piece->SetDelayMovement(static_cast<float>(j) / FallRowsPerSecond);
                    moved = true;
                }
        }
        co_await NextFrame{};
        while (PieceController::IsAnyPieceStillMoving()) co_await NextFrame{};
        co_await NextFrame{};
    }
    RefillBoard(true, false);
    co_await NextFrame{};
    while (PieceController::IsAnyPieceStillMoving()) co_await NextFrame{};
    co_await NextFrame{};
    if (onFinished) onFinished();
}

}  // namespace fy
