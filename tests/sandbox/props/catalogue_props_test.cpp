// The catalogue's props that do more than lie about: the breakable crate
// and barrel, the powder keg's blast and the balloon's lift, each through
// the real sandbox scene.
#include <gtest/gtest.h>

#include <set>

#include "sandbox/props/breakable.h"
#include "sandbox/props/floater.h"
#include "support/catalogue_rig.h"

namespace fy::sandbox_test {
namespace {

// The lines an idle yard logs every frame (the hand's own); the new things
// add none of their own.
void ExpectOnlyIdleLinesSince(const CatalogueRig& rig, size_t from) {
    const std::set<std::string> idle = {"0 yikes", "True", "False"};
    for (size_t k = from; k < rig.game.log.entries.size(); ++k)
        EXPECT_TRUE(idle.count(rig.game.log.entries[k].text)) << rig.game.log.entries[k].text;
}

TEST(Breakable, ADropFromTheSpawnPointLeavesItWhole) {
    for (const char* name : {"Crate", "Barrel"}) {
        SCOPED_TRACE(name);
        CatalogueRig rig;
        Ref<GameObject> thing = &rig.Put(name, {0, 6});
        rig.game.Seconds(2);
        ASSERT_TRUE(thing);
        EXPECT_FALSE(thing->GetComponent<Breakable>()->broken);
        EXPECT_EQ(rig.Count("Splinter(Clone)"), 0);
    }
}

TEST(Breakable, AHardStrikeBurstsItIntoPiecesThatAClearTakes) {
    for (const char* name : {"Crate", "Barrel"}) {
        SCOPED_TRACE(name);
        CatalogueRig rig;
        Ref<GameObject> thing = &rig.Put(name, {0, 0.5f});
        rig.game.Seconds(0.5f);
        ASSERT_TRUE(thing);
        const size_t from = rig.LogLines();
        // A steel ball thrown at it, as a player flings one.
        GameObject& ball = rig.Put("SteelBall", {-3, 0.5f});
        rig.BodyOf(ball).SetVelocity({25, 0});
        rig.game.Seconds(0.5f);
        EXPECT_FALSE(thing);
        const Breakable defaults;
        EXPECT_EQ(rig.Count("Splinter(Clone)"), defaults.pieceCount);
        for (Transform* t : rig.game.trash().Children()) {
            if (t->gameObject().name == "Splinter(Clone)") {
                EXPECT_NE(t->gameObject().GetComponent<Rigidbody2D>(), nullptr);
            }
        }
        ExpectOnlyIdleLinesSince(rig, from);
        // The pieces lie beneath the container: a clear takes them.
        ASSERT_EQ(rig.game.Play("button TakeOutTheTrash\nframes 2\n"), 0);
        EXPECT_EQ(rig.Count("Splinter(Clone)"), 0);
        EXPECT_EQ(rig.game.Problems(), 0);
    }
}

TEST(Breakable, ItsPiecesClearThemselvesSoonAfter) {
    CatalogueRig rig;
    Ref<GameObject> crate = &rig.Put("Crate", {0, 0.5f});
    rig.game.Seconds(0.3f);
    rig.BodyOf(rig.Put("SteelBall", {-3, 0.5f})).SetVelocity({25, 0});
    rig.game.Seconds(0.5f);
    ASSERT_FALSE(crate);
    ASSERT_GT(rig.Count("Splinter(Clone)"), 0);
    rig.game.Seconds(5);
    EXPECT_EQ(rig.Count("Splinter(Clone)"), 0);
}

TEST(StrikeBlast, AHardStrikeSetsTheKegOffAndPushesWhatIsNear) {
    CatalogueRig rig;
    Ref<GameObject> keg = &rig.Put("PowderKeg", {0, 0.5f});
    GameObject& brick = rig.Put("Brick", {2.5f, 0.2f});
    rig.game.Seconds(0.5f);
    ASSERT_TRUE(keg);
    EXPECT_LT(rig.BodyOf(brick).velocity().Magnitude(), 0.1f);
    const size_t from = rig.LogLines();
    rig.BodyOf(rig.Put("SteelBall", {-3, 0.5f})).SetVelocity({25, 0});
    rig.game.Seconds(0.4f);
    EXPECT_FALSE(keg);
    EXPECT_EQ(rig.Count("Explosion(Clone)"), 1);
    // Pushed away from where the keg stood, as a bomb pushes.
    EXPECT_GT(rig.BodyOf(brick).position().x, 2.6f);
    ExpectOnlyIdleLinesSince(rig, from);
    EXPECT_EQ(rig.game.Problems(), 0);
}

TEST(StrikeBlast, ADropFromTheSpawnPointLeavesItUnspentAndItGoesOffOnce) {
    CatalogueRig rig;
    GameObject& keg = rig.Put("PowderKeg", {0, 6});
    rig.game.Seconds(2);
    StrikeBlast& blast = *keg.GetComponent<StrikeBlast>();
    EXPECT_FALSE(blast.blown);
    blast.Blow();
    blast.Blow();
    rig.game.Seconds(0.1f);
    EXPECT_EQ(rig.Count("Explosion(Clone)"), 1);
    EXPECT_EQ(rig.Count("PowderKeg(Clone)"), 0);
}

TEST(Floater, TheBalloonRisesSteadilyAndPopsAboveItsHeight) {
    CatalogueRig rig;
    Ref<GameObject> balloon = &rig.Put("Balloon", {0, 2});
    Floater& floater = *balloon->GetComponent<Floater>();
    rig.game.Seconds(1);
    ASSERT_TRUE(balloon);
    const float y1 = rig.BodyOf(*balloon).position().y;
    rig.game.Seconds(1);
    const float y2 = rig.BodyOf(*balloon).position().y;
    EXPECT_GT(y1, 2.5f);
    EXPECT_GT(y2, y1 + 0.5f);                         // still rising
    EXPECT_LT(rig.BodyOf(*balloon).velocity().y, 8);  // held back by the air
    floater.popHeight = y2 + 1;
    rig.game.Seconds(3);
    EXPECT_FALSE(balloon);
    EXPECT_EQ(rig.game.Problems(), 0);
}

TEST(Floater, WithoutLiftItFallsAsAnythingElse) {
    CatalogueRig rig;
    GameObject& balloon = rig.Put("Balloon", {0, 4});
    balloon.GetComponent<Floater>()->lift = 0;
    rig.game.Seconds(3);
    EXPECT_LT(rig.BodyOf(balloon).position().y, 1);
}

}  // namespace
}  // namespace fy::sandbox_test
