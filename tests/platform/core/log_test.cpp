// Debug log formatting and sinks, and lines built while another one is
// being built: from a sink that logs, or from an argument that logs.
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fy {
namespace {

TEST(Log, FloatsInShortestRoundTripForm) {
    struct Case {
        float v;
        const char* text;
    } cases[] = {{0.1f, "0.1"},           {20.f, "20"}, {-3.5f, "-3.5"}, {1e-5f, "1e-05"},
                 {57.29578f, "57.29578"}, {0.f, "0"}};
    for (auto& c : cases) EXPECT_EQ(FloatText(c.v), c.text);
    MemoryLogSink mem;
    LogLine(LogLevel::Warning) << 12.5f << " dikes " << 7;
    ASSERT_EQ(mem.entries.size(), 1u);
    EXPECT_EQ(mem.entries[0].text, "12.5 dikes 7");
    EXPECT_EQ(mem.entries[0].level, LogLevel::Warning);
}

TEST(Log, RingKeepsTheLastLinesOldestFirst) {
    RingLogSink ring(3);
    Log::AddSink(&ring);
    for (int k = 0; k < 5; ++k) LogLine(LogLevel::Info) << "line " << k;
    Log::RemoveSink(&ring);
    EXPECT_EQ(ring.Lines(), (std::vector<std::string>{"line 2", "line 3", "line 4"}));
}

// Answers every line it hears with a line of its own, `depth` lines deep.
class EchoSink : public LogSink {
public:
    explicit EchoSink(int depth) : depth_(depth) { Log::AddSink(this); }
    ~EchoSink() override { Log::RemoveSink(this); }
    void Write(LogLevel, std::string_view line) override {
        if (level_ >= depth_) return;
        ++level_;
        LogLine(LogLevel::Info) << "echo " << level_ << " of \"" << line << "\"";
        --level_;
    }

private:
    int depth_;
    int level_ = 0;
};

// A value whose text logs a line of its own, `depth` lines deep.
std::string Noisy(int depth) {
    if (depth == 0) return "done";
    LogLine(LogLevel::Info) << "asked at " << depth << ": " << Noisy(depth - 1);
    return "answer " + std::to_string(depth);
}

// Each outer line keeps its own text however deep the lines built beneath
// it go; short lines and lines past any small-string buffer alike. (Under
// the sanitizers a buffer freed under an outer line is a hard failure.)
TEST(Log, LinesBuiltWhileOthersAreBeingBuiltKeepTheirText) {
    MemoryLogSink mem;
    {
        EchoSink echo(3);
        LogLine(LogLevel::Warning) << "hi";
        const std::string longLine(200, 'x');
        LogLine(LogLevel::Info) << longLine;
    }
    LogLine(LogLevel::Error) << "outer " << 1 << ' ' << Noisy(3) << " and " << 2.5f;
    std::vector<std::string> texts;
    for (const auto& e : mem.entries) texts.push_back(e.text);
    const std::string x(200, 'x');
    const std::vector<std::string> want = {
        "hi",
        "echo 1 of \"hi\"",
        "echo 2 of \"echo 1 of \"hi\"\"",
        "echo 3 of \"echo 2 of \"echo 1 of \"hi\"\"\"",
        x,
        "echo 1 of \"" + x + "\"",
        "echo 2 of \"echo 1 of \"" + x + "\"\"",
        "echo 3 of \"echo 2 of \"echo 1 of \"" + x + "\"\"\"",
        "asked at 1: done",
        "asked at 2: answer 1",
        "asked at 3: answer 2",
        "outer 1 answer 3 and 2.5",
    };
    EXPECT_EQ(texts, want);
    EXPECT_EQ(mem.entries[0].level, LogLevel::Warning);
    EXPECT_EQ(mem.entries.back().level, LogLevel::Error);
}

}  // namespace
}  // namespace fy
