// Module wiring.
#include "platform/core/product.h"
#include "platform/runtime/modules.h"

#include "platform/ads/ad_client.h"
#include "platform/audio/audio_system.h"
#include "platform/backends/sdl/sdl_window.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/runtime/options.h"
#include "platform/ui/event_system.h"
#include "platform/view/console.h"
#include "platform/view/renderer.h"

namespace fy {

std::unique_ptr<WindowBackend> InstallModules(Engine& engine, const Options& options) {
    // First, so that a full-screen advertisement sees the pointer before the
    // interface does.
    InstallAds(engine);
    InstallInterface(engine);
    std::unique_ptr<SdlWindow> window;
    if (!options.headless) {
        window = SdlWindow::Open(engine, options.width, options.height);
        if (!window) return nullptr;
    }
    Renderer& renderer = InstallRenderer(engine, window ? window->renderer() : nullptr);
    // With no window the pixels only matter for screenshots.
    renderer.SetDrawOnDemand(!window);
    AudioSystem& audio = InstallAudio(engine, !options.headless);
    if (!options.headless && !audio.deviceOpen())
        PrintErrorLine(CommandPrefix() + "no sound device (" + audio.deviceError() + "): playing silent");
    InstallConsole(engine);
    InstallPhysics(engine);
    return window;
}

}  // namespace fy
