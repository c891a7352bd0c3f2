// Handles to the physics world's records, and the pools that hand them out.
// The components keep handles; only the physics layer resolves them. A handle is {index, generation}, as an object's id is
// (platform/core/ref.h): the pool bumps a slot's generation when it drops the
// record in it, so a handle to a dropped record reads null, never dangles,
// and a later record in the same slot does not answer to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace fy::physics_detail {

// Index starts at one so that zero can represent null.
template <class T>
struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool IsNull() const { return index == 0; }
    bool operator==(const Handle&) const = default;
};

template <class T>
class RecordPool {
public:
    RecordPool() = default;
    RecordPool(const RecordPool&) = delete;
    RecordPool& operator=(const RecordPool&) = delete;

    // Takes `rec` in; freed slots are used again before the pool grows.
    Handle<T> Add(std::unique_ptr<T> rec) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        Slot& s = slots_[index];
        s.rec = std::move(rec);
        ++live_;
        return {index + 1, s.generation};
    }

    // The record, or null once it was dropped (or for a null handle).
    T* Get(Handle<T> h) const {
        if (h.index == 0 || h.index > slots_.size()) return nullptr;
        const Slot& s = slots_[h.index - 1];
        return s.generation == h.generation ? s.rec.get() : nullptr;
    }

    // Drops the record; its handles read null from now on.
    void Release(Handle<T> h) {
        if (!Get(h)) return;
        Slot& s = slots_[h.index - 1];
        s.rec.reset();
        ++s.generation;
        free_.push_back(h.index - 1);
        --live_;
    }

    size_t LiveCount() const { return live_; }
    // Slots held, live or free: never more than the most records alive at once.
    size_t SlotCount() const { return slots_.size(); }

private:
    struct Slot {
        std::unique_ptr<T> rec;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t live_ = 0;
};

struct BodyRec;
struct ShapeRec;
struct JointRec;
using BodyHandle = Handle<BodyRec>;
using ShapeHandle = Handle<ShapeRec>;
using JointHandle = Handle<JointRec>;

}  // namespace fy::physics_detail
