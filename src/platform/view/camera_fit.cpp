// Camera fitting.
#include "platform/view/camera_fit.h"

#include <algorithm>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace fy {

void FitCamera(Camera& camera, const ViewFit& fit) {
    const float size = std::max(fit.minHalfHeight, fit.minHalfWidth / camera.Aspect());
    camera.orthographicSize = size;
    Vec3 at = camera.transform().Position();
    at.y = fit.groundY + size * (1 - 2 * fit.groundShare);
    camera.transform().SetPosition(at);
}

void CameraFit::Refit() {
    const ScreenInfo& screen = engine().screen();
    width_ = screen.width;
    height_ = screen.height;
    if (Camera* camera = GetComponent<Camera>()) FitCamera(*camera, fit);
}

void CameraFit::LateUpdate() {
    const ScreenInfo& screen = engine().screen();
    if (screen.width != width_ || screen.height != height_) Refit();
}

void CameraFit::Describe(Describer& d) {
    d.Field("minHalfHeight", fit.minHalfHeight);
    d.Field("minHalfWidth", fit.minHalfWidth);
    d.Field("groundY", fit.groundY);
    d.Field("groundShare", fit.groundShare);
}

}  // namespace fy
