// RotateObj: the look-up of the aimed gun and the steering.
#include "sandbox/weapons/rotate_obj.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/joystick/joystick.h"
#include "sandbox/handling/drag_player.h"

namespace fy {

float RotateObj::AimAngle(float h, float v) {
    // atan2 of the horizontal over the vertical value: the bearing measured
    // from straight up, positive toward the right.
    const float bearing = std::atan2(h, v);
    return -(bearing * 57.29578f - 90);
}

void RotateObj::Update() {
    GameObject* aimed = nullptr;
    if (DragPlayer* hand = DragPlayer::instance.get(); hand && !hand->thinggg.empty())
        aimed = scene().Find(hand->thinggg);
    carRigidBody2D = aimed ? &aimed->transform() : nullptr;
}

void RotateObj::FixedUpdate() {
    ApplySteering();
}

void RotateObj::ApplySteering() {
    Transform* aimed = carRigidBody2D.get();
    const fy::Joystick* stick = Joystick.get();
    if (!aimed || !stick) return;
    aimed->SetEulerAngles({0, 0, AimAngle(stick->Horizontal(), stick->Vertical())});
}

void RotateObj::Describe(Describer& d) {
    d.Field("Joystick", Joystick);
    d.Field("carRigidBody2D", carRigidBody2D);
    d.Action("ApplySteering", this, &RotateObj::ApplySteering);
}

}  // namespace fy
