// The sandbox's time controls through the whole game, headless: the buttons
// by name (a finger on android), P and the period on the desktop, what a
// pause holds still and what it leaves going, slow motion against the
// guns' timer, one step at a time, the hand moving what it holds while
// paused, and the dump's fields.
#include "sandbox/tools/time_control.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/core/camera.h"
#include "platform/physics/physics.h"
#include "sandbox/handling/drag_player.h"
#include "support/sandbox_game.h"
#include "support/script_feeder.h"

namespace fy::sandbox_test {
namespace {

std::string Px(Vec2 p) {
    return std::to_string(p.x) + " " + std::to_string(p.y);
}

struct TimeRig : SandboxGame {
    explicit TimeRig(Platform platform = Platform::Desktop, int w = 1280, int h = 720)
        : SandboxGame("SampleScene", w, h, platform) {
        // The curtain has opened by then.
        EXPECT_EQ(Play("frames 40\n"), 0);
    }
    TimeControl& control() {
        GameObject* g = scene().Find(TimeControl::kObjectName);
        EXPECT_NE(g, nullptr);
        return *g->GetComponent<TimeControl>();
    }
    void Spawn(const char* action) {
        auto call = FindAction(ui(), action);
        ASSERT_TRUE(call) << action;
        call();
    }
    // Real seconds of frames.
    void RealSeconds(double s) {
        const double until = e->realTimeExact() + s;
        while (e->realTimeExact() + 1e-6 < until) e->Tick();
    }
    // Found hidden or shown.
    GameObject* Named(const std::string& name) {
        for (GameObject* g : scene().AllObjects())
            if (g->name == name) return g;
        return nullptr;
    }
    GameObject* Clone(const char* name) {
        for (GameObject* g : scene().AllObjects())
            if (g->name.rfind(name, 0) == 0 && g->transform().Parent() == &trash()) return g;
        return nullptr;
    }
    Vec2 Screen(Vec2 world) {
        Camera* c = Camera::Main(scene());
        return c->WorldToScreenPoint({world.x, world.y, 0}).xy();
    }
    Vec2 World(Vec2 screen) {
        Camera* c = Camera::Main(scene());
        return c->ScreenToWorldPoint({screen.x, screen.y, 0}).xy();
    }
    // Where every body of the scene stands.
    std::map<const Rigidbody2D*, std::pair<Vec2, float>> Poses() {
        std::map<const Rigidbody2D*, std::pair<Vec2, float>> out;
        for (GameObject* g : scene().AllObjects())
            if (Rigidbody2D* rb = g->GetComponent<Rigidbody2D>())
                out[rb] = {g->transform().Position().xy(), g->transform().Rotation()};
        return out;
    }
    int Bullets() {
        int n = 0;
        for (GameObject* g : scene().AllObjects()) n += g->name == "Bullet(Clone)" ? 1 : 0;
        return n;
    }
    nlohmann::json Fields() {
        const nlohmann::json dump = Dump();
        for (const auto& o : dump["objects"])
            if (o["path"] == TimeControl::kObjectName) return o["behaviours"]["TimeControl"];
        ADD_FAILURE() << "no TimeControl in the dump";
        return {};
    }
};

TEST(TimeControl, TheDumpShowsThePauseAndTheScaleAsTheButtonsTurnThem) {
    TimeRig g;
    struct Step {
        const char* press;
        bool paused;
        float scale;
        bool stepShown;
    };
    const Step steps[] = {
        {nullptr, false, 1, false},          {"SlowMotion", false, 0.5f, false},
        {"SlowMotion", false, 0.25f, false}, {"Pause", true, 0.25f, true},
        {"SlowMotion", true, 1, true},       {"Pause", false, 1, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.press ? s.press : "start");
        if (s.press) {
            ASSERT_EQ(g.Play(std::string("button ") + s.press + "\nframes 1\n"), 0);
        }
        const nlohmann::json f = g.Fields();
        EXPECT_EQ(f["paused"], s.paused);
        EXPECT_FLOAT_EQ(f["timeScale"].get<float>(), s.scale);
        EXPECT_EQ(g.e->paused(), s.paused);
        EXPECT_EQ(g.e->timeScale(), s.scale);
        GameObject* step = g.Named("StepFrame");
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->ActiveInHierarchy(), s.stepShown);
    }
    EXPECT_EQ(g.Problems(), 0);
}

TEST(TimeControl, AGunAtAQuarterFiresEveryTwoSecondsOfRealTime) {
    for (float scale : {1.f, 0.25f}) {
        SCOPED_TRACE(scale);
        TimeRig g;
        if (scale != 1) {
            ASSERT_EQ(g.Play("button SlowMotion\nbutton SlowMotion\nframes 1\n"), 0);
        }
        ASSERT_EQ(g.e->timeScale(), scale);
        g.Spawn("GunnoObj");
        const double start = g.e->realTimeExact();
        std::vector<double> shots;
        int seen = g.Bullets();
        while (g.e->realTimeExact() < start + 9.25) {
            g.e->Tick();
            const int now = g.Bullets();
            // Each shot is one new bullet; none is gone within a frame.
            if (now > seen) shots.push_back(g.e->realTimeExact() - start);
            seen = now;
        }
        const double first = 1.0 / scale, period = 0.5 / scale;
        ASSERT_GE(shots.size(), 3u);
        EXPECT_NEAR(shots[0], first, 0.04);
        for (size_t k = 1; k < shots.size(); ++k)
            EXPECT_NEAR(shots[k] - shots[k - 1], period, 0.04) << k;
        EXPECT_EQ(shots.size(), static_cast<size_t>((9.25 - first) / period) + 1);
    }
}

TEST(TimeControl, PausedNothingMovesNoGunFiresNoBombGoesOffAndTheCameraStillPans) {
    TimeRig g;
    g.Spawn("BananaHuman");
    g.Spawn("GunnoObj");
    g.Spawn("Bamb");
    g.RealSeconds(0.5);
    const int bullets = g.Bullets();
    ASSERT_EQ(g.Play("button Pause\nframes 1\n"), 0);
    ASSERT_TRUE(g.e->paused());
    const auto poses = g.Poses();
    const uint64_t steps = g.e->fixedStepCount();
    const float time = g.e->time();
    g.RealSeconds(4);  // past the fuse and many a shot
    EXPECT_EQ(g.Poses(), poses);
    EXPECT_EQ(g.e->fixedStepCount(), steps);
    EXPECT_EQ(g.e->time(), time);
    EXPECT_EQ(g.Bullets(), bullets);
    EXPECT_NE(g.Clone("Bomb"), nullptr);

    // A drag over the empty sky pans the camera as ever.
    Transform& cam = Camera::Main(g.scene())->transform();
    const Vec3 before = cam.Position();
    ASSERT_EQ(g.Play("mouse move 640 600\nframes 1\nmouse down left 640 600\nframes 1\n"
                     "mouse move 540 600\nframes 1\nmouse move 440 600\nframes 1\n"
                     "mouse up left 440 600\nframes 1\n"),
              0);
    EXPECT_GT(cam.Position().x, before.x + 0.5f);
    EXPECT_EQ(g.e->fixedStepCount(), steps);

    // Let go, the world goes on: the bomb goes off, the gun fires.
    ASSERT_EQ(g.Play("button Pause\nframes 1\n"), 0);
    g.RealSeconds(3);
    EXPECT_EQ(g.Clone("Bomb"), nullptr);
    EXPECT_GT(g.e->fixedStepCount(), steps + 140);
}

TEST(TimeControl, StepFrameAdvancesExactlyOnePhysicsStep) {
    TimeRig g;
    g.Spawn("Woodd");
    ASSERT_EQ(g.Play("button Pause\nframes 1\n"), 0);
    Rigidbody2D* plank = g.Clone("Wood")->GetComponent<Rigidbody2D>();
    ASSERT_NE(plank, nullptr);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const uint64_t steps = g.e->fixedStepCount();
        const double time = g.e->timeExact();
        const Vec2 at = plank->position();
        ASSERT_EQ(g.Play("button StepFrame\nframes 10\n"), 0);
        EXPECT_EQ(g.e->fixedStepCount(), steps + 1);
        EXPECT_NEAR(g.e->timeExact(), time + 0.02, 1e-9);
        // Falling, it moved in that step and in no other.
        EXPECT_LT(plank->position().y, at.y);
    }
    EXPECT_EQ(g.Problems(), 0);
}

TEST(TimeControl, PAndThePeriodOnTheDesktopAndNotOnAPhone) {
    for (Platform platform : {Platform::Desktop, Platform::Android}) {
        const bool desktop = platform == Platform::Desktop;
        SCOPED_TRACE(desktop ? "desktop" : "android");
        TimeRig g(platform);
        test::ScriptFeeder feed(*g.e);
        feed.Run("key down P\nframes 1\nkey up P\nframes 1\n");
        EXPECT_EQ(g.e->paused(), desktop);
        EXPECT_EQ(g.control().paused, desktop);
        const uint64_t steps = g.e->fixedStepCount();
        feed.Run("key down Period\nframes 5\nkey up Period\nframes 5\n");
        if (desktop)
            EXPECT_EQ(g.e->fixedStepCount(), steps + 1);
        else
            EXPECT_GT(g.e->fixedStepCount(), steps + 5);  // ten frames of running time
        feed.Run("key down P\nframes 1\nkey up P\nframes 1\n");
        EXPECT_FALSE(g.e->paused());
    }
}

TEST(TimeControl, TheButtonsWorkByTouchOnAPhoneOfEitherShape) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{720, 1560}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        TimeRig g(Platform::Android, w, h);
        ASSERT_EQ(g.Play("button Pause\nframes 1\n"), 0);
        EXPECT_TRUE(g.e->paused());
        const uint64_t steps = g.e->fixedStepCount();
        ASSERT_EQ(g.Play("button StepFrame\nframes 1\nbutton SlowMotion\nframes 1\n"), 0);
        EXPECT_EQ(g.e->fixedStepCount(), steps + 1);
        EXPECT_EQ(g.e->timeScale(), 0.5f);
        ASSERT_EQ(g.Play("button Pause\nframes 1\n"), 0);
        EXPECT_FALSE(g.e->paused());
        ASSERT_NE(g.Named("StepFrame"), nullptr);
        EXPECT_FALSE(g.Named("StepFrame")->ActiveInHierarchy());
        // A finger on a time button picks nothing and pans nothing.
        EXPECT_FALSE(DragPlayer::instance->isdragging);
    }
}

TEST(TimeControl, LeavingTheSandboxPausedLandsInARunningMenu) {
    TimeRig g;
    ASSERT_EQ(g.Play("button SlowMotion\nbutton Pause\nframes 1\nbutton Home\nframes 70\n"), 0);
    EXPECT_EQ(g.scene().name(), "MainMenu");
    EXPECT_FALSE(g.e->paused());
    EXPECT_EQ(g.e->timeScale(), 1.f);
}

// The hand while paused: what it holds goes with the pointer, whole and at
// rest, and falls from there once time runs again.
TEST(TimeControl, ADragWhilePausedMovesTheWholeThingAndTheWorldResumesFromThere) {
    struct Case {
        const char* spawn;  // the controller's action
        const char* clone;  // the spawned thing's name
        const char* part;   // the body pressed: the thing's own or one of its parts
        Platform platform;  // the mouse on the desktop, a finger on android
    };
    const Case cases[] = {{"Woodd", "Wood", nullptr, Platform::Desktop},
                          {"BananaHuman", "Ragdoll", "Hips", Platform::Desktop},
                          {"BananaHuman", "Ragdoll", "Hips", Platform::Android}};
    for (const Case& c : cases) {
        const bool android = c.platform == Platform::Android;
        SCOPED_TRACE(std::string(c.spawn) + (android ? " android" : " desktop"));
        TimeRig g(c.platform);
        g.Spawn(c.spawn);
        g.RealSeconds(1.5);
        GameObject* thing = g.Clone(c.clone);
        ASSERT_NE(thing, nullptr);
        Rigidbody2D* pressed = nullptr;
        for (Rigidbody2D* rb : thing->GetComponentsInChildren<Rigidbody2D>())
            if (!pressed && (!c.part || rb->gameObject().name.find(c.part) != std::string::npos))
                pressed = rb;
        ASSERT_NE(pressed, nullptr);
        ASSERT_EQ(g.Play("button Pause\nframes 1\n"), 0);
        std::map<Rigidbody2D*, Vec2> before;
        for (Rigidbody2D* rb : thing->GetComponentsInChildren<Rigidbody2D>())
            before[rb] = rb->transform().Position().xy();
        const uint64_t steps = g.e->fixedStepCount();

        // A finger picks where it first moves: it goes down just beside.
        const Vec2 at = g.Screen(pressed->position());
        const Vec2 to = at + Vec2{-180, 150};
        const Vec2 mid = at + (to - at) * 0.5f;
        const Vec2 travel = g.World(to) - g.World(at);
        test::ScriptFeeder feed(*g.e);
        auto press = [&](Vec2 p) {
            feed.Run(android ? "touch 1 began " + Px(p - Vec2{0, 3}) + "\nframes 1\ntouch 1 moved " +
                                   Px(p) + "\nframes 1\n"
                             : "mouse move " + Px(p) + "\nframes 1\nmouse down left " + Px(p) +
                                   "\nframes 1\n");
        };
        auto moveTo = [&](Vec2 p, int frames) {
            feed.Run(std::string(android ? "touch 1 moved " : "mouse move ") + Px(p) +
                     "\nframes " + std::to_string(frames) + "\n");
        };
        auto lift = [&](Vec2 p) {
            feed.Run(std::string(android ? "touch 1 ended " : "mouse up left ") + Px(p) +
                     "\nframes 1\n");
        };
        press(at);
        moveTo(mid, 1);
        moveTo(to, 2);
        ASSERT_TRUE(DragPlayer::instance->isdragging);
        EXPECT_TRUE(DragPlayer::instance->MovesDirectly());
        for (auto& [rb, was] : before) {
            SCOPED_TRACE(rb->gameObject().name);
            EXPECT_NEAR(Distance(rb->transform().Position().xy(), was + travel), 0, 1e-3f);
            // The physics sees it there, at rest.
            EXPECT_NEAR(Distance(rb->position(), was + travel), 0, 1e-3f);
            EXPECT_EQ(rb->velocity(), Vec2{});
        }
        lift(to);
        EXPECT_EQ(g.e->fixedStepCount(), steps);
        // Where it stands now it is picked again, still paused.
        feed.Run("frames 1\n");
        press(to);
        EXPECT_TRUE(DragPlayer::instance->isdragging);
        lift(to);

        // Time runs again: it falls from where it was put, not from where
        // it stood before.
        const Vec2 put = pressed->position();
        ASSERT_EQ(g.Play("frames 1\nbutton Pause\nframes 1\n"), 0);
        ASSERT_FALSE(g.e->paused());
        g.RealSeconds(0.2);
        EXPECT_LT(pressed->position().y, put.y - 0.05f);
        EXPECT_NEAR(pressed->position().x, put.x, 0.5f);
        EXPECT_GT(Distance(pressed->position(), before[pressed]), 1.f);
    }
}

// Held through the pause (P pressed while the mouse holds), moved while
// paused, and held on as time runs again: the thing stays with the pointer
// rather than spring back to where the pause found it.
TEST(TimeControl, AThingHeldThroughAPauseStaysWithThePointerWhenTimeRunsAgain) {
    TimeRig g;
    g.Spawn("Woodd");
    g.RealSeconds(1.5);
    Rigidbody2D* plank = g.Clone("Wood")->GetComponent<Rigidbody2D>();
    const Vec2 at = g.Screen(plank->position());
    const Vec2 to = at + Vec2{200, 120};
    test::ScriptFeeder feed(*g.e);
    feed.Run("mouse move " + Px(at) + "\nframes 1\nmouse down left " + Px(at) + "\nframes 20\n");
    ASSERT_TRUE(DragPlayer::instance->isdragging);
    const Vec2 grabbedAt = plank->position();
    feed.Run("key down P\nframes 1\nkey up P\nmouse move " + Px(to) + "\nframes 3\n");
    ASSERT_TRUE(g.e->paused());
    const Vec2 put = plank->position();
    EXPECT_GT(Distance(put, grabbedAt), 2.f);
    feed.Run("key down P\nframes 1\nkey up P\nframes 30\n");
    ASSERT_FALSE(g.e->paused());
    ASSERT_TRUE(DragPlayer::instance->isdragging);
    // Half a second of hanging on the hand, where it was put.
    EXPECT_LT(Distance(plank->position(), put), 0.5f);
    feed.Run("mouse up left " + Px(to) + "\nframes 1\n");
}

}  // namespace
}  // namespace fy::sandbox_test
