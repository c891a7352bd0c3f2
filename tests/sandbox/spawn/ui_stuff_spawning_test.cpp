// The spawn actions: placement, scale, mirroring and parent of every member
// in both orientations, the ragdoll limit, the bomb's lifetime, and the
// references a scene may leave empty.
#include <gtest/gtest.h>

#include "spawn_rig.h"

namespace fy::spawn_test {
namespace {

// One expected result per spawn action. The tests press the action by its string and compare the
// clone with the rest of the row, so a new spawn action needs a row in the table below to be
// covered.
struct Member {
    const char* action;
    const char* template1;  // orientation 1
    const char* template2;  // orientation 2
    // True expects a scale of {1.5, 1.5, 1} whatever the template has; false expects
    // kTemplateScale unchanged.
    bool controllerScale;   // else the template's own
    // Compared with the orientation under test: a 2 negates the expected x in orientation 2 and
    // leaves it positive in 1, while 0 matches neither.
    int mirroredIn;         // 0 = never
};

// The first two rows name a different template for each orientation. Two tests below also depend
// on the contents: BananaHuman appears once, which gives their ragdoll count of 1, and Tables is
// the one template expected under an unknown orientation.
const Member kMembers[] = {
    {"BananaHuman", "RagdollBananaright", "RagdollBananaleft", false, 0},
    {"GunnoObj", "RealGunL", "RealGunR", false, 0},
    {"CarBoi", "CarBoii", "CarBoii", true, 2},
    {"VanBoi", "VanBoii", "VanBoii", true, 2},
    {"Woodd", "Wood", "Wood", true, 1},
    {"Knofe", "Knifes", "Knifes", true, 1},
    {"Bamb", "Bombs", "Bombs", true, 1},
    {"Table", "Tables", "Tables", false, 0},
    {"BananaRealOne", "RealBanana", "RealBanana", true, 2},
    {"MusicDropp", "MusicDropper", "MusicDropper", true, 2},
    {"BasketBalll", "BasketBall", "BasketBall", true, 2},
};

// Uses EXPECT rather than ASSERT, so a wrong x does not hide a wrong y or z; the label tells which
// row of a loop failed.
void ExpectVec(Vec3 a, Vec3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

TEST(Spawning, EveryMemberLandsAtTheSpawnPointInTheContainerWithTheTablesScale) {
    // Orientation 2 comes first because a new rig starts there; orientation 1 is reached through
    // one press of Rechanger. Each row gets its own rig, so exactly one clone can be expected.
    for (int orientation : {2, 1}) {
        for (const Member& m : kMembers) {
            Rig rig;
            if (orientation == 1) rig.Press("Rechanger");
            ASSERT_EQ(rig.ui->rescaleobj, orientation);
            rig.Press(m.action);
            std::string what =
                std::string(m.action) + " in orientation " + std::to_string(orientation);
            auto spawned = rig.Spawned();
            ASSERT_EQ(spawned.size(), 1u) << what;
            GameObject& g = *spawned[0];
            EXPECT_EQ(g.name, std::string(orientation == 1 ? m.template1 : m.template2) + "(Clone)")
                << what;
            ExpectVec(g.transform().Position(), rig.ui->CamPos->Position(), what);
            EXPECT_NEAR(g.transform().Rotation(), 0, 1e-4f) << what;
            // Worked example: CarBoi uses the controller's scale and mirrors in 2, so it must
            // measure {-1.5, 1.5, 1} there and {1.5, 1.5, 1} in orientation 1.
            Vec3 s = m.controllerScale ? Vec3{1.5f, 1.5f, 1} : kTemplateScale;
            if (m.mirroredIn == orientation) s.x = -s.x;
            ExpectVec(g.transform().LocalScale(), s, what);
            ASSERT_EQ(g.transform().ChildCount(), 1) << what;  // the recipe's tree came along
        }
    }
}

TEST(Spawning, DirectlyInTheContainerKeepsTheGivenScaleAndFromTheTopKeepsWorldSize) {
    // With a container of scale 2 the two ways of arriving differ.
    RigOptions o;
    // With a container of scale 1, local and world scale would be equal and both routes would pass
    // the same check.
    o.trashScale = {2, 2, 1};
    Rig rig(o);
    rig.Press("CarBoi");  // orientation 2: made at the top level, mirrored
    rig.Press("Rechanger");
    rig.Press("CarBoi");  // orientation 1: made inside the container
    auto spawned = rig.Spawned();
    ASSERT_EQ(spawned.size(), 2u);
    // Keeping the world size on entering the container divides by its scale: -1.5 / 2 = -0.75 and
    // 1.5 / 2 = 0.75. The clone made inside keeps 1.5 as its local scale, so it looks twice as
    // large.
    ExpectVec(spawned[0]->transform().LocalScale(), {-0.75f, 0.75f, 1}, "from the top");
    ExpectVec(spawned[1]->transform().LocalScale(), {1.5f, 1.5f, 1}, "directly");
    ExpectVec(spawned[0]->transform().Position(), spawned[1]->transform().Position(), "same point");
}

TEST(Spawning, SamePressTwiceGivesTheSamePointAndNothingRandom) {
    Rig rig;
    rig.Press("Woodd");
    // Puts the second press in a later frame, so a placement that varied with time would show as
    // well.
    rig.engine.Tick();
    rig.Press("Woodd");
    auto spawned = rig.Spawned();
    ASSERT_EQ(spawned.size(), 2u);
    ExpectVec(spawned[0]->transform().Position(), spawned[1]->transform().Position(), "wood");
}

TEST(Spawning, RagdollLimitCountsRequestsAndAClearAllowsSixMore) {
    Rig rig;
    rig.Press("Rechanger");  // orientation 1
    // The seventh press is counted but makes nothing, hence amount 7 beside six clones. The
    // counter tracks requests, not living ragdolls.
    for (int k = 0; k < 7; ++k) rig.Press("BananaHuman");
    EXPECT_EQ(rig.ui->amount, 7);
    EXPECT_EQ(rig.Spawned().size(), 6u);
    for (GameObject* g : rig.Spawned()) EXPECT_EQ(g->name, "RagdollBananaright(Clone)");
    EXPECT_TRUE(rig.ui->instantiatelimit);

    rig.Press("TakeOutTheTrash");
    // The counter drops to 0 at once, while the clones go with the following tick; both must be
    // done before the next six can be counted on their own.
    EXPECT_EQ(rig.ui->amount, 0);
    rig.engine.Tick();
    EXPECT_TRUE(rig.Spawned().empty());
    for (int k = 0; k < 6; ++k) rig.Press("BananaHuman");
    EXPECT_EQ(rig.ui->amount, 6);
    EXPECT_EQ(rig.Spawned().size(), 6u);
}

TEST(Spawning, RagdollLimitSpansBothOrientations) {
    Rig rig;
    rig.Press("Rechanger");  // orientation 1
    for (int k = 0; k < 4; ++k) rig.Press("BananaHuman");
    rig.Press("Rechanger");  // orientation 2
    // Four presses are already used, so two of these three still fit under six and the last is
    // refused: 4 right, 2 left, amount 7.
    for (int k = 0; k < 3; ++k) rig.Press("BananaHuman");
    int right = 0, left = 0;
    for (GameObject* g : rig.Spawned()) {
        // The comparison adds 1 when the name matches and 0 otherwise.
        right += g->name == "RagdollBananaright(Clone)";
        left += g->name == "RagdollBananaleft(Clone)";
    }
    EXPECT_EQ(right, 4);
    EXPECT_EQ(left, 2);
    EXPECT_EQ(rig.ui->amount, 7);
}

TEST(Spawning, BombIsGoneThreeSecondsAfterThePressEvenWhenMoved) {
    Rig rig;
    rig.RunSeconds(0.5f);
    // Taken half a second into the run, so a lifetime measured from the scene's start instead of
    // the press would end too early and fail.
    float pressed = rig.engine.time();
    rig.Press("Bamb");
    // The Ref turns false once the object is destroyed, which lets the test watch the bomb after
    // it has left the container and no longer shows in Spawned().
    Ref<GameObject> bomb = rig.Spawned().at(0);
    rig.RunSeconds(1.0f);
    // Dragged off, out of the container.
    bomb->transform().SetParent(nullptr);
    bomb->transform().SetPosition({-20, 40, 0});
    for (;;) {
        rig.engine.Tick();
        // Tested before the assertion, so the frame that reaches the deadline may already have
        // removed the bomb. The small margin keeps summed frame times from missing the deadline by
        // a rounding error.
        if (rig.engine.time() + 1e-4f >= pressed + UIStuff::kBombLifetime) break;
        ASSERT_TRUE(bomb) << "gone early at " << rig.engine.time();
    }
    EXPECT_FALSE(bomb);
}

TEST(Spawning, ClearingTheBombEarlierLeavesNothingBehindForItsTimer) {
    Rig rig;
    rig.Press("Bamb");
    rig.Press("TakeOutTheTrash");
    // Runs past the bomb's three seconds, so its timer comes due when the object is long gone.
    rig.RunSeconds(3.5f);
    EXPECT_TRUE(rig.Spawned().empty());
}

TEST(Spawning, AnOrientationOtherThanOneOrTwoSpawnsOnlyTables) {
    Rig rig;
    // Set directly, since Rechanger moves between 1 and 2.
    rig.ui->rescaleobj = 3;
    for (const Member& m : kMembers) rig.Press(m.action);
    auto spawned = rig.Spawned();
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0]->name, "Tables(Clone)");
    EXPECT_EQ(rig.ui->amount, 1);  // the ragdoll request still counted
}

TEST(Spawning, EmptySpawnPointOrTemplateSpawnsNothingButStillCountsRagdolls) {
    Rig rig;
    // Without a spawn point even Table makes nothing, yet the ragdoll press still raises the
    // counter to 1.
    rig.ui->CamPos = nullptr;
    for (const Member& m : kMembers) rig.Press(m.action);
    EXPECT_TRUE(rig.Spawned().empty());
    EXPECT_EQ(rig.ui->amount, 1);

    Rig rig2;
    rig2.ui->CarBoii = nullptr;
    // The left template is the one that matters here, because the rig is still in orientation 2.
    rig2.ui->RagdollBananaleft = nullptr;
    rig2.Press("CarBoi");
    rig2.Press("BananaHuman");
    EXPECT_TRUE(rig2.Spawned().empty());
    EXPECT_EQ(rig2.ui->amount, 1);
}

TEST(Spawning, WithoutAContainerTheCloneStaysOnTopScaledAndSurvivesTheClear) {
    Rig rig;
    rig.ui->Trash = nullptr;
    size_t before = rig.scene().Roots().size();
    rig.Press("CarBoi");
    ASSERT_EQ(rig.scene().Roots().size(), before + 1);
    // Takes the last root as the new clone, which the count check just above supports by showing
    // that exactly one root was added.
    GameObject& car = rig.scene().Roots().back()->gameObject();
    EXPECT_EQ(car.name, "CarBoii(Clone)");
    ExpectVec(car.transform().LocalScale(), {-1.5f, 1.5f, 1}, "car");
    // A non-zero value that no press produced, so the reset to 0 must come from the clear itself,
    // even with no container to empty.
    rig.ui->amount = 4;
    rig.Press("TakeOutTheTrash");
    EXPECT_EQ(rig.ui->amount, 0);
    rig.engine.Tick();
    // Compares addresses, so a different object with the same name would not pass.
    EXPECT_EQ(rig.Find("CarBoii(Clone)"), &car);
}

}  // namespace
}  // namespace fy::spawn_test
