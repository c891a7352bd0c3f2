// Scanning the live board for runs, scoring them and the score texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "platform/ui/graphic.h"
#include "puzzle_world.h"

namespace fy::test {
namespace {

// Each case lays out a board by hand, lets one scan score it, and compares the total, the gathered
// cells and the logged score lines with the expected ones. The scan walks a fixed list of lines,
// rows before columns, and that order decides the sequence of the logged totals, so the last test
// pins it down. The remaining tests set or add points directly to check that score, log line and
// text agree, also when there is no text to write to.
struct ScoreCase {
    const char* name;
    // Rows and cells left out are empty, so a single row lies at j = 9, which is why most expected
    // cells have that j.
    std::vector<std::string> rows;  // top first
    int score;
    // No cell may be listed twice: the test compares sizes and then looks up each cell, which
    // proves the sets equal only if the list has no duplicates.
    std::vector<CellLocation> cells;
    // Each line carries the running total after an award, not the points of that award.
    std::vector<std::string> scoreLines;
};

// Cases print by their name, not as raw bytes.
void PrintTo(const ScoreCase& c, std::ostream* os) {
    *os << c.name;
}

class ScoringTest : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoringTest, AwardsRunsAndGathersTheirCells) {
    const ScoreCase& c = GetParam();
    PuzzleWorld w;
    w.SetBoard(c.rows);
    // Drops whatever start-up and board building logged, leaving only the scan's own lines to
    // compare.
    w.log.entries.clear();
    std::unordered_set<CellLocation> set = w.m3().FindAndScoreMatches();
    EXPECT_EQ(w.m3().currentPlayerScore, c.score);
    EXPECT_EQ(set.size(), c.cells.size());
    for (const CellLocation& cl : c.cells) EXPECT_TRUE(set.count(cl)) << cl.i << "," << cl.j;
    EXPECT_EQ(w.LinesStartingWith("SetScore("), c.scoreLines);
}

// A run is paid once at its full length: four in a row give 50, not 20 for each of the two threes
// inside it. Crossing runs are paid separately, 20 + 20 = 40, although their 3 + 3 cells share one
// and leave five in the set. A run touching the board's edge must be closed by the end of the
// line, as no different cell follows it.
INSTANTIATE_TEST_SUITE_P(
    Boards, ScoringTest,
    ::testing::Values(
        ScoreCase{"Nothing", {"0101010101"}, 0, {}, {}},
        ScoreCase{"RowOfThree", {"..111....."}, 20, {{2, 9}, {3, 9}, {4, 9}}, {"SetScore(20);"}},
        ScoreCase{"RowOfFourOnce",
                  {"2222......"},
                  50,
                  {{0, 9}, {1, 9}, {2, 9}, {3, 9}},
                  {"SetScore(50);"}},
        ScoreCase{"RowOfFive",
                  {".....33333"},
                  100,
                  {{5, 9}, {6, 9}, {7, 9}, {8, 9}, {9, 9}},
                  {"SetScore(100);"}},
        // Longer runs pay as five and are cleared, so no refill ever meets them.
        ScoreCase{"RowOfSix",
                  {"444444...."},
                  100,
                  {{0, 9}, {1, 9}, {2, 9}, {3, 9}, {4, 9}, {5, 9}},
                  {"SetScore(100);"}},
        ScoreCase{"WholeColumn",
                  {"5", "5", "5", "5", "5", "5", "5", "5", "5", "5"},
                  100,
                  {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {0, 8}, {0, 9}},
                  {"SetScore(100);"}},
        ScoreCase{"GapSplitsTheRun", {"55.55....."}, 0, {}, {}},
        ScoreCase{"LineEndsInARun", {".......111"}, 20, {{7, 9}, {8, 9}, {9, 9}}, {"SetScore(20);"}},
        // The row run is scored first (rows before columns); the shared cell
        // is one member of the set.
        ScoreCase{"CrossingRuns",
                  {"1.........", "1.........", "111......."},
                  40,
                  {{0, 7}, {1, 7}, {2, 7}, {0, 8}, {0, 9}},
                  {"SetScore(20);", "SetScore(40);"}},
        ScoreCase{"RowThenColumnsInScanOrder",
                  {"..........", ".........0", ".........0", "22.......0", "..........", "..........",
                   "..........", "..........", "..........", ".333......"},
                  40,
                  {{1, 0}, {2, 0}, {3, 0}, {9, 6}, {9, 7}, {9, 8}},
                  {"SetScore(20);", "SetScore(40);"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Scoring, WithNoRunTheScoreAndItsTextStay) {
    PuzzleWorld w;
    // A score other than 0 tells a total left alone from one that was reset.
    w.m3().SetScore(70);
    w.SetBoard({"0101010101"});
    w.log.entries.clear();
    EXPECT_TRUE(w.m3().FindAndScoreMatches().empty());
    EXPECT_EQ(w.m3().currentPlayerScore, 70);
    EXPECT_EQ(w.m3().TextPlayerScore->text, "70");
    // No line at all is expected: a scan without runs must not even write the unchanged total
    // again.
    EXPECT_EQ(w.CountLines("SetScore("), 0);
}

TEST(Scoring, SetScoreWritesItsLineWithOrWithoutTheText) {
    // Without the interface there is no score text, and the total and its log line must still be
    // kept up.
    for (bool withInterface : {true, false}) {
        PuzzleSetup s;
        s.withInterface = withInterface;
        PuzzleWorld w(s);
        w.log.entries.clear();
        w.m3().AddScore(1234);
        w.m3().AddScore(20);
        // AddScore hands SetScore the new total, so the second line reads 1234 + 20 = 1254.
        EXPECT_EQ(w.LinesStartingWith("SetScore("),
                  (std::vector<std::string>{"SetScore(1234);", "SetScore(1254);"}));
        EXPECT_EQ(w.m3().currentPlayerScore, 1254);
        if (withInterface) {
            EXPECT_EQ(w.m3().TextPlayerScore->text, "1254");  // no grouping
        }
        w.m3().ResetScore();
        EXPECT_EQ(w.m3().currentPlayerScore, 0);
    }
}

TEST(Scoring, TheScoreTableIsWrittenAtStartUp) {
    PuzzleWorld w;
    EXPECT_EQ(w.m3().TextScoreAdvanceTable->text,
              "Score Advance Table:\n\nMatch 3 --> +20\nMatch 4 --> +50\nMatch 5 --> +100\n\n"
              "<color=#ffff00>Can you beat 1000?</color>");
    // Without rich text the colour tags would show as plain characters.
    EXPECT_TRUE(w.m3().TextScoreAdvanceTable->richText);
}

TEST(Scoring, ScanLinesAreTheRowsBottomUpThenTheColumnsLeftToRight) {
    const auto& lines = Match3::AllScannableScanlines();
    // Stops the test on a wrong size, because the loop below indexes up to 19.
    ASSERT_EQ(lines.size(), 20u);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(lines[k].i, 0);
        EXPECT_EQ(lines[k].j, k);
        EXPECT_EQ(lines[k].im, 1);
        EXPECT_EQ(lines[k].jm, 0);
        EXPECT_EQ(lines[10 + k].i, k);
        EXPECT_EQ(lines[10 + k].j, 0);
        EXPECT_EQ(lines[10 + k].im, 0);
        EXPECT_EQ(lines[10 + k].jm, 1);
    }
}

}  // namespace
}  // namespace fy::test
