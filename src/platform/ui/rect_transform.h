// Rectangles of interface elements. Layout is computed in screen pixels:
// a child's rectangle comes from its parent's rectangle (the whole screen for
// a root canvas), its anchors, pivot, size and anchored position, the latter
// two in reference units times the scale factor of the outermost canvas. The object's Transform
// adds local scale and rotation about the pivot, inherited by the children;
// a negative x scale mirrors the element and whatever it shows.
#pragma once

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace fy {

class Canvas;

class RectTransform : public Component {
public:
    FY_COMPONENT(RectTransform)

    struct Rect {
        Vec2 min, max;
        Vec2 Size() const { return max - min; }
        Vec2 Center() const { return (min + max) * 0.5f; }
        bool Contains(Vec2 p) const {
            return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
        }
    };

    Vec2 anchorMin{0.5f, 0.5f};  // fractions of the parent rectangle
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};    // fraction of this rectangle
    Vec2 anchoredPosition{};   // reference units, pivot from the anchors' pivot point
    Vec2 sizeDelta{100, 100};  // reference units, added to the anchors' span

    // Anchors and offsets for a rectangle that fills its parent, inset by
    // `inset` reference units on every side.
    void Stretch(float inset = 0);
    // A fixed-size rectangle whose anchors and pivot are all `anchor`.
    void Place(Vec2 anchor, Vec2 position, Vec2 size);

    // The layout rectangle in screen pixels, after canvas scaling and before
    // any local scale or rotation.
    Rect ScreenRect() const;
    // From layout pixels to screen pixels: the local scales and rotations of
    // this element and its ancestors, each about its own pivot.
    Affine ScreenMatrix() const;
    // Both of the above in one walk up the hierarchy.
    void ComputeLayout(Rect& rect, Affine& matrix) const;
    // The element's centre on screen (scale and rotation applied).
    Vec2 ScreenCenter() const;
    // The four corners on screen in the order lower left, lower right, upper
    // right, upper left of the unscaled rectangle (a mirrored element has
    // them swapped left for right).
    void ScreenCorners(Vec2 out[4]) const;
    // True when the point (screen pixels) lies in the element as drawn,
    // mirrored, scaled and turned.
    bool ContainsScreenPoint(Vec2 screenPoint) const;
    // Screen pixels per reference unit for this element.
    float ScaleFactor() const;

    void Describe(Describer& d) override;
};

}  // namespace fy
