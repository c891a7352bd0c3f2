// Finding interface components on the hot paths (layout, ray casts, drawing)
// without a dynamic_cast per component: whether a component class is a T is
// worked out once per class, keyed by the class's type_info object (distinct
// classes never share one; if a class had two, it would only cost a second
// entry).
#pragma once

#include <typeinfo>
#include <vector>

#include "platform/core/game_object.h"

namespace fy {

template <class T>
T* As(Component* c) {
    struct Kind {
        const std::type_info* type;
        bool is;
    };
    // A handful of component classes in any scene.
    static thread_local std::vector<Kind> kinds;
    const std::type_info* type = &typeid(*c);
    for (const Kind& k : kinds)
        if (k.type == type) return k.is ? static_cast<T*>(c) : nullptr;
    T* t = dynamic_cast<T*>(c);
    kinds.push_back({type, t != nullptr});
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
