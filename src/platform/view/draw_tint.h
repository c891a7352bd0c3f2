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
    float amount = 0.5f;           // 0: the fill as it is, 1: the tint's colour alone
    // How much the tint's colour follows the fill's brightness: 0 flat, 1
    // `color` times the fill's brightness, so dark parts stay darker than
    // light ones and the art keeps its shading under the tint.
    float shade = 0;
    Color outline = Color::White();
    // World units around each shape, outside it. A shape with an outline of
    // its own wider than this keeps its width; either way the outline takes
    // the tint's colour. 0 adds none.
    float outlineWidth = 0;

    // A fill as the tint shows it: its colour blended, its opacity kept.
    Color Fill(Color c) const {
        const float t = amount < 0 ? 0.f : amount > 1 ? 1.f : amount;
        const float s = shade < 0 ? 0.f : shade > 1 ? 1.f : shade;
        // Rec. 601 luma: how bright the fill looks.
        const float k = 1 - s + s * (0.299f * c.r + 0.587f * c.g + 0.114f * c.b);
        const Color ice{color.r * k, color.g * k, color.b * k, 1};
        return {c.r + (ice.r - c.r) * t, c.g + (ice.g - c.g) * t, c.b + (ice.b - c.b) * t, c.a};
    }
    // The outline's colour over a shape's own of opacity `alpha` (or over
    // its fill's when it has no outline): what shows nothing gets none.
    Color Outline(float alpha) const { return outline.WithAlpha(outline.a * alpha); }
    bool operator==(const DrawTint&) const = default;
};

}  // namespace fy
