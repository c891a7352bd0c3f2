// What interface elements show: images (rounded panels, optionally with a
// vector picture drawn by the scene) and texts. A Graphic is also what the
// event system's ray cast hits.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/transform.h"
#include "platform/ui/rect_transform.h"
#include "platform/view/draw_list.h"

namespace fy {

class Canvas;

class Graphic : public DrawComponent {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    // The colour it is drawn with: `color` times the tint a Button sets.
    Color DrawColor() const;
    void SetTint(Color tint) { tint_ = tint; }
    Color Tint() const { return tint_; }
    // The RectTransform of the same object (added with the Graphic when the
    // object has none).
    RectTransform& rect() const;

    void Awake() override;
    void OnDestroy() override;
    void Describe(Describer& d) override;

private:
    Color tint_ = Color::White();
};

// Where a picture is drawn. `toScreen` maps the unit box (-0.5..0.5 on both
// axes) onto the element as drawn: its rectangle, scale (a negative x mirrors
// the picture), rotation. Pictures draw in unit-box coordinates through the
// helpers, which apply the map and the tint.
struct PictureFrame {
    RectTransform::Rect rect;  // layout rectangle, screen pixels
    Affine toScreen;
    Color tint = Color::White();
    float sort = 0;

    Vec2 Point(Vec2 unit) const { return toScreen.Apply(Vec3{unit.x, unit.y, 0}).xy(); }
    // A length in the unit box as screen pixels (geometric mean of the axes).
    float Length(float unit) const;
    Color Tinted(Color c) const { return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; }
    bool Mirrored() const { return toScreen.a * toScreen.d - toScreen.b * toScreen.c < 0; }

    // Any simple polygon, convex or not.
    void Polygon(DrawList& list, const std::vector<Vec2>& unitPoints, Color c) const;
    void Stroke(DrawList& list, const std::vector<Vec2>& unitPoints, float width, bool closed,
                Color c) const;
    void Box(DrawList& list, Vec2 centre, Vec2 size, Color c, float rotation = 0) const;
    void Circle(DrawList& list, Vec2 centre, float radius, Color c) const;
    void Capsule(DrawList& list, Vec2 a, Vec2 b, float radius, Color c) const;
    void Line(DrawList& list, Vec2 a, Vec2 b, float width, Color c) const;
    void Triangle(DrawList& list, Vec2 a, Vec2 b, Vec2 c, Color col) const;
};

class Image : public Graphic {
public:
    FY_COMPONENT(Image)

    float cornerRadius = 0;      // reference units
    bool drawBackground = true;  // the filled (rounded) rectangle
    std::function<void(DrawList&, const PictureFrame&)> picture;

    PictureFrame Frame() const;
    void Draw(DrawList& list, const RenderView& view) override;
    void Describe(Describer& d) override;

private:
    Color PictureTint() const;
};

class Text : public Graphic {
public:
    FY_COMPONENT(Text)

    Text() { color = Color::Hex(0x323232); }

    std::string text;
    float fontSize = 24;  // reference units
    TextAlign alignX = TextAlign::Center;
    TextAlign alignY = TextAlign::Center;
    bool richText = true;
    bool wrap = true;

    void SetText(std::string value) { text = std::move(value); }
    // What this text hands to the renderer this frame (tests read it).
    TextDraw Layout() const;
    void Draw(DrawList& list, const RenderView& view) override;
    void Describe(Describer& d) override;
};

}  // namespace fy
