// Camera fitting.
#include "platform/view/camera_fit.h"

#include <algorithm>
#include <cmath>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace fy {

float ViewFit::SizeFor(float aspect) const {
    const float size = std::max(minHalfHeight, minHalfWidth / aspect);
    return maxHalfHeight > 0 ? std::min(size, maxHalfHeight) : size;
}

void FitCamera(Camera& camera, const ViewFit& fit) {
    const float size = fit.SizeFor(camera.Aspect());
    camera.orthographicSize = size;
    Vec3 at = camera.transform().Position();
    at.y = fit.CentreYFor(size);
    camera.transform().SetPosition(at);
}

namespace {
float FitSize(const Camera& camera, const ViewFit& fit) {
    return fit.SizeFor(camera.Aspect());
}
}  // namespace

void CameraFit::Refit() {
    const ScreenInfo& screen = engine().screen();
    width_ = screen.width;
    height_ = screen.height;
    Camera* camera = GetComponent<Camera>();
    if (!camera) return;
    const float size = FitSize(*camera, fit);
    Transform& t = camera->transform();
    // Once the player has taken the view over, it stays theirs; a nudge of
    // a few pixels (a press that became a pick) is no pan.
    playerView_ = playerView_ || (keepPlayerView && fitted_ && MovedByPlayer(*camera));
    if (playerView_) {
        camera->orthographicSize *= size / fitSize_;
        // Whatever the player looked at, the ground and what stands on it
        // stay in view after a turn: never higher than the fit's own view.
        Vec3 at = t.Position();
        const float highest = fit.groundY + camera->orthographicSize * (1 - 2 * fit.groundShare);
        if (at.y > highest) {
            at.y = highest;
            t.SetPosition(at);
        }
    } else {
        FitCamera(*camera, fit);
    }
    fitSize_ = size;
    leftSize_ = camera->orthographicSize;
    leftAt_ = t.Position();
    fitted_ = true;
}

bool CameraFit::MovedByPlayer(const Camera& camera) const {
    if (std::fabs(camera.orthographicSize - leftSize_) > kPlayerZoomShare * leftSize_) return true;
    const Vec3 d = camera.transform().Position() - leftAt_;
    const float unitsPerPixel = 2 * leftSize_ / static_cast<float>(std::max(1, height_));
    return std::hypot(d.x, d.y) > kPlayerSlopPixels * unitsPerPixel;
}

void CameraFit::Update() {
    const ScreenInfo& screen = engine().screen();
    if (screen.width != width_ || screen.height != height_) Refit();
}

void CameraFit::Describe(Describer& d) {
    d.Field("minHalfHeight", fit.minHalfHeight);
    d.Field("minHalfWidth", fit.minHalfWidth);
    d.Field("groundY", fit.groundY);
    d.Field("groundShare", fit.groundShare);
    d.Field("maxHalfHeight", fit.maxHalfHeight);
    d.Field("keepPlayerView", keepPlayerView);
}

}  // namespace fy
