// Finding interface components on the hot paths (layout, ray casts, drawing)
// without a dynamic_cast per component: whether a component class is a T is
// worked out once per class, keyed by the class's type_info object (distinct
// classes never share one; if a class had two, it would only cost a second
// look-up).
#pragma once

#include <cstdint>
#include <typeinfo>

#include "platform/core/game_object.h"

namespace fy {

template <class T>
T* As(Component* c) {
    struct Kind {
        const std::type_info* type = nullptr;
        bool is = false;
    };
    // Kept by the type_info's address, one class a slot: a scene has a few
    // dozen component classes and every object of the sandbox is asked
    // about, so the answer is one look; a class that meets another in its
    // slot only costs the dynamic_cast again.
    static thread_local Kind kinds[256];
    const std::type_info* type = &typeid(*c);
    const auto bits = reinterpret_cast<std::uintptr_t>(type);
    Kind& k = kinds[(bits >> 3 ^ bits >> 11) & 255];
    if (k.type == type) return k.is ? static_cast<T*>(c) : nullptr;
    T* t = dynamic_cast<T*>(c);
    k = {type, t != nullptr};
    return t;
}

// The first component that is a T.
template <class T>
T* Find(const GameObject& g) {
    for (const auto& c : g.Components())
        if (T* t = As<T>(c.get())) return t;
    return nullptr;
}

// The first enabled component that is a T.
template <class T>
T* FindEnabled(const GameObject& g) {
    for (const auto& c : g.Components())
        if (T* t = As<T>(c.get()); t && c->enabled) return t;
    return nullptr;
}

}  // namespace fy
