// Props reacting to strikes, on the engine loop with no gravity: the banana
// bursting under a fast ragdoll part (its mark, its one sound, its bits and
// its end) or freeing the newest ragdoll's threshold under a slow one, and
// the hard prop lowering a struck ragdoll's threshold. A striker starts just
// touching the prop and moving away from it at an exact speed, so the
// contact begins in the first step with that speed untouched.
#include <gtest/gtest.h>

#include <string>

#include "sandbox/props/banana.h"
#include "sandbox/props/object.h"
#include "sandbox/props/woodder.h"
#include "sandbox/ragdoll/ragdoll_rig.h"
#include "sandbox/props/templates.h"

namespace fy::ragdoll_test {
namespace {

int Count(Scene& s, const std::string& name) {
    int n = 0;
    for (GameObject* g : s.AllObjects()) n += g->name == name;
    return n;
}

// A striker body (made on `g` if it has none), far off until placed.
Rigidbody2D& Striker(GameObject& g, float radius = 0.1f) {
    Rigidbody2D* body = g.GetComponent<Rigidbody2D>();
    if (!body) {
        body = &g.AddComponent<Rigidbody2D>();
        body->gravityScale = 0;
    }
    if (auto* c = g.GetComponent<CircleCollider2D>()) {
        c->radius = radius;
        c->Refresh();
    } else {
        g.AddComponent<CircleCollider2D>().radius = radius;
    }
    g.transform().SetPosition({0, -10, 0});
    return *body;
}

// Puts a striker just into the banana's middle piece from below, moving
// down (away) at `speed`.
void StrikeFromBelow(Rigidbody2D& body, float x, float speed) {
    body.transform().SetPosition({x, -0.09f, 0});
    body.SetVelocity({0, -speed});
}

TEST(Banana, AStrikeFasterThan65BurstsItAndSlowerOnesFreeTheNewestRagdoll) {
    struct Case {
        float speed;
        bool ragdollPart;  // the striker belongs to a ragdoll
        bool bursts;
        int ownerThreshold;  // of the striker's ragdoll (or the newest one)
    };
    const Case cases[] = {
        {66, true, true, 65},   {200, true, true, 65},   {65, true, false, 200},
        {20, true, false, 200}, {200, false, false, 30},  // a body of no ragdoll
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + (c.ragdollPart ? " part" : " stranger"));
        Rig r([&](Scene& s) {
            s.Instantiate(*MakeBananaTemplate(), Vec3{0, 0, 0}, 0);
            MakeRagdoll(s, "R", {20, 0}, 1, true).dragSpeed = 1000;
            if (!c.ragdollPart) Striker(s.CreateObject("Stranger"));
        });
        r.Steps(1);  // start-up
        Balance& b = BalanceOf(r, "R");
        b.velocitynum = 30;
        Rigidbody2D& striker = Striker(*r.Find(c.ragdollPart ? "RPart1" : "Stranger"));
        StrikeFromBelow(striker, -0.05f, c.speed);
        r.Steps(1);
        EXPECT_EQ(b.velocitynum, c.ownerThreshold);
        Banana* banana = r.Find("RealBanana(Clone)")->GetComponent<Banana>();
        EXPECT_EQ(banana->lol, c.bursts);
        EXPECT_EQ(Count(r.scene(), "BloodMark(Clone)"), c.bursts ? 1 : 0);
        EXPECT_EQ(Count(r.scene(), "SquishSound(Clone)"), c.bursts ? 1 : 0);
        EXPECT_EQ(Count(r.scene(), "BananaParticle(Clone)"), c.bursts ? 1 : 0);
        r.Steps(20);
        EXPECT_EQ(r.Find("RealBanana(Clone)") == nullptr, c.bursts);
        EXPECT_EQ(r.Played("squish"), c.bursts ? 1 : 0);
        EXPECT_EQ(r.Errors() + r.Warnings(), 0);
    }
}

TEST(Banana, BurstTheMarkRidesOnThePartTheBitsLastAMomentThePropGoes) {
    Rig r([](Scene& s) {
        s.Instantiate(*MakeBananaTemplate(), Vec3{0, 0, 0}, 0);
        MakeRagdoll(s, "R", {20, 0}, 1, true).dragSpeed = 1000;
    });
    r.Steps(1);
    StrikeFromBelow(Striker(*r.Find("RPart1")), -0.05f, 80);
    r.Steps(1);  // the step in which the contact begins
    Balance& b = BalanceOf(r, "R");
    GameObject& part = *r.Find("RPart1");
    Banana& banana = *r.Find("RealBanana(Clone)")->GetComponent<Banana>();
    EXPECT_EQ(banana.Thing.get(), &part);
    EXPECT_EQ(b.velocitynum, 65);
    ASSERT_EQ(part.transform().ChildCount(), 1);
    Transform& mark = *part.transform().GetChild(0);
    EXPECT_EQ(mark.gameObject().name, "BloodMark(Clone)");
    const Vec3 offset = mark.Position() - part.transform().Position();
    GameObject* bits = r.Find("BananaParticle(Clone)");
    ASSERT_NE(bits, nullptr);
    EXPECT_NEAR(Distance(bits->transform().Position(), Vec3{0, 0, 0}), 0, 1e-4f);
    GameObject* sound = r.Find("SquishSound(Clone)");
    ASSERT_NE(sound, nullptr);
    EXPECT_NEAR(Distance(sound->transform().Position(), Vec3{0, 0, 0}), 0, 1e-4f);
    r.Steps(2);  // 0.04 s: still there
    EXPECT_NE(r.Find("RealBanana(Clone)"), nullptr);
    r.Steps(1);  // 0.06 s: gone
    EXPECT_EQ(r.Find("RealBanana(Clone)"), nullptr);
    r.Steps(10);  // 0.26 s
    EXPECT_NE(r.Find("BananaParticle(Clone)"), nullptr);
    r.Steps(3);  // 0.32 s
    EXPECT_EQ(r.Find("BananaParticle(Clone)"), nullptr);
    // The mark has travelled with the part.
    EXPECT_LT(part.transform().Position().y, -1);
    EXPECT_NEAR(Distance(mark.Position() - part.transform().Position(), offset), 0, 1e-4f);
}

TEST(Banana, TwoPartsInOneStepGetTwoMarksAndOneSound) {
    Rig r([](Scene& s) {
        s.Instantiate(*MakeBananaTemplate(), Vec3{0, 0, 0}, 0);
        MakeRagdoll(s, "R", {20, 0}, 2, true).dragSpeed = 1000;
    });
    r.Steps(1);
    // Narrow strikers, each into the middle piece only.
    StrikeFromBelow(Striker(*r.Find("RPart1"), 0.04f), -0.12f, 90);
    StrikeFromBelow(Striker(*r.Find("RPart2"), 0.04f), 0.02f, 90);
    r.Steps(1);
    for (const char* part : {"RPart1", "RPart2"}) {
        ASSERT_EQ(r.Find(part)->transform().ChildCount(), 1) << part;
        EXPECT_EQ(r.Find(part)->transform().GetChild(0)->gameObject().name, "BloodMark(Clone)");
    }
    EXPECT_EQ(Count(r.scene(), "SquishSound(Clone)"), 1);
    EXPECT_EQ(Count(r.scene(), "BananaParticle(Clone)"), 2);
    r.Steps(5);
    EXPECT_EQ(r.Played("squish"), 1);
}

TEST(Banana, AStrikeByAShapeWithNoBodyDoesNothing) {
    Rig r([](Scene& s) {
        s.Instantiate(*MakeBananaTemplate(), Vec3{0, 0, 0}, 0);
        GameObject& post = s.CreateObject("Post");
        post.transform().SetPosition({0, -0.1f, 0});
        post.AddComponent<CircleCollider2D>().radius = 0.1f;
    });
    r.Steps(5);
    EXPECT_FALSE(r.Find("RealBanana(Clone)")->GetComponent<Banana>()->lol);
    EXPECT_EQ(r.Errors(), 0);
}

// The hard prop moves away from a part it touches at an exact speed.
TEST(Object, AHardPropFasterThanTenIntoAPlayerPartSetsItsRagdollsThresholdToFive) {
    struct Case {
        float speed;
        const char* tag;  // of the touched part
        bool ofRagdoll;
        int threshold;  // the part's ragdoll's, from 200
    };
    const Case cases[] = {
        {10, "Player", true, 200},
        {10.5f, "Player", true, 5},
        {30, "Player", true, 5},
        {30, "Untagged", true, 200},
        {0, "Player", true, 200},
        {30, "Player", false, 200},  // a body tagged "Player" of no ragdoll
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + " into " + c.tag);
        Rig r([&](Scene& s) {
            GameObject* plank = s.Instantiate(*MakeWoodTemplate(), Vec3{0, 0, 0}, 0);
            plank->GetComponent<Rigidbody2D>()->SetVelocity({0, c.speed});
            MakeRagdoll(s, "R", {20, 0}, 1, true);
            GameObject& part = c.ofRagdoll ? *s.Find("RPart1") : s.CreateObject("Loose");
            Striker(part);
            part.tag = c.tag;
            part.transform().SetPosition({0.5f, -0.2f, 0});  // just into the plank's underside
        });
        r.Steps(3);
        EXPECT_EQ(BalanceOf(r, "R").velocitynum, c.threshold);
        EXPECT_EQ(r.Errors(), 0);
    }
}

TEST(PropTemplates, TheBananaTheTableAndThePlankCarryTheirReactions) {
    Rig r([](Scene& s) {
        s.Instantiate(*MakeBananaTemplate(), Vec3{0, 0, 0}, 0);
        s.Instantiate(*MakeTableTemplate(), Vec3{5, 0, 0}, 0);
        s.Instantiate(*MakeWoodTemplate(), Vec3{-5, 0, 0}, 0);
    });
    r.Steps(1);
    const Banana* banana = r.Find("RealBanana(Clone)")->GetComponent<Banana>();
    ASSERT_NE(banana, nullptr);
    EXPECT_EQ(banana->Blood->name, "BloodMark");
    EXPECT_EQ(banana->Auido->name, "SquishSound");
    EXPECT_EQ(banana->BananaParticle->name, "BananaParticle");
    EXPECT_NE(r.Find("Tables(Clone)")->GetComponent<Object>(), nullptr);
    EXPECT_NE(r.Find("Wood(Clone)")->GetComponent<Object>(), nullptr);
    EXPECT_NE(r.Find("Wood(Clone)")->GetComponent<Woodder>(), nullptr);
}

}  // namespace
}  // namespace fy::ragdoll_test
