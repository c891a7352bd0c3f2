// The browser's side of the game: the platform chosen from what the browser
// reports, the frame loop driven by the browser's animation frames (one
// Runner::RunFrame each, the function the desktop loop calls), a timer of
// the game's own work per frame, a screen wake lock while the game asks for a
// screen that never sleeps, and the hooks the page calls: the state dump,
// the frame times, the platform. Built only for the web.
#pragma once

#include <string>
#include <vector>

#include "platform/app/application.h"

namespace fy {

class Engine;
class Runner;

// Android (touches stay touches) on a touch-first device, desktop (the
// mouse; a touch screen drives it) otherwise. Touch-first means the browser
// reports a touch screen (maxTouchPoints above zero, or a coarse primary
// pointer) and no fine pointer anywhere (a mouse or trackpad). Asked once,
// at start-up: plugging in a mouse later does not switch.
Platform BrowserPlatform();

// Milliseconds of the game's own work per frame (input, the engine's tick,
// handing the picture over), over the last kFrames frames; the browser's
// own drawing and compositing come after and are not in it.
class FrameTimer {
public:
    static constexpr int kFrames = 240;
    void Add(double ms);
    // {"frames", "lastMs", "meanMs", "p95Ms", "maxMs"} over the window.
    std::string Json() const;

private:
    std::vector<double> ms_;
    size_t next_ = 0;
    long long count_ = 0;
};

// Hands the frame loop to the browser and returns at once. The engine and
// the runner must outlive the page (the loop never ends by itself unless
// the runner stops: a frame limit, or the game quitting).
void RunInBrowser(Engine& engine, Runner& runner);

// Log lines of warning and error level to the browser's console, where the
// page's tests watch for them. Information lines stay out: the hot ones come
// every physics step.
void ForwardWarningsToConsole();

}  // namespace fy
