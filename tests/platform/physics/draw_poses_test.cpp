// Where the physics has bodies drawn between its steps (Engine::drawPoses):
// blended between the pose each body's last step began from and the one it
// ended at, by the share of a step the frame's time has run past that step;
// shifted with its body, whatever an object without a body of its own
// carries; and drawn as it stands once code has put it somewhere, however
// (its transform, the drag anchor's, a jump too long for a step), or while a
// body of its own decides. The transforms keep the physics poses.
#include <gtest/gtest.h>

#include <cmath>

#include "physics_test_util.h"

namespace fy {
namespace {

using testing::MakeBox;
using testing::PhysicsWorldFixture;

// The pose its object had as each physics step began (FixedUpdate runs
// before the world steps).
class StepStart : public Behaviour {
public:
    FY_COMPONENT(StepStart)
    Vec2 pos{};
    float rot = 0;
    int steps = 0;
    void FixedUpdate() override {
        pos = transform().Position().xy();
        rot = transform().Rotation();
        ++steps;
    }
};

// Moves its object by `velocity` in every frame's Update while `moving`.
class Carrier : public Behaviour {
public:
    FY_COMPONENT(Carrier)
    Vec2 velocity{};
    bool moving = true;
    void Update() override {
        if (!moving) return;
        Vec3 p = transform().Position();
        float dt = engine().deltaTime();
        transform().SetPosition({p.x + velocity.x * dt, p.y + velocity.y * dt, p.z});
    }
};

float AngleOf(const Affine& m) {
    return std::atan2(m.b, m.a) * mathf::Rad2Deg;
}

float TurnBetween(float from, float to) {
    return std::remainder(to - from, 360.f);
}

// A box falling and spinning, with a mark on it, at frame times shorter than,
// equal to and longer than the step.
TEST(DrawPoses, EachFrameBlendsTheLastTwoStepsByTheShareOfAStepPassed) {
    for (double dt : {1 / 60.0, 1 / 90.0, 1 / 144.0, 0.02, 1 / 30.0}) {
        SCOPED_TRACE(dt);
        PhysicsWorldFixture w(
            [](Scene& s) {
                GameObject& box = MakeBox(s, "box", {1, 30});
                box.AddComponent<StepStart>();
                box.GetComponent<Rigidbody2D>()->SetAngularVelocity(400);
                GameObject& mark = s.CreateObject("mark", &box.transform());
                mark.transform().SetLocalPosition({0.5f, 0.25f, 0});
            },
            dt);
        GameObject& box = *w.Find("box");
        const StepStart& start = *box.GetComponent<StepStart>();
        const Transform& mark = w.Find("mark")->transform();
        const DrawPoses& poses = w.engine.drawPoses();
        for (int frame = 0; frame < 60; ++frame) {
            w.engine.Tick();
            const double passed = w.engine.timeExact() - 0.02 * start.steps;
            EXPECT_NEAR(poses.fraction(), mathf::Clamp01(static_cast<float>(passed / 0.02)), 1e-4f);
            const Vec2 now = box.transform().Position().xy();
            const float rot = box.transform().Rotation();
            const Affine m = poses.DrawMatrix(box.transform());
            if (start.steps == 0) {
                // Not stepped yet: drawn where it stands.
                EXPECT_EQ(m.tx, now.x);
                EXPECT_EQ(m.ty, now.y);
                continue;
            }
            const float f = poses.fraction();
            EXPECT_NEAR(m.tx, mathf::Lerp(start.pos.x, now.x, f), 1e-4f) << frame;
            EXPECT_NEAR(m.ty, mathf::Lerp(start.pos.y, now.y, f), 1e-4f) << frame;
            const float drawnRot = start.rot + f * TurnBetween(start.rot, rot);
            EXPECT_NEAR(TurnBetween(drawnRot, AngleOf(m)), 0, 1e-2f) << frame;
            const Vec3 at = poses.DrawPosition(box.transform());
            EXPECT_EQ(at.x, m.tx);
            EXPECT_EQ(at.y, m.ty);
            // The mark rides on the drawn box, as it rides on the box.
            const Vec3 markAt = poses.DrawPosition(mark);
            const Vec3 onDrawn = m.Apply({0.5f, 0.25f, 0});
            EXPECT_NEAR(markAt.x, onDrawn.x, 1e-4f) << frame;
            EXPECT_NEAR(markAt.y, onDrawn.y, 1e-4f) << frame;
            // The transforms and the body keep the physics pose.
            EXPECT_EQ(now.y, box.GetComponent<Rigidbody2D>()->position().y);
            if (f < 1 && start.pos != now) {
                EXPECT_NE(m.ty, now.y) << frame;
            }
        }
    }
}

// The drag anchor: a static body that code moves every frame (simulated as
// a kinematic one). It is drawn where code put it in each frame, and where
// it came to rest once code stops moving it, never back along its way.
TEST(DrawPoses, AnAnchorMovedByCodeIsDrawnWhereItIsPut) {
    for (auto type : {Rigidbody2D::BodyType::Static, Rigidbody2D::BodyType::Kinematic,
                      Rigidbody2D::BodyType::Dynamic}) {
        SCOPED_TRACE(static_cast<int>(type));
        PhysicsWorldFixture w(
            [type](Scene& s) {
                GameObject& g = MakeBox(s, "anchor", {0, 5}, {0.2f, 0.2f}, type);
                g.GetComponent<Rigidbody2D>()->gravityScale = 0;
                g.AddComponent<Carrier>().velocity = {12, -3};
            },
            1 / 60.0);
        GameObject& anchor = *w.Find("anchor");
        const DrawPoses& poses = w.engine.drawPoses();
        for (int frame = 0; frame < 80; ++frame) {
            if (frame == 40) anchor.GetComponent<Carrier>()->moving = false;
            w.engine.Tick();
            const Vec3 at = poses.DrawPosition(anchor.transform());
            const Vec3 there = anchor.transform().Position();
            EXPECT_NEAR(at.x, there.x, 1e-4f) << frame;
            EXPECT_NEAR(at.y, there.y, 1e-4f) << frame;
        }
    }
}

// A move through Rigidbody2D::MovePosition within a step's reach is motion
// and is blended; one too long for a step is a jump, drawn at its end.
TEST(DrawPoses, AJumpTooLongForAStepIsDrawnAtItsEnd) {
    struct Case {
        float distance;
        bool blended;
    };
    for (Case c : {Case{0.5f, true}, Case{30, false}}) {
        SCOPED_TRACE(c.distance);
        PhysicsWorldFixture w(
            [](Scene& s) {
                MakeBox(s, "box", {0, 0}, {1, 1}, Rigidbody2D::BodyType::Kinematic);
            },
            1 / 60.0);
        GameObject& box = *w.Find("box");
        w.Steps(3);
        box.GetComponent<Rigidbody2D>()->MovePosition({c.distance, 0});
        const uint64_t steps = w.physics.StepCount();
        while (w.physics.StepCount() == steps) w.engine.Tick();
        const float drawnX = w.engine.drawPoses().DrawPosition(box.transform()).x;
        EXPECT_NEAR(box.transform().Position().x, c.distance, 1e-3f);
        if (c.blended) {
            EXPECT_GT(drawnX, 0);
            EXPECT_LT(drawnX, c.distance);
            EXPECT_NEAR(drawnX, c.distance * w.engine.drawPoses().fraction(), 1e-3f);
        } else {
            EXPECT_NEAR(drawnX, c.distance, 1e-3f);
        }
    }
}

// A body beneath a falling body is drawn by its own steps: blended while
// physics moves it, where it stands once code has moved it, and what it
// carries goes with it, not with the body above.
TEST(DrawPoses, ABodyBeneathABodyIsDrawnByItsOwnSteps) {
    PhysicsWorldFixture w(
        [](Scene& s) {
            GameObject& top = MakeBox(s, "top", {0, 40});
            GameObject& inner = MakeBox(s, "inner", {3, 40}, {1, 1}, Rigidbody2D::BodyType::Dynamic,
                                        &top.transform());
            inner.GetComponent<Rigidbody2D>()->gravityScale = 0;
            inner.GetComponent<Rigidbody2D>()->SetVelocity({5, 0});
            GameObject& label = s.CreateObject("label", &inner.transform());
            label.transform().SetLocalPosition({0, 1, 0});
        },
        1 / 60.0);
    GameObject& top = *w.Find("top");
    GameObject& inner = *w.Find("inner");
    const Transform& label = w.Find("label")->transform();
    const DrawPoses& poses = w.engine.drawPoses();
    w.Steps(10);  // frame 10 has a step and a third of the next: both off their poses
    const Vec3 topAt = poses.DrawPosition(top.transform());
    const Vec3 innerAt = poses.DrawPosition(inner.transform());
    EXPECT_GT(topAt.y, top.transform().Position().y);      // falling, drawn a little behind
    EXPECT_LT(innerAt.x, inner.transform().Position().x);  // sliding right, drawn behind
    // Its own fall (none) and slide, not the body above's fall.
    EXPECT_NEAR(innerAt.y, inner.transform().Position().y, 1e-4f);
    EXPECT_NEAR(poses.DrawPosition(label).x, innerAt.x, 1e-4f);
    EXPECT_NEAR(poses.DrawPosition(label).y, innerAt.y + 1, 1e-4f);
    // Code puts the inner body elsewhere: it and its label are drawn there,
    // while the body above is still drawn blended.
    inner.transform().SetLocalPosition({-2, 0, 0});
    const Vec3 moved = inner.transform().Position();
    EXPECT_EQ(poses.DrawPosition(inner.transform()).x, moved.x);
    EXPECT_EQ(poses.DrawPosition(inner.transform()).y, moved.y);
    EXPECT_NEAR(poses.DrawPosition(label).y, moved.y + 1, 1e-4f);
    EXPECT_EQ(poses.DrawPosition(top.transform()).y, topAt.y);
}

// No record outlives its body: a destroyed body's object slot, or a scene
// that went, leaves nothing that shifts a later object.
TEST(DrawPoses, NothingIsShiftedOnceItsBodyOrSceneIsGone) {
    PhysicsWorldFixture w([](Scene& s) { MakeBox(s, "box", {0, 30}); }, 1 / 60.0);
    w.Steps(10);
    GameObject* box = w.Find("box");
    ASSERT_NE(w.engine.drawPoses().DrawPosition(box->transform()).y, box->transform().Position().y);
    w.engine.scene()->Destroy(box);
    w.Steps(1);
    // A new object, likely in the freed slot, without a body.
    GameObject& plain = w.engine.scene()->CreateObject("plain");
    plain.transform().SetPosition({0, 30, 0});
    EXPECT_EQ(w.engine.drawPoses().DrawPosition(plain.transform()).y, 30);
    w.engine.LoadSceneNow("other", [](Scene& s) { MakeBox(s, "box", {0, 30}); });
    GameObject* again = w.Find("box");
    EXPECT_EQ(w.engine.drawPoses().DrawPosition(again->transform()).y, 30);
}

}  // namespace
}  // namespace fy
