// Automation scripts: one command a line, '#' starts a comment. Input
// commands describe the next frame; `frames N` runs N frames; `button NAME`
// runs two frames, the press and the release.
#pragma once

#include <string>
#include <vector>

#include "platform/app/application.h"
#include "platform/input/input.h"
#include "platform/input/input_pipeline.h"

namespace fy {

struct ScriptCommand {
    enum Kind {
        Frames,
        Dt,
        MouseMove,
        MouseDown,
        MouseUp,
        Wheel,
        TouchCmd,
        KeyDown,
        KeyUp,
        Button,
        Resize,
        Screenshot,
        Dump
    };
    Kind kind = Frames;
    int line = 0;
    long long count = 0;  // frames
    double value = 0;     // dt, wheel
    float x = 0, y = 0;
    int button = 0;  // mouse button
    Key key = Key::Left;
    int finger = 0;
    TouchPhase phase = TouchPhase::Began;
    int width = 0, height = 0;
    std::string text;  // button name or file
};

struct Script {
    std::string path;
    std::vector<ScriptCommand> commands;
};

// The largest script read, in bytes. Sixteen MiB holds a recording of about
// three hours of input that changes every frame at 60 frames a second, far
// beyond any test or replay, while a file of tiny lines ("dt 1") parses to
// a few hundred MB at most; a device that never ends (/dev/zero) or a
// mistaken file stops here instead of growing memory without bound.
constexpr size_t kMaxScriptBytes = size_t{16} << 20;

// The most touches a script may hold down at once: as many as a phone has
// fingers. A finger that lifts counts until the end of the frame it lifts
// in; `button NAME` holds one for its press.
constexpr int kMaxScriptTouches = 20;

// The finger `button NAME` presses with on android.
constexpr int kButtonFinger = 9000;

// False with "FILE:LINE: fault" in `error`.
bool ParseScript(const std::string& text, const std::string& path, Script& out, std::string& error);
bool LoadScript(const std::string& path, Script& out, std::string& error);

// Turns script commands into the raw input events of the next frame, on
// the same pipeline the window's events go through. On the desktop platform
// a scripted touch drives the mouse, as a touch screen does there; on
// android touches stay touches.
class ScriptedInput {
public:
    explicit ScriptedInput(Platform platform)
        : platform_(platform), pipeline_(platform == Platform::Desktop) {}
    void Apply(const ScriptCommand& c);
    void MouseDown(int button, Vec2 at);
    void MouseUp(int button, Vec2 at);
    void MouseMove(Vec2 at);
    void KeyDown(Key k);
    void KeyUp(Key k);
    void Finger(int finger, TouchPhase phase, Vec2 at);
    // The next frame's snapshot; AdvanceFrame after the frame ran.
    void BuildFrame(InputSnapshot& out) { pipeline_.Build(out); }
    void AdvanceFrame() { pipeline_.EndFrame(); }
    const InputPipeline& pipeline() const { return pipeline_; }

private:
    Platform platform_;
    InputPipeline pipeline_;
    int mouseFinger_ = -1;  // desktop: the finger that drives the mouse
};

// Writes a script that replays the input of a run frame by frame: each
// frame's raw events as they were reported, so the replay builds the same
// snapshots whatever happened within a frame.
class ScriptRecorder {
public:
    void Record(const std::vector<InputEvent>& events, double dt, int width, int height);
    std::string Text() const;
    // False with the reason: the system's words, or a recording too large
    // for the script reader.
    bool Save(const std::string& path, std::string& reason) const;
    bool Save(const std::string& path) const;

private:
    void FlushIdle();
    std::vector<std::string> lines_;
    long long idle_ = 0;
    bool first_ = true;
    double dt_ = 0;
    int w_ = 0, h_ = 0;
};

}  // namespace fy
