// The page's run.
#include "platform/backends/web/web_app.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/backends/web/web_host.h"
#include "platform/core/engine.h"
#include "platform/core/product.h"
#include "platform/runtime/app.h"
#include "platform/runtime/modules.h"
#include "platform/runtime/options.h"
#include "platform/runtime/runner.h"
#include "platform/runtime/window_backend.h"

namespace fy {

namespace {

// Everything the page's frames use; never destroyed (the page ends first).
struct PageRun {
    Options options;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<WindowBackend> window;
    std::unique_ptr<Runner> runner;
    std::string firstScene;
    // The first scene loads once both halves of the start are done: the
    // engine made, and the kept folder filled (or none to fill).
    bool engineReady = false, keptReady = false;
};

PageRun& ThePage() {
    static PageRun run;
    return run;
}

// The folder the game's kept file lives in: the browser's own storage
// (IndexedDB, through emscripten's IDBFS), copied into memory before the
// first scene loads and back after every save.
constexpr const char* kKeptFolder = "/kept";

// clang-format off
// Mounts the kept folder and fills it from the browser's storage; calls
// fy_kept_ready() when that is done, or failed (a page where IndexedDB is
// off still plays, keeping its files only until it is closed).
EM_JS(void, FillKeptFolder, (const char* folder), {
    var path = UTF8ToString(folder);
    try {
        FS.mkdir(path);
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        console.warn('kept files: cannot mount ' + path + ': ' + e);
        _fy_kept_ready();
        return;
    }
    var started = performance.now();
    FS.syncfs(true, function(err) {
        if (err) console.warn('kept files: cannot read the browser storage: ' + err);
        Module['keptReadMs'] = performance.now() - started;
        _fy_kept_ready();
    });
});

// Copies the kept folder into the browser's storage, one copy at a time:
// a save during a copy asks for one more when it ends.
EM_JS(void, PersistKeptFolder, (), {
    var k = Module['kept'] || (Module['kept'] = {busy: false, again: false, copies: 0});
    if (k.busy) { k.again = true; return; }
    k.busy = true;
    var started = performance.now();
    FS.syncfs(false, function(err) {
        k.busy = false;
        if (err) console.warn('kept files: cannot write the browser storage: ' + err);
        k.copies++;
        Module['keptWriteMs'] = performance.now() - started;
        if (Module['onKept']) Module['onKept'](err ? String(err) : '');
        if (k.again) { k.again = false; _fy_persist_kept(); }
    });
});
// clang-format on

}  // namespace

// The second half of the start, once the kept folder is filled.
void StartPage() {
    PageRun& run = ThePage();
    Engine& engine = *run.engine;
    engine.LoadSceneNow(run.firstScene);
    RunInBrowser(engine, *run.runner);
}

int RunAppInBrowser(int argc, char** argv, const AppDescription& app) {
    SetProduct(app.product);
    PageRun& run = ThePage();
    ForwardWarningsToConsole();

    Options& options = run.options;
    options.scene = app.firstScene;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        PrintErrorLine(error);
        return 2;
    }
    // A page has no files to read or write, and always a canvas.
    if (options.headless || options.help || !options.script.empty() || !options.record.empty() ||
        !options.log.empty() || !options.screenshot.empty() || !options.dump.empty() ||
        !options.yard.empty()) {
        PrintErrorLine(
            CommandPrefix() + "in a browser only --scene, --platform, --seed and --frames apply");
        return 2;
    }
    if (!SceneRegistry::Find(options.scene)) {
        PrintErrorLine(CommandPrefix() + "unknown scene '" + options.scene + "'");
        return 2;
    }
    bool platformGiven = false;
    for (int k = 1; k < argc; ++k) platformGiven |= std::strcmp(argv[k], "--platform") == 0;
    if (!platformGiven) options.platform = BrowserPlatform();

    // The browser reads its storage for the kept folder while the engine
    // and its window start, rather than after.
    const bool keeps = !app.saveFileName.empty();
    if (keeps) FillKeptFolder(kKeptFolder);
    run.engine = std::make_unique<Engine>(MakeEngineConfig(options, app));
    Engine& engine = *run.engine;
    run.window = InstallModules(engine, options);
    if (!run.window) return 1;
    run.runner = std::make_unique<Runner>(engine, options);
    run.runner->SetWindow(run.window.get());
    if (app.prepare) app.prepare(engine);
    run.firstScene = options.scene;
    if (keeps) {
        engine.app().saveFile = std::string(kKeptFolder) + "/" + app.saveFileName;
        engine.app().saveFileHandler = [](const std::string&) { PersistKeptFolder(); };
    }
    run.engineReady = true;
    if (!keeps || run.keptReady) StartPage();
    return 0;
}

}  // namespace fy

extern "C" {

EMSCRIPTEN_KEEPALIVE void fy_kept_ready() {
    // Filled before the engine was made (or the start failed): the start's
    // end loads the scene, or nothing does.
    fy::ThePage().keptReady = true;
    if (fy::ThePage().engineReady) fy::StartPage();
}

EMSCRIPTEN_KEEPALIVE void fy_persist_kept() {
    fy::PersistKeptFolder();
}

}  // extern "C"
