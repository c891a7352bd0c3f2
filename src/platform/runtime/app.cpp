// The command line's run.
#include "platform/runtime/app.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "platform/backend/headless/script.h"
#include "platform/core/engine.h"
#include "platform/core/file_io.h"
#include "platform/core/log.h"
#include "platform/runtime/modules.h"
#include "platform/runtime/options.h"
#include "platform/runtime/runner.h"

namespace fy {

namespace {

// Every output the run will write, checked before the first frame so that a
// missing or read-only folder stops the run at once (exit 2) instead of
// after it. A device that fills up can only be found by writing.
bool OutputsWritable(const Options& options, const Script& script) {
    std::string reason;
    struct Output {
        const std::string& path;
        const char* what;
    } outputs[] = {{options.dump, "the state dump"},
                   {options.screenshot, "the screenshot"},
                   {options.record, "the recording"}};
    for (const Output& o : outputs) {
        if (o.path.empty() || CanWriteFile(o.path, reason)) continue;
        PrintErrorLine(std::string("flopyard: cannot write ") + o.what + " '" + o.path +
                       "': " + reason);
        return false;
    }
    for (const ScriptCommand& c : script.commands) {
        if (c.kind != ScriptCommand::Dump && c.kind != ScriptCommand::Screenshot) continue;
        if (CanWriteFile(c.text, reason)) continue;
        PrintErrorLine(script.path + ":" + std::to_string(c.line) + ": cannot write " +
                       (c.kind == ScriptCommand::Dump ? "the state dump" : "the screenshot") +
                       " '" + c.text + "': " + reason);
        return false;
    }
    return true;
}

}  // namespace

EngineConfig MakeEngineConfig(const Options& options, const AppDescription& app) {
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
    return config;
}

int RunApp(int argc, char** argv, const AppDescription& app) {
    Options options;
    options.scene = app.firstScene;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        PrintErrorLine(error);
        return 2;
    }
    if (options.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    Script script;
    if (!options.script.empty() && !LoadScript(options.script, script, error)) {
        PrintErrorLine(error);
        return 2;
    }
    if (!SceneRegistry::Find(options.scene)) {
        PrintErrorLine("flopyard: unknown scene '" + options.scene + "'");
        return 2;
    }
    // With no window to close, nothing else would ever end the run.
    if (options.headless && !options.frames && options.script.empty()) {
        PrintErrorLine(
            "flopyard: --headless needs --frames N or --script FILE, or it runs forever");
        return 2;
    }
    if (!OutputsWritable(options, script)) return 2;

    FileLogSink fileLog;
    if (!options.log.empty()) {
        if (!fileLog.Open(options.log)) {
            PrintErrorLine("flopyard: cannot write the log file '" + options.log +
                           "': " + fileLog.failure());
            return 2;
        }
        Log::AddSink(&fileLog);
    }

    int code = 0;
    {
        Engine engine(MakeEngineConfig(options, app));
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
    // The log's first failed write (a full device) is its one line, after
    // the run: the lines that could not be written are gone either way.
    if (!options.log.empty() && !fileLog.Close()) {
        PrintErrorLine("flopyard: cannot write the log file '" + options.log +
                       "': " + fileLog.failure());
        code = std::max(code, 1);
    }
    return code;
}

}  // namespace fy
