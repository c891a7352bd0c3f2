// The run loop owns the frame time: headless frames run at --dt and then at
// the script's `dt`, a window's measured time is clamped once, Engine::Tick
// advances by exactly what it is given, and the recording holds that same
// value, so that a replay arrives at the same time.
#include "platform/runtime/runner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/core/engine_all.h"

namespace fy {
namespace {

namespace fs = std::filesystem;

// Keeps the frame time of every frame it sees.
class FrameClock : public Behaviour {
public:
    FY_COMPONENT(FrameClock)
    static std::vector<float> seen;
    void Update() override { seen.push_back(engine().deltaTime()); }
};
std::vector<float> FrameClock::seen;

void ClockScene(Scene& s) {
    s.CreateObject("clock").AddComponent<FrameClock>();
}

// A window whose clock reports the given frame times, then closes.
class ClockWindow : public WindowBackend {
public:
    explicit ClockWindow(std::vector<double> times) : times_(std::move(times)) {}
    bool PumpEvents(Engine&, bool) override { return next_ < times_.size(); }
    const std::vector<InputEvent>& FrameEvents() const override { return none_; }
    double FrameSeconds() override { return times_[next_++]; }
    void Present(Engine&) override {}

private:
    std::vector<double> times_;
    size_t next_ = 0;
    std::vector<InputEvent> none_;
};

std::string Slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

Script Parse(const std::string& text) {
    Script s;
    std::string error;
    EXPECT_TRUE(ParseScript(text, "t.script", s, error)) << error;
    return s;
}

// The frame times a recording sets, in order.
std::vector<double> RecordedFrameTimes(const std::string& recording) {
    std::vector<double> out;
    for (const ScriptCommand& c : Parse(recording).commands)
        if (c.kind == ScriptCommand::Dt) out.push_back(c.value);
    return out;
}

// Replays `recording` headless on a fresh engine; its final time.
double Replay(const std::string& recording) {
    Engine e;
    Options o;
    o.headless = true;
    e.LoadSceneNow("clock", ClockScene);
    Runner r(e, o);
    r.SetScript(Parse(recording));
    EXPECT_EQ(r.Run(), 0);
    return e.timeExact();
}

struct RunnerTest : ::testing::Test {
    fs::path rec =
        fs::temp_directory_path() /
        ("flopyard_runner_" + std::to_string(getpid()) + "_" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".txt");
    void SetUp() override { FrameClock::seen.clear(); }
    void TearDown() override { fs::remove(rec); }
};

TEST_F(RunnerTest, HeadlessFramesRunAtTheScriptsFrameTime) {
    Engine e;  // its own Tick() frame time (1/60 s) is not the run's
    Options o;
    o.headless = true;
    o.dt = 0.02;
    o.record = rec.string();
    e.LoadSceneNow("clock", ClockScene);
    Runner r(e, o);
    r.SetScript(Parse("frames 2\ndt 0.05\nframes 3\ndt 0.0125\nframes 4\n"));
    ASSERT_EQ(r.Run(), 0);
    const std::vector<float> want = {0.02f,   0.02f,   0.05f,   0.05f,  0.05f,
                                     0.0125f, 0.0125f, 0.0125f, 0.0125f};
    EXPECT_EQ(FrameClock::seen, want);
    EXPECT_NEAR(e.timeExact(), 0.04 + 0.15 + 0.05, 1e-12);
    EXPECT_EQ(r.scriptDt(), 0.0125);
    const std::string recording = Slurp(rec);
    EXPECT_EQ(RecordedFrameTimes(recording), (std::vector<double>{0.02, 0.05, 0.0125}))
        << recording;
    EXPECT_EQ(Replay(recording), e.timeExact());
}

TEST_F(RunnerTest, AWindowsMeasuredTimeIsClampedOnceAndRecordedAsTicked) {
    Engine e;
    Options o;
    o.record = rec.string();
    o.dt = 0.5;  // headless only: a window ignores it
    e.LoadSceneNow("clock", ClockScene);
    ClockWindow window({0.01, 2.0, 0.03});
    Runner r(e, o);
    r.SetWindow(&window);
    ASSERT_EQ(r.Run(), 0);
    const float third = static_cast<float>(Runner::kMaxFrameSeconds);
    EXPECT_EQ(FrameClock::seen, (std::vector<float>{0.01f, third, 0.03f}));
    EXPECT_NEAR(e.timeExact(), 0.04 + Runner::kMaxFrameSeconds, 1e-12);
    const std::string recording = Slurp(rec);
    EXPECT_EQ(RecordedFrameTimes(recording),
              (std::vector<double>{0.01, Runner::kMaxFrameSeconds, 0.03}))
        << recording;
    EXPECT_EQ(Replay(recording), e.timeExact());
}

TEST(EngineTick, AdvancesByExactlyWhatItIsGiven) {
    FrameClock::seen.clear();
    EngineConfig c;
    c.frameTime = 0.1;
    Engine e(c);
    e.LoadSceneNow("clock", ClockScene);
    e.Tick(0.05);
    e.Tick();     // the configured frame time
    e.Tick(2.5);  // no clamp: the caller owns the frame time
    e.Tick(-1);
    e.Tick(std::nan(""));
    EXPECT_EQ(FrameClock::seen, (std::vector<float>{0.05f, 0.1f, 2.5f, 0.f, 0.f}));
    EXPECT_NEAR(e.timeExact(), 2.65, 1e-12);
    EXPECT_EQ(e.frameCount(), 5u);
}

}  // namespace
}  // namespace fy
