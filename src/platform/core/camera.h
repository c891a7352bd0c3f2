// Cameras: orthographic (size = half the visible height in world units) or
// perspective (vertical field of view in degrees). A camera looks along +z
// from its object's position; the screen's origin is its lower left corner.
#pragma once

#include "platform/core/component.h"

namespace fy {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

class Camera final : public Component {
public:
    FY_COMPONENT(Camera)

    bool orthographic = true;
    float orthographicSize = 5;  // world units
    float fieldOfView = 60;      // degrees, vertical
    float nearClipPlane = 0.3f;  // world units in front of the camera
    Color backgroundColor = Color::Hex(0x31414f);

    float Aspect() const;
    // `screen.z` is the distance in front of the camera along its view axis.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;

    // The world-to-screen mapping as it stands, taken once for many points
    // (a frame's drawing): the same arithmetic as WorldToScreenPoint, without
    // reading the camera's transform and the screen again for each.
    struct Projection {
        Vec3 position{};
        bool orthographic = true;
        float halfHeight = 5;  // orthographic
        float tanHalfFov = 1;  // perspective: half height per unit of depth
        float aspect = 1;
        Vec2 screen{1, 1};  // pixels
        Vec3 WorldToScreen(Vec3 world) const;
    };
    Projection ScreenProjection() const;
    Ray ScreenPointToRay(Vec2 screen) const;

    // The camera tagged "MainCamera", else the first active camera.
    static Camera* Main(const Scene& scene);

    void Describe(Describer& d) override;
};

}  // namespace fy
