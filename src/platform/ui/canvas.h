// The root of an interface: the canvas (a screen-space overlay drawn above the
// world) and its scaler, which turns the reference resolution the layout was
// designed for into a scale factor for the real screen.
#pragma once

#include "platform/view/draw_list.h"

namespace fy {

class CanvasScaler;

// On the root object of an interface. Interface elements are the scene
// objects beneath it. Canvases with a higher sortingOrder cover lower ones.
class Canvas : public DrawComponent {
public:
    FY_COMPONENT(Canvas)

    int sortingOrder = 0;

    // Pixels per reference unit: the scaler's factor, or 1 without a scaler.
    float ScaleFactor() const;
    // The sort key of everything this canvas draws.
    float SortKey() const {
        return DrawList::kInterfaceSortBase + static_cast<float>(sortingOrder);
    }
    // The screen size in pixels: a root canvas covers the whole screen.
    Vec2 ScreenSize() const;

    // The canvas itself draws nothing; its elements draw themselves.
    void Draw(DrawList& list, const RenderView& view) override;
    void Describe(Describer& d) override;

    // The nearest canvas on this object or above it whose object is active
    // and whose component is enabled; null when the element has none.
    static Canvas* Of(const GameObject& element);
};

// Scales the canvas with the screen size: the factor is the ratio between
// the screen and the reference resolution, taken on the width when
// matchWidthOrHeight is 0, on the height when it is 1, and blended in log2
// space in between (so 0.5 on a screen twice as wide and half as tall as the
// reference gives exactly 1).
class CanvasScaler : public Component {
public:
    FY_COMPONENT(CanvasScaler)

    Vec2 referenceResolution{800, 600};  // reference units
    float matchWidthOrHeight = 0.5f;     // 0 = width, 1 = height

    float ScaleFactor() const;
    static float ScaleFactorFor(Vec2 screen, Vec2 reference, float match);
    void Describe(Describer& d) override;
};

}  // namespace fy
