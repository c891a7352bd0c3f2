// Touch input: gathering samples from the mouse and the touches, the cell
// under a screen point, and the input state machine through real drags.
#include <gtest/gtest.h>

#include "puzzle_world.h"

namespace fy::test {
namespace {

// Tests how pointer input becomes moves, from raw samples up to a dropped piece. The first tests
// hand a made-up snapshot to an engine and check the samples gathered from it; the next maps
// screen points to cells. The rest start from a Ready, a world settled on one known board with an
// empty log, and drive it with presses, moves and releases a frame at a time. They check the input
// state, where each piece is heading and the logged lines, so a line added to the controller's log
// can fail tests that compare the whole log.
std::vector<MicroTouch> Samples(const InputSnapshot& in) {
    Engine e;
    // The gathering call takes no argument, so the snapshot has to reach it through the engine
    // made here. A new engine for each call keeps one step's input out of the next.
    e.input() = in;
    return Match3::GatherMicroTouches();
}

TEST(Input, TheLeftButtonIsOneSampleFromDownToUp) {
    ScriptedInput pointer(Platform::Desktop);
    struct Step {
        const char* name;
        std::function<void()> act;
        int phase;  // -1: no sample
    };
    // The steps share one pointer and must run in this order: "still" does nothing itself and is a
    // held sample only because the button is still down from "down". A mouse at rest stays phase
    // 1, unlike a resting touch, which is 2 in the next test.
    const Step steps[] = {
        {"down", [&] { pointer.MouseDown(kMouseLeft, {10, 20}); }, 0},
        {"held", [&] { pointer.MouseMove({30, 40}); }, 1},
        {"still", [] {}, 1},
        {"up", [&] { pointer.MouseUp(kMouseLeft, {50, 60}); }, 3},
        {"gone", [] {}, -1},
    };
    for (const Step& s : steps) {
        s.act();
        InputSnapshot in;
        pointer.BuildFrame(in);
        std::vector<MicroTouch> got = Samples(in);
        if (s.phase < 0) {
            EXPECT_TRUE(got.empty()) << s.name;
        } else {
            ASSERT_EQ(got.size(), 1u) << s.name;
            EXPECT_EQ(got[0].fingerId, -99);
            EXPECT_EQ(got[0].phase, s.phase) << s.name;
            EXPECT_EQ(got[0].position, (Vec3{in.mousePosition.x, in.mousePosition.y, 0}));
        }
        // Ends the frame, so that the press or release just read is not new again in the next
        // step.
        pointer.AdvanceFrame();
    }
}

// The order is left button, right button, then the touches as listed. The buttons have the
// negative ids -99 and -98, which keeps them apart from the touch ids 4 and 7 here.
TEST(Input, BothButtonsAndTouchesInOrder) {
    InputSnapshot in;
    in.mousePosition = {5, 6};
    in.buttonHeld[kMouseLeft] = true;
    in.buttonDown[kMouseRight] = in.buttonUp[kMouseRight] = true;  // ended wins
    in.touches = {{4, {100, 200}, {}, TouchPhase::Stationary}, {7, {1, 2}, {}, TouchPhase::Canceled}};
    std::vector<MicroTouch> got = Samples(in);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].fingerId, -99);
    EXPECT_EQ(got[0].phase, 1);
    EXPECT_EQ(got[1].fingerId, -98);
    EXPECT_EQ(got[1].phase, 3);
    EXPECT_EQ(got[2].fingerId, 4);
    EXPECT_EQ(got[2].phase, 2);
    EXPECT_EQ(got[2].position, (Vec3{100, 200, 0}));
    EXPECT_EQ(got[3].fingerId, 7);
    EXPECT_EQ(got[3].phase, 4);
}

// Worked through for (490,300): x is (490 - 340) / 60 = 2.5, so column 2; y is (300 - 60) / 60 =
// 4.0, the border of rows 3 and 4, and the lower row wins. At (340,60) there is no lower cell, so
// the outer border still belongs to cell 0.
TEST(Input, TheCellUnderAPointTakesBordersDownwardsThenLeftwards) {
    PuzzleWorld w;  // 1280 by 720: 60 pixels a cell, the board from (340,60) to (940,660)
    const struct {
        Vec2 at;
        bool found;
        int i, j;
    } cases[] = {
        {{640, 360}, true, 4, 4},  // the board's centre is a corner of four cells
        {{370, 90}, true, 0, 0},   {{910, 630}, true, 9, 9},
        {{490, 300}, true, 2, 3},  // on the border of (2,3) and (2,4)
        {{340, 60}, true, 0, 0},   {{339, 90}, false, 0, 0},
        {{941, 90}, false, 0, 0},  {{500, 661}, false, 0, 0},
    };
    for (auto c : cases) {
        // Start values that no cell has: a miss must set both to 0, not leave them as they were.
        int i = -7, j = -7;
        EXPECT_EQ(w.m3().GetFingerCell(Vec3{c.at.x, c.at.y, 0}, i, j), c.found) << c.at.x << "," << c.at.y;
        EXPECT_EQ(i, c.found ? c.i : 0);
        EXPECT_EQ(j, c.found ? c.j : 0);
    }
    EXPECT_EQ(w.m3().TryToGrabPiece(Vec3{370, 90, 0}), w.m3().Board[0][0].get());
    EXPECT_EQ(w.m3().TryToGrabPiece(Vec3{5, 5, 0}), nullptr);
    // -1 and 10 are the first columns outside 0 to 9; the lookup by cell must give null for them
    // and not index the board.
    EXPECT_EQ(w.m3().TryToGrabPiece(-1, 3), nullptr);
    EXPECT_EQ(w.m3().TryToGrabPiece(10, 3), nullptr);
}

// A settled board with one possible move: (4,4)'s 3 down to row 3, between
// the 3s at (3,3) and (5,3).
const std::vector<std::string> kBoard = {"0120120120", "1201201201", "2012012012", "0120120120",
                                         "1201201201", "2012312012", "0123130120", "1201201201",
                                         "2012012012", "0120120120"};

// The frame after SetBoard lets the controller take in the new board and log what it has to say
// about it. Only then is the log cleared, so the tests see just the lines their own input causes.
struct Ready {
    PuzzleWorld w;
    explicit Ready(PuzzleSetup s = {}) : w(s) {
        w.Frame();
        w.SetBoard(kBoard);
        w.Frame();
        w.log.entries.clear();
    }
    PieceController* At(int i, int j) { return w.m3().Board[i][j].get(); }
};

// INVALID lasts as long as the pointer is down, so sliding onto a piece does not grab it. The
// frame after the release is needed: the release frame still carries an ended sample, and only a
// frame with no sample brings back OFF.
TEST(Input, GrabbingOffTheBoardWaitsForTheLift) {
    Ready r;
    EXPECT_EQ(r.w.m3().inputState, InputState::OFF);
    r.w.Press({100, 100});
    EXPECT_EQ(r.w.m3().inputState, InputState::INVALID);
    r.w.MoveTo(r.w.CellOnScreen(4, 4));
    EXPECT_EQ(r.w.m3().inputState, InputState::INVALID);
    r.w.Release(r.w.CellOnScreen(4, 4));
    r.w.Frame();
    EXPECT_EQ(r.w.m3().inputState, InputState::OFF);
    r.w.Press(r.w.CellOnScreen(4, 4));
    EXPECT_EQ(r.w.m3().inputState, InputState::DRAGGING);
    EXPECT_EQ(r.w.m3().heldPiece.get(), r.At(4, 4));
    EXPECT_EQ(r.w.LinesStartingWith("Grabbed"), (std::vector<std::string>{"Grabbed piece at (4,4)"}));
}

// The point is on the board but the cell has no piece, which ends in the same state as a press off
// the board.
TEST(Input, AnEmptyCellGrabsNothing) {
    Ready r;
    r.w.scene().Destroy(&r.At(4, 4)->gameObject());
    r.w.Frame();
    r.w.Press(r.w.CellOnScreen(4, 4));
    EXPECT_EQ(r.w.m3().inputState, InputState::INVALID);
    EXPECT_EQ(r.w.CountLines("Grabbed"), 0);
}

TEST(Input, TheDragPreviewsOneStepTowardTheFinger) {
    Ready r;
    r.w.Press(r.w.CellOnScreen(4, 4));
    r.w.MoveTo(r.w.CellOnScreen(7, 4));  // three cells right: the move with (5,4)
    EXPECT_TRUE(r.w.m3().moveIsDimensionallyLegal);
    EXPECT_EQ(r.w.m3().proposedMove.ToString(), "[PieceMove (4,4) Right]");
    EXPECT_EQ(r.w.m3().otherPiece.get(), r.At(5, 4));
    EXPECT_EQ(r.At(5, 4)->DesiredPosition, Match3::POS(4, 4));
    // The held piece follows the finger, in world units.
    EXPECT_LT(Distance(r.At(4, 4)->DesiredPosition, Match3::POS(7, 4)), 1e-4f);

    // Straight to the cell above in one frame: the right neighbour goes back.
    r.w.MoveTo(r.w.CellOnScreen(4, 5));
    EXPECT_EQ(r.w.m3().otherPiece.get(), r.At(4, 5));
    EXPECT_EQ(r.At(5, 4)->DesiredPosition, Match3::POS(5, 4));
    EXPECT_EQ(r.At(4, 5)->DesiredPosition, Match3::POS(4, 4));
    // The finger went up, yet the move reads Down: a move is stored by its lower cell, and (4,4)
    // is below (4,5).
    EXPECT_EQ(r.w.m3().proposedMove.ToString(), "[PieceMove (4,4) Down]");

    // Diagonal: nothing proposed, the preview withdrawn.
    r.w.MoveTo(r.w.CellOnScreen(6, 6));
    EXPECT_FALSE(r.w.m3().moveIsDimensionallyLegal);
    EXPECT_EQ(r.w.m3().otherPiece.get(), nullptr);
    EXPECT_EQ(r.At(4, 5)->DesiredPosition, Match3::POS(4, 5));
    EXPECT_EQ(r.w.m3().inputState, InputState::DRAGGING);
}

TEST(Input, LiftingWithoutALegalMoveSendsBothBackSilently) {
    // Used only to work out screen points for the table; each case plays on a board of its own.
    Ready probe;
    const struct {
        const char* name;
        Vec2 lift;
    } cases[] = {
        {"own cell", probe.w.CellOnScreen(4, 4)},
        {"off the board", {100, 360}},
        {"diagonal", probe.w.CellOnScreen(5, 5)},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        Ready r;
        r.w.Press(r.w.CellOnScreen(4, 4));
        // Sets up a preview with (5,4) first, so that the lift has a displaced neighbour to send
        // home as well as the held piece.
        r.w.MoveTo(r.w.CellOnScreen(5, 4));
        r.w.MoveTo(c.lift);
        r.w.Release(c.lift);
        EXPECT_EQ(r.w.m3().inputState, InputState::INVALID);
        EXPECT_EQ(r.w.m3().heldPiece.get(), nullptr);
        EXPECT_EQ(r.At(4, 4)->DesiredPosition, Match3::POS(4, 4));
        EXPECT_EQ(r.At(5, 4)->DesiredPosition, Match3::POS(5, 4));
        // The grab is the only line: a lift with no legal move logs neither "Moving!" nor "No
        // match".
        ASSERT_EQ(r.w.log.entries.size(), 1u);
        EXPECT_EQ(r.w.log.entries[0].text, "Grabbed piece at (4,4)");
    }
}

// Dropped on (4,3), the 3 lands between the 3s at (3,3) and (5,3) and makes a row. Dropped on
// (5,4), it has only the 3 at (5,3) below it, a run of two, so the move is refused.
TEST(Input, ADropIsTestedForAMatch) {
    const struct {
        const char* name;
        int ti, tj;
        std::vector<std::string> lines;
        InputState state;
        Vec3 heldGoesTo;
    } cases[] = {
        {"no match",
         5, 4,
         {"Grabbed piece at (4,4)", "Moving! -> [PieceMove (4,4) Right]",
          "No match: [PieceMove (4,4) Right]"},
         InputState::INVALID,
         Match3::POS(4, 4)},
        {"match",
         4, 3,
         {"Grabbed piece at (4,4)", "Moving! -> [PieceMove (4,3) Down]",
          "Good move: [PieceMove (4,3) Down]"},
         InputState::COLLAPSING,
         Match3::POS(4, 3)},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        Ready r;
        // Both pointers are taken before the drag, since a good move can leave other pieces in
        // these cells.
        PieceController* held = r.At(4, 4);
        PieceController* other = r.At(c.ti, c.tj);
        r.w.Drag(4, 4, c.ti, c.tj);
        std::vector<std::string> lines;
        // Keeps only the lines about the drop itself; score and clearing lines come from resolving
        // the match. Comparing rfind from position 0 with 0 is a starts-with test.
        for (auto& e : r.w.log.entries)
            if (e.text.rfind("SetScore", 0) != 0 && e.text.rfind("You cleared", 0) != 0)
                lines.push_back(e.text);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(r.w.m3().inputState, c.state);
        EXPECT_EQ(r.w.m3().heldPiece.get(), nullptr);
        EXPECT_EQ(r.w.m3().otherPiece.get(), nullptr);
        // Sent back, or on to the swapped cells by the resolution's swap.
        EXPECT_EQ(held->DesiredPosition, c.heldGoesTo);
        // The two pieces mirror each other: if the held one went back to (4,4), the other is back
        // in its own cell, otherwise it has taken (4,4).
        EXPECT_EQ(other->DesiredPosition, c.heldGoesTo == Match3::POS(4, 4) ? Match3::POS(c.ti, c.tj)
                                                                            : Match3::POS(4, 4));
    }
}

// The drag ends on the very frame that brings a second sample, though the first pointer is still
// down. The state is then INVALID, not OFF.
TEST(Input, ASecondPointerDuringADragReleasesAtOnce) {
    // Desktop: the right button joins the left one.
    {
        Ready r;
        r.w.Press(r.w.CellOnScreen(4, 4));
        r.w.MoveTo(r.w.CellOnScreen(5, 4));
        r.w.pointer.MouseDown(kMouseRight, r.w.CellOnScreen(5, 4));
        r.w.Frame();
        EXPECT_EQ(r.w.m3().inputState, InputState::INVALID);
        EXPECT_EQ(r.At(5, 4)->DesiredPosition, Match3::POS(5, 4));
        EXPECT_EQ(r.At(4, 4)->DesiredPosition, Match3::POS(4, 4));
    }
    // Android: a second finger.
    PuzzleSetup s;
    s.platform = Platform::Android;
    Ready r(s);
    r.w.Press(r.w.CellOnScreen(4, 4));
    ASSERT_EQ(r.w.m3().inputState, InputState::DRAGGING);
    ScriptCommand two;
    two.kind = ScriptCommand::TouchCmd;
    two.finger = 2;
    two.phase = TouchPhase::Began;
    // Far from the dragged piece and its neighbours: the second finger counts wherever it lands.
    Vec2 at = r.w.CellOnScreen(1, 1);
    two.x = at.x;
    two.y = at.y;
    r.w.pointer.Apply(two);
    r.w.Frame();
    EXPECT_EQ(r.w.m3().inputState, InputState::INVALID);
    EXPECT_EQ(r.w.m3().heldPiece.get(), nullptr);
}

TEST(Input, TwoFingersDownGrabNothing) {
    PuzzleSetup s;
    s.platform = Platform::Android;
    Ready r(s);
    ScriptCommand t;
    t.kind = ScriptCommand::TouchCmd;
    t.phase = TouchPhase::Began;
    // Both touches go in before the one Frame below, so the controller never sees a single finger.
    // With a frame between them, the first could grab the piece at (1,4). The state stays OFF, not
    // INVALID as after a press that misses.
    for (int finger : {1, 2}) {
        t.finger = finger;
        Vec2 at = r.w.CellOnScreen(finger, 4);
        t.x = at.x;
        t.y = at.y;
        r.w.pointer.Apply(t);
    }
    r.w.Frame();
    EXPECT_EQ(r.w.m3().inputState, InputState::OFF);
    EXPECT_EQ(r.w.CountLines("Grabbed"), 0);
}

TEST(Input, NothingIsTakenWhileCollapsingOrAfterTheGameEnds) {
    for (InputState st : {InputState::COLLAPSING, InputState::GAMEOVER}) {
        Ready r;
        // The state is set by hand, with no collapse running and no game ended, so the test covers
        // the input check alone. The empty log shows that not even a grab took place.
        r.w.m3().inputState = st;
        r.w.Drag(4, 4, 5, 4);
        EXPECT_EQ(r.w.m3().inputState, st);
        EXPECT_TRUE(r.w.log.entries.empty());
    }
}

}  // namespace
}  // namespace fy::test
