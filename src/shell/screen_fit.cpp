// ScreenFit: the canvas scaler follows the screen's orientation.
#include "shell/screen_fit.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"

namespace fy {

// Refits the canvas at wake and on each update, so a turned screen needs no event; without a
// CanvasScaler it does nothing.
void ScreenFit::Apply() {
    CanvasScaler* scaler = GetComponent<CanvasScaler>();
    if (!scaler) return;
    // Saved once, because the assignment below overwrites the scaler's own value.
    if (!designed_) {
        designed_ = true;
        designedFor_ = scaler->referenceResolution;
    }
    const float shortSide = std::min(designedFor_.x, designedFor_.y);
    const float longSide = std::max(designedFor_.x, designedFor_.y);
    const ScreenInfo& s = engine().screen();
    const bool wide = s.width >= s.height;
    // Built at 800x600, a 600x800 screen gets {600, 800} matched on width; a square one counts as
    // wide.
    scaler->referenceResolution = wide ? Vec2{longSide, shortSide} : Vec2{shortSide, longSide};
    scaler->matchWidthOrHeight = wide ? 1.f : 0.f;
}

void ScreenFit::Describe(Describer& d) {
    (void)d;
}

}  // namespace fy
