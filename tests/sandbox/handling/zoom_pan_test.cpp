// The camera controller through the headless loop with scripted mouse and
// touches: pans that keep the world under the pointer, the wheel's one
// factor a frame about the mouse, pinches about the fingers' midpoint, the
// bounds clamp, taps at their limits, the five callback lists, the
// interface gate, CancelCamera, and the hold of the drag controller.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "handling_rig.h"
#include "platform/core/dump.h"

namespace fy::handling_test {
namespace {

// The camera as the dump shows it: position and orthographic size.
struct CameraState {
    Vec3 position;
    float size;
};

CameraState DumpedCamera(Rig& rig) {
    const nlohmann::json dump = nlohmann::json::parse(DumpState(*rig.e));
    for (const auto& o : dump["objects"])
        if (o["name"] == "Main Camera") {
            auto p = o["position"].get<std::vector<float>>();
            return {{p[0], p[1], p[2]}, o["behaviours"]["Camera"]["orthographicSize"].get<float>()};
        }
    ADD_FAILURE() << "no camera in the dump";
    return {};
}

// Every callback list, counted and remembered.
struct Listener {
    int starts = 0, ends = 0, taps = 0, swipes = 0, pinches = 0;
    Vec2 lastTap{}, swiped{};
    float oldDistance = 0, newDistance = 0;
    explicit Listener(ZoomPan& z) {
        z.onStartTouch.Subscribe([this](Vec2) { ++starts; });
        z.onEndTouch.Subscribe([this](Vec2) { ++ends; });
        z.onTap.Subscribe([this](Vec2 p) {
            ++taps;
            lastTap = p;
        });
        z.onSwipe.Subscribe([this](Vec2 d) {
            ++swipes;
            swiped += d;
        });
        z.onPinch.Subscribe([this](float a, float b) {
            ++pinches;
            oldDistance = a;
            newDistance = b;
        });
    }
};

// A drag on the background, by mouse and by finger: the world point under
// the pointer at the press is under it at every step; the dump shows the
// camera where it went.
TEST(ZoomPan, APanKeepsTheWorldPointUnderThePointer) {
    for (Platform platform : {Platform::Desktop, Platform::Android}) {
        SCOPED_TRACE(PlatformName(platform));
        Rig rig({platform});
        Listener heard(rig.zoom());
        const bool touch = platform == Platform::Android;
        const Vec2 press{420, 380};  // open sky
        const Vec2 grabbed = rig.World(press);
        rig.Run(std::string(touch ? "touch 0 began " : "mouse down left ") + Rig::Px(press) +
                "\nframes 1");
        Vec2 p = press;
        for (Vec2 step : {Vec2{90, -30}, Vec2{-15, 45}, Vec2{7, 7}}) {
            p += step;
            rig.Run(std::string(touch ? "touch 0 moved " : "mouse move ") + Rig::Px(p) +
                    "\nframes 1");
            EXPECT_NEAR(Distance(rig.World(p), grabbed), 0, 1e-4f);
        }
        const CameraState seen = DumpedCamera(rig);
        const Vec3 moved = rig.camera().transform().Position();
        EXPECT_EQ(seen.position.x, moved.x);
        EXPECT_EQ(seen.position.y, moved.y);
        EXPECT_EQ(seen.position.z, -10);
        EXPECT_NEAR(moved.x, -(82.f / 60), 1e-4f);
        EXPECT_EQ(seen.size, 5);
        EXPECT_EQ(heard.starts, 1);
        EXPECT_EQ(heard.swipes, 3);
        EXPECT_NEAR(heard.swiped.x, 82, 1e-3f);
        rig.Run(std::string(touch ? "touch 0 ended " : "mouse up left ") + Rig::Px(p) +
                "\nframes 1");
        EXPECT_EQ(heard.ends, 1);
        EXPECT_EQ(heard.taps, 0);  // 93 pixels from the press
        EXPECT_FALSE(rig.zoom().isTouching());
        EXPECT_FALSE(rig.hand().isdragging);
    }
}

// One wheel frame zooms by exactly one factor whatever the scroll's size:
// half the size for a positive scroll, twice for a negative one, about the
// point under the mouse.
struct WheelCase {
    float scroll;
    float factor;  // of the orthographic size
};

TEST(ZoomPan, AWheelFrameHalvesOrDoublesTheSizeAboutTheMouse) {
    const WheelCase cases[] = {{1, 0.5f}, {7.5f, 0.5f}, {0.01f, 0.5f}, {-1, 2}, {-0.2f, 2}};
    for (const WheelCase& c : cases) {
        SCOPED_TRACE(c.scroll);
        Rig rig;
        Listener heard(rig.zoom());
        const Vec2 mouse{610, 170};
        const Vec2 under = rig.World(mouse);
        rig.Run("mouse move " + Rig::Px(mouse) + "\nwheel " + FloatText(c.scroll) + "\nframes 1");
        EXPECT_EQ(DumpedCamera(rig).size, 5 * c.factor);
        EXPECT_NEAR(Distance(rig.World(mouse), under), 0, 1e-4f);
        EXPECT_EQ(heard.pinches, 1);
        EXPECT_EQ(heard.oldDistance, 1);
        EXPECT_EQ(heard.newDistance, c.factor < 1 ? 2 : 0.5f);
        rig.Run("frames 2");  // no scroll, no zoom
        EXPECT_EQ(heard.pinches, 1);
        EXPECT_EQ(DumpedCamera(rig).size, 5 * c.factor);
    }
}

// Two fingers: the size follows the change of their distance, about their
// midpoint; a frame where the distance stays or a finger lifts does nothing,
// and the remaining finger then pans.
TEST(ZoomPan, APinchZoomsAboutTheFingersMidpoint) {
    Rig rig({Platform::Android});
    Listener heard(rig.zoom());
    rig.Run("touch 0 began 300 300\ntouch 1 began 500 300\nframes 1");
    const Vec2 mid{400, 300};
    const Vec2 under = rig.World(mid);
    rig.Run("touch 0 moved 250 300\ntouch 1 moved 550 300\nframes 1");  // 200 -> 300 apart
    EXPECT_NEAR(rig.camera().orthographicSize, 5 * 200.f / 300, 1e-5f);
    EXPECT_NEAR(Distance(rig.World(mid), under), 0, 1e-4f);
    EXPECT_EQ(heard.pinches, 1);
    EXPECT_EQ(heard.oldDistance, 200);
    EXPECT_EQ(heard.newDistance, 300);
    rig.Run("touch 0 moved 260 300\ntouch 1 moved 560 300\nframes 1");  // still 300 apart
    EXPECT_EQ(heard.pinches, 1);
    rig.Run("touch 1 ended 560 300\ntouch 0 moved 200 330\nframes 1");
    EXPECT_EQ(heard.pinches, 1);
    EXPECT_EQ(heard.swipes, 0);
    const Vec2 grabbed = rig.World({200, 330});
    rig.Run("touch 0 moved 230 300\nframes 1");
    EXPECT_EQ(heard.swipes, 1);
    EXPECT_NEAR(Distance(rig.World({230, 300}), grabbed), 0, 1e-4f);
}

// After all per-frame work the size is held in 5..20 and the view inside
// the world rectangle; the half extents are measured before the size's
// clamp, so a clamped size moves the view in the next frame. A view wider
// than the rectangle is pinned to one side.
struct ClampCase {
    const char* name;
    Vec2 cameraAt;
    float size;
    Vec2 boundsX, boundsY;
    Vec2 firstAt;  // after the first frame
    float firstSize;
    Vec2 nextAt;  // after the second
};

TEST(ZoomPan, TheBoundsClampHoldsTheViewInsideItsRectangle) {
    // 800x600: half extents are 4/3 size by size.
    const ClampCase cases[] = {
        {"inside", {1, 2}, 6, {-20, 20}, {-15, 15}, {1, 2}, 6, {1, 2}},
        {"past the right and top", {30, 30}, 6, {-20, 20}, {-15, 15}, {12, 9}, 6, {12, 9}},
        {"past the left and bottom", {-30, -30}, 6, {-20, 20}, {-15, 15}, {-12, -9}, 6, {-12, -9}},
        {"too close", {0, 0}, 2, {-20, 20}, {-15, 15}, {0, 0}, 5, {0, 0}},
        // Placed by the extents of size 30 (half 40 by 30), which the size
        // clamp then brings to 20: the place stays where size 30 put it.
        {"too far", {15, 0}, 30, {-50, 50}, {-40, 40}, {10, 0}, 20, {10, 0}},
        // Half 6.67 across in a rectangle 10 wide: below the low end it goes
        // to the low end, anywhere else to the high end, which lies below
        // the low one: the next frame puts it back.
        {"wider, below", {-9, 0}, 5, {-5, 5}, {-15, 15}, {-5 + 20.f / 3, 0}, 5, {5 - 20.f / 3, 0}},
        {"wider, above", {9, 0}, 5, {-5, 5}, {-15, 15}, {5 - 20.f / 3, 0}, 5, {-5 + 20.f / 3, 0}},
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig({Platform::Desktop, true, true, true, true});
        ZoomPan& zoom = rig.zoom();
        zoom.boundMinX = c.boundsX.x;
        zoom.boundMaxX = c.boundsX.y;
        zoom.boundMinY = c.boundsY.x;
        zoom.boundMaxY = c.boundsY.y;
        Camera& cam = rig.camera();
        cam.transform().SetPosition({c.cameraAt.x, c.cameraAt.y, -10});
        cam.orthographicSize = c.size;
        rig.Run("frames 1");
        EXPECT_NEAR(cam.transform().Position().x, c.firstAt.x, 1e-4f);
        EXPECT_NEAR(cam.transform().Position().y, c.firstAt.y, 1e-4f);
        EXPECT_EQ(cam.transform().Position().z, -10);
        EXPECT_EQ(cam.orthographicSize, c.firstSize);
        rig.Run("frames 1");
        EXPECT_NEAR(cam.transform().Position().x, c.nextAt.x, 1e-4f);
        EXPECT_NEAR(cam.transform().Position().y, c.nextAt.y, 1e-4f);
    }
}

// With the clamp off, or with the camera not under control, nothing holds
// the size: zooming alone reaches any size of 0.1 and more.
TEST(ZoomPan, WithoutTheClampZoomingReachesAnySize) {
    Rig rig;
    std::string in;
    for (int k = 0; k < 8; ++k) in += "wheel 1\nframes 1\n";
    rig.Run(in);
    EXPECT_EQ(rig.camera().orthographicSize, 0.1f);
    rig.zoom().useBounds = true;
    rig.zoom().controlCamera = false;
    rig.Run("wheel -1\nframes 1");
    EXPECT_EQ(rig.camera().orthographicSize, 0.1f);  // left alone, and not clamped
}

// With the start values a release at most 0.4 s after its press and at
// most 40 pixels away is a tap, both limits inside; a later or farther one
// is not. The game time is kept exact by the frame times chosen.
struct TapCase {
    float seconds;  // press to release
    Vec2 offset;    // pixels from the press to the release
    bool tap;
};

TEST(ZoomPan, ATapIsAShortNearRelease) {
    const TapCase cases[] = {
        {0.4f, {40, 0}, true},     {0.4f, {24, -32}, true}, {0.25f, {0, 0}, true},
        {0.4f, {40.5f, 0}, false}, {0.45f, {0, 0}, false},  {0.5f, {41, 0}, false},
    };
    for (Platform platform : {Platform::Desktop, Platform::Android}) {
        for (const TapCase& c : cases) {
            SCOPED_TRACE(std::string(PlatformName(platform)) + " " + FloatText(c.seconds) + "s " +
                         FloatText(c.offset.x) + "," + FloatText(c.offset.y));
            Rig rig({platform});
            Listener heard(rig.zoom());
            const bool touch = platform == Platform::Android;
            const Vec2 press{420, 380}, release = press + c.offset;
            // The press frame, then one frame lasting the whole press.
            rig.Run("dt 0.125\nframes 2\n" +
                    std::string(touch ? "touch 0 began " : "mouse down left ") + Rig::Px(press) +
                    "\nframes 1\ndt " + FloatText(c.seconds) + "\n" +
                    (touch ? "touch 0 ended " : "mouse up left ") + Rig::Px(release) +
                    "\nframes 1");
            EXPECT_EQ(heard.taps, c.tap ? 1 : 0);
            if (c.tap) {
                EXPECT_EQ(heard.lastTap, release);
            }
            EXPECT_EQ(heard.starts, 1);
            EXPECT_EQ(heard.ends, 1);
        }
    }
}

// A mouse press on the interface starts no press: its moves do not pan and
// its release runs nothing. A finger that begins there starts none either,
// but its end still runs onEndTouch.
TEST(ZoomPan, APressOnTheInterfaceStartsNoPress) {
    for (Platform platform : {Platform::Desktop, Platform::Android}) {
        SCOPED_TRACE(PlatformName(platform));
        Rig rig({platform});
        Listener heard(rig.zoom());
        const bool touch = platform == Platform::Android;
        const Vec3 before = rig.camera().transform().Position();
        rig.Run(std::string(touch ? "touch 0 began" : "mouse down left") + " 100 500\nframes 1\n" +
                (touch ? "touch 0 moved" : "mouse move") + " 400 300\nframes 1\n" +
                (touch ? "touch 0 ended" : "mouse up left") + " 400 300\nframes 1");
        EXPECT_EQ(rig.camera().transform().Position().x, before.x);
        EXPECT_EQ(heard.starts, 0);
        EXPECT_EQ(heard.swipes, 0);
        EXPECT_EQ(heard.taps, 0);
        EXPECT_EQ(heard.ends, touch ? 1 : 0);
    }
}

// CancelCamera: pans and zooms still run their callbacks but leave the
// camera alone until the press ends.
TEST(ZoomPan, CancelCameraHoldsTheCameraUntilTheRelease) {
    Rig rig;
    Listener heard(rig.zoom());
    rig.Run("mouse down left 420 380\nframes 1");
    rig.zoom().CancelCamera();
    const Vec3 before = rig.camera().transform().Position();
    rig.Run("mouse move 480 380\nwheel 1\nframes 1");
    EXPECT_EQ(rig.camera().transform().Position().x, before.x);
    EXPECT_EQ(rig.camera().orthographicSize, 5);
    EXPECT_EQ(heard.swipes, 1);
    EXPECT_EQ(heard.pinches, 1);
    rig.Run(
        "mouse up left 480 380\nframes 1\nmouse down left 420 380\nframes 1\nmouse move 480 "
        "380\nframes 1");
    EXPECT_NEAR(rig.camera().transform().Position().x, before.x - 1, 1e-4f);
}

// While the drag controller holds a body neither a pan nor a zoom happens;
// the bounds clamp still does.
TEST(ZoomPan, NothingMovesTheCameraWhileABodyIsHeld) {
    Rig rig({Platform::Desktop, true, true, true, true});
    Listener heard(rig.zoom());
    rig.Run("mouse down left " + rig.AtBody("Crate") + "\nframes 1");
    ASSERT_TRUE(rig.hand().isdragging);
    EXPECT_FALSE(rig.zoom().shouldidrag);
    const Vec3 before = rig.camera().transform().Position();
    rig.Run("mouse move 600 500\nwheel -1\nframes 3");
    EXPECT_EQ(rig.camera().transform().Position().x, before.x);
    EXPECT_EQ(rig.camera().orthographicSize, 5);
    EXPECT_EQ(heard.swipes + heard.pinches, 0);
    rig.camera().transform().SetPosition({500, 0, -10});
    rig.Run("frames 1");
    EXPECT_NEAR(rig.camera().transform().Position().x, 150 - 20.f / 3, 1e-4f);
    rig.Run("mouse up left 600 500\nframes 1\nwheel 1\nframes 1");
    EXPECT_TRUE(rig.zoom().shouldidrag);
    EXPECT_EQ(heard.pinches, 1);
}

// Whichever of the two controllers runs first in a frame, the camera's own
// press ends when the mouse button goes up: a body dragged and let go, then
// a press on the interface and a move, never pan the camera by the drag's
// travel, and the next press on the background pans by its own only.
TEST(ZoomPan, AMouseDragOfABodyLeavesNoPressBehindInEitherOrder) {
    for (bool dragFirst : {false, true}) {
        SCOPED_TRACE(dragFirst ? "drag controller first" : "camera controller first");
        RigOptions o;
        o.dragFirst = dragFirst;
        Rig rig(o);
        const Vec3 before = rig.camera().transform().Position();
        rig.Run("mouse down left " + rig.AtBody("Crate") +
                "\nframes 1\nmouse move 700 450\nframes 5\nmouse up left 700 450\nframes 1");
        EXPECT_FALSE(rig.hand().isdragging);
        EXPECT_FALSE(rig.zoom().isTouching());
        EXPECT_EQ(rig.camera().transform().Position(), before);
        // On the panel (top left): no press of the camera's, and no pan.
        rig.Run("mouse down left 100 550\nframes 1\nmouse move 120 550\nframes 1\nmouse up left "
                "120 550\nframes 1");
        EXPECT_EQ(rig.camera().transform().Position(), before);
        // On the background: a pan by its own 60 pixels, one unit.
        rig.Run("mouse down left 400 100\nframes 1\nmouse move 460 100\nframes 1\nmouse up left "
                "460 100\nframes 1");
        EXPECT_NEAR(rig.camera().transform().Position().x, before.x - 1, 1e-4f);
    }
}

// Two fingers that meet on one pixel, or part from one, give no pinch: the
// camera stays a number and where it was that frame.
TEST(ZoomPan, APinchOntoOnePointChangesNothing) {
    struct Case {
        const char* name;
        Vec2 a0, b0, a1, b1;
    };
    const Case cases[] = {
        {"meet", {300, 300}, {500, 300}, {400, 300}, {400, 300}},
        {"part", {400, 300}, {400, 300}, {300, 300}, {500, 300}},
        {"under a pixel", {400, 300}, {400.5f, 300}, {300, 300}, {500, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig({Platform::Android});
        Listener heard(rig.zoom());
        const CameraState before = DumpedCamera(rig);
        rig.Run("touch 1 began " + Rig::Px(c.a0) + "\ntouch 2 began " + Rig::Px(c.b0) +
                "\nframes 1\ntouch 1 moved " + Rig::Px(c.a1) + "\ntouch 2 moved " +
                Rig::Px(c.b1) + "\nframes 1");
        const CameraState after = DumpedCamera(rig);
        EXPECT_EQ(after.position, before.position);
        EXPECT_EQ(after.size, before.size);
        EXPECT_EQ(heard.pinches, 0);
        EXPECT_EQ(rig.Warnings(), 0);
        // Real pinches after it still zoom (the first frame may still part
        // from one point).
        rig.Run("touch 1 moved 250 300\ntouch 2 moved 550 300\nframes 1\ntouch 1 moved 200 300\n"
                "touch 2 moved 600 300\nframes 1");
        EXPECT_GE(heard.pinches, 1);
        EXPECT_TRUE(std::isfinite(rig.camera().orthographicSize));
        EXPECT_TRUE(std::isfinite(rig.camera().transform().Position().x));
    }
}

// Subscribing and unsubscribing: a list runs in the order of subscription,
// an unsubscribed callback runs no more, also when it unsubscribes itself
// in the middle of a run.
TEST(ZoomPan, CallbackListsRunInOrderAndLetGoOfCallbacks) {
    Rig rig;
    ZoomPan& zoom = rig.zoom();
    std::vector<int> order;
    CallbackList<Vec2>::Handle second = 0;
    zoom.onSwipe.Subscribe([&](Vec2) { order.push_back(1); });
    second = zoom.onSwipe.Subscribe([&](Vec2) {
        order.push_back(2);
        zoom.onSwipe.Unsubscribe(second);
    });
    zoom.onSwipe.Subscribe([&](Vec2) { order.push_back(3); });
    rig.Run(
        "mouse down left 420 380\nframes 1\nmouse move 430 380\nframes 1\nmouse move 440 "
        "380\nframes 1");
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 1, 3}));
    EXPECT_FALSE(zoom.onSwipe.Unsubscribe(second));
    EXPECT_EQ(zoom.onSwipe.Count(), 2u);
}

}  // namespace
}  // namespace fy::handling_test
