// Placing the spawn point for the screen's shape.
#include "sandbox/spawn/spawn_height.h"

#include <algorithm>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/view/camera_fit.h"

namespace fy {

// Gives the point's height relative to the camera, its parent. On a tall screen the wanted world
// height, groundY + tallHeight, has the fitted view's centre height subtracted: with the ground
// line at 0, tallHeight 4.5 and that centre at 10, the result is -5.5. The centre comes from the
// fit, not from where the camera stands now, so panning doesn't change the result. A square screen
// counts as wide.
float SpawnHeight::RiseForScreen() const {
    const ScreenInfo& screen = engine().screen();
    if (screen.width >= screen.height) return rise;
    const Transform* parent = transform().Parent();
    const Camera* camera = parent ? parent->gameObject().GetComponent<Camera>() : nullptr;
    const CameraFit* fit = parent ? parent->gameObject().GetComponent<CameraFit>() : nullptr;
    if (!camera || !fit) return rise;
    const ViewFit& f = fit->fit;
    return f.groundY + tallHeight - f.CentreYFor(f.SizeFor(camera->Aspect()));
}

void SpawnHeight::Place() {
    const ScreenInfo& screen = engine().screen();
    // Remembered so that Update can notice a change of shape and LateUpdate can tell tall from
    // wide.
    width_ = screen.width;
    height_ = screen.height;
    Vec3 at = transform().LocalPosition();
    at.y = RiseForScreen();
    transform().SetLocalPosition(at);
}

void SpawnHeight::Update() {
    const ScreenInfo& screen = engine().screen();
    if (screen.width != width_ || screen.height != height_) Place();
}

void SpawnHeight::LateUpdate() {
    if (width_ >= height_) return;
    const Transform* parent = transform().Parent();
    const CameraFit* fit = parent ? parent->gameObject().GetComponent<CameraFit>() : nullptr;
    if (!fit) return;
    Vec3 at = transform().LocalPosition();
    // The same world height, measured from where the camera is now. With the ground line at 0 and
    // a fitted centre of 10, a camera lowered to 6 gives -1.5, which beats the fitted -5.5 and
    // holds the point at 4.5; a camera raised to 12 gives -7.5, so -5.5 stays.
    const float lowest = fit->fit.groundY + tallHeight - parent->Position().y;
    const float y = std::max(RiseForScreen(), lowest);
    if (at.y == y) return;
    at.y = y;
    transform().SetLocalPosition(at);
}

void SpawnHeight::Describe(Describer& d) {
    d.Field("rise", rise);
    d.Field("tallHeight", tallHeight);
}

}  // namespace fy
