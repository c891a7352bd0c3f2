// A streak behind a moving object: the object's drawn positions of the last
// `time` seconds, drawn as a strip from where it is drawn now back along the
// way it came, narrowing and fading toward the tail. A fast small body (a
// bullet) reads as moving in a still frame instead of as a dot.
#pragma once

#include <vector>

#include "platform/view/draw_list.h"

namespace fy {

class TrailRenderer : public DrawComponent {
public:
    FY_COMPONENT(TrailRenderer)

    float time = 0.05f;       // seconds of the way kept behind the head
    float widthStart = 0.1f;  // world units, at the head
    float widthEnd = 0;       // world units, at the tail
    Color colorStart = Color::White();
    Color colorEnd = Color::White().WithAlpha(0);
    int sortingOrder = 0;

    // Forgets the way so far (after a teleport).
    void Clear() { points_.clear(); }
    // Points kept, oldest first, not counting the current position.
    size_t PointCount() const { return points_.size(); }
    // World length of the streak as it would be drawn now.
    float Length() const;

    void Start() override;
    void LateUpdate() override;
    void Draw(DrawList& list, const RenderView& view) override;
    void Describe(Describer& d) override;

private:
    struct Point {
        Vec2 position;  // world units
        double time;    // game time it was recorded, seconds
    };
    void Record();
    // Where the object is drawn now.
    Vec2 Head() const;
    std::vector<Point> points_;
};

}  // namespace fy
