// TimeControl: the player's hand on the sandbox's time, on the scene object
// "TimeControl". Pause stops the world (no physics step, no gun, fuse or
// timed end runs) and lets it go again, SlowMotion turns the time scale
// round 1, 0.5, 0.25, and StepFrame, while paused, runs exactly one physics
// step. The engine keeps the clock; this keeps the player's choice of it,
// shows it in the dump and gives it back at the scene's end. On the desktop
// P pauses and the period steps. The buttons' looks follow `paused` and
// `timeScale`, and the step button is shown only while paused.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fy {

class TimeControl : public Behaviour {
public:
    FY_COMPONENT(TimeControl)

    // The name of its scene object.
    static constexpr const char* kObjectName = "TimeControl";

    bool paused = false;
    float timeScale = 1;
    // Shown while paused, hidden otherwise (the StepFrame button).
    Ref<GameObject> stepButton;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Describe(Describer& d) override;

    // The actions the buttons call.
    void Pause();
    void SlowMotion();
    void StepFrame();

    // The scale that follows `scale` in SlowMotion's round.
    static float NextScale(float scale);

private:
    void Apply();
};

}  // namespace fy
