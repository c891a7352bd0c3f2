// The script reader and the scripted input it drives.
#include "platform/script/script.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"

namespace fy {
namespace {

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
        {"key down", "s.txt:1: key needs down|up Left|Right|Up|Down|A|D|W|S|P|Period"},
        {"key press Left", "s.txt:1: key needs down|up Left|Right|Up|Down|A|D|W|S|P|Period"},
        {"key down left", "s.txt:1: key needs down|up Left|Right|Up|Down|A|D|W|S|P|Period"},
        {"key down Q", "s.txt:1: key needs down|up Left|Right|Up|Down|A|D|W|S|P|Period"},
        {"key up W S", "s.txt:1: key needs down|up Left|Right|Up|Down|A|D|W|S|P|Period"},
    };
    for (auto& c : cases) {
        Script s;
        std::string err;
        EXPECT_FALSE(ParseScript(c.text, "s.txt", s, err)) << c.text;
        EXPECT_EQ(err, c.error);
    }
    Script ok;
    std::string err;
    EXPECT_TRUE(
        ParseScript("frames 3 # comment\n\n  mouse down left 10 20\nbutton Play\n", "s", ok, err));
    EXPECT_EQ(ok.commands.size(), 3u);
}

// `count` lines "touch K began" for K = first, first+1, ...
std::string Fingers(int first, int count, const char* phase = "began") {
    std::string s;
    for (int k = first; k < first + count; ++k)
        s += "touch " + std::to_string(k) + " " + phase + " 5 5\n";
    return s;
}

// A script holds at most 20 touches down at once, counted as it is read: a
// finger is down from any line that is not its end, one that lifts counts
// until its frame is over, and `button NAME` presses with one of its own.
TEST(Script, HoldsAtMostTwentyTouchesAtOnce) {
    const std::string twenty = Fingers(0, 20);
    struct Case {
        std::string text;
        int badLine;          // 0: the script is read
        bool button = false;  // the bad line is a button's
    } cases[] = {
        {twenty + "frames 100\n", 0},
        {Fingers(0, 21), 21},
        {twenty + "frames 1\n" + Fingers(20, 1), 22},
        // Lines that touch a finger already down add none.
        {twenty + Fingers(0, 20, "moved") + Fingers(19, 1) + "frames 2\n", 0},
        // A finger not yet down is down from its first line, whatever it says.
        {twenty + "touch 20 moved 1 1\n", 21},
        {twenty + "touch 20 stationary 1 1\n", 21},
        {twenty + "touch 20 ended 1 1\n", 21},
        // One that lifts still counts in its frame, and is free after it.
        {twenty + "touch 3 ended 1 1\ntouch 20 began 1 1\n", 22},
        {twenty + "touch 3 cancelled 1 1\nframes 0\ntouch 20 began 1 1\n", 23},
        // (A finger is seen beginning before it ends: lifted in the frame it
        // began, it ends in the next one.)
        {twenty + "frames 1\ntouch 3 ended 1 1\nframes 1\ntouch 20 began 1 1\nframes 1\n", 0},
        {twenty + "touch 3 ended 1 1\nframes 1\ntouch 20 began 1 1\nframes 1\n", 23},
        // ...unless it goes down again before the frame is over.
        {twenty + "touch 3 ended 1 1\ntouch 3 began 1 1\nframes 1\ntouch 20 began 1 1\n", 24},
        // Fingers that come and go within one frame are all in that frame.
        {[] {
             std::string s;
             for (int k = 0; k < 21; ++k)
                 s += "touch " + std::to_string(k) + " began 1 1\ntouch " + std::to_string(k) +
                      " ended 1 1\n";
             return s;
         }(),
         41},
        // The button's press holds a finger for a frame and lifts it in the
        // next.
        {Fingers(0, 19) + "button Play\ntouch 19 began 1 1\nframes 1\n", 0},
        {twenty + "button Play\n", 21, true},
        {Fingers(0, 19) + "button Play\n" + Fingers(19, 1) + "button Play\n", 22, true},
        {twenty + "touch 0 ended 1 1\nbutton Play\n", 22, true},
        {twenty + "frames 1\ntouch 0 ended 1 1\nframes 1\nbutton Play\nbutton Play\n", 0},
    };
    for (const Case& c : cases) {
        Script s;
        std::string err;
        const bool read = ParseScript(c.text, "s.txt", s, err);
        EXPECT_EQ(read, c.badLine == 0) << c.text << err;
        if (c.badLine == 0) continue;
        EXPECT_EQ(err, "s.txt:" + std::to_string(c.badLine) + ": " +
                           (c.button ? "button presses with a finger: " : "") +
                           "more than 20 touches down at once")
            << c.text;
    }
}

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
    in.AdvanceFrame();
    in.BuildFrame(s);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Stationary);
    c.phase = TouchPhase::Moved;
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
    ScriptCommand second = c;
    second.finger = 2;
    in.Apply(second);  // a second finger is not seen
    InputSnapshot s;
    in.BuildFrame(s);
    EXPECT_EQ(s.touchCount(), 0);
    EXPECT_TRUE(s.buttonDown[kMouseLeft]);
    EXPECT_EQ(s.mousePosition, (Vec2{4, 5}));
    in.AdvanceFrame();
    c.phase = TouchPhase::Ended;
    in.Apply(c);
    in.BuildFrame(s);
    EXPECT_TRUE(s.buttonUp[kMouseLeft]);
    EXPECT_FALSE(s.buttonHeld[kMouseLeft]);
}

// Keys are held from the frame after `key down` until `key up`, with an edge
// on the frame each change is seen; every name reads back as its own key.
TEST(ScriptedInput, KeysStayHeldUntilLetGoWithOneFrameEdges) {
    Script script;
    std::string err;
    ASSERT_TRUE(
        ParseScript("key down Left\nkey down D\nkey up Left\nkey down W\n", "k", script, err))
        << err;
    ASSERT_EQ(script.commands.size(), 4u);
    EXPECT_EQ(script.commands[0].kind, ScriptCommand::KeyDown);
    EXPECT_EQ(script.commands[0].key, Key::Left);
    EXPECT_EQ(script.commands[2].kind, ScriptCommand::KeyUp);
    for (int k = 0; k < kKeyCount; ++k) {
        Key parsed;
        ASSERT_TRUE(KeyFromName(kKeyNames[k], parsed));
        EXPECT_EQ(static_cast<int>(parsed), k);
    }

    ScriptedInput in(Platform::Desktop);
    InputSnapshot s;
    in.Apply(script.commands[0]);
    in.Apply(script.commands[1]);
    in.BuildFrame(s);
    EXPECT_TRUE(s.GetKeyDown(Key::Left) && s.GetKey(Key::Left));
    EXPECT_TRUE(s.GetKeyDown(Key::D) && s.GetKey(Key::D));
    EXPECT_FALSE(s.GetKey(Key::Right));
    in.AdvanceFrame();
    in.BuildFrame(s);
    EXPECT_FALSE(s.GetKeyDown(Key::Left));
    EXPECT_TRUE(s.GetKey(Key::Left));
    in.Apply(script.commands[2]);
    in.Apply(script.commands[3]);
    in.BuildFrame(s);
    EXPECT_TRUE(s.GetKeyUp(Key::Left));
    EXPECT_FALSE(s.GetKey(Key::Left));
    EXPECT_TRUE(s.GetKey(Key::D));
    EXPECT_TRUE(s.GetKeyDown(Key::W));
    in.AdvanceFrame();
    in.BuildFrame(s);
    EXPECT_FALSE(s.GetKeyUp(Key::Left));
    EXPECT_TRUE(s.GetKey(Key::W));
}

// Each frame's raw events, recorded from a pipeline as a window reports
// them and replayed through the script, build the same snapshots frame by
// frame: several events of one pointer in a frame, a release and a press
// again within a frame, a tap within one frame, keys and the wheel.
TEST(ScriptRecorder, EveryFramesEventsReplayToTheSameSnapshots) {
    using K = InputEvent::Kind;
    auto mouse = [](K k, float x, float y, int b = kMouseLeft) {
        return InputEvent::Mouse(k, {x, y}, b);
    };
    auto finger = [](K k, int id, float x, float y) { return InputEvent::Finger(k, id, {x, y}); };
    auto key = [](K k, Key which) { return InputEvent::KeyEvent(k, which); };
    struct Case {
        Platform platform;
        std::vector<std::vector<InputEvent>> frames;
    };
    const Case cases[] = {
        {Platform::Desktop,
         {{mouse(K::MouseDown, 640, 300)},
          {},
          {mouse(K::MouseUp, 640, 300), mouse(K::MouseDown, 640, 300)},  // let go, pressed again
          {mouse(K::MouseMove, 200, 200), mouse(K::MouseMove, 180.5f, 210.25f)},
          {mouse(K::MouseUp, 180, 210), mouse(K::MouseDown, 10, 10), mouse(K::MouseUp, 12, 10)},
          {InputEvent::WheelEvent(1.5f), InputEvent::WheelEvent(-4), mouse(K::MouseDown, 5, 5, kMouseRight)},
          {key(K::KeyDown, Key::Up), key(K::KeyUp, Key::Up), key(K::KeyDown, Key::A)},
          {key(K::KeyUp, Key::A), key(K::KeyDown, Key::A), mouse(K::MouseUp, 5, 5, kMouseRight)},
          {}}},
        {Platform::Android,
         {{finger(K::TouchBegan, 1, 640, 300)},
          {finger(K::TouchMoved, 1, 600, 300), finger(K::TouchMoved, 1, 400, 300)},
          {finger(K::TouchBegan, 2, 100, 100), finger(K::TouchMoved, 2, 120, 100),
           finger(K::TouchEnded, 2, 130, 100)},  // a tap within one frame
          {finger(K::TouchEnded, 1, 400, 310), finger(K::TouchBegan, 1, 50, 60)},
          {finger(K::TouchMoved, 1, 55, 60), finger(K::TouchCancelled, 1, 56, 61)},
          {mouse(K::MouseMove, 3, 4)},
          {},
          {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(PlatformName(c.platform));
        InputPipeline window(c.platform == Platform::Desktop);
        ScriptRecorder rec;
        std::vector<InputSnapshot> seen;
        for (const auto& events : c.frames) {
            for (const InputEvent& e : events) window.Push(e);
            seen.emplace_back();
            window.Build(seen.back());
            rec.Record(window.FrameEvents(), 1.0 / 60, 1280, 720);
            window.EndFrame();
        }
        const std::string text = rec.Text();
        Script script;
        std::string err;
        ASSERT_TRUE(ParseScript(text, "rec", script, err)) << err;
        ScriptedInput in(c.platform);
        size_t frame = 0;
        auto check = [&] {
            InputSnapshot s;
            in.BuildFrame(s);
            ASSERT_LT(frame, seen.size());
            const InputSnapshot& want = seen[frame];
            SCOPED_TRACE("frame " + std::to_string(frame) + "\n" + text);
            EXPECT_EQ(s.mousePosition, want.mousePosition);
            EXPECT_EQ(s.mousePresent, want.mousePresent);
            EXPECT_EQ(s.mouseScrollDelta, want.mouseScrollDelta);
            for (int b = 0; b < 3; ++b) {
                EXPECT_EQ(s.buttonDown[b], want.buttonDown[b]) << b;
                EXPECT_EQ(s.buttonHeld[b], want.buttonHeld[b]) << b;
                EXPECT_EQ(s.buttonUp[b], want.buttonUp[b]) << b;
            }
            for (int k = 0; k < kKeyCount; ++k) {
                EXPECT_EQ(s.keyHeld[k], want.keyHeld[k]) << kKeyNames[k];
                EXPECT_EQ(s.keyDown[k], want.keyDown[k]) << kKeyNames[k];
                EXPECT_EQ(s.keyUp[k], want.keyUp[k]) << kKeyNames[k];
            }
            ASSERT_EQ(s.touchCount(), want.touchCount());
            for (int t = 0; t < s.touchCount(); ++t) {
                EXPECT_EQ(s.touches[t].fingerId, want.touches[t].fingerId);
                EXPECT_EQ(s.touches[t].phase, want.touches[t].phase);
                EXPECT_EQ(s.touches[t].position, want.touches[t].position);
                EXPECT_EQ(s.touches[t].deltaPosition, want.touches[t].deltaPosition);
            }
            in.AdvanceFrame();
            ++frame;
        };
        for (const ScriptCommand& sc : script.commands) {
            if (sc.kind == ScriptCommand::Frames)
                for (long long n = 0; n < sc.count; ++n) check();
            else if (sc.kind != ScriptCommand::Dt)
                in.Apply(sc);
        }
        EXPECT_EQ(frame, seen.size());
    }
}

}  // namespace
}  // namespace fy
