// Camera projections.
#include "platform/core/camera.h"

#include "platform/core/engine.h"

namespace fy {

// Converts between screen pixels and world positions for a view along +z; of the camera's
// transform only the position is read. Both directions scale by the half height and half width of
// the view, which are constant for an orthographic camera and grow with depth for a perspective
// one. ScreenProjection copies the inputs so that many points can be mapped from one snapshot, and
// Main searches the scene's hierarchy for the camera to use.
static Vec2 ScreenSize(const Component& c) {
    const ScreenInfo& s = c.engine().screen();
    // A screen without a size counts as one pixel, so the divisions in Aspect and Ndc never meet a
    // zero.
    return {static_cast<float>(std::max(1, s.width)), static_cast<float>(std::max(1, s.height))};
}

float Camera::Aspect() const {
    Vec2 s = ScreenSize(*this);
    return s.x / s.y;
}

// Offsets of a screen point from the view centre in -1..1.
static Vec2 Ndc(const Component& c, Vec2 p) {
    Vec2 s = ScreenSize(c);
    // On a screen 1280 pixels wide, x = 0 gives -1, 640 gives 0 and 1280 gives 1; points off the
    // screen are not clamped.
    return {p.x / s.x * 2.f - 1.f, p.y / s.y * 2.f - 1.f};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec3 cam = transform().Position();
    Vec2 n = Ndc(*this, {screen.x, screen.y});
    // At 60 degrees and screen.z = 10 the half height is tan(30 degrees) * 10, about 5.77. An
    // orthographic view ignores the distance here, and screen.z only shifts the resulting z.
    float halfH =
        orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * mathf::Deg2Rad) * screen.z;
    float halfW = halfH * Aspect();
    return {cam.x + n.x * halfW, cam.y + n.y * halfH, cam.z + screen.z};
}

Camera::Projection Camera::ScreenProjection() const {
    Projection p;
    p.position = transform().Position();
    p.orthographic = orthographic;
    p.halfHeight = orthographicSize;
    if (!orthographic) p.tanHalfFov = std::tan(fieldOfView * 0.5f * mathf::Deg2Rad);
    p.aspect = Aspect();
    p.screen = ScreenSize(*this);
    return p;
}

Vec3 Camera::Projection::WorldToScreen(Vec3 world) const {
    float depth = world.z - position.z;
    float halfH = orthographic ? halfHeight : tanHalfFov * depth;
    // A point level with a perspective camera has depth 0 and would divide by zero below. A point
    // behind it has a negative half height and comes out mirrored, so the sign of the returned z
    // must be checked.
    if (std::fabs(halfH) < 1e-12f) halfH = 1e-12f;
    float halfW = halfH * aspect;
    float nx = (world.x - position.x) / halfW, ny = (world.y - position.y) / halfH;
    return {(nx + 1.f) * 0.5f * screen.x, (ny + 1.f) * 0.5f * screen.y, depth};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return ScreenProjection().WorldToScreen(world);
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    // Orthographic rays are parallel: each starts on the near plane under its pixel, while
    // perspective rays all start at the camera.
    if (orthographic) return {ScreenToWorldPoint({screen.x, screen.y, nearClipPlane}), {0, 0, 1}};
    Vec3 cam = transform().Position();
    Vec3 far = ScreenToWorldPoint({screen.x, screen.y, 1.f});
    Vec3 dir = far - cam;
    float m = dir.Magnitude();
    return {cam, m > 0 ? dir * (1.f / m) : Vec3{0, 0, 1}};
}

namespace {

// The first enabled camera in hierarchy order on an active object, tagged
// "MainCamera" when `tagged`. Tags are compared before any component is
// looked at: most objects carry many components and no camera.
Camera* FirstCamera(const Transform& t, bool tagged) {
    const GameObject& g = t.gameObject();
    if (!g.ActiveInHierarchy()) return nullptr;  // and so is everything beneath
    if (!tagged || g.tag == "MainCamera") {
        Camera* c = g.GetComponent<Camera>();
        // A disabled camera does not end the search; the children of its object are still visited.
        if (c && c->enabled) return c;
    }
    for (const Transform* child : t.Children())
        if (Camera* c = FirstCamera(*child, tagged)) return c;
    return nullptr;
}

}  // namespace

Camera* Camera::Main(const Scene& scene) {
    // The tagged pass covers every root first, so a tagged camera deep in the last root wins over
    // an untagged one in the first.
    for (bool tagged : {true, false})
        for (const Transform* root : scene.Roots())
            if (Camera* c = FirstCamera(*root, tagged)) return c;
    return nullptr;
}

void Camera::Describe(Describer& d) {
    d.Field("orthographic", orthographic);
    d.Field("orthographicSize", orthographicSize);
    d.Field("fieldOfView", fieldOfView);
}

}  // namespace fy
