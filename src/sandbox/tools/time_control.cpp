// TimeControl: the three actions, the desktop's keys and the hand-back of
// the engine's clock.
#include "sandbox/tools/time_control.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace fy {

float TimeControl::NextScale(float scale) {
    if (scale > 0.75f) return 0.5f;
    if (scale > 0.375f) return 0.25f;
    return 1.f;
}

void TimeControl::Apply() {
    engine().SetTimeScale(timeScale);
    engine().SetPaused(paused);
    if (stepButton) stepButton->SetActive(paused);
}

void TimeControl::Start() {
    Apply();
}

void TimeControl::Update() {
    // The keys are the desktop's; a phone has the buttons alone.
    if (engine().app().platform != Platform::Desktop) return;
    const InputSnapshot& in = engine().input();
    if (in.GetKeyDown(Key::P)) Pause();
    if (in.GetKeyDown(Key::Period)) StepFrame();
}

void TimeControl::OnDestroy() {
    // Whatever the player left it at, time goes on at its own pace.
    engine().SetPaused(false);
    engine().SetTimeScale(1);
}

void TimeControl::Pause() {
    paused = !paused;
    Apply();
}

void TimeControl::SlowMotion() {
    timeScale = NextScale(timeScale);
    Apply();
}

void TimeControl::StepFrame() {
    if (paused) engine().RequestStep();
}

void TimeControl::Describe(Describer& d) {
    d.Field("paused", paused);
    d.Field("timeScale", timeScale);
    d.Action("Pause", this, &TimeControl::Pause);
    d.Action("SlowMotion", this, &TimeControl::SlowMotion);
    d.Action("StepFrame", this, &TimeControl::StepFrame);
}

}  // namespace fy
