// A list of callbacks that code subscribes to and unsubscribes from by the
// handle the subscription returned. The list is replaced as a whole on every
// change, so a callback that subscribes or unsubscribes while the list runs
// changes the next run, never the one in progress.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace fy {

template <class... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;
    // Zero is never handed out, so a default handle subscribes nothing.
    using Handle = uint64_t;

    Handle Subscribe(Callback callback) {
        if (!callback) return 0;
        auto next = std::make_shared<std::vector<Entry>>(list_ ? *list_ : std::vector<Entry>{});
        Handle h = ++lastHandle_;
        next->push_back({h, std::move(callback)});
        list_ = std::move(next);
        return h;
    }
    // False when the handle is not (or no longer) subscribed.
    bool Unsubscribe(Handle handle) {
        if (!list_ || handle == 0) return false;
        auto next = std::make_shared<std::vector<Entry>>();
        for (const Entry& e : *list_)
            if (e.handle != handle) next->push_back(e);
        if (next->size() == list_->size()) return false;
        list_ = next->empty() ? nullptr : std::move(next);
        return true;
    }
    bool Empty() const { return !list_ || list_->empty(); }
    size_t Count() const { return list_ ? list_->size() : 0; }

    // Runs every callback in the order of subscription.
    void Run(Args... args) const {
        std::shared_ptr<const std::vector<Entry>> running = list_;
        if (!running) return;
        for (const Entry& e : *running) e.callback(args...);
    }

private:
    struct Entry {
        Handle handle;
        Callback callback;
    };
    std::shared_ptr<const std::vector<Entry>> list_;
    Handle lastHandle_ = 0;
};

}  // namespace fy
