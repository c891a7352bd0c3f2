// The renderer front: what drawing components hand to the renderer each
// frame. Everything is in screen pixels with the origin at the lower left
// corner; the renderer flips to the target's rows, sorts by `sort` (stable:
// equal keys keep their submission order) and rasterises with
// SDL_RenderGeometry, batched, into the window or into a software surface.
//
// World shapes use their sorting order as the key; interface elements are
// submitted with keys at and above kInterfaceSortBase so they cover the world.
#pragma once

#include <string>
#include <vector>

#include "platform/core/camera.h"
#include "platform/core/component.h"
#include "platform/core/draw_poses.h"
#include "platform/core/math.h"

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

struct DrawVertex {
    Vec2 position;
    Color color;
};

class DrawList {
public:
    static constexpr float kInterfaceSortBase = 100000.f;

    void Clear();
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
    void SortInto(std::vector<const DrawItem*>& out) const;

    // Segments a full circle of this many pixels' radius needs so that no
    // chord strays more than a quarter pixel from the arc.
    static int CircleSegments(float radiusPixels);

    std::vector<DrawVertex> vertices;  // three per triangle
    std::vector<DrawItem> items;
    std::vector<TextDraw> texts;

private:
    DrawItem& Begin(float sort);
    void End(DrawItem& item);
    void Arc(Vec2 centre, float radius, float fromRad, float spanRad, int segments,
             std::vector<Vec2>& out) const;
    std::vector<Vec2> scratch_;
    std::vector<int> earIndex_;
};

// How world coordinates reach the screen for this frame.
struct RenderView {
    const Camera* camera = nullptr;
    int width = 1, height = 1;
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
    Vec3 DrawPosition(const Transform& t) const {
        return shift_ ? shift_->Apply(t.Position()) : t.Position();
    }
    // The renderer, before each object draws: its body's shift, or null
    // when it is drawn where its transform is.
    void SetShift(const DrawShift* shift) {
        shift_ = shift;
        shiftedFor_ = nullptr;
    }
    const DrawShift* shift() const { return shift_; }
    Vec2 WorldToScreen(Vec3 world) const;
    // Pixels per world unit at depth 0 (orthographic; perspective at z = 0).
    float PixelsPerUnit() const;
    // Takes the camera's mapping once for every point drawn after it (the
    // renderer calls it each frame, once the camera is set); the camera and
    // the screen must not change until the next call. An unprepared view, or
    // one whose camera was swapped since, asks the camera at each point.
    void Prepare();

private:
    const Camera* prepared_ = nullptr;
    Camera::Projection projection_;
    const DrawShift* shift_ = nullptr;
    mutable const Transform* shiftedFor_ = nullptr;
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
