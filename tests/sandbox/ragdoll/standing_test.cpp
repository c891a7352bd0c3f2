// The sandbox's figure as a player meets it: spawned from the menu it
// lands and stands, in landscape and portrait, alone and six in a row; it
// stands still, wobbles when struck, goes limp in the air and once dead. And
// the ground sensor, the leg logger and the body holder on their own.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ragdoll_rig.h"
#include "sandbox/props/templates.h"
#include "sandbox/ragdoll/body_holder.h"
#include "sandbox/ragdoll/ground_check.h"
#include "sandbox/ragdoll/leg_check.h"
#include "support/sandbox_game.h"

namespace fy::ragdoll_test {
namespace {

using sandbox_test::SandboxGame;

// How a figure stands: its chest's tilt, its head's height over its hips,
// its sensor and the fastest of its parts.
struct Pose {
    float tilt = 0;          // degrees from upright
    float headOverHips = 0;  // world units
    bool onGround = false;
    float fastest = 0;  // units/s
    bool Standing() const { return tilt < 15 && headOverHips > 0.5f; }
};

Transform* Child(GameObject& root, const char* name) {
    for (Transform* t : root.transform().Children())
        if (t->gameObject().name == name) return t;
    return nullptr;
}

Pose PoseOf(GameObject& root) {
    Pose p;
    p.tilt = std::fabs(std::remainder(root.transform().Rotation(), 360.f));
    p.headOverHips = Child(root, "Head")->Position().y - Child(root, "Hips")->Position().y;
    p.onGround = root.GetComponentsInChildren<GroundCheck>().at(0)->iamongroundmf;
    for (Rigidbody2D* b : root.GetComponentsInChildren<Rigidbody2D>())
        p.fastest = std::max(p.fastest, b->velocity().Magnitude());
    return p;
}

std::vector<GameObject*> Ragdolls(SandboxGame& g) {
    std::vector<GameObject*> out;
    for (Transform* t : g.trash().Children())
        if (t->gameObject().GetComponent<Balance>()) out.push_back(&t->gameObject());
    return out;
}

struct ScreenSize {
    int w, h;
};
const ScreenSize kScreens[] = {{1280, 720}, {720, 1280}};

TEST(Standing, ASpawnedFigureLandsAndStandsWithinTwoSecondsAndStaysUp) {
    for (const ScreenSize& size : kScreens) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        SandboxGame g("SampleScene", size.w, size.h);
        ASSERT_EQ(g.Play("frames 36\nbutton MenuPanelOpen\nbutton BananaHuman\n"), 0);
        ASSERT_EQ(Ragdolls(g).size(), 1u);
        GameObject& figure = *Ragdolls(g)[0];
        EXPECT_FALSE(PoseOf(figure).onGround);  // it starts in the air
        g.Seconds(2);
        for (int k = 0; k < 16; ++k) {
            Pose p = PoseOf(figure);
            EXPECT_TRUE(p.Standing()) << "tilt " << p.tilt << " at " << g.e->time();
            EXPECT_TRUE(p.onGround);
            EXPECT_EQ(figure.GetComponent<Balance>()->force, 30);
            g.Seconds(0.25f);
        }
        EXPECT_LT(PoseOf(figure).fastest, 0.1f);  // still, no jitter
        EXPECT_EQ(Layers::LayerToName(figure.Layer()), "Player1");
        EXPECT_EQ(g.Problems(), 0);
    }
}

// Six presses `gap` frames apart, at the same spawn point: each figure drops
// onto the ones before it (or, pressed fast, appears inside the one still
// falling beneath it). Whatever the pace, each is on its own layer and none
// is thrown out of the yard or onto a pile higher than a figure; a second
// apart, they all end side by side on their feet and still.
struct SixCase {
    int gap;        // frames from one press to the next
    int standing;   // at least this many on their feet, 6 s after the last press
    float fastest;  // units/s: no part faster by then
};
// Pressed a third of a second apart they end in a heap: no count and no
// stillness to ask of it, only that nothing is thrown.
const SixCase kSixCases[] = {{60, 6, 0.5f}, {20, 0, 1e9f}};

TEST(Standing, SixSpawnedOneAfterAnotherEndSideBySide) {
    for (const SixCase& c : kSixCases) {
        for (const ScreenSize& size : kScreens) {
            SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h) + " every " +
                         std::to_string(c.gap) + " frames");
            SandboxGame g("SampleScene", size.w, size.h);
            std::string script = "frames 36\nbutton MenuPanelOpen\n";
            // `button` runs two frames: the press and the release.
            for (int k = 0; k < 6; ++k)
                script += "button BananaHuman\nframes " + std::to_string(c.gap - 2) + "\n";
            ASSERT_EQ(g.Play(script), 0);
            g.Seconds(6);
            std::vector<GameObject*> figures = Ragdolls(g);
            ASSERT_EQ(figures.size(), 6u);
            int standing = 0;
            float fastest = 0;
            for (size_t k = 0; k < figures.size(); ++k) {
                const int number = static_cast<int>(k) + 1;
                EXPECT_EQ(figures[k]->GetComponent<Balance>()->instantiatenumber, number);
                EXPECT_EQ(Layers::LayerToName(figures[k]->Layer()),
                          "Player" + std::to_string(number));
                Pose p = PoseOf(*figures[k]);
                standing += p.Standing();
                fastest = std::max(fastest, p.fastest);
                for (Rigidbody2D* b : figures[k]->GetComponentsInChildren<Rigidbody2D>()) {
                    EXPECT_LT(std::fabs(b->position().x), 10.4f);
                    EXPECT_GT(b->position().y, 0);
                    EXPECT_LT(b->position().y, 3.5f);
                }
            }
            EXPECT_GE(standing, c.standing);
            EXPECT_LT(fastest, c.fastest);
            EXPECT_EQ(g.Problems(), 0);
        }
    }
}

// The yard's figure, number 0, outside any sandbox.
struct Yard : test::HeadlessGame {
    Yard() : HeadlessGame("RagdollYard") {}
    GameObject& Figure() { return *scene().Find("RagdollBananaright(Clone)"); }
    Balance& Controller() { return *Figure().GetComponent<Balance>(); }
};

TEST(Standing, TheYardsFigureIsNumberZeroAndStandsStill) {
    Yard y;
    y.Seconds(3);
    Pose p = PoseOf(y.Figure());
    EXPECT_LT(p.tilt, 1);
    EXPECT_TRUE(p.onGround);
    EXPECT_LT(p.fastest, 0.05f);
    EXPECT_EQ(y.Controller().instantiatenumber, 0);
    for (const Ref<Rigidbody2D>& part : y.Controller().rigid)
        EXPECT_EQ(Layers::LayerToName(part->gameObject().Layer()), "Player");
    EXPECT_EQ(y.log.CountLevel(LogLevel::Warning) + y.log.CountLevel(LogLevel::Error), 0);
}

TEST(Standing, StruckItWobblesAndStandsUpAgain) {
    Yard y;
    y.Seconds(1);
    GameObject* ball = y.scene().Instantiate(*MakeBasketballTemplate(), Vec3{-4, 2, 0}, 0);
    ball->GetComponent<Rigidbody2D>()->SetVelocity({9, 1});
    float most = 0;
    for (int k = 0; k < 30; ++k) {
        y.e->Tick();
        most = std::max(most, PoseOf(y.Figure()).tilt);
    }
    EXPECT_GT(most, 2);  // the blow shows
    y.Seconds(2);
    Pose p = PoseOf(y.Figure());
    EXPECT_TRUE(p.Standing());
    EXPECT_LT(p.tilt, 2);
    EXPECT_TRUE(p.onGround);
}

TEST(Standing, LiftedItGoesLimpAndLandsOnItsFeet) {
    Yard y;
    y.Seconds(1);
    Transform& root = y.Figure().transform();
    root.SetPosition(root.Position() + Vec3{0, 2, 0});
    y.Seconds(0.1f);
    EXPECT_FALSE(PoseOf(y.Figure()).onGround);
    EXPECT_EQ(y.Controller().force, 0);
    y.Seconds(1.5f);
    Pose p = PoseOf(y.Figure());
    EXPECT_TRUE(p.Standing());
    EXPECT_TRUE(p.onGround);
    EXPECT_EQ(y.Controller().force, 30);
}

TEST(Standing, DeadItGoesLimpThoughItsFeetAreOnTheGround) {
    Yard y;
    y.Seconds(1);
    y.Controller().playerhealth = 0;
    y.Seconds(4);
    Pose p = PoseOf(y.Figure());
    EXPECT_TRUE(y.Controller().broisdeadlol);
    EXPECT_EQ(y.Controller().force, 0);
    EXPECT_FALSE(p.Standing());
}

// The sensor's one flag: any contact that begins sets it, any that ends
// clears it, though another contact lasts.
TEST(GroundCheck, LosingOneOfTwoContactsIsLosingTheGround) {
    Rig r([](Scene& s) {
        Balance& b = MakeRagdoll(s, "R", {0, 0}, 0);
        GameObject& sole = s.CreateObject("Sole", &b.transform());
        sole.SetLayer(std::string("GroundSensor"));
        auto& trigger = sole.AddComponent<BoxCollider2D>();
        trigger.size = {1, 0.2f};
        trigger.isTrigger = true;
        sole.AddComponent<GroundCheck>();
        for (const char* name : {"Left", "Right"}) {
            GameObject& g = s.CreateObject(name);
            g.transform().SetPosition({name[0] == 'L' ? -0.4f : 0.4f, 0, 0});
            g.AddComponent<BoxCollider2D>().size = {0.2f, 0.2f};
        }
    });
    r.Steps(2);
    GroundCheck& sensor = *r.Find("Sole")->GetComponent<GroundCheck>();
    Balance& b = BalanceOf(r, "R");
    EXPECT_EQ(sensor.me.get(), &b);
    EXPECT_EQ(GroundCheck::instance.get(), &sensor);
    EXPECT_TRUE(sensor.iamongroundmf);
    EXPECT_EQ(b.force, 30);
    r.Find("Right")->transform().SetPosition({5, 0, 0});
    r.Steps(2);
    EXPECT_FALSE(sensor.iamongroundmf);  // the left block still touches
    EXPECT_EQ(b.force, 0);
    r.Find("Right")->transform().SetPosition({0.4f, 0, 0});
    r.Steps(2);
    EXPECT_TRUE(sensor.iamongroundmf);
    EXPECT_EQ(b.force, 30);
    b.playerhealth = 0;  // dead after the next step
    r.Steps(2);
    EXPECT_TRUE(b.broisdeadlol);
    EXPECT_TRUE(sensor.iamongroundmf);
    EXPECT_EQ(b.force, 0);
    EXPECT_EQ(r.Errors(), 0);
}

TEST(GroundCheck, ASensorWithNoRagdollAboveItSaysSoOnce) {
    Rig r([](Scene& s) { s.CreateObject("Stray").AddComponent<GroundCheck>(); });
    r.Steps(30);
    EXPECT_EQ(r.Errors(), 1);
    EXPECT_TRUE(r.log.Contains("Stray: the ground sensor belongs to no ragdoll controller"));
}

TEST(LegCheck, LogsItsBodysSpeedEveryFrame) {
    Rig r([](Scene& s) {
        Balance& b = MakeRagdoll(s, "R", {0, 0}, 1);
        b.rigid[1]->SetVelocity({3, -4});
        b.rigid[1]->gameObject().AddComponent<LegCheck>();
    });
    r.Steps(10);
    LegCheck& leg = *r.Find("RPart1")->GetComponent<LegCheck>();
    EXPECT_EQ(leg.leggo.get(), r.Find("RPart1")->GetComponent<Rigidbody2D>());
    EXPECT_EQ(r.Lines("5"), 10);
    Rig bodiless([](Scene& s) { s.CreateObject("Leg").AddComponent<LegCheck>(); });
    bodiless.Steps(10);
    EXPECT_EQ(bodiless.Errors(), 1);
}

// Each step the holder logs each body's speed, stops it and turns it 60 %
// of the way to upright.
TEST(Main, StopsItsBodiesAndTurnsThemUprightEachStep) {
    Rig r([](Scene& s) {
        Main& hold = s.CreateObject("Holder").AddComponent<Main>();
        for (float angle : {30.f, -50.f}) {
            GameObject& g = s.CreateObject("Held");
            g.transform().SetRotation(angle);
            hold.rigid.emplace_back(&Part(g, false));
            hold.rigid.back()->SetVelocity({3, 4});
        }
    });
    Main& hold = *r.Find("Holder")->GetComponent<Main>();
    const float after[][2] = {{12, -20}, {4.8f, -8}};
    const char* lines[][2] = {{"5 dikes", "5 dikes"}, {"0 dikes", "0 dikes"}};
    for (int step = 0; step < 2; ++step) {
        r.log.entries.clear();
        r.Steps(1);
        ASSERT_EQ(r.log.entries.size(), 2u);
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(r.log.entries[static_cast<size_t>(k)].text, lines[step][k]);
            EXPECT_NEAR(hold.rigid[static_cast<size_t>(k)]->rotation(), after[step][k], 1e-3f);
            EXPECT_EQ(hold.rigid[static_cast<size_t>(k)]->velocity().Magnitude(), 0);
        }
    }
    r.scene().Destroy(&hold.rigid[1]->gameObject());
    r.Steps(20);
    EXPECT_EQ(r.Errors(), 1);
    EXPECT_TRUE(r.log.Contains("Holder: held body 1 is gone"));
}

// In the yard, under gravity, the dummy it holds stays put and upright.
TEST(Main, TheYardsDummyStaysUprightWhereItStands) {
    Yard y;
    Main& hold = *y.scene().Find("Holder")->GetComponent<Main>();
    ASSERT_EQ(hold.rigid.size(), 3u);
    const Vec2 start = hold.rigid[0]->position();
    y.Seconds(3);
    for (const Ref<Rigidbody2D>& b : hold.rigid) {
        EXPECT_LT(std::fabs(std::remainder(b->rotation(), 360.f)), 0.5f);
        EXPECT_LT(b->velocity().Magnitude(), 0.25f);  // what gravity adds within a step
    }
    EXPECT_LT(Distance(hold.rigid[0]->position(), start), 0.05f);
}

}  // namespace
}  // namespace fy::ragdoll_test
