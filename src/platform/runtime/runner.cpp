// The run loop shared by the headless and window backends.
#include "platform/core/product.h"
#include "platform/runtime/runner.h"

#include <algorithm>

#include "platform/core/dump.h"
#include "platform/core/log.h"

namespace fy {

// Drives the run one frame at a time until a closed window, a quit, the frame limit or a script
// fault ends it. RunFrame gathers input, records it, ticks the engine and presents; Execute maps a
// script command to a direct action, to queued input or to calls of RunFrame. Both check stop_ and
// framesRun_ first, so once a run is over it stays over. With no limit set, the count of frames
// ends nothing. Finish comes last, since it writes the output files and works out the exit code.
bool Runner::LimitReached() const {
    return options_.frames && framesRun_ >= *options_.frames;
}

bool Runner::RunFrame() {
    if (stop_ || LimitReached()) return false;
    double dt = scriptDt_;
    // A window's measured time replaces the script's dt, even when a script supplies the input. A
    // stall of 2 seconds becomes a frame of 1/3 second. A closed window ends the run before the
    // tick, so that frame is neither recorded nor counted.
    if (window_) {
        if (!window_->PumpEvents(engine_, hasScript_)) {
            stop_ = true;
            return false;
        }
        dt = std::clamp(window_->FrameSeconds(), kMinFrameSeconds, kMaxFrameSeconds);
    }
    if (scripted_) scripted_->BuildFrame(engine_.input());
    // The recording holds the frame's raw events and exactly the frame time
    // the engine is given, so a replay builds the same input and advances
    // the same way.
    if (!options_.record.empty()) {
        static const std::vector<InputEvent> none;
        const std::vector<InputEvent>& events = scripted_ ? scripted_->pipeline().FrameEvents()
                                                : window_ ? window_->FrameEvents()
                                                          : none;
        recorder_.Record(events, dt, engine_.screen().width, engine_.screen().height);
    }
    engine_.Tick(dt);
    if (window_) window_->Present(engine_);
    if (scripted_) scripted_->AdvanceFrame();
    ++framesRun_;
    // A quit asked for during the tick takes effect here, after the frame was shown and counted.
    // The frame limit is not tested here: with a limit of 3 the third call still returns true and
    // the fourth returns false.
    if (engine_.app().quitRequested()) stop_ = true;
    return !stop_;
}

bool Runner::RunFrames(long long n) {
    for (long long k = 0; k < n; ++k)
        if (!RunFrame()) return false;
    return true;
}

void Runner::Begin() {
    // Without a window something must still build each frame's snapshot, so a headless run gets
    // scripted input even when it has no script. A window without a script leaves this null and
    // RunFrame uses the window's events.
    if (!scripted_ && (hasScript_ || options_.headless))
        scripted_ = std::make_unique<ScriptedInput>(engine_.app().platform);
}

bool Runner::Execute(const ScriptCommand& c) {
    // Commands are scripted input, also for a host that never called Run.
    if (!scripted_) scripted_ = std::make_unique<ScriptedInput>(engine_.app().platform);
    if (stop_ || LimitReached()) return false;
    switch (c.kind) {
        case ScriptCommand::Frames:
            // The result can be dropped because the return at the end of Execute tests the same
            // state. With a limit of 5, `frames 10` runs five frames and then Execute returns
            // false.
            RunFrames(c.count);
            break;
        case ScriptCommand::Dt:
            scriptDt_ = c.value;
            break;
        case ScriptCommand::Resize:
            engine_.screen().width = c.width;
            engine_.screen().height = c.height;
            break;
        case ScriptCommand::Screenshot:
            WriteScreenshot(c.text, &c);
            break;
        case ScriptCommand::Dump: {
            std::string reason;
            if (!WriteDump(engine_, c.text, reason))
                WriteFailed("the state dump", c.text, reason, &c);
            break;
        }
        case ScriptCommand::Button: {
            Vec2 centre;
            if (!engine_.hooks.findButton || !engine_.hooks.findButton(c.text, centre)) {
                PrintErrorLine(script_.path + ":" + std::to_string(c.line) + ": no button " +
                               c.text);
                // A missing button is a fault of the script: code 2 and an immediate stop, unlike
                // a failed write, which lets the script go on.
                code_ = 2;
                stop_ = true;
                break;
            }
            // Through the real pointer: a touch on android, the mouse
            // elsewhere, so the event system sees a press and release.
            if (engine_.app().platform == Platform::Android) {
                ScriptCommand t = c;
                t.kind = ScriptCommand::TouchCmd;
                t.finger = kButtonFinger;
                t.x = centre.x;
                t.y = centre.y;
                t.phase = TouchPhase::Began;
                scripted_->Apply(t);
                // The press needs a frame of its own, or the press and the release would both be
                // queued for the same one. If the run ends in that frame the release is never
                // queued.
                if (!RunFrame()) break;
                t.phase = TouchPhase::Ended;
                scripted_->Apply(t);
                RunFrame();
            } else {
                scripted_->MouseDown(kMouseLeft, centre);
                if (!RunFrame()) break;
                scripted_->MouseUp(kMouseLeft, centre);
                RunFrame();
            }
            break;
        }
        default:
            // Input commands only queue events here; the next frame that runs picks them up.
            scripted_->Apply(c);
            break;
    }
    return !stop_ && !LimitReached();
}

int Runner::Finish() {
    if (!options_.screenshot.empty()) WriteScreenshot(options_.screenshot, nullptr);
    std::string reason;
    if (!options_.dump.empty() && !WriteDump(engine_, options_.dump, reason))
        WriteFailed("the state dump", options_.dump, reason, nullptr);
    if (!options_.record.empty() && !recorder_.Save(options_.record, reason)) {
        LogLine(LogLevel::Error) << "Cannot write the recording " << options_.record;
        WriteFailed("the recording", options_.record, reason, nullptr);
    }
    Log::Flush();
    // Each output is tried even if one before it failed. A script fault outranks a failed write:
    // with both, max(2, 1) gives 2.
    return std::max(code_, writeFailed_ ? 1 : 0);
}

int Runner::Run() {
    Begin();
    if (hasScript_) {
        for (const ScriptCommand& c : script_.commands)
            if (!Execute(c)) break;
    } else {
        while (RunFrame()) {
        }
    }
    return Finish();
}

void Runner::WriteScreenshot(const std::string& path, const ScriptCommand* at) {
    // This text stands when no screenshot hook is set; a hook receives it by reference and can
    // replace it.
    std::string reason = "this run takes no screenshots";
    if (engine_.hooks.screenshot && engine_.hooks.screenshot(path, reason)) return;
    LogLine(LogLevel::Error) << "Cannot write the screenshot " << path;
    WriteFailed("the screenshot", path, reason, at);
}

void Runner::WriteFailed(const char* what, const std::string& path, const std::string& reason,
                         const ScriptCommand* at) {
    std::string where =
        at ? script_.path + ":" + std::to_string(at->line) + ": " : CommandPrefix();
    PrintErrorLine(where + "cannot write " + what + " '" + path + "': " + reason);
    writeFailed_ = true;
}

}  // namespace fy
