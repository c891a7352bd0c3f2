// The board model: integer board states, the match test, the list of moves
// that would make a match, scanning and scoring runs, and placing pieces.
#include <array>
#include <cmath>

#include "match3/match3.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace fy {

BoardState Match3::ExtractBoardState() const {
    BoardState board;
    for (int32_t j = 0; j < Down; ++j)
        for (int32_t i = 0; i < Across; ++i) {
            const PieceController* p = Board[i][j].get();
            board[i][j] = p ? p->Variety : IsEmptyCell;
        }
    return board;
}

namespace {

constexpr int32_t kCells = Match3::Across * Match3::Down;
// Flat index i * Down + j: the next cell of a row is Down further on, the
// next cell of a column is the next index.
constexpr int32_t kRowStarts = (Match3::Across - 2) * Match3::Down;
// Column triples start at every cell but a column's top two; the last two
// starts of the last column are done on their own so that the main loop's
// count stays a multiple of four.
constexpr int32_t kColumnLoop = (kCells - 2) / 4 * 4;

constexpr std::array<int32_t, kColumnLoop> ColumnStartMask() {
    std::array<int32_t, kColumnLoop> m{};
    for (int32_t k = 0; k < kColumnLoop; ++k) m[static_cast<size_t>(k)] = k % Match3::Down < Match3::Down - 2;
    return m;
}
constexpr std::array<int32_t, kColumnLoop> kColumnStart = ColumnStartMask();

}  // namespace

bool Match3::CheckBoardHasMatches(const BoardState& board) {
    static_assert(sizeof(BoardState) == sizeof(int32_t) * kCells, "the state is one flat block");
    // A line holds a run of three exactly when some cell starts three equal,
    // non-empty cells along it, so the walk with its run counter is asked
    // as a test of every such triple. The tests are folded together without
    // branches, which lets the compiler do several cells at once; rows come
    // first, then columns.
    const int32_t* c = board[0].data();
    int32_t found = 0;
    for (int32_t k = 0; k < kRowStarts; ++k) {
        const int32_t v = c[k];
        found |= (v != IsEmptyCell) & (v == c[k + Down]) & (v == c[k + 2 * Down]);
    }
    if (found) return true;
    for (int32_t k = 0; k < kColumnLoop; ++k) {
        const int32_t v = c[k];
        found |= kColumnStart[static_cast<size_t>(k)] & (v != IsEmptyCell) & (v == c[k + 1]) & (v == c[k + 2]);
    }
    for (int32_t k = kColumnLoop; k < kCells - 2; ++k) {
        const int32_t v = c[k];
        found |= (k % Down < Down - 2) & (v != IsEmptyCell) & (v == c[k + 1]) & (v == c[k + 2]);
    }
    return found != 0;
}

bool Match3::IsMoveOnBoard(const PieceMove& mv) {
    int32_t fi, fj, ti, tj;
    mv.DecodeMove(fi, fj, ti, tj);
    return fi >= 0 && fj >= 0 && ti < Across && tj < Down;
}

bool Match3::CheckMoveForMatch(const BoardState& board, const PieceMove& mv) {
    // A move reaching past the edge swaps nothing (rather than a cell that
    // is not there).
    if (!IsMoveOnBoard(mv)) return false;
    BoardState copy = board;
    int32_t fi, fj, ti, tj;
    mv.DecodeMove(fi, fj, ti, tj);
    std::swap(copy[fi][fj], copy[ti][tj]);
    return CheckBoardHasMatches(copy);
}

bool Match3::CheckMoveForMatch(const PieceMove& mv) const {
    return CheckMoveForMatch(ExtractBoardState(), mv);
}

void Match3::GenerateAllPossibleMovesThatResultInMatch() {
    // One extraction serves all 180 tests: each still swaps on its own
    // fresh copy, and the pieces cannot change in between.
    const BoardState board = ExtractBoardState();
    PossibleMoves.emplace();
    std::vector<PieceMove>& moves = *PossibleMoves;
    for (int32_t j = 0; j < Down; ++j)
        for (int32_t i = 0; i < Across - 1; ++i) {
            PieceMove mv{i, j, true};
            if (CheckMoveForMatch(board, mv)) moves.push_back(mv);
        }
    for (int32_t j = 0; j < Down - 1; ++j)
        for (int32_t i = 0; i < Across; ++i) {
            PieceMove mv{i, j, false};
            if (CheckMoveForMatch(board, mv)) moves.push_back(mv);
        }
}

void Match3::InitGame_Board() { Board = PieceGrid{}; }

const std::array<Scanline, Match3::Across + Match3::Down>& Match3::AllScannableScanlines() {
    static const std::array<Scanline, Across + Down> lines = [] {
        std::array<Scanline, Across + Down> l{};
        size_t k = 0;
        for (int32_t j = 0; j < Down; ++j) l[k++] = {0, j, 1, 0};
        for (int32_t i = 0; i < Across; ++i) l[k++] = {i, 0, 0, 1};
        return l;
    }();
    return lines;
}

std::unordered_set<CellLocation> Match3::FindAndScoreMatches() {
    std::unordered_set<CellLocation> allWinningLocations;
    std::vector<CellLocation> runCells;
    runCells.reserve(Across > Down ? Across : Down);
    for (const Scanline& line : AllScannableScanlines()) {
        int32_t a = line.i, b = line.j;
        runCells.clear();
        int32_t runVariety = IsEmptyCell;
        while (a < Across && b < Down) {
            const PieceController* p = Board[a][b].get();
            int32_t v = p ? p->Variety : IsEmptyCell;
            if (v != runVariety) {
                CheckAndScoreRunCells(allWinningLocations, runCells);
                runCells.clear();
                runCells.push_back({a, b});
                runVariety = v;
            } else if (runVariety != IsEmptyCell) {
                runCells.push_back({a, b});
            }
            a += line.im;
            b += line.jm;
        }
        CheckAndScoreRunCells(allWinningLocations, runCells);
    }
    return allWinningLocations;
}

void Match3::CheckAndScoreRunCells(std::unordered_set<CellLocation>& allWinningLocations,
                                   const std::vector<CellLocation>& runCells) {
    if (!AwardScoreForRunCount(static_cast<int32_t>(runCells.size()))) return;
    for (const CellLocation& c : runCells) allWinningLocations.insert(c);
}

bool Match3::AwardScoreForRunCount(int32_t runcount) {
    // Runs longer than five pay as five and are cleared like the others:
    // left on the board they would make every later refill fail.
    if (runcount == 3) {
        SetScore(currentPlayerScore + ScoreFor3);
    } else if (runcount == 4) {
        SetScore(currentPlayerScore + ScoreFor4);
    } else if (runcount >= 5) {
        SetScore(currentPlayerScore + ScoreFor5);
    } else {
        return false;
    }
    return true;
}

Vec3 Match3::POS(int32_t i, int32_t j) {
    const float half = (Across - 1) * CellSpacing * 0.5f;
    return {i * CellSpacing - half, j * CellSpacing - (Down - 1) * CellSpacing * 0.5f, 0};
}

Vec3 Match3::SendPieceToCellLocation(PieceController* piece, int32_t i, int32_t j) {
    Vec3 at = POS(i, j);
    if (piece) piece->DesiredPosition = at;
    return at;
}

void Match3::RestorePieceToBoardLocation(PieceController* piece) {
    if (!piece) return;
    for (int32_t j = 0; j < Down; ++j)
        for (int32_t i = 0; i < Across; ++i)
            if (Board[i][j].get() == piece) {
                SendPieceToCellLocation(piece, i, j);
                return;
            }
    LogLine(LogLevel::Warning) << "SendPieceToBackToCellLocation(): Unable to find piece: "
                               << piece->ToString();
}

void Match3::DropHeldPiece() {
    RestorePieceToBoardLocation(heldPiece.get());
    heldPiece = nullptr;
}

}  // namespace fy
