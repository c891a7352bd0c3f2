// Pointer events that the event system hands to interface controls (buttons,
// the joystick). A pointer is the mouse (id kMousePointer) or one finger.
#pragma once

#include "platform/core/math.h"

namespace fy {

struct PointerEvent {
    static constexpr int kMousePointer = -1;
    int pointerId = kMousePointer;
    Vec2 position{};          // screen pixels
    Vec2 pressPosition{};     // where this press began
    bool overTarget = false;  // the front element under the pointer belongs to the control
};

// Mixed into a component that takes presses. The event system gives a press
// to the first control found on the front element under the pointer or its
// ancestors; that control then sees the drags and the release of that
// pointer, wherever the pointer goes.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent& e) = 0;
    virtual void OnPointerDrag(const PointerEvent& e) { (void)e; }
    // `cancelled`: the press ended without a release (finger cancelled, the
    // scene or the control went away); no click may follow.
    virtual void OnPointerUp(const PointerEvent& e, bool cancelled) = 0;
};

}  // namespace fy
