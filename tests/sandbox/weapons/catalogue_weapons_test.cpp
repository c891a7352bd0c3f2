// The catalogue's weapons: the spikes that stab what falls on them, the
// burst gun, and the training dummy that takes their hits without health
// to lose.
#include <gtest/gtest.h>

#include "common/randomname.h"
#include "sandbox/ragdoll/balance.h"
#include "sandbox/weapons/burst_gun.h"
#include "sandbox/weapons/spike.h"
#include "support/catalogue_rig.h"

namespace fy::sandbox_test {
namespace {

struct Figure {
    Ref<GameObject> root;
    Balance& balance() { return *root->GetComponent<Balance>(); }
    int Marks() {
        int n = 0;
        for (Transform* part : root->transform().Children())
            for (Transform* c : part->Children()) n += c->gameObject().name == "BloodMark(Clone)";
        return n;
    }
};

Figure DropFigure(CatalogueRig& rig, Vec2 at) {
    GameObject* g = rig.scene().Instantiate(*rig.game.ui().RagdollBananaright, {at.x, at.y, 0}, 0,
                                            &rig.game.trash());
    return {g};
}

TEST(Spike, AFigureFallingOnTheSpikesIsStabbed) {
    CatalogueRig rig;
    GameObject& spikes = rig.Put("Spikes", {0, 0.1f});
    rig.game.Seconds(0.5f);
    Figure f = DropFigure(rig, {0, 6});
    rig.game.Seconds(2);
    ASSERT_TRUE(f.root);
    Spike& spike = *spikes.GetComponent<Spike>();
    EXPECT_TRUE(spike.stabbed);
    EXPECT_TRUE(spike.soundPlayed);
    EXPECT_LE(f.balance().playerhealth, 100 - Spike::kStabDamage);
    EXPECT_EQ((100 - f.balance().playerhealth) % Spike::kStabDamage, 0);
    EXPECT_GT(f.Marks(), 0);
    EXPECT_EQ(rig.Count("StabSound(Clone)"), 1);
}

TEST(Spike, WhatMeetsItSlowlyOrIsNoFigureIsNotStabbed) {
    CatalogueRig rig;
    GameObject& spikes = rig.Put("Spikes", {0, 0.1f});
    rig.game.Seconds(0.5f);
    // A brick dropped hard onto the teeth: no figure, no stab.
    rig.Put("Brick", {0.2f, 4});
    // A figure standing beside the spikes, which are then slid slowly into
    // its legs.
    Figure f = DropFigure(rig, {-1.5f, 2.9f});
    rig.game.Seconds(1.5f);
    const float figureX = f.root->transform().GetChild(0)->Position().x;
    for (int k = 0; k < 60; ++k) {
        rig.BodyOf(spikes).SetVelocity({-1.5f, 0});
        rig.game.e->Tick();
    }
    rig.game.Seconds(0.5f);
    // It was met: the figure was pushed along or toppled.
    const float moved = std::fabs(f.root->transform().GetChild(0)->Position().x - figureX);
    EXPECT_GT(moved, 0.2f);
    EXPECT_FALSE(spikes.GetComponent<Spike>()->stabbed);
    EXPECT_EQ(f.balance().playerhealth, 100);
    EXPECT_EQ(f.Marks(), 0);
}

TEST(BurstGun, FiresBurstsOfItsShotsWithAPauseBetween) {
    CatalogueRig rig;
    GameObject& gun = rig.Put("BurstGun", {0, 0.3f});
    BurstGun& burst = *gun.GetComponent<BurstGun>();
    ASSERT_EQ(burst.shots, 3);
    // t counts from the gun's start (the frame after it was put).
    rig.game.e->Tick();
    const float start = rig.game.e->time();
    auto firedAt = [&](float t) {
        rig.game.Seconds(t - (rig.game.e->time() - start));
        return burst.fired;
    };
    EXPECT_EQ(firedAt(0.95f), 0);
    EXPECT_EQ(firedAt(1.02f), 1);
    EXPECT_EQ(firedAt(1.27f), 3);
    const float nextBurst = 1.0f + 2 * burst.spacing + burst.period;
    EXPECT_EQ(firedAt(nextBurst - 0.05f), 3);
    EXPECT_EQ(firedAt(nextBurst + 0.27f), 6);
    EXPECT_EQ(rig.game.Problems(), 0);
}

TEST(BurstGun, ShootsTheWayItFacesAndTakesANameOfItsOwn) {
    for (bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "mirrored" : "plain");
        CatalogueRig rig;
        GameObject& gun = rig.Put("BurstGun", {0, 0.3f}, mirrored);
        EXPECT_EQ(gun.tag, "Gun");
        EXPECT_NE(gun.GetComponent<Randomname>(), nullptr);
        rig.game.e->Tick();
        gun.GetComponent<BurstGun>()->Shoot();
        rig.game.e->Tick();
        GameObject* bullet = nullptr;
        for (GameObject* o : rig.scene().AllObjects())
            if (o->name == "Bullet(Clone)") bullet = o;
        ASSERT_NE(bullet, nullptr);
        const float vx = bullet->GetComponent<Rigidbody2D>()->velocity().x;
        EXPECT_GT(std::fabs(vx), 50);
        EXPECT_EQ(vx < 0, mirrored) << vx;
    }
}

TEST(Dummy, BulletsBurstOnItAndMarkItWithNoHealthToLose) {
    CatalogueRig rig;
    GameObject& dummy = rig.Put("Dummy", {2, 0.65f});
    // A pistol on the ground to its left, facing it.
    GameObject* gun =
        rig.scene().Instantiate(*rig.game.ui().RealGunR, {-2, 0.3f, 0}, 0, &rig.game.trash());
    ASSERT_NE(gun, nullptr);
    rig.game.Seconds(1.8f);
    int marks = 0;
    for (Transform* c : dummy.transform().Children())
        marks += c->gameObject().name == "BloodMark(Clone)";
    EXPECT_GT(marks, 0);
    EXPECT_EQ(dummy.tag, "Player");
    EXPECT_EQ(rig.game.Problems(), 0);
}

}  // namespace
}  // namespace fy::sandbox_test
