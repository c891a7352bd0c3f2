// SDL2 window, renderer and event pump.
#include "platform/backends/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/product.h"
#include "platform/runtime/options.h"
#include "platform/view/renderer.h"

namespace fy {
namespace {

// The game's keys by their place on the keyboard, in the order of Key.
constexpr SDL_Scancode kKeyCodes[kKeyCount] = {
    SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP, SDL_SCANCODE_DOWN,
    SDL_SCANCODE_A,    SDL_SCANCODE_D,     SDL_SCANCODE_W,  SDL_SCANCODE_S,
    SDL_SCANCODE_P,    SDL_SCANCODE_PERIOD};

// False for a key the game does not read.
bool GameKey(SDL_Scancode code, Key& out) {
    // The position in kKeyCodes is the Key's value, so the table and the enum must keep the same
    // order: a match at index 2, SDL_SCANCODE_UP, becomes the Key with value 2.
    for (int k = 0; k < kKeyCount; ++k)
        if (kKeyCodes[k] == code) {
            out = static_cast<Key>(k);
            return true;
        }
    // `out` is left unset here, so a caller may read it only after true.
    return false;
}

}  // namespace

// Sets the hints, starts SDL's subsystems, then makes the window and its renderer, giving up at
// the first step that fails. The hints come first because SDL reads them as it starts video and
// makes input events.
std::unique_ptr<SdlWindow> SdlWindow::Open(Engine& engine, int width, int height) {
    bool android = engine.app().platform == Platform::Android;
    // One finger must never arrive both as a touch and as the mouse. On
    // android a finger is a touch only; on the desktop a touch screen drives
    // the mouse and its finger events are ignored below.
    if (android) {
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    } else {
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    }
    // Pixels, not scaled points, on every desktop that distinguishes them.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    // A failure here returns before any SdlWindow exists, so the destructor's matching
    // SDL_QuitSubSystem does not run for a start that never happened.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        LogLine(LogLevel::Error) << "Cannot open a window: " << SDL_GetError();
        return nullptr;
    }
    // From here on `w` owns whatever has been made: an early return runs the destructor, which
    // skips a null renderer or window. The constructor is private, so make_unique cannot be used.
    std::unique_ptr<SdlWindow> w(new SdlWindow(engine));
    w->android_ = android;
    w->input_ = InputPipeline(/*mouseAlwaysPresent=*/!android);
    w->window_ = SDL_CreateWindow(Product().title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(1, width), std::max(1, height),
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        LogLine(LogLevel::Error) << "Cannot open a window: " << SDL_GetError();
        return nullptr;
    }
    w->renderer_ =
        SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Without an accelerated renderer a software one will do. It is not asked for vsync, so
    // Present may then return without waiting for the display.
    if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->renderer_) {
        LogLine(LogLevel::Error) << "Cannot open a window: no renderer (" << SDL_GetError() << ")";
        return nullptr;
    }
    // The handler captures nothing, so it holds no pointer to this window.
    engine.app().uriHandler = [](const std::string& uri) { SDL_OpenURL(uri.c_str()); };
    // Fills the screen size before the first frame, so the first PumpEvents finds screen and
    // drawable equal and does not take the difference for a script's resize.
    w->UpdateScreenSize(engine);
    // Started last, so the first FrameSeconds does not count the time spent opening the window.
    w->lastCounter_ = SDL_GetPerformanceCounter();
    return w;
}

SdlWindow::~SdlWindow() {
    // The renderer's textures die with the SDL renderer; the engine's
    // renderer must forget them first.
    if (Renderer* r = engine_.Get<Renderer>()) r->DetachTarget();
    if (engine_.app().uriHandler) engine_.app().uriHandler = nullptr;
    // The renderer draws into the window, so it goes first, and the subsystems both depend on go
    // last.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

// Reads the size in window points and in drawable pixels; the engine's screen is given the pixels.
// The two sizes together give the scale that MousePixels and the resize in PumpEvents use.
void SdlWindow::UpdateScreenSize(Engine& engine) {
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    // If the pixel size cannot be read, one point counts as one pixel.
    if (SDL_GetRendererOutputSize(renderer_, &drawableW_, &drawableH_) != 0) {
        drawableW_ = windowW_;
        drawableH_ = windowH_;
    }
    // At least 1 each way, as PumpEvents divides by these.
    drawableW_ = std::max(1, drawableW_);
    drawableH_ = std::max(1, drawableH_);
    engine.screen().width = drawableW_;
    engine.screen().height = drawableH_;
}

Vec2 SdlWindow::MousePixels(int x, int y) const {
    // Window points to drawable pixels (they differ on high-DPI screens),
    // rows counted from the bottom.
    float sx = static_cast<float>(drawableW_) / static_cast<float>(std::max(1, windowW_));
    float sy = static_cast<float>(drawableH_) / static_cast<float>(std::max(1, windowH_));
    // With a 1000x600 window on a 2000x1200 drawable both scales are 2, so the mouse at (100, 50)
    // becomes (200, 1100).
    return {static_cast<float>(x) * sx,
            static_cast<float>(drawableH_) - static_cast<float>(y) * sy};
}

// The smallest id that neither the pipeline nor fingers_ holds: with 0 and 2 taken it gives 1. Ids
// are reused and stay small, unlike SDL's own finger ids.
int SdlWindow::FreeFingerId() const {
    for (int id = 0;; ++id) {
        bool used = input_.FingerInUse(id);
        for (const Finger& f : fingers_) used |= f.id == id;
        if (!used) return id;
    }
}

// One frame's input: follow the engine's requests, end the last frame, drain SDL's queue into the
// pipeline, then build the new snapshot. Returns false once the user has asked to quit or close
// the window. In a scripted run the queue is still drained, but only quit, close and the console
// key count.
bool SdlWindow::PumpEvents(Engine& engine, bool scripted) {
    // A script's resize sets the screen size; the window follows it.
    if (engine.screen().width != drawableW_ || engine.screen().height != drawableH_) {
        // SDL sizes windows in points, so the wanted pixels are scaled back: an 800 point window
        // with 1600 pixels has scale 0.5, and a screen of 1000 pixels asks for 500 points.
        float sx = static_cast<float>(windowW_) / static_cast<float>(drawableW_);
        float sy = static_cast<float>(windowH_) / static_cast<float>(drawableH_);
        SDL_SetWindowSize(window_,
                          std::max(1, static_cast<int>(std::lround(engine.screen().width * sx))),
                          std::max(1, static_cast<int>(std::lround(engine.screen().height * sy))));
    }
    // The game asks for a screen that never sleeps while it runs; follow
    // the latest request.
    if (engine.screen().sleepTimeout != sleepTimeout_) {
        sleepTimeout_ = engine.screen().sleepTimeout;
        if (sleepTimeout_ == ScreenInfo::kNeverSleep)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
    // The last frame must end before new events are pushed. After a scripted frame nothing was
    // built, so there is nothing to end.
    if (built_) input_.EndFrame();
    built_ = false;
    using K = InputEvent::Kind;
    // Ends each touch where it was last seen. With the list emptied, later motion or lift events
    // of those fingers match no entry and are dropped.
    auto cancelAll = [this] {
        for (const Finger& f : fingers_) Report(InputEvent::Finger(K::TouchCancelled, f.id, f.at));
        fingers_.clear();
    };
    bool consoleToggle = false;
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                if (!scripted) cancelAll();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !scripted) {
                    cancelAll();
                    // A button let go in another window never reports its
                    // release here; let go of it now rather than stay held.
                    for (int b = 0; b < 3; ++b)
                        if (buttonHeld_[b]) {
                            buttonHeld_[b] = false;
                            Report(InputEvent::Mouse(K::MouseUp, mouseAt_, b));
                        }
                    // So with keys: their releases go to the other window.
                    for (int k = 0; k < kKeyCount; ++k)
                        if (keyHeld_[k]) {
                            keyHeld_[k] = false;
                            Report(InputEvent::KeyEvent(K::KeyUp, static_cast<Key>(k)));
                        }
                }
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
                break;
            case SDL_KEYDOWN:
                // Matched by the character, not the place on the keyboard as the game's keys are,
                // and handled before the scripted check so that the console opens during a script
                // too. Holding the key toggles once.
                if (e.key.keysym.sym == SDLK_BACKQUOTE && !e.key.repeat) consoleToggle = true;
                break;
            default:
                break;
        }
        if (scripted) continue;
        switch (e.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                Key key;
                // A held key makes SDL send repeated downs; only the first press is reported.
                if (e.key.repeat || !GameKey(e.key.keysym.scancode, key)) break;
                const bool down = e.type == SDL_KEYDOWN;
                keyHeld_[static_cast<int>(key)] = down;
                Report(InputEvent::KeyEvent(down ? K::KeyDown : K::KeyUp, key));
                break;
            }
            case SDL_MOUSEMOTION:
                if (android_ && e.motion.which == SDL_TOUCH_MOUSEID) break;
                mouseAt_ = MousePixels(e.motion.x, e.motion.y);
                Report(InputEvent::Mouse(K::MouseMove, mouseAt_));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (android_ && e.button.which == SDL_TOUCH_MOUSEID) break;
                int b = e.button.button == SDL_BUTTON_LEFT     ? kMouseLeft
                        : e.button.button == SDL_BUTTON_RIGHT  ? kMouseRight
                        : e.button.button == SDL_BUTTON_MIDDLE ? kMouseMiddle
                                                               : -1;
                mouseAt_ = MousePixels(e.button.x, e.button.y);
                // A button the game does not know still tells where the mouse is, so it is
                // reported as a move.
                if (b < 0) {
                    Report(InputEvent::Mouse(K::MouseMove, mouseAt_));
                    break;
                }
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                buttonHeld_[b] = down;
                Report(InputEvent::Mouse(down ? K::MouseDown : K::MouseUp, mouseAt_, b));
                break;
            }
            case SDL_MOUSEWHEEL: {
                if (android_ && e.wheel.which == SDL_TOUCH_MOUSEID) break;
                // A flipped wheel reports its values with the opposite sign; this turns them back.
                float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
                // One event inside the range a script line may hold, so a
                // recording of it reads back.
                const float notches =
                    mathf::Clamp(e.wheel.preciseY * flip, -kMaxWheelDelta, kMaxWheelDelta);
                // A purely sideways scroll has no vertical part and is not reported.
                if (notches != 0) Report(InputEvent::WheelEvent(notches));
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (!android_) break;  // the desktop gets these as the mouse
                const SDL_TouchFingerEvent& t = e.tfinger;
                // SDL gives a finger's place as fractions of the window from the top left. On
                // 1080x1920 pixels, (0.5, 0.25) becomes (540, 1440), counted from the bottom.
                Vec2 at{t.x * static_cast<float>(drawableW_),
                        (1.f - t.y) * static_cast<float>(drawableH_)};
                auto it = std::find_if(fingers_.begin(), fingers_.end(),
                                       [&](const Finger& f) { return f.sdlId == t.fingerId; });
                if (e.type == SDL_FINGERDOWN) {
                    // A second down for a finger already listed would take another id, so it is
                    // ignored.
                    if (it != fingers_.end()) break;
                    Finger f{t.fingerId, FreeFingerId(), at};
                    fingers_.push_back(f);
                    Report(InputEvent::Finger(K::TouchBegan, f.id, at));
                    break;
                }
                if (it == fingers_.end()) break;
                it->at = at;
                // Copied out because the erase below invalidates `it`.
                const int id = it->id;
                if (e.type == SDL_FINGERUP) fingers_.erase(it);
                Report(InputEvent::Finger(e.type == SDL_FINGERUP ? K::TouchEnded : K::TouchMoved,
                                          id, at));
                break;
            }
            default:
                break;
        }
    }
    // Runs after the queue is drained, so a resize seen there reaches this frame's screen size.
    // Mouse and finger places above were converted with the previous size.
    UpdateScreenSize(engine);
    if (!scripted) {
        // A scripted run leaves the engine's input to the script.
        input_.Build(engine.input());
        built_ = true;
    }
    // Set after Build has filled the snapshot, so that the toggle is not lost to it.
    if (consoleToggle) engine.input().consoleToggle = true;
    return open;
}

double SdlWindow::FrameSeconds() {
    uint64_t now = SDL_GetPerformanceCounter();
    // Ticks since the last call over ticks per second: 200,000 ticks at 10,000,000 a second give
    // 0.02. Each call restarts the measure, so call it once a frame.
    double s = static_cast<double>(now - lastCounter_) /
               static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    return s;
}

void SdlWindow::Present(Engine&) {
    SDL_RenderPresent(renderer_);
}

std::string UserDataFolder() {
    char* path = SDL_GetPrefPath("", Product().title.c_str());
    if (!path) {
        PrintErrorLine(CommandPrefix() + "no folder for the user's data: " + SDL_GetError());
        return "";
    }
    // Copied before the free below, as SDL allocated the path and hands it to the caller to
    // release.
    std::string folder = path;
    SDL_free(path);
    return folder;
}

}  // namespace fy
