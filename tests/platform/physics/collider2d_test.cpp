// Colliders on the headless engine loop: shapes where their objects draw
// them (offsets, scale, mirroring), static colliders, colliders on body-less
// children, rebuilding on a scale change, and the shapes that are refused.
#include <cmath>

#include "platform/physics/physics_test_util.h"

namespace fy {
namespace {

using testing::MakeBox;
using testing::MakeGround;
using testing::PhysicsWorldFixture;

// Builds small physics scenes, advances them a counted number of steps and checks where colliders
// really are. Point queries, filtered here for one collider, tell whether a shape covers a place;
// masses and attached bodies tell which body it belongs to; contact counts and logged errors show
// what changed along the way. Scene callbacks set a collider's fields before it wakes. Later
// changes to scale, parent or the enabled flag are followed by a step before the result is
// checked, while a changed shape field needs Refresh.
bool Contains(const std::vector<Collider2D*>& list, const Collider2D* c) {
    return std::find(list.begin(), list.end(), c) != list.end();
}

// Shapes are offset by (2, 0), so they lie wholly on the positive local x side. The inside point
// with its x negated must therefore miss, which tells a mirrored shape from one left on the wrong
// side.
struct MirrorCase {
    const char* name;
    Vec3 scale;
    float rotation;
    int kind;                     // 0 box, 1 polygon, 2 capsule, 3 circle
    Vec2 inside;                  // a local point inside the shape and away from its edges
    bool mirroredParent = false;  // beneath a turned parent of scale (-1, 1)
    bool body = false;            // on a kinematic body of its own object
};

TEST(Collider2D, MirroredAndScaledShapesLieWhereTheirObjectsDrawThem) {
    const MirrorCase cases[] = {
        {"box mirrored in x", {-1, 1, 1}, 0, 0, {2.8f, 0.2f}},
        {"box mirrored in y, turned", {1, -2, 1}, 30, 0, {2.8f, 0.2f}},
        {"triangle mirrored in x", {-2, 1, 1}, 0, 1, {2.3f, 0.2f}},
        {"triangle mirrored in both", {-1, -1, 1}, 15, 1, {2.3f, 0.2f}},
        {"capsule mirrored", {-1.5f, 1, 1}, -20, 2, {2.2f, 0.8f}},
        {"circle mirrored", {-1, 3, 1}, 0, 3, {3.0f, 0.3f}},
        {"box body under a mirrored parent", {1, 1, 1}, 25, 0, {2.8f, 0.2f}, true, true},
        {"mirrored triangle under a mirrored parent", {-1, 1, 1}, 0, 1, {2.3f, 0.2f}, true, false},
        {"capsule body mirrored", {-1, 1, 1}, 40, 2, {2.2f, 0.8f}, false, true},
    };
    for (const MirrorCase& c : cases) {
        PhysicsWorldFixture w([&](Scene& s) {
            Transform* parent = nullptr;
            if (c.mirroredParent) {
                GameObject& m = s.CreateObject("mirror");
                m.transform().SetPosition({-2, 1, 0});
                m.transform().SetRotation(10);
                m.transform().SetLocalScale({-1, 1, 1});
                parent = &m.transform();
            }
            GameObject& g = s.CreateObject("shape", parent);
            // Position and rotation are set in the world after parenting, so a case beneath the
            // mirror also stands at (1, 2). The scale is local, so the parent's -1 still applies
            // on top of it.
            g.transform().SetPosition({1, 2, 0});
            g.transform().SetRotation(c.rotation);
            g.transform().SetLocalScale(c.scale);
            // Kinematic, so gravity does not carry the shape away from the tested point in the
            // step below.
            if (c.body) g.AddComponent<Rigidbody2D>().bodyType = Rigidbody2D::BodyType::Kinematic;
            Collider2D* col = nullptr;
            if (c.kind == 0) {
                auto& b = g.AddComponent<BoxCollider2D>();
                b.size = {2, 1};
                col = &b;
            } else if (c.kind == 1) {
                auto& p = g.AddComponent<PolygonCollider2D>();
                // With the offset the corners are (2, -0.5), (4, -0.5) and (2, 1). At x = 2.3 the
                // sloping edge is at y = 0.775, so the tested (2.3, 0.2) is inside.
                p.points = {{0, -0.5f}, {2, -0.5f}, {0, 1}};
                col = &p;
            } else if (c.kind == 2) {
                auto& p = g.AddComponent<CapsuleCollider2D>();
                p.size = {1, 3};
                col = &p;
            } else {
                // A circle stays a circle under an uneven scale and takes the larger factor: at
                // (-1, 3) the radius is 0.5 * 3 = 1.5. The tested point lies 1 across and 0.9 up
                // from the centre once scaled, about 1.35 away, so a radius scaled by x alone
                // would miss it.
                auto& p = g.AddComponent<CircleCollider2D>();
                p.radius = 0.5f;
                col = &p;
            }
            col->offset = {2, 0};
        });
        Transform& t = w.Find("shape")->transform();
        auto* col = w.Find("shape")->GetComponent<Collider2D>();
        Vec3 at = t.TransformPoint(Vec3{c.inside.x, c.inside.y, 0});
        Vec3 across = t.TransformPoint(Vec3{-c.inside.x, c.inside.y, 0});
        // Queried before the first step: the shapes are in place as soon as the scene is loaded.
        // The same query after a step shows that stepping leaves them there.
        EXPECT_TRUE(Contains(Physics2D::OverlapPointAll(at.xy()), col)) << c.name;
        EXPECT_FALSE(Contains(Physics2D::OverlapPointAll(across.xy()), col)) << c.name;
        EXPECT_EQ(w.Errors(), 0) << c.name;
        w.Steps(1);
        EXPECT_TRUE(Contains(Physics2D::OverlapPointAll(at.xy()), col)) << c.name;
    }
}

TEST(Collider2D, AMirroredStaticColliderCatchesWhatFallsOnItsDrawnSide) {
    PhysicsWorldFixture w([](Scene& s) {
        MakeGround(s, "ground", -5);
        GameObject& ledge = s.CreateObject("ledge");
        ledge.transform().SetLocalScale({-1, 1, 1});
        auto& p = ledge.AddComponent<PolygonCollider2D>();
        p.points = {{2, -0.5f}, {4, -0.5f}, {4, 0.5f}, {2, 0.5f}};  // drawn at x -4..-2
        MakeBox(s, "onDrawnSide", {-3, 3}, {0.5f, 0.5f});
        MakeBox(s, "onOtherSide", {3, 3}, {0.5f, 0.5f});
    });
    w.Steps(150);
    // The ledge's top is at 0.5 and half the box is 0.25, giving 0.75. On the other side nothing
    // is in the way down to the ground, whose top is at -4.5, so that box rests at -4.25.
    EXPECT_NEAR(w.Find("onDrawnSide")->transform().Position().y, 0.75f, 0.02f);
    EXPECT_NEAR(w.Find("onOtherSide")->transform().Position().y, -4.25f, 0.02f);
}

TEST(Collider2D, ChildCollidersJoinTheBodyAboveThem) {
    PhysicsWorldFixture w([](Scene& s) {
        GameObject& car = MakeBox(s, "car", {0, 10}, {2, 1});
        GameObject& bumper = s.CreateObject("bumper", &car.transform());
        bumper.transform().SetLocalPosition({2, 0, 0});
        bumper.AddComponent<CircleCollider2D>().radius = 0.5f;
        MakeGround(s, "ground", 0);
    });
    auto* rb = w.Get<Rigidbody2D>("car");
    auto* bumper = w.Get<CircleCollider2D>("bumper");
    EXPECT_EQ(bumper->attachedRigidbody(), rb);
    EXPECT_EQ(w.Get<BoxCollider2D>("ground")->attachedRigidbody(), nullptr);
    EXPECT_TRUE(w.Get<BoxCollider2D>("ground")->HasShape());
    // At density 1 mass equals area: 2 * 1 for the box and pi * 0.5 * 0.5 for the bumper. The
    // bumper sits at x = 2, which puts the joint centre near 0.785 * 2 / 2.785 = 0.56.
    EXPECT_NEAR(rb->Mass(), 2 + mathf::Pi * 0.25f, 1e-4f);
    // The body's centre of mass shifts toward the bumper.
    EXPECT_GT(rb->worldCenterOfMass().x, 0.2f);
    w.Steps(200);
    // It came to rest with both shapes on the ground (the bumper reaches
    // lower than the box), and the bumper's object moved along.
    Vec3 bp = w.Find("bumper")->transform().Position();
    // The ground's top at 0.5 plus the bumper's radius of 0.5.
    EXPECT_NEAR(bp.y, 1.0f, 0.05f);
    EXPECT_TRUE(Contains(Physics2D::OverlapPointAll(bp.xy()), bumper));
}

// Queries the world as it wakes, between a collider and its body waking.
class EarlyProbe : public Behaviour {
public:
    FY_COMPONENT(EarlyProbe)
    void Awake() override { (void)Physics2D::OverlapPointAll({0, 0}); }
};

TEST(Collider2D, AColliderThatWakesBeforeItsBodyJoinsIt) {
    PhysicsWorldFixture w([](Scene& s) {
        GameObject& g = s.CreateObject("late");
        // Components wake in the order they are added, so the probe's query comes while the
        // collider is awake and the body is not. Adding the body earlier would lose the case under
        // test.
        g.AddComponent<BoxCollider2D>().density = 2;
        g.AddComponent<EarlyProbe>();
        g.AddComponent<Rigidbody2D>();
    });
    auto* box = w.Get<BoxCollider2D>("late");
    EXPECT_TRUE(box->HasShape());
    EXPECT_EQ(box->attachedRigidbody(), w.Get<Rigidbody2D>("late"));
    // A box of the default size has area 1, so the mass is its density.
    EXPECT_FLOAT_EQ(w.Get<Rigidbody2D>("late")->Mass(), 2);
    // A body added at run time takes over a static collider.
    GameObject& wall = w.engine.scene()->CreateObject("wall");
    auto& c = wall.AddComponent<CircleCollider2D>();
    EXPECT_EQ(c.attachedRigidbody(), nullptr);
    EXPECT_TRUE(c.HasShape());
    auto& rb = wall.AddComponent<Rigidbody2D>();
    // No step has run since the body was added: the takeover happens at once, unlike the
    // reparenting below.
    EXPECT_EQ(c.attachedRigidbody(), &rb);
    EXPECT_NEAR(rb.Mass(), mathf::Pi * 0.25f, 1e-4f);
    // The two bodies are late and wall; the wall's collider, static a moment ago, adds none of its
    // own.
    EXPECT_EQ(w.physics.BodyCount(), 2);
    // A static collider moved beneath a body joins it at the next step; one
    // moved out again stands on its own.
    GameObject& plate = w.engine.scene()->CreateObject("plate");
    auto& pc = plate.AddComponent<BoxCollider2D>();
    plate.transform().SetParent(&wall.transform(), true);
    w.Steps(1);
    EXPECT_EQ(pc.attachedRigidbody(), &rb);
    // The plate is a default box and adds 1 * 1 at density 1. Once it leaves, the mass has to fall
    // back to the circle's alone.
    EXPECT_NEAR(rb.Mass(), mathf::Pi * 0.25f + 1, 1e-4f);
    plate.transform().SetParent(nullptr, true);
    w.Steps(1);
    EXPECT_EQ(pc.attachedRigidbody(), nullptr);
    EXPECT_TRUE(pc.HasShape());
    EXPECT_NEAR(rb.Mass(), mathf::Pi * 0.25f, 1e-4f);
}

TEST(Collider2D, ScaleChangesRebuildTheShape) {
    PhysicsWorldFixture w([](Scene& s) {
        GameObject& g = s.CreateObject("grow");
        g.AddComponent<BoxCollider2D>();
        GameObject& kid = s.CreateObject("kid", &g.transform());
        kid.transform().SetLocalPosition({5, 0, 0});
        kid.AddComponent<CircleCollider2D>();
    });
    auto* box = w.Get<BoxCollider2D>("grow");
    auto* circle = w.Get<CircleCollider2D>("kid");
    // The default box reaches x = 0.5, and at scale 2 it reaches 1, so 0.8 is outside before the
    // change and inside after it.
    EXPECT_FALSE(Contains(Physics2D::OverlapPointAll({0.8f, 0}), box));
    w.Find("grow")->transform().SetLocalScale({2, 2, 1});
    w.Steps(1);
    EXPECT_TRUE(Contains(Physics2D::OverlapPointAll({0.8f, 0}), box));
    // The child moved out to x = 10 and grew with its parent.
    EXPECT_TRUE(Contains(Physics2D::OverlapPointAll({10.8f, 0}), circle));
    // The circle's radius grew from 0.5 to 1, so it covers x from 9 to 11. The query at 10.8 needs
    // both the move and the growth, and this one shows that no shape stayed behind at the old
    // place.
    EXPECT_FALSE(Contains(Physics2D::OverlapPointAll({5, 0}), circle));
    // Shape fields changed after waking take effect on Refresh.
    box->size = {0.1f, 0.1f};
    // The new size of 0.1 at scale 2 reaches x = 0.1, well short of 0.8.
    box->Refresh();
    EXPECT_FALSE(Contains(Physics2D::OverlapPointAll({0.8f, 0}), box));
}

// Counts the contacts its object begins.
class Touches : public Behaviour {
public:
    FY_COMPONENT(Touches)
    int enters = 0, exits = 0;
    void OnCollisionEnter(const Collision&) override { ++enters; }
    void OnCollisionExit(const Collision&) override { ++exits; }
};

TEST(Collider2D, ChildCollidersOfAMovedKinematicBodyKeepTheirShapeAndContacts) {
    PhysicsWorldFixture w([](Scene& s) {
        GameObject& lift =
            MakeBox(s, "lift", {0, 0}, {0.2f, 0.2f}, Rigidbody2D::BodyType::Kinematic);
        GameObject& deck = s.CreateObject("deck", &lift.transform());
        // The deck reaches 0.25 up and the lift 0.1, so the rider rests on the child collider and
        // does not touch the body's own box.
        deck.AddComponent<BoxCollider2D>().size = {4, 0.5f};
        MakeBox(s, "rider", {0, 1}).AddComponent<Touches>();
    });
    w.Steps(60);
    auto* rider = w.Get<Touches>("rider");
    EXPECT_EQ(rider->enters, 1);
    // Code lifts the platform a little every step; the rider rides along.
    for (int f = 0; f < 60; ++f) {
        Vec3 p = w.Find("lift")->transform().Position();
        // Moves the object directly rather than through a velocity, so the body has to follow its
        // transform, and the deck with it.
        w.Find("lift")->transform().SetPosition({p.x, p.y + 0.02f, 0});
        w.Steps(1);
    }
    // One begin and no end over 60 moves: the contact held throughout. A break, even one mended at
    // once, would raise these counts.
    EXPECT_EQ(rider->enters, 1);
    EXPECT_EQ(rider->exits, 0);
    // 60 moves of 0.02 lift the platform by 1.2; the deck's half height 0.25 and the rider's 0.5
    // make up the other 0.75.
    EXPECT_NEAR(w.Find("rider")->transform().Position().y, 1.2f + 0.75f, 0.05f);
}

TEST(Collider2D, DisabledCollidersHaveNoShapeUntilEnabledAgain) {
    PhysicsWorldFixture w([](Scene& s) {
        MakeGround(s, "ground", -0.5f);
        MakeBox(s, "crate", {0, 0.5f}).AddComponent<Touches>();
    });
    w.Steps(30);
    auto* ground = w.Get<BoxCollider2D>("ground");
    EXPECT_EQ(w.Get<Touches>("crate")->enters, 1);
    // enabled is a plain field, so the collider loses its shape in the next step and not on this
    // line.
    ground->enabled = false;
    w.Steps(1);
    EXPECT_FALSE(ground->HasShape());
    // Losing the shape under a resting crate ends the contact, and the crate is told so as if the
    // two had parted.
    EXPECT_EQ(w.Get<Touches>("crate")->exits, 1);
    w.Steps(10);
    EXPECT_LT(w.Find("crate")->transform().Position().y, 0.3f);  // falling through
    ground->enabled = true;
    w.Steps(1);
    EXPECT_TRUE(ground->HasShape());
    // A shape refused at a zero scale comes back with a usable scale.
    w.Find("crate")->transform().SetLocalScale({0, 1, 1});
    // The zero width refuses the shape in this step and logs the error counted at the end.
    w.Steps(1);
    EXPECT_FALSE(w.Get<BoxCollider2D>("crate")->HasShape());
    w.Find("crate")->transform().SetLocalScale({1, 1, 1});
    w.Steps(1);
    EXPECT_TRUE(w.Get<BoxCollider2D>("crate")->HasShape());
    // The one error is from the zero scale. Disabling, enabling and the return to a usable scale
    // log nothing.
    EXPECT_EQ(w.Errors(), 1);
}

TEST(Collider2D, RefusedShapesGiveOneErrorAndTheObjectGoesOnWithoutThem) {
    // fault is a piece of the expected message, so each case has to be refused for its own reason
    // and not for some other one.
    struct Case {
        const char* name;
        std::function<void(GameObject&)> add;
        const char* fault;
    };
    const std::vector<Case> cases = {
        {"flat box",
         [](GameObject& g) {
             g.AddComponent<BoxCollider2D>().size = {0, 1};
         },
         "zero or negative size"},
        {"negative box",
         [](GameObject& g) {
             g.AddComponent<BoxCollider2D>().size = {1, -2};
         },
         "zero or negative size"},
        {"no radius", [](GameObject& g) { g.AddComponent<CircleCollider2D>().radius = 0; },
         "zero or negative radius"},
        {"thin capsule",
         [](GameObject& g) {
             g.AddComponent<CapsuleCollider2D>().size = {-1, 2};
         },
         "zero or negative size"},
        {"two points",
         [](GameObject& g) {
             g.AddComponent<PolygonCollider2D>().points = {{0, 0}, {1, 0}};
         },
         "needs at least 3 points"},
        {"nine points",
         [](GameObject& g) {
             auto& p = g.AddComponent<PolygonCollider2D>();
             // 0.698 is about 40 degrees, so the nine points go once round the unit circle. The
             // polygon is convex and its point count is the sole fault.
             for (int k = 0; k < 9; ++k)
                 p.points.push_back({std::cos(k * 0.698f), std::sin(k * 0.698f)});
         },
         "has more than 8 points"},
        {"arrow",
         [](GameObject& g) {
             // The last point (1, 1) is a dent: the outline turns left at (2, 1) and (0, 2) but
             // right there.
             g.AddComponent<PolygonCollider2D>().points = {{0, 0}, {2, 1}, {0, 2}, {1, 1}};
         },
         "is not convex"},
        {"bow tie",
         [](GameObject& g) {
             // The edges from (0, 0) to (1, 1) and from (1, 0) to (0, 1) cross at (0.5, 0.5), so
             // the outline turns both ways.
             g.AddComponent<PolygonCollider2D>().points = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
         },
         "is not convex"},
        {"zero scale",
         [](GameObject& g) {
             // The box's own size is valid; the fault appears once the object's scale is applied,
             // which is why the message names the scale.
             g.transform().SetLocalScale({0, 1, 1});
             g.AddComponent<BoxCollider2D>();
         },
         "too small at the object's scale"},
        {"scale not a number",
         [](GameObject& g) {
             // A comparison with NaN is false, so a check of the form "size < minimum" would let
             // this scale through. It has to be refused just as a zero scale is.
             g.transform().SetLocalScale({std::nanf(""), 1, 1});
             g.AddComponent<CircleCollider2D>();
         },
         "too small at the object's scale"},
    };
    for (const Case& c : cases) {
        PhysicsWorldFixture w([&](Scene& s) {
            GameObject& g = s.CreateObject("broken");
            g.transform().SetPosition({0, 10, 0});
            g.AddComponent<Rigidbody2D>();
            c.add(g);
        });
        w.Steps(10);
        // Exactly one after ten steps: a refused shape is reported once and not again on each
        // step.
        EXPECT_EQ(w.Errors(), 1) << c.name;
        EXPECT_EQ(w.LinesWith("broken: "), 1) << c.name;
        EXPECT_EQ(w.LinesWith(c.fault), 1) << c.name;
        // The component stays on the object and can still be found; it just has no shape.
        EXPECT_FALSE(w.Find("broken")->GetComponent<Collider2D>()->HasShape()) << c.name;
        // The body goes on without the shape: it falls.
        EXPECT_LT(w.Find("broken")->transform().Position().y, 9.9f) << c.name;
    }
}

}  // namespace
}  // namespace fy
