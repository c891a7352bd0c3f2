// One puzzle piece: it glides on its own toward the position the board logic
// asks for, after an optional delay, and keeps the class-wide moving timer
// up while it is still far from it.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace fy {

class PieceController : public Behaviour {
public:
    FY_COMPONENT(PieceController)

    // Distance beyond which a piece counts as still travelling (world units).
    static constexpr float kFarFromTarget = 0.5f;
    // What the moving timer is set to by a travelling piece (seconds).
    static constexpr float kMovingHold = 0.1f;

    int32_t Variety = 0;
    Vec3 DesiredPosition{};
    float DelayMovement = 0;  // seconds

    // Seconds left before the pieces count as settled. Shared by every
    // piece of every game; only IsAnyPieceStillMoving counts it down.
    static float moving;

    void Start() override;
    void Update() override;

    // Raises the delay to `time` seconds; never lowers it.
    void SetDelayMovement(float time);
    // Counts the moving timer down by this frame's time and answers whether
    // it still runs. Meant to be called once a frame by whoever waits.
    static bool IsAnyPieceStillMoving();

    float snappiness() const { return Snappiness; }
    // "<object name> (PieceController)", as warnings name a piece.
    std::string ToString() const;

    void Describe(Describer& d) override;

private:
    float Snappiness = 10;  // glide rate per second, drawn in [10, 12] at start
};

}  // namespace fy
