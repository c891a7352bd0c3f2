// The command line's run.
#include "platform/core/product.h"
#include "platform/runtime/app.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/backends/sdl/sdl_window.h"
#include "platform/script/script.h"
#include "platform/core/engine.h"
#include "platform/core/file_io.h"
#include "platform/core/log.h"
#include "platform/runtime/modules.h"
#include "platform/runtime/options.h"
#include "platform/runtime/runner.h"

namespace fy {

namespace {

const char* LineOutputName(const ScriptCommand& c) {
    return c.kind == ScriptCommand::Dump ? "the state dump" : "the screenshot";
}

// Whether the kept file can be replaced as the game replaces it
// (ReplaceFileChecked): a regular file, or none yet, in a folder where a
// new file may be made and renamed.
bool CanReplaceTarget(const WriteTarget& target, std::string& reason) {
    if (!target.exists) return true;  // CanWriteTarget checks its folder
    if (!target.regular) {
        reason = target.folder ? ErrnoText(EISDIR) : "not a regular file";
        return false;
    }
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(target.path, ec);
    if (ec) {
        reason = ErrnoText(ec.value());
        return false;
    }
    if (::access(real.parent_path().c_str(), W_OK | X_OK) != 0) {
        reason = ErrnoText(errno);
        return false;
    }
    return true;
}

// Whether writing both would make one file of two things the run was asked
// to keep apart. A device or a pipe (/dev/null, /dev/stdout) replaces
// nothing, so outputs may share one; nothing may write into the script.
bool Collide(const WriteTarget& a, const WriteTarget& b, bool oneIsTheScript) {
    if (!SameFile(a, b)) return false;
    return oneIsTheScript || !a.exists || a.regular;
}

// Every output the run will write, checked before the first frame, each
// fault one line and exit 2:
// - its folder must be there and may be written, so that a missing or
//   read-only folder stops the run at once instead of after it (a device
//   that fills up can only be found by writing);
// - no output may land on the script, whatever name or link reaches it;
// - the outputs the flags name may not land on each other: all are written
//   at the end (the log all through the run), so one would replace or
//   garble another;
// - a script's `dump` and `screenshot` lines write at their moment and may
//   name one file again, as each other or as --dump, --screenshot or
//   --record, which are written after them; not as the log, which is open
//   all through the run.
// - the yard file (--yard) is both: read at the start and replaced by a
//   new file renamed over it whenever the player keeps the yard, so it must
//   be a regular file (or none yet) in a folder that may be written, and
//   nothing else may land on it, not even a script's line.
// The log's folder is checked by its open, which comes next.
bool OutputsWritableAndApart(const Options& options, const Script& script) {
    struct Output {
        const std::string& path;
        const char* what;
        WriteTarget target{};
        bool known = false;
    };
    // In the order the writability of the flags has always been reported.
    Output flags[] = {{options.dump, "the state dump"},
                      {options.screenshot, "the screenshot"},
                      {options.record, "the recording"},
                      {options.log, "the log file"},
                      {options.yard, "the yard file"}};
    const Output& log = flags[3];
    const Output& yard = flags[4];
    std::string reason;
    for (Output& o : flags) {
        if (o.path.empty()) continue;
        o.known = ResolveWriteTarget(o.path, o.target, reason);
        if (&o == &log) continue;
        if (o.known && &o == &yard && !CanReplaceTarget(o.target, reason)) o.known = false;
        if (o.known && CanWriteTarget(o.target, reason)) continue;
        PrintErrorLine(CommandPrefix() + "cannot write " + o.what + " '" + o.path +
                       "': " + reason);
        return false;
    }
    // A long script names the same few files again and again: each name is
    // looked up once, at its first line, which is the line a fault names.
    struct Named {
        const ScriptCommand* first;
        WriteTarget target;
    };
    std::vector<Named> named;
    std::unordered_map<std::string_view, size_t> seen;
    for (const ScriptCommand& c : script.commands) {
        if (c.kind != ScriptCommand::Dump && c.kind != ScriptCommand::Screenshot) continue;
        if (!seen.try_emplace(c.text, named.size()).second) continue;
        WriteTarget t;
        if (ResolveWriteTarget(c.text, t, reason) && CanWriteTarget(t, reason)) {
            named.push_back({&c, std::move(t)});
            continue;
        }
        PrintErrorLine(script.path + ":" + std::to_string(c.line) + ": cannot write " +
                       LineOutputName(c) + " '" + c.text + "': " + reason);
        return false;
    }

    auto clash = [](const std::string& where, const char* what, const std::string& path,
                    const char* otherWhat, const std::string& otherPath) {
        PrintErrorLine(where + what + " '" + path + "' is the same file as " + otherWhat + " '" +
                       otherPath + "'");
        return false;
    };
    WriteTarget input;
    const bool hasInput =
        !options.script.empty() && ResolveWriteTarget(options.script, input, reason);
    const std::string flagWhere = CommandPrefix();
    for (size_t k = 0; k < std::size(flags); ++k) {
        const Output& o = flags[k];
        if (!o.known) continue;
        if (hasInput && Collide(o.target, input, true))
            return clash(flagWhere, o.what, o.path, "the script", options.script);
        for (size_t j = 0; j < k; ++j)
            if (flags[j].known && Collide(flags[j].target, o.target, false))
                return clash(flagWhere, flags[j].what, flags[j].path, o.what, o.path);
    }
    for (const Named& n : named) {
        const ScriptCommand& c = *n.first;
        const bool intoScript = hasInput && Collide(n.target, input, true);
        // The log is open all through the run, and the yard is read at the
        // start and written by the game whenever the player keeps it.
        const Output* into = nullptr;
        for (const Output* o : {&log, &yard})
            if (!into && o->known && Collide(n.target, o->target, false)) into = o;
        if (!intoScript && !into) continue;
        const std::string where = script.path + ":" + std::to_string(c.line) + ": ";
        return intoScript ? clash(where, LineOutputName(c), c.text, "the script", options.script)
                          : clash(where, LineOutputName(c), c.text, into->what, into->path);
    }
    return true;
}

}  // namespace

std::string SaveFileFor(const Options& options, const AppDescription& app) {
    if (!options.yard.empty()) return options.yard;
    if (options.headless || app.saveFileName.empty()) return "";
    const std::string folder = UserDataFolder();
    return folder.empty() ? "" : folder + app.saveFileName;
}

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
    SetProduct(app.product);
    Options options;
    options.scene = app.firstScene;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        PrintErrorLine(error);
        return 2;
    }
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    Script script;
    if (!options.script.empty() && !LoadScript(options.script, script, error)) {
        PrintErrorLine(error);
        return 2;
    }
    if (!SceneRegistry::Find(options.scene)) {
        PrintErrorLine(CommandPrefix() + "unknown scene '" + options.scene + "'");
        return 2;
    }
    // With no window to close, nothing else would ever end the run.
    if (options.headless && !options.frames && options.script.empty()) {
        PrintErrorLine(
            CommandPrefix() + "--headless needs --frames N or --script FILE, or it runs forever");
        return 2;
    }
    if (!OutputsWritableAndApart(options, script)) return 2;
    // The kept file is read like the script, before anything runs: one the
    // game cannot read stops the run here rather than in its first scene.
    if (!options.yard.empty() && app.checkSaveFile && ::access(options.yard.c_str(), F_OK) == 0 &&
        !app.checkSaveFile(options.yard, error)) {
        PrintErrorLine(error);
        return 2;
    }

    FileLogSink fileLog;
    if (!options.log.empty()) {
        if (!fileLog.Open(options.log)) {
            PrintErrorLine(CommandPrefix() + "cannot write the log file '" + options.log +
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
            engine.app().saveFile = SaveFileFor(options, app);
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
        PrintErrorLine(CommandPrefix() + "cannot write the log file '" + options.log +
                       "': " + fileLog.failure());
        code = std::max(code, 1);
    }
    return code;
}

}  // namespace fy
