// Fitting an orthographic camera to the screen's shape: at least a given
// height of the world in view on a wide screen, at least a given width on a
// tall one (which then sees more above, not a close-up) unless that would
// make the view taller than a given most, and a ground line held at a fixed
// share of the view's height from its bottom edge.
#pragma once

#include "platform/core/component.h"

namespace fy {

class Camera;

struct ViewFit {
    float minHalfHeight = 5;  // world units: the orthographic size on a wide screen
    float minHalfWidth = 0;   // world units either side of the centre, never fewer
    float groundY = 0;        // world y held at groundShare of the height from the bottom
    float groundShare = 0;    // 0: groundY is the bottom edge
    // World units: the orthographic size is never more than this (0: no
    // limit). It wins over minHalfWidth, so a screen much taller than wide
    // keeps things big enough to see and sees less than minHalfWidth either
    // side, a closer view of the middle.
    float maxHalfHeight = 0;

    // The orthographic size this fit gives a camera of the given aspect
    // (width over height), and the height of the camera it then places.
    float SizeFor(float aspect) const;
    float CentreYFor(float size) const { return groundY + size * (1 - 2 * groundShare); }
};

// Sets the camera's orthographic size and its height for the screen's
// current shape; its x and z stay.
void FitCamera(Camera& camera, const ViewFit& fit);

// On a camera's object: fits the camera when it wakes and again whenever
// the screen's width or height changes (a turned phone, a resized window).
// It looks in the per-frame step, so that a camera control's clamp after all
// per-frame work sees the new fit in the same frame.
class CameraFit : public Behaviour {
public:
    FY_COMPONENT(CameraFit)

    ViewFit fit;
    // A camera the player moves and zooms keeps where it looks when the
    // screen changes, once the player has panned or zoomed it away from the
    // fit: its size is scaled by how much the fit's own size changed, and
    // its position stays, lowered if need be so that the ground stays in
    // view. Left where the fit put it, it is simply fitted anew.
    bool keepPlayerView = false;
    // What counts as the player's: the view moved by more than this many
    // pixels of the screen it was fitted to, or zoomed by more than this
    // share of its size.
    static constexpr float kPlayerSlopPixels = 12;
    static constexpr float kPlayerZoomShare = 0.005f;

    void Awake() override { Refit(); }
    void Update() override;
    void Describe(Describer& d) override;
    void Refit();

private:
    bool MovedByPlayer(const Camera& camera) const;
    int width_ = 0, height_ = 0;  // the screen the camera was last fitted to
    float fitSize_ = 0;           // the fit's own size for that screen
    float leftSize_ = 0;          // the camera as the last fit left it
    Vec3 leftAt_{};
    bool fitted_ = false;
    bool playerView_ = false;  // moved away from a fit since: scaled, never refitted
};

}  // namespace fy
