// Camera fitting.
#include "platform/view/camera_fit.h"

#include <algorithm>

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
    // Once the player has taken the view over, it stays theirs.
    playerView_ =
        playerView_ || (keepPlayerView && fitted_ &&
                        (camera->orthographicSize != leftSize_ || t.Position() != leftAt_));
    if (playerView_)
        camera->orthographicSize *= size / fitSize_;
    else
        FitCamera(*camera, fit);
    fitSize_ = size;
    leftSize_ = camera->orthographicSize;
    leftAt_ = t.Position();
    fitted_ = true;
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
