// Rigid bodies on the headless engine loop: falling against Box2D's own
// figures, transforms and bodies in step both ways, the rotation lock, the
// rotation move, mass and impulses, and the guard against values that are
// not finite.
#include <box2d/box2d.h>

#include <cmath>

#include "platform/physics/physics_test_util.h"

namespace fy {
namespace {

using testing::MakeBox;
using testing::MakeGround;
using testing::PhysicsWorldFixture;

TEST(Rigidbody2D, FallsAndRestsExactlyAsABareBox2DWorldDoes) {
    PhysicsWorldFixture w([](Scene& s) {
        MakeGround(s, "ground", 0, 40);
        MakeBox(s, "box", {0.3f, 4}).transform().SetRotation(10);
    });

    b2World bare(b2Vec2(0, -9.81f));
    b2BodyDef gd;
    b2Body* ground = bare.CreateBody(&gd);
    b2PolygonShape gs;
    gs.SetAsBox(20, 0.5f);
    b2FixtureDef gf;
    gf.shape = &gs;
    gf.friction = 0.4f;
    ground->CreateFixture(&gf);
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.position.Set(0.3f, 4);
    bd.angle = 10 * mathf::Deg2Rad;
    bd.angularDamping = 0.05f;
    b2Body* box = bare.CreateBody(&bd);
    b2PolygonShape bs;
    bs.SetAsBox(0.5f, 0.5f);
    b2FixtureDef bf;
    bf.shape = &bs;
    bf.density = 1;
    bf.friction = 0.4f;
    box->CreateFixture(&bf);

    Transform& t = w.Find("box")->transform();
    auto* rb = w.Get<Rigidbody2D>("box");
    for (int step = 0; step < 200; ++step) {
        w.Steps(1);
        bare.Step(0.02f, 8, 3);
        ASSERT_NEAR(t.Position().x, box->GetPosition().x, 1e-4f) << "step " << step;
        ASSERT_NEAR(t.Position().y, box->GetPosition().y, 1e-4f) << "step " << step;
        ASSERT_NEAR(t.Rotation(), box->GetAngle() * mathf::Rad2Deg, 1e-3f) << "step " << step;
    }
    // Resting flat on the ground's top face (y = 0.5) with its half height
    // above it.
    EXPECT_NEAR(t.Position().y, 1.0f, 0.02f);
    EXPECT_NEAR(rb->velocity().Magnitude(), 0, 1e-3f);
    EXPECT_FLOAT_EQ(rb->Mass(), 1.0f);
    EXPECT_EQ(w.physics.StepCount(), 200u);
}

TEST(Rigidbody2D, TransformsFollowBodiesAndMovedTransformsMoveBodies) {
    PhysicsWorldFixture w([](Scene& s) {
        GameObject& holder = s.CreateObject("holder");
        holder.transform().SetPosition({10, 0, 0});
        MakeBox(s, "child", {12, 5}, {1, 1}, Rigidbody2D::BodyType::Dynamic, &holder.transform())
            .GetComponent<Rigidbody2D>()
            ->gravityScale = 0;
        MakeBox(s, "top", {0, 5}).GetComponent<Rigidbody2D>()->gravityScale = 0;
        s.Find("child")->GetComponent<Rigidbody2D>()->angularDrag = 0;
    });
    auto* top = w.Get<Rigidbody2D>("top");
    auto* child = w.Get<Rigidbody2D>("child");
    top->SetVelocity({1, 0});
    child->SetAngularVelocity(90);
    w.Steps(10);  // 0.2 s
    EXPECT_NEAR(w.Find("top")->transform().Position().x, 0.2f, 1e-4f);
    EXPECT_NEAR(w.Find("child")->transform().Rotation(), 18, 1e-3f);
    EXPECT_NEAR(w.Find("child")->transform().Position().x, 12, 1e-4f);

    // A teleport of the body's own transform.
    w.Find("top")->transform().SetPosition({-3, 2, 0});
    w.Steps(1);
    EXPECT_NEAR(top->position().x, -3 + 0.02f, 1e-4f);
    EXPECT_NEAR(top->position().y, 2, 1e-4f);
    EXPECT_NEAR(top->velocity().x, 1, 1e-4f);  // a teleport keeps the motion

    // Moving and turning the parent carries the child body along.
    child->SetAngularVelocity(0);
    w.Steps(1);
    float before = child->rotation();
    Transform& holder = w.Find("holder")->transform();
    holder.SetPosition({0, -10, 0});
    holder.SetRotation(90);
    w.Steps(1);
    // Child was at local (2, 5): turned by 90° about the parent it lies at (-5, 2) from it.
    EXPECT_NEAR(child->position().x, -5, 1e-3f);
    EXPECT_NEAR(child->position().y, -8, 1e-3f);
    EXPECT_NEAR(child->rotation(), before + 90, 1e-3f);
    EXPECT_NEAR(w.Find("child")->transform().Position().x, -5, 1e-3f);
}

TEST(Rigidbody2D, BodiesBeneathAMirroredParentFollowAndAreFollowed) {
    PhysicsWorldFixture w([](Scene& s) {
        GameObject& holder = s.CreateObject("holder");
        holder.transform().SetPosition({3, 1, 0});
        holder.transform().SetRotation(20);
        holder.transform().SetLocalScale({-1, 1, 1});
        GameObject& b = MakeBox(s, "spinner", {4, 2}, {1, 1}, Rigidbody2D::BodyType::Dynamic,
                                &holder.transform());
        b.transform().SetRotation(35);
        b.GetComponent<Rigidbody2D>()->gravityScale = 0;
        b.GetComponent<Rigidbody2D>()->angularDrag = 0;
    });
    auto* rb = w.Get<Rigidbody2D>("spinner");
    Transform& t = w.Find("spinner")->transform();
    EXPECT_NEAR(rb->position().x, 4, 1e-4f);
    EXPECT_NEAR(rb->rotation(), 35, 1e-3f);
    rb->SetAngularVelocity(100);
    rb->SetVelocity({0.5f, 0});
    w.Steps(10);
    EXPECT_NEAR(rb->rotation(), 55, 1e-2f);
    EXPECT_NEAR(t.Rotation(), rb->rotation(), 1e-3f);
    EXPECT_NEAR(t.Position().x, 4.1f, 1e-4f);
    // The body is not pushed about by its own write-back: it keeps its motion.
    EXPECT_NEAR(rb->angularVelocity(), 100, 1e-2f);
    EXPECT_NEAR(rb->velocity().x, 0.5f, 1e-4f);
    // Moving the mirrored parent carries the body along.
    w.Find("holder")->transform().SetPosition({3, 4, 0});
    w.Steps(1);
    EXPECT_NEAR(rb->position().y, 5, 1e-3f);
    EXPECT_EQ(w.Warnings(), 0);
}

TEST(Rigidbody2D, BodiesReparentedBeneathOtherBodiesStillLandWhereTheirBodiesAre) {
    PhysicsWorldFixture w([](Scene& s) {
        MakeBox(s, "inner", {0, 0}).GetComponent<Rigidbody2D>()->gravityScale = 0;
        MakeBox(s, "outer", {5, 0}).GetComponent<Rigidbody2D>()->gravityScale = 0;
    });
    auto* inner = w.Get<Rigidbody2D>("inner");
    auto* outer = w.Get<Rigidbody2D>("outer");
    w.Steps(1);
    w.Find("inner")->transform().SetParent(&w.Find("outer")->transform(), true);
    inner->SetVelocity({0, 1});
    outer->SetVelocity({2, 0});
    outer->SetAngularVelocity(45);
    w.Steps(20);
    Vec3 p = w.Find("inner")->transform().Position();
    EXPECT_NEAR(p.x, inner->position().x, 1e-4f);
    EXPECT_NEAR(p.y, inner->position().y, 1e-4f);
    EXPECT_NEAR(inner->position().y, 0.4f, 1e-4f);  // its own motion, not its parent's
    EXPECT_NEAR(w.Find("inner")->transform().Rotation(), inner->rotation(), 1e-3f);
}

// A figure whose limbs are bodies beneath its chest's body falls, lands and
// tumbles while contacts begin and end all around (so contact callbacks run
// every step); it must move exactly as the same figure built flat, bodies
// side by side: writing the chest's pose moves the limbs' objects, and that
// is neither a move by code that the limbs' bodies should follow nor, for a
// limb whose body kept still, a reason to leave its object displaced.
TEST(Rigidbody2D, BodiesBeneathAMovingBodyFollowTheirOwnBodiesWhileContactsComeAndGo) {
    const Vec2 chest{0.3f, 3.1f};
    const Vec2 limbs[] = {{0.45f, -0.6f}, {-0.45f, -0.6f}, {0, 0.7f}};
    auto build = [&](bool beneath) {
        return [=](Scene& s) {
            MakeGround(s);
            GameObject& c = MakeBox(s, "chest", chest, {0.6f, 0.9f});
            c.transform().SetRotation(0);
            for (Vec2 l : limbs) {
                GameObject& g =
                    beneath ? MakeBox(s, "limb", {}, {0.2f, 0.6f}, Rigidbody2D::BodyType::Dynamic,
                                      &c.transform())
                            : MakeBox(s, "limb", {l.x + chest.x, l.y + chest.y}, {0.2f, 0.6f});
                if (beneath) g.transform().SetLocalPosition({l.x, l.y, 0});
                auto& h = g.AddComponent<HingeJoint2D>();
                h.SetConnectedBody(c.GetComponent<Rigidbody2D>());
                h.useLimits = true;
                h.lowerAngle = -40;
                h.upperAngle = 60;
            }
            // Balls bouncing about, so that contacts begin and end.
            for (int k = 0; k < 4; ++k) {
                GameObject& ball = s.CreateObject("ball");
                ball.transform().SetPosition(
                    {-3.f + 2.f * static_cast<float>(k), 2.f + static_cast<float>(k), 0});
                ball.AddComponent<Rigidbody2D>();
                auto& col = ball.AddComponent<CircleCollider2D>();
                col.radius = 0.3f;
                col.bounciness = 0.9f;
            }
            c.GetComponent<Rigidbody2D>()->SetAngularVelocity(200);
        };
    };
    PhysicsWorldFixture flat(build(false)), nested(build(true));
    // Through the landing, the tumble and the rest (some bodies asleep while
    // others still move).
    for (int k = 0; k < 15; ++k) {
        flat.Steps(20);
        nested.Steps(20);
        ASSERT_EQ(Poses(flat), Poses(nested)) << "after " << 20 * (k + 1) << " steps";
    }
    // And the limbs' objects are where their bodies are.
    for (Transform* t : nested.Find("chest")->transform().Children()) {
        auto* rb = t->gameObject().GetComponent<Rigidbody2D>();
        EXPECT_NEAR(t->Position().x, rb->position().x, 1e-4f);
        EXPECT_NEAR(t->Position().y, rb->position().y, 1e-4f);
    }
}

TEST(Rigidbody2D, RotationLockCanBeSwitchedAtAnyTime) {
    PhysicsWorldFixture w([](Scene& s) {
        MakeBox(s, "locked", {0, 0}).GetComponent<Rigidbody2D>()->freezeRotation = true;
        s.Find("locked")->GetComponent<Rigidbody2D>()->gravityScale = 0;
    });
    auto* rb = w.Get<Rigidbody2D>("locked");
    EXPECT_TRUE(rb->FreezeRotation());
    rb->AddImpulseAtPosition({0, 1}, {0.5f, 0});  // off centre: would spin
    w.Steps(5);
    EXPECT_FLOAT_EQ(rb->rotation(), 0);
    EXPECT_NEAR(rb->velocity().y, 1, 1e-4f);

    rb->SetFreezeRotation(false);
    rb->AddImpulseAtPosition({0, 1}, {0.5f, 0});
    w.Steps(5);
    EXPECT_GT(rb->angularVelocity(), 100);
    EXPECT_GT(rb->rotation(), 10);

    rb->SetFreezeRotation(true);  // locking stops the spin
    float held = rb->rotation();
    w.Steps(5);
    EXPECT_FLOAT_EQ(rb->angularVelocity(), 0);
    EXPECT_FLOAT_EQ(rb->rotation(), held);
}

// Turns its body every physics step, the way the ragdoll's upright turning
// does; a second call in the same step replaces the first.
class Turner : public Behaviour {
public:
    FY_COMPONENT(Turner)
    float target = 0;
    bool twice = false;
    void FixedUpdate() override {
        auto* rb = GetComponent<Rigidbody2D>();
        if (twice) rb->MoveRotation(target + 100);
        rb->MoveRotation(target);
    }
};

TEST(Rigidbody2D, RotationMoveTakesEffectInTheNextStepWithoutLeavingSpin) {
    PhysicsWorldFixture w([](Scene& s) {
        GameObject& g = MakeBox(s, "part", {0, 0});
        g.GetComponent<Rigidbody2D>()->gravityScale = 0;
        auto& t = g.AddComponent<Turner>();
        t.target = 30;
        t.twice = true;
    });
    auto* rb = w.Get<Rigidbody2D>("part");
    auto* turner = w.Get<Turner>("part");
    w.Steps(1);
    EXPECT_NEAR(rb->rotation(), 30, 1e-3f);
    EXPECT_NEAR(w.Find("part")->transform().Rotation(), 30, 1e-3f);
    EXPECT_NEAR(rb->angularVelocity(), 0, 1e-3f);  // no torque, no spin left behind

    turner->target = -45;
    w.Steps(1);
    EXPECT_NEAR(rb->rotation(), -45, 1e-3f);
    EXPECT_NEAR(rb->angularVelocity(), 0, 1e-3f);

    // A large turn (more than Box2D moves in one step) still lands.
    turner->target = 170;
    w.Steps(1);
    EXPECT_NEAR(rb->rotation(), 170, 1e-3f);

    // Stopping the moves leaves the body where it is.
    turner->enabled = false;
    w.Steps(10);
    EXPECT_NEAR(rb->rotation(), 170, 1e-3f);
}

TEST(Rigidbody2D, PositionMovesLandOnTheirTargetAndKeepTheBodysOwnMotion) {
    for (auto type : {Rigidbody2D::BodyType::Dynamic, Rigidbody2D::BodyType::Kinematic}) {
        PhysicsWorldFixture w([&](Scene& s) { MakeBox(s, "b", {0, 0}, {1, 1}, type); });
        auto* rb = w.Get<Rigidbody2D>("b");
        rb->SetVelocity({1, 0});
        rb->MovePosition({0.5f, 0.5f});
        w.Steps(1);
        EXPECT_NEAR(rb->position().x, 0.5f, 1e-4f);
        EXPECT_NEAR(rb->position().y, 0.5f, 1e-4f);
        EXPECT_NEAR(w.Find("b")->transform().Position().y, 0.5f, 1e-4f);
        // The move left nothing behind: the velocity is what it would have
        // been (gravity's pull for one step on a dynamic body).
        EXPECT_NEAR(rb->velocity().x, 1, 1e-3f);
        float g = type == Rigidbody2D::BodyType::Dynamic ? -9.81f * 0.02f : 0;
        EXPECT_NEAR(rb->velocity().y, g, 1e-3f);
        // A move farther than a step can carry still lands.
        rb->MovePosition({40, 0});
        w.Steps(1);
        EXPECT_NEAR(rb->position().x, 40, 1e-3f);
    }
}

TEST(Rigidbody2D, MassFromDensityOrSetAndImpulses) {
    PhysicsWorldFixture w([](Scene& s) {
        MakeBox(s, "dense", {0, 0}, {2, 1}).GetComponent<BoxCollider2D>()->density = 3;
        MakeBox(s, "set", {5, 0}).GetComponent<Rigidbody2D>()->mass = 4;
        MakeBox(s, "wall", {10, 0}, {1, 1}, Rigidbody2D::BodyType::Static);
        for (const char* n : {"dense", "set"})
            s.Find(n)->GetComponent<Rigidbody2D>()->gravityScale = 0;
    });
    auto* dense = w.Get<Rigidbody2D>("dense");
    auto* set = w.Get<Rigidbody2D>("set");
    EXPECT_FLOAT_EQ(dense->Mass(), 6);
    EXPECT_FLOAT_EQ(set->Mass(), 4);
    EXPECT_FLOAT_EQ(w.Get<Rigidbody2D>("wall")->Mass(), 0);
    set->AddImpulse({8, 0});
    EXPECT_NEAR(set->velocity().x, 2, 1e-5f);
    set->SetMass(2);
    EXPECT_FLOAT_EQ(set->Mass(), 2);
    dense->AddForce({6, 0});  // 1 unit/s² for one step
    w.Steps(1);
    EXPECT_NEAR(dense->velocity().x, 0.02f, 1e-5f);
    EXPECT_NEAR(dense->velocity().y, 0, 1e-6f);
    w.Steps(1);
    EXPECT_NEAR(dense->velocity().x, 0.02f, 1e-5f);  // forces last one step
}

// Box2D stops the program on a body whose turning inertia about its centre
// is not positive; a shape far from its body's origin, or a mass no float
// holds well, rounds it away. Such a body still falls, and weighs at most
// ten thousand tonnes.
TEST(Rigidbody2D, AMassOrAShapeFarOutThatWouldRoundTheInertiaAwayStillFalls) {
    struct Case {
        float mass;
        Vec2 offset;
        float weighs;
    } cases[] = {{1e19f, {1e3f, 0}, 1e7f},
                 {9e18f, {-700, 300}, 1e7f},
                 {2e7f, {1e3f, 0}, 1e7f},
                 {1e30f, {0, 0}, 1e7f},
                 {3e38f, {2, 0}, 1e7f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mass);
        PhysicsWorldFixture w([&](Scene& s) {
            GameObject& g = MakeBox(s, "b", {0, 10});
            g.GetComponent<Rigidbody2D>()->mass = c.mass;
            g.GetComponent<BoxCollider2D>()->offset = c.offset;
        });
        w.Steps(10);
        auto* rb = w.Get<Rigidbody2D>("b");
        EXPECT_FLOAT_EQ(rb->Mass(), c.weighs);
        EXPECT_LT(w.Find("b")->transform().Position().y, 10);
        EXPECT_TRUE(std::isfinite(rb->velocity().y));
    }
}

TEST(Rigidbody2D, BodyTypesAndFieldsChangedAtRunTime) {
    PhysicsWorldFixture w([](Scene& s) { MakeBox(s, "b", {0, 10}); });
    auto* rb = w.Get<Rigidbody2D>("b");
    rb->SetBodyType(Rigidbody2D::BodyType::Kinematic);
    rb->SetVelocity({0, 1});
    w.Steps(10);
    EXPECT_NEAR(rb->position().y, 10.2f, 1e-4f);  // no gravity on a kinematic body
    rb->bodyType = Rigidbody2D::BodyType::Dynamic;
    rb->gravityScale = 0;
    w.Steps(10);
    EXPECT_NEAR(rb->velocity().y, 1, 1e-4f);
    rb->gravityScale = 1;
    w.Steps(1);
    EXPECT_NEAR(rb->velocity().y, 1 - 9.81f * 0.02f, 1e-4f);
}

TEST(Rigidbody2D, ContinuousBodiesDoNotTunnelThroughThinMovingBodies) {
    for (bool continuous : {true, false}) {
        PhysicsWorldFixture w([&](Scene& s) {
            GameObject& plank = MakeBox(s, "plank", {3, 0}, {0.05f, 3});
            plank.GetComponent<Rigidbody2D>()->gravityScale = 0;
            plank.GetComponent<Rigidbody2D>()->mass = 50;
            GameObject& pellet = s.CreateObject("pellet");
            auto& rb = pellet.AddComponent<Rigidbody2D>();
            rb.gravityScale = 0;
            rb.continuous = continuous;
            rb.SetVelocity({95, 0});  // almost two units a step
            pellet.AddComponent<CircleCollider2D>().radius = 0.05f;
        });
        w.Steps(10);
        float x = w.Get<Rigidbody2D>("pellet")->position().x;
        if (continuous)
            EXPECT_LT(x, 3) << "stopped by the plank";
        else
            EXPECT_GT(x, 3) << "passed through between two steps";
        EXPECT_EQ(w.Get<Rigidbody2D>("plank")->velocity().x > 0.01f, continuous);
    }
}

TEST(Rigidbody2D, RestingBodiesSleepAndMovesWakeThem) {
    PhysicsWorldFixture w([](Scene& s) {
        MakeGround(s);
        MakeBox(s, "box", {0, 1});
    });
    auto* rb = w.Get<Rigidbody2D>("box");
    w.Steps(100);
    EXPECT_FALSE(rb->IsAwake());
    w.Find("box")->transform().SetPosition({0, 4, 0});
    w.Steps(1);
    EXPECT_TRUE(rb->IsAwake());
    EXPECT_LT(rb->position().y, 4);
    w.Steps(100);
    EXPECT_FALSE(rb->IsAwake());
    rb->AddImpulse({0, 5});
    EXPECT_TRUE(rb->IsAwake());
}

TEST(Rigidbody2D, ValuesThatAreNotFiniteStopTheBodyWithOneWarning) {
    PhysicsWorldFixture w([](Scene& s) { MakeBox(s, "b", {0, 10}); });
    auto* rb = w.Get<Rigidbody2D>("b");
    rb->SetVelocity({3, 0});
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    float inf = INFINITY, nan = std::nanf("");
    std::vector<Case> cases = {
        {"impulse NaN",
         [&] {
             rb->AddImpulse({nan, 0});
         }},
        {"impulse overflowing",
         [&] {
             rb->AddImpulse({3e38f, 0});
             rb->AddImpulse({3e38f, 0});
         }},
        {"impulse at a point",
         [&] {
             rb->AddImpulseAtPosition({0, 1}, {inf, 0});
         }},
        {"velocity",
         [&] {
             rb->SetVelocity({0, inf});
         }},
        {"force",
         [&] {
             rb->AddForce({nan, nan});
         }},
        {"rotation move", [&] { rb->MoveRotation(nan); }},
        {"transform",
         [&] {
             w.Find("b")->transform().SetPosition({nan, 0, 0});
         }},
    };
    for (auto& c : cases) {
        rb->SetVelocity({3, 0});
        int before = w.Warnings();
        c.act();
        w.Steps(1);
        Vec2 p = rb->position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.what;
        EXPECT_TRUE(std::isfinite(rb->rotation())) << c.what;
        Vec3 tp = w.Find("b")->transform().Position();
        EXPECT_TRUE(std::isfinite(tp.x) && std::isfinite(tp.y)) << c.what;
        EXPECT_LT(std::fabs(rb->velocity().x), 1e-3f) << c.what;  // stopped
        EXPECT_EQ(w.Warnings() - before, 1) << c.what;
    }
    EXPECT_EQ(w.LinesWith("b: rigid body stopped: "), static_cast<int>(cases.size()));
    EXPECT_EQ(w.Errors(), 0);
}

}  // namespace
}  // namespace fy
