// The process-wide table of object ids.
#include "platform/core/ref.h"

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace fy {
namespace {

// Hands out ids for game objects and tells whether an id still names a live one. Allocate fills a
// slot, Release empties it and raises its generation, and Resolve returns the object only while
// the generations match. All of them share one table, which takes no lock, so calls must not
// overlap between threads.
struct Slot {
    GameObject* object = nullptr;
    uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 stands for null
    std::vector<uint32_t> free;
    size_t live = 0;
};

// Built on first use, so the table is ready whenever the first id is asked for.
Table& T() {
    static Table t;
    return t;
}

}  // namespace

ObjectId ObjectRegistry::Allocate(GameObject* object) {
    Table& t = T();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].object = object;
    ++t.live;
    return {index, t.slots[index].generation};
}

void ObjectRegistry::Release(ObjectId id) {
    Table& t = T();
    if (id.index == 0 || id.index >= t.slots.size()) return;
    Slot& s = t.slots[id.index];
    // A second Release of the same id stops here; otherwise the slot would enter the free list
    // twice and be given to two objects.
    if (s.generation != id.generation) return;
    s.object = nullptr;
    // Slot 3 released at generation 1 is next handed out as {3, 2}, which {3, 1} no longer
    // matches.
    ++s.generation;  // every Ref holding the old generation now reads absent
    t.free.push_back(id.index);
    --t.live;
}

GameObject* ObjectRegistry::Resolve(ObjectId id) {
    Table& t = T();
    if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

size_t ObjectRegistry::LiveCount() {
    return T().live;
}

// Slot 0 stands for null and is no id.
size_t ObjectRegistry::SlotCount() {
    return T().slots.size() - 1;
}

ObjectId IdOf(const GameObject* object) {
    return object ? object->id() : ObjectId{};
}
// A component has no id of its own: it borrows its object's, so a Ref to it turns absent when the
// object is released.
ObjectId IdOf(const Component* component) {
    return component ? component->gameObject().id() : ObjectId{};
}
ObjectId IdOf(const Transform* transform) {
    return transform ? transform->gameObject().id() : ObjectId{};
}

}  // namespace fy
