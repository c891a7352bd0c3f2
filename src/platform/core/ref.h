// Weak references. Every scene object gets an id {index, generation} from one
// process-wide table; a reference keeps the id beside the pointer and reads
// absent once the slot's generation has moved on, so a reference to a
// destroyed object (or to an object of a scene that has ended) never dangles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fy {

class GameObject;
class Component;
class Transform;

struct ObjectId {
    // Index starts at one so that zero can represent null.
    uint32_t index = 0;
    uint32_t generation = 0;
    bool IsNull() const { return index == 0; }
    bool operator==(const ObjectId&) const = default;
};

class ObjectRegistry {
public:
    static ObjectId Allocate(GameObject* object);
    static void Release(ObjectId id);
    static GameObject* Resolve(ObjectId id);
    static size_t LiveCount();
    // Ids the table holds, live or free. Freed ids are handed out again, so
    // it never grows past the most objects that were ever alive at once.
    static size_t SlotCount();
};

ObjectId IdOf(const GameObject* object);
ObjectId IdOf(const Component* component);
ObjectId IdOf(const Transform* transform);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) id_ = IdOf(target);
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return ptr_ && ObjectRegistry::Resolve(id_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        ptr_ = nullptr;
        id_ = {};
    }
    ObjectId id() const { return id_; }

private:
    T* ptr_ = nullptr;
    ObjectId id_;
};

}  // namespace fy
