// The scheduler of timed sequences.
#include "platform/core/sequence.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace fy {

// Runs coroutines that pause for a time, a frame or a condition. Awaiting writes the kind of wait
// and its data into the coroutine's promise, and Scheduler::Step polls those promises and resumes
// the ones that are ready. Once started, a sequence's frame belongs to the scheduler, which
// destroys it on completion, on failure or when its owner ends.
void WaitSeconds::await_suspend(Sequence::Handle h) const {
    auto& p = h.promise();
    p.wait = WaitKind::Seconds;
    Engine* e = Engine::Current();
    p.due = (e ? e->timeExact() : 0) + seconds;
}

void WaitUntilTime::await_suspend(Sequence::Handle h) const {
    auto& p = h.promise();
    p.wait = WaitKind::Seconds;
    p.due = due;
}

void NextFrame::await_suspend(Sequence::Handle h) const {
    auto& p = h.promise();
    p.wait = WaitKind::Frame;
    Engine* e = Engine::Current();
    // Step asks for a greater frame number, so a wait recorded in frame 7 is over in frame 8 at
    // the earliest.
    p.frame = e ? e->frameCount() : 0;
}

void WaitUntil::await_suspend(Sequence::Handle h) const {
    auto& p = h.promise();
    p.wait = WaitKind::Until;
    p.until = condition;
}

Scheduler::~Scheduler() { EndAll(); }

// After a true result the frame is destroyed, and the handle and its promise must not be touched.
bool Scheduler::Finish(Sequence::Handle h) {
    auto& p = h.promise();
    // Tested before done(), since a body that threw is also done and its error would go unlogged.
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            Log::Error(e.what());
        } catch (...) {
            Log::Error("A timed sequence failed with an unknown error");
        }
        h.destroy();
        return true;
    }
    if (h.done()) {
        h.destroy();
        return true;
    }
    return false;
}

void Scheduler::Start(Sequence&& s, ObjectId owner) {
    Sequence::Handle h = s.Release();
    if (!h) return;
    // A body that ended or threw before its first wait is cleaned up here and never listed.
    if (Finish(h)) return;
    running_.push_back({h, owner});
}

void Scheduler::Step(double now, uint64_t frame) {
    // Taken up front, so sequences that a resumed body adds at the end are left for a later call.
    size_t n = running_.size();
    for (size_t k = 0; k < n && k < running_.size(); ++k) {
        Sequence::Handle h = running_[k].handle;
        if (!h) continue;
        auto& p = h.promise();
        bool ready = false;
        switch (p.wait) {
            case WaitKind::Seconds: ready = now + 1e-9 >= p.due; break;
            case WaitKind::Frame: ready = frame > p.frame; break;
            case WaitKind::Until:
                try {
                    // An empty condition counts as met.
                    ready = !p.until || p.until();
                } catch (...) {
                    // The predicate threw outside the coroutine, so the body cannot catch it; the
                    // sequence is ended as failed.
                    p.error = std::current_exception();
                    running_[k].handle = nullptr;
                    Finish(h);
                    continue;
                }
                break;
            case WaitKind::None: ready = true; break;
        }
        if (!ready) continue;
        // Cleared before resuming, because the body records its next wait during resume() and
        // clearing afterwards would erase it.
        p.wait = WaitKind::None;
        p.until = nullptr;
        h.resume();
        if (Finish(h)) running_[k].handle = nullptr;
    }
    running_.erase(std::remove_if(running_.begin(), running_.end(),
                                  [](const Running& r) { return !r.handle; }),
                   running_.end());
}

void Scheduler::EndOwnedBy(ObjectId owner) {
    // Destroying a frame runs its scope guards, which may start sequences.
    for (size_t k = 0; k < running_.size(); ++k) {
        if (running_[k].owner == owner && running_[k].handle) {
            Sequence::Handle h = running_[k].handle;
            // Cleared before the destroy, so nothing started from a scope guard can reach the
            // dying frame through this list.
            running_[k].handle = nullptr;
            h.destroy();
        }
    }
    running_.erase(std::remove_if(running_.begin(), running_.end(),
                                  [](const Running& r) { return !r.handle; }),
                   running_.end());
}

void Scheduler::EndAll() {
    while (!running_.empty()) {
        std::vector<Running> all;
        // Scope guards may start sequences while these are destroyed; they land in the emptied
        // running_ and the next round ends them.
        all.swap(running_);
        for (auto& r : all)
            if (r.handle) r.handle.destroy();
    }
}

}  // namespace fy
