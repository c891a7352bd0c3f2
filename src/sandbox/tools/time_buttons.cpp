// The time buttons: their icons, which show the state of time, and their
// row.
#include "sandbox/tools/time_buttons.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_build.h"
#include "sandbox/props/look.h"
#include "sandbox/spawn/spawn_menu_ui.h"
#include "sandbox/tools/time_control.h"

namespace fy {
namespace {

// The measures and look of the sandbox's other icon buttons.
constexpr float kMargin = 16;
constexpr float kIconButton = 84;
constexpr float kStep = kIconButton + 12;
// Both top rows side by side: the menu button and these three on the left,
// four buttons on the right, and a gap between them.
constexpr float kRowWidth = kMargin + 3 * kStep + kIconButton;
constexpr float kOneRowWidth = 2 * kRowWidth + 12;

const Color kInk = Color::Hex(0x22262e);

// Two bars while time runs (press to pause), a play sign while paused.
void PauseIcon(const Ref<TimeControl>& control, DrawList& l, const PictureFrame& f) {
    const TimeControl* c = control.get();
    if (c && c->paused) {
        f.Triangle(l, {-0.16f, 0.22f}, {-0.16f, -0.22f}, {0.24f, 0}, look::kShirt);
    } else {
        f.Box(l, {-0.1f, 0}, {0.12f, 0.44f}, kInk);
        f.Box(l, {0.1f, 0}, {0.12f, 0.44f}, kInk);
    }
}

// A gauge of three marks under the scale's text: all three lit at full
// speed, two at half, one at a quarter.
void SlowMotionIcon(const Ref<TimeControl>& control, DrawList& l, const PictureFrame& f) {
    const TimeControl* c = control.get();
    const float scale = c ? c->timeScale : 1.f;
    const int lit = scale > 0.75f ? 3 : scale > 0.375f ? 2 : 1;
    for (int k = 0; k < 3; ++k)
        f.Box(l, {-0.14f + 0.14f * static_cast<float>(k), -0.26f}, {0.1f, 0.07f},
              k < lit ? look::kShirt : Color::Hex(0xc9ced6));
}

// A play sign against a bar: one step on.
void StepIcon(DrawList& l, const PictureFrame& f) {
    f.Triangle(l, {-0.2f, 0.2f}, {-0.2f, -0.2f}, {0.12f, 0}, kInk);
    f.Box(l, {0.18f, 0}, {0.08f, 0.4f}, kInk);
}

const char* ScaleText(float scale) {
    if (scale > 0.75f) return "1x";
    if (scale > 0.375f) return "\u00bdx";
    return "\u00bcx";
}

Button& TimeButton(GameObject& parent, TimeControl& control, const char* action) {
    Button& b = CreateButton(parent, action, {0, 1}, {0, 0}, {kIconButton, kIconButton}, "",
                             IconLook());
    b.onClick.AddAction(&control, action);
    return b;
}

}  // namespace

void TimeButtonRow::Start() {
    Place();
}

void TimeButtonRow::LateUpdate() {
    Place();
    if (Text* label = scaleLabel.get()) {
        const TimeControl* c = control.get();
        const char* want = ScaleText(c ? c->timeScale : 1.f);
        if (label->text != want) label->SetText(want);
    }
}

void TimeButtonRow::Place() {
    GameObject* holder = row.get();
    RectTransform* own = holder ? holder->GetComponent<RectTransform>() : nullptr;
    if (!own) return;
    const float units = own->ScaleFactor();
    const float width = units > 0 ? own->ScreenRect().Size().x / units : 0;
    rows = width >= kOneRowWidth ? 1 : 2;
    const GameObject* panel = menuPanel.get();
    const bool covered = rows == 2 && panel && panel->ActiveSelf();
    // The container, not the buttons: the step button's own state is the
    // pause's.
    if (holder->ActiveSelf() == covered) holder->SetActive(!covered);
    const Ref<GameObject>* slots[] = {&pause, &slowMotion, &step};
    for (int k = 0; k < 3; ++k) {
        GameObject* b = slots[k]->get();
        RectTransform* rt = b ? b->GetComponent<RectTransform>() : nullptr;
        if (!rt) continue;
        const float slot = static_cast<float>(rows == 1 ? k + 1 : k);
        const Vec2 at{kMargin + kStep * slot, -(kMargin + (rows == 1 ? 0 : kStep))};
        if (rt->anchoredPosition.x != at.x || rt->anchoredPosition.y != at.y)
            rt->anchoredPosition = at;
    }
}

void TimeButtonRow::Describe(Describer& d) {
    d.Field("rows", rows);
}

TimeControl& BuildTimeButtons(GameObject& canvas, GameObject* menuPanel) {
    Scene& scene = canvas.scene();
    GameObject* owner = scene.Find(TimeControl::kObjectName);
    if (!owner) owner = &scene.CreateObject(TimeControl::kObjectName);
    TimeControl* control = owner->GetComponent<TimeControl>();
    if (!control) control = &owner->AddComponent<TimeControl>();
    const Ref<TimeControl> ref = control;

    GameObject& row = CreateElement(canvas, "TimeButtons", {0, 0}, {0, 0}, {0, 0});
    row.GetComponent<RectTransform>()->Stretch();
    TimeButtonRow* layoutFound = owner->GetComponent<TimeButtonRow>();
    TimeButtonRow& layout = layoutFound ? *layoutFound : owner->AddComponent<TimeButtonRow>();
    layout.control = control;
    layout.row = &row;
    layout.menuPanel = menuPanel;

    Button& pause = TimeButton(row, *control, "Pause");
    pause.GetComponent<Image>()->picture = [ref](DrawList& l, const PictureFrame& f) {
        PauseIcon(ref, l, f);
    };
    Button& slow = TimeButton(row, *control, "SlowMotion");
    slow.GetComponent<Image>()->picture = [ref](DrawList& l, const PictureFrame& f) {
        SlowMotionIcon(ref, l, f);
    };
    Text& label = CreateText(slow.gameObject(), "Scale", {0.5f, 0.5f}, {0, 8}, {kIconButton, 44},
                             ScaleText(control->timeScale), 30, kInk);
    label.raycastTarget = false;
    Button& step = TimeButton(row, *control, "StepFrame");
    step.GetComponent<Image>()->picture = StepIcon;

    layout.pause = &pause.gameObject();
    layout.slowMotion = &slow.gameObject();
    layout.step = &step.gameObject();
    layout.scaleLabel = &label;
    control->stepButton = &step.gameObject();
    step.gameObject().SetActive(control->paused);
    return *control;
}

}  // namespace fy
