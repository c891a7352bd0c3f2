// The run loop both backends share, and the one owner of the frame time:
// each frame it gathers the input (from the script, or from the window),
// picks the frame's length (the script's `dt` or --dt when headless, the
// window's measured time in a window), hands exactly that to Engine::Tick
// and to the recorder, and at the end writes the screenshot, dump and
// recording. One call of RunFrame runs one frame and never waits, so a
// browser can drive the same loop once per animation frame.
#pragma once

#include <memory>
#include <string>

#include "platform/script/script.h"
#include "platform/core/engine.h"
#include "platform/runtime/options.h"
#include "platform/runtime/window_backend.h"

namespace fy {

class Runner {
public:
    // The longest frame a window may report: after a stall (a dragged
    // window, a debugger) the game takes one long frame, not a leap.
    static constexpr double kMaxFrameSeconds = 1.0 / 3.0;
    // The shortest: a frame the clock saw take no time still moves time on,
    // as every scripted frame must (`dt` is positive), so its recording
    // reads back.
    static constexpr double kMinFrameSeconds = 1e-6;

    Runner(Engine& engine, const Options& options)
        : engine_(engine), options_(options), scriptDt_(options.dt) {}
    void SetWindow(WindowBackend* window) { window_ = window; }
    void SetScript(Script script) {
        script_ = std::move(script);
        hasScript_ = true;
    }
    // Exit code: 0, 2 for a script fault found while running, 1 when an
    // output could not be written (each failure is one line on stderr).
    // Run() is Execute for each command of the script (or frames until the
    // run is over), then Finish.
    int Run();
    // One script command, as Run plays it: a host that writes its script as
    // it goes (the fuzzer) plays each line through here. False once the run
    // is over.
    bool Execute(const ScriptCommand& command);
    // Writes the screenshot, dump and recording the options ask for; the
    // exit code.
    int Finish();
    // One frame; false once the run is over (frame limit, closed window,
    // quit). Run() calls it; a host that owns the loop may call it instead.
    bool RunFrame();
    long long framesRun() const { return framesRun_; }
    // The frame time headless frames run at: --dt, then the script's `dt`.
    double scriptDt() const { return scriptDt_; }

private:
    void Begin();
    bool RunFrames(long long n);
    bool LimitReached() const;
    // `at` is the script line that asked for the file, or null for a flag.
    void WriteScreenshot(const std::string& path, const ScriptCommand* at);
    void WriteFailed(const char* what, const std::string& path, const std::string& reason,
                     const ScriptCommand* at);

    Engine& engine_;
    const Options& options_;
    WindowBackend* window_ = nullptr;
    Script script_;
    bool hasScript_ = false;
    double scriptDt_;
    std::unique_ptr<ScriptedInput> scripted_;
    ScriptRecorder recorder_;
    long long framesRun_ = 0;
    bool stop_ = false;
    bool writeFailed_ = false;
    int code_ = 0;
};

}  // namespace fy
