// Graphics: images with their pictures, and texts.
#include "platform/ui/graphic.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/component_kind.h"
#include "platform/ui/event_system.h"

namespace fy {
namespace {

// The signed area scale of the matrix: negative when it mirrors.
float Det(const Affine& m) {
    return m.a * m.d - m.b * m.c;
}

Vec2 Apply(const Affine& m, Vec2 p) {
    return m.Apply(Vec3{p.x, p.y, 0}).xy();
}

// The element as drawn: centre, the two edge vectors (width and height
// after scale and rotation) and the matrix.
struct Placed {
    RectTransform::Rect rect;
    Affine matrix;
    Vec2 centre, ex, ey;
};

// The centre goes through the whole matrix, the edges through its linear part only, as they are
// directions without a position. A 100 by 50 rectangle scaled by 2 on x and turned by 90 degrees
// gives ex = (0, 200) and ey = (-50, 0), so their lengths are the drawn width and height.
Placed Place(const RectTransform& rt) {
    Placed p;
    rt.ComputeLayout(p.rect, p.matrix);
    Vec2 size = p.rect.Size();
    p.centre = Apply(p.matrix, p.rect.Center());
    p.ex = p.matrix.ApplyVector({size.x, 0});
    p.ey = p.matrix.ApplyVector({0, size.y});
    return p;
}

PictureFrame MakeFrame(const Placed& p, Color tint, float sort) {
    PictureFrame f;
    f.rect = p.rect;
    Affine box;  // unit box onto the layout rectangle
    box.a = p.rect.Size().x;
    box.d = p.rect.Size().y;
    box.tx = p.rect.Center().x;
    box.ty = p.rect.Center().y;
    // The box map applies first, then the element's rotation and scale. With an identity matrix,
    // unit point (0.5, 0.5) of a 100 by 50 rectangle centred at (200, 100) lands on (250, 125).
    f.toScreen = p.matrix * box;
    f.tint = tint;
    f.sort = sort;
    return f;
}

}  // namespace

Color Graphic::DrawColor() const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

// This getter can change the object: it adds a RectTransform when there is none.
RectTransform& Graphic::rect() const {
    if (RectTransform* r = Find<RectTransform>(gameObject())) return *r;
    return gameObject().AddComponent<RectTransform>();
}

void Graphic::Awake() {
    (void)rect();
    // Without a current event system nothing is registered here; OnSceneLoaded collects such
    // graphics.
    if (EventSystem* events = EventSystem::Current()) events->Register(*this);
}

// The event system keeps raw pointers, so a graphic must leave its list before it is freed.
void Graphic::OnDestroy() {
    if (EventSystem* events = EventSystem::Current()) events->Unregister(*this);
}

void Graphic::Describe(Describer& d) {
    d.Field("color", color);
    d.Field("raycastTarget", raycastTarget);
}

float PictureFrame::Length(float unit) const {
    // For an unrotated 200 by 50 element the determinant is 10000 and its root 100, so a length of
    // 0.1 becomes 10 pixels. The absolute value keeps mirrored elements working.
    return unit * std::sqrt(std::fabs(Det(toScreen)));
}

void PictureFrame::Polygon(DrawList& list, const std::vector<Vec2>& unitPoints, Color c) const {
    // Reused between calls: pictures are drawn every frame.
    static thread_local std::vector<Vec2> pts;
    pts.clear();
    for (Vec2 u : unitPoints) pts.push_back(Point(u));
    list.Polygon(pts.data(), static_cast<int>(pts.size()), Tinted(c), sort);
}

// The points stretch with the element, but the width goes through Length and is the same in all
// directions.
void PictureFrame::Stroke(DrawList& list, const std::vector<Vec2>& unitPoints, float width,
                          bool closed, Color c) const {
    static thread_local std::vector<Vec2> pts;
    pts.clear();
    for (Vec2 u : unitPoints) pts.push_back(Point(u));
    list.Stroke(pts.data(), static_cast<int>(pts.size()), Length(width), closed, Tinted(c), sort);
}

// The turn (in degrees) happens in unit space before the map, so on an element that is not square
// a turned box comes out slanted.
void PictureFrame::Box(DrawList& list, Vec2 centre, Vec2 size, Color c, float rotation) const {
    float r = rotation * mathf::Deg2Rad;
    Vec2 ax{std::cos(r) * size.x * 0.5f, std::sin(r) * size.x * 0.5f};
    Vec2 ay{-std::sin(r) * size.y * 0.5f, std::cos(r) * size.y * 0.5f};
    Vec2 pts[4] = {Point(centre - ax - ay), Point(centre + ax - ay), Point(centre + ax + ay),
                   Point(centre - ax + ay)};
    list.ConvexPolygon(pts, 4, Tinted(c), sort);
}

// Stays round on an element that is not square: only the centre is mapped, and the radius is
// averaged over the axes.
void PictureFrame::Circle(DrawList& list, Vec2 centre, float radius, Color c) const {
    list.Circle(Point(centre), Length(radius), Tinted(c), sort);
}

void PictureFrame::Capsule(DrawList& list, Vec2 a, Vec2 b, float radius, Color c) const {
    list.Capsule(Point(a), Point(b), Length(radius), Tinted(c), sort);
}

void PictureFrame::Line(DrawList& list, Vec2 a, Vec2 b, float width, Color c) const {
    list.Line(Point(a), Point(b), Length(width), Tinted(c), sort);
}

void PictureFrame::Triangle(DrawList& list, Vec2 a, Vec2 b, Vec2 c, Color col) const {
    list.Triangle(Point(a), Point(b), Point(c), Tinted(col), sort);
}

// A picture keeps its own colours: it takes the button's tint and the
// image's alpha, not the background colour.
Color Image::PictureTint() const {
    // With an image alpha of 0.5 and a tint alpha of 0.5 the picture is drawn at 0.25.
    return Tint().WithAlpha(Tint().a * color.a);
}

PictureFrame Image::Frame() const {
    const Canvas* c = Canvas::Of(gameObject());
    // Without a canvas the frame still gets a usable key, whereas Draw draws nothing in that case.
    return MakeFrame(Place(rect()), PictureTint(), c ? c->SortKey() : DrawList::kInterfaceSortBase);
}

void Image::Draw(DrawList& list, const RenderView& view) {
    (void)view;
    const Canvas* canvas = Canvas::Of(gameObject());
    if (!canvas) return;
    const RectTransform& rt = rect();
    Placed p = Place(rt);
    float w = p.ex.Magnitude(), h = p.ey.Magnitude();
    // An element scaled to almost nothing has no usable direction or size, so it is skipped.
    if (w < 1e-3f || h < 1e-3f) return;
    float sort = canvas->SortKey();
    Color fill = DrawColor();
    if (drawBackground && fill.a > 0) {
        float rotation = std::atan2(p.ex.y, p.ex.x) * mathf::Rad2Deg;
        float scale = p.rect.Size().x > 0 ? w / p.rect.Size().x : 1.f;
        // The radius follows both the canvas's scale and the element's own x scale, capped at half
        // the shorter side. A radius of 20 at factor 1.5 would be 30, but a 100 by 40 box limits
        // it to 20.
        float radius = std::min(cornerRadius * rt.ScaleFactor() * scale, std::min(w, h) * 0.5f);
        list.RoundedBox(p.centre, {w, h}, rotation, std::max(0.f, radius), fill, sort);
    }
    // Drawn after the background with the same sort key, and also when the background is switched
    // off or transparent.
    if (picture) {
        PictureFrame f = MakeFrame(p, PictureTint(), sort);
        if (f.tint.a > 0) picture(list, f);
    }
}

void Image::Describe(Describer& d) {
    Graphic::Describe(d);
    d.Field("cornerRadius", cornerRadius);
    d.Field("drawBackground", drawBackground);
}

TextDraw Text::Layout() const {
    const RectTransform& rt = rect();
    Placed p = Place(rt);
    float w = p.ex.Magnitude(), h = p.ey.Magnitude();
    float rectH = p.rect.Size().y;
    // The font follows the element's height only; stretching it sideways widens the box but not
    // the letters.
    float scale = rectH > 0 ? h / rectH : 1.f;
    TextDraw t;
    t.text = text;
    t.fontSize = fontSize * rt.ScaleFactor() * scale;
    t.color = DrawColor();
    t.boxMin = p.centre - Vec2{w, h} * 0.5f;
    t.boxMax = p.centre + Vec2{w, h} * 0.5f;
    t.alignX = alignX;
    t.alignY = alignY;
    t.rich = richText;
    t.wrap = wrap;
    // True when exactly one axis is flipped; flipping both leaves the determinant positive.
    t.mirrorX = Det(p.matrix) < 0;
    return t;
}

void Text::Draw(DrawList& list, const RenderView& view) {
    (void)view;
    const Canvas* canvas = Canvas::Of(gameObject());
    if (!canvas || text.empty()) return;
    TextDraw t = Layout();
    // Skips text that would not show: fully transparent, under one pixel high or in a box without
    // width.
    if (t.color.a <= 0 || t.fontSize < 1 || t.boxMax.x - t.boxMin.x < 1e-3f) return;
    list.Text(std::move(t), canvas->SortKey());
}

void Text::Describe(Describer& d) {
    Graphic::Describe(d);
    d.Field("text", text);
    d.Field("fontSize", fontSize);
}

}  // namespace fy
