// Rectangle layout of interface elements, in screen pixels.
#include "platform/ui/rect_transform.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/component_kind.h"

namespace fy {
namespace {

Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

Affine Translate(Vec2 t) {
    Affine m;
    m.tx = t.x;
    m.ty = t.y;
    return m;
}

// Rotation (degrees) and scale about `pivot`.
Affine AboutPivot(Vec2 pivot, float degrees, Vec3 scale) {
    if (degrees == 0 && scale.x == 1 && scale.y == 1) return Affine{};  // the usual case
    float r = degrees * mathf::Deg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    Affine rs;
    rs.a = cs * scale.x;
    rs.b = sn * scale.x;
    rs.c = -sn * scale.y;
    rs.d = cs * scale.y;
    return Translate(pivot) * rs * Translate(-pivot);
}

const Canvas* CanvasOn(const GameObject& g) {
    return FindEnabled<Canvas>(g);
}

// The outermost canvas on the object or above, active or not (layout holds
// for hidden elements too): its scaler sets the scale of everything in it,
// nested canvases included.
const Canvas* LayoutCanvas(const GameObject& g) {
    const Canvas* found = nullptr;
    for (const Transform* t = &g.transform(); t; t = t->Parent())
        if (const Canvas* c = CanvasOn(t->gameObject())) found = c;
    return found;
}

RectTransform::Rect ScreenBox(const Component& c) {
    const ScreenInfo& s = c.engine().screen();
    return {{0, 0}, {static_cast<float>(s.width), static_cast<float>(s.height)}};
}

// The element's rectangle and its layout-to-screen matrix, in one walk up;
// `s` is the canvas's scale factor, looked up once by the caller.
void Layout(const RectTransform& rt, const RectTransform::Rect& screen, float s,
            RectTransform::Rect& rect, Affine& matrix) {
    const GameObject& g = rt.gameObject();
    const Transform* pt = g.transform().Parent();
    const RectTransform* p = pt ? Find<RectTransform>(pt->gameObject()) : nullptr;
    if (!p && CanvasOn(g)) {  // a root canvas is the whole screen
        rect = screen;
        matrix = Affine{};
        return;
    }
    RectTransform::Rect parent = screen;
    Affine parentMatrix;
    if (p) Layout(*p, screen, s, parent, parentMatrix);
    Vec2 span = parent.Size();
    Vec2 aMin = parent.min + Mul(span, rt.anchorMin);
    Vec2 aMax = parent.min + Mul(span, rt.anchorMax);
    Vec2 size = (aMax - aMin) + rt.sizeDelta * s;
    Vec2 pivotAt = aMin + Mul(aMax - aMin, rt.pivot) + rt.anchoredPosition * s;
    rect.min = pivotAt - Mul(size, rt.pivot);
    rect.max = rect.min + size;
    const Transform& t = g.transform();
    matrix = parentMatrix * AboutPivot(pivotAt, t.LocalRotation(), t.LocalScale());
}

}  // namespace

void RectTransform::Stretch(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {};
    sizeDelta = {-2 * inset, -2 * inset};
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

float RectTransform::ScaleFactor() const {
    const Canvas* c = LayoutCanvas(gameObject());
    return c ? c->ScaleFactor() : 1.f;
}

void RectTransform::ComputeLayout(Rect& rect, Affine& matrix) const {
    Layout(*this, ScreenBox(*this), ScaleFactor(), rect, matrix);
}

RectTransform::Rect RectTransform::ScreenRect() const {
    Rect r;
    Affine m;
    ComputeLayout(r, m);
    return r;
}

Affine RectTransform::ScreenMatrix() const {
    Rect r;
    Affine m;
    ComputeLayout(r, m);
    return m;
}

Vec2 RectTransform::ScreenCenter() const {
    Rect r;
    Affine m;
    ComputeLayout(r, m);
    return m.Apply(Vec3{r.Center().x, r.Center().y, 0}).xy();
}

void RectTransform::ScreenCorners(Vec2 out[4]) const {
    Rect r;
    Affine m;
    ComputeLayout(r, m);
    const Vec2 c[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
    for (int k = 0; k < 4; ++k) out[k] = m.Apply(Vec3{c[k].x, c[k].y, 0}).xy();
}

bool RectTransform::ContainsScreenPoint(Vec2 p) const {
    Rect r;
    Affine m;
    ComputeLayout(r, m);
    float det = m.a * m.d - m.b * m.c;
    if (std::fabs(det) < 1e-12f) return false;  // scaled to nothing
    Vec2 local = m.Inverse().Apply(Vec3{p.x, p.y, 0}).xy();
    return r.Contains(local);
}

void RectTransform::Describe(Describer& d) {
    d.Field("anchorMin", anchorMin);
    d.Field("anchorMax", anchorMax);
    d.Field("pivot", pivot);
    d.Field("anchoredPosition", anchoredPosition);
    d.Field("sizeDelta", sizeDelta);
}

}  // namespace fy
