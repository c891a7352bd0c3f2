// Timed sequences and the repeating timer.
#include <gtest/gtest.h>

#include "platform/core/engine_all.h"

namespace fy {
namespace {

// Runs coroutines and a repeating timer on an engine ticked by hand, and compares what happened
// with what the number of frames should give. The behaviour writes down the steps its sequences
// reach and the time of each timer call, and a fixture loads it into a one-object scene so that a
// test can advance a chosen number of frames between checks. Each tick adds 1/60 s, so the
// expected times follow from frame counts.
class Runner : public Behaviour {
public:
    FY_COMPONENT(Runner)
    std::vector<std::string> steps;
    int pings = 0;
    std::vector<float> pingTimes;
    bool flag = false;

    void Ping() {
        ++pings;
        pingTimes.push_back(engine().time());
    }
    // InvokeRepeating finds the method by this string, so it must match the name the timer tests
    // pass.
    void Describe(Describer& d) override { d.Action("Ping", this, &Runner::Ping); }

    Sequence Waits() {
        // The guard lives in the coroutine's frame, so its step runs on a normal end, on a throw,
        // and when a suspended frame is destroyed.
        ScopeGuard last([this] { steps.push_back("final"); });
        steps.push_back("first");
        co_await WaitSeconds{0.5f};
        steps.push_back("after-seconds@" + FloatText(engine().time()));
        co_await NextFrame{};
        steps.push_back("next-frame@" + std::to_string(engine().frameCount()));
        co_await WaitUntil{[this] { return flag; }};
        steps.push_back("until");
    }
    Sequence Fails() {
        ScopeGuard last([this] { steps.push_back("fail-final"); });
        co_await NextFrame{};
        throw std::runtime_error("Panic on placing force-non-matching.");
    }
    // Static, because the count is read after the runner has been destroyed; a test that relies on
    // it has to zero it first.
    static inline int foreverFinals = 0;
    Sequence Forever() {
        ScopeGuard last([this] {
            steps.push_back("forever-final");
            ++foreverFinals;
        });
        for (;;) co_await NextFrame{};
    }
};

struct Fixture {
    Engine e;
    Runner* r = nullptr;
    Fixture() {
        // LoadSceneNow runs the callback before it returns, so r is set once the constructor ends.
        e.LoadSceneNow("t", [this](Scene& s) { r = &s.CreateObject("runner").AddComponent<Runner>(); });
    }
    void Frames(int n) {
        for (int k = 0; k < n; ++k) e.Tick();
    }
};

TEST(Sequences, FirstStepAtOnceThenEachWaitKind) {
    Fixture f;
    f.Frames(1);  // t = 1/60
    f.r->StartCoroutine(f.r->Waits());
    EXPECT_EQ(f.r->steps, (std::vector<std::string>{"first"}));
    f.Frames(29);  // t = 0.5: not yet (0.5 s from 1/60)
    EXPECT_EQ(f.r->steps.size(), 1u);
    f.Frames(1);  // frame 31, t = 0.51667
    ASSERT_EQ(f.r->steps.size(), 2u);
    EXPECT_EQ(f.r->steps[1], "after-seconds@0.51666665");
    f.Frames(1);
    ASSERT_EQ(f.r->steps.size(), 3u);
    EXPECT_EQ(f.r->steps[2], "next-frame@32");
    f.Frames(10);
    EXPECT_EQ(f.r->steps.size(), 3u);
    f.r->flag = true;
    f.Frames(1);
    EXPECT_EQ(f.r->steps, (std::vector<std::string>{"first", "after-seconds@0.51666665", "next-frame@32", "until",
                                                    "final"}));
    EXPECT_EQ(f.e.scheduler().Count(), 0u);
}

TEST(Sequences, AFailureEndsOnlyThatSequenceWithAnErrorLineAndRunsItsFinalStep) {
    MemoryLogSink log;
    Fixture f;
    f.r->StartCoroutine(f.r->Forever());
    f.r->StartCoroutine(f.r->Fails());
    // Fails suspends in its first step and throws when resumed, so the failure needs a frame to
    // show.
    f.Frames(3);
    EXPECT_TRUE(log.Contains("Panic on placing force-non-matching."));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_EQ(f.r->steps, (std::vector<std::string>{"fail-final"}));
    EXPECT_EQ(f.e.scheduler().Count(), 1u);  // Forever goes on
}

TEST(Sequences, EndWithTheirOwnerAndRunTheFinalStep) {
    Fixture f;
    Runner::foreverFinals = 0;
    f.r->StartCoroutine(f.r->Forever());
    f.Frames(2);
    EXPECT_EQ(Runner::foreverFinals, 0);
    // The final step runs while the owner still exists (it writes a field).
    f.e.scene()->Destroy(&f.r->gameObject());
    f.Frames(1);
    EXPECT_EQ(Runner::foreverFinals, 1);
    EXPECT_EQ(f.e.scheduler().Count(), 0u);
}

TEST(Timers, RepeatingTimerFirstCallAfterDelayThenEveryPeriod) {
    Fixture f;
    ASSERT_TRUE(f.r->InvokeRepeating("Ping", 10, 20));
    // 4500 frames are 75 s: the calls at 10, 30, 50 and 70 fit, and the next is due at 90.
    f.Frames(60 * 75);
    ASSERT_EQ(f.r->pings, 4);  // 10, 30, 50, 70
    EXPECT_NEAR(f.r->pingTimes[0], 10, 1e-3);
    EXPECT_NEAR(f.r->pingTimes[1], 30, 1e-3);
    EXPECT_NEAR(f.r->pingTimes[3], 70, 1e-3);
}

TEST(Timers, UnknownActionIsAnErrorAndTimersEndWithTheirObject) {
    MemoryLogSink log;
    Fixture f;
    EXPECT_FALSE(f.r->InvokeRepeating("Pong", 1, 1));
    EXPECT_TRUE(log.Contains("Runner on runner has no action named \"Pong\" to invoke"));
    ASSERT_TRUE(f.r->InvokeRepeating("Ping", 0.5f, 0.5f));
    // 31 frames are about 0.517 s, past the first call at 0.5 and short of the second at 1.
    f.Frames(31);
    EXPECT_EQ(f.r->pings, 1);
    f.e.scene()->Destroy(&f.r->gameObject());
    f.Frames(200);  // no call reaches the destroyed behaviour (ASan would see it)
}

}  // namespace
}  // namespace fy
