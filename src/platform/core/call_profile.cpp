// Per-class call timing.
#include "platform/core/call_profile.h"

#include "platform/core/component.h"

namespace fy {

// Adds up time, calls and allocations per component class, using a name index into a list that
// keeps the order in which classes were first charged.
void CallProfile::Charge(const Component& c, double seconds, uint64_t allocations) {
    const char* name = c.ClassName();
    auto it = index_.find(name);
    if (it == index_.end()) {
        it = index_.emplace(name, entries_.size()).first;
        entries_.push_back({name, 0, 0, 0});
    }
    Entry& e = entries_[it->second];
    e.seconds += seconds;
    ++e.calls;
    e.allocations += allocations;
}

std::vector<CallProfile::Entry> CallProfile::Entries() const {
    return entries_;
}

CallProfile::Entry CallProfile::Of(const std::string& className) const {
    for (const Entry& e : entries_)
        if (e.className == className) return e;
    // A class never charged gives zeros rather than a failure.
    return {className, 0, 0, 0};
}

void CallProfile::Clear() {
    // Both are emptied together, since a leftover index would point past the end of the list.
    index_.clear();
    entries_.clear();
}

}  // namespace fy
