// A tint over a subtree of the scene: every shape beneath the object it is
// set on is drawn with its fill blended toward one colour and an outline of
// the tint's own (a thing held in ice, a ghost, a highlight). The renderer
// keeps the tints by object and carries the nearest one down its walk, as it
// carries the drawing poses' shift; a shape reads it through
// RenderView::tint() while it draws.
#pragma once

#include "platform/core/math.h"

namespace fy {

struct DrawTint {
    Color color = Color::White();  // blended into every fill
    float amount = 0.5f;           // 0: the fill as it is, 1: `color` alone
    Color outline = Color::White();
    // World units around each shape, outside it. A shape with an outline of
    // its own wider than this keeps its width; either way the outline takes
    // the tint's colour. 0 adds none.
    float outlineWidth = 0;

    // A fill as the tint shows it: its colour blended, its opacity kept.
    Color Fill(Color c) const {
        const float t = amount < 0 ? 0.f : amount > 1 ? 1.f : amount;
        return {c.r + (color.r - c.r) * t, c.g + (color.g - c.g) * t, c.b + (color.b - c.b) * t,
                c.a};
    }
    // The outline's colour over a shape's own of opacity `alpha` (or over
    // its fill's when it has no outline): what shows nothing gets none.
    Color Outline(float alpha) const { return outline.WithAlpha(outline.a * alpha); }
    bool operator==(const DrawTint&) const = default;
};

}  // namespace fy
