// Fitting an orthographic camera to the screen's shape: at least a given
// height of the world in view on a wide screen, at least a given width on a
// tall one (which then sees more above, not a close-up), and a ground line
// held at a fixed share of the view's height from its bottom edge.
#pragma once

#include "platform/core/component.h"

namespace fy {

class Camera;

struct ViewFit {
    float minHalfHeight = 5;  // world units: the orthographic size on a wide screen
    float minHalfWidth = 0;   // world units either side of the centre, never fewer
    float groundY = 0;        // world y held at groundShare of the height from the bottom
    float groundShare = 0;    // 0: groundY is the bottom edge
};

// Sets the camera's orthographic size and its height for the screen's
// current shape; its x and z stay.
void FitCamera(Camera& camera, const ViewFit& fit);

// On a camera's object: fits the camera when it wakes and again whenever
// the screen's width or height changes (a turned phone, a resized window).
class CameraFit : public Behaviour {
public:
    FY_COMPONENT(CameraFit)

    ViewFit fit;

    void Awake() override { Refit(); }
    void LateUpdate() override;
    void Describe(Describer& d) override;
    void Refit();

private:
    int width_ = 0, height_ = 0;  // the screen the camera was last fitted to
};

}  // namespace fy
