// The engine's two clocks: the time scale and the pause, the one-step
// request, and what runs on which clock (physics steps, sequences, repeating
// timers and delayed destroys on game time unless told real time).
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine_all.h"

namespace fy {
namespace {

class Clocked : public Behaviour {
public:
    FY_COMPONENT(Clocked)
    int fixedSteps = 0;
    std::vector<double> gamePings, realPings;
    std::vector<double> gameWaits, realWaits;

    void FixedUpdate() override { ++fixedSteps; }
    void GamePing() { gamePings.push_back(engine().realTimeExact()); }
    void RealPing() { realPings.push_back(engine().realTimeExact()); }
    void Describe(Describer& d) override {
        d.Action("GamePing", this, &Clocked::GamePing);
        d.Action("RealPing", this, &Clocked::RealPing);
    }
    // Notes the real time at the end of each of three one-second waits.
    Sequence Waits(std::vector<double>& out) {
        for (int k = 0; k < 3; ++k) {
            co_await WaitSeconds{1.f};
            out.push_back(engine().realTimeExact());
        }
    }
};

struct Fixture {
    Engine e;
    Clocked* c = nullptr;
    Fixture() {
        e.SetFrameTime(0.01);
        e.LoadSceneNow("t", [this](Scene& s) { c = &s.CreateObject("c").AddComponent<Clocked>(); });
    }
    void Seconds(double real) {
        const double until = e.realTimeExact() + real;
        while (e.realTimeExact() + 1e-9 < until) e.Tick();
    }
};

TEST(GameClock, AtScaleOneBothClocksAreTheSameNumbers) {
    Fixture f;
    const double frames[] = {0.0166667, 0.02, 0.0083, 1.0 / 3, 0.0, -1.0};
    for (double dt : frames) f.e.Tick(dt);
    EXPECT_EQ(f.e.timeExact(), f.e.realTimeExact());
    EXPECT_EQ(f.e.deltaTime(), f.e.unscaledDeltaTime());
    // 0.0166667 + 0.02 + 0.0083 + 1/3: 18 steps of 0.02.
    EXPECT_EQ(f.e.fixedStepCount(), 18u);
}

TEST(GameClock, TheScaleSlowsGameTimeAndTheStepsButNotRealTime) {
    const struct {
        float scale;
        double gameSeconds;  // after 2 s of real time
        uint64_t steps;
    } cases[] = {{1, 2, 100}, {0.5f, 1, 50}, {0.25f, 0.5, 25}, {2, 4, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        Fixture f;
        f.e.SetTimeScale(c.scale);
        f.Seconds(2);
        EXPECT_NEAR(f.e.realTimeExact(), 2, 1e-9);
        EXPECT_NEAR(f.e.timeExact(), c.gameSeconds, 1e-6);
        EXPECT_EQ(f.e.fixedStepCount(), c.steps);
        EXPECT_EQ(f.c->fixedSteps, static_cast<int>(c.steps));
        EXPECT_NEAR(f.e.unscaledDeltaTime(), 0.01f, 1e-7);
        EXPECT_NEAR(f.e.deltaTime(), 0.01f * c.scale, 1e-7);
    }
}

TEST(GameClock, AScaleThatIsNotANumberOrNegativeCountsAsOneAndAHugeOneAsAHundred) {
    Engine e;
    for (float bad : {-1.f, NAN, INFINITY}) {
        e.SetTimeScale(0.5f);
        e.SetTimeScale(bad);
        EXPECT_EQ(e.timeScale(), 1.f) << bad;
    }
    e.SetTimeScale(1000);
    EXPECT_EQ(e.timeScale(), 100.f);
    e.SetTimeScale(0);
    EXPECT_EQ(e.timeScale(), 0.f);
}

TEST(GameClock, PausedNothingOfGameTimeRunsAndAStepRequestRunsExactlyOneStep) {
    Fixture f;
    f.Seconds(0.5);
    const double game = f.e.timeExact();
    const uint64_t steps = f.e.fixedStepCount();
    f.e.SetPaused(true);
    f.Seconds(1);
    EXPECT_EQ(f.e.timeExact(), game);
    EXPECT_EQ(f.e.fixedStepCount(), steps);
    EXPECT_EQ(f.e.deltaTime(), 0.f);
    EXPECT_NEAR(f.e.unscaledDeltaTime(), 0.01f, 1e-7);

    f.e.RequestStep();
    f.e.Tick();
    EXPECT_EQ(f.e.fixedStepCount(), steps + 1);
    EXPECT_NEAR(f.e.timeExact(), game + 0.02, 1e-12);
    // One step for one request, whatever the frames after.
    f.Seconds(0.5);
    EXPECT_EQ(f.e.fixedStepCount(), steps + 1);
    // A request while running does nothing, now or once paused later.
    f.e.SetPaused(false);
    f.e.RequestStep();
    EXPECT_FALSE(f.e.stepRequested());
    f.e.SetPaused(true);
    f.Seconds(0.2);
    EXPECT_EQ(f.e.fixedStepCount(), steps + 1);
    // Unpaused the world takes up its rhythm again.
    f.e.SetPaused(false);
    f.Seconds(1);
    EXPECT_EQ(f.e.fixedStepCount(), steps + 1 + 50);
}

TEST(GameClock, TimersAndSequencesRunOnTheirOwnClocks) {
    Fixture f;
    f.e.SetTimeScale(0.25f);
    ASSERT_TRUE(f.c->InvokeRepeating("GamePing", 0.5f, 0.5f));
    ASSERT_TRUE(f.c->InvokeRepeating("RealPing", 0.5f, 0.5f, Clock::Real));
    f.c->StartCoroutine(f.c->Waits(f.c->gameWaits));
    f.c->StartCoroutine(f.c->Waits(f.c->realWaits), Clock::Real);
    f.Seconds(6.005);
    // Game: every 0.5 s of game time is every 2 s of real time.
    ASSERT_EQ(f.c->gamePings.size(), 3u);
    for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(f.c->gamePings[k], 2.0 * (k + 1), 1e-6);
    ASSERT_EQ(f.c->realPings.size(), 12u);
    for (size_t k = 0; k < 12; ++k) EXPECT_NEAR(f.c->realPings[k], 0.5 * (k + 1), 1e-6);
    ASSERT_EQ(f.c->gameWaits.size(), 1u);
    EXPECT_NEAR(f.c->gameWaits[0], 4, 1e-6);
    ASSERT_EQ(f.c->realWaits.size(), 3u);
    EXPECT_NEAR(f.c->realWaits[2], 3, 1e-6);

    // Paused: the game clock's timers and sequences wait, the real ones go on.
    f.e.SetPaused(true);
    f.Seconds(4);
    EXPECT_EQ(f.c->gamePings.size(), 3u);
    EXPECT_EQ(f.c->gameWaits.size(), 1u);
    EXPECT_EQ(f.c->realPings.size(), 20u);
    f.e.SetPaused(false);
    f.e.SetTimeScale(1);
    // 6.005 s real at a quarter: 1.50125 s of game time; the next ping is
    // due at 2, the sequence's second wait ends at 2.
    f.Seconds(0.5);
    EXPECT_EQ(f.c->gamePings.size(), 4u);
    EXPECT_EQ(f.c->gameWaits.size(), 2u);
}

TEST(GameClock, DelayedDestroysWaitForGameTimeAndImmediateOnesDoNot) {
    Fixture f;
    GameObject* later = nullptr;
    GameObject* now = nullptr;
    Ref<GameObject> laterRef, nowRef;
    later = &f.e.scene()->CreateObject("later");
    now = &f.e.scene()->CreateObject("now");
    laterRef = later;
    nowRef = now;
    f.e.SetPaused(true);
    f.e.scene()->Destroy(later, 0.5f);
    f.e.scene()->Destroy(now);
    f.e.Tick();
    EXPECT_FALSE(nowRef);
    f.Seconds(2);
    EXPECT_TRUE(laterRef);
    f.e.SetPaused(false);
    f.e.SetTimeScale(0.5f);
    f.Seconds(0.9);
    EXPECT_TRUE(laterRef);
    f.Seconds(0.2);
    EXPECT_FALSE(laterRef);
}

TEST(GameClock, ASceneStartsRunningAtScaleOne) {
    Fixture f;
    f.e.SetTimeScale(0.25f);
    f.e.SetPaused(true);
    f.e.LoadSceneNow("u", [](Scene&) {});
    EXPECT_EQ(f.e.timeScale(), 1.f);
    EXPECT_FALSE(f.e.paused());
}

}  // namespace
}  // namespace fy
