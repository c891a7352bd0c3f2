// The on-screen joystick: a round base and a knob that follows the finger or
// the mouse within the base's radius while a press that began on the base
// lasts, and springs back to the centre when it ends. While no pointer holds
// it and it is shown, the arrow keys and W, A, S, D push it too (full travel,
// diagonals on the unit circle), knob included. Its two axes read -1..1 and
// are both exactly 0 at rest and inside the dead zone. The joystick's scene
// object can be shown and hidden; hiding it lets go of the stick.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/ui/pointer.h"

namespace fy {

class RectTransform;

class Joystick : public Component, public PointerHandler {
public:
    FY_COMPONENT(Joystick)

    float deadZone = 0.1f;        // fraction of the radius
    float handleRange = 1;        // knob travel as a fraction of the base's radius
    float springSeconds = 0.08f;  // the knob's way back to the centre, game seconds
    bool keys = true;             // the arrow keys and W, A, S, D push the stick
    Ref<RectTransform> knob;      // the knob image, a child of the base

    float Horizontal() const;
    float Vertical() const;
    Vec2 Direction() const { return {Horizontal(), Vertical()}; }
    // The stick before the dead zone, within the unit circle: the holding
    // pointer's, else the keys' while shown.
    Vec2 RawInput() const;
    bool IsHeld() const { return held_; }

    void Update() override;
    void OnActiveChanged(bool active) override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e, bool cancelled) override;
    void Describe(Describer& d) override;

private:
    void Follow(Vec2 screenPoint);
    void PlaceKnob(Vec2 unitOffset);
    void Release();
    // The keys' push this frame: each axis -1, 0 or 1, diagonals scaled
    // onto the unit circle; zero while hidden or with keys off.
    Vec2 KeyInput() const;

    Vec2 input_{};
    Vec2 knobShown_{};  // where the knob is drawn, unit offset
    bool held_ = false;
    int pointer_ = 0;
};

struct JoystickLook {
    std::string name = "Joystick";
    Vec2 anchor{0, 0};        // of the parent rectangle; also the pivot
    Vec2 position{140, 140};  // reference units from the anchor to the centre
    float size = 200;         // base diameter, reference units
    float knobSize = 90;      // knob diameter, reference units
    // A dark rim with a light ring inside it round a dimmed base, and a
    // light knob with a dark rim: one of the two reads on any background,
    // the pale sky as well as dark ground.
    Color baseColor{0.08f, 0.1f, 0.14f, 0.3f};
    Color ringColor{1, 1, 1, 0.9f};
    Color outlineColor{0.08f, 0.1f, 0.14f, 0.85f};
    Color knobColor{1, 1, 1, 0.95f};
};

// Builds the joystick beneath an interface object (a canvas or a panel): an
// object with a round base image and the Joystick, and a child "Knob".
Joystick& BuildJoystick(GameObject& parentUi, const JoystickLook& look = {});

}  // namespace fy
