// The whole game, headless, as the command line builds it: every scene
// registered, every engine module installed, the game's start-up (its
// sounds, the interface's click, the impact sounds), one scene loaded, and scripts
// played through the runner as `--script` does. The log is captured.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/game_app.h"
#include "platform/script/script.h"
#include "platform/core/engine_all.h"
#include "platform/runtime/modules.h"
#include "platform/runtime/runner.h"
#include "scenes/register.h"
#include "support/game_config.h"

namespace fy::test {

struct HeadlessGame {
    MemoryLogSink log;
    Options options;
    std::unique_ptr<Engine> e;

    explicit HeadlessGame(const std::string& scene, int w = 1280, int h = 720,
                          Platform platform = Platform::Desktop) {
        RegisterAllScenes();
        SetProduct(GameApp().product);
        options.headless = true;
        options.width = w;
        options.height = h;
        options.platform = platform;
        EngineConfig config = GameConfig();
        config.width = w;
        config.height = h;
        config.platform = platform;
        e = std::make_unique<Engine>(config);
        InstallModules(*e, options);
        GameApp().prepare(*e);
        EXPECT_TRUE(e->LoadSceneNow(scene));
    }
    // Plays `text` as a script file; the runner's exit code.
    int Play(const std::string& text, const char* file = "test.script") {
        Script script;
        std::string error;
        EXPECT_TRUE(ParseScript(text, file, script, error)) << error;
        Runner runner(*e, options);
        runner.SetScript(std::move(script));
        return runner.Run();
    }
    // Frames until `s` more seconds of game time have passed.
    void Seconds(float s) {
        float until = e->time() + s;
        while (e->time() + 1e-4f < until) e->Tick();
    }
    Scene& scene() { return *e->scene(); }
};

}  // namespace fy::test
