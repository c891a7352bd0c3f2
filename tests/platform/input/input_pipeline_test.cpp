// The input pipeline: how a frame's raw events become its snapshot, and
// what it holds back for later frames.
#include "platform/input/input_pipeline.h"

#include <gtest/gtest.h>

namespace fy {
namespace {

// A finger put down and lifted thousands of times within one frame: what is
// held back for later frames is bounded, so no frame costs more for it.
TEST(InputPipeline, EventsHeldBackForLaterFramesAreBounded) {
    using K = InputEvent::Kind;
    InputPipeline p(false);
    for (int k = 0; k < 5000; ++k) {
        p.Push(InputEvent::Finger(K::TouchBegan, 1, {1, 1}));
        p.Push(InputEvent::Finger(K::TouchEnded, 1, {1, 1}));
    }
    InputSnapshot s;
    int frames = 0;
    for (; frames < 5000 && (frames == 0 || p.HasHeldBack()); ++frames) {
        p.Build(s);
        EXPECT_LE(s.touchCount(), 1);
        p.EndFrame();
    }
    EXPECT_LE(frames, static_cast<int>(InputPipeline::kMaxHeldBack) + 1);
    EXPECT_FALSE(p.HasHeldBack());
}

// How a frame's events become its snapshot: movements of a finger add up,
// a finger is seen beginning before anything else happens to it, a finger
// lifted and put down again within a frame ends first, and the mouse shows
// every edge of the frame with what is held at its end.
TEST(InputPipeline, AFramesEventsBuildOneSnapshotWithItsEdges) {
    using K = InputEvent::Kind;
    InputPipeline p(false);
    InputSnapshot s;
    auto frame = [&](std::initializer_list<InputEvent> events) {
        p.EndFrame();
        for (const InputEvent& e : events) p.Push(e);
        p.Build(s);
    };
    frame({InputEvent::Finger(K::TouchBegan, 1, {0, 0}), InputEvent::Finger(K::TouchMoved, 1, {5, 0}),
           InputEvent::Finger(K::TouchEnded, 1, {9, 0})});
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(s.touches[0].position, (Vec2{0, 0}));
    frame({});
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(s.touches[0].deltaPosition, (Vec2{9, 0}));
    frame({InputEvent::Finger(K::TouchBegan, 2, {0, 0})});
    frame({InputEvent::Finger(K::TouchMoved, 2, {600, 0}), InputEvent::Finger(K::TouchMoved, 2, {400, 0})});
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Moved);
    EXPECT_EQ(s.touches[0].deltaPosition, (Vec2{400, 0}));
    frame({InputEvent::Finger(K::TouchEnded, 2, {400, 0}), InputEvent::Finger(K::TouchBegan, 2, {7, 7})});
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Ended);
    frame({});
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(s.touches[0].position, (Vec2{7, 7}));
    EXPECT_FALSE(s.mousePresent);

    frame({InputEvent::Mouse(K::MouseDown, {1, 1})});
    EXPECT_TRUE(s.mousePresent);
    frame({InputEvent::Mouse(K::MouseUp, {2, 2}), InputEvent::Mouse(K::MouseDown, {3, 3})});
    EXPECT_TRUE(s.buttonUp[kMouseLeft] && s.buttonDown[kMouseLeft] && s.buttonHeld[kMouseLeft]);
    EXPECT_EQ(s.mousePosition, (Vec2{3, 3}));
    frame({InputEvent::Mouse(K::MouseUp, {4, 4}), InputEvent::Mouse(K::MouseDown, {4, 4}),
           InputEvent::Mouse(K::MouseUp, {4, 4})});
    EXPECT_TRUE(s.buttonUp[kMouseLeft] && s.buttonDown[kMouseLeft]);
    EXPECT_FALSE(s.buttonHeld[kMouseLeft]);
    frame({InputEvent::WheelEvent(kMaxWheelDelta), InputEvent::WheelEvent(kMaxWheelDelta)});
    EXPECT_EQ(s.mouseScrollDelta.y, kMaxWheelDelta);
}

}  // namespace
}  // namespace fy
