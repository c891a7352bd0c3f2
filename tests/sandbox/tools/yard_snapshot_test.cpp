// Snapshots: every catalogue row in each orientation captured, restored and
// captured again gives the same snapshot; a restored thing plays on as the
// original (poses, velocities, health, a gun's timer, a bomb's fuse); a
// row that is gone is skipped with one warning; a malformed yard is an
// error that leaves the yard as it was.
#include <gtest/gtest.h>

#include "sandbox/ragdoll/balance.h"
#include "sandbox/weapons/grenade.h"
#include "tools_rig.h"

namespace fy::tools_test {
namespace {

// The snapshot without what only says when it was taken.
nlohmann::json Timeless(nlohmann::json yard) {
    // The parameter is a copy, so the caller's snapshot keeps both keys and can still be restored
    // from afterwards.
    yard.erase("time");
    yard.erase("random");
    return yard;
}

// The first path at which two values differ, for a readable failure.
std::string FirstDifference(const nlohmann::json& a, const nlohmann::json& b,
                            const std::string& at = "") {
    // Types are compared before values, so a 1 that comes back as 1.0 is reported even though
    // nlohmann::json calls the two equal.
    if (a.type() != b.type()) return at + ": " + a.dump() + " against " + b.dump();
    if (a.is_object()) {
        for (auto& [k, v] : a.items()) {
            // The key must be known to exist before b[k] is read, because operator[] on a const
            // object may not be given a missing key.
            if (!b.contains(k)) return at + "/" + k + ": missing";
            std::string d = FirstDifference(v, b[k], at + "/" + k);
            if (!d.empty()) return d;
        }
        // The first loop went through a's keys only, so this one looks for keys that b alone has;
        // the values of shared keys are already compared.
        for (auto& [k, v] : b.items())
            if (!a.contains(k)) return at + "/" + k + ": extra";
        return "";
    }
    if (a.is_array()) {
        // Sizes must match first, since the loop below indexes b by a's length.
        if (a.size() != b.size()) return at + ": " + std::to_string(a.size()) + " against " +
                                          std::to_string(b.size()) + " entries";
        for (size_t k = 0; k < a.size(); ++k) {
            std::string d = FirstDifference(a[k], b[k], at + "/" + std::to_string(k));
            if (!d.empty()) return d;
        }
        return "";
    }
    return a == b ? "" : at + ": " + a.dump() + " against " + b.dump();
}

// Captures, restores and captures again with no frame run in between, so any difference comes from
// the capture or the restore and not from play. Each row and orientation gets a fresh game, which
// keeps one thing's leftovers out of the next snapshot.
TEST(YardSnapshot, EveryRowInEachOrientationComesBackAsItWasCaptured) {
    for (const Thing& row : Catalogue()) {
        for (int orientation : {2, 1}) {
            // Orientation 2 is what a game has without a call to Rechanger, so a row that ignores
            // orientation is covered by that pass alone.
            if (orientation == 1 && row.orientation == Orientation::Ignored) continue;
            SCOPED_TRACE(std::string(row.name) + " in orientation " + std::to_string(orientation));
            ToolsGame g;
            if (orientation == 1) g.ui().Rechanger();
            GameObject* thing = g.Spawn(row);
            ASSERT_NE(thing, nullptr);
            g.Seconds(0.7f);
            const nlohmann::json before = CaptureYard(g.scene());
            ASSERT_EQ(before["things"].size(), 1u);
            EXPECT_EQ(before["things"][0]["row"], row.name);
            std::string error;
            ASSERT_TRUE(RestoreYard(g.scene(), before, error)) << error;
            ASSERT_EQ(g.Things().size(), 1u);
            // The restore must build a new object and not keep the old one. The old pointer is
            // only compared here, never followed, as its object may be gone.
            EXPECT_NE(g.Things()[0], thing);
            const nlohmann::json after = CaptureYard(g.scene());
            // Comparing the path text with an empty string makes a failure name the spot, such as
            // "/things/0/parts/2/position/1: 1.5 against 1.25", where comparing the snapshots
            // would print both whole.
            EXPECT_EQ(FirstDifference(Timeless(before), Timeless(after)), "");
            EXPECT_EQ(g.Problems(), 0);
        }
    }
}

TEST(YardSnapshot, ARestoredYardKeepsHealthTimersFusesAndTheControllersCount) {
    ToolsGame g;
    GameObject* figure = g.Spawn("RagdollBananaleft");
    GameObject* gun = g.Spawn("RealGunR");
    GameObject* bomb = g.Spawn("Bombs");
    ASSERT_TRUE(figure && gun && bomb);
    g.Seconds(1.3f);
    // Health is set by hand just before the capture, with no frame after it, so the 40 expected
    // below depends on no damage taken in play.
    figure->GetComponent<Balance>()->playerhealth = 40;
    const int amount = g.ui().amount;
    double gunNext = 0;
    ASSERT_NE(Named(*gun, "Gun"), nullptr);
    ASSERT_TRUE(g.e->TimerNext(*Named(*gun, "Gun"), "Bulleto", gunNext));
    double bombDue = 0;
    ASSERT_TRUE(bomb->DestroyDue(bombDue));
    const nlohmann::json yard = CaptureYard(g.scene());
    std::string error;
    ASSERT_TRUE(RestoreYard(g.scene(), yard, error)) << error;
    ASSERT_EQ(g.Things().size(), 3u);
    // Things come back in the order they were spawned, which is what lets the three be told apart
    // by index.
    GameObject* figure2 = g.Things()[0];
    GameObject* gun2 = g.Things()[1];
    GameObject* bomb2 = g.Things()[2];
    EXPECT_EQ(figure2->GetComponent<Balance>()->playerhealth, 40);
    EXPECT_EQ(g.ui().amount, amount);
    Component* gunBehaviour = Named(*gun2, "Gun");
    ASSERT_NE(gunBehaviour, nullptr);
    double next2 = 0;
    ASSERT_TRUE(g.e->TimerNext(*gunBehaviour, "Bulleto", next2));
    // No frame runs between reading the first time and this one, so the timer's next due time must
    // match and not start its interval anew.
    EXPECT_DOUBLE_EQ(next2, gunNext);
    double due2 = 0;
    ASSERT_TRUE(bomb2->DestroyDue(due2));
    EXPECT_DOUBLE_EQ(due2, bombDue);
    // The fuse burns on from where it was: the blast 2.9 s after the spawn,
    // not 2.9 s after the restore.
    const float blastAt = Grenade::kFuse - 1.3f;
    // With a fuse of 2.9 s and 1.3 s already played, 1.6 s remain: nothing may have gone off at
    // 1.55 s, and the blast must be there at 1.65 s. A fuse restarted by the restore would still
    // be burning then.
    g.Seconds(blastAt - 0.05f);
    EXPECT_EQ(g.scene().Find("Explosion(Clone)"), nullptr);
    g.Seconds(0.1f);
    EXPECT_NE(g.scene().Find("Explosion(Clone)"), nullptr);
}

TEST(YardSnapshot, ARowThatIsGoneIsSkippedWithOneWarning) {
    ToolsGame g;
    g.Spawn("Crate");
    g.Spawn("Brick");
    nlohmann::json yard = CaptureYard(g.scene());
    // Only the template's name is spoiled and the row's is left, so a missing template is enough
    // to have a thing skipped. The unknown fields set below must add no warning of their own.
    yard["things"][0]["template"] = "NoSuchThing";
    yard["things"][1]["unknownField"] = 7;
    yard["unknownTop"] = "ignored";
    std::string error;
    const int warnings = g.log.CountLevel(LogLevel::Warning);
    ASSERT_TRUE(RestoreYard(g.scene(), yard, error)) << error;
    EXPECT_EQ(g.log.CountLevel(LogLevel::Warning), warnings + 1);
    ASSERT_EQ(g.Things().size(), 1u);
    EXPECT_EQ(g.Things()[0]->name, "Brick(Clone)");
}

// All the cases run against one scene, so a refused yard that changed anything would also upset
// the cases after it. Several spoil only the second thing, which catches a restore that starts
// replacing things before it has read the whole yard.
TEST(YardSnapshot, AMalformedYardIsAnErrorThatLeavesTheYardAsItWas) {
    ToolsGame g;
    g.Spawn("Crate");
    GameObject* brick = g.Spawn("Brick");
    g.Seconds(0.2f);
    const nlohmann::json good = CaptureYard(g.scene());
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> spoil;
    };
    const Case cases[] = {
        {"not an object", [](nlohmann::json& y) { y = nlohmann::json::array(); }},
        {"no version", [](nlohmann::json& y) { y.erase("version"); }},
        {"a newer version", [](nlohmann::json& y) { y["version"] = kYardFormatVersion + 1; }},
        {"things not a list", [](nlohmann::json& y) { y["things"] = 3; }},
        {"a thing not an object", [](nlohmann::json& y) { y["things"][1] = "Brick"; }},
        {"a pose of two numbers",
         [](nlohmann::json& y) { y["things"][1]["parts"][0]["position"] = {1, 2}; }},
        {"a position past what a float holds",
         [](nlohmann::json& y) { y["things"][1]["parts"][0]["position"] = {1e300, 0, 0}; }},
        {"a rotation as text",
         [](nlohmann::json& y) { y["things"][1]["parts"][0]["rotation"] = "up"; }},
        {"a timer as text",
         [](nlohmann::json& y) {
             // The inner pair starts with a string, so the braces build an object with the key
             // "Bulleto" and not a list.
             y["things"][1]["parts"][0]["components"][0]["timers"] = {{"Bulleto", "soon"}};
         }},
        {"an amount as text", [](nlohmann::json& y) { y["controller"]["amount"] = "many"; }},
        {"no parts", [](nlohmann::json& y) { y["things"][0]["parts"] = nlohmann::json::array(); }},
    };
    for (const Case& c : cases) {
        nlohmann::json bad = good;
        c.spoil(bad);
        std::string error;
        EXPECT_FALSE(RestoreYard(g.scene(), bad, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        ASSERT_EQ(g.Things().size(), 2u) << c.what;
        // The same pointer shows that the brick was never removed and rebuilt, which a count of
        // two could not tell.
        EXPECT_EQ(g.Things()[1], brick) << c.what;
    }
}

TEST(YardSnapshot, OneThingRestoresBesideTheOthers) {
    ToolsGame g;
    GameObject* figure = g.Spawn("RagdollBananaleft");
    g.Seconds(0.4f);
    const nlohmann::json one = CaptureThing(*figure);
    std::string error;
    GameObject* again = RestoreThing(g.scene(), one, error);
    ASSERT_NE(again, nullptr) << error;
    EXPECT_EQ(g.Things().size(), 2u);
    EXPECT_EQ(ThingOf(again), again);
    // The position is compared exactly: a restored thing lands right on the original, and moving
    // it aside is left to the caller.
    EXPECT_EQ(again->transform().Position(), figure->transform().Position());
    nlohmann::json bad = one;
    bad["parts"] = 5;
    EXPECT_EQ(RestoreThing(g.scene(), bad, error), nullptr);
    EXPECT_FALSE(error.empty());
    // The refused thing must leave nothing half built in the container.
    EXPECT_EQ(g.Things().size(), 2u);
}

}  // namespace
}  // namespace fy::tools_test
