// Animation curves against hand-computed Hermite values; the animator's
// states, triggers and clip sampling through the frame loop, unknown names.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/anim/animator.h"
#include "support/ui_support.h"

namespace fy {
namespace {

using testing_ui::UiWorld;

// Curves are evaluated on their own first, at times inside, between and beyond their keys. The
// Anim fixture then puts an animator on an image in a real scene and runs it at a fixed 0.1 s a
// frame, so a frame count gives the clip time and the expected position, angle or alpha follows
// from the curve. States are entered by Play or by a trigger whose transition fits the current
// state.
TEST(AnimationCurve, EvaluatesHermiteSegmentsAndClampsOutside) {
    // Keys (0, 0, out 2) and (2, 1, in -1). At t = 0.5, s = 0.25:
    // h00 = 0.84375, h10 = 0.140625, h01 = 0.15625, h11 = -0.046875, so
    // v = 0.140625 * 2 * 2 + 0.15625 * 1 - 0.046875 * 2 * -1 = 0.8125.
    AnimationCurve sloped({{0, 0, 0, 2}, {2, 1, -1, 0}});
    // Flat tangents at both ends reduce the segment to 3s² - 2s³: at 0.25 that is 0.1875 - 0.03125
    // = 0.15625.
    AnimationCurve eased = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // The second segment is two seconds long and falls from 1 to -1, so t = 1.5 is s = 0.25 and
    // gives 1 - 2 * 0.15625 = 0.6875.
    AnimationCurve three({{0, 0, 0, 0}, {1, 1, 0, 0}, {3, -1, 0, 0}});
    AnimationCurve line = AnimationCurve::Linear(0, 0, 1, 2);
    const float inf = std::numeric_limits<float>::infinity();
    // An infinite tangent makes the segment hold its left value, 3, right up to the next key,
    // where it jumps to 5.
    AnimationCurve step({{0, 3, 0, inf}, {1, 5, inf, 0}});
    struct Case {
        const AnimationCurve* curve;
        float t, value;
    };
    const Case cases[] = {
        {&sloped, 0.5f, 0.8125f},
        {&sloped, -1, 0},
        {&sloped, 3, 1},
        {&sloped, 2, 1},
        {&eased, 0.25f, 0.15625f},
        {&eased, 0.5f, 0.5f},
        {&eased, 0.75f, 0.84375f},
        {&three, 2, 0},
        {&three, 1.5f, 0.6875f},
        {&three, 5, -1},
        {&line, 0.3f, 0.6f},
        {&step, 0.99f, 3},
        {&step, 1, 5},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.t), c.value, 1e-5f) << c.t;
    // A curve without keys evaluates to 0.
    EXPECT_EQ(AnimationCurve().Evaluate(1), 0);
    EXPECT_EQ(AnimationCurve::Constant(0, 1, 4).Evaluate(0.5f), 4);
}

TEST(AnimationCurve, KeysStayOrderedAndAKeyAtTheSameTimeReplaces) {
    AnimationCurve c;
    c.AddKey(1, 10);
    c.AddKey(0, 0);
    c.AddKey(0.5f, 7);
    // The second key at 0.5 takes the place of the first, so three keys remain and the middle one
    // holds 5.
    c.AddKey(0.5f, 5);
    ASSERT_EQ(c.length(), 3u);
    EXPECT_EQ(c.keys()[1].value, 5);
    EXPECT_EQ(c.StartTime(), 0);
    EXPECT_EQ(c.EndTime(), 1);
}

struct Anim : ::testing::Test {
    UiWorld ui;
    Animator* anim = nullptr;
    Image* img = nullptr;
    void SetUp() override {
        // Set before any frame runs, since the expected values below all count in tenths of a
        // second.
        ui.engine.SetFrameTime(0.1);
        ui.Load([&](Scene& s) {
            GameObject& canvas = CreateCanvas(s);
            img = &CreateImage(canvas, "Pic", {0.5f, 0.5f}, {0, 0}, {10, 10}, Color::White());
            anim = &img->gameObject().AddComponent<Animator>();
            AnimationClip fade("Fade");
            // The empty path means the animator's own object, here the image.
            fade.AddGraphicAlpha("", AnimationCurve::Linear(0, 1, 1, 0));
            // The flag makes this clip loop; the others hold their last value.
            AnimationClip spin("Spin", true);
            spin.AddLocalRotation("", AnimationCurve::Linear(0, 0, 2, 360));
            AnimationClip slide("Slide");
            slide.AddAnchoredPositionX("", AnimationCurve::Linear(0, 0, 1, 100));
            // Added first, so it is the state the animator starts in.
            anim->AddState("Idle", AnimationClip("Idle"));
            anim->AddState("Fade", std::move(fade));
            anim->AddState("Spin", std::move(spin));
            anim->AddState("Slide", std::move(slide));
            anim->AddTransition("Idle", "Go", "Fade");
            // An empty source state lets the trigger fire from whichever state is current.
            anim->AddTransition("", "Whirl", "Spin");
        });
    }
};

TEST_F(Anim, StartsInTheFirstStateAndSamplesClipsEveryFrame) {
    EXPECT_EQ(anim->CurrentState(), "Idle");
    anim->Play("Slide");
    EXPECT_EQ(img->rect().anchoredPosition.x, 0);  // entered and sampled at once
    // 0.4 s at 100 units a second gives 40.
    ui.Frames(4);
    EXPECT_NEAR(img->rect().anchoredPosition.x, 40, 1e-3f);
    ui.Frames(10);
    EXPECT_NEAR(img->rect().anchoredPosition.x, 100, 1e-3f);  // held at the end
    // The position is held, but time runs on to 1.4 s of a 1 s clip.
    EXPECT_GT(anim->NormalizedTime(), 1);
    anim->Play("Spin");
    ui.Frames(25);  // 2.5 s into a 2 s loop
    // 2.5 s wraps to 0.5 s, and at 180 degrees a second that is 90.
    EXPECT_NEAR(img->transform().LocalRotation(), 90, 1e-2f);
}

TEST_F(Anim, TriggersFireTheirTransitionsAndStayUntilUsed) {
    anim->SetTrigger("Go");
    // The transition is taken inside SetTrigger, before any frame runs, and uses the trigger up.
    EXPECT_EQ(anim->CurrentState(), "Fade");
    EXPECT_FALSE(anim->IsTriggerSet("Go"));
    ui.Frames(5);
    EXPECT_NEAR(img->color.a, 0.5f, 1e-3f);
    anim->SetTrigger("Go");  // no transition from Fade: it waits
    EXPECT_EQ(anim->CurrentState(), "Fade");
    EXPECT_TRUE(anim->IsTriggerSet("Go"));
    anim->Play("Idle");
    // The waiting trigger has its transition again once the state is Idle, and has fired by the
    // end of this frame.
    ui.Frame();
    EXPECT_EQ(anim->CurrentState(), "Fade");
    // From any state, but never into itself.
    anim->SetTrigger("Whirl");
    EXPECT_EQ(anim->CurrentState(), "Spin");
    anim->SetTrigger("Whirl");
    EXPECT_EQ(anim->CurrentState(), "Spin");
    EXPECT_TRUE(anim->IsTriggerSet("Whirl"));
}

TEST_F(Anim, UnknownStatesAndTriggersWarnAndChangeNothing) {
    MemoryLogSink sink;
    anim->Play("Slide");
    ui.Frames(3);
    anim->Play("Nope");
    anim->SetTrigger("Nope");
    EXPECT_EQ(sink.CountLevel(LogLevel::Warning), 2);
    EXPECT_EQ(sink.CountLevel(LogLevel::Error), 0);
    EXPECT_TRUE(sink.Contains("Animator on Pic: no state named \"Nope\""));
    EXPECT_TRUE(sink.Contains("Animator on Pic: no trigger named \"Nope\""));
    EXPECT_EQ(anim->CurrentState(), "Slide");
    // Three frames of Slide: the failed Play neither restarted the clip nor stopped its clock.
    EXPECT_NEAR(anim->StateTime(), 0.3f, 1e-4f);
    // An unknown trigger is not kept waiting, unlike a known one with no transition from the
    // current state.
    EXPECT_FALSE(anim->IsTriggerSet("Nope"));
}

}  // namespace
}  // namespace fy
