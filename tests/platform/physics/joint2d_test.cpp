// Joints on the headless engine loop: the drag joint (a wheel joint on a
// moved anchor whose connected body, anchor and switch are set at run time),
// a pick from afar that must not kick, a force limit against a wall, the
// wheel motor, hinges with limits, and joints going with their bodies.
#include <cmath>

#include "platform/physics/physics_test_util.h"

namespace fy {
namespace {

using testing::MakeBox;
using testing::MakeGround;
using testing::PhysicsWorldFixture;

constexpr double kFrame = 1.0 / 60;

void DragScene(Scene& s, Rigidbody2D::BodyType anchorType) {
    GameObject& anchor = s.CreateObject("Drag2D");
    anchor.AddComponent<Rigidbody2D>().bodyType = anchorType;
    anchor.AddComponent<WheelJoint2D>();  // the scene's settings: defaults
    MakeGround(s, "ground", -0.5f);
    MakeBox(s, "crate", {0, 0.5f}, {1, 1});
}

Vec2 GrabPoint(PhysicsWorldFixture& w, Vec2 local) {
    return w.Find("crate")->transform().TransformPoint(Vec3{local.x, local.y, 0}).xy();
}

TEST(WheelJoint2D, TheDragJointPullsTheHeldBodyAfterItsAnchor) {
    for (auto type : {Rigidbody2D::BodyType::Kinematic, Rigidbody2D::BodyType::Static}) {
        PhysicsWorldFixture w([&](Scene& s) { DragScene(s, type); }, kFrame);
        auto* joint = w.Get<WheelJoint2D>("Drag2D");
        auto* crate = w.Get<Rigidbody2D>("crate");
        Transform& anchor = w.Find("Drag2D")->transform();
        w.Steps(30);
        // Enabled from the start but connected to nothing: it does nothing.
        EXPECT_TRUE(joint->IsEnabled());
        EXPECT_FALSE(joint->IsActive());

        // The pick: grab the crate's corner, then hold it while the anchor
        // moves up and to the right every frame.
        const Vec2 grab{0.4f, 0.4f};
        Vec2 start = GrabPoint(w, grab);
        anchor.SetPosition({start.x, start.y, 0});
        joint->SetConnectedBody(crate);
        joint->SetConnectedAnchor(grab);
        joint->SetEnabled(true);
        Vec2 target = start;
        for (int f = 0; f < 90; ++f) {
            target += Vec2{0.03f, 0.03f};  // 1.8 units/s each way
            anchor.SetPosition({target.x, target.y, 0});
            w.Steps(1);
        }
        EXPECT_TRUE(joint->IsActive());
        EXPECT_EQ(joint->connectedBody(), crate);
        EXPECT_EQ(joint->connectedAnchor(), grab);
        // Hanging on the anchor: across the spring axis the grab point keeps
        // up closely; along it (vertical) the spring lets it sag a little.
        for (int f = 0; f < 90; ++f) w.Steps(1);
        Vec2 held = GrabPoint(w, grab);
        EXPECT_NEAR(held.x, target.x, 0.05f);
        EXPECT_NEAR(held.y, target.y, 0.3f);
        EXPECT_GT(crate->position().y, 2);

        // The release: the joint goes off, the body stays connected in name
        // and falls.
        joint->SetEnabled(false);
        w.Steps(30);
        EXPECT_FALSE(joint->IsActive());
        EXPECT_EQ(joint->connectedBody(), crate);
        EXPECT_LT(crate->position().y, held.y - 1);
        EXPECT_EQ(w.Errors(), 0);
    }
}

TEST(WheelJoint2D, ConnectedAnchorIsInTheConnectedObjectsLocalCoordinates) {
    PhysicsWorldFixture w([](Scene& s) {
        DragScene(s, Rigidbody2D::BodyType::Kinematic);
        Transform& crate = s.Find("crate")->transform();
        crate.SetRotation(90);
        crate.SetLocalScale({2, 2, 1});
        s.Find("crate")->GetComponent<BoxCollider2D>()->size = {0.5f, 0.5f};
    });
    auto* joint = w.Get<WheelJoint2D>("Drag2D");
    auto* crate = w.Get<Rigidbody2D>("crate");
    crate->gravityScale = 0;
    joint->axis = {1, 0};
    joint->SetConnectedBody(crate);
    joint->SetConnectedAnchor(
        {0.25f, 0});  // local x of a turned, doubled crate: world (0, 0.5) from its centre
    Vec2 grabWorld = GrabPoint(w, {0.25f, 0});
    EXPECT_NEAR(grabWorld.x, 0, 1e-4f);
    EXPECT_NEAR(grabWorld.y, 1, 1e-4f);
    w.Find("Drag2D")->transform().SetPosition({0, 1, 0});
    w.Steps(1);
    // Anchor and grab point coincide: nothing pulls.
    EXPECT_NEAR(crate->velocity().Magnitude(), 0, 1e-3f);
    // Move the anchor across the axis of its spring: the crate follows at once.
    w.Find("Drag2D")->transform().SetPosition({0, 1.3f, 0});
    w.Steps(3);
    EXPECT_NEAR(GrabPoint(w, {0.25f, 0}).y, 1.3f, 0.02f);
}

// The pick: the anchor was somewhere else a frame ago and is moved onto
// the grab point in the frame its joint is built. Near or far, the held
// body must not feel the anchor's way there as a pull.
TEST(WheelJoint2D, APickFromAfarGivesTheHeldBodyNoKick) {
    const Vec2 lastPlaces[] = {{0.3f, 0.9f}, {-1.2f, 1.5f}, {-6, 4}};
    for (Vec2 last : lastPlaces) {
        SCOPED_TRACE(std::to_string(last.x) + "," + std::to_string(last.y));
        PhysicsWorldFixture w([](Scene& s) { DragScene(s, Rigidbody2D::BodyType::Kinematic); },
                              kFrame);
        auto* joint = w.Get<WheelJoint2D>("Drag2D");
        auto* crate = w.Get<Rigidbody2D>("crate");
        Transform& anchor = w.Find("Drag2D")->transform();
        anchor.SetPosition({last.x, last.y, 0});
        w.Steps(30);  // at rest on the ground; the anchor has been moved before
        const Vec2 grab{0.3f, 0.3f};
        const Vec2 at = GrabPoint(w, grab);
        anchor.SetPosition({at.x, at.y, 0});
        joint->SetConnectedBody(crate);
        joint->SetConnectedAnchor(grab);
        joint->SetEnabled(true);
        for (int f = 0; f < 6; ++f) {
            w.Steps(1);
            EXPECT_LT(crate->velocity().Magnitude(), 0.2f) << f;
            EXPECT_LT(std::fabs(crate->angularVelocity()), 20.f) << f;
        }
        EXPECT_NEAR(Distance(GrabPoint(w, grab), at), 0, 0.02f);
    }
}

// A thing dragged into a wall, and a hinged pair dragged into it by its
// end: without a force limit the drag joint pulls them through the wall
// (the pair's hinge tearing on the way); with one they stay on their side
// in one piece, and follow again as the anchor comes back.
void WallScene(Scene& s) {
    DragScene(s, Rigidbody2D::BodyType::Kinematic);
    MakeBox(s, "wall", {3, 2}, {0.4f, 6}, Rigidbody2D::BodyType::Static);
    GameObject& tail = MakeBox(s, "tail", {-1, 0.5f}, {1, 0.5f});
    auto& hinge = tail.AddComponent<HingeJoint2D>();
    hinge.SetConnectedBody(s.Find("crate")->GetComponent<Rigidbody2D>());
    hinge.anchor = {0.5f, 0};
}

struct WallRun {
    float crateX;     // where the crate is while the anchor is beyond the wall
    float stretch;    // largest gap between the hinge's two anchor points
    float topSpeed;   // of either body, units/s
    float comeBackX;  // where the crate is once the anchor has come back
};

WallRun DragIntoTheWall(float maxForce) {
    PhysicsWorldFixture w(WallScene, kFrame);
    auto* joint = w.Get<WheelJoint2D>("Drag2D");
    joint->frequency = 8;
    joint->dampingRatio = 1;
    joint->maxForce = maxForce;
    auto* crate = w.Get<Rigidbody2D>("crate");
    auto* tail = w.Get<Rigidbody2D>("tail");
    auto* hinge = w.Get<HingeJoint2D>("tail");
    Transform& anchor = w.Find("Drag2D")->transform();
    w.Steps(20);
    const Vec2 grab{0.4f, 0};
    Vec2 target = GrabPoint(w, grab);
    anchor.SetPosition({target.x, target.y, 0});
    joint->SetConnectedBody(crate);
    joint->SetConnectedAnchor(grab);
    joint->SetEnabled(true);
    WallRun run{};
    auto watch = [&] {
        Vec3 a = hinge->transform().TransformPoint(Vec3{hinge->anchor.x, hinge->anchor.y, 0});
        Vec3 b = crate->transform().TransformPoint(
            Vec3{hinge->connectedAnchor.x, hinge->connectedAnchor.y, 0});
        run.stretch = std::max(run.stretch, Distance(a, b));
        run.topSpeed =
            std::max({run.topSpeed, crate->velocity().Magnitude(), tail->velocity().Magnitude()});
    };
    // To the right at 6 units/s, on past the wall to 3 units beyond it.
    while (target.x < 6.5f) {
        target.x += 0.1f;
        anchor.SetPosition({target.x, target.y, 0});
        w.Steps(1);
        watch();
    }
    for (int f = 0; f < 60; ++f) {
        w.Steps(1);
        watch();
    }
    run.crateX = crate->position().x;
    anchor.SetPosition({0, target.y, 0});
    for (int f = 0; f < 90; ++f) w.Steps(1);
    run.comeBackX = crate->position().x;
    EXPECT_EQ(w.Errors() + w.Warnings(), 0);
    return run;
}

TEST(WheelJoint2D, AForceLimitKeepsWhatIsDraggedIntoAWallOnItsSideAndInOnePiece) {
    const WallRun rigid = DragIntoTheWall(0);
    EXPECT_GT(rigid.stretch, 0.5f);  // the pair torn at its hinge
    const WallRun limited = DragIntoTheWall(150);
    EXPECT_NEAR(limited.crateX, 2.8f - 0.5f, 0.05f);  // against the wall's near face
    EXPECT_LT(limited.stretch, 0.05f);
    // Never much faster than the anchor's 6 units/s (frames and steps fall
    // unevenly, so single steps reach up to twice that).
    EXPECT_LT(limited.topSpeed, 12);
    EXPECT_NEAR(limited.comeBackX, -0.4f, 0.1f);  // it still pulls once free
}

// A limited joint held, let go, re-picked onto another body, and left with
// its held body destroyed: its carrier comes and goes with it, and a pick
// of a static body (a wall) holds nothing still and breaks nothing.
TEST(WheelJoint2D, ALimitedJointComesAndGoesWithItsBodies) {
    for (float maxForce : {0.f, 150.f}) {
        SCOPED_TRACE(maxForce);
        PhysicsWorldFixture w(WallScene, kFrame);
        auto* joint = w.Get<WheelJoint2D>("Drag2D");
        joint->maxForce = maxForce;
        Transform& anchor = w.Find("Drag2D")->transform();
        w.Steps(10);
        const int bodies = w.physics.BodyCount();
        auto hold = [&](const char* name, Vec2 at) {
            anchor.SetPosition({at.x, at.y, 0});
            joint->SetConnectedBody(w.Get<Rigidbody2D>(name));
            Vec3 local = w.Find(name)->transform().InverseTransformPoint({at.x, at.y, 0});
            joint->SetConnectedAnchor({local.x, local.y});
            joint->SetEnabled(true);
        };
        hold("wall", {3, 1});
        for (int f = 0; f < 20; ++f) {
            anchor.SetPosition({3 + 0.1f * static_cast<float>(f), 1, 0});
            w.Steps(1);
        }
        EXPECT_NEAR(w.Find("wall")->transform().Position().x, 3, 1e-6f);
        joint->SetEnabled(false);
        w.Steps(2);
        EXPECT_FALSE(joint->IsActive());
        hold("tail", w.Get<Rigidbody2D>("tail")->position());
        w.Steps(2);
        EXPECT_TRUE(joint->IsActive());
        w.engine.scene()->Destroy(w.Find("tail"));
        w.Steps(3);
        EXPECT_FALSE(joint->IsActive());
        EXPECT_EQ(w.physics.BodyCount(), bodies - 1);
        hold("crate", w.Get<Rigidbody2D>("crate")->position());
        anchor.SetPosition({0, 3, 0});
        w.Steps(60);
        EXPECT_TRUE(joint->IsActive());
        EXPECT_GT(w.Get<Rigidbody2D>("crate")->position().y, 2);
        EXPECT_EQ(w.Errors() + w.Warnings(), 0);
    }
}

// A car as the sandbox builds one: the joints sit on the wheels, connected
// to the chassis, and their motors turn the wheels.
void BuildCar(Scene& s, float facing) {
    MakeGround(s, "ground", -0.5f, 200);
    GameObject& car = MakeBox(s, "car", {0, 1}, {3, 0.5f});
    car.transform().SetLocalScale({facing, 1, 1});
    for (float x : {-1.f, 1.f}) {
        GameObject& wheel = s.CreateObject(x < 0 ? "back" : "front", &car.transform());
        wheel.transform().SetLocalPosition({x, -0.5f, 0});
        wheel.AddComponent<Rigidbody2D>();
        wheel.AddComponent<CircleCollider2D>().radius = 0.4f;
        wheel.GetComponent<CircleCollider2D>()->friction = 1;
        auto& j = wheel.AddComponent<WheelJoint2D>();
        j.SetConnectedBody(car.GetComponent<Rigidbody2D>());
        j.SetConnectedAnchor({x, -0.5f});
        j.frequency = 8;
        j.dampingRatio = 0.85f;
        j.useMotor = true;
        j.motorSpeed = -360;  // clockwise: forward for a car facing right
    }
}

TEST(WheelJoint2D, MotorsOnTheWheelsDriveTheCarAndTheSuspensionStaysUnderIt) {
    for (float facing : {1.f, -1.f}) {
        PhysicsWorldFixture w([&](Scene& s) { BuildCar(s, facing); });
        w.Steps(100);
        auto* car = w.Get<Rigidbody2D>("car");
        // A mirrored car faces left and drives that way.
        EXPECT_GT(car->position().x * facing, 2) << facing;
        EXPECT_LT(std::fabs(car->rotation()), 10) << facing;
        EXPECT_NEAR(w.Get<Rigidbody2D>("back")->angularVelocity(), -360 * facing, 30) << facing;
        for (const char* name : {"back", "front"}) {
            // Each wheel stays on its vertical spring line beneath the chassis.
            Vec3 local = w.Find(name)->transform().LocalPosition();
            EXPECT_NEAR(std::fabs(local.x), 1, 0.02f) << name;
            EXPECT_NEAR(local.y, -0.5f, 0.15f) << name;
        }
        w.Get<WheelJoint2D>("back")->SetMotorSpeed(0);
        w.Get<WheelJoint2D>("front")->SetMotorSpeed(0);
        w.Steps(100);
        EXPECT_NEAR(car->velocity().x, 0, 0.05f) << facing;  // the motors brake it to a stop
        EXPECT_EQ(w.Errors(), 0);
    }
}

TEST(HingeJoint2D, PinsTwoBodiesAndKeepsItsAngleWithinTheLimits) {
    for (bool mirrored : {false, true}) {
        PhysicsWorldFixture w([&](Scene& s) {
            GameObject& torso = MakeBox(s, "torso", {0, 0}, {1, 2}, Rigidbody2D::BodyType::Static);
            GameObject& arm = MakeBox(s, "arm", {0, -1.5f}, {0.3f, 1});
            if (mirrored) arm.transform().SetLocalScale({-1, 1, 1});
            auto& h = arm.AddComponent<HingeJoint2D>();
            h.anchor = {0, 0.5f};
            h.useLimits = true;
            h.lowerAngle = -30;
            h.upperAngle = 45;
            h.SetConnectedBody(torso.GetComponent<Rigidbody2D>());
            // A second arm pinned to the world at its top.
            GameObject& free = MakeBox(s, "pendulum", {5, 0}, {0.3f, 1});
            free.AddComponent<HingeJoint2D>().anchor = {0, 0.5f};
        });
        auto* arm = w.Get<Rigidbody2D>("arm");
        auto* hinge = w.Get<HingeJoint2D>("arm");
        w.Steps(1);
        // Built with the anchor's own world point as the connected anchor.
        EXPECT_NEAR(hinge->connectedAnchor.x, 0, 1e-5f);
        EXPECT_NEAR(hinge->connectedAnchor.y, -1, 1e-5f);
        float lowest = 0, highest = 0;
        for (int k = 0; k < 150; ++k) {
            if (k == 0) arm->AddImpulseAtPosition({3, 0}, {0, -2});  // swing it counter-clockwise
            if (k == 75) arm->AddImpulseAtPosition({-6, 0}, {0, -2});
            w.Steps(1);
            lowest = std::min(lowest, hinge->jointAngle());
            highest = std::max(highest, hinge->jointAngle());
            Vec2 pin = arm->GetRelativePoint({0, 0.5f});
            ASSERT_NEAR(pin.x, 0, 0.02f) << k;
            ASSERT_NEAR(pin.y, -1, 0.02f) << k;
        }
        // A mirrored limb's limits are mirrored in the world.
        EXPECT_NEAR(highest, mirrored ? 30 : 45, 3);
        EXPECT_NEAR(lowest, mirrored ? -45 : -30, 3);
        // The world-pinned pendulum keeps its top where it was.
        w.Get<Rigidbody2D>("pendulum")->AddImpulse({2, 0});
        w.Steps(50);
        Vec2 top = w.Get<Rigidbody2D>("pendulum")->GetRelativePoint({0, 0.5f});
        EXPECT_NEAR(top.x, 5, 0.02f);
        EXPECT_NEAR(top.y, 0.5f, 0.02f);
    }
}

TEST(HingeJoint2D, AGivenConnectedAnchorPullsTheAnchorsTogether) {
    PhysicsWorldFixture w([](Scene& s) {
        GameObject& post = MakeBox(s, "post", {0, 0}, {1, 1}, Rigidbody2D::BodyType::Static);
        post.transform().SetLocalScale({2, 2, 1});
        GameObject& arm = MakeBox(s, "arm", {0.3f, -1.8f}, {0.3f, 1});
        auto& h = arm.AddComponent<HingeJoint2D>();
        h.anchor = {0, 0.5f};
        h.autoConfigureConnectedAnchor = false;
        h.connectedAnchor = {0, -0.5f};  // the post's bottom edge: world (0, -1)
        h.SetConnectedBody(post.GetComponent<Rigidbody2D>());
        GameObject& swing = MakeBox(s, "swing", {5, 0}, {0.3f, 1});
        auto& p = swing.AddComponent<HingeJoint2D>();
        p.anchor = {0, 0.5f};
        p.autoConfigureConnectedAnchor = false;
        p.connectedAnchor = {5.5f, 1};  // a world point, with no connected body
    });
    w.Steps(100);
    Vec2 pin = w.Get<Rigidbody2D>("arm")->GetRelativePoint({0, 0.5f});
    EXPECT_NEAR(pin.x, 0, 0.02f);
    EXPECT_NEAR(pin.y, -1, 0.02f);
    Vec2 top = w.Get<Rigidbody2D>("swing")->GetRelativePoint({0, 0.5f});
    EXPECT_NEAR(top.x, 5.5f, 0.02f);
    EXPECT_NEAR(top.y, 1, 0.02f);
}

// Turns every part toward upright each physics step, the way the ragdoll
// controller does: a rotation move covering 60 % of the remaining angle.
class Uprighter : public Behaviour {
public:
    FY_COMPONENT(Uprighter)
    std::vector<Rigidbody2D*> parts;
    float fastest = 0;
    void FixedUpdate() override {
        for (Rigidbody2D* rb : parts) {
            fastest = std::max(fastest, rb->velocity().Magnitude());
            float a = rb->rotation();
            float d = mathf::Repeat360(-a);
            if (d > 180) d -= 360;
            rb->MoveRotation(a + d * 0.6f);
        }
    }
};

TEST(HingeJoint2D, RotationMovesKeepAHingedFigureUprightWithoutKickingIt) {
    PhysicsWorldFixture w([](Scene& s) {
        MakeGround(s, "ground", -0.5f);
        GameObject& root = s.CreateObject("figure");
        root.transform().SetPosition({0, 1.2f, 0});
        root.transform().SetRotation(30);  // starts well off upright
        struct Part {
            const char* name;
            int parent;
            Vec2 pos, size, anchor;
        };
        const Part parts[] = {
            {"pelvis", -1, {0, 0}, {0.5f, 0.3f}, {}},
            {"torso", 0, {0, 0.55f}, {0.5f, 0.8f}, {0, -0.4f}},
            {"head", 1, {0, 1.15f}, {0.35f, 0.35f}, {0, -0.175f}},
            {"legL", 0, {-0.15f, -0.65f}, {0.18f, 1}, {0, 0.5f}},
            {"legR", 0, {0.15f, -0.65f}, {0.18f, 1}, {0, 0.5f}},
        };
        auto& up = root.AddComponent<Uprighter>();
        for (const Part& p : parts) {
            GameObject& g =
                MakeBox(s, p.name, {}, p.size, Rigidbody2D::BodyType::Dynamic, &root.transform());
            g.transform().SetLocalPosition({p.pos.x, p.pos.y, 0});
            g.SetLayer(std::string("Team"));
            if (p.parent >= 0) {
                auto& h = g.AddComponent<HingeJoint2D>();
                h.anchor = p.anchor;
                h.useLimits = true;
                h.lowerAngle = -45;
                h.upperAngle = 45;
                h.SetConnectedBody(up.parts[static_cast<size_t>(p.parent)]);
            }
            up.parts.push_back(g.GetComponent<Rigidbody2D>());
        }
    });
    w.Steps(250);
    auto* torso = w.Get<Rigidbody2D>("torso");
    EXPECT_NEAR(torso->rotation(), 0, 3);
    EXPECT_GT(w.Get<Rigidbody2D>("head")->position().y, 2);  // standing, not lying
    EXPECT_LT(torso->velocity().Magnitude(), 1);
    EXPECT_LT(w.Get<Uprighter>("figure")->fastest, 8);
    EXPECT_EQ(w.Warnings(), 0);
}

// A hand: a kinematic anchor at (0, 5) whose wheel joint holds the box
// "top" by its middle, and below it, when `chain`, a four times heavier box
// hinged to it.
void HandScene(Scene& s, bool chain, float maxForce) {
    GameObject& hand = s.CreateObject("hand");
    hand.transform().SetPosition({0, 5, 0});
    hand.AddComponent<Rigidbody2D>().bodyType = Rigidbody2D::BodyType::Kinematic;
    MakeBox(s, "top", {0, 5}, {1, 0.5f}).GetComponent<Rigidbody2D>()->mass = 1;
    auto& joint = hand.AddComponent<WheelJoint2D>();
    joint.frequency = 2;
    joint.dampingRatio = 1;
    joint.maxForce = maxForce;
    joint.SetConnectedBody(s.Find("top")->GetComponent<Rigidbody2D>());
    joint.SetEnabled(false);  // until the pick, once the boxes are joined
    if (!chain) return;
    GameObject& low = MakeBox(s, "low", {0, 4}, {0.5f, 0.5f});
    low.GetComponent<Rigidbody2D>()->mass = 4;
    auto& hinge = low.AddComponent<HingeJoint2D>();
    hinge.anchor = {0, 0.75f};
    hinge.SetConnectedBody(s.Find("top")->GetComponent<Rigidbody2D>());
}

// The spring of a hand's joint carries all that hangs on the body held: a
// box held up sags by g / (2 pi f)^2 whether or not a heavier one hangs
// from it (reckoned on the box held alone, the pair would sag five times
// as far, and bob on a spring of less than half the frequency set).
TEST(WheelJoint2D, AHandsSpringCarriesEverythingThatHangsOnTheBodyHeld) {
    const float expected = 9.81f / std::pow(2 * mathf::Pi * 2, 2.f);  // 0.062 units
    for (bool chain : {false, true})
        for (float maxForce : {0.f, 500.f}) {
            SCOPED_TRACE(std::string(chain ? "a chain" : "one box") + ", limit " +
                         std::to_string(maxForce));
            PhysicsWorldFixture w([&](Scene& s) { HandScene(s, chain, maxForce); });
            w.Steps(1);
            w.Get<WheelJoint2D>("hand")->SetEnabled(true);
            w.Steps(150);
            const float sag = 5 - w.Get<Rigidbody2D>("top")->position().y;
            EXPECT_NEAR(sag, expected, expected * 0.15f);
            EXPECT_LT(w.Get<Rigidbody2D>("top")->velocity().Magnitude(), 0.01f);
        }
}

// A rod held by its top end on a hand and let go 60 degrees out: left free
// it still swings wide 2 s later; with swing damping it hangs still by then.
// Carried sideways at a steady speed and let go, it flies on at that speed
// either way: the damping calms the swing, not the carrying.
TEST(WheelJoint2D, SwingDampingCalmsWhatHangsOnAHandButNotItsCarrying) {
    for (float damping : {0.f, 3.f}) {
        SCOPED_TRACE(damping);
        PhysicsWorldFixture w([&](Scene& s) {
            GameObject& hand = s.CreateObject("hand");
            hand.transform().SetPosition({0, 5, 0});
            hand.AddComponent<Rigidbody2D>().bodyType = Rigidbody2D::BodyType::Kinematic;
            GameObject& rod = MakeBox(s, "rod", {0.866f, 4.5f}, {0.2f, 2});
            rod.transform().SetRotation(60);
            rod.GetComponent<Rigidbody2D>()->mass = 1;
            auto& joint = hand.AddComponent<WheelJoint2D>();
            joint.frequency = 8;
            joint.dampingRatio = 1;
            joint.maxForce = 200;
            joint.swingDamping = damping;
            joint.SetConnectedBody(rod.GetComponent<Rigidbody2D>());
            joint.SetConnectedAnchor({0, 1});
        });
        auto* rod = w.Get<Rigidbody2D>("rod");
        w.Steps(100);
        float widest = 0;
        for (int k = 0; k < 50; ++k) {
            w.Steps(1);
            widest = std::max(widest, std::fabs(std::remainder(rod->rotation(), 360.f)));
        }
        if (damping > 0)
            EXPECT_LT(widest, 3);
        else
            EXPECT_GT(widest, 30);
        // Carried: 3 units/s to the right for 2 s, then let go.
        Transform& hand = w.Find("hand")->transform();
        for (int k = 1; k <= 100; ++k) {
            hand.SetPosition({0.06f * static_cast<float>(k), 5, 0});
            w.Steps(1);
        }
        w.Get<WheelJoint2D>("hand")->SetEnabled(false);
        w.Steps(2);
        EXPECT_NEAR(rod->velocity().x, 3, damping > 0 ? 0.2f : 1.5f);
        EXPECT_EQ(w.Warnings(), 0);
    }
}

// A run of moves that a hinge limit resists (a part turned upright against
// its joint, step after step) leaves no spin behind once the moves stop:
// the reaction of the limit belongs to the moves, not to the part.
class Pusher : public Behaviour {
public:
    FY_COMPONENT(Pusher)
    float target = 90;
    void FixedUpdate() override { GetComponent<Rigidbody2D>()->MoveRotation(target); }
};

TEST(HingeJoint2D, MovesThatALimitResistsLeaveNoSpinWhenTheyStop) {
    PhysicsWorldFixture w([](Scene& s) {
        MakeBox(s, "post", {0, 0}, {0.5f, 0.5f}, Rigidbody2D::BodyType::Static);
        GameObject& arm = MakeBox(s, "arm", {0, -1}, {0.2f, 1.5f});
        arm.GetComponent<Rigidbody2D>()->gravityScale = 0;
        auto& h = arm.AddComponent<HingeJoint2D>();
        h.anchor = {0, 0.75f};
        h.useLimits = true;
        h.lowerAngle = -10;
        h.upperAngle = 10;
        h.SetConnectedBody(s.Find("post")->GetComponent<Rigidbody2D>());
        arm.AddComponent<Pusher>();
    });
    w.Steps(100);
    auto* arm = w.Get<Rigidbody2D>("arm");
    EXPECT_NEAR(w.Get<HingeJoint2D>("arm")->jointAngle(), 10, 3);  // held at the limit
    w.Get<Pusher>("arm")->enabled = false;
    w.Steps(1);
    EXPECT_LT(std::fabs(arm->angularVelocity()), 30);  // degrees per second
    w.Steps(50);
    EXPECT_NEAR(w.Get<HingeJoint2D>("arm")->jointAngle(), 10, 3);
    EXPECT_EQ(w.Warnings(), 0);
}

// The range the limits hold the joint angle in: none before the joint is
// built or without limits; the limits as set, and turned the other way round
// on a mirrored arm, whose angle counts the other way too.
TEST(HingeJoint2D, JointLimitsAreTheRangeOfTheJointAngle) {
    struct Case {
        float scaleX;
        bool limits;
        float lower, upper;  // expected
    };
    const Case cases[] = {{1, true, -10, 40}, {-1, true, -40, 10}, {1, false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scaleX) + (c.limits ? " with limits" : " without"));
        PhysicsWorldFixture w([&](Scene& s) {
            MakeBox(s, "post", {0, 0}, {0.5f, 0.5f}, Rigidbody2D::BodyType::Static);
            GameObject& arm = MakeBox(s, "arm", {0, -1}, {0.2f, 1.5f});
            arm.transform().SetLocalScale({c.scaleX, 1, 1});
            auto& h = arm.AddComponent<HingeJoint2D>();
            h.anchor = {0, 0.75f};
            h.useLimits = c.limits;
            h.lowerAngle = -10;
            h.upperAngle = 40;
            h.SetConnectedBody(s.Find("post")->GetComponent<Rigidbody2D>());
        });
        auto* hinge = w.Get<HingeJoint2D>("arm");
        float lower = 99, upper = 99;
        EXPECT_FALSE(hinge->JointLimits(lower, upper));  // not built yet
        w.Steps(1);
        EXPECT_EQ(hinge->JointLimits(lower, upper), c.limits);
        if (c.limits) {
            EXPECT_NEAR(lower, c.lower, 1e-3f);
            EXPECT_NEAR(upper, c.upper, 1e-3f);
        } else {
            EXPECT_EQ(lower, 99);
        }
    }
}

TEST(Joint2D, JointsGoAwayWithEitherBody) {
    PhysicsWorldFixture w([](Scene& s) {
        GameObject& a = MakeBox(s, "a", {0, 0}, {1, 1}, Rigidbody2D::BodyType::Static);
        GameObject& b = MakeBox(s, "b", {0, -1});
        GameObject& c = MakeBox(s, "c", {0, -2});
        b.AddComponent<HingeJoint2D>().SetConnectedBody(a.GetComponent<Rigidbody2D>());
        auto& j = c.AddComponent<HingeJoint2D>();
        j.SetConnectedBody(b.GetComponent<Rigidbody2D>());
        j.anchor = {0, 0.5f};
    });
    w.Steps(5);
    auto* lower = w.Get<HingeJoint2D>("c");
    EXPECT_TRUE(lower->IsActive());
    EXPECT_NEAR(w.Get<Rigidbody2D>("c")->position().y, -2, 0.05f);
    // The connected body goes: the joint with it, and the lower body falls
    // instead of hanging from the world.
    w.engine.scene()->Destroy(w.Find("b"));
    w.Steps(30);
    EXPECT_FALSE(lower->IsActive());
    EXPECT_EQ(lower->connectedBody(), nullptr);
    EXPECT_LT(w.Get<Rigidbody2D>("c")->position().y, -2.5f);
    // The own body goes: nothing left over.
    w.engine.scene()->Destroy(w.Find("c"));
    w.Steps(5);
    EXPECT_EQ(w.physics.BodyCount(), 1);  // only "a" is left
    EXPECT_EQ(w.Errors(), 0);
}

TEST(Joint2D, BadJointsGiveOneErrorAndDoNothing) {
    PhysicsWorldFixture w([](Scene& s) {
        GameObject& self = MakeBox(s, "selfish", {0, 5});
        self.AddComponent<WheelJoint2D>().SetConnectedBody(self.GetComponent<Rigidbody2D>());
        GameObject& loose = s.CreateObject("bodiless");
        loose.AddComponent<HingeJoint2D>();
    });
    w.Steps(30);
    EXPECT_EQ(w.Errors(), 2);
    EXPECT_EQ(w.LinesWith("selfish: WheelJoint2D cannot connect a body to itself"), 1);
    EXPECT_EQ(w.LinesWith("bodiless: HingeJoint2D needs a Rigidbody2D"), 1);
    EXPECT_FALSE(w.Get<WheelJoint2D>("selfish")->IsActive());
    EXPECT_LT(w.Get<Rigidbody2D>("selfish")->position().y, 4.5f);  // falls on, unjointed
}

// A chain of hinged links dropped onto boxes: its end state is the same, bit
// for bit, on every run.
std::vector<float> RunHingeChain() {
    PhysicsWorldFixture w([](Scene& s) {
        MakeGround(s);
        for (int k = 0; k < 5; ++k) MakeBox(s, "crate", {-4.f + 2 * k, 1}, {0.8f, 0.8f});
        Rigidbody2D* previous = nullptr;
        for (int k = 0; k < 12; ++k) {
            GameObject& link = MakeBox(s, "link", {-5.f + 0.9f * k, 6 + 0.2f * k}, {1, 0.2f});
            if (previous) {
                auto& h = link.AddComponent<HingeJoint2D>();
                h.anchor = {-0.45f, 0};
                h.useLimits = true;
                h.lowerAngle = -60;
                h.upperAngle = 60;
                h.SetConnectedBody(previous);
            }
            previous = link.GetComponent<Rigidbody2D>();
        }
    });
    w.Steps(300);
    std::vector<float> state;
    for (Transform* t : w.engine.scene()->Roots()) {
        if (auto* b = t->gameObject().GetComponent<Rigidbody2D>()) {
            state.push_back(b->position().x);
            state.push_back(b->position().y);
            state.push_back(b->rotation());
        }
    }
    return state;
}

TEST(HingeJoint2D, AFallingChainEndsTheSameOnEveryRun) {
    std::vector<float> first = RunHingeChain();
    std::vector<float> second = RunHingeChain();
    ASSERT_EQ(first.size(), 3u * 17u);
    EXPECT_EQ(first, second);
    // It fell and came to rest on the crates and the ground.
    for (size_t k = 1; k < first.size(); k += 3) EXPECT_LT(first[k], 3);
}

}  // namespace
}  // namespace fy
