// ShapeRenderer: local outlines tessellated finely enough for their size on
// screen into triangles kept in the shape's own units, then mapped each frame
// through the world matrix and camera folded into one, so non-uniform and
// negative scales come out right.
#include "platform/view/shape_renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace fy {

namespace {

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
    const Vec2* arcs = DrawList::QuarterArcs(quarter, spare);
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
                                                  Ring& ring, bool& changed) {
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
            changed = true;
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
    changed = true;
    return ring.points;
}

namespace {

// Where a polygon's points are gathered and its outline's stroke is cut into
// triangles before they are kept: the draw list's own strokes, so that it
// comes out as it always has.
struct Scratch {
    DrawList list;
    std::vector<Vec2> points;
};
Scratch& Cutting() {
    static Scratch s;
    return s;
}

// Byte for byte, as Made is compared.
bool SamePoints(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec2)) == 0);
}

}  // namespace

void ShapeRenderer::Keep(const Made& now) {
    const bool polygon = now.shape == Shape::Polygon;
    if (made_ && now == madeFrom_ && (!polygon || SamePoints(points, madePoints_))) return;
    const bool wasPolygon = made_ && madeFrom_.shape == Shape::Polygon;
    reach_ = LocalReach();
    bool changed = !made_ || now.outlined != madeFrom_.outlined || polygon || wasPolygon;
    if (polygon && made_ && wasPolygon && now.offset == madeFrom_.offset &&
        now.mirrored == madeFrom_.mirrored && SamePoints(points, madePoints_))
        changed = false;  // only the scale or the outline moved: the fill stands
    madeFrom_ = now;
    made_ = true;
    if (polygon) {
        if (!changed) return;
        madePoints_ = points;
        const int n = static_cast<int>(points.size());
        std::vector<Vec2>& local = Cutting().points;
        local.clear();
        for (Vec2 p : points) local.push_back(p + offset);
        if (n == 3) {
            earTriangles_ = {0, 1, 2};
        } else {
            EarClip(local.data(), n, now.mirrored, earRing_, earTriangles_);
        }
        triangles_.clear();
        for (int k : earTriangles_) triangles_.push_back(local[static_cast<size_t>(k)]);
        ++fills_;
        ++tessellations_;
        return;
    }
    // The rings keep their points when what they are made from comes out
    // the same (a zoom that asks for as many arc steps, say).
    if (now.outlined)
        LocalRing(now.outlineWidth / now.meanScale, now.pxPerLocal, outlineRing_, changed);
    LocalRing(0, now.pxPerLocal, fillRing_, changed);
    if (!changed) return;
    // A convex shape is drawn from its rings themselves (DrawList::ConvexMesh).
    triangles_.clear();
    ++fills_;
    ++tessellations_;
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
bool ShapeRenderer::OffScreen(const Affine& toScreen, const RenderView& view, float ppu,
                              float pxPerLocal, float localReach, float outline) const {
    const Vec2 at{toScreen.a * offset.x + toScreen.c * offset.y + toScreen.tx,
                  toScreen.b * offset.x + toScreen.d * offset.y + toScreen.ty};
    const float reach = localReach * pxPerLocal + outline * ppu + kCullMargin;
    return at.x + reach < 0 || at.y + reach < 0 || at.x - reach > static_cast<float>(view.width) ||
           at.y - reach > static_cast<float>(view.height);
}

namespace {

// Out of the way of the untinted frame, which is nearly every one.
[[gnu::noinline]] void Tinted(const DrawTint& tint, Color& fill, Color& line, float& width) {
    const bool own = width > 0 && line.a > 0;
    line = tint.Outline(own ? line.a : fill.a);
    fill = tint.Fill(fill);
    if (!own || tint.outlineWidth > width) width = tint.outlineWidth;
}

}  // namespace

void ShapeRenderer::Draw(DrawList& list, const RenderView& view) {
    if (shape == Shape::Polygon && points.size() < 3) return;
    // Local unit → pixels along the larger axis, for tessellation density:
    // the world scale (the lengths of the matrix's axes while parents scale
    // evenly), which a turn (the body's own, or its shift between steps)
    // leaves as it is, so the triangles a turning shape was made with last
    // frame still serve. The shape's own units go straight to pixels: world
    // matrix and camera in one.
    const RenderView::ObjectFrame& frame = view.FrameOf(transform());
    const float sx = frame.sx, sy = frame.sy, ppu = frame.ppu;
    const float pxPerLocal = std::max(sx, sy) * ppu;
    const float meanScale = 0.5f * (sx + sy);
    const Affine toScreen = frame.toScreen;
    const float sort = static_cast<float>(sortingOrder);
    // The colours and outline as drawn: the shape's own, or under a tint
    // its fill blended and an outline of the tint's colour, at least as
    // wide as the tint's.
    Color fill = color, line = outlineColor;
    float lineWidth = outlineWidth;
    if (const DrawTint* tint = view.tint()) [[unlikely]]
        Tinted(*tint, fill, line, lineWidth);
    bool outlined = lineWidth > 0 && line.a > 0 && meanScale > 1e-6f;
    const bool culls = view.camera && view.camera->orthographic;
    const float outlineReach = outlined ? lineWidth : 0;

    Made now;
    now.shape = shape;
    now.size = size;
    now.offset = offset;
    now.radius = radius;
    now.cornerRadius = cornerRadius;
    now.outlineWidth = lineWidth;
    now.pxPerLocal = pxPerLocal;
    now.meanScale = meanScale;
    now.outlined = outlined;
    // A mirroring map turns every corner the other way: a polygon is cut
    // into ears as it comes out on screen.
    now.mirrored =
        shape == Shape::Polygon && toScreen.a * toScreen.d - toScreen.b * toScreen.c < 0;
    if (shape != Shape::Polygon) {
        // A shape off the screen (a good share of a wide yard's) is left out
        // before its outline is looked at, let alone made again; its reach
        // is measured from its fields as they are: the kept one while it is
        // drawn as it was (nearly every frame), which was measured from them.
        const bool same = made_ && now == madeFrom_;
        if (culls && OffScreen(toScreen, view, ppu, pxPerLocal, same ? reach_ : LocalReach(),
                               outlineReach))
            return;
        if (!same) Keep(now);
    } else {
        // A polygon's reach is that of the points its triangles were made of.
        Keep(now);
        if (culls && OffScreen(toScreen, view, ppu, pxPerLocal, LocalReach(), outlineReach))
            return;
    }

    if (shape == Shape::Polygon) {
        // The stroke is centred on the edge; the fill then covers its inner
        // half, leaving outlineWidth showing outside.
        if (outlined) {
            const float width = 2.f * lineWidth * ppu;
            Stroke& k = stroke_;
            if (!k.made || k.madeWith != fills_ || k.a != toScreen.a || k.b != toScreen.b ||
                k.c != toScreen.c || k.d != toScreen.d || k.width != width) {
                std::vector<Vec2>& about = Cutting().points;
                about.clear();
                for (Vec2 p : points) {
                    const Vec2 q = p + offset;
                    about.push_back({toScreen.a * q.x + toScreen.c * q.y,
                                     toScreen.b * q.x + toScreen.d * q.y});
                }
                DrawList& cut = Cutting().list;
                cut.Clear();
                cut.Stroke(about.data(), static_cast<int>(about.size()), width, true, line, 0);
                k.triangles.clear();
                for (const DrawVertex& v : cut.vertices) k.triangles.push_back(v.position);
                k = {toScreen.a, toScreen.b, toScreen.c, toScreen.d, width, fills_, true,
                     std::move(k.triangles)};
                ++tessellations_;
            }
            list.Shifted(k.triangles.data(), k.triangles.size(), {toScreen.tx, toScreen.ty},
                         Packed(1, line), sort);
        }
        if (fill.a > 0) list.Mesh(triangles_.data(), triangles_.size(), toScreen, Packed(0, fill), sort);
        return;
    }
    if (outlined)
        list.ConvexMesh(outlineRing_.points.data(), static_cast<int>(outlineRing_.points.size()),
                        toScreen, Packed(1, line), sort);
    if (fill.a > 0)
        list.ConvexMesh(fillRing_.points.data(), static_cast<int>(fillRing_.points.size()),
                        toScreen, Packed(0, fill), sort);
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

void ShapeRenderer::ExtendBounds(const Affine& m, Vec2& lo, Vec2& hi) const {
    auto add = [&](Vec2 p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    };
    // The outline, world units, in the object's units: the world scale
    // the matrix carries is not known here, so the longer axis stands in.
    const float ax = std::sqrt(m.a * m.a + m.b * m.b), ay = std::sqrt(m.c * m.c + m.d * m.d);
    const Vec3 scale = transform().LossyScale();
    const float meanScale = 0.5f * (std::fabs(scale.x) + std::fabs(scale.y));
    const float grow = outlineWidth > 0 && meanScale > 1e-6f ? outlineWidth / meanScale : 0.f;
    Vec2 boxLo{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    Vec2 boxHi = -boxLo;
    auto mapped = [&](Vec2 p) {
        const Vec2 q{m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty};
        boxLo = {std::min(boxLo.x, q.x), std::min(boxLo.y, q.y)};
        boxHi = {std::max(boxHi.x, q.x), std::max(boxHi.y, q.y)};
    };
    switch (shape) {
        case Shape::Circle: {
            // An ellipse on the target: its box from the mapped axes.
            const float r = std::fabs(radius);
            const Vec2 c{m.a * offset.x + m.c * offset.y + m.tx, m.b * offset.x + m.d * offset.y + m.ty};
            const Vec2 h{r * std::sqrt(m.a * m.a + m.c * m.c), r * std::sqrt(m.b * m.b + m.d * m.d)};
            boxLo = c - h;
            boxHi = c + h;
            break;
        }
        case Shape::Polygon:
            if (points.size() < 3) return;
            for (Vec2 p : points) mapped(p + offset);
            break;
        default: {
            const Vec2 h{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
            for (Vec2 k : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}})
                mapped(offset + Vec2{h.x * k.x, h.y * k.y});
            break;
        }
    }
    const float g = grow * std::max(ax, ay);
    add(boxLo - Vec2{g, g});
    add(boxHi + Vec2{g, g});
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
