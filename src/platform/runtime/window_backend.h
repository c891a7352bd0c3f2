// A window, as the run loop sees it: it fills the input snapshot from its
// events, measures the time between frames and shows them. The SDL backend
// implements it; with none the run is headless.
#pragma once

namespace fy {

class Engine;

class WindowBackend {
public:
    virtual ~WindowBackend() = default;
    // False once the window was closed. With `scripted` the script owns the
    // pointer; the window still reports resizes and closing.
    virtual bool PumpEvents(Engine& engine, bool scripted) = 0;
    // Seconds since the previous frame, as measured.
    virtual double FrameSeconds() = 0;
    virtual void Present(Engine& engine) = 0;
};

}  // namespace fy
