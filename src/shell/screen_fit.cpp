// ScreenFit: the canvas scaler's match follows the screen's orientation.
#include "shell/screen_fit.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"

namespace fy {

void ScreenFit::Apply() {
    CanvasScaler* scaler = GetComponent<CanvasScaler>();
    if (!scaler) return;
    const ScreenInfo& s = engine().screen();
    scaler->matchWidthOrHeight = s.width >= s.height ? 1.f : 0.f;
}

void ScreenFit::Describe(Describer& d) {
    (void)d;
}

}  // namespace fy
