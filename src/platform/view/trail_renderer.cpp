// TrailRenderer: positions recorded after each frame's work, aged out by game
// time, drawn as one convex quad per stretch between two kept points. The
// positions are where the object is drawn (a body between its physics steps,
// draw_poses.h), so the streak runs along the way the eye saw it take.
#include "platform/view/trail_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace fy {

void TrailRenderer::Record() {
    const double now = engine().timeExact();
    const Vec2 at = Head();
    // A point recorded twice in one frame (start, then late step) counts once.
    if (!points_.empty() && points_.back().time == now) {
        points_.back().position = at;
    } else {
        points_.push_back({at, now});
    }
    size_t keep = 0;
    while (keep < points_.size() && now - points_[keep].time > time) ++keep;
    // The newest point older than the window still anchors the tail, so the
    // streak has its full length between two records.
    if (keep > 0) --keep;
    points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(keep));
}

void TrailRenderer::Start() {
    points_.clear();
    Record();
}

void TrailRenderer::LateUpdate() {
    Record();
}

Vec2 TrailRenderer::Head() const {
    return engine().drawPoses().DrawPosition(transform()).xy();
}

float TrailRenderer::Length() const {
    if (points_.empty()) return 0;
    float length = 0;
    Vec2 prev = Head();
    for (size_t k = points_.size(); k-- > 0;) {
        length += Distance(prev, points_[k].position);
        prev = points_[k].position;
    }
    return length;
}

void TrailRenderer::Draw(DrawList& list, const RenderView& view) {
    if (points_.empty() || time <= 0) return;
    const double now = engine().timeExact();
    const float z = transform().Position().z;
    const float sort = static_cast<float>(sortingOrder);
    // From the head back: each stretch is a quad whose ends take the width
    // and colour of their age along the window.
    // Where the renderer draws the object (the same place Record found).
    Vec2 head = view.DrawPosition(transform()).xy();
    const RenderView::ScreenMap toScreen = view.ScreenAt(z);
    {
        // A streak wholly off the screen (most of a yard's bullets, past the
        // view) is left out before its stretches are worked out: the box of
        // its points, grown by its widest half-width, mapped to the screen.
        Vec2 lo = head, hi = head;
        for (const Point& p : points_) {
            lo = {std::min(lo.x, p.position.x), std::min(lo.y, p.position.y)};
            hi = {std::max(hi.x, p.position.x), std::max(hi.y, p.position.y)};
        }
        const float grow = 0.5f * std::max(std::fabs(widthStart), std::fabs(widthEnd));
        const Vec2 a = toScreen.Apply(lo - Vec2{grow, grow}), b = toScreen.Apply(hi + Vec2{grow, grow});
        if (view.OffScreen({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}))
            return;
    }
    float headAge = 0;
    for (size_t k = points_.size(); k-- > 0;) {
        const Vec2 tail = points_[k].position;
        const float tailAge = mathf::Clamp01(static_cast<float>((now - points_[k].time) / time));
        const Vec2 d = tail - head;
        const float len = d.Magnitude();
        if (len > 1e-5f) {
            const Vec2 side = Vec2{-d.y, d.x} / len;
            const float w0 = 0.5f * mathf::Lerp(widthStart, widthEnd, headAge);
            const float w1 = 0.5f * mathf::Lerp(widthStart, widthEnd, tailAge);
            const Vec2 quad[4] = {toScreen.Apply(head + side * w0), toScreen.Apply(tail + side * w1),
                                  toScreen.Apply(tail - side * w1), toScreen.Apply(head - side * w0)};
            // A stretch off the screen (a bullet gone past the view) is left out.
            Vec2 lo = quad[0], hi = quad[0];
            for (const Vec2& q : quad) {
                lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
                hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
            }
            if (!view.OffScreen(lo, hi))
                list.ConvexPolygon(quad, 4, Lerp(colorStart, colorEnd, 0.5f * (headAge + tailAge)),
                                   sort);
        }
        if (tailAge >= 1) break;
        head = tail;
        headAge = tailAge;
    }
}

void TrailRenderer::Describe(Describer& d) {
    d.Field("time", time);
    d.Field("widthStart", widthStart);
    d.Field("widthEnd", widthEnd);
    d.Field("colorStart", colorStart);
    d.Field("colorEnd", colorEnd);
    d.Field("sortingOrder", sortingOrder);
}

}  // namespace fy
