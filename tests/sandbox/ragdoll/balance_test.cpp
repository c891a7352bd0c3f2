// The ragdoll controller on the engine loop: start-up, the order and text of
// its per-step lines, the speed cap and speed damage, the fast-part flag, the
// upright turning, death and its one sound, the thresholds its root's
// contacts write, the layer each number picks, and the faults it reports
// once instead of every step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ragdoll_rig.h"
#include "sandbox/spawn/ui_stuff.h"
#include "sandbox/props/templates.h"

namespace fy::ragdoll_test {
namespace {

// The lines logged by one physics step of a rig whose parts move at
// `speeds` (units/s, straight up) under the given threshold and cap.
struct StepResult {
    std::vector<std::string> lines;
    int health = 0;
    int rose = 0;
    bool dead = false;
};

StepResult OneStep(const std::vector<float>& speeds, int threshold, float cap, int health = 100,
                   int rose = 0) {
    Rig r([&](Scene& s) { MakeRagdoll(s, "R", {0, 0}, static_cast<int>(speeds.size()) - 1); });
    r.Steps(1);  // start-up
    Balance& b = BalanceOf(r, "R");
    b.velocitynum = threshold;
    b.dragSpeed = cap;
    b.playerhealth = health;
    b.rose = rose;
    for (size_t k = 0; k < speeds.size(); ++k) b.rigid[k]->SetVelocity({0, speeds[k]});
    r.log.entries.clear();
    r.Steps(1);
    StepResult out;
    for (const auto& e : r.log.entries) out.lines.push_back(e.text);
    out.health = b.playerhealth;
    out.rose = b.rose;
    out.dead = b.broisdeadlol;
    return out;
}

TEST(Balance, StartsWithItsValuesItsSlotAndTheEightLayers) {
    Rig r([](Scene& s) { MakeRagdoll(s, "R", {0, 0}, 2); });
    Balance& b = BalanceOf(r, "R");
    EXPECT_TRUE(b.LayerNames.empty());
    EXPECT_EQ(b.playerhealth, 100);
    EXPECT_EQ(b.dragSpeed, 20);
    r.Steps(1);
    EXPECT_EQ(Balance::instance.get(), &b);
    EXPECT_EQ(b.once, 1);
    EXPECT_EQ(b.velocitynum, 200);
    EXPECT_EQ(b.instantiatenumber, 0);  // no spawn menu in this scene
    EXPECT_EQ(b.LayerNames, (std::vector<std::string>{"Player", "Player1", "Player2", "Player3",
                                                      "Player4", "Player5", "Player6", "Player7"}));
    EXPECT_FALSE(b.broisdeadlol);
    EXPECT_EQ(r.Errors() + r.Warnings(), 0);
}

// One step's lines in order: the number, then per part its speed and, when
// over the threshold, the health before the 10 it costs.
TEST(Balance, EachStepLogsTheNumberThenEveryPartsSpeedAndTheHealthItCosts) {
    struct Case {
        std::vector<float> speeds;
        int threshold;
        float cap;
        std::vector<std::string> lines;
        int health;
    };
    const Case cases[] = {
        {{0, 0, 0}, 200, 20, {"0", "0 dikes", "0 dikes", "0 dikes"}, 100},
        {{6, 0, 0.5f}, 5, 20, {"0", "6 dikes", "100", "0 dikes", "0.5 dikes"}, 90},
        // Three parts over the threshold cost 30 in the step.
        {{6, 7, 8}, 5, 20, {"0", "6 dikes", "100", "7 dikes", "90", "8 dikes", "80"}, 70},
        // Exactly at the threshold costs nothing.
        {{5, 5}, 5, 20, {"0", "5 dikes", "5 dikes"}, 100},
        // The line shows the speed before the cap; the damage tests it after.
        {{30}, 65, 20, {"0", "30 dikes"}, 100},
        {{30}, 20, 20, {"0", "30 dikes"}, 100},
        {{30}, 5, 20, {"0", "30 dikes", "100"}, 90},
        {{0.1f}, 0, 20, {"0", "0.1 dikes", "100"}, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.speeds) + " over " + std::to_string(c.threshold));
        StepResult s = OneStep(c.speeds, c.threshold, c.cap);
        EXPECT_EQ(s.lines, c.lines);
        EXPECT_EQ(s.health, c.health);
    }
}

TEST(Balance, TheFastPartFlagFollowsTheLastPartNotExactlyAtOneHundred) {
    struct Case {
        std::vector<float> speeds;
        int before, after;
    };
    const Case cases[] = {
        {{150}, 2, 1},      {{50}, 1, 2},      {{100}, 1, 1},          {{100}, 2, 2},
        {{150, 100}, 2, 1}, {{150, 50}, 1, 2}, {{50, 100, 100}, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.speeds));
        EXPECT_EQ(OneStep(c.speeds, 1000, 1000, 100, c.before).rose, c.after);
    }
}

TEST(Balance, TheCapKeepsThePartsDirection) {
    Rig r([](Scene& s) { MakeRagdoll(s, "R", {0, 0}, 0); });
    r.Steps(1);
    Balance& b = BalanceOf(r, "R");
    b.rigid[0]->SetVelocity({30, -40});
    r.Steps(1);
    EXPECT_TRUE(r.log.Contains("50 dikes"));
    EXPECT_NEAR(b.rigid[0]->velocity().x, 12, 1e-4f);
    EXPECT_NEAR(b.rigid[0]->velocity().y, -16, 1e-4f);
}

// A part at `from` degrees turned toward `target` for one step.
TEST(Balance, UprightTurningCoversItsShareOfTheShorterWayEachStep) {
    struct Case {
        float from, target, force, after;
    };
    const Case cases[] = {
        {30, 0, 30, 12},      // 60 % of the way with force 30 and 0.02 s steps
        {350, 0, 30, 356},    // up through 360, not down through 180
        {-350, 0, 30, -356},  // the same angle, counted the other way round
        {10, 0, 30, 4},
        {180, 0, 30, 288},  // half a turn either way: d = 180 counts as the shorter
        {90, 45, 30, 63},
        {30, 0, 0, 30},    // no strength: the angle is left alone
        {30, 0, 200, 0},   // the share is at most all of the way
        {30, 0, -10, 30},  // and never a step back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " toward " + std::to_string(c.target));
        Rig r([&](Scene& s) {
            Balance& b = MakeRagdoll(s, "R", {0, 0}, 0);
            b.transform().SetRotation(c.from);
        });
        r.Steps(1);  // start-up, with no strength yet
        Balance& b = BalanceOf(r, "R");
        b.Rotation = c.target;
        b.force = c.force;
        r.Steps(1);
        // The angle as the body holds it (not wrapped), so the way round shows.
        EXPECT_NEAR(b.rigid[0]->rotation(), c.after, 1e-3f);
        EXPECT_NEAR(b.rigid[0]->angularVelocity(), 0, 1e-3f);  // a move, not a spin
    }
}

// A root and an arm hinged to it (limits -30..30), built upright, then
// turned to `root` and `root + rel` degrees and turned upright with force 30.
// Where the shorter ways of the two go opposite ways round (the root just
// short of a half turn, the arm just past it) the arm goes the other way, to
// upright inside its limits (in turns of at most 30 degrees a step, with
// the hinge pulling it after the root), instead of ending a whole turn wound
// against the root; otherwise both take the shorter way, 60 % of it a step.
struct WindCase {
    float root, rel;
    float armLow, armHigh;  // where the arm is after one step, as its body holds it
};

TEST(Balance, ALimbWhoseShorterWayWouldWindItGoesUprightInsideItsHinge) {
    const WindCase cases[] = {
        {170, 20, 130, 161},      // down from 190: its shorter way, up to 360, would wind it
        {-170, -20, -161, -130},  // the same the other way round
        {10, 20, 11.5f, 12.5f},   // both turn down the shorter way: 30 to 12
        {-100, 25, -36, -29},     // both turn up the shorter way: -75 to -30 (the hinge a little)
    };
    for (const WindCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.root) + " and " + std::to_string(c.rel));
        Rig r([](Scene& s) {
            Balance& b = MakeRagdoll(s, "R", {0, 0}, 0);
            GameObject& arm = s.CreateObject("Arm", &b.transform());
            arm.transform().SetLocalPosition({0, -0.5f, 0});
            b.rigid.emplace_back(&Part(arm, false));
            auto& hinge = arm.AddComponent<HingeJoint2D>();
            hinge.SetConnectedBody(b.rigid[0].get());
            hinge.useLimits = true;
            hinge.lowerAngle = -30;
            hinge.upperAngle = 30;
        });
        r.Steps(1);  // start-up; the hinge is built upright
        Balance& b = BalanceOf(r, "R");
        Rigidbody2D& arm = *b.rigid[1];
        b.transform().SetRotation(c.root);
        arm.transform().SetRotation(c.root + c.rel);
        r.Steps(1);
        auto& hinge = *r.Find("Arm")->GetComponent<HingeJoint2D>();
        ASSERT_NEAR(hinge.jointAngle(), c.rel, 0.5f);
        b.force = 30;
        r.Steps(1);
        EXPECT_GE(arm.rotation(), c.armLow);
        EXPECT_LE(arm.rotation(), c.armHigh);
        r.Steps(30);
        EXPECT_NEAR(hinge.jointAngle(), 0, 1);
        EXPECT_NEAR(arm.rotation(), b.rigid[0]->rotation(), 1);
        EXPECT_NEAR(std::remainder(arm.rotation(), 360.f), 0, 1);
    }
}

TEST(Balance, HealthAtZeroKillsAndTheDeathSoundFollowsOnceAStepLater) {
    Rig r([](Scene& s) {
        Balance& b = MakeRagdoll(s, "R", {0, 0}, 1);
        b.Audiooo = MakeDeathSoundTemplate();
    });
    r.Steps(1);
    Balance& b = BalanceOf(r, "R");
    auto sounds = [&] {
        int n = 0;
        for (GameObject* g : r.scene().AllObjects()) n += g->name == "DeathSound(Clone)";
        return n;
    };
    b.playerhealth = 20;
    b.velocitynum = 5;
    b.force = 30;
    b.rigid[0]->SetVelocity({0, 6});  // the only part over the threshold: 10 a step
    r.Steps(1);
    EXPECT_EQ(b.playerhealth, 10);
    EXPECT_FALSE(b.broisdeadlol);
    r.Steps(1);
    EXPECT_EQ(b.playerhealth, 0);
    EXPECT_TRUE(b.broisdeadlol);  // dead at the end of the step that reached 0
    EXPECT_EQ(b.force, 0);
    EXPECT_EQ(sounds(), 0);
    EXPECT_EQ(b.once, 1);
    b.force = 30;  // someone else writes it meanwhile
    r.Steps(1);
    EXPECT_EQ(sounds(), 1);
    EXPECT_EQ(b.once, 2);
    EXPECT_EQ(b.force, 0);
    EXPECT_EQ(b.playerhealth, -10);  // the damage goes on below zero
    r.Steps(20);
    EXPECT_EQ(sounds(), 1);
    EXPECT_EQ(r.Played("groan"), 1);
    // Health brought back to 100 revives it; the latch stays spent, so a
    // second death is silent.
    b.playerhealth = 110;
    r.Steps(1);
    EXPECT_FALSE(b.broisdeadlol);
    b.playerhealth = 0;
    r.Steps(3);
    EXPECT_TRUE(b.broisdeadlol);
    EXPECT_EQ(sounds(), 1);
    EXPECT_EQ(r.Errors() + r.Warnings(), 0);
}

TEST(Balance, HealthBetweenOneAndNinetyNineLeavesTheDeathFlagAsItWas) {
    for (int health : {1, 50, 99})
        for (bool dead : {false, true}) {
            Rig r([](Scene& s) { MakeRagdoll(s, "R", {0, 0}, 0); });
            r.Steps(1);
            Balance& b = BalanceOf(r, "R");
            b.broisdeadlol = dead;
            b.once = 2;
            b.playerhealth = health;
            r.Steps(2);
            EXPECT_EQ(b.broisdeadlol, dead) << health;
        }
}

// With no strength the turning leaves a part to its own spin: a limp
// ragdoll tumbles instead of being held at its angle.
TEST(Balance, WithNoStrengthAPartKeepsItsOwnSpin) {
    Rig r([](Scene& s) { MakeRagdoll(s, "R", {0, 0}, 0); });
    r.Steps(1);
    Balance& b = BalanceOf(r, "R");
    b.rigid[0]->gameObject().GetComponent<Rigidbody2D>()->angularDrag = 0;
    b.rigid[0]->SetAngularVelocity(100);
    const float before = b.rigid[0]->rotation();
    r.Steps(5);
    EXPECT_NEAR(b.rigid[0]->rotation() - before, 100 * 5 * 0.02f, 0.05f);
}

// The root's contacts: any that begins writes 65 (30 with a thing tagged
// "Object"), any that ends writes 200; a part's contacts write nothing. The
// root is put into and out of fixed blocks.
TEST(Balance, TheRootsContactsSetTheDamageThreshold) {
    Rig r([](Scene& s) {
        MakeRagdoll(s, "R", {0, 0}, 1, /*solidParts=*/true, /*solidRoot=*/true);
        struct Block {
            const char* name;
            const char* tag;
            Vec2 at, size;
        };
        for (const Block& k : {Block{"Desk", "Object", {0, -5}, {2, 1}},
                               Block{"Crate", "Untagged", {1.5f, -5}, {1, 1}},
                               Block{"Post", "Untagged", {5, 5}, {1, 1}}}) {
            GameObject& g = s.CreateObject(k.name);
            g.tag = k.tag;
            g.transform().SetPosition({k.at.x, k.at.y, 0});
            g.AddComponent<BoxCollider2D>().size = k.size;
        }
    });
    r.Steps(1);
    Balance& b = BalanceOf(r, "R");
    struct Move {
        Vec2 to;
        int threshold;  // what the move leaves; 1 is the mark set before it
        const char* what;
    };
    const Move moves[] = {
        {{0, -5}, 30, "into the desk, tagged Object"},
        {{1, -5}, 65, "into the crate too: another contact begins"},
        {{0, -5}, 200, "out of the crate: an end, though the desk contact lasts"},
        {{0, 0}, 200, "out of the desk"},
        {{1.5f, -5}, 65, "into the crate alone"},
        {{0, 0}, 200, "out again"},
        {{4, 5}, 1, "only the part touches the post"},
        {{0, 0}, 1, "and leaves it"},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        b.velocitynum = 1;
        b.transform().SetPosition({m.to.x, m.to.y, 0});
        r.Steps(2);
        EXPECT_EQ(b.velocitynum, m.threshold);
    }
}

// The ragdoll's number comes from the spawn menu's count when it starts,
// and picks its layer; a number with no layer takes the nearest one.
TEST(Balance, TheNumberPicksTheLayerOfRootAndParts) {
    struct Case {
        bool menu;
        int amount;
        const char* layer;
        int warnings;
    };
    const Case cases[] = {
        {false, 0, "Player", 0},  {true, 0, "Player", 0},  {true, 1, "Player1", 0},
        {true, 6, "Player6", 0},  {true, 7, "Player7", 0}, {true, 8, "Player7", 1},
        {true, 40, "Player7", 1}, {true, -3, "Player", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.amount) + (c.menu ? " from the menu" : " without menu"));
        Rig r([&](Scene& s) {
            if (c.menu) {
                s.CreateObject("Res");
                s.CreateObject("UIStuff").AddComponent<UIStuff>().amount = c.amount;
            }
            MakeRagdoll(s, "R", {0, 0}, 2);
        });
        r.Steps(30);
        Balance& b = BalanceOf(r, "R");
        const int number = c.menu ? c.amount : 0;
        EXPECT_EQ(b.instantiatenumber, number);
        for (const Ref<Rigidbody2D>& part : b.rigid)
            EXPECT_EQ(Layers::LayerToName(part->gameObject().Layer()), c.layer);
        EXPECT_EQ(r.Lines(std::to_string(number)), 30);  // the number, every step
        EXPECT_EQ(r.Warnings(), c.warnings);
        if (c.warnings) {
            EXPECT_TRUE(r.log.Contains("R: ragdoll number " + std::to_string(number) +
                                       " has no layer; it takes \"" + c.layer + "\""));
        }
        EXPECT_EQ(r.Errors(), 0);
    }
}

// Faults a template or a run can bring: one error line each, naming the
// ragdoll, and the rest of the ragdoll goes on.
TEST(Balance, AMissingOrDestroyedPartIsOneErrorLineAndTheOthersGoOn) {
    // A template that left its second part empty.
    Rig missing([](Scene& s) { MakeRagdoll(s, "R", {0, 0}, 2).rigid[1] = nullptr; });
    missing.Steps(20);
    EXPECT_EQ(missing.Errors(), 1);
    EXPECT_TRUE(
        missing.log.Contains("R: ragdoll part 1 is missing; the ragdoll goes on without it"));
    EXPECT_EQ(missing.Lines("0 dikes"), 2 * 20);  // the two parts left

    // A part destroyed while the ragdoll lives.
    Rig gone([](Scene& s) { MakeRagdoll(s, "R", {0, 0}, 2); });
    gone.Steps(5);
    gone.scene().Destroy(gone.Find("RPart2"));
    gone.Steps(20);
    EXPECT_EQ(gone.Errors(), 1);
    EXPECT_TRUE(gone.log.Contains("R: ragdoll part 2 is gone; the ragdoll goes on without it"));
    Balance& b = BalanceOf(gone, "R");
    b.velocitynum = 5;
    b.rigid[0]->SetVelocity({0, 6});
    gone.Steps(1);
    EXPECT_EQ(b.playerhealth, 90);

    // No parts at all.
    Rig empty([](Scene& s) { s.CreateObject("R").AddComponent<Balance>(); });
    empty.Steps(20);
    EXPECT_EQ(empty.Errors(), 1);
    EXPECT_TRUE(empty.log.Contains("R: the ragdoll has no parts"));
}

}  // namespace
}  // namespace fy::ragdoll_test
