// The window backend on SDL2: a resizable, high-DPI aware window with a
// vsynced renderer, and the event pump that reports SDL's mouse, wheel, finger
// and key events to the input pipeline, which builds the frame's snapshot.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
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
    const std::vector<InputEvent>& FrameEvents() const override { return input_.FrameEvents(); }
    double FrameSeconds() override;
    void Present(Engine& engine) override;

    SDL_Renderer* renderer() const { return renderer_; }

private:
    explicit SdlWindow(Engine& engine) : engine_(engine) {}
    // A finger that is down, by SDL's id and ours.
    struct Finger {
        int64_t sdlId = 0;
        int id = 0;
        Vec2 at{};
    };
    void Report(const InputEvent& e) { input_.Push(e); }
    void UpdateScreenSize(Engine& engine);
    Vec2 MousePixels(int x, int y) const;
    int FreeFingerId() const;

    Engine& engine_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool android_ = false;
    InputPipeline input_;
    bool built_ = false;  // the pipeline built a frame that has not ended yet
    // What this window has reported as held, to let go of when it loses focus.
    bool buttonHeld_[3] = {};
    bool keyHeld_[kKeyCount] = {};
    Vec2 mouseAt_{};
    int sleepTimeout_ = ScreenInfo::kSystemSetting;
    int drawableW_ = 1, drawableH_ = 1;
    int windowW_ = 1, windowH_ = 1;
    uint64_t lastCounter_ = 0;
    std::vector<Finger> fingers_;
};

// The user's data folder for the game, with its trailing slash, made if it
// was not there (SDL's preference path under the product's title: on Linux
// ~/.local/share/TITLE/); empty, after an error line, when there is none.
std::string UserDataFolder();

}  // namespace fy
