// The guns through the frame loop: when the real templates fire (first shot,
// period), which way and how fast, how long a bullet lives, the sound and
// the flash of each shot, bullets bouncing off what is not a ragdoll and
// never passing through a wall or a limb, and the template faults that are
// reported once.
#include "sandbox/weapons/gun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/view/particles.h"
#include "sandbox/props/templates.h"
#include "sandbox/weapons/bullet.h"
#include "sandbox/weapons/weapon_effects.h"
#include "weapons_range.h"

namespace fy::weapons_test {
namespace {

struct Shot {
    Ref<GameObject> bullet;
    float fired;  // seconds after the gun started
    float gone = -1;
};

// Runs `seconds` of a gun's life, noting each bullet's first and last frame.
std::vector<Shot> Watch(Range& r, float start, float seconds) {
    std::vector<Shot> shots;
    const float until = r.time() + seconds;
    while (r.time() + 1e-4f < until) {
        r.Frame();
        for (Shot& s : shots)
            if (s.gone < 0 && !s.bullet) s.gone = r.time() - start;
        for (GameObject* g : r.scene().AllObjects())
            if (g->name == "Bullet(Clone)") {
                bool known = false;
                for (const Shot& s : shots) known = known || s.bullet == g;
                if (!known) shots.push_back({g, r.time() - start});
            }
    }
    return shots;
}

struct GunCase {
    const char* name;
    Facing facing;
    const char* behaviour;
    float turn;    // degrees the gun is turned
    Vec2 heading;  // where its bullets must go
};

TEST(Gun, FiresFromOneSecondEveryHalfSecondAlongItsFirePointsAxis) {
    const GunCase cases[] = {
        {"RealGunR", Facing::Right, "Gun", 0, {1, 0}},
        {"RealGunL", Facing::Left, "Gunl", 0, {-1, 0}},
        {"RealGunR", Facing::Right, "Gun", 90, {0, 1}},
        {"RealGunL", Facing::Left, "Gunl", 90, {0, -1}},
    };
    const float frame = 1.f / 60;
    for (const GunCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " turned " + std::to_string(c.turn));
        Range r;
        GameObject* gun = r.Place(MakeGunTemplate(c.name, c.facing), {0, 0, 0}, c.turn);
        r.Frame();  // starts
        const float start = r.time();
        ASSERT_EQ(gun->GetComponents<GunBase>().size(), 1u);
        EXPECT_STREQ(gun->GetComponent<GunBase>()->ClassName(), c.behaviour);
        // The fire point faces the gun's way: a left gun's points right
        // and it fires to the left all the same.
        Transform* fire = gun->GetComponent<GunBase>()->BulletFirePos.get();
        ASSERT_NE(fire, nullptr);
        EXPECT_NEAR(fire->Rotation(), c.turn, 1e-4f);

        std::vector<Shot> shots = Watch(r, start, 0.98f);
        EXPECT_TRUE(shots.empty());
        EXPECT_EQ(r.Count("ShotSound(Clone)"), 0);
        shots = Watch(r, start, 6.5f);
        ASSERT_GE(shots.size(), 11u);
        for (size_t k = 0; k < shots.size(); ++k) {
            // Seen in the frame it is fired (the timer runs after the
            // frame's steps), gone 3 s after its start the next frame.
            EXPECT_NEAR(shots[k].fired, 1.0f + 0.5f * static_cast<float>(k), frame * 1.01f) << k;
            if (shots[k].gone > 0) {
                EXPECT_NEAR(shots[k].gone - shots[k].fired, 3.0f, 2 * frame * 1.01f) << k;
            }
        }
        EXPECT_EQ(r.Count("Bullet(Clone)"), 6);  // six of one gun's bullets live at a time
        EXPECT_GE(r.Count("ShotSound(Clone)"), 6);

        // A bullet's speed is the kick over its mass, along the heading.
        GameObject* last = shots.back().bullet.get();
        ASSERT_NE(last, nullptr);
        r.Frame();
        Vec2 v = VelocityOf(*last);
        EXPECT_NEAR(v.x, c.heading.x * 100, 0.05f);
        EXPECT_NEAR(v.y, c.heading.y * 100, 0.05f);
        EXPECT_EQ(r.Problems(), 0);
    }
}

TEST(Gun, EachShotSoundsAndFlashesAtTheMuzzle) {
    Range r;
    GameObject* gun = r.Place(MakeGunTemplate("RealGunR", Facing::Right), {2, 1, 0});
    r.Frame();
    GunBase* g = gun->GetComponent<GunBase>();
    ParticleSystem* flash = g->Wow.get();
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(&flash->transform(), g->BulletFirePos.get());
    r.Seconds(0.95f);
    EXPECT_FALSE(flash->IsPlaying());
    r.Seconds(0.1f);
    EXPECT_TRUE(flash->IsPlaying());
    EXPECT_EQ(r.Count("ShotSound(Clone)"), 1);
    GameObject* sound = r.First("ShotSound(Clone)");
    EXPECT_NEAR(sound->transform().Position().x, 2, 1e-4f);  // at the gun itself
    // The flash is thrown forward out of the muzzle.
    for (const ParticleSystem::Particle& p : flash->particles()) EXPECT_GT(p.velocity.x, 0);
    r.Seconds(0.2f);
    EXPECT_FALSE(flash->IsPlaying());  // a flash, not a flame
}

struct ObstacleCase {
    const char* what;
    bool limb;    // a ragdoll's limb (dynamic, tagged "Player") or a wall
    float speed;  // units/s
};

// A bullet sent at a thin wall comes back off it; one sent at a thin limb
// strikes it. Neither passes through, however fast.
TEST(Bullet, NeverPassesThroughAThinWallOrALimbAndBouncesOffWalls) {
    const ObstacleCase cases[] = {
        {"wall", false, 100}, {"wall", false, 300}, {"limb", true, 100}, {"limb", true, 300}};
    for (const ObstacleCase& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(c.speed));
        Range r;
        GameObject& obstacle = r.scene().CreateObject(c.what);
        obstacle.transform().SetPosition({3, 0, 0});
        obstacle.tag = c.limb ? "Player" : "Walls";
        auto& body = obstacle.AddComponent<Rigidbody2D>();
        body.bodyType = c.limb ? Rigidbody2D::BodyType::Dynamic : Rigidbody2D::BodyType::Static;
        body.mass = 0.3f;
        auto& capsule = obstacle.AddComponent<CapsuleCollider2D>();
        capsule.size = {0.1f, 1.0f};
        Ref<GameObject> bullet = r.Place(MakeBulletTemplate(), {0, 0.2f, 0});
        r.Frame();
        bullet->GetComponent<Rigidbody2D>()->SetVelocity({c.speed, 0});
        float farthest = 0;
        for (int k = 0; k < 60 && bullet; ++k) {
            r.Frame();
            if (bullet) farthest = std::max(farthest, bullet->transform().Position().x);
        }
        if (c.limb) {
            EXPECT_FALSE(bullet) << "the strike removes the bullet";
            EXPECT_EQ(r.Count("BloodMark(Clone)"), 1);
            EXPECT_EQ(obstacle.transform().ChildCount(), 1);
        } else {
            ASSERT_TRUE(bullet);
            EXPECT_LT(farthest, 3);
            EXPECT_LT(VelocityOf(*bullet).x, 0);  // on its way back
            EXPECT_FALSE(bullet->GetComponent<Bullet>()->Thing);
        }
    }
}

TEST(Bullet, BouncesAboutUnderPhysicsAndIsGoneThreeSecondsAfterItStarts) {
    Range r({.gravity = true, .build = [](Scene& s) {
                 GameObject& ground = s.CreateObject("Ground");
                 ground.transform().SetPosition({0, -3, 0});
                 ground.tag = "Walls";
                 ground.AddComponent<Rigidbody2D>().bodyType = Rigidbody2D::BodyType::Static;
                 ground.AddComponent<BoxCollider2D>().size = {40, 1};
                 GameObject& prop = s.CreateObject("Prop");
                 prop.transform().SetPosition({4, -1.5f, 0});
                 prop.tag = "Object";
                 prop.AddComponent<Rigidbody2D>().mass = 2;
                 prop.AddComponent<BoxCollider2D>().size = {1, 2};
             }});
    Ref<GameObject> bullet = r.Place(MakeBulletTemplate(), {0, -1.5f, 0});
    r.Frame();
    const float start = r.time();
    bullet->GetComponent<Rigidbody2D>()->SetVelocity({100, -20});
    int reversals = 0;
    float lastVx = 100, lastVy = -20;
    while (bullet && r.time() - start < 3.5f) {
        Vec2 v = VelocityOf(*bullet);
        reversals += (v.x * lastVx < 0) + (v.y * lastVy < 0);
        lastVx = v.x;
        lastVy = v.y;
        r.Frame();
    }
    EXPECT_GE(reversals, 2);  // off the floor and off the prop
    EXPECT_NEAR(r.time() - start, Bullet::kLifetime, 1.f / 60 + 1e-3f);
    EXPECT_EQ(r.Problems(), 0);
}

// Two slow bullets sent at each other pass through each other; the same
// bullet sent at a ball of a bullet's size and mass on the default layer
// comes back off it.
TEST(Bullet, PassesThroughOtherBulletsButNotThroughWhatIsLikeThem) {
    for (bool bullets : {true, false}) {
        SCOPED_TRACE(bullets ? "two bullets" : "a bullet and a ball");
        Range r;
        Ref<GameObject> a = r.Place(MakeBulletTemplate(), {-1, 0, 0});
        Ref<GameObject> b =
            bullets ? r.Place(MakeBulletTemplate(), {1, 0, 0})
                    : Ref<GameObject>(&r.Ball("Ball", {1, 0}, kBulletRadius, kBulletMass));
        r.Frame();
        // 4 units/s between them: a step closes less than their width.
        a->GetComponent<Rigidbody2D>()->SetVelocity({2, 0});
        b->GetComponent<Rigidbody2D>()->SetVelocity({-2, 0});
        r.Seconds(1);
        ASSERT_TRUE(a && b);
        if (bullets) {
            EXPECT_NEAR(a->transform().Position().x, 1, 0.05f);
            EXPECT_NEAR(b->transform().Position().x, -1, 0.05f);
            EXPECT_EQ(VelocityOf(*a), (Vec2{2, 0}));
        } else {
            EXPECT_LT(a->transform().Position().x, 0);
            EXPECT_LT(VelocityOf(*a).x, 0);  // on its way back
        }
    }
}

TEST(Gun, ATemplateWithoutAFirePointSaysSoOnceAndFiresNothing) {
    TemplateRef broken = MakeTemplate("BrokenGun", [](GameObject& g) {
        g.AddComponent<Rigidbody2D>();
        g.AddComponent<BoxCollider2D>();
        auto& gun = g.AddComponent<Gun>();
        gun.Bullet = MakeBulletTemplate();
        gun.Audi = MakeSoundObjectTemplate("ShotSound", {"gunshot"});
    });
    Range r;
    r.Place(broken, {0, 0, 0});
    r.Seconds(4);
    EXPECT_EQ(r.Count("Bullet(Clone)"), 0);
    EXPECT_EQ(r.Count("ShotSound(Clone)"), 0);
    ASSERT_EQ(r.Errors(), 1);
    EXPECT_EQ(r.FirstError(),
              "Gun on BrokenGun(Clone): no fire point (BulletFirePos); it fires nothing");
}

TEST(Gun, ABulletWithoutABodySaysSoOnceAndTheGunGoesOn) {
    TemplateRef still = MakeTemplate("Bullet", [](GameObject& g) { g.AddComponent<Bullet>(); });
    TemplateRef gunT = MakeTemplate("OddGun", [&](GameObject& g) {
        g.AddComponent<Rigidbody2D>();
        g.AddComponent<BoxCollider2D>();
        GameObject& fire = g.scene().CreateObject("FirePos", &g.transform());
        auto& gun = g.AddComponent<Gunl>();
        gun.Bullet = still;
        gun.BulletFirePos = &fire.transform();
    });
    Range r;
    r.Place(gunT, {0, 0, 0});
    r.Seconds(2.6f);
    EXPECT_EQ(r.Count("Bullet(Clone)"), 4);  // spawned where they are, unmoved
    ASSERT_EQ(r.Errors(), 1);
    EXPECT_EQ(r.FirstError(),
              "Gunl on OddGun(Clone): its bullet Bullet(Clone) has no rigid body to fire; it stays "
              "where it is");
}

}  // namespace
}  // namespace fy::weapons_test
