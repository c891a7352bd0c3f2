// The board model: the match test over board states, the move test, the
// order of the possible moves, moves from two cells and their text, and
// cells as set keys.
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <unordered_set>

#include "puzzle_world.h"

namespace fy::test {
namespace {

struct MatchCase {
    const char* name;
    std::vector<std::string> rows;  // top first
    bool match;
};

// Cases print by their name, not as raw bytes.
void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << c.name;
}

class MatchTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchTest, FindsThreeEqualVarietiesSideBySide) {
    EXPECT_EQ(Match3::CheckBoardHasMatches(MakeState(GetParam().rows)), GetParam().match);
}

// Rows not given are empty; '.' is an empty cell.
INSTANTIATE_TEST_SUITE_P(
    Boards, MatchTest,
    ::testing::Values(
        MatchCase{"Empty", {}, false},
        MatchCase{"ThreeInARow", {"...555...."}, true},
        MatchCase{"ThreeAtTheRowEnd", {".......555"}, true},
        MatchCase{"GapBreaksTheRun", {"55.55....."}, false},
        MatchCase{"EmptyCellsNeverMatch", {"..........", "..........", ".........."}, false},
        MatchCase{"FourInARow", {"2222......"}, true},
        MatchCase{"TwoPairs", {"1122112211"}, false},
        MatchCase{"OnlyVertical", {"3.........", "3.........", "3........."}, true},
        MatchCase{"VerticalBrokenByGap", {"3.........", ".........", "3.........", "3........."},
                  false},
        MatchCase{"BottomRow", {"", "", "", "", "", "", "", "", "", "0123444012"}, true},
        MatchCase{"Checkerboard",
                  {"0101010101", "1010101010", "0101010101", "1010101010", "0101010101",
                   "1010101010", "0101010101", "1010101010", "0101010101", "1010101010"},
                  false}),
    [](const auto& param) { return std::string(param.param.name); });

// The walk of each line with a run counter, as the board is described;
// the controller asks the same question another way.
bool WalkForRun(const BoardState& b) {
    for (int pass = 0; pass < 2; ++pass)
        for (int line = 0; line < 10; ++line) {
            int previous = -1, count = 0;
            for (int k = 0; k < 10; ++k) {
                int v = pass == 0 ? b[k][line] : b[line][k];
                if (v == previous) {
                    if (previous != -1 && ++count > 2) return true;
                } else {
                    count = 1;
                }
                previous = v;
            }
        }
    return false;
}

TEST(BoardModel, TheMatchTestAgreesWithALineWalkOnRandomBoards) {
    Random random(42);
    int withRun = 0;
    for (int n = 0; n < 20000; ++n) {
        // Half the boards are random with few varieties and empty cells;
        // half are a board with no run and a few cells changed, so that near
        // misses turn up too, at every edge of the board.
        BoardState b;
        int varieties = random.Range(2, 7);
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j) b[i][j] = n % 2 ? random.Range(-1, varieties) : (i + 2 * j) % 3;
        if (n % 2 == 0)
            for (int k = 0; k < 3; ++k) b[random.Range(0, 10)][random.Range(0, 10)] = random.Range(-1, 3);
        bool want = WalkForRun(b);
        withRun += want ? 1 : 0;
        ASSERT_EQ(Match3::CheckBoardHasMatches(b), want) << "board " << n;
    }
    EXPECT_GT(withRun, 1000);
    EXPECT_LT(withRun, 15000);
}

TEST(BoardModel, ABoardThatAlreadyMatchesMakesEveryMoveAMatch) {
    PuzzleWorld w;
    // Two runs far apart: no single swap can break both.
    w.SetBoard({"0120120555", "1201201201", "2012012012", "0120120120", "1201201201",
                "2012012012", "0120120120", "1201201201", "2012012012", "3334534534"});
    EXPECT_TRUE(w.m3().CheckMoveForMatch(PieceMove{5, 5, true}));
    EXPECT_TRUE(w.m3().CheckMoveForMatch(PieceMove{9, 0, false}));
    w.m3().GenerateAllPossibleMovesThatResultInMatch();
    EXPECT_EQ(w.m3().PossibleMoves->size(), 180u);
}

TEST(BoardModel, TheMoveTestSwapsACopyAndLeavesTheBoard) {
    PuzzleWorld w;
    // Swapping (2,0) with (3,0) lines up 1,1,1 on the bottom row.
    w.SetBoard({"", "", "", "", "", "", "", "", "", "1121......"});
    BoardState before = w.State();
    EXPECT_TRUE(w.m3().CheckMoveForMatch(PieceMove{2, 0, true}));
    EXPECT_FALSE(w.m3().CheckMoveForMatch(PieceMove{1, 0, true}));
    // A swap with an empty cell is tested too: (3,1) is empty.
    EXPECT_FALSE(w.m3().CheckMoveForMatch(PieceMove{3, 0, false}));
    EXPECT_EQ(w.State(), before);
}

TEST(BoardModel, AMoveOffTheEdgeMatchesNothingAndSwapsNothing) {
    PuzzleWorld w;
    w.SetBoard({"", "", "", "", "", "", "", "", "", "1121......"});
    BoardState before = w.State();
    for (PieceMove mv : {PieceMove{9, 0, true}, PieceMove{0, 9, false}, PieceMove{-1, 0, true}}) {
        EXPECT_FALSE(Match3::IsMoveOnBoard(mv));
        EXPECT_FALSE(w.m3().CheckMoveForMatch(mv));
        w.m3().PerformUserMove(mv);
    }
    EXPECT_TRUE(Match3::IsMoveOnBoard(PieceMove{8, 9, true}));
    EXPECT_EQ(w.State(), before);
}

TEST(BoardModel, PossibleMovesListRightMovesRowByRowThenDownMoves) {
    PuzzleWorld w;
    // (0,0) right and (0,0) Down both line up 4,4,4; row 9 has one right-move.
    w.SetBoard({"0010......", "..........", "..........", "..........", "..........",
                "..........", "..........", "4.........", "4.........", "544......."});
    w.m3().GenerateAllPossibleMovesThatResultInMatch();
    const std::vector<PieceMove>& moves = *w.m3().PossibleMoves;
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[0].ToString(), "[PieceMove (0,0) Right]");
    EXPECT_EQ(moves[1].ToString(), "[PieceMove (2,9) Right]");
    EXPECT_EQ(moves[2].ToString(), "[PieceMove (0,0) Down]");
}

TEST(BoardModel, ADestroyedPieceReadsAsAnEmptyCell) {
    PuzzleWorld w;
    PieceController* p = w.m3().Board[4][4].get();
    ASSERT_NE(p, nullptr);
    w.scene().Destroy(&p->gameObject());
    w.Frame();
    EXPECT_EQ(w.State()[4][4], Match3::IsEmptyCell);
    EXPECT_NE(w.State()[4][5], Match3::IsEmptyCell);
}

struct FromToCase {
    int fi, fj, ti, tj;
    const char* text;
};

TEST(PieceMove, CreateFromToStoresTheMoveByItsLowerCell) {
    const FromToCase cases[] = {
        {4, 2, 3, 2, "[PieceMove (3,2) Right]"}, {3, 2, 4, 2, "[PieceMove (3,2) Right]"},
        {3, 2, 3, 3, "[PieceMove (3,2) Down]"},  {3, 3, 3, 2, "[PieceMove (3,2) Down]"},
        {0, 9, 1, 9, "[PieceMove (0,9) Right]"}, {9, 8, 9, 9, "[PieceMove (9,8) Down]"},
    };
    for (const FromToCase& c : cases) {
        PieceMove mv = PieceMove::CreateFromTo(c.fi, c.fj, c.ti, c.tj);
        EXPECT_EQ(mv.ToString(), c.text);
        int fi, fj, ti, tj;
        mv.DecodeMove(fi, fj, ti, tj);
        // Decoding gives the same two cells, lower one first.
        EXPECT_EQ(std::min(c.fi, c.ti), fi);
        EXPECT_EQ(std::min(c.fj, c.tj), fj);
        EXPECT_EQ(std::max(c.fi, c.ti), ti);
        EXPECT_EQ(std::max(c.fj, c.tj), tj);
    }
}

TEST(PieceMove, CreateFromToRejectsCellsThatAreNotNeighbours) {
    const FromToCase cases[] = {{3, 2, 4, 3, "PieceMove CreateFromTo(): (3,2) to (4,3)"},
                                {3, 2, 3, 2, "PieceMove CreateFromTo(): (3,2) to (3,2)"},
                                {1, 1, 3, 1, "PieceMove CreateFromTo(): (1,1) to (3,1)"},
                                {5, -1, 5, 1, "PieceMove CreateFromTo(): (5,-1) to (5,1)"}};
    for (const FromToCase& c : cases) {
        MemoryLogSink log;
        try {
            PieceMove::CreateFromTo(c.fi, c.fj, c.ti, c.tj);
            ADD_FAILURE() << c.text << " made a move";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Move must be exactly one unit in a single direction");
        }
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].level, LogLevel::Error);
        EXPECT_EQ(log.entries[0].text, c.text);
    }
}

TEST(CellLocation, EqualHashesStayDistinctKeys) {
    CellLocation a{2, 3}, b{3, 2};
    EXPECT_EQ(a.GetHashCode(), 5);
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_FALSE(a.Equals(b));
    EXPECT_TRUE(a.Equals(CellLocation{2, 3}));
    std::unordered_set<CellLocation> set{a, b, CellLocation{2, 3}};
    EXPECT_EQ(set.size(), 2u);
    // The sum wraps rather than overflowing.
    EXPECT_EQ((CellLocation{INT32_MAX, 1}.GetHashCode()), INT32_MIN);
}

}  // namespace
}  // namespace fy::test
