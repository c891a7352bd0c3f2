// A bullet's strike on a ragdoll's part through the frame loop: the blast's
// impulse on every body around (the table of the rule: nothing at the
// centre, distance x power elsewhere, more for a collider reaching in from
// farther out, once per collider of the body's own object, nothing through
// a body-less child), the struck ragdoll's threshold, the sound and the
// mark, two parts struck in one step, a part of no ragdoll, and a blast
// that cannot go off.
#include "sandbox/weapons/bullet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sandbox/props/effect_templates.h"
#include "sandbox/weapons/weapon_effects.h"
#include "weapons_range.h"

namespace fy::weapons_test {
namespace {

// A bullet from the game's template with the blast's power at the
// behaviour's own default (15), the figure the rule's table is written for;
// the sandbox's template gives its bullets a gentler one.
Ref<GameObject> PlaceBullet(Range& r, Vec3 at) {
    Ref<GameObject> b = r.Place(MakeBulletTemplate(), at);
    b->GetComponent<Bullet>()->power = Bullet().power;
    return b;
}

// Runs frames until the bullet is gone (its strike's frame), at most a second.
void UntilGone(Range& r, Ref<GameObject> bullet) {
    for (int k = 0; k < 60 && bullet; ++k) r.Frame();
    EXPECT_FALSE(bullet) << "the strike removes the bullet";
}

struct BlastCase {
    const char* name;
    Vec2 at;        // the body's position; the blast goes off at the origin
    float radius;   // of its collider
    int colliders;  // on its own object
    Vec2 impulse;   // expected, with the bullet's power 15 and radius 10
};

TEST(Bullet, TheBlastPushesByDistanceTimesPowerPerOverlappingCollider) {
    const BlastCase cases[] = {
        {"AtTen", {10, 0}, 0.5f, 1, {150, 0}},
        {"ReachingIn", {0, 10.4f}, 0.5f, 1, {0, 156}},  // its position lies outside
        {"Outside", {-10.6f, 0}, 0.5f, 1, {0, 0}},      // its collider stays outside
        {"Near", {-2, -1.5f}, 0.3f, 1, {-30, -22.5f}},
        {"TwoColliders", {6, 6}, 0.4f, 2, {180, 180}},  // pushed once for each
    };
    Range r;
    Balance* ragdoll = nullptr;
    // The struck part sits at the centre: a body there gets nothing.
    GameObject& part = r.RagdollPart("Chest", {0, 0}, 0.3f, true, &ragdoll);
    std::vector<GameObject*> bodies;
    for (const BlastCase& c : cases) {
        GameObject& g = r.Ball(c.name, c.at, c.radius, 2);
        for (int k = 1; k < c.colliders; ++k) g.AddComponent<CircleCollider2D>().radius = c.radius;
        bodies.push_back(&g);
    }
    // A body whose only collider near the blast sits on a child object
    // without a body of its own: that collider pushes nothing.
    GameObject& holder = r.Ball("Holder", {0, -12}, 0.5f, 2);
    GameObject& arm = r.scene().CreateObject("Arm", &holder.transform());
    arm.transform().SetLocalPosition({0, 3, 0});
    arm.AddComponent<CircleCollider2D>().radius = 0.5f;
    // And a wall in reach, which no impulse moves.
    GameObject& wall = r.scene().CreateObject("Wall");
    wall.transform().SetPosition({-4, 0, 0});
    wall.AddComponent<Rigidbody2D>().bodyType = Rigidbody2D::BodyType::Static;
    wall.AddComponent<BoxCollider2D>();

    r.Frame();
    ASSERT_EQ(ragdoll->velocitynum, 200);
    Ref<GameObject> bullet = PlaceBullet(r, {0, 0, 0});
    UntilGone(r, bullet);
    for (size_t k = 0; k < std::size(cases); ++k) {
        Vec2 v = VelocityOf(*bodies[k]) * 2;  // mass 2: momentum gained
        EXPECT_NEAR(v.x, cases[k].impulse.x, 1e-3f) << cases[k].name;
        EXPECT_NEAR(v.y, cases[k].impulse.y, 1e-3f) << cases[k].name;
    }
    EXPECT_EQ(VelocityOf(part), (Vec2{0, 0}));
    EXPECT_EQ(VelocityOf(holder), (Vec2{0, 0}));
    EXPECT_EQ(wall.transform().Position().x, -4);
    // The strike: threshold 5, the impact sound at the bullet, the mark on
    // the part.
    EXPECT_EQ(ragdoll->velocitynum, Bullet::kStruckThreshold);
    EXPECT_EQ(r.Count("ImpactSound(Clone)"), 1);
    ASSERT_EQ(part.transform().ChildCount(), 1);
    EXPECT_EQ(part.transform().GetChild(0)->gameObject().name, "BloodMark(Clone)");
    EXPECT_EQ(r.Problems(), 0);
}

// Bullets pass through each other, but a blast still finds them: a bullet
// lying 3 units from a strike leaves at 3 x power over its mass.
TEST(Bullet, TheBlastPushesOtherBullets) {
    Range r;
    r.RagdollPart("Chest", {0, 0});
    Ref<GameObject> lying = r.Place(MakeBulletTemplate(), {3, 0, 0});
    r.Frame();
    Ref<GameObject> bullet = PlaceBullet(r, {0, 0, 0});
    UntilGone(r, bullet);
    ASSERT_TRUE(lying);
    EXPECT_NEAR(VelocityOf(*lying).x, 3 * Bullet().power / kBulletMass, 0.01f);
    EXPECT_EQ(VelocityOf(*lying).y, 0);
}

TEST(Bullet, TheSandboxsBulletsBlastGently) {
    Range r;
    Ref<GameObject> b = r.Place(MakeBulletTemplate(), {0, 0, 0});
    EXPECT_EQ(Bullet().power, 15);
    EXPECT_EQ(b->GetComponent<Bullet>()->power, kBulletPower);
    EXPECT_EQ(b->GetComponent<Bullet>()->radius, 10);
}

TEST(Bullet, PassesEverythingButRagdollPartsWithoutBlasting) {
    Range r;
    GameObject& prop = r.Ball("Prop", {0, 0}, 0.3f, 1, "Object", true);
    GameObject& probe = r.Ball("Probe", {5, 0});
    r.Frame();
    Ref<GameObject> bullet = PlaceBullet(r, {0, 0, 0});
    r.Frames(10);
    EXPECT_TRUE(bullet);
    EXPECT_EQ(VelocityOf(probe), (Vec2{0, 0}));
    EXPECT_EQ(prop.transform().ChildCount(), 0);
    EXPECT_EQ(r.Count("ImpactSound(Clone)"), 0);
}

TEST(Bullet, TwoPartsStruckInOneStepEachGetAllOfIt) {
    Range r;
    Balance* ragdoll = nullptr;
    GameObject& arm = r.RagdollPart("Arm", {-0.2f, 0}, 0.3f, true, &ragdoll);
    GameObject& leg = r.Ball("Leg", {0.2f, 0}, 0.3f, 1, "Player", true, arm.transform().Parent());
    GameObject& probe = r.Ball("Probe", {4, 0}, 0.5f, 1);
    r.Frame();
    Ref<GameObject> bullet = PlaceBullet(r, {0, 0, 0});
    r.Frame();  // the first step: both contacts begin
    ASSERT_FALSE(bullet);
    EXPECT_NEAR(VelocityOf(probe).x, 2 * 4 * 15, 1e-3f);  // two blasts
    EXPECT_EQ(r.Count("ImpactSound(Clone)"), 2);
    EXPECT_EQ(arm.transform().ChildCount(), 1);
    EXPECT_EQ(leg.transform().ChildCount(), 1);
    EXPECT_EQ(ragdoll->velocitynum, Bullet::kStruckThreshold);
}

TEST(Bullet, APartOfNoRagdollIsMarkedAndBlastedButHasNoThresholdToLower) {
    Range r;
    GameObject& stray = r.Ball("Stray", {0, 0}, 0.3f, 1, "Player", true);
    GameObject& probe = r.Ball("Probe", {-3, 0});
    r.Frame();
    Ref<GameObject> bullet = PlaceBullet(r, {0, 0, 0});
    r.Frame();
    ASSERT_FALSE(bullet);
    EXPECT_NEAR(VelocityOf(probe).x, -45, 1e-3f);
    EXPECT_EQ(stray.transform().ChildCount(), 1);
    EXPECT_EQ(r.Count("ImpactSound(Clone)"), 1);
    EXPECT_EQ(r.Problems(), 0);
}

TEST(Bullet, ABlastThatCannotGoOffSaysSoOnceAndPushesNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float powers[] = {nan, std::numeric_limits<float>::infinity()};
    for (float power : powers) {
        SCOPED_TRACE(power);
        Range r;
        Balance* ragdoll = nullptr;
        GameObject& arm = r.RagdollPart("Arm", {-0.2f, 0}, 0.3f, true, &ragdoll);
        r.Ball("Leg", {0.2f, 0}, 0.3f, 1, "Player", true, arm.transform().Parent());
        GameObject& probe = r.Ball("Probe", {4, 0});
        r.Frame();
        Ref<GameObject> b = PlaceBullet(r, {0, 0, 0});
        b->GetComponent<Bullet>()->power = power;
        r.Frame();  // two parts struck: two blasts, one line
        ASSERT_FALSE(b);
        Vec2 v = VelocityOf(probe);
        EXPECT_EQ(v, (Vec2{0, 0}));
        ASSERT_EQ(r.Errors(), 1);
        EXPECT_EQ(r.FirstError(), "Bullet on Bullet(Clone): a blast of power " + FloatText(power) +
                                      " and radius 10 cannot go off; it pushes nothing");
        EXPECT_EQ(r.log.CountLevel(LogLevel::Warning), 0);          // no body was refused a push
        EXPECT_EQ(ragdoll->velocitynum, Bullet::kStruckThreshold);  // the rest of the strike
        r.Seconds(1);
        EXPECT_EQ(r.Errors(), 1);
    }
}

// Marks stay on the part they strike, but a part keeps only its newest
// eight: twenty guns firing into six figures for an hour would otherwise
// pile up thousands of objects, all drawn every frame. Strikes one a frame
// and two in one frame alike.
TEST(Bullet, APartKeepsItsNewestMarks) {
    Range r;
    GameObject& arm = r.RagdollPart("Arm", {0, 0}, 0.3f, true);
    r.Frame();
    std::vector<Ref<GameObject>> marks;
    auto strike = [&](int bullets) {
        for (int k = 0; k < bullets; ++k) PlaceBullet(r, {0, 0, 0});
        r.Frame();
        // This frame's marks are the part's last children.
        const auto& children = arm.transform().Children();
        for (size_t k = children.size() - static_cast<size_t>(bullets); k < children.size(); ++k)
            marks.emplace_back(&children[k]->gameObject());
    };
    for (int k = 0; k < 7; ++k) strike(1);
    EXPECT_EQ(arm.transform().ChildCount(), 7);
    strike(1);
    strike(2);
    r.Frame();
    for (int k = 0; k < 5; ++k) strike(1);
    r.Frame();
    ASSERT_EQ(marks.size(), 15u);
    EXPECT_EQ(arm.transform().ChildCount(), kMarksPerPart);
    for (size_t k = 0; k < marks.size(); ++k)
        EXPECT_EQ(static_cast<bool>(marks[k]), k >= marks.size() - kMarksPerPart) << "mark " << k;
    for (Transform* child : arm.transform().Children())
        EXPECT_EQ(child->gameObject().name, "BloodMark(Clone)");
    EXPECT_EQ(r.Problems(), 0);
}

}  // namespace
}  // namespace fy::weapons_test
