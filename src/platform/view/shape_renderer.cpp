// ShapeRenderer: local outlines tessellated finely enough for their size on
// screen, then mapped point by point through the world matrix and camera, so
// non-uniform and negative scales come out right.
#include "platform/view/shape_renderer.h"

#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace fy {

namespace {

// The cosine and sine of every point of the four quarter arcs of a ring
// tessellated `quarter` steps a quarter, counter-clockwise from -90°: the same
// floats RoundedRing would compute for each point. Every shape of a frame asks
// for one of a few step counts, so each table is made once (up to 64 steps, a
// quarter of CircleSegments' largest count; beyond, into `spare`).
const Vec2* QuarterArcs(int quarter, std::vector<Vec2>& spare) {
    constexpr int kKept = 64;
    static std::vector<Vec2> kept[kKept + 1];
    std::vector<Vec2>& t = quarter <= kKept ? kept[quarter] : spare;
    if (!t.empty() && quarter <= kKept) return t.data();
    t.clear();
    for (int k = 0; k < 4; ++k) {
        float from = -mathf::Pi * 0.5f + mathf::Pi * 0.5f * static_cast<float>(k);
        for (int s = 0; s <= quarter; ++s) {
            float a = from + mathf::Pi * 0.5f * static_cast<float>(s) / static_cast<float>(quarter);
            t.push_back({std::cos(a), std::sin(a)});
        }
    }
    return t.data();
}

// Rounded rectangle ring about `centre`, counter-clockwise, each quarter arc
// `quarter` steps; r = 0 (and quarter 0) gives the four corners, r = min half
// extent a capsule or circle.
void RoundedRing(Vec2 centre, Vec2 half, float r, int quarter, std::vector<Vec2>& out) {
    const Vec2 c[4] = {{half.x - r, -half.y + r},
                       {half.x - r, half.y - r},
                       {-half.x + r, half.y - r},
                       {-half.x + r, -half.y + r}};
    if (r <= 0) {
        for (Vec2 p : c) out.push_back(centre + p);
        return;
    }
    std::vector<Vec2> spare;
    const Vec2* arcs = QuarterArcs(quarter, spare);
    for (int k = 0; k < 4; ++k) {
        for (int s = 0; s <= quarter; ++s) {
            // Full circles would repeat the joint point; skip the duplicate
            // where two arcs meet with no straight edge between them.
            Vec2 p = centre + c[k] + arcs[static_cast<size_t>(k * (quarter + 1) + s)] * r;
            if (!out.empty() && (out.back() - p).SqrMagnitude() < 1e-12f) continue;
            out.push_back(p);
        }
    }
}

bool PointInPolygon(Vec2 p, const std::vector<Vec2>& poly, Vec2 offset) {
    bool inside = false;
    size_t n = poly.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        Vec2 a = poly[i] + offset, b = poly[j] + offset;
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

}  // namespace

const std::vector<Vec2>& ShapeRenderer::LocalRing(float grow, float pixelsPerLocalUnit,
                                                  Ring& ring) {
    Vec2 half{std::fabs(size.x) * 0.5f + grow, std::fabs(size.y) * 0.5f + grow};
    float r = 0;
    switch (shape) {
        case Shape::Box:
            r = grow;
            break;
        case Shape::RoundedBox:
            r = cornerRadius + grow;
            break;
        case Shape::Capsule:
            r = std::min(half.x, half.y);
            break;
        case Shape::Circle:
            r = std::fabs(radius) + grow;
            half = {r, r};
            break;
        case Shape::Polygon:
            ring.points.clear();
            ring.quarter = -1;
            return ring.points;
    }
    // Arcs as fine as the unclamped radius shows on screen.
    const float pixelRadius = r * pixelsPerLocalUnit;
    r = std::clamp(r, 0.f, std::min(half.x, half.y));
    const int quarter = r > 0 ? std::max(2, DrawList::CircleSegments(pixelRadius) / 4) : 0;
    // A shape drawn as it was last frame (most are: only the transform
    // moves) keeps its ring.
    if (ring.quarter == quarter && ring.r == r && ring.centre == offset && ring.half == half)
        return ring.points;
    ring.centre = offset;
    ring.half = half;
    ring.r = r;
    ring.quarter = quarter;
    ring.points.clear();
    RoundedRing(offset, half, r, quarter, ring.points);
    return ring.points;
}

float ShapeRenderer::LocalReach() const {
    switch (shape) {
        case Shape::Circle:
            return std::fabs(radius);
        case Shape::Polygon: {
            float r2 = 0;
            for (Vec2 p : points) r2 = std::max(r2, p.SqrMagnitude());
            return std::sqrt(r2);
        }
        default:
            return 0.5f * Vec2{size.x, size.y}.Magnitude();
    }
}

// A circle about the shape's centre that holds all of it, outline included,
// lies wholly outside the screen: nothing of it would show.
bool ShapeRenderer::OffScreen(const Affine& m, float z, const RenderView& view, float pxPerLocal,
                              bool outlined) const {
    const Vec3 c = m.Apply({offset.x, offset.y, 0});
    const Vec2 at = view.WorldToScreen({c.x, c.y, z});
    const float reach = LocalReach() * pxPerLocal +
                        (outlined ? outlineWidth * view.PixelsPerUnit() : 0) + kCullMargin;
    return at.x + reach < 0 || at.y + reach < 0 || at.x - reach > static_cast<float>(view.width) ||
           at.y - reach > static_cast<float>(view.height);
}

void ShapeRenderer::Draw(DrawList& list, const RenderView& view) {
    const Affine m = view.DrawMatrix(transform());
    const float z = transform().Position().z;
    // Local unit → pixels along the larger axis, for tessellation density:
    // the world scale (the lengths of the matrix's axes while parents scale
    // evenly), which a turn (the body's own, or its shift between steps)
    // leaves as it is, so the outline a turning shape was made with last
    // frame still serves.
    const Vec3 scale = transform().LossyScale();
    float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
    float ppu = view.PixelsPerUnit();
    float pxPerLocal = std::max(sx, sy) * ppu;
    float meanScale = 0.5f * (sx + sy);
    auto toScreen = [&](const std::vector<Vec2>& in) {
        screen_.clear();
        for (Vec2 p : in) {
            Vec3 w = m.Apply({p.x, p.y, 0});
            screen_.push_back(view.WorldToScreen({w.x, w.y, z}));
        }
    };
    const float sort = static_cast<float>(sortingOrder);
    bool outlined = outlineWidth > 0 && outlineColor.a > 0 && meanScale > 1e-6f;
    if (view.camera && view.camera->orthographic && OffScreen(m, z, view, pxPerLocal, outlined))
        return;

    if (shape == Shape::Polygon) {
        if (points.size() < 3) return;
        local_.clear();
        for (Vec2 p : points) local_.push_back(p + offset);
        toScreen(local_);
        // The stroke is centred on the edge; the fill then covers its inner
        // half, leaving outlineWidth showing outside.
        if (outlined)
            list.Stroke(screen_.data(), static_cast<int>(screen_.size()), 2.f * outlineWidth * ppu,
                        true, outlineColor, sort);
        list.Polygon(screen_.data(), static_cast<int>(screen_.size()), color, sort);
        return;
    }
    if (outlined) {
        toScreen(LocalRing(outlineWidth / meanScale, pxPerLocal, outlineRing_));
        list.ConvexPolygon(screen_, outlineColor, sort);
    }
    toScreen(LocalRing(0, pxPerLocal, fillRing_));
    list.ConvexPolygon(screen_, color, sort);
}

bool ShapeRenderer::ContainsPoint(Vec2 world) const {
    Vec3 l = transform().WorldMatrix().Inverse().Apply({world.x, world.y, 0});
    Vec2 p = Vec2{l.x, l.y} - offset;
    Vec2 half{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    // Distance from the inner rectangle whose rounded grow is the shape.
    auto roundedBox = [&](float r) {
        r = std::clamp(r, 0.f, std::min(half.x, half.y));
        float dx = std::max(0.f, std::fabs(p.x) - (half.x - r));
        float dy = std::max(0.f, std::fabs(p.y) - (half.y - r));
        return dx * dx + dy * dy <= r * r + 1e-9f && std::fabs(p.x) <= half.x &&
               std::fabs(p.y) <= half.y;
    };
    switch (shape) {
        case Shape::Box:
            return std::fabs(p.x) <= half.x && std::fabs(p.y) <= half.y;
        case Shape::RoundedBox:
            return roundedBox(cornerRadius);
        case Shape::Capsule:
            return roundedBox(std::min(half.x, half.y));
        case Shape::Circle:
            return p.SqrMagnitude() <= radius * radius;
        case Shape::Polygon:
            return points.size() >= 3 && PointInPolygon(p, points, {});
    }
    return false;
}

void ShapeRenderer::Describe(Describer& d) {
    d.Field("shape", shape);
    d.Field("size", size);
    d.Field("radius", radius);
    d.Field("cornerRadius", cornerRadius);
    d.Field("offset", offset);
    d.Field("color", color);
    d.Field("outlineColor", outlineColor);
    d.Field("outlineWidth", outlineWidth);
    d.Field("sortingOrder", sortingOrder);
}

ShapeRenderer& AddShape(GameObject& g, ShapeRenderer::Shape shape, Color fill, int sortingOrder,
                        Color outline, float outlineWidth) {
    ShapeRenderer& s = g.AddComponent<ShapeRenderer>();
    s.shape = shape;
    s.color = fill;
    s.sortingOrder = sortingOrder;
    s.outlineColor = outline;
    s.outlineWidth = outlineWidth;
    return s;
}

}  // namespace fy
