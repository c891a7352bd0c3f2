// Debug log front and its three sinks.
#include "platform/core/log.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <deque>

#include "platform/core/file_io.h"
#include "platform/core/float_text.h"

namespace fy {
namespace {

struct LogState {
    std::vector<LogSink*> sinks;
    uint64_t lines = 0;
    // Nested LogLines (a line built while another is being built: a sink
    // that logs, an argument that logs) each get a buffer of their own from
    // this stack. A deque, because a deeper line adding a buffer must not
    // move the buffers that outer lines are still writing into; buffers are
    // kept, so a warm line allocates nothing.
    std::deque<std::string> buffers;
    size_t depth = 0;
};

LogState& State() {
    static LogState s;
    return s;
}

}  // namespace

void AppendFloat(std::string& out, float v) {
#ifdef __cpp_lib_to_chars
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
#else
    // A library without floating-point to_chars: the same text, our way.
    char buf[kFloatTextMax];
    out.append(buf, WriteShortestFloat(buf, v));
#endif
}

void AppendInt(std::string& out, long long v) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
}

std::string FloatText(float v) {
    std::string s;
    AppendFloat(s, v);
    return s;
}

void Log::Write(LogLevel level, std::string_view line) {
    auto& s = State();
    ++s.lines;
    for (LogSink* sink : s.sinks) sink->Write(level, line);
}

void Log::AddSink(LogSink* sink) {
    State().sinks.push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
    auto& v = State().sinks;
    v.erase(std::remove(v.begin(), v.end(), sink), v.end());
}

void Log::Flush() {
    for (LogSink* sink : State().sinks) sink->Flush();
}

uint64_t Log::LineCount() {
    return State().lines;
}

static std::string& AcquireBuffer() {
    auto& s = State();
    if (s.buffers.size() <= s.depth) s.buffers.emplace_back();
    std::string& b = s.buffers[s.depth++];
    b.clear();
    return b;
}

LogLine::LogLine(LogLevel level) : level_(level), buf_(AcquireBuffer()) {}

LogLine::~LogLine() {
    // The slot stays held while the sinks read it: a sink that logs gets the
    // next one.
    auto& s = State();
    Log::Write(level_, buf_);
    --s.depth;
}

bool MemoryLogSink::Contains(std::string_view text) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const Entry& e) { return e.text == text; });
}

int MemoryLogSink::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                          [&](const Entry& e) { return e.text == text; }));
}

int MemoryLogSink::CountLevel(LogLevel level) const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                          [&](const Entry& e) { return e.level == level; }));
}

FileLogSink::~FileLogSink() {
    Close();
}

bool FileLogSink::Open(const std::string& path) {
    failure_.clear();
    file_ = std::fopen(path.c_str(), "wb");
    owns_ = file_ != nullptr;
    if (!file_) {
        Fail(errno);
        return false;
    }
    buffer_.reserve(1 << 20);
    return true;
}

void FileLogSink::Fail(int code) {
    if (failure_.empty()) failure_ = ErrnoText(code ? code : EIO);
}

void FileLogSink::Write(LogLevel, std::string_view line) {
    if (failed()) return;
    buffer_.append(line);
    buffer_.push_back('\n');
    if (buffer_.size() > (4u << 20)) Flush();
}

void FileLogSink::Flush() {
    if (!file_ || buffer_.empty()) return;
    if (!failed()) {
        if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
            Fail(errno);
        else if (std::fflush(file_) != 0)
            Fail(errno);
    }
    buffer_.clear();
}

bool FileLogSink::Close() {
    Flush();
    if (owns_ && file_ && std::fclose(file_) != 0) Fail(errno);
    file_ = nullptr;
    owns_ = false;
    return !failed();
}

RingLogSink::RingLogSink(size_t capacity) : slots_(std::max<size_t>(capacity, 1)) {}

void RingLogSink::Write(LogLevel, std::string_view line) {
    slots_[next_].assign(line);
    next_ = (next_ + 1) % slots_.size();
    count_ = std::min(count_ + 1, slots_.size());
}

std::vector<std::string> RingLogSink::Lines() const {
    std::vector<std::string> out;
    out.reserve(count_);
    size_t start = (next_ + slots_.size() - count_) % slots_.size();
    for (size_t k = 0; k < count_; ++k) out.push_back(slots_[(start + k) % slots_.size()]);
    return out;
}

}  // namespace fy
