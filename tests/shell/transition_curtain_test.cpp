// The scene transition's curtain through the interface and the frame loop:
// "Open" uncovers the scene, "Start" covers it again in time.
#include "shell/transition_curtain.h"

#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_build.h"
#include "support/ui_support.h"

namespace fy {
namespace {

using testing_ui::UiWorld;

// The scene flow: "Open" uncovers the scene, "Start" covers it again well
// within the one second before the next scene loads.
TEST(TransitionCurtain, OpensAndClosesWithinASecond) {
    UiWorld ui;
    Animator* anim = nullptr;
    Button* button = nullptr;
    ui.Load([&](Scene& s) {
        button = &CreateButton(CreateCanvas(s), "Play", {0.5f, 0.5f}, {0, 0}, {200, 80}, "Play");
        anim = &BuildTransitionCurtain(s.CreateObject("Res"));
    });
    GameObject& res = ui.Find("Res");
    EXPECT_EQ(res.GetComponent<Animator>(), anim);
    Image* shade = res.GetComponent<Image>();
    anim->Play("Open");
    EXPECT_TRUE(ui.events().IsPointerOverUI({5, 5}));  // covered at first
    ui.Frames(40);                                     // 0.67 s
    EXPECT_EQ(shade->color.a, 0);
    EXPECT_FALSE(ui.events().IsPointerOverUI({5, 5}));
    ui.Click({400, 300}, {400, 300});
    EXPECT_EQ(button->clickCount(), 1);  // the open curtain does not block

    anim->SetTrigger("Start");
    EXPECT_EQ(anim->CurrentState(), "Close");
    ui.Frames(45);  // 0.75 s
    EXPECT_EQ(shade->color.a, 1);
    Vec2 corners[4];
    res.GetComponent<RectTransform>()->ScreenCorners(corners);
    EXPECT_EQ(corners[0], (Vec2{0, 0}));
    EXPECT_EQ(corners[2], (Vec2{800, 600}));
    ui.Click({400, 300}, {400, 300});
    EXPECT_EQ(button->clickCount(), 1);  // covered: the press lands on the curtain
    anim->Play("Closed");
    EXPECT_EQ(shade->color.a, 1);
}

}  // namespace
}  // namespace fy
