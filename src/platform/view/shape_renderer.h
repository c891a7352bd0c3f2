// World-space vector shapes on a scene object: boxes, circles, capsules,
// rounded boxes and polygons, drawn through the object's world matrix
// (position, rotation, scale; negative scale mirrors), shifted with its body
// between physics steps (RenderView::DrawMatrix), and the main camera.
// An object may carry several, which is how a figure is put together.
#pragma once

#include <vector>

#include "platform/core/transform.h"
#include "platform/view/draw_list.h"

namespace fy {

class ShapeRenderer : public DrawComponent {
public:
    FY_COMPONENT(ShapeRenderer)

    // Box, RoundedBox and Capsule fill `size`; a capsule is rounded across
    // its shorter side. Circle uses `radius`; Polygon its `points` (any
    // simple outline, either winding). All in the object's local units,
    // shifted by `offset`.
    enum class Shape { Box, Circle, Capsule, Polygon, RoundedBox };

    Shape shape = Shape::Box;
    Vec2 size{1, 1};
    float radius = 0.5f;
    float cornerRadius = 0;
    std::vector<Vec2> points;
    Vec2 offset{};
    Color color = Color::White();
    Color outlineColor = Color::Black();
    float outlineWidth = 0;  // world units, outside the shape
    int sortingOrder = 0;

    void Draw(DrawList& list, const RenderView& view) override;
    // Whether a world point lies inside the filled shape (outline excluded).
    bool ContainsPoint(Vec2 world) const;
    void Describe(Describer& d) override;

private:
    // Pixels of slack around the screen before a shape counts as off it.
    static constexpr float kCullMargin = 2;
    // The largest distance from `offset` to any point of the shape, local units.
    float LocalReach() const;
    // True when no part of the shape can reach the screen.
    bool OffScreen(const Affine& m, float z, const RenderView& view, float pxPerLocal,
                   bool outlined) const;
    // A convex shape's outline in local units and what it was made from.
    struct Ring {
        Vec2 centre{}, half{};
        float r = 0;
        int quarter = -1;  // steps per quarter arc; -1: not made yet
        std::vector<Vec2> points;
    };
    // The outline of a convex shape in local units, grown by `grow`: `ring`'s
    // points, made again only when what they are made from has changed.
    const std::vector<Vec2>& LocalRing(float grow, float pixelsPerLocalUnit, Ring& ring);
    Ring fillRing_, outlineRing_;
    std::vector<Vec2> local_, screen_;
};

// Adds a shape to `g`: its kind, fill and sorting order, and an outline of
// `outlineWidth` world units when that is above zero. The caller sets the
// size, radius, points or offset on what it returns.
ShapeRenderer& AddShape(GameObject& g, ShapeRenderer::Shape shape, Color fill, int sortingOrder,
                        Color outline = Color::Black(), float outlineWidth = 0);

}  // namespace fy
