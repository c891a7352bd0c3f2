// Scene registration and module wiring.
#include "scenes/register.h"

#include "platform/backend/headless/runner.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/event_system.h"
#include "platform/view/renderer.h"

namespace fy {

void RegisterAllScenes() {
    RegisterTestScenes();
}

std::unique_ptr<WindowBackend> InstallModules(Engine& engine, const Options& options) {
    InstallInterface(engine);
    if (!options.headless) {
        Log::Error("This build has no window backend; run with --headless");
        return nullptr;
    }
    InstallRenderer(engine);
    return nullptr;
}

}  // namespace fy
