// A window, as the run loop sees it: it reports its events to an input
// pipeline that builds the frame's snapshot, measures the time between frames and shows them. The SDL backend
// implements it; with none the run is headless.
#pragma once

#include <vector>

#include "platform/input/input_pipeline.h"

namespace fy {

class Engine;

class WindowBackend {
public:
    virtual ~WindowBackend() = default;
    // False once the window was closed. With `scripted` the script owns the
    // pointer; the window still reports resizes and closing.
    virtual bool PumpEvents(Engine& engine, bool scripted) = 0;
    // The raw events this frame's snapshot was built from (none while a
    // script owns the input): what a recording writes.
    virtual const std::vector<InputEvent>& FrameEvents() const = 0;
    // Seconds since the previous frame, as measured.
    virtual double FrameSeconds() = 0;
    virtual void Present(Engine& engine) = 0;
};

}  // namespace fy
