// Runs the game: loads the first scene, feeds each frame its input (from the
// script, or from a window backend), ticks the engine, and writes the
// screenshot, dump and recording at the end.
#pragma once

#include <memory>
#include <string>

#include "platform/runtime/options.h"
#include "platform/backend/headless/script.h"
#include "platform/core/engine.h"

namespace fy {

// A window: fills the input snapshot from its events and shows frames.
class WindowBackend {
public:
    virtual ~WindowBackend() = default;
    // False once the window was closed. With `scripted` the script owns the
    // pointer; the window still reports resizes and closing.
    virtual bool PumpEvents(Engine& engine, bool scripted) = 0;
    // Seconds since the previous frame.
    virtual double FrameSeconds() = 0;
    virtual void Present(Engine& engine) = 0;
};

class Runner {
public:
    Runner(Engine& engine, const Options& options) : engine_(engine), options_(options) {}
    void SetWindow(WindowBackend* window) { window_ = window; }
    void SetScript(Script script) { script_ = std::move(script); hasScript_ = true; }
    // Exit code: 0, or 2 for a script fault found while running.
    int Run();

private:
    bool RunFrames(long long n);
    bool RunFrame();
    bool LimitReached() const;

    Engine& engine_;
    const Options& options_;
    WindowBackend* window_ = nullptr;
    Script script_;
    bool hasScript_ = false;
    std::unique_ptr<ScriptedInput> scripted_;
    ScriptRecorder recorder_;
    long long framesRun_ = 0;
    bool stop_ = false;
};

}  // namespace fy
