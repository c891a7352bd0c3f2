// ZoomPan: the sandbox's camera controller. A drag on the background pans
// the view so that the world under the pointer stays under it, a two-finger
// pinch or the mouse wheel zooms about the fingers' midpoint or the mouse,
// and after all per-frame work the camera is held inside a world rectangle
// with its orthographic size in 5..20. It also tells taps from drags and
// runs five callback lists (press began, press ended, tap, swipe, pinch).
// While `shouldidrag` is false (the drag controller holds a body) no input
// is looked at, except that the camera's own mouse press ends when the
// button is up; the bounds clamp still runs.
#pragma once

#include "platform/core/callback_list.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fy {

class Camera;

class ZoomPan : public Behaviour {
public:
    FY_COMPONENT(ZoomPan)

    // The camera controller that started last; never cleared.
    static Ref<ZoomPan> instance;

    // Public fields in declaration order, with their start values.
    bool shouldidrag = false;        // may handle input; true from start-up
    float maxDistanceForTap = 40;    // screen pixels between press and release of a tap
    float maxDurationForTap = 0.4f;  // seconds of game time between press and release of a tap
    bool useMouse = true;            // the mouse path where a mouse can be used
    float mouseScrollSpeed = 2;      // zoom factor of one frame of wheel movement
    bool controlCamera = true;       // move and zoom the camera at all
    Ref<Camera> cam;                 // empty: the first pan or zoom takes the main camera
    bool ignoreUI = false;           // presses and taps over the interface count too
    bool useBounds = false;          // run the bounds clamp
    float boundMinX = -150;          // world rectangle the view stays inside, world units
    float boundMaxX = 150;
    float boundMinY = -150;
    float boundMaxY = 150;

    // The limits of the orthographic size that the bounds clamp holds.
    static constexpr float kMinSize = 5, kMaxSize = 20;  // world units

    bool isTouching() const { return isTouching_; }
    Vec2 touchPosition() const { return touch0LastPosition; }

    // Subscriptions; each list runs in the order of subscription.
    CallbackList<Vec2> onStartTouch;     // screen position of the press
    CallbackList<Vec2> onEndTouch;       // screen position at the end
    CallbackList<Vec2> onTap;            // screen position of the release
    CallbackList<Vec2> onSwipe;          // the pointer's movement, screen pixels
    CallbackList<float, float> onPinch;  // old and new distance

    // True when the pointer (the first touch while fingers are down, else
    // the mouse) is over an interface element; false with no event system.
    bool IsPointerOverUIObject() const;
    // Pans and zooms stop moving the camera (their callbacks still run)
    // until the press ends.
    void CancelCamera();

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void Describe(Describer& d) override;

private:
    void UpdateWithMouse();
    void UpdateWithTouch();
    void EndMousePress(Vec2 mouse);
    void OnClick(Vec2 position);
    void OnSwipe(Vec2 deltaPosition);
    void OnPinch(Vec2 center, float oldDistance, float newDistance, Vec2 touchDelta);
    void CameraInBounds();
    // The camera a pan or zoom moves, filled from the main camera when empty.
    Camera* MovedCamera();
    bool IsTap(Vec2 releasePosition) const;

    Vec2 touch0StartPosition{};
    Vec2 touch0LastPosition{};
    float touch0StartTime = 0;
    bool cameraControlEnabled = true;
    bool canUseMouse = false;
    bool isTouching_ = false;
};

}  // namespace fy
