// The page's run.
#include "platform/backends/web/web_app.h"

#include <cstdio>
#include <cstring>
#include <memory>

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
};

}  // namespace

int RunAppInBrowser(int argc, char** argv, const AppDescription& app) {
    SetProduct(app.product);
    static PageRun run;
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
        !options.log.empty() || !options.screenshot.empty() || !options.dump.empty()) {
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

    run.engine = std::make_unique<Engine>(MakeEngineConfig(options, app));
    Engine& engine = *run.engine;
    run.window = InstallModules(engine, options);
    if (!run.window) return 1;
    run.runner = std::make_unique<Runner>(engine, options);
    run.runner->SetWindow(run.window.get());
    if (app.prepare) app.prepare(engine);
    engine.LoadSceneNow(options.scene);
    RunInBrowser(engine, *run.runner);
    return 0;
}

}  // namespace fy
