// Script reading, scripted input and recording.
#include "platform/script/script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/core/file_io.h"
#include "platform/core/log.h"
#include "platform/core/product.h"
#include "platform/runtime/options.h"

namespace fy {
namespace {

// Reads automation scripts, plays their input and writes a run back out as a script. ParseScript
// turns text into commands and checks each line as it goes; ScriptedInput turns the input commands
// into raw events on a pipeline; ScriptRecorder turns a frame's raw events back into lines. Reader
// and recorder share one grammar, so a name, range or number format changed in one must still suit
// the other. The limit on touches is checked while reading, by feeding the touches to a pipeline
// of the same kind that playing uses.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> w;
    std::istringstream in(line);
    std::string s;
    while (in >> s) w.push_back(s);
    return w;
}

// The range is checked on the double, before it is narrowed to float. A refused word leaves `out`
// as it was.
bool Coord(const std::string& s, float& out) {
    double d;
    if (!ParseDouble(s, d) || std::fabs(d) > 1e7) return false;
    out = static_cast<float>(d);
    return true;
}

// This must know each name the recorder writes, and that includes middle.
bool ButtonName(const std::string& s, int& b) {
    if (s == "left")
        b = kMouseLeft;
    else if (s == "right")
        b = kMouseRight;
    else if (s == "middle")
        b = kMouseMiddle;
    else
        return false;
    return true;
}

// Both spellings of cancelled are read; the recorder writes the one with two l's.
bool PhaseName(const std::string& s, TouchPhase& p) {
    if (s == "began")
        p = TouchPhase::Began;
    else if (s == "moved")
        p = TouchPhase::Moved;
    else if (s == "stationary")
        p = TouchPhase::Stationary;
    else if (s == "ended")
        p = TouchPhase::Ended;
    else if (s == "cancelled" || s == "canceled")
        p = TouchPhase::Canceled;
    else
        return false;
    return true;
}

// The touches a script holds, as the scripted input will hold them: a
// finger is down from any line that is not its end, and one that ends or
// is cancelled still counts in the frame it lifts in (that frame's input
// holds it) and is free after it. A script's touches depend only on its own
// lines, so the count is known as it is read.
// The touches a script holds, counted the way its input is played: the
// same pipeline, fed the script's touch lines, a frame at each `frames`.
class FingerCount {
public:
    // False when the finger makes one too many.
    bool Touch(int finger, TouchPhase phase) {
        // The position is left empty because only the finger and its phase matter to the count.
        // Applying at once makes the count current, so the fault is reported on the line that
        // caused it: 20 touches pass and the 21st fails.
        pipeline_.Push(InputEvent::Touch(phase, finger, {}));
        pipeline_.ApplyPending();
        return pipeline_.touchCount() <= kMaxScriptTouches;
    }
    // `frames` frames pass; false when held-back events make one too many.
    bool Frames(long long frames) {
        InputSnapshot scratch;
        for (long long k = 0; k < frames; ++k) {
            pipeline_.Build(scratch);
            pipeline_.EndFrame();
            // Events held back from the frame just ended come in now and can add a touch, so the
            // count is tested again after each frame.
            pipeline_.ApplyPending();
            if (pipeline_.touchCount() > kMaxScriptTouches) return false;
            // This keeps a huge count cheap: `frames 1000000` with nothing held back stops after
            // the second pass. The first pass never stops the loop, so a finger that lifted gets
            // its frame played out.
            if (!pipeline_.HasHeldBack() && k > 0) break;  // nothing changes from here on
        }
        return true;
    }

private:
    // ScriptedInput passes true here for the desktop and false otherwise. The parser is not told
    // the platform, so it counts touches as touches, and the limit holds for a desktop run too.
    InputPipeline pipeline_{false};
};

}  // namespace

// The output is reset first and filled line by line, so after a fault it still holds the commands
// read before it; use it only when this returns true. Text with no commands is a valid script.
bool ParseScript(const std::string& text, const std::string& path, Script& out,
                 std::string& error) {
    out.path = path;
    out.commands.clear();
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    FingerCount fingers;
    const std::string tooMany =
        "more than " + std::to_string(kMaxScriptTouches) + " touches down at once";
    while (std::getline(in, raw)) {
        // Blank and comment lines count too, so the number in an error matches the line in the
        // file.
        ++lineNo;
        auto hash = raw.find('#');
        // The cut is made wherever the # stands, and words are split at white space, so a button
        // or file name can hold neither. The carriage return of a Windows line ending counts as
        // white space and drops out.
        std::string line = hash == std::string::npos ? raw : raw.substr(0, hash);
        auto w = Words(line);
        if (w.empty()) continue;
        auto fail = [&](const std::string& why) {
            error = path + ":" + std::to_string(lineNo) + ": " + why;
            return false;
        };
        ScriptCommand c;
        c.line = lineNo;
        const std::string& cmd = w[0];
        // The count must match exactly, so surplus words are a fault. Test it before reading w[1]
        // and beyond: the && and || chains below rely on it to stay inside the vector. `mouse down
        // left 10 20` has args(4), five words in all.
        auto args = [&](size_t n) { return w.size() == n + 1; };
        if (cmd == "frames") {
            long long n;
            if (!args(1) || !ParseInt(w[1], n) || n < 0)
                return fail("frames needs one whole number");
            c.kind = ScriptCommand::Frames;
            c.count = n;
            // A long wait can fail as well, since events held back from earlier lines are applied
            // as the frames pass. `frames 0` is accepted and runs nothing.
            if (!fingers.Frames(n)) return fail(tooMany);
        } else if (cmd == "dt") {
            // The range has to cover what the recorder writes for a window, whose frames last from
            // one microsecond to a third of a second.
            if (!args(1) || !ParseDouble(w[1], c.value) || c.value <= 0 || c.value > 10)
                return fail("dt needs a positive number of seconds");
            c.kind = ScriptCommand::Dt;
        } else if (cmd == "mouse") {
            if (w.size() < 2) return fail("mouse needs move, down or up");
            if (w[1] == "move") {
                if (!args(3) || !Coord(w[2], c.x) || !Coord(w[3], c.y))
                    return fail("mouse move needs X Y");
                c.kind = ScriptCommand::MouseMove;
            } else if (w[1] == "down" || w[1] == "up") {
                if (!args(4) || !ButtonName(w[2], c.button) || !Coord(w[3], c.x) ||
                    !Coord(w[4], c.y))
                    return fail("mouse " + w[1] + " needs left|right X Y");
                c.kind = w[1] == "down" ? ScriptCommand::MouseDown : ScriptCommand::MouseUp;
            } else {
                return fail("unknown mouse action '" + w[1] + "'");
            }
        } else if (cmd == "wheel") {
            if (!args(1) || !ParseDouble(w[1], c.value) || std::fabs(c.value) > kMaxWheelDelta)
                return fail("wheel needs one number from -10000 to 10000");
            c.kind = ScriptCommand::Wheel;
        } else if (cmd == "touch") {
            long long id;
            // The upper bound keeps the cast to int exact. It must stay above kButtonFinger: a
            // button press recorded on android is written as touch lines with the id 9000.
            if (!args(4) || !ParseInt(w[1], id) || id < 0 || id > 1000000 ||
                !PhaseName(w[2], c.phase) || !Coord(w[3], c.x) || !Coord(w[4], c.y))
                return fail("touch needs ID began|moved|stationary|ended|cancelled X Y");
            c.kind = ScriptCommand::TouchCmd;
            c.finger = static_cast<int>(id);
            if (!fingers.Touch(c.finger, c.phase)) return fail(tooMany);
        } else if (cmd == "key") {
            if (!args(2) || (w[1] != "down" && w[1] != "up") || !KeyFromName(w[2], c.key))
                return fail("key needs down|up Left|Right|Up|Down|A|D|W|S|P|Period");
            c.kind = w[1] == "down" ? ScriptCommand::KeyDown : ScriptCommand::KeyUp;
        } else if (cmd == "button") {
            if (!args(1)) return fail("button needs one object name");
            c.kind = ScriptCommand::Button;
            c.text = w[1];
            // Its press and release: on android a finger of its own, down
            // for the first frame and lifting in the second.
            if (!fingers.Touch(kButtonFinger, TouchPhase::Began))
                return fail("button presses with a finger: " + tooMany);
            if (!fingers.Frames(1)) return fail("button presses with a finger: " + tooMany);
            // The result is not tested here because the frame played next checks the count again.
            fingers.Touch(kButtonFinger, TouchPhase::Ended);
            if (!fingers.Frames(1)) return fail("button presses with a finger: " + tooMany);
        } else if (cmd == "resize") {
            long long a, b;
            if (!args(2) || !ParseInt(w[1], a) || !ParseInt(w[2], b) || a < 1 || b < 1 ||
                a > 16384 || b > 16384)
                return fail("resize needs W H in pixels");
            c.kind = ScriptCommand::Resize;
            c.width = static_cast<int>(a);
            c.height = static_cast<int>(b);
        } else if (cmd == "screenshot" || cmd == "dump") {
            if (!args(1)) return fail(cmd + " needs one file name");
            c.kind = cmd == "dump" ? ScriptCommand::Dump : ScriptCommand::Screenshot;
            c.text = w[1];
        } else {
            return fail("unknown command '" + cmd + "'");
        }
        out.commands.push_back(std::move(c));
    }
    return true;
}

bool LoadScript(const std::string& path, Script& out, std::string& error) {
    std::string text, reason;
    if (!ReadFileBounded(path, kMaxScriptBytes, text, reason)) {
        // No line was reached, so 0 stands in for the number and the error keeps its FILE:LINE
        // form.
        error = path + ":0: cannot read the script: " + reason;
        return false;
    }
    return ParseScript(text, path, out, error);
}

// Like the other calls that push an event, this only queues it; the snapshot changes when
// BuildFrame runs.
void ScriptedInput::MouseMove(Vec2 at) {
    pipeline_.Push(InputEvent::Mouse(InputEvent::Kind::MouseMove, at));
}

void ScriptedInput::MouseDown(int b, Vec2 at) {
    pipeline_.Push(InputEvent::Mouse(InputEvent::Kind::MouseDown, at, b));
}

void ScriptedInput::MouseUp(int b, Vec2 at) {
    pipeline_.Push(InputEvent::Mouse(InputEvent::Kind::MouseUp, at, b));
}

void ScriptedInput::KeyDown(Key k) {
    pipeline_.Push(InputEvent::KeyEvent(InputEvent::Kind::KeyDown, k));
}

void ScriptedInput::KeyUp(Key k) {
    pipeline_.Push(InputEvent::KeyEvent(InputEvent::Kind::KeyUp, k));
}

void ScriptedInput::Finger(int finger, TouchPhase phase, Vec2 at) {
    if (platform_ == Platform::Desktop) {
        // A touch screen on the desktop is a mouse: the first finger down
        // drives the left button, other fingers are not seen.
        if (phase == TouchPhase::Began && mouseFinger_ < 0) {
            mouseFinger_ = finger;
            MouseDown(kMouseLeft, at);
        } else if (finger == mouseFinger_) {
            if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
                MouseUp(kMouseLeft, at);
                mouseFinger_ = -1;
            } else {
                // A second `began` from the driving finger also lands here and moves the mouse
                // without a new press.
                MouseMove(at);
            }
        }
        return;
    }
    pipeline_.Push(InputEvent::Touch(phase, finger, at));
}

void ScriptedInput::Apply(const ScriptCommand& c) {
    Vec2 at{c.x, c.y};
    switch (c.kind) {
        case ScriptCommand::MouseMove:
            MouseMove(at);
            break;
        case ScriptCommand::MouseDown:
            MouseDown(c.button, at);
            break;
        case ScriptCommand::MouseUp:
            MouseUp(c.button, at);
            break;
        case ScriptCommand::Wheel:
            // Each line is inside the range and so is the frame's sum.
            pipeline_.Push(InputEvent::WheelEvent(static_cast<float>(c.value)));
            break;
        case ScriptCommand::KeyDown:
            KeyDown(c.key);
            break;
        case ScriptCommand::KeyUp:
            KeyUp(c.key);
            break;
        case ScriptCommand::TouchCmd:
            Finger(c.finger, c.phase, at);
            break;
        // The remaining kinds are not input; Runner::Execute handles them itself.
        default:
            break;
    }
}

// Positions and wheel steps are floats in the events, so they are written as floats.
static std::string Num(double v) {
    std::string s;
    AppendFloat(s, static_cast<float>(v));
    return s;
}

static std::string NumExact(double v) {
    char buf[40];
    // Seventeen significant digits bring any double back unchanged, so the replay ticks with the
    // very same dt. 0.1 is written as 0.10000000000000001.
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

void ScriptRecorder::FlushIdle() {
    // Frames that added no commands are gathered into a single line; with none waiting, nothing is
    // written.
    if (idle_ > 0) lines_.push_back("frames " + std::to_string(idle_));
    idle_ = 0;
}

// Commands are written only for what changed. Take four frames at a dt of 0.5 and 1280 by 720,
// with one mouse move in the fourth: the text is `dt 0.5`, `frames 3`, the mouse move, `frames 1`.
void ScriptRecorder::Record(const std::vector<InputEvent>& events, double dt, int width,
                            int height) {
    std::vector<std::string> cmds;
    if (first_ || dt != dt_) cmds.push_back("dt " + NumExact(dt));
    // The first frame is compared with 1280 by 720, so a replay has to start at that size for the
    // missing resize line to be right.
    if (first_ ? (width != 1280 || height != 720) : (width != w_ || height != h_))
        cmds.push_back("resize " + std::to_string(width) + " " + std::to_string(height));
    static const char* buttons[3] = {"left", "right", "middle"};
    static const char* phases[5] = {"began", "moved", "stationary", "ended", "cancelled"};
    using K = InputEvent::Kind;
    for (const InputEvent& e : events) {
        const std::string at = " " + Num(e.position.x) + " " + Num(e.position.y);
        switch (e.kind) {
            case K::MouseMove:
                cmds.push_back("mouse move" + at);
                break;
            case K::MouseDown:
            case K::MouseUp:
                // A button outside the table has no name in a script and is left out. This break
                // leaves the switch, and the loop goes on with the next event.
                if (e.button < 0 || e.button >= 3) break;
                cmds.push_back(std::string(e.kind == K::MouseDown ? "mouse down " : "mouse up ") +
                               buttons[e.button] + at);
                break;
            case K::Wheel:
                if (e.wheel != 0) cmds.push_back("wheel " + Num(e.wheel));
                break;
            case K::KeyDown:
            case K::KeyUp:
                cmds.push_back(std::string(e.kind == K::KeyDown ? "key down " : "key up ") +
                               KeyName(e.key));
                break;
            default: {
                // The distance from TouchBegan is the index into `phases`, so the touch kinds must
                // stay in a row in that table's order: three past TouchBegan is `ended`. A new
                // kind of event needs its own case, or it would land here.
                const int phase = static_cast<int>(e.kind) - static_cast<int>(K::TouchBegan);
                cmds.push_back("touch " + std::to_string(e.finger) + " " + phases[phase] + at);
                break;
            }
        }
    }
    dt_ = dt;
    w_ = width;
    h_ = height;
    first_ = false;
    if (!cmds.empty()) {
        // The earlier frames must be written before this frame's commands, because commands
        // describe the frame that follows them. Only then is this frame itself counted as waiting.
        FlushIdle();
        for (auto& c : cmds) lines_.push_back(c);
    }
    ++idle_;
}

std::string ScriptRecorder::Text() const {
    std::string s = "# recorded by " + Product().command + " --record\n";
    for (auto& l : lines_) s += l + "\n";
    // The frames still waiting are added to the text but stay in the count, so this can be called
    // at any point and recording can go on.
    if (idle_ > 0) s += "frames " + std::to_string(idle_) + "\n";
    return s;
}

bool ScriptRecorder::Save(const std::string& path, std::string& reason) const {
    std::string t = Text();
    // A recording its own reader would refuse is no recording.
    if (t.size() > kMaxScriptBytes) {
        reason = "larger than the " + std::to_string(kMaxScriptBytes) + " bytes a script may be";
        return false;
    }
    return WriteFileChecked(path, t, reason);
}

bool ScriptRecorder::Save(const std::string& path) const {
    std::string reason;
    return Save(path, reason);
}

}  // namespace fy
