// The knife through the frame loop: which contacts are stabs (a ragdoll's
// part, faster than 20; exactly 20 is not), five stabs from full health to
// dead, the sound on the first stab only, a mark for every stab, one stab
// per contact however long it lasts, nothing for other things, and a part
// of no ragdoll marked without harm. Most cases drive the real knife as a
// kinematic body, whose speed no contact changes, so the rule is tested at
// an exact speed; one throws it as the player does.
#include "sandbox/weapons/knife.h"

#include <gtest/gtest.h>

#include "sandbox/props/templates.h"
#include "weapons_range.h"

namespace fy::weapons_test {
namespace {

struct Stabbing {
    Range r;
    Balance* ragdoll = nullptr;
    GameObject* part = nullptr;
    Ref<GameObject> knife;
    // `tag` and `ragdoll` describe what the knife runs into.
    explicit Stabbing(const std::string& tag = "Player", bool ofRagdoll = true, float mass = 1) {
        if (ofRagdoll) {
            part = &r.RagdollPart("Arm", {0, 0}, 0.3f, false, &ragdoll);
            part->GetComponent<Rigidbody2D>()->mass = mass;
        } else {
            part = &r.Ball("Thing", {0, 0}, 0.3f, mass, tag);
        }
        part->tag = tag;
        knife = r.Place(MakeKnifeTemplate(), {-1.5f, 0, 0});
        r.Frame();
    }
    Knife& k() { return *knife->GetComponent<Knife>(); }
    // Sends the knife from its start at `speed` for up to `seconds`, the part
    // put back in place first. With `kinematic` no contact slows it.
    void Thrust(float speed, float seconds = 0.2f, bool kinematic = true) {
        auto* kb = knife->GetComponent<Rigidbody2D>();
        kb->SetBodyType(kinematic ? Rigidbody2D::BodyType::Kinematic
                                  : Rigidbody2D::BodyType::Dynamic);
        knife->transform().SetPosition({-1.5f, 0, 0});
        knife->transform().SetRotation(0);
        kb->SetVelocity({speed, 0});
        kb->SetAngularVelocity(0);
        part->transform().SetPosition({0, 0, 0});
        part->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
        r.Seconds(seconds);
    }
    int Marks() { return part->transform().ChildCount(); }
};

TEST(Knife, StabsOnlyWhenFasterThanTwenty) {
    struct Case {
        float speed;
        bool stab;
    };
    const Case cases[] = {{19.9f, false}, {20, false}, {20.05f, true}, {35, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        Stabbing s;
        ASSERT_EQ(s.ragdoll->playerhealth, 100);
        s.Thrust(c.speed);
        EXPECT_EQ(s.ragdoll->playerhealth, c.stab ? 100 - Knife::kStabDamage : 100);
        EXPECT_EQ(s.Marks(), c.stab ? 1 : 0);
        EXPECT_EQ(s.k().lol, c.stab);
        EXPECT_EQ(s.r.Count("StabSound(Clone)"), c.stab ? 1 : 0);
        EXPECT_EQ(s.k().Thing.get(), c.stab ? s.part : nullptr);
        EXPECT_EQ(s.r.Problems(), 0);
    }
}

TEST(Knife, FiveStabsTakeARagdollFromFullHealthToDeadWithOneSound) {
    Stabbing s;
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        s.Thrust(30, 0);
        for (int f = 0; f < 30 && s.ragdoll->playerhealth != 100 - 20 * k; ++f) s.r.Frame();
        ASSERT_EQ(s.ragdoll->playerhealth, 100 - 20 * k);
        EXPECT_EQ(s.Marks(), k);
        // The stab comes after the step's death test: dead only at the end
        // of the next physics step.
        EXPECT_FALSE(s.ragdoll->broisdeadlol);
        s.r.Seconds(0.1f);
        EXPECT_EQ(s.ragdoll->broisdeadlol, k == 5);
    }
    EXPECT_EQ(s.r.Count("StabSound(Clone)"), 1);
    EXPECT_TRUE(s.k().lol);
}

TEST(Knife, OneStabPerContactHoweverLongItLasts) {
    Stabbing s("Player", true, 1000);  // too heavy to get away from the knife
    s.Thrust(30, 0.6f);
    EXPECT_EQ(s.ragdoll->playerhealth, 80);
    EXPECT_EQ(s.Marks(), 1);
}

TEST(Knife, OtherThingsAreNeverStabbedAndAPartOfNoRagdollIsOnlyMarked) {
    for (const char* tag : {"Walls", "Object", "Untagged"}) {
        SCOPED_TRACE(tag);
        Stabbing s(tag, false);
        s.Thrust(40);
        EXPECT_EQ(s.Marks(), 0);
        EXPECT_FALSE(s.k().lol);
        EXPECT_EQ(s.r.Count("StabSound(Clone)"), 0);
    }
    Stabbing stray("Player", false);
    stray.Thrust(40);
    EXPECT_EQ(stray.Marks(), 1);
    EXPECT_EQ(stray.r.Count("StabSound(Clone)"), 1);
    EXPECT_EQ(stray.r.Problems(), 0);
}

// Thrown, the knife is a free body: what counts is its speed after the step
// in which it strikes. Into a light limb it goes on fast enough to stab;
// into a heavy chest at the same speed it is stopped short of a stab.
TEST(Knife, AThrownKnifeStabsALimbButIsStoppedByAHeavyChest) {
    struct Case {
        float partMass;  // kg
        bool stab;
    };
    for (Case c : {Case{0.3f, true}, Case{1.6f, false}}) {
        SCOPED_TRACE(c.partMass);
        Stabbing s("Player", true, c.partMass);
        s.Thrust(60, 0.1f, false);  // the first strike; a spinning knife may catch up again
        EXPECT_EQ(s.ragdoll->playerhealth, c.stab ? 80 : 100);
        EXPECT_EQ(s.Marks(), c.stab ? 1 : 0);
        EXPECT_EQ(s.knife->transform().ChildCount(), 0);  // it sticks in nothing
        EXPECT_EQ(s.r.Problems(), 0);
    }
}

}  // namespace
}  // namespace fy::weapons_test
