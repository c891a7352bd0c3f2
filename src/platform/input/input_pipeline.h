// The one way input reaches a frame. A source (the window's event pump, a
// script) reports raw events as they happen: downs, moves and ups of the
// mouse and of fingers, the wheel, keys. The pipeline keeps what is held
// between frames and turns each frame's events into that frame's snapshot,
// with its one-frame edges worked out here and nowhere else. A recording
// writes the same raw events back, so a replay builds the same snapshots.
//
// A frame's events apply in order:
//   - the mouse: every press and release of the frame shows as an edge; the
//     held state and the position are those after the last event, so a
//     button let go and pressed again within a frame reads went-up,
//     went-down and held, and one pressed and let go reads went-down,
//     went-up and not held;
//   - a finger's movements within a frame add up;
//   - a finger is seen beginning before anything else happens to it: its
//     later events of the same frame wait for the next frame, and so do the
//     events of a finger that ended or was cancelled this frame (a finger
//     lifted and put down again within a frame is seen ending, then
//     beginning anew);
//   - the wheel's notches add up, kept inside kMaxWheelDelta either way.
#pragma once

#include <vector>

#include "platform/input/input.h"

namespace fy {

struct InputEvent {
    enum class Kind {
        MouseMove,
        MouseDown,
        MouseUp,
        Wheel,
        TouchBegan,
        TouchMoved,
        TouchStationary,  // a finger reported in place (it may still have moved)
        TouchEnded,
        TouchCancelled,
        KeyDown,
        KeyUp
    };
    Kind kind = Kind::MouseMove;
    Vec2 position{};  // pixels from the lower left: the mouse or the finger
    int button = kMouseLeft;
    int finger = 0;
    Key key = Key::Left;
    float wheel = 0;  // notches

    static InputEvent Mouse(Kind kind, Vec2 at, int button = kMouseLeft) {
        InputEvent e;
        e.kind = kind;
        e.position = at;
        e.button = button;
        return e;
    }
    static InputEvent Finger(Kind kind, int finger, Vec2 at) {
        InputEvent e;
        e.kind = kind;
        e.finger = finger;
        e.position = at;
        return e;
    }
    // A finger's event for a touch phase (began .. cancelled, in order).
    static InputEvent Touch(TouchPhase phase, int finger, Vec2 at) {
        return Finger(static_cast<Kind>(static_cast<int>(Kind::TouchBegan) + static_cast<int>(phase)),
                      finger, at);
    }
    static InputEvent KeyEvent(Kind kind, Key key) {
        InputEvent e;
        e.kind = kind;
        e.key = key;
        return e;
    }
    static InputEvent WheelEvent(float notches) {
        InputEvent e;
        e.kind = Kind::Wheel;
        e.wheel = notches;
        return e;
    }
    bool IsMouse() const {
        return kind == Kind::MouseMove || kind == Kind::MouseDown || kind == Kind::MouseUp ||
               kind == Kind::Wheel;
    }
    bool IsTouch() const { return kind >= Kind::TouchBegan && kind <= Kind::TouchCancelled; }
};

static_assert(static_cast<int>(InputEvent::Kind::TouchCancelled) -
                      static_cast<int>(InputEvent::Kind::TouchBegan) ==
                  static_cast<int>(TouchPhase::Canceled),
              "touch events go in the order of the touch phases");

class InputPipeline {
public:
    // The desktop always has a mouse; elsewhere one counts as present once
    // a mouse event was seen.
    explicit InputPipeline(bool mouseAlwaysPresent = true) : mouseAlways_(mouseAlwaysPresent) {}

    // One raw event of the coming frame, in the order it happened.
    void Push(const InputEvent& e);
    // Takes in the events reported so far (Build does it too): what is held
    // then reads as the frame's snapshot will.
    void ApplyPending();
    // The frame's snapshot, from what was held before and this frame's
    // events. Call once per frame, then EndFrame after the frame ran.
    void Build(InputSnapshot& out);
    // The frame is over: edges go, ended fingers go, the others stand still,
    // and the events held back for the next frame become its first.
    void EndFrame();

    // The events reported for this frame, as they came (what a recording
    // writes); events held back from an earlier frame are not among them.
    const std::vector<InputEvent>& FrameEvents() const { return reported_; }

    // What is held now, for a source that must let go of it (a window that
    // loses focus) or map onto it (a touch that drives the mouse).
    bool ButtonHeld(int b) const { return b >= 0 && b < 3 && held_[b]; }
    bool KeyHeld(Key k) const { return keyHeld_[static_cast<int>(k)]; }
    Vec2 mousePosition() const { return mouse_; }
    // Fingers that are down and have not ended, in the order they began.
    std::vector<int> FingersDown() const;
    bool FingerDown(int finger) const;
    // Whether a finger id is still the pipeline's business: down, ending
    // this frame, or waiting in events not yet built.
    bool FingerInUse(int finger) const;
    // The touches the frame's snapshot holds, events taken in so far.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // Events held back for a later frame.
    bool HasHeldBack() const { return !carried_.empty() || !pending_.empty(); }

    // The most events held back for later frames; a source that reports more
    // of one finger within a frame than any hand makes loses the rest, so a
    // frame never costs more than this many.
    static constexpr size_t kMaxHeldBack = 1024;

private:
    void Apply(const InputEvent& e, std::vector<InputEvent>& later);
    Touch* FindTouch(int finger);

    bool mouseAlways_;
    bool sawMouse_ = false;
    std::vector<InputEvent> pending_;   // this frame's, in order (held-back ones first)
    std::vector<InputEvent> reported_;  // this frame's, as reported
    std::vector<InputEvent> carried_;   // held back for the next frame
    Vec2 mouse_{};
    bool held_[3] = {}, down_[3] = {}, up_[3] = {};
    float wheel_ = 0;
    bool keyHeld_[kKeyCount] = {}, keyDown_[kKeyCount] = {}, keyUp_[kKeyCount] = {};
    std::vector<Touch> touches_;  // in the order they began
    std::vector<int> begunNow_;   // fingers that began or ended this frame
};

}  // namespace fy
