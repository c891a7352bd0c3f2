// The renderer front: what drawing components hand to the renderer each
// frame. Everything is in screen pixels with the origin at the lower left
// corner; the renderer flips to the target's rows, sorts by `sort` (stable:
// equal keys keep their submission order) and rasterises with
// SDL_RenderGeometry, batched, into the window or into a software surface.
// A shape that keeps its triangles in its own units from frame to frame
// hands them over with one matrix (Mesh); the order is sorted again only
// when the sequence of keys differs from the last frame's.
//
// World shapes use their sorting order as the key; interface elements are
// submitted with keys at and above kInterfaceSortBase so they cover the world.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/camera.h"
#include "platform/core/component.h"
#include "platform/core/draw_poses.h"
#include "platform/core/math.h"
#include "platform/view/draw_tint.h"

namespace fy {

enum class TextAlign { Start, Center, End };  // left/bottom, middle, right/top

struct TextDraw {
    std::string text;     // may hold <color=#rrggbb[aa]> ... </color> when rich
    float fontSize = 24;  // pixels
    Color color = Color::White();
    Vec2 boxMin{}, boxMax{};  // the text's rectangle on screen
    TextAlign alignX = TextAlign::Start;
    TextAlign alignY = TextAlign::End;  // from the top by default
    bool rich = true;
    bool wrap = true;      // break lines at spaces to fit the box width
    bool mirrorX = false;  // drawn mirrored about the box's vertical centre line
    bool bold = false;
};

struct DrawItem {
    enum Kind { Triangles, Text };
    Kind kind = Triangles;
    float sort = 0;
    size_t firstVertex = 0, vertexCount = 0;  // into DrawList::vertices (Triangles)
    size_t textIndex = 0;                     // into DrawList::texts (Text)
};

// A vertex's colour as the rasteriser hands it on: eight bits a channel,
// each rounded from the colour given (half away from zero, clamped to 0..1;
// not a number is 0). Twelve bytes a vertex rather than twenty-four: the
// frame writes tens of thousands.
struct VertexColor {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const VertexColor&) const = default;
    static VertexColor Of(Color c);
    Color ToColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
    bool opaque() const { return a == 255; }
};

struct DrawVertex {
    Vec2 position;
    VertexColor color;
};

// The frame's vertices: a vector's reading side over storage that is kept
// from frame to frame, so that a warm frame neither allocates nor fills
// with zeros what it writes at once (Extend hands out places to write).
class DrawVertices {
public:
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const DrawVertex* data() const { return store_.data(); }
    DrawVertex* data() { return store_.data(); }
    const DrawVertex* begin() const { return store_.data(); }
    const DrawVertex* end() const { return store_.data() + size_; }
    const DrawVertex& operator[](size_t k) const { return store_[k]; }
    DrawVertex& operator[](size_t k) { return store_[k]; }
    const DrawVertex& back() const { return store_[size_ - 1]; }
    void clear() { size_ = 0; }
    void push_back(const DrawVertex& v) { *Extend(1) = v; }
    // `n` more vertices at the end for the caller to write, all of them,
    // before anything else is added (they hold what earlier frames left).
    DrawVertex* Extend(size_t n) {
        if (size_ + n > store_.size()) Grow(size_ + n);
        DrawVertex* at = store_.data() + size_;
        size_ += n;
        return at;
    }

private:
    void Grow(size_t atLeast);
    std::vector<DrawVertex> store_;
    size_t size_ = 0;
};

class DrawList {
public:
    static constexpr float kInterfaceSortBase = 100000.f;

    void Clear();
    // Triangles kept in a shape's own units (three points each), mapped to
    // the screen through `toScreen` (RenderView::ToScreen) in one colour
    // (the caller leaves out a colour that shows nothing, as the other
    // shapes here leave out one of no alpha).
    void Mesh(const Vec2* local, size_t count, const Affine& toScreen, VertexColor fill,
              float sort);
    // A convex outline kept in a shape's own units (ConvexTriangles' order
    // of its points), mapped through `toScreen` point by point and then
    // cut as ConvexPolygon cuts it: the same vertices as Mesh of its
    // triangles, for a third of the points mapped.
    void ConvexMesh(const Vec2* local, int count, const Affine& toScreen, VertexColor fill,
                    float sort);
    // The same moved by `shift` pixels only: geometry kept in screen
    // pixels about a point.
    void Shifted(const Vec2* pixels, size_t count, Vec2 shift, VertexColor fill, float sort);
    // Filled shapes. Polygons must be convex (they are fanned); concave
    // outlines are built from several convex pieces by their owner.
    void ConvexPolygon(const Vec2* points, int count, Color fill, float sort);
    void ConvexPolygon(const std::vector<Vec2>& points, Color fill, float sort) {
        ConvexPolygon(points.data(), static_cast<int>(points.size()), fill, sort);
    }
    void Circle(Vec2 centre, float radius, Color fill, float sort);
    void Capsule(Vec2 a, Vec2 b, float radius, Color fill, float sort);
    // A box turned by `rotation` degrees about its centre, corners rounded
    // by `cornerRadius` pixels (0 gives a plain box).
    void RoundedBox(Vec2 centre, Vec2 size, float rotation, float cornerRadius, Color fill,
                    float sort);
    void Line(Vec2 a, Vec2 b, float width, Color colour, float sort);
    void Triangle(Vec2 a, Vec2 b, Vec2 c, Color fill, float sort);
    void Text(TextDraw text, float sort);
    // One line of plain text (no tags, no wrapping), centred between the
    // box's top and bottom and aligned across it by `alignX`.
    void Label(const std::string& text, Vec2 boxMin, Vec2 boxMax, float fontSize, Color colour,
               bool bold, TextAlign alignX, float sort);
    // Any simple polygon, convex or not (ear-clipped), in either winding.
    void Polygon(const Vec2* points, int count, Color fill, float sort);
    // A polyline of `width` pixels with round joints; `closed` joins the
    // last point back to the first.
    void Stroke(const Vec2* points, int count, float width, bool closed, Color colour, float sort);

    // Items in drawing order (sorted, stable).
    std::vector<const DrawItem*> Sorted() const;
    // The same into a caller's buffer, so a warm frame allocates nothing.
    // When the items' keys are those of the last call, one after another,
    // the last call's order is reused without sorting.
    void SortInto(std::vector<const DrawItem*>& out) const;
    // How many calls of SortInto have had to sort (the keys had changed).
    uint64_t sorts() const { return sorts_; }

    // Segments a full circle of this many pixels' radius needs so that no
    // chord strays more than a quarter pixel from the arc.
    static int CircleSegments(float radiusPixels);
    // The unit cosine and sine of every point of a ring's four quarter arcs,
    // `quarter` steps each, counter-clockwise from -90°: the same floats
    // Arc computes, each table made once (larger counts into `spare`).
    static const Vec2* QuarterArcs(int quarter, std::vector<Vec2>& spare);

    DrawVertices vertices;  // three per triangle
    std::vector<DrawItem> items;
    std::vector<TextDraw> texts;

private:
    DrawItem& Begin(float sort);
    void End(DrawItem& item);
    void Arc(Vec2 centre, float radius, float fromRad, float spanRad, int segments,
             std::vector<Vec2>& out) const;
    // Puts the order of `items` into order_ (stable by key).
    void Order() const;
    std::vector<Vec2> scratch_;
    std::vector<Vec2> arcSpare_;  // QuarterArcs' table beyond the kept counts
    std::vector<int> earIndex_, earTriangles_;
    // The last sort: each item's key in turn, and the order it gave.
    mutable std::vector<float> orderKeys_;
    mutable std::vector<uint32_t> order_;
    mutable std::vector<uint8_t> bucketOf_;
    mutable uint64_t sorts_ = 0;
};

// The triangles DrawList::ConvexPolygon makes of a convex outline (a strip
// zig-zagging between its two ends), three points each, added to `out`.
void ConvexTriangles(const Vec2* points, int count, std::vector<Vec2>& out);

// Ear clipping of a simple polygon into triples of its point indices in
// `triangles`, as DrawList::Polygon draws it. `mirrored` clips the outline
// as it would come out through a mirroring map (the same triangles the
// mirrored points would give), so that a shape can keep its triangles in
// its own units whichever way it is drawn.
void EarClip(const Vec2* points, int count, bool mirrored, std::vector<int>& ring,
             std::vector<int>& triangles);

// How world coordinates reach the screen for this frame.
struct RenderView {
    const Camera* camera = nullptr;
    int width = 1, height = 1;
    // World to screen at depth `z` as one map: x' = kx x + ox, y' = ky y + oy
    // (a perspective camera scales by the depth, which a flat shape keeps).
    struct ScreenMap {
        float kx = 1, ky = 1, ox = 0, oy = 0;
        Vec2 Apply(Vec2 w) const { return {kx * w.x + ox, ky * w.y + oy}; }
    };
    ScreenMap ScreenAt(float z) const {
        if (camera && camera == prepared_ && projection_.orthographic) return preparedMap_;
        return MapAt(z);
    }
    // `world` followed by the map to the screen at depth `z`: a shape's own
    // units straight to pixels.
    Affine ToScreen(const Affine& world, float z) const {
        const ScreenMap s = ScreenAt(z);
        Affine r;
        r.a = s.kx * world.a;
        r.b = s.ky * world.b;
        r.c = s.kx * world.c;
        r.d = s.ky * world.d;
        r.tx = s.kx * world.tx + s.ox;
        r.ty = s.ky * world.ty + s.oy;
        return r;
    }
    // The world matrix and position the object of `t` is drawn with, while
    // the renderer asks that object to draw: shifted with the body at or
    // above it that is drawn between physics steps (draw_poses.h).
    Affine DrawMatrix(const Transform& t) const {
        if (!shift_) return t.WorldMatrix();
        // Kept for the object's other shapes.
        if (shiftedFor_ != &t) {
            shifted_ = shift_->Apply(t.WorldMatrix());
            shiftedFor_ = &t;
        }
        return shifted_;
    }
    // What every shape of one object needs of it, worked out once for all
    // of them while the renderer walks the scene: its units straight to
    // pixels, the world scale's sizes and the pixels per world unit.
    struct ObjectFrame {
        Affine toScreen;
        float sx = 1, sy = 1;  // |world scale| along x and y
        float ppu = 1;
    };
    const ObjectFrame& FrameOf(const Transform& t) const {
        if (walking_ && frameFor_ == &t) return frame_;
        frame_.toScreen = ToScreen(DrawMatrix(t), t.Position().z);
        const Vec3 scale = t.LossyScale();
        frame_.sx = std::fabs(scale.x);
        frame_.sy = std::fabs(scale.y);
        frame_.ppu = PixelsPerUnit();
        frameFor_ = &t;
        return frame_;
    }
    // The renderer's walk: between two SetShift calls one object draws and
    // nothing moves, so what FrameOf works out serves all its shapes.
    // Outside a walk (a caller drawing by hand, moving things between two
    // draws) it is worked out at every call.
    void SetWalking(bool on) {
        walking_ = on;
        frameFor_ = nullptr;
    }
    Vec3 DrawPosition(const Transform& t) const {
        return shift_ ? shift_->Apply(t.Position()) : t.Position();
    }
    // The renderer, before each object draws: its body's shift, or null
    // when it is drawn where its transform is.
    void SetShift(const DrawShift* shift) {
        shift_ = shift;
        shiftedFor_ = nullptr;
        frameFor_ = nullptr;
    }
    const DrawShift* shift() const { return shift_; }
    // The tint of the nearest tinted object at or above the one drawing
    // (Renderer::SetTint), or null: most of the scene has none.
    const DrawTint* tint() const { return tint_; }
    void SetTint(const DrawTint* tint) { tint_ = tint; }
    Vec2 WorldToScreen(Vec3 world) const;
    // Pixels per world unit at depth 0 (orthographic; perspective at z = 0).
    float PixelsPerUnit() const {
        if (camera && camera == prepared_ && height == preparedHeight_) return preparedPixelsPerUnit_;
        return MeasurePixelsPerUnit();
    }
    // Whether a box of screen pixels lies wholly off the screen, `margin`
    // pixels of slack round it: what is drawn inside such a box shows nothing.
    bool OffScreen(Vec2 lo, Vec2 hi, float margin = 2) const {
        return hi.x < -margin || hi.y < -margin || lo.x > static_cast<float>(width) + margin ||
               lo.y > static_cast<float>(height) + margin;
    }
    // Takes the camera's mapping once for every point drawn after it (the
    // renderer calls it each frame, once the camera is set); the camera and
    // the screen must not change until the next call. An unprepared view, or
    // one whose camera was swapped since, asks the camera at each point.
    void Prepare();

private:
    ScreenMap MapOf(const Camera::Projection& p, float z) const;
    ScreenMap MapAt(float z) const;
    float MeasurePixelsPerUnit() const;
    const Camera* prepared_ = nullptr;
    ScreenMap preparedMap_;  // an orthographic camera's, the same at every depth
    Camera::Projection projection_;
    float preparedPixelsPerUnit_ = 1;
    int preparedHeight_ = 0;
    const DrawShift* shift_ = nullptr;
    const DrawTint* tint_ = nullptr;
    mutable const Transform* shiftedFor_ = nullptr;
    bool walking_ = false;
    mutable const Transform* frameFor_ = nullptr;
    mutable ObjectFrame frame_;
    mutable Affine shifted_;
};

// A component that draws. The renderer walks the scene in hierarchy order
// every frame and asks each active, enabled drawing component to submit.
class DrawComponent : public Component {
public:
    bool IsDrawComponent() const final { return true; }
    virtual void Draw(DrawList& list, const RenderView& view) = 0;
};

}  // namespace fy
