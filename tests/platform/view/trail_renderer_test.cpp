// The streak behind a moving object: how much of the way it keeps, how it is
// drawn (head at the object, full width there, nothing for a still object),
// and a teleport forgotten by Clear.
#include <gtest/gtest.h>

#include "platform/core/engine_all.h"
#include "platform/view/trail_renderer.h"

namespace fy {
namespace {

// Moves its object by a fixed velocity every frame.
class Mover : public Behaviour {
public:
    FY_COMPONENT(Mover)
    Vec2 velocity{};
    void Update() override {
        Vec3 p = transform().Position();
        float dt = engine().deltaTime();
        transform().SetPosition({p.x + velocity.x * dt, p.y + velocity.y * dt, p.z});
    }
};

struct Streak {
    Engine engine;
    TrailRenderer* trail = nullptr;
    Mover* mover = nullptr;
    explicit Streak(Vec2 velocity) {
        engine.LoadSceneNow("t", [&](Scene& s) {
            GameObject& g = s.CreateObject("Shot");
            mover = &g.AddComponent<Mover>();
            mover->velocity = velocity;
            trail = &g.AddComponent<TrailRenderer>();
            trail->time = 0.05f;
            trail->widthStart = 0.2f;
        });
    }
    void Frames(int n) {
        for (int k = 0; k < n; ++k) engine.Tick();
    }
    // What one draw submits, on a 100-pixel-tall view (10 pixels a unit,
    // the world's origin at pixel (width / 2, 50)), wide enough by default
    // for every streak here.
    DrawList Drawn(int width = 4000) {
        DrawList list;
        RenderView view;
        view.width = width;
        view.height = 100;
        trail->Draw(list, view);
        return list;
    }
};

TEST(Trail, KeepsTheWayOfItsTimeAndDrawsItFromTheHeadBack) {
    const float dt = 1.f / 60;
    for (float speed : {30.f, 100.f, 300.f}) {
        Streak s({speed, 0});
        s.Frames(20);
        // The window's length, give or take the frame that anchors its tail.
        EXPECT_GE(s.trail->Length(), speed * 0.05f - 1e-3f) << speed;
        EXPECT_LE(s.trail->Length(), speed * (0.05f + dt) + 1e-3f) << speed;
        DrawList list = s.Drawn();
        ASSERT_GE(list.vertices.size(), 3u * 6);  // a quad (two triangles) per stretch
        // The first stretch starts at the object, full width across.
        const Vec2 head = s.trail->transform().Position().xy() * 10 + Vec2{2000, 50};
        const Vec2 a = list.vertices[0].position;
        EXPECT_NEAR(a.x, head.x, 1e-2f);
        EXPECT_NEAR(std::fabs(a.y - head.y), 0.1f * 10, 1e-2f);
    }
}

// A stretch wholly off the screen is left out; one that reaches in is drawn.
TEST(Trail, StretchesOffTheScreenAreLeftOut) {
    Streak s({300, 0});
    s.Frames(20);  // the head some 100 units right of the origin
    const Vec2 head = s.trail->transform().Position().xy();
    struct Case {
        const char* name;
        int width;  // pixels; the view's right edge is width / 2 pixels right of the origin
        bool drawn;
    };
    const float headPx = head.x * 10;
    const Case cases[] = {
        {"all of it in view", 4000, true},
        {"the view ends 7.5 units short of the head", static_cast<int>(2 * (headPx - 75)), true},
        {"the view ends 20 units short of the streak's tail", static_cast<int>(2 * (headPx - 350)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list = s.Drawn(c.width);
        EXPECT_EQ(!list.vertices.empty(), c.drawn);
    }
    // Reaching in, only the stretches that do are drawn: not the newest,
    // 5 units a frame ahead of the one behind it.
    EXPECT_LT(s.Drawn(static_cast<int>(2 * (headPx - 75))).vertices.size(),
              s.Drawn().vertices.size());
}

TEST(Trail, AStillObjectDrawsNothingAndClearForgetsATeleport) {
    Streak s({0, 0});
    s.Frames(10);
    EXPECT_EQ(s.trail->Length(), 0);
    EXPECT_TRUE(s.Drawn().items.empty());
    s.trail->transform().SetPosition({40, 0, 0});
    EXPECT_NEAR(s.trail->Length(), 40, 1e-4f);  // a streak across the jump
    s.trail->Clear();
    s.Frames(1);
    EXPECT_EQ(s.trail->Length(), 0);
    EXPECT_TRUE(s.Drawn().items.empty());
}

}  // namespace
}  // namespace fy
