// The game loop: a game of 25 moves to its end, the move listing, the
// moves text and its colours, game over with no move left, Hint, Reset and
// the screen-shape handling.
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "puzzle_world.h"

namespace fy::test {
namespace {

const Color kWhite{1, 1, 1, 1};
const Color kYellow{1, 0.92156863f, 0.015686275f, 1};
const Color kRed{1, 0, 0, 1};

// Plays the first listed move with the mouse, then waits for the listing
// of the next frame.
bool PlayFirstListedMove(PuzzleWorld& w) {
    if (!w.m3().PossibleMoves || w.m3().PossibleMoves->empty()) return false;
    int fi, fj, ti, tj;
    w.m3().PossibleMoves->front().DecodeMove(fi, fj, ti, tj);
    w.Drag(fi, fj, ti, tj);
    if (w.m3().inputState != InputState::COLLAPSING) return false;
    return w.RunUntil([&] { return w.m3().inputState != InputState::COLLAPSING; }, 3000) &&
           w.RunUntil([&] { return w.m3().PossibleMoves.has_value(); }, 2);
}

TEST(Game, TwentyFiveMovesEndTheGame) {
    PuzzleWorld w;
    EXPECT_EQ(w.m3().TextMoves->text, "25");
    EXPECT_EQ(w.m3().TextMoves->color, kWhite);
    EXPECT_FALSE(w.m3().GameOverPanel->ActiveSelf());
    EXPECT_TRUE(w.m3().ButtonHint->interactable);
    EXPECT_EQ(w.CountLines("Moves ("), 1);  // the first frame lists the moves
    w.Frame();
    int lastScore = 0;
    for (int move = 1; move <= 25; ++move) {
        ASSERT_TRUE(PlayFirstListedMove(w)) << "move " << move;
        EXPECT_GT(w.m3().currentPlayerScore, lastScore);
        lastScore = w.m3().currentPlayerScore;
        EXPECT_EQ(w.CountLines("Moves ("), 1 + move);
        EXPECT_EQ(w.m3().TextMoves->text, std::to_string(25 - move));
        if (move == 16) {
            EXPECT_EQ(w.m3().TextMoves->color, kYellow);
        }
        if (move == 21) {
            EXPECT_EQ(w.m3().TextMoves->color, kRed);
        }
        if (move < 25) {
            EXPECT_EQ(w.m3().inputState, InputState::OFF);  // nothing down: ready
        }
        w.Frame();
    }
    EXPECT_EQ(w.m3().TextMoves->text, "0");
    EXPECT_EQ(w.m3().TextMoves->color, kRed);
    EXPECT_EQ(w.m3().inputState, InputState::GAMEOVER);
    EXPECT_EQ(w.LinesStartingWith("GAME OVER! Score: "),
              (std::vector<std::string>{"GAME OVER! Score: " + std::to_string(lastScore)}));
    EXPECT_TRUE(w.m3().GameOverPanel->ActiveSelf());
    EXPECT_FALSE(w.m3().ButtonHint->interactable);
    EXPECT_EQ(w.log.CountLevel(LogLevel::Error), 0);

    // Input is ignored now; Reset starts again.
    w.log.entries.clear();
    ASSERT_TRUE(w.PressButton("ButtonReset"));
    EXPECT_EQ(w.m3().movesRemaining, 25);
    EXPECT_EQ(w.m3().currentPlayerScore, 0);
    EXPECT_FALSE(w.m3().GameOverPanel->ActiveSelf());
    EXPECT_TRUE(w.m3().ButtonHint->interactable);
    EXPECT_EQ(w.m3().TextPlayerScore->text, "0");
    EXPECT_TRUE(w.log.Contains("SetScore(0);"));
    EXPECT_EQ(w.CountLines("Board:\n"), 1);
}

TEST(Game, TheMovesTextTakesItsColourFromTheCount) {
    PuzzleWorld w;
    const struct {
        int moves;
        Color color;
    } cases[] = {{25, kWhite}, {10, kWhite}, {9, kYellow}, {5, kYellow},
                 {4, kRed},    {1, kRed},    {0, kRed}};
    for (auto c : cases) {
        w.m3().SetMovesRemaining(c.moves);
        EXPECT_EQ(w.m3().TextMoves->text, std::to_string(c.moves));
        EXPECT_EQ(w.m3().TextMoves->color, c.color) << c.moves;
    }
    // The count never goes below zero, and zero or less ends the game.
    w.m3().SetMovesRemaining(1);
    EXPECT_TRUE(w.m3().ConsumeMove());
    EXPECT_TRUE(w.m3().ConsumeMove());
    EXPECT_EQ(w.m3().movesRemaining, 0);
}

TEST(Game, ABoardWithNoMoveLeftEndsTheGame) {
    PuzzleWorld w;
    w.SetBoard({"0120120120", "1201201201", "2012012012", "0120120120", "1201201201",
                "2012012012", "0120120120", "1201201201", "2012012012", "0120120120"});
    w.log.entries.clear();
    w.Frame();
    std::vector<std::string> lines;
    for (auto& e : w.log.entries) lines.push_back(e.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Moves (0):\n", "NO MORE MOVES!", "GAME OVER! Score: 0"}));
    EXPECT_EQ(w.m3().inputState, InputState::GAMEOVER);
    EXPECT_TRUE(w.m3().GameOverPanel->ActiveSelf());
    // Listed once: the list stays until a move or a hint rebuilds it.
    w.Frames(10);
    EXPECT_EQ(w.CountLines("Moves ("), 1);
}

TEST(Game, TheListingNamesEveryMoveInOrder) {
    PuzzleWorld w;
    w.SetBoard({"0120120120", "1201201201", "2012012012", "0120120120", "1201201201",
                "2012312012", "0123130120", "1201201201", "2012012012", "0120120120"});
    w.log.entries.clear();
    w.Frame();
    EXPECT_EQ(w.LinesStartingWith("Moves ("),
              (std::vector<std::string>{"Moves (1):\n[PieceMove (4,3) Down]\n"}));
}

TEST(Game, HintSwapsTheHintedPairsAndRestoresThem) {
    PuzzleWorld w;
    // Two possible moves: (7,7) right between the 3s at (8,8) and (8,6), and
    // (4,3) Down.
    w.SetBoard({"0120120120", "1201201231", "2012012312", "0120120130", "1201201201",
                "2012312012", "0123130120", "1201201201", "2012012012", "0120120120"});
    w.Frame();
    w.m3().PossibleMoves.emplace();  // stale and empty: the hint rebuilds it, unlisted
    w.log.entries.clear();
    Ref<PieceController> a = w.m3().Board[4][4], b = w.m3().Board[4][3];
    Ref<PieceController> c = w.m3().Board[7][7], d = w.m3().Board[8][7];
    ASSERT_TRUE(w.PressButton("ButtonHint"));
    // Clicked on the release: the pairs are on their way to each other.
    EXPECT_TRUE(w.m3().hintLockout);
    EXPECT_EQ(w.m3().PossibleMoves->size(), 2u);
    EXPECT_EQ(a->DesiredPosition, Match3::POS(4, 3));
    EXPECT_EQ(b->DesiredPosition, Match3::POS(4, 4));
    EXPECT_EQ(c->DesiredPosition, Match3::POS(8, 7));
    EXPECT_EQ(d->DesiredPosition, Match3::POS(7, 7));
    EXPECT_EQ(w.CountLines("Moves ("), 0);
    // A second press while it runs does nothing.
    w.m3().ShowHints();
    ASSERT_TRUE(w.RunUntil([&] { return !w.m3().hintLockout; }, 30));
    EXPECT_EQ(a->DesiredPosition, Match3::POS(4, 4));
    EXPECT_EQ(b->DesiredPosition, Match3::POS(4, 3));
    EXPECT_EQ(c->DesiredPosition, Match3::POS(7, 7));
    EXPECT_EQ(d->DesiredPosition, Match3::POS(8, 7));
    // Once it has finished Hint works again.
    w.m3().ShowHints();
    EXPECT_TRUE(w.m3().hintLockout);
    EXPECT_EQ(a->DesiredPosition, Match3::POS(4, 3));
}

TEST(Game, AHintWithNothingToShowStillLocksForAFifthOfASecond) {
    PuzzleWorld w;
    w.SetBoard({"0120120120", "1201201201", "2012012012", "0120120120", "1201201201",
                "2012012012", "0120120120", "1201201201", "2012012012", "0120120120"});
    w.Frame();  // game over: no move
    w.m3().ShowHints();
    int frames = 0;
    while (w.m3().hintLockout && frames < 100) {
        w.Frame();
        ++frames;
    }
    // 0.2 s, give or take the frame that sees the wait run out.
    EXPECT_GE(frames, 12);
    EXPECT_LE(frames, 13);
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) EXPECT_EQ(w.m3().Board[i][j]->DesiredPosition, Match3::POS(i, j));
}

TEST(Game, TheCameraAndCanvasFollowTheScreenShape) {
    PuzzleWorld w;
    Camera* cam = w.m3().cam.get();
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->orthographic);  // made orthographic at start-up
    const struct {
        int w, h;
        float size;
        Vec2 reference;
    } cases[] = {
        {1920, 1080, 6.f, {800, 600}},   {1080, 1920, 10.666667f, {599, 1066}},
        {1000, 1000, 6.f, {600, 600}},   {720, 1280, 10.666667f, {599, 1066}},
        {1280, 720, 6.f, {800, 600}},    {1000, 1500, 9.f, {600, 900}},
    };
    for (auto c : cases) {
        w.engine.screen().width = c.w;
        w.engine.screen().height = c.h;
        w.Frame();
        EXPECT_EQ(w.m3().OrientationWidth, c.w);
        EXPECT_EQ(w.m3().OrientationHeight, c.h);
        EXPECT_NEAR(cam->orthographicSize, c.size, 1e-4) << c.w << "x" << c.h;
        EXPECT_EQ(w.m3().Canvas_Scaler->referenceResolution, c.reference) << c.w << "x" << c.h;
        // The board fits the screen both ways.
        Vec3 lowerLeft = cam->WorldToScreenPoint({-5, -5, 0});
        Vec3 upperRight = cam->WorldToScreenPoint({5, 5, 0});
        EXPECT_GE(lowerLeft.x, 0);
        EXPECT_GE(lowerLeft.y, 0);
        EXPECT_LE(upperRight.x, c.w);
        EXPECT_LE(upperRight.y, c.h);
    }
    // Unchanged sizes are left alone: a value set by hand stays.
    cam->orthographicSize = 3;
    w.Frame();
    EXPECT_EQ(cam->orthographicSize, 3.f);
}

TEST(Game, TheControllerRunsWithoutItsOptionalReferences) {
    PuzzleSetup s;
    s.withInterface = false;
    s.withCurve = false;
    s.withPoof = false;
    PuzzleWorld w(s);
    w.Frame();
    ASSERT_TRUE(PlayFirstListedMove(w));
    EXPECT_EQ(w.m3().movesRemaining, 24);
    w.m3().SetGameOver();
    w.m3().InitGame();
    w.m3().ShowHints();
    w.Frames(30);
    EXPECT_EQ(w.log.CountLevel(LogLevel::Error), 0);
    EXPECT_EQ(w.log.CountLevel(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace fy::test
