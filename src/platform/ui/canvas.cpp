// Canvas and canvas scaler.
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/component_kind.h"

namespace fy {

// Relates interface elements to the screen: it finds the canvas an element belongs to and works
// out how many pixels one reference unit takes. A canvas asks the scaler on its own object for
// that factor, and the scaler recomputes it from the engine's current screen size at each call, so
// a resize needs no notification.
float Canvas::ScaleFactor() const {
    const CanvasScaler* s = Find<CanvasScaler>(gameObject());
    return s && s->enabled ? s->ScaleFactor() : 1.f;
}

Vec2 Canvas::ScreenSize() const {
    const ScreenInfo& s = engine().screen();
    return {static_cast<float>(s.width), static_cast<float>(s.height)};
}

void Canvas::Draw(DrawList& list, const RenderView& view) {
    (void)list;
    (void)view;
}

void Canvas::Describe(Describer& d) {
    d.Field("sortingOrder", sortingOrder);
}

// The search starts at the element itself, and a disabled canvas is passed over in favour of one
// further up.
Canvas* Canvas::Of(const GameObject& element) {
    if (!element.ActiveInHierarchy()) return nullptr;
    for (const Transform* t = &element.transform(); t; t = t->Parent())
        if (Canvas* c = FindEnabled<Canvas>(t->gameObject())) return c;
    return nullptr;
}

float CanvasScaler::ScaleFactorFor(Vec2 screen, Vec2 reference, float match) {
    // A size of zero or less has no usable logarithm, so the factor falls back to 1.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.f;
    float logW = std::log2(screen.x / reference.x);
    float logH = std::log2(screen.y / reference.y);
    // For an 800 by 600 reference on a 1600 by 600 screen the logs are 1 and 0; a match of 0.5
    // blends them to 0.5, giving a factor of about 1.41.
    return std::exp2(mathf::Lerp(logW, logH, mathf::Clamp01(match)));
}

float CanvasScaler::ScaleFactor() const {
    const ScreenInfo& s = engine().screen();
    return ScaleFactorFor({static_cast<float>(s.width), static_cast<float>(s.height)},
                          referenceResolution, matchWidthOrHeight);
}

void CanvasScaler::Describe(Describer& d) {
    d.Field("referenceResolution", referenceResolution);
    d.Field("matchWidthOrHeight", matchWidthOrHeight);
}

}  // namespace fy
