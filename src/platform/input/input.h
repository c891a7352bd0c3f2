// The per-frame input snapshot. An InputPipeline builds one per frame from
// the raw events of the backend (SDL events or the headless script); the
// views above the game and the interface take their pointers out of it in
// the engine's input stages, and the game only reads it. Screen positions are
// pixels from the lower left corner.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace fy {

// A touch's life in order, numbered as games store it: 0 began ... 4 cancelled.
enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vec2 position{};
    Vec2 deltaPosition{};  // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
};

enum MouseButton { kMouseLeft = 0, kMouseRight = 1, kMouseMiddle = 2 };

// The most the wheel may turn in one frame, either way, in notches (a real
// wheel gives a few). Every backend keeps a frame's sum inside it, so the
// sum stays finite and a recorded frame's wheel reads back as it was.
constexpr float kMaxWheelDelta = 10000.f;

// The keys the game reads, by their place on the keyboard (so other layouts
// use the same fingers): the arrows and W, A, S, D steer; P pauses the
// sandbox and the period steps it while paused.
enum class Key { Left, Right, Up, Down, A, D, W, S, P, Period };
inline constexpr int kKeyCount = 10;
// The steering keys come first: Key values below this count.
inline constexpr int kSteeringKeyCount = 8;
// The name a script uses for each key, in the order of Key.
inline constexpr const char* kKeyNames[kKeyCount] = {"Left", "Right", "Up", "Down", "A",
                                                     "D",    "W",     "S",  "P",    "Period"};
inline const char* KeyName(Key k) {
    return kKeyNames[static_cast<int>(k)];
}
// False for a name that is not one of kKeyNames (case matters).
inline bool KeyFromName(std::string_view name, Key& out) {
    for (int k = 0; k < kKeyCount; ++k)
        if (name == kKeyNames[k]) {
            out = static_cast<Key>(k);
            return true;
        }
    return false;
}

// One mouse button's frame told as presses: the press that was under way
// when the frame began (and whether it ended in it), and a press begun in
// the frame (and whether it ended again). A view that owns some presses
// (an advertisement) hides them by clearing their part and writing back.
struct ButtonPresses {
    bool carried = false, carriedEnds = false;
    bool fresh = false, freshEnds = false;
};

struct InputSnapshot {
    Vec2 mousePosition{};
    bool buttonDown[3] = {};  // went down this frame
    bool buttonHeld[3] = {};  // is down
    bool buttonUp[3] = {};    // went up this frame
    Vec2 mouseScrollDelta{};
    bool mousePresent = true;
    std::vector<Touch> touches;
    bool keyDown[kKeyCount] = {};  // went down this frame
    bool keyHeld[kKeyCount] = {};  // is down
    bool keyUp[kKeyCount] = {};    // went up this frame
    bool consoleToggle = false;    // the backquote key went down

    bool GetMouseButtonDown(int b) const { return b >= 0 && b < 3 && buttonDown[b]; }
    bool GetMouseButton(int b) const { return b >= 0 && b < 3 && buttonHeld[b]; }
    bool GetMouseButtonUp(int b) const { return b >= 0 && b < 3 && buttonUp[b]; }
    int touchCount() const { return static_cast<int>(touches.size()); }
    bool GetKeyDown(Key k) const { return keyDown[static_cast<int>(k)]; }
    bool GetKey(Key k) const { return keyHeld[static_cast<int>(k)]; }
    bool GetKeyUp(Key k) const { return keyUp[static_cast<int>(k)]; }
    const Touch* GetTouch(int index) const {
        return index >= 0 && index < touchCount() ? &touches[static_cast<size_t>(index)] : nullptr;
    }
    // Button b's presses this frame, given whether it was held when the
    // frame began; SetPresses writes them back as edges and held state.
    ButtonPresses Presses(int b, bool wasHeld) const {
        ButtonPresses p;
        if (b < 0 || b >= 3) return p;
        p.carried = wasHeld;
        // A press that is no longer held has ended, edge or not (a source
        // that started afresh knows nothing of it).
        p.carriedEnds = wasHeld && (buttonUp[b] || !buttonHeld[b]);
        p.fresh = buttonDown[b];
        p.freshEnds = buttonDown[b] && !buttonHeld[b];
        return p;
    }
    void SetPresses(int b, const ButtonPresses& p) {
        if (b < 0 || b >= 3) return;
        buttonDown[b] = p.fresh;
        buttonHeld[b] = (p.carried && !p.carriedEnds) || (p.fresh && !p.freshEnds);
        buttonUp[b] = (p.carried && p.carriedEnds) || (p.fresh && p.freshEnds);
    }
};

}  // namespace fy
