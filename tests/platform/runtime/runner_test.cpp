// The run loop owns the frame time: headless frames run at --dt and then at
// the script's `dt`, a window's measured time is clamped once, Engine::Tick
// advances by exactly what it is given, and the recording holds that same
// value, so that a replay arrives at the same time.
#include "platform/runtime/runner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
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

// Keeps the most touches one frame's input held.
class TouchPeak : public Behaviour {
public:
    FY_COMPONENT(TouchPeak)
    static int peak;
    void Update() override { peak = std::max(peak, engine().input().touchCount()); }
};
int TouchPeak::peak = 0;

// The most touches a frame holds when `script` plays on android, where
// touches stay touches and `button NAME` presses with a finger.
int PeakTouches(Script script) {
    EngineConfig config;
    config.platform = Platform::Android;
    Engine e(config);
    e.hooks.findButton = [](const std::string&, Vec2& centre) {
        centre = {40, 40};
        return true;
    };
    e.LoadSceneNow("peak", [](Scene& s) { s.CreateObject("peak").AddComponent<TouchPeak>(); });
    TouchPeak::peak = 0;
    Options o;
    o.headless = true;
    Runner r(e, o);
    r.SetScript(std::move(script));
    EXPECT_EQ(r.Run(), 0);
    return TouchPeak::peak;
}

// The reader's count of touches is the count the played input holds: on
// random scripts of touches, frames and button presses, a script that is
// read never has a frame of more than kMaxScriptTouches, and the line it is
// refused at is the first that would make one.
TEST(ScriptTouches, TheReadersCountIsThePlayedInputs) {
    std::mt19937 rng(7);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    static const char* phases[] = {"began",      "began", "began", "began", "moved",    "moved",
                                   "stationary", "ended", "ended", "ended", "cancelled"};
    int read = 0, refused = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<std::string> lines;
        for (int k = 0; k < 70; ++k) {
            const int roll = pick(100);
            if (roll < 8)
                lines.push_back("frames " + std::to_string(pick(3)));
            else if (roll < 12)
                lines.push_back("button B");
            else
                lines.push_back("touch " + std::to_string(pick(26)) + " " + phases[pick(11)] + " " +
                                std::to_string(pick(500)) + " 7");
        }
        lines.push_back("frames 1");
        std::string text;
        for (const std::string& l : lines) text += l + "\n";
        SCOPED_TRACE(text);
        Script script;
        std::string error;
        if (ParseScript(text, "t.script", script, error)) {
            ++read;
            EXPECT_LE(PeakTouches(std::move(script)), kMaxScriptTouches);
            continue;
        }
        ++refused;
        int bad = 0;
        ASSERT_EQ(std::sscanf(error.c_str(), "t.script:%d:", &bad), 1) << error;
        ASSERT_GE(bad, 1);
        std::string before;
        for (int k = 0; k + 1 < bad; ++k) before += lines[static_cast<size_t>(k)] + "\n";
        Script upTo;
        ASSERT_TRUE(ParseScript(before + "frames 1\n", "t.script", upTo, error)) << error;
        EXPECT_LE(PeakTouches(upTo), kMaxScriptTouches);
        // The refused line played after them: its frame holds one too many.
        Script alone;
        ASSERT_TRUE(ParseScript(lines[static_cast<size_t>(bad - 1)] + "\nframes 1\n", "t.script",
                                alone, error))
            << error;
        upTo.commands.pop_back();
        upTo.commands.insert(upTo.commands.end(), alone.commands.begin(), alone.commands.end());
        EXPECT_EQ(PeakTouches(std::move(upTo)), kMaxScriptTouches + 1);
    }
    // Both ends are tried often.
    EXPECT_GT(read, 50);
    EXPECT_GT(refused, 50);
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
