// The window backend on SDL2: a resizable, high-DPI aware window with a
// vsynced renderer, and the event pump that turns SDL's mouse, wheel, finger
// and key events into the engine's per-frame input snapshot.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/runtime/window_backend.h"

struct SDL_Window;
struct SDL_Renderer;

namespace fy {

class SdlWindow : public WindowBackend {
public:
    // Null, after one error line, when no window can be opened.
    static std::unique_ptr<SdlWindow> Open(Engine& engine, int width, int height);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool PumpEvents(Engine& engine, bool scripted) override;
    double FrameSeconds() override;
    void Present(Engine& engine) override;

    SDL_Renderer* renderer() const { return renderer_; }

private:
    explicit SdlWindow(Engine& engine) : engine_(engine) {}
    struct Finger {
        int64_t sdlId = 0;
        Touch touch;
        bool upPending = false;  // lifted in the frame it began: ends next frame
    };
    void UpdateScreenSize(Engine& engine);
    Vec2 MousePixels(int x, int y) const;
    int FreeFingerId() const;

    Engine& engine_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool android_ = false;
    bool sawMouse_ = false;
    int sleepTimeout_ = ScreenInfo::kSystemSetting;
    int drawableW_ = 1, drawableH_ = 1;
    int windowW_ = 1, windowH_ = 1;
    uint64_t lastCounter_ = 0;
    std::vector<Finger> fingers_;
};

}  // namespace fy
