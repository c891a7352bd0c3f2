// The on-screen joystick through the event system: centre, full push, the
// dead zone, the unit-circle limit, spring back, a press that begins off
// the base, hiding, a second finger working it while the first is busy, and
// the keys pushing it while it is shown.
#include "platform/joystick/joystick.h"

#include <gtest/gtest.h>

#include "support/ui_support.h"

namespace fy {
namespace {

using testing_ui::UiWorld;

// An 800 x 600 screen at scale 1: the base is centred at (140, 140) with a
// radius of 100 pixels.
struct Stick : ::testing::Test {
    UiWorld ui{800, 600, Platform::Desktop};
    Joystick* stick = nullptr;
    void SetUp() override {
        ui.Load([&](Scene& s) { stick = &BuildJoystick(CreateCanvas(s)); });
    }
    Vec2 KnobOffset() {
        return stick->knob->ScreenCenter() - stick->GetComponent<RectTransform>()->ScreenCenter();
    }
};

TEST_F(Stick, AxesFollowThePointerWithinTheRadiusAndDeadZone) {
    struct Case {
        Vec2 at;
        float h, v;
    };
    const Case cases[] = {
        {{140, 140}, 0, 0},       {{240, 140}, 1, 0},
        {{340, 140}, 1, 0},       {{140, 40}, 0, -1},
        {{40, 140}, -1, 0},       {{140, 240}, 0, 1},
        {{149, 140}, 0, 0},       {{155, 140}, 0.15f, 0},
        {{140, 131}, 0, 0},       {{340, 340}, 0.70710678f, 0.70710678f},
        {{190, 90}, 0.5f, -0.5f},
    };
    ui.MouseDown({140, 140});
    EXPECT_TRUE(stick->IsHeld());
    for (const Case& c : cases) {
        ui.MouseMove(c.at);
        EXPECT_NEAR(stick->Horizontal(), c.h, 1e-4f) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(stick->Vertical(), c.v, 1e-4f) << c.at.x << "," << c.at.y;
    }
    ui.MouseMove({240, 140});
    EXPECT_NEAR(KnobOffset().x, 100, 1e-3f);
}

TEST_F(Stick, ReleaseZeroesTheAxesAndTheKnobSpringsBack) {
    ui.MouseDown({140, 140});
    ui.MouseMove({200, 200});
    EXPECT_GT(stick->Horizontal(), 0);
    ui.MouseUp({200, 200});
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(stick->Horizontal(), 0);
    EXPECT_EQ(stick->Vertical(), 0);
    EXPECT_GT(KnobOffset().Magnitude(), 1);  // still on its way
    ui.Frames(10);                           // 0.17 s, twice the spring time
    EXPECT_EQ(KnobOffset(), (Vec2{0, 0}));
}

TEST_F(Stick, APressThatBeginsOffTheBaseDoesNotGrabIt) {
    ui.MouseDown({400, 400});
    ui.MouseMove({240, 140});
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(stick->Horizontal(), 0);
    ui.MouseUp({240, 140});
}

TEST_F(Stick, HidingLetsGoAndAHiddenStickTakesNoPress) {
    ui.MouseDown({140, 140});
    ui.MouseMove({240, 140});
    stick->gameObject().SetActive(false);
    EXPECT_EQ(stick->Horizontal(), 0);
    EXPECT_EQ(KnobOffset(), (Vec2{0, 0}));
    ui.MouseUp({240, 140});
    ui.MouseDown({140, 140});
    EXPECT_FALSE(stick->IsHeld());
    ui.MouseUp({140, 140});
    stick->gameObject().SetActive(true);
    ui.MouseDown({140, 140});
    ui.MouseMove({140, 240});
    EXPECT_EQ(stick->Vertical(), 1);
}

// Keys held through the input pipeline, the way a backend reports them.
void Hold(UiWorld& ui, std::initializer_list<Key> keys, bool down) {
    ui.Keys(keys, down);
}

TEST_F(Stick, ArrowsAndLettersPushTheStickAndItsKnobWhileShown) {
    struct Case {
        std::initializer_list<Key> keys;
        float h, v;
    };
    const float d = 0.70710678f;
    const Case cases[] = {
        {{Key::Right}, 1, 0},
        {{Key::D}, 1, 0},
        {{Key::Left}, -1, 0},
        {{Key::A}, -1, 0},
        {{Key::Up}, 0, 1},
        {{Key::W}, 0, 1},
        {{Key::Down}, 0, -1},
        {{Key::S}, 0, -1},
        {{Key::Down, Key::A}, -d, -d},
        {{Key::Up, Key::Right}, d, d},
        {{Key::Left, Key::Right}, 0, 0},
        {{Key::Right, Key::D}, 1, 0},
        {{Key::W, Key::Down, Key::D}, 1, 0},
    };
    for (const Case& c : cases) {
        Hold(ui, c.keys, true);
        ui.Frame();
        EXPECT_NEAR(stick->Horizontal(), c.h, 1e-6f);
        EXPECT_NEAR(stick->Vertical(), c.v, 1e-6f);
        // The knob shows the push at the base's radius of 100 pixels.
        EXPECT_NEAR(KnobOffset().x, 100 * c.h, 1e-3f);
        EXPECT_NEAR(KnobOffset().y, 100 * c.v, 1e-3f);
        Hold(ui, c.keys, false);
        ui.Frames(10);
        EXPECT_EQ(stick->Horizontal(), 0);
        EXPECT_EQ(stick->Vertical(), 0);
        EXPECT_EQ(KnobOffset(), (Vec2{0, 0}));
    }
}

TEST_F(Stick, APointerOutranksTheKeysAndAHiddenOrKeylessStickIgnoresThem) {
    Hold(ui, {Key::Left}, true);
    ui.MouseDown({140, 140});
    ui.MouseMove({140, 240});
    EXPECT_EQ(stick->Horizontal(), 0);
    EXPECT_EQ(stick->Vertical(), 1);
    ui.MouseUp({140, 240});
    EXPECT_EQ(stick->Horizontal(), -1);  // the key still held takes over again

    stick->gameObject().SetActive(false);
    EXPECT_EQ(stick->Horizontal(), 0);
    stick->gameObject().SetActive(true);
    stick->keys = false;
    ui.Frames(10);
    EXPECT_EQ(stick->Horizontal(), 0);
    EXPECT_EQ(KnobOffset(), (Vec2{0, 0}));
}

TEST(StickTouch, ASecondFingerAimsWhileTheFirstHoldsSomethingElse) {
    UiWorld ui(800, 600, Platform::Android);
    Joystick* stick = nullptr;
    ui.Load([&](Scene& s) { stick = &BuildJoystick(CreateCanvas(s)); });
    ui.Finger(0, TouchPhase::Began, {600, 400});  // on the world
    ui.Finger(1, TouchPhase::Began, {140, 140});
    ui.Finger(1, TouchPhase::Moved, {140, 40});
    ui.Finger(0, TouchPhase::Moved, {620, 380});
    EXPECT_EQ(stick->Vertical(), -1);
    ui.Finger(0, TouchPhase::Ended, {620, 380});
    EXPECT_EQ(stick->Vertical(), -1);
    ui.Finger(1, TouchPhase::Ended, {140, 40});
    EXPECT_EQ(stick->Vertical(), 0);
}

}  // namespace
}  // namespace fy
