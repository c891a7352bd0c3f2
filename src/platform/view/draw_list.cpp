// The renderer front: tessellation of the drawing primitives into coloured
// triangles (screen pixels, origin lower left), their stable ordering, and
// the frame's world-to-screen view.
#include "platform/view/draw_list.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>

#include "platform/core/camera.h"
#include "platform/core/transform.h"

namespace fy {

namespace {

// Rounds half away from zero like std::lround, without its library call: the
// fraction of a value below 256 is exact in a float. Not a number is 0.
uint8_t Channel(float v) {
    float x = v > 0.f ? (v < 1.f ? v : 1.f) * 255.f : 0.f;
    auto whole = static_cast<unsigned>(x);
    return static_cast<uint8_t>(whole + (x - static_cast<float>(whole) >= 0.5f ? 1u : 0u));
}

// The triangles of a convex outline of `count` points (3 or more): a
// zig-zag strip between its two ends rather than a fan from one corner, so
// that they come out as slabs with small bounding boxes, which is what a
// software rasteriser pays for. `point(k)` gives the k-th point as drawn,
// asked once for each; `triangle(a, b, c)` takes each triangle in turn.
template <class Point, class Triangle>
void ZigZag(int count, Point point, Triangle triangle) {
    int lo = 0, hi = count - 1;
    Vec2 low = point(lo), high = point(hi);
    for (bool front = true; hi - lo >= 2; front = !front) {
        if (front) {
            const Vec2 next = point(++lo);
            triangle(low, next, high);
            low = next;
        } else {
            const Vec2 next = point(--hi);
            triangle(low, next, high);
            high = next;
        }
    }
}

}  // namespace

VertexColor VertexColor::Of(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

void DrawVertices::Grow(size_t atLeast) {
    // Doubling: the zeros a resize writes are paid once per size reached,
    // not every frame.
    store_.resize(std::max(atLeast, 2 * store_.size()));
}

void DrawList::Clear() {
    vertices.clear();
    items.clear();
    texts.clear();
}

void DrawList::Mesh(const Vec2* local, size_t count, const Affine& m, VertexColor fill,
                    float sort) {
    if (count < 3) return;
    DrawItem& item = Begin(sort);
    DrawVertex* out = vertices.Extend(count);
    const float a = m.a, b = m.b, c = m.c, d = m.d, tx = m.tx, ty = m.ty;
    for (size_t k = 0; k < count; ++k) {
        const Vec2 p = local[k];
        out[k] = {{a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}, fill};
    }
    End(item);
}

void DrawList::ConvexMesh(const Vec2* local, int count, const Affine& m, VertexColor fill,
                          float sort) {
    if (count < 3) return;
    DrawItem& item = Begin(sort);
    const float a = m.a, b = m.b, c = m.c, d = m.d, tx = m.tx, ty = m.ty;
    DrawVertex* out = vertices.Extend(3 * static_cast<size_t>(count - 2));
    // ConvexPolygon's strip, each point mapped once as the strip reaches it.
    ZigZag(
        count,
        [&](int k) {
            const Vec2 q = local[k];
            return Vec2{a * q.x + c * q.y + tx, b * q.x + d * q.y + ty};
        },
        [&](Vec2 p, Vec2 q, Vec2 r) {
            *out++ = {p, fill};
            *out++ = {q, fill};
            *out++ = {r, fill};
        });
    End(item);
}

void DrawList::Shifted(const Vec2* pixels, size_t count, Vec2 shift, VertexColor fill, float sort) {
    if (count < 3) return;
    DrawItem& item = Begin(sort);
    DrawVertex* out = vertices.Extend(count);
    for (size_t k = 0; k < count; ++k) out[k] = {pixels[k] + shift, fill};
    End(item);
}

DrawItem& DrawList::Begin(float sort) {
    // Shapes submitted back to back under one key share an item: they stay in
    // submission order either way and the sort has fewer keys to move.
    if (!items.empty()) {
        DrawItem& last = items.back();
        if (last.kind == DrawItem::Triangles && last.sort == sort &&
            last.firstVertex + last.vertexCount == vertices.size())
            return last;
    }
    DrawItem& item = items.emplace_back();
    item.kind = DrawItem::Triangles;
    item.sort = sort;
    item.firstVertex = vertices.size();
    return item;
}

void DrawList::End(DrawItem& item) {
    item.vertexCount = vertices.size() - item.firstVertex;
}

int DrawList::CircleSegments(float radiusPixels) {
    if (!(radiusPixels > 0.5f)) return 6;
    // Every rounded shape asks, every frame, mostly for the few radii its
    // frame has seen before: the last answers are kept by the radius's bits.
    struct Kept {
        float radius = 0;
        int segments = 0;
    };
    static Kept kept[64];
    uint32_t bits;
    std::memcpy(&bits, &radiusPixels, sizeof bits);
    Kept& k = kept[(bits ^ (bits >> 7) ^ (bits >> 13)) & 63];
    if (k.segments && std::memcmp(&k.radius, &radiusPixels, sizeof bits) == 0) return k.segments;
    constexpr float kMaxError = 0.25f;  // pixels between chord and arc
    float c = 1.f - kMaxError / radiusPixels;
    int n = 6;
    if (c > 0) n = std::clamp(static_cast<int>(std::ceil(mathf::Pi / std::acos(c))), 6, 256);
    k = {radiusPixels, n};
    return n;
}

void DrawList::Triangle(Vec2 a, Vec2 b, Vec2 c, Color fill, float sort) {
    if (fill.a <= 0) return;
    const VertexColor packed = VertexColor::Of(fill);
    DrawItem& item = Begin(sort);
    vertices.push_back({a, packed});
    vertices.push_back({b, packed});
    vertices.push_back({c, packed});
    End(item);
}

void DrawList::ConvexPolygon(const Vec2* points, int count, Color fill, float sort) {
    if (count < 3 || fill.a <= 0) return;
    const VertexColor packed = VertexColor::Of(fill);
    DrawItem& item = Begin(sort);
    // Sized once and written in place: a polygon is hundreds of vertices a
    // frame for a full sandbox, and growing the list one vertex at a time
    // cost more than the arithmetic.
    DrawVertex* out = vertices.Extend(3 * static_cast<size_t>(count - 2));
    ZigZag(
        count, [&](int k) { return points[k]; },
        [&](Vec2 p, Vec2 q, Vec2 r) {
            *out++ = {p, packed};
            *out++ = {q, packed};
            *out++ = {r, packed};
        });
    End(item);
}

void ConvexTriangles(const Vec2* points, int count, std::vector<Vec2>& out) {
    if (count < 3) return;
    // The same strip as ConvexPolygon's.
    ZigZag(
        count, [&](int k) { return points[k]; },
        [&](Vec2 p, Vec2 q, Vec2 r) {
            out.push_back(p);
            out.push_back(q);
            out.push_back(r);
        });
}

// The cosine and sine of every point of the four quarter arcs of a ring
// tessellated `quarter` steps a quarter, counter-clockwise from -90°: the same
// floats Arc computes for each point of a quarter. Every rounded shape of a
// frame asks for one of a few step counts, so each table is made once (up to
// 64 steps, a quarter of CircleSegments' largest count; beyond, into `spare`).
const Vec2* DrawList::QuarterArcs(int quarter, std::vector<Vec2>& spare) {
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

void DrawList::Arc(Vec2 centre, float radius, float fromRad, float spanRad, int segments,
                   std::vector<Vec2>& out) const {
    for (int k = 0; k <= segments; ++k) {
        float t = fromRad + spanRad * static_cast<float>(k) / static_cast<float>(segments);
        out.push_back({centre.x + std::cos(t) * radius, centre.y + std::sin(t) * radius});
    }
}

namespace {

// The cosine and sine of every point of a circle of `n` segments (6 to 256,
// CircleSegments' range), the same floats Circle would compute per point:
// particles are hundreds of small circles a frame, of a few segment counts.
const Vec2* UnitCircle(int n) {
    static std::vector<Vec2> kept[257];
    std::vector<Vec2>& t = kept[n];
    if (t.empty())
        for (int k = 0; k < n; ++k) {
            float a = 2.f * mathf::Pi * static_cast<float>(k) / static_cast<float>(n);
            t.push_back({std::cos(a), std::sin(a)});
        }
    return t.data();
}

// The unit circle of `n` segments as ConvexPolygon cuts it: the points of
// its triangles, three each.
const Vec2* UnitCircleTriangles(int n) {
    static std::vector<Vec2> kept[257];
    std::vector<Vec2>& t = kept[n];
    if (t.empty()) ConvexTriangles(UnitCircle(n), n, t);
    return t.data();
}

}  // namespace

void DrawList::Circle(Vec2 centre, float radius, Color fill, float sort) {
    if (!(radius > 0) || fill.a <= 0) return;
    const VertexColor packed = VertexColor::Of(fill);
    int n = CircleSegments(radius);
    // Written straight from the unit circle's triangles: the same points
    // ConvexPolygon would make of the circle's outline.
    const Vec2* unit = UnitCircleTriangles(n);
    DrawItem& item = Begin(sort);
    const size_t count = 3 * static_cast<size_t>(n - 2);
    DrawVertex* out = vertices.Extend(count);
    for (size_t k = 0; k < count; ++k)
        out[k] = {{centre.x + unit[k].x * radius, centre.y + unit[k].y * radius}, packed};
    End(item);
}

void DrawList::Capsule(Vec2 a, Vec2 b, float radius, Color fill, float sort) {
    if (!(radius > 0) || fill.a <= 0) return;
    Vec2 d = b - a;
    if (d.SqrMagnitude() < 1e-8f) {
        Circle(a, radius, fill, sort);
        return;
    }
    float angle = std::atan2(d.y, d.x);
    int half = std::max(3, DrawList::CircleSegments(radius) / 2);
    scratch_.clear();
    // Round end at b from -90° to +90° about the axis, then the one at a.
    Arc(b, radius, angle - mathf::Pi * 0.5f, mathf::Pi, half, scratch_);
    Arc(a, radius, angle + mathf::Pi * 0.5f, mathf::Pi, half, scratch_);
    ConvexPolygon(scratch_.data(), static_cast<int>(scratch_.size()), fill, sort);
}

void DrawList::RoundedBox(Vec2 centre, Vec2 size, float rotation, float cornerRadius, Color fill,
                          float sort) {
    if (fill.a <= 0) return;
    Vec2 h{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    if (h.x <= 0 || h.y <= 0) return;
    float r = std::clamp(cornerRadius, 0.f, std::min(h.x, h.y));
    float rad = rotation * mathf::Deg2Rad;
    float cs = std::cos(rad), sn = std::sin(rad);
    scratch_.clear();
    if (r <= 0.01f) {
        scratch_.push_back({h.x, -h.y});
        scratch_.push_back({h.x, h.y});
        scratch_.push_back({-h.x, h.y});
        scratch_.push_back({-h.x, -h.y});
    } else {
        int quarter = std::max(2, DrawList::CircleSegments(r) / 4);
        const Vec2 corners[4] = {
            {h.x - r, -h.y + r}, {h.x - r, h.y - r}, {-h.x + r, h.y - r}, {-h.x + r, -h.y + r}};
        // The quarter arcs' points from the kept table: the points Arc would
        // work out, without a cosine and a sine for each, every frame.
        const Vec2* arcs = QuarterArcs(quarter, arcSpare_);
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k <= quarter; ++k) {
                const Vec2 u = arcs[static_cast<size_t>(c * (quarter + 1) + k)];
                scratch_.push_back({corners[c].x + u.x * r, corners[c].y + u.y * r});
            }
    }
    for (Vec2& p : scratch_) p = {centre.x + p.x * cs - p.y * sn, centre.y + p.x * sn + p.y * cs};
    ConvexPolygon(scratch_.data(), static_cast<int>(scratch_.size()), fill, sort);
}

void DrawList::Line(Vec2 a, Vec2 b, float width, Color colour, float sort) {
    Vec2 d = b - a;
    float len = d.Magnitude();
    if (len < 1e-6f || !(width > 0) || colour.a <= 0) return;
    Vec2 n = Vec2{-d.y, d.x} * (width * 0.5f / len);
    const Vec2 quad[4] = {a - n, b - n, b + n, a + n};
    ConvexPolygon(quad, 4, colour, sort);
}

void DrawList::Stroke(const Vec2* points, int count, float width, bool closed, Color colour,
                      float sort) {
    if (count < 2 || !(width > 0) || colour.a <= 0) return;
    int segs = closed ? count : count - 1;
    for (int k = 0; k < segs; ++k) Line(points[k], points[(k + 1) % count], width, colour, sort);
    // Round joints fill the wedges between segments; below a few pixels a
    // square dot does the same for far fewer triangles.
    float r = width * 0.5f;
    for (int k = closed ? 0 : 1; k < (closed ? count : count - 1); ++k) {
        if (r < 2.f)
            RoundedBox(points[k], {width, width}, 0, 0, colour, sort);
        else
            Circle(points[k], r, colour, sort);
    }
}

void EarClip(const Vec2* points, int count, bool mirrored, std::vector<int>& ring,
             std::vector<int>& triangles) {
    triangles.clear();
    if (count < 3) return;
    // Through a mirroring map every cross product changes sign: `s` turns
    // them as the mirrored points would give them.
    const float s = mirrored ? -1.f : 1.f;
    auto cross = [s](Vec2 a, Vec2 b) { return s * Cross(a, b); };
    auto inTriangle = [&](Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
        return cross(b - a, p - a) >= 0 && cross(c - b, p - b) >= 0 && cross(a - c, p - c) >= 0;
    };
    float area = 0;
    for (int k = 0; k < count; ++k) area += cross(points[k], points[(k + 1) % count]);
    // Ear clipping on a counter-clockwise index ring; O(n²), which suits
    // the hand-made outlines this is for.
    ring.resize(static_cast<size_t>(count));
    std::iota(ring.begin(), ring.end(), 0);
    if (area * 0.5f < 0) std::reverse(ring.begin(), ring.end());
    int guard = count * count;
    size_t k = 0;
    while (ring.size() > 3 && guard-- > 0) {
        size_t n = ring.size();
        size_t ip = (k + n - 1) % n, in = (k + 1) % n;
        Vec2 a = points[ring[ip]], b = points[ring[k]], c = points[ring[in]];
        bool ear = cross(b - a, c - b) > 0;
        for (size_t j = 0; ear && j < n; ++j) {
            if (j == ip || j == k || j == in) continue;
            if (inTriangle(points[ring[j]], a, b, c)) ear = false;
        }
        if (ear) {
            triangles.insert(triangles.end(), {ring[ip], ring[k], ring[in]});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(k));
            if (k >= ring.size()) k = 0;
        } else {
            k = (k + 1) % n;
        }
    }
    // What is left (three points, or a degenerate remainder) is fanned.
    for (size_t j = 1; j + 1 < ring.size(); ++j) triangles.insert(triangles.end(), {ring[0], ring[j], ring[j + 1]});
}

void DrawList::Polygon(const Vec2* points, int count, Color fill, float sort) {
    if (count < 3 || fill.a <= 0) return;
    const VertexColor packed = VertexColor::Of(fill);
    if (count == 3) {
        Triangle(points[0], points[1], points[2], fill, sort);
        return;
    }
    EarClip(points, count, false, earIndex_, earTriangles_);
    DrawItem& item = Begin(sort);
    DrawVertex* out = vertices.Extend(earTriangles_.size());
    for (int index : earTriangles_) *out++ = {points[index], packed};
    End(item);
}

void DrawList::Label(const std::string& text, Vec2 boxMin, Vec2 boxMax, float fontSize,
                     Color colour, bool bold, TextAlign alignX, float sort) {
    TextDraw t;
    t.text = text;
    t.fontSize = fontSize;
    t.color = colour;
    t.boxMin = boxMin;
    t.boxMax = boxMax;
    t.alignX = alignX;
    t.alignY = TextAlign::Center;
    t.rich = false;
    t.wrap = false;
    t.bold = bold;
    Text(std::move(t), sort);
}

void DrawList::Text(TextDraw text, float sort) {
    if (text.text.empty()) return;
    DrawItem& item = items.emplace_back();
    item.kind = DrawItem::Text;
    item.sort = sort;
    item.textIndex = texts.size();
    texts.push_back(std::move(text));
}

void DrawList::Order() const {
    ++sorts_;
    const size_t n = items.size();
    order_.resize(n);
    // Most frames hold a few dozen distinct keys among hundreds of items:
    // each item goes to its key's bucket in submission order, and the
    // buckets are laid out by key. More keys than that, or a key that is
    // not a number, take the general sort.
    constexpr size_t kBuckets = 64;
    struct Bucket {
        float key;
        uint32_t at;
    };
    Bucket buckets[kBuckets];
    uint8_t seenKey[256] = {};  // a key's bucket plus one, by a hash of its bits; 0: none
    size_t used = 0, last = 0;
    bucketOf_.resize(n);
    bool general = false;
    for (size_t k = 0; k < n && !general; ++k) {
        const float key = items[k].sort + 0.f;  // -0 keys with +0, as == does
        if (key != key) {
            general = true;
            break;
        }
        if (used == 0 || buckets[last].key != key) {
            // Keys alternate item by item (a bullet's body, its streak, the
            // next bullet's body): the bucket a key found last is kept by
            // its bits, and the search runs only when that misses.
            uint32_t bits;
            std::memcpy(&bits, &key, sizeof bits);
            uint8_t& seen = seenKey[(bits * 2654435761u) >> 24];
            size_t b = 0;
            if (seen != 0 && buckets[seen - 1].key == key) {
                b = seen - 1u;
            } else {
                while (b < used && buckets[b].key != key) ++b;
            }
            seen = static_cast<uint8_t>(b + 1);
            if (b == used) {
                if (used == kBuckets) {
                    general = true;
                    break;
                }
                buckets[used++] = {key, 0};
            }
            last = b;
        }
        ++buckets[last].at;
        bucketOf_[k] = static_cast<uint8_t>(last);
    }
    if (general) {
        std::iota(order_.begin(), order_.end(), 0u);
        // Ties broken by index, which is submission order.
        std::sort(order_.begin(), order_.end(), [this](uint32_t a, uint32_t b) {
            const float ka = items[a].sort, kb = items[b].sort;
            return ka != kb ? ka < kb : a < b;
        });
        return;
    }
    // Buckets by key (few: an insertion sort of their positions), then each
    // bucket's first place.
    uint8_t byKey[kBuckets];
    for (size_t b = 0; b < used; ++b) {
        size_t j = b;
        while (j > 0 && buckets[byKey[j - 1]].key > buckets[b].key) {
            byKey[j] = byKey[j - 1];
            --j;
        }
        byKey[j] = static_cast<uint8_t>(b);
    }
    uint32_t at = 0;
    for (size_t j = 0; j < used; ++j) {
        Bucket& b = buckets[byKey[j]];
        const uint32_t count = b.at;
        b.at = at;
        at += count;
    }
    for (size_t k = 0; k < n; ++k) order_[buckets[bucketOf_[k]].at++] = static_cast<uint32_t>(k);
}

void DrawList::SortInto(std::vector<const DrawItem*>& out) const {
    const size_t n = items.size();
    // The same keys in the same sequence sort the same way: the last order
    // stands.
    bool same = orderKeys_.size() == n;
    for (size_t k = 0; same && k < n; ++k)
        same = std::memcmp(&orderKeys_[k], &items[k].sort, sizeof(float)) == 0;
    if (!same) {
        Order();
        orderKeys_.resize(n);
        for (size_t k = 0; k < n; ++k) orderKeys_[k] = items[k].sort;
    }
    out.resize(n);
    for (size_t k = 0; k < n; ++k) out[k] = &items[order_[k]];
}

std::vector<const DrawItem*> DrawList::Sorted() const {
    std::vector<const DrawItem*> out;
    SortInto(out);
    return out;
}

void RenderView::Prepare() {
    prepared_ = camera;
    if (camera) {
        projection_ = camera->ScreenProjection();
        preparedPixelsPerUnit_ = MeasurePixelsPerUnit();
        preparedHeight_ = height;
        preparedMap_ = MapOf(projection_, 0);
    }
}

RenderView::ScreenMap RenderView::MapOf(const Camera::Projection& p, float z) const {
    // Projection::WorldToScreen's arithmetic gathered into a scale and an
    // offset per axis.
    float halfH = p.orthographic ? p.halfHeight : p.tanHalfFov * (z - p.position.z);
    if (std::fabs(halfH) < 1e-12f) halfH = 1e-12f;
    const float halfW = halfH * p.aspect;
    ScreenMap m;
    m.kx = 0.5f * p.screen.x / halfW;
    m.ky = 0.5f * p.screen.y / halfH;
    m.ox = 0.5f * p.screen.x - m.kx * p.position.x;
    m.oy = 0.5f * p.screen.y - m.ky * p.position.y;
    return m;
}

RenderView::ScreenMap RenderView::MapAt(float z) const {
    if (camera && camera == prepared_) return MapOf(projection_, z);
    if (camera) return MapOf(camera->ScreenProjection(), z);
    // No camera: an orthographic view of ten units' height about the origin.
    const float ppu = PixelsPerUnit();
    return {ppu, ppu, static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f};
}

Vec2 RenderView::WorldToScreen(Vec3 world) const {
    if (camera && camera == prepared_) return projection_.WorldToScreen(world).xy();
    if (camera) return camera->WorldToScreenPoint(world).xy();
    // No camera: an orthographic view of ten units' height about the origin.
    float ppu = PixelsPerUnit();
    return {world.x * ppu + static_cast<float>(width) * 0.5f,
            world.y * ppu + static_cast<float>(height) * 0.5f};
}

float RenderView::MeasurePixelsPerUnit() const {
    float h = static_cast<float>(std::max(1, height));
    if (!camera) return h / 10.f;
    if (camera->orthographic) return h / (2.f * std::max(1e-6f, camera->orthographicSize));
    float depth = -camera->transform().Position().z;
    float halfH = std::tan(camera->fieldOfView * 0.5f * mathf::Deg2Rad) * depth;
    return h / (2.f * std::max(1e-6f, std::fabs(halfH)));
}

}  // namespace fy
