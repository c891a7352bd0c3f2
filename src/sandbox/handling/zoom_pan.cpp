// ZoomPan: the mouse and touch paths, taps, pans, zooms and the bounds clamp.
#include "sandbox/handling/zoom_pan.h"

#include <algorithm>
#include <cmath>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/event_system.h"

namespace fy {

// Turns each frame's mouse or touch state into callbacks and camera movement. Update takes one of
// two input paths; both record the press in the touch0 fields and isTouching_, then hand taps,
// drags and zooms to OnClick, OnSwipe and OnPinch. The latter two run their callbacks first and
// move the camera only while controlCamera and cameraControlEnabled are both true. LateUpdate
// clamps afterwards, so it corrects the pans and zooms of the same frame.
Ref<ZoomPan> ZoomPan::instance;

namespace {

// A movement counts when its squared length reaches this, in pixels².
constexpr float kMinMovementSq = 1e-10f;
// Two fingers closer than this, in pixels, make no pinch.
constexpr float kMinPinchDistance = 1.f;

void MoveBy(Camera& c, Vec3 delta) {
    Transform& t = c.transform();
    t.SetPosition(t.Position() + delta);
}

}  // namespace

void ZoomPan::Start() {
    instance = this;
    shouldidrag = true;
    // Phones have no mouse to speak of, even when one is plugged in.
    const bool phone = engine().app().platform == Platform::Android;
    // Decided once, here: a mouse attached later leaves the component on the touch path.
    canUseMouse = !phone && engine().input().mousePresent;
    // Only reported, not final: MovedCamera looks for the main camera again at each pan or zoom
    // while cam is empty.
    if (!cam && !Camera::Main(scene()))
        LogLine(LogLevel::Error) << gameObject().name
                                 << ": ZoomPan finds no camera to pan and zoom; the view stays put";
}

void ZoomPan::Update() {
    if (useMouse && canUseMouse)
        UpdateWithMouse();
    else
        UpdateWithTouch();
}

void ZoomPan::LateUpdate() {
    CameraInBounds();
}

bool ZoomPan::IsPointerOverUIObject() const {
    const EventSystem* events = EventSystem::Current();
    return events && events->IsPointerOverUI();
}

// Both input paths set the flag back after onEndTouch has run, so a call from inside that callback
// has no lasting effect. The touch path also sets it back in each frame without fingers.
void ZoomPan::CancelCamera() {
    cameraControlEnabled = false;
}

bool ZoomPan::IsTap(Vec2 releasePosition) const {
    return engine().realTime() - touch0StartTime <= maxDurationForTap &&
           Distance(releasePosition, touch0StartPosition) <= maxDistanceForTap;
}

void ZoomPan::UpdateWithMouse() {
    const InputSnapshot& in = engine().input();
    const Vec2 mouse = in.mousePosition;
    if (!shouldidrag) {
        // A press of the camera's own ends when the button goes up, whoever
        // held the pointer meanwhile (the hand took it over in the frame the
        // press began): a later press must never pan by this one's travel.
        if (isTouching_ && (in.GetMouseButtonUp(kMouseLeft) || !in.GetMouseButton(kMouseLeft)))
            EndMousePress(mouse);
        return;
    }
    if (in.GetMouseButtonDown(kMouseLeft) && (ignoreUI || !IsPointerOverUIObject())) {
        touch0StartPosition = mouse;
        isTouching_ = true;
        touch0LastPosition = touch0StartPosition;
        touch0StartTime = engine().realTime();
        onStartTouch.Run(mouse);
    }
    if (in.GetMouseButton(kMouseLeft) && isTouching_) {
        Vec2 movement = mouse - touch0LastPosition;
        touch0LastPosition = mouse;
        if (movement.SqrMagnitude() >= kMinMovementSq) OnSwipe(movement);
    }
    if (in.GetMouseButtonUp(kMouseLeft) && isTouching_) {
        if (IsTap(mouse)) OnClick(mouse);
        EndMousePress(mouse);
    }
    // One factor per frame, whatever the size of the scroll.
    const float scroll = in.mouseScrollDelta.y;
    if (scroll != 0)
        OnPinch(mouse, 1, scroll > 0 ? mouseScrollSpeed : 1 / mouseScrollSpeed, {1, 0});
}

void ZoomPan::EndMousePress(Vec2 mouse) {
    onEndTouch.Run(mouse);
    cameraControlEnabled = true;
    isTouching_ = false;
}

void ZoomPan::UpdateWithTouch() {
    if (!shouldidrag) return;
    const InputSnapshot& in = engine().input();
    const int count = in.touchCount();
    if (count == 2) {
        const Touch& a = *in.GetTouch(0);
        const Touch& b = *in.GetTouch(1);
        if (a.phase == TouchPhase::Ended || b.phase == TouchPhase::Ended) return;
        isTouching_ = true;
        const float oldDistance =
            Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
        const float newDistance = Distance(a.position, b.position);
        // Fingers less than a pixel apart give no size to compare: such a
        // frame changes nothing (a ratio through zero would be no number).
        if (!(oldDistance >= kMinPinchDistance) || !(newDistance >= kMinPinchDistance)) return;
        if (oldDistance == newDistance) return;
        OnPinch((a.position + b.position) * 0.5f, oldDistance, newDistance,
                (b.position - a.position).Normalized());
        return;
    }
    if (count == 1) {
        const Touch& t = *in.GetTouch(0);
        switch (t.phase) {
            case TouchPhase::Ended:
                if (IsTap(t.position) && isTouching_) OnClick(t.position);
                onEndTouch.Run(t.position);
                cameraControlEnabled = true;
                isTouching_ = false;
                break;
            case TouchPhase::Moved:
                touch0LastPosition = t.position;
                if (t.deltaPosition.SqrMagnitude() >= kMinMovementSq && isTouching_)
                    OnSwipe(t.deltaPosition);
                break;
            case TouchPhase::Began:
                if (ignoreUI || !IsPointerOverUIObject()) {
                    touch0StartPosition = t.position;
                    isTouching_ = true;
                    touch0LastPosition = touch0StartPosition;
                    touch0StartTime = engine().realTime();
                    onStartTouch.Run(touch0StartPosition);
                }
                break;
            case TouchPhase::Stationary:
            case TouchPhase::Canceled:
                break;
        }
        return;
    }
    // No finger, or three and more.
    if (isTouching_) {
        onEndTouch.Run(touch0LastPosition);
        isTouching_ = false;
    }
    cameraControlEnabled = true;
}

void ZoomPan::OnClick(Vec2 position) {
    if (onTap.Empty()) return;
    if (!ignoreUI && IsPointerOverUIObject()) return;
    onTap.Run(position);
}

Camera* ZoomPan::MovedCamera() {
    if (!cam) cam = Camera::Main(scene());
    return cam.get();
}

void ZoomPan::OnSwipe(Vec2 deltaPosition) {
    onSwipe.Run(deltaPosition);
    if (!controlCamera || !cameraControlEnabled) return;
    Camera* c = MovedCamera();
    if (!c) return;
    // The world under the pointer follows the pointer.
    Vec3 a = c->ScreenToWorldPoint({deltaPosition.x, deltaPosition.y, 0});
    // Subtracting the world point of pixel (0, 0) cancels the camera's own position and leaves the
    // pure offset. At 50 pixels per unit, a swipe of 100 pixels right gives 2, and the camera
    // moves 2 left.
    Vec3 b = c->ScreenToWorldPoint({0, 0, 0});
    MoveBy(*c, -(a - b));
}

void ZoomPan::OnPinch(Vec2 center, float oldDistance, float newDistance, Vec2 touchDelta) {
    (void)touchDelta;
    onPinch.Run(oldDistance, newDistance);
    if (!controlCamera || !cameraControlEnabled) return;
    Camera* c = MovedCamera();
    if (!c) return;
    if (c->orthographic) {
        // The world point under `center` stays where it is on the screen.
        const float size = c->orthographicSize * oldDistance / newDistance;
        if (!std::isfinite(size)) return;  // a zero or endless distance
        Vec3 before = c->ScreenToWorldPoint({center.x, center.y, 0});
        c->orthographicSize = std::max(0.1f, size);
        Vec3 after = c->ScreenToWorldPoint({center.x, center.y, 0});
        Vec3 shift = after - before;
        if (std::isfinite(shift.x) && std::isfinite(shift.y) && std::isfinite(shift.z))
            MoveBy(*c, -shift);
    } else {
        const float fov = c->fieldOfView * oldDistance / newDistance;
        if (!std::isfinite(fov)) return;
        c->fieldOfView = mathf::Clamp(fov, 0.1f, 179.9f);
    }
}

void ZoomPan::CameraInBounds() {
    // With useBounds off the 5..20 size limits are not applied either.
    if (!controlCamera || !useBounds) return;
    // Reads cam directly, so when none was assigned the clamp does nothing until the first pan or
    // zoom fills it.
    Camera* c = cam.get();
    if (!c || !c->orthographic) return;
    const ScreenInfo& s = engine().screen();
    const Vec3 centre = c->ScreenToWorldPoint(
        {static_cast<float>(s.width) * 0.5f, static_cast<float>(s.height) * 0.5f, 0});
    // Half the visible width and height in world units. The bounds shrink by it: with half.x 20
    // and bounds of -150..150, the camera's x stays in -130..130.
    const Vec3 half = centre - c->ScreenToWorldPoint({0, 0, 0});
    Transform& t = c->transform();
    const Vec3 p = t.Position();
    // A view wider than the rectangle ends on its lower bound when it is
    // below it and on the upper one otherwise (mathf::Clamp's order).
    const float x = mathf::Clamp(p.x, boundMinX + half.x, boundMaxX - half.x);
    const float y = mathf::Clamp(p.y, boundMinY + half.y, boundMaxY - half.y);
    // Measured before this change, so a changed size moves the view next frame.
    c->orthographicSize = mathf::Clamp(c->orthographicSize, kMinSize, kMaxSize);
    t.SetPosition({x, y, p.z});
}

void ZoomPan::Describe(Describer& d) {
    d.Field("shouldidrag", shouldidrag);
    d.Field("maxDistanceForTap", maxDistanceForTap);
    d.Field("maxDurationForTap", maxDurationForTap);
    d.Field("useMouse", useMouse);
    d.Field("mouseScrollSpeed", mouseScrollSpeed);
    d.Field("controlCamera", controlCamera);
    d.Field("cam", cam);
    d.Field("ignoreUI", ignoreUI);
    d.Field("useBounds", useBounds);
    d.Field("boundMinX", boundMinX);
    d.Field("boundMaxX", boundMaxX);
    d.Field("boundMinY", boundMinY);
    d.Field("boundMaxY", boundMaxY);
    d.Field("touch0StartPosition", touch0StartPosition);
    d.Field("touch0LastPosition", touch0LastPosition);
    d.Field("touch0StartTime", touch0StartTime);
    d.Field("cameraControlEnabled", cameraControlEnabled);
    d.Field("canUseMouse", canUseMouse);
    d.Field("isTouching", isTouching_);
    d.Action("CancelCamera", this, &ZoomPan::CancelCamera);
}

}  // namespace fy
