// The piece glide and the settled timer.
#include "match3/piece_controller.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace fy {

float PieceController::moving = 0;

void PieceController::Start() { Snappiness = engine().random().Range(10.f, 12.f); }

void PieceController::Update() {
    float dt = engine().deltaTime();
    Vec3 position = transform().Position();
    // Tested before the delay, so a piece that waits to fall holds the
    // timer up too.
    if (Distance(position, DesiredPosition) > kFarFromTarget) moving = kMovingHold;
    if (DelayMovement > 0) {
        DelayMovement -= dt;
        return;
    }
    float t = mathf::Clamp01(Snappiness * dt);
    transform().SetPosition(position + (DesiredPosition - position) * t);
}

void PieceController::SetDelayMovement(float time) {
    if (DelayMovement < time) DelayMovement = time;
}

bool PieceController::IsAnyPieceStillMoving() {
    Engine* e = Engine::Current();
    float dt = e ? e->deltaTime() : 0.f;
    if (moving > 0) moving -= dt;
    return moving > 0;
}

std::string PieceController::ToString() const { return name() + " (PieceController)"; }

void PieceController::Describe(Describer& d) {
    d.Field("Variety", Variety);
    d.Field("DesiredPosition", DesiredPosition);
    d.Field("DelayMovement", DelayMovement);
    d.Field("Snappiness", Snappiness);
}

}  // namespace fy
