// RotateObj: turns the gun picked last so that its right axis points where
// the on-screen joystick points. It sits on the joystick's own object, so it
// aims only while the joystick is shown (while a gun is held), and a gun let
// go keeps the angle it was given. The gun is found again every frame by the
// name the drag controller keeps for it.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fy {

class Joystick;

class RotateObj : public Behaviour {
public:
    FY_COMPONENT(RotateObj)

    Ref<fy::Joystick> Joystick;     // the stick read for aiming
    Ref<Transform> carRigidBody2D;  // the aimed object, looked up again every frame

    // The angle, in degrees, that a stick reading (h, v) gives the aimed
    // object: 90 minus the stick's bearing from straight up, so that the
    // object's right axis points along the stick; 90 at rest.
    static float AimAngle(float h, float v);

    void Update() override;
    void FixedUpdate() override;
    void Describe(Describer& d) override;

    // Sets the aimed object's angle from the stick, with no smoothing.
    void ApplySteering();
};

}  // namespace fy
