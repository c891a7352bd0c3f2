// The command line's run.
#include "platform/runtime/app.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "platform/backend/headless/script.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/runtime/modules.h"
#include "platform/runtime/options.h"
#include "platform/runtime/runner.h"

namespace fy {

int RunApp(int argc, char** argv, const AppDescription& app) {
    Options options;
    options.scene = app.firstScene;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    Script script;
    if (!options.script.empty() && !LoadScript(options.script, script, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (!SceneRegistry::Find(options.scene)) {
        std::fprintf(stderr, "flopyard: unknown scene '%s'\n", options.scene.c_str());
        return 2;
    }

    FileLogSink fileLog;
    if (!options.log.empty()) {
        if (!fileLog.Open(options.log)) {
            std::fprintf(stderr, "flopyard: cannot write the log file '%s'\n", options.log.c_str());
            return 2;
        }
        Log::AddSink(&fileLog);
    }

    EngineConfig config;
    config.frameTime = options.dt;
    config.platform = options.platform;
    config.width = options.width;
    config.height = options.height;
    config.project = app.project;
    config.seed =
        options.seed ? *options.seed
        : options.headless
            ? 1
            : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());

    int code = 0;
    {
        Engine engine(config);
        std::unique_ptr<WindowBackend> window = InstallModules(engine, options);
        if (!options.headless && !window) {
            code = 1;
        } else {
            Runner runner(engine, options);
            runner.SetWindow(window.get());
            if (!options.script.empty()) runner.SetScript(std::move(script));
            if (app.prepare) app.prepare(engine);
            engine.LoadSceneNow(options.scene);
            code = runner.Run();
        }
    }
    Log::Flush();
    Log::RemoveSink(&fileLog);
    return code;
}

}  // namespace fy
