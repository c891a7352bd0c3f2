// Timed sequences on C++20 coroutines. The body runs at once up to its first
// wait; `co_await WaitSeconds{s}`, `co_await NextFrame{}` and
// `co_await WaitUntil{pred}` hand control back to the engine, which resumes
// the sequence after the behaviours' per-frame step of a later frame. An
// exception ends that sequence alone, after an error line. A step that must
// run however the sequence ends goes in a ScopeGuard inside the body: the
// coroutine frame is destroyed when the sequence finishes, fails, or its
// owner's object is destroyed.
//
// This is the one engine header that includes <coroutine>. A standard
// library that still ships the coroutine types only under
// <experimental/coroutine> (the web compiler's) gets them from there; the
// language feature itself is the same.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
#endif
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/ref.h"

namespace fy {

#if __has_include(<coroutine>)
namespace coro = std;
#else
namespace coro = std::experimental;
#endif

enum class WaitKind { None, Seconds, Frame, Until };

class Sequence {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double due = 0;
        uint64_t frame = 0;
        std::function<bool()> until;
        std::exception_ptr error;

        Sequence get_return_object() {
            return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_never initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Sequence() { Reset(); }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Awaitables. They record what the sequence waits for; the scheduler checks.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
// Waits until the game time `due` (seconds): a sequence that takes up a
// wait where a snapshot of it left off.
struct WaitUntilTime {
    double due;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition && condition(); }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

template <class F>
class ScopeGuard {
public:
    explicit ScopeGuard(F f) : f_(std::move(f)) {}
    ~ScopeGuard() { f_(); }
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;

private:
    F f_;
};

class Scheduler {
public:
    ~Scheduler();
    // Takes a sequence that has already run its first step.
    void Start(Sequence&& s, ObjectId owner);
    // Resumes every sequence whose wait is over (once each per call).
    void Step(double now, uint64_t frame);
    // Ends the sequences of an object (it is being destroyed).
    void EndOwnedBy(ObjectId owner);
    void EndAll();
    size_t Count() const { return running_.size(); }

private:
    struct Running {
        Sequence::Handle handle;
        ObjectId owner;
    };
    bool Finish(Sequence::Handle h);  // true when the sequence is over
    std::vector<Running> running_;
    bool stepping_ = false;
    std::vector<Sequence::Handle> doomed_;
};

}  // namespace fy
