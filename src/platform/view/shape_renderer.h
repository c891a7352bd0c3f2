// World-space vector shapes on a scene object: boxes, circles, capsules,
// rounded boxes and polygons, drawn through the object's world matrix
// (position, rotation, scale; negative scale mirrors), shifted with its body
// between physics steps (RenderView::DrawMatrix), and the main camera.
// An object may carry several, which is how a figure is put together.
// Each keeps its outline (a polygon: its triangles) in its own units from
// frame to frame and makes it again only when the shape itself changes (its
// kind, measures, outline, or how finely its size on screen asks for its
// arcs to be cut); a frame maps it to the screen through one matrix.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/transform.h"
#include "platform/view/draw_list.h"

namespace fy {

// Whether two values hold the same bytes, compared a word at a time in
// line (a library memcmp call costs more than these few words). Equal bytes
// make equal drawings; a -0 for a 0 only makes them once more.
template <class T>
bool SameBytes(const T& x, const T& y) {
    static_assert(sizeof(T) % 4 == 0);
    const auto* p = reinterpret_cast<const unsigned char*>(&x);
    const auto* q = reinterpret_cast<const unsigned char*>(&y);
    uint64_t differ = 0;
    size_t k = 0;
    for (; k + 8 <= sizeof(T); k += 8) {
        uint64_t u, v;
        std::memcpy(&u, p + k, 8);
        std::memcpy(&v, q + k, 8);
        differ |= u ^ v;
    }
    if constexpr (sizeof(T) % 8 != 0) {
        uint32_t u, v;
        std::memcpy(&u, p + k, 4);
        std::memcpy(&v, q + k, 4);
        differ |= u ^ v;
    }
    return differ == 0;
}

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
    // Grows [lo, hi] to hold the shape, its own outline included, mapped
    // through `toTarget` from its object's units (a world matrix, or one
    // folded with a camera's map for the box it covers on the screen).
    void ExtendBounds(const Affine& toTarget, Vec2& lo, Vec2& hi) const;
    void Describe(Describer& d) override;
    // How many times the shape's triangles have been made: once, and again
    // after each change of the shape (a move, a turn or a new colour is
    // not one).
    uint64_t tessellations() const { return tessellations_; }

private:
    // Pixels of slack around the screen before a shape counts as off it.
    static constexpr float kCullMargin = 2;
    // The largest distance from `offset` to any point of the shape, local units.
    float LocalReach() const;
    // True when no part of the shape can reach the screen.
    // `outline`: the width drawn outside it, world units (0 for none).
    // `reach`: LocalReach() of the shape as it is drawn.
    bool OffScreen(const Affine& toScreen, const RenderView& view, float ppu, float pxPerLocal,
                   float reach, float outline) const;
    // A convex shape's outline in local units and what it was made from.
    struct Ring {
        Vec2 centre{}, half{};
        float r = 0;
        int quarter = -1;  // steps per quarter arc; -1: not made yet
        std::vector<Vec2> points;
    };
    // The outline of a convex shape in local units, grown by `grow`: `ring`'s
    // points, made again only when what they are made from has changed
    // (then `changed` is set).
    const std::vector<Vec2>& LocalRing(float grow, float pixelsPerLocalUnit, Ring& ring,
                                       bool& changed);
    // What the kept triangles were made from, as the frame sees it.
    struct Made {
        Shape shape = Shape::Box;
        Vec2 size{}, offset{};
        float radius = 0, cornerRadius = 0, outlineWidth = 0;
        float pxPerLocal = 0, meanScale = 0;
        // Bytes, not bools, and no padding: compared byte for byte.
        uint8_t outlined = 0, mirrored = 0, unused[2] = {0, 0};
        bool operator==(const Made& o) const { return SameBytes(*this, o); }
    };
    // Makes the kept triangles again when `now` (and a polygon's points)
    // differ from what they were made from.
    void Keep(const Made& now);
    // What every frame reads comes first, next to the public fields, so a
    // shape drawn as it was last frame touches as few cache lines as it
    // can (the walk meets some two thousand of them, scattered over the
    // heap); what only a change of shape reads follows.
    bool made_ = false;
    float reach_ = 0;  // LocalReach() as they were made
    Made madeFrom_;
    // A convex shape's outline and fill, local units: drawn as they stand.
    Ring fillRing_, outlineRing_;
    // The fill's (0) and the outline's (1) colours as the draw list takes
    // them, kept for the colour they were made from.
    VertexColor Packed(int k, Color c) {
        if (!SameBytes(packedFrom_[k], c)) {
            packedFrom_[k] = c;
            packed_[k] = VertexColor::Of(c);
        }
        return packed_[k];
    }
    Color packedFrom_[2] = {Color::Clear(), Color::Clear()};
    VertexColor packed_[2];
    // A polygon's fill, local units, three points a triangle.
    std::vector<Vec2> triangles_;
    std::vector<Vec2> madePoints_;  // a polygon's points as they were made
    // An outlined polygon's stroke is as many pixels wide whichever way the
    // shape turns, so it is kept in pixels about the shape's place on screen,
    // for the matrix's turn and scale it was made with.
    struct Stroke {
        float a = 0, b = 0, c = 0, d = 0, width = 0;
        uint64_t madeWith = 0;  // the fill's tessellation it was made with
        bool made = false;
        std::vector<Vec2> triangles;
    } stroke_;
    uint64_t tessellations_ = 0;
    uint64_t fills_ = 0;  // of them, the fill's (and a convex shape's outline's)
    std::vector<int> earRing_, earTriangles_;
};

// Adds a shape to `g`: its kind, fill and sorting order, and an outline of
// `outlineWidth` world units when that is above zero. The caller sets the
// size, radius, points or offset on what it returns.
ShapeRenderer& AddShape(GameObject& g, ShapeRenderer::Shape shape, Color fill, int sortingOrder,
                        Color outline = Color::Black(), float outlineWidth = 0);

}  // namespace fy
