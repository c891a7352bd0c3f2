// The sandbox's time buttons: Pause, SlowMotion and StepFrame on the top
// left row of the canvas, beside the menu button (slots 1, 2 and 3 of that
// row), each calling the action of its name on the TimeControl.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fy {

class GameObject;
class RectTransform;
class Text;
class TimeControl;

// Keeps the time buttons in their row as the screen changes: beside the
// menu button while the canvas is wide enough for both top rows (the four
// buttons on the right included), else on a row of their own beneath the
// menu button, which the spawn menu covers while it is open, so they are
// hidden then. It writes the slow-motion button's scale. It sits on the
// TimeControl's object, which is always active, beside the control.
class TimeButtonRow : public Behaviour {
public:
    FY_COMPONENT(TimeButtonRow)

    Ref<TimeControl> control;
    Ref<GameObject> row;        // the element "TimeButtons" that holds the three
    Ref<GameObject> menuPanel;  // the spawn menu's panel
    Ref<GameObject> pause, slowMotion, step;
    Ref<Text> scaleLabel;
    int rows = 1;  // 1: beside the menu button, 2: beneath it

    void Start() override;
    void LateUpdate() override;
    void Describe(Describer& d) override;

private:
    void Place();
};

// Builds the three buttons on `canvas` (under an element "TimeButtons") and
// the scene object "TimeControl" they call, unless the scene has one.
// `menuPanel` is the spawn menu's panel.
TimeControl& BuildTimeButtons(GameObject& canvas, GameObject* menuPanel);

}  // namespace fy
