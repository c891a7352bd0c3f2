// The script reader and the scripted input it drives.
#include "platform/backend/headless/script.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"

namespace fy {
namespace {

// Each row is a whole script with one fault, and the full message is compared, so the wording, the
// file name passed in and the line number are all fixed here. Lines count from 1 and comment lines
// count too: in "# ok\nframes 2x" the fault is reported at s.txt:2. The nan rows matter because
// nan compares false with everything, so a check such as `x <= 0` alone would let it through.
TEST(Script, BadLinesNameTheFileLineAndFault) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"frames", "s.txt:1: frames needs one whole number"},
        {"frames -2", "s.txt:1: frames needs one whole number"},
        {"# ok\nframes 2x", "s.txt:2: frames needs one whole number"},
        {"jump 3", "s.txt:1: unknown command 'jump'"},
        {"mouse down middlish 1 2", "s.txt:1: mouse down needs left|right X Y"},
        {"mouse move 1", "s.txt:1: mouse move needs X Y"},
        {"mouse fly 1 2", "s.txt:1: unknown mouse action 'fly'"},
        {"touch 1 wiggled 3 4",
         "s.txt:1: touch needs ID began|moved|stationary|ended|cancelled X Y"},
        {"touch -1 began 3 4",
         "s.txt:1: touch needs ID began|moved|stationary|ended|cancelled X Y"},
        {"dt 0", "s.txt:1: dt needs a positive number of seconds"},
        {"dt nan", "s.txt:1: dt needs a positive number of seconds"},
        {"resize 0 5", "s.txt:1: resize needs W H in pixels"},
        {"button", "s.txt:1: button needs one object name"},
        {"dump", "s.txt:1: dump needs one file name"},
        {"wheel up", "s.txt:1: wheel needs one number from -10000 to 10000"},
        {"wheel 10000.01", "s.txt:1: wheel needs one number from -10000 to 10000"},
        {"wheel -1e39", "s.txt:1: wheel needs one number from -10000 to 10000"},
        {"mouse move 1e8 0", "s.txt:1: mouse move needs X Y"},
        {"touch 1 began 0 -inf",
         "s.txt:1: touch needs ID began|moved|stationary|ended|cancelled X Y"},
        // Positions that are not numbers never reach the game.
        {"mouse move nan 0", "s.txt:1: mouse move needs X Y"},
        {"mouse move 0 -inf", "s.txt:1: mouse move needs X Y"},
        {"mouse down left inf 3", "s.txt:1: mouse down needs left|right X Y"},
        {"touch 0 moved 1 nan",
         "s.txt:1: touch needs ID began|moved|stationary|ended|cancelled X Y"},
        {"wheel nan", "s.txt:1: wheel needs one number from -10000 to 10000"},
    };
    for (auto& c : cases) {
        // A fresh script and message for each row, so nothing left by an earlier row can satisfy a
        // later one.
        Script s;
        std::string err;
        EXPECT_FALSE(ParseScript(c.text, "s.txt", s, err)) << c.text;
        EXPECT_EQ(err, c.error);
    }
    Script ok;
    std::string err;
    // Four lines give three commands: the trailing comment and the blank line add none, and the
    // indent before `mouse` is accepted.
    EXPECT_TRUE(
        ParseScript("frames 3 # comment\n\n  mouse down left 10 20\nbutton Play\n", "s", ok, err));
    EXPECT_EQ(ok.commands.size(), 3u);
}

// Each simulated frame runs Apply, then BuildFrame to fill the snapshot, then AdvanceFrame to age
// the state. The one command `c` is reused, so fields not set again, such as finger 3, carry over.
TEST(ScriptedInput, TouchesStayDownUntilTheyEndAndMoveWithDeltas) {
    ScriptedInput in(Platform::Android);
    ScriptCommand c;
    c.kind = ScriptCommand::TouchCmd;
    c.finger = 3;
    c.phase = TouchPhase::Began;
    c.x = 10;
    c.y = 10;
    in.Apply(c);
    InputSnapshot s;
    in.BuildFrame(s);
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Began);
    EXPECT_FALSE(s.mousePresent);
    // With no new command after this step, the finger is still reported, but as Stationary instead
    // of Began.
    in.AdvanceFrame();
    in.BuildFrame(s);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Stationary);
    c.phase = TouchPhase::Moved;
    // Only x changes, so the delta is 15 - 10 = 5 across and 10 - 10 = 0 up.
    c.x = 15;
    in.Apply(c);
    in.BuildFrame(s);
    EXPECT_EQ(s.touches[0].deltaPosition, (Vec2{5, 0}));
    in.AdvanceFrame();
    c.phase = TouchPhase::Ended;
    in.Apply(c);
    in.BuildFrame(s);
    EXPECT_EQ(s.touchCount(), 1);  // the ended phase is seen for one frame
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Ended);
    // This step drops the ended touch, so the next snapshot has none.
    in.AdvanceFrame();
    in.BuildFrame(s);
    EXPECT_EQ(s.touchCount(), 0);
}

TEST(ScriptedInput, OnTheDesktopAFingerDrivesTheMouseAndIsNeverATouch) {
    ScriptedInput in(Platform::Desktop);
    ScriptCommand c;
    c.kind = ScriptCommand::TouchCmd;
    c.finger = 1;
    c.phase = TouchPhase::Began;
    c.x = 4;
    c.y = 5;
    in.Apply(c);
    // The copy is taken while `c` still says Began, so finger 2 goes down while finger 1 is held.
    ScriptCommand second = c;
    second.finger = 2;
    in.Apply(second);  // a second finger is not seen
    InputSnapshot s;
    in.BuildFrame(s);
    EXPECT_EQ(s.touchCount(), 0);
    EXPECT_TRUE(s.buttonDown[kMouseLeft]);
    EXPECT_EQ(s.mousePosition, (Vec2{4, 5}));
    in.AdvanceFrame();
    // `c` still names finger 1, the one driving the mouse. Its end releases the button although
    // finger 2 never ended.
    c.phase = TouchPhase::Ended;
    in.Apply(c);
    in.BuildFrame(s);
    // In the frame of release the up edge is set and held is already false.
    EXPECT_TRUE(s.buttonUp[kMouseLeft]);
    EXPECT_FALSE(s.buttonHeld[kMouseLeft]);
}

}  // namespace
}  // namespace fy
