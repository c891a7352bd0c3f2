// The bomb's grenade through the frame loop: nothing before 2.9 s, then the
// effect, the sound and the blast in that frame, the effect gone five
// seconds later and the bomb left lying; removed before its time it never
// goes off; a power of 0 shows and sounds but pushes nothing; a radius that
// is not a distance is one error line; and the bomb from the menu goes off
// before the menu removes it.
#include "sandbox/weapons/grenade.h"

#include <gtest/gtest.h>

#include <limits>

#include "sandbox/weapons/weapon_effects.h"
#include "sandbox/props/templates.h"
#include "support/headless_game.h"
#include "weapons_range.h"

namespace fy::weapons_test {
namespace {

struct Armed {
    Range r;
    Ref<GameObject> bomb;
    GameObject* near = nullptr;
    GameObject* reaching = nullptr;
    float start = 0;
    explicit Armed(float power = kBombPower, float radius = kBombRadius) {
        // One body well inside the radius, one whose position lies outside
        // while its collider reaches in.
        near = &r.Ball("Near", {2, 0}, 0.3f, 1);
        reaching = &r.Ball("Reaching", {0, kBombRadius + 0.3f}, 0.5f, 1);
        bomb = r.Place(MakeBombTemplate(), {0, 0, 0});
        Grenade* g = bomb->GetComponent<Grenade>();
        g->power = power;
        g->radius = radius;
        r.Frame();  // starts
        start = r.time();
    }
    // Frames until `t` seconds after the grenade started.
    void Until(float t) {
        while (r.time() + 1e-4f < start + t) r.Frame();
    }
};

TEST(Grenade, GoesOffOnceAt2point9SecondsWithItsEffectSoundAndBlast) {
    Armed a;
    ASSERT_NE(a.bomb->GetComponent<Grenade>(), nullptr);
    a.Until(Grenade::kFuse - 0.02f);
    EXPECT_EQ(a.r.Count("Explosion(Clone)"), 0);
    EXPECT_EQ(a.r.Count("ExplosionSound(Clone)"), 0);
    EXPECT_EQ(VelocityOf(*a.near), (Vec2{0, 0}));
    a.Until(Grenade::kFuse + 0.001f);
    ASSERT_EQ(a.r.Count("Explosion(Clone)"), 1);
    EXPECT_EQ(a.r.Count("ExplosionSound(Clone)"), 1);
    GameObject* effect = a.r.First("Explosion(Clone)");
    EXPECT_EQ(effect->transform().Position(), a.bomb->transform().Position());
    EXPECT_EQ(effect->transform().Rotation(), 0);
    // The push, by distance x power: the body reaching in gets the most.
    const Vec2 near = VelocityOf(*a.near), reach = VelocityOf(*a.reaching);
    EXPECT_NEAR(near.x, 2 * kBombPower, 1e-3f);
    EXPECT_NEAR(reach.y, (kBombRadius + 0.3f) * kBombPower, 1e-3f);
    EXPECT_GT(reach.Magnitude(), near.Magnitude());

    a.Until(Grenade::kFuse + Grenade::kEffectLife - 0.05f);
    EXPECT_EQ(a.r.Count("Explosion(Clone)"), 1);
    a.Until(Grenade::kFuse + Grenade::kEffectLife + 0.02f);
    EXPECT_EQ(a.r.Count("Explosion(Clone)"), 0);
    EXPECT_TRUE(a.bomb);                               // it stays, spent
    EXPECT_EQ(a.r.Count("ExplosionSound(Clone)"), 0);  // the sound object cleared itself
    EXPECT_EQ(a.r.Problems(), 0);
}

TEST(Grenade, RemovedBeforeItsTimeItNeverGoesOff) {
    Armed a;
    a.Until(2.8f);
    a.r.scene().Destroy(a.bomb.get());
    a.Until(4);
    EXPECT_EQ(a.r.Count("Explosion(Clone)"), 0);
    EXPECT_EQ(a.r.Count("ExplosionSound(Clone)"), 0);
    EXPECT_EQ(VelocityOf(*a.near), (Vec2{0, 0}));
    EXPECT_EQ(VelocityOf(*a.reaching), (Vec2{0, 0}));
}

TEST(Grenade, WithNoPowerItShowsAndSoundsButPushesNothing) {
    Armed a(0);
    a.Until(3);
    EXPECT_EQ(a.r.Count("Explosion(Clone)"), 1);
    EXPECT_EQ(a.r.Count("ExplosionSound(Clone)"), 1);
    EXPECT_EQ(VelocityOf(*a.near), (Vec2{0, 0}));
    EXPECT_EQ(VelocityOf(*a.reaching), (Vec2{0, 0}));
    EXPECT_EQ(a.r.Problems(), 0);
}

TEST(Grenade, ARadiusThatIsNotADistanceIsOneErrorLineAndTheGameGoesOn) {
    const float radii[] = {-1, std::numeric_limits<float>::quiet_NaN()};
    for (float radius : radii) {
        SCOPED_TRACE(radius);
        Armed a(kBombPower, radius);
        a.Until(4);
        EXPECT_EQ(a.r.Count("Explosion(Clone)"), 1);
        EXPECT_EQ(VelocityOf(*a.near), (Vec2{0, 0}));
        ASSERT_EQ(a.r.Errors(), 1);
        EXPECT_EQ(a.r.FirstError(), "Grenade on Bombs(Clone): a blast of power " +
                                        FloatText(kBombPower) + " and radius " + FloatText(radius) +
                                        " cannot go off; it pushes nothing");
        EXPECT_EQ(a.r.log.CountLevel(LogLevel::Warning), 0);
    }
}

// The spawn menu removes its bomb 3 s after the press; its grenade goes off
// a tenth of a second before that, less the frame in which it starts.
TEST(Grenade, TheMenusBombGoesOffJustBeforeTheMenuTakesItAway) {
    test::HeadlessGame g("SampleScene");
    ASSERT_EQ(g.Play("frames 40\nbutton MenuPanelOpen\nbutton KnifePanelOpen\nbutton Bamb\n"), 0);
    const float pressed = g.e->time();  // a click acts in the frame of its release, the last one
    auto find = [&](const char* name) {
        for (GameObject* o : g.scene().AllObjects())
            if (o->name == name) return o;
        return static_cast<GameObject*>(nullptr);
    };
    Ref<GameObject> bomb = find("Bombs(Clone)");
    ASSERT_TRUE(bomb);
    float blast = -1, gone = -1;
    while (g.e->time() < pressed + 3.5f && gone < 0) {
        g.e->Tick();
        if (blast < 0 && find("Explosion(Clone)")) blast = g.e->time() - pressed;
        if (!bomb) gone = g.e->time() - pressed;
    }
    EXPECT_NEAR(blast, 1.f / 60 + Grenade::kFuse, 1.f / 60 + 1e-3f);
    EXPECT_NEAR(gone, 3, 1.f / 60 + 1e-3f);
    EXPECT_LT(blast, gone);
    EXPECT_EQ(g.log.CountLevel(LogLevel::Error), 0);
}

}  // namespace
}  // namespace fy::weapons_test
