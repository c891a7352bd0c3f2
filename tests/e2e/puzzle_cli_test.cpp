// The puzzle through the flopyard binary, as an automated player would run
// it: read the listed moves from one run's log, then script the mouse in
// screen pixels and the buttons by name, and read what happened in the log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/cli_run.h"

namespace {

using namespace fy::test;

class PuzzleCli : public GameCliRun {
protected:
    int Run(const std::string& args) const {
        return Exec("--headless --scene Match3 --seed 4 " + args, bin).code;
    }
    // Pixel centre of a cell on the default 1280 by 720 screen: the camera
    // shows 12 units up and down, 60 pixels a unit.
    static std::string Cell(int i, int j) {
        return std::to_string(640 + (2 * i - 9) * 30) + " " +
               std::to_string(360 + (2 * j - 9) * 30);
    }
};

TEST_F(PuzzleCli, AListedMoveFromTheLogScoresAndRefills) {
    fs::path first = dir / "first.log";
    ASSERT_EQ(Run("--frames 1 --log '" + first.string() + "'"), 0);
    std::string listing = Slurp(first);
    size_t at = listing.find("[PieceMove (");
    ASSERT_NE(at, std::string::npos) << listing;
    int i = 0, j = 0;
    char kind[8] = {};
    ASSERT_EQ(std::sscanf(listing.c_str() + at, "[PieceMove (%d,%d) %5[A-Za-z]]", &i, &j, kind), 3);
    const bool right = std::string(kind) == "Right";
    const std::string to = right ? Cell(i + 1, j) : Cell(i, j + 1);
    const std::string moveText =
        "[PieceMove (" + std::to_string(i) + "," + std::to_string(j) + ") " + kind + "]";

    // The listed move, then Hint, then a press off the board, which grabs
    // nothing.
    std::ofstream(dir / "play.txt") << "dt 0.05\n"
                                    << "frames 50\n"
                                    << "mouse down left " << Cell(i, j) << "\n"
                                    << "frames 1\n"
                                    << "mouse move " << to << "\n"
                                    << "frames 1\n"
                                    << "mouse up left " << to << "\n"
                                    << "frames 60\n"
                                    << "button ButtonHint\n"
                                    << "frames 10\n"
                                    << "mouse down left 5 5\n"
                                    << "frames 1\n"
                                    << "mouse up left 5 5\n"
                                    << "frames 2\n"
                                    << "screenshot " << (dir / "after.png").string() << "\n";
    fs::path log = dir / "play.log";
    ASSERT_EQ(Run("--script '" + (dir / "play.txt").string() + "' --log '" + log.string() + "'"), 0)
        << Slurp(dir / "stderr");
    std::string text = Slurp(log);
    EXPECT_EQ(Count(text, "Grabbed piece at (" + std::to_string(i) + "," + std::to_string(j) + ")"),
              1);
    EXPECT_EQ(Count(text, "Moving! -> " + moveText), 1);
    EXPECT_EQ(Count(text, "Good move: " + moveText), 1);
    EXPECT_GE(Count(text, "You cleared"), 2);
    EXPECT_EQ(Count(text, "You cleared 0 cells!"), 1);
    EXPECT_EQ(Count(text, "Moves ("), 2);   // the first frame, and after the move
    EXPECT_EQ(Count(text, "Board:\n"), 2);  // the new game, and the move's refill
    EXPECT_EQ(Count(text, "Grabbed"), 1);   // the press off the board grabbed nothing
    EXPECT_TRUE(fs::exists(dir / "after.png"));
    EXPECT_EQ(Count(text, "GAME OVER"), 0);
}

}  // namespace
