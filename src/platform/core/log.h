// The debug log: information, warning and error lines, plain text with no
// prefix, fanned out to the sinks that are attached (memory for tests, a file
// for --log, a ring buffer for the in-game console).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace fy {

struct Vec2;
struct Vec3;

enum class LogLevel { Info, Warning, Error };

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
    virtual void Flush() {}
};

// Appends the shortest text that reads back as the same float ("0.1", "20",
// "1e-05"), the form every logged number takes.
void AppendFloat(std::string& out, float v);
void AppendInt(std::string& out, long long v);
std::string FloatText(float v);

class Log {
public:
    static void Write(LogLevel level, std::string_view line);
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }

    // Sinks are not owned; a sink must be removed before it dies.
    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);
    static void Flush();
    // Lines written since the program started, for the frame loop's counters.
    static uint64_t LineCount();
};

// Builds one line with stream-like appends and writes it when it goes out of
// scope: LogLine(LogLevel::Info) << speed << " dikes";
class LogLine {
public:
    explicit LogLine(LogLevel level);
    ~LogLine();
    LogLine(const LogLine&) = delete;
    LogLine& operator=(const LogLine&) = delete;
    LogLine& operator<<(std::string_view s) {
        buf_.append(s);
        return *this;
    }
    LogLine& operator<<(const char* s) {
        buf_.append(s);
        return *this;
    }
    LogLine& operator<<(const std::string& s) {
        buf_.append(s);
        return *this;
    }
    LogLine& operator<<(char c) {
        buf_.push_back(c);
        return *this;
    }
    LogLine& operator<<(float v) {
        AppendFloat(buf_, v);
        return *this;
    }
    LogLine& operator<<(double v) {
        AppendFloat(buf_, static_cast<float>(v));
        return *this;
    }
    LogLine& operator<<(int v) {
        AppendInt(buf_, v);
        return *this;
    }
    LogLine& operator<<(long v) {
        AppendInt(buf_, v);
        return *this;
    }
    LogLine& operator<<(long long v) {
        AppendInt(buf_, v);
        return *this;
    }
    LogLine& operator<<(unsigned v) {
        AppendInt(buf_, v);
        return *this;
    }
    LogLine& operator<<(unsigned long v) {
        AppendInt(buf_, static_cast<long long>(v));
        return *this;
    }
    LogLine& operator<<(bool) = delete;  // flags are written as "True"/"False" by the caller

private:
    LogLevel level_;
    std::string& buf_;
};

// Keeps every line; tests read it.
class MemoryLogSink : public LogSink {
public:
    struct Entry {
        LogLevel level;
        std::string text;
    };
    MemoryLogSink() { Log::AddSink(this); }
    ~MemoryLogSink() override { Log::RemoveSink(this); }
    void Write(LogLevel level, std::string_view line) override {
        entries.push_back({level, std::string(line)});
    }
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    int CountLevel(LogLevel level) const;
    std::vector<Entry> entries;
};

// Writes lines to a file, buffered: one write per Flush (once a frame) or
// when the buffer grows past its limit. A write, flush or close that fails
// (a full device) is kept as the sink's failure; from then on lines are
// dropped rather than written past a hole, and the owner reports it.
class FileLogSink : public LogSink {
public:
    FileLogSink() = default;
    ~FileLogSink() override;
    // False with the reason in failure().
    bool Open(const std::string& path);
    void Write(LogLevel level, std::string_view line) override;
    void Flush() override;
    // Flushes and closes the file (an attached stream stays open); false
    // when this or any earlier write failed.
    bool Close();
    // Test and benchmark hook: writes to an already open stream.
    void Attach(std::FILE* f) {
        file_ = f;
        owns_ = false;
    }
    bool failed() const { return !failure_.empty(); }
    // The system's words for the first failure, or empty.
    const std::string& failure() const { return failure_; }

private:
    void Fail(int code);
    std::FILE* file_ = nullptr;
    bool owns_ = false;
    std::string buffer_;
    std::string failure_;
};

// The last N lines, for the in-game console. Slots are reused so that a full
// ring costs no allocation per line.
class RingLogSink : public LogSink {
public:
    explicit RingLogSink(size_t capacity = 200);
    void Write(LogLevel level, std::string_view line) override;
    // Oldest first.
    std::vector<std::string> Lines() const;
    size_t Size() const { return count_; }

private:
    std::vector<std::string> slots_;
    size_t next_ = 0, count_ = 0;
};

}  // namespace fy
