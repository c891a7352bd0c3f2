// Plays script lines into an engine frame by frame, the way the runner
// does (input commands shape the next frame, `frames N` runs N), so a test
// can look and change things between frames while a press lasts.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/script/script.h"
#include "platform/core/engine.h"

namespace fy::test {

struct ScriptFeeder {
    Engine& e;
    ScriptedInput input;

    explicit ScriptFeeder(Engine& engine) : e(engine), input(engine.app().platform) {}

    // Input, `dt` and `frames` lines; other commands are not for this.
    void Run(const std::string& text) {
        Script script;
        std::string error;
        ASSERT_TRUE(ParseScript(text, "feed.script", script, error)) << error;
        for (const ScriptCommand& c : script.commands) {
            if (c.kind == ScriptCommand::Frames) {
                for (long long k = 0; k < c.count; ++k) Frame();
            } else if (c.kind == ScriptCommand::Dt) {
                e.SetFrameTime(c.value);
            } else {
                input.Apply(c);
            }
        }
    }
    void Frame() {
        input.BuildFrame(e.input());
        e.Tick();
        input.AdvanceFrame();
    }
};

}  // namespace fy::test
