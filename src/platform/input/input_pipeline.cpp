// The input pipeline: raw events in, one snapshot per frame out.
#include "platform/input/input_pipeline.h"

#include <algorithm>

namespace fy {

// Turns raw events, taken in order, into what one frame sees. Push queues each event to be applied
// and also lists it as reported. Build drains the queue through Apply, which updates the held
// state, the one-frame edges and the touches, then copies them into the snapshot. Edges, wheel and
// touch movement pile up until EndFrame clears them, so the calls go Push, Build, EndFrame. Events
// that Apply holds back become the head of the next frame's queue.
void InputPipeline::Push(const InputEvent& e) {
    pending_.push_back(e);
    reported_.push_back(e);
}

Touch* InputPipeline::FindTouch(int finger) {
    for (Touch& t : touches_)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

bool InputPipeline::FingerDown(int finger) const {
    for (const Touch& t : touches_)
        if (t.fingerId == finger)
            return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    return false;
}

// Looks through the touches and both event queues, so a finger that ended this frame, or whose
// events still wait, counts here though FingerDown says no.
bool InputPipeline::FingerInUse(int finger) const {
    for (const Touch& t : touches_)
        if (t.fingerId == finger) return true;
    for (const auto* list : {&pending_, &carried_})
        for (const InputEvent& e : *list)
            if (e.IsTouch() && e.finger == finger) return true;
    return false;
}

std::vector<int> InputPipeline::FingersDown() const {
    std::vector<int> out;
    for (const Touch& t : touches_)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            out.push_back(t.fingerId);
    return out;
}

void InputPipeline::Apply(const InputEvent& e, std::vector<InputEvent>& later) {
    using K = InputEvent::Kind;
    if (e.IsMouse() && e.kind != K::Wheel) sawMouse_ = true;
    switch (e.kind) {
        case K::MouseMove:
            mouse_ = e.position;
            return;
        case K::MouseDown:
        case K::MouseUp: {
            mouse_ = e.position;
            // The position is taken even from a button outside 0..2; only the three-slot arrays
            // are off limits to it.
            if (e.button < 0 || e.button >= 3) return;
            const bool down = e.kind == K::MouseDown;
            // An edge needs a change of the held state, so a second press reported while the
            // button is down adds none.
            if (down && !held_[e.button]) down_[e.button] = true;
            if (!down && held_[e.button]) up_[e.button] = true;
            held_[e.button] = down;
            return;
        }
        case K::Wheel:
            // Clamped after each event, not once per frame: at the upper limit one more notch up
            // is lost, and one notch down then reads the limit minus one.
            wheel_ = mathf::Clamp(wheel_ + e.wheel, -kMaxWheelDelta, kMaxWheelDelta);
            return;
        case K::KeyDown:
        case K::KeyUp: {
            const int k = static_cast<int>(e.key);
            const bool down = e.kind == K::KeyDown;
            if (down && !keyHeld_[k]) keyDown_[k] = true;
            if (!down && keyHeld_[k]) keyUp_[k] = true;
            keyHeld_[k] = down;
            return;
        }
        default:
            break;
    }
    // A finger that began, ended or was cancelled this frame has had its
    // say: what follows waits for the next frame.
    if (std::find(begunNow_.begin(), begunNow_.end(), e.finger) != begunNow_.end()) {
        // A tap reported whole in one frame shows as Began now; its move and end are applied next
        // frame, which shows it Ended with the movement added.
        if (later.size() < kMaxHeldBack) later.push_back(e);
        return;
    }
    Touch* t = FindTouch(e.finger);
    if (e.kind == K::TouchBegan) {
        // A finger that begins again without having ended replaces itself.
        if (t) touches_.erase(touches_.begin() + (t - touches_.data()));
        touches_.push_back({e.finger, e.position, {}, TouchPhase::Began});
        begunNow_.push_back(e.finger);
        return;
    }
    const TouchPhase phase = e.kind == K::TouchMoved        ? TouchPhase::Moved
                             : e.kind == K::TouchStationary ? TouchPhase::Stationary
                             : e.kind == K::TouchEnded      ? TouchPhase::Ended
                                                            : TouchPhase::Canceled;
    if (!t) {
        // First heard of mid-press (a script may start a finger anywhere):
        // it appears in the phase it was reported in.
        touches_.push_back({e.finger, e.position, {}, phase});
        if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled)
            begunNow_.push_back(e.finger);
        return;
    }
    // Measured before the position is overwritten, so steps add up: x going 10, 13, 18 gives 3 + 5
    // = 8.
    t->deltaPosition += e.position - t->position;
    t->position = e.position;
    // Reported in place keeps a move of the same frame.
    if (phase != TouchPhase::Stationary || t->phase != TouchPhase::Moved) t->phase = phase;
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) begunNow_.push_back(e.finger);
}

void InputPipeline::ApplyPending() {
    // Held-back events go to carried_, not to the list being walked. The clear afterwards lets
    // this run several times a frame without applying an event twice.
    for (const InputEvent& e : pending_) Apply(e, carried_);
    pending_.clear();
}

void InputPipeline::Build(InputSnapshot& out) {
    ApplyPending();

    out.mousePosition = mouse_;
    for (int b = 0; b < 3; ++b) {
        out.buttonDown[b] = down_[b];
        out.buttonHeld[b] = held_[b];
        out.buttonUp[b] = up_[b];
    }
    out.mouseScrollDelta = {0, wheel_};
    out.mousePresent = mouseAlways_ || sawMouse_;
    out.touches = touches_;
    for (int k = 0; k < kKeyCount; ++k) {
        out.keyDown[k] = keyDown_[k];
        out.keyHeld[k] = keyHeld_[k];
        out.keyUp[k] = keyUp_[k];
    }
    out.consoleToggle = false;
}

void InputPipeline::EndFrame() {
    for (int b = 0; b < 3; ++b) down_[b] = up_[b] = false;
    for (int k = 0; k < kKeyCount; ++k) keyDown_[k] = keyUp_[k] = false;
    wheel_ = 0;
    // Ended fingers must go before the loop below, which would otherwise turn them Stationary and
    // keep them down.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended ||
                                             t.phase == TouchPhase::Canceled;
                                  }),
                   touches_.end());
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    begunNow_.clear();
    reported_.clear();
    // Whatever came after the held-back events goes after them.
    carried_.insert(carried_.end(), pending_.begin(), pending_.end());
    pending_ = std::move(carried_);
    // A moved-from vector has no promised content, so it is emptied explicitly.
    carried_.clear();
}

}  // namespace fy
