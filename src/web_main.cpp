// flopyard in a browser: reads the page's options (the same flags as the
// command line, from the address's query), chooses the platform from what
// the browser reports unless one was asked for, builds the game in the
// canvas and hands the frame loop to the browser. Returns at once; the
// engine lives as long as the page.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/backend/headless/options.h"
#include "platform/backend/headless/runner.h"
#include "platform/backend/web/web_host.h"
#include "platform/core/engine.h"
#include "scenes/register.h"

namespace {

struct Game {
    fy::Options options;
    std::unique_ptr<fy::Engine> engine;
    std::unique_ptr<fy::WindowBackend> window;
    std::unique_ptr<fy::Runner> runner;
};

}  // namespace

int main(int argc, char** argv) {
    using namespace fy;
    static Game game;
    RegisterAllScenes();
    ForwardWarningsToConsole();

    Options& options = game.options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    // A page has no files to read or write, and always a canvas.
    if (options.headless || options.help || !options.script.empty() || !options.record.empty() ||
        !options.log.empty() || !options.screenshot.empty() || !options.dump.empty()) {
        std::fprintf(
            stderr, "flopyard: in a browser only --scene, --platform, --seed and --frames apply\n");
        return 2;
    }
    if (!SceneRegistry::Find(options.scene)) {
        std::fprintf(stderr, "flopyard: unknown scene '%s'\n", options.scene.c_str());
        return 2;
    }
    bool platformGiven = false;
    for (int k = 1; k < argc; ++k) platformGiven |= std::strcmp(argv[k], "--platform") == 0;
    if (!platformGiven) options.platform = BrowserPlatform();

    EngineConfig config;
    config.headless = false;
    config.platform = options.platform;
    config.width = options.width;
    config.height = options.height;
    config.seed =
        options.seed
            ? *options.seed
            : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    game.engine = std::make_unique<Engine>(config);
    Engine& engine = *game.engine;
    game.window = InstallModules(engine, options);
    if (!game.window) return 1;
    game.runner = std::make_unique<Runner>(engine, options);
    game.runner->SetWindow(game.window.get());
    engine.LoadSceneNow(options.scene);
    RunInBrowser(engine, *game.runner);
    return 0;
}
