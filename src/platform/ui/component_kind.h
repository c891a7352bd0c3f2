// Finding interface components on the hot paths (layout, ray casts, drawing)
// without dynamic_cast: a component class is known by the address of its
// class name, which is one object per class, and whether a class is a
// Graphic is worked out once per class.
#pragma once

#include "platform/core/game_object.h"

namespace fy {

class Graphic;

// The first component of exactly class T (T must not be subclassed).
template <class T>
T* FindExact(const GameObject& g) {
    for (const auto& c : g.Components())
        if (c->ClassName() == T::kClassName) return static_cast<T*>(c.get());
    return nullptr;
}

// The first enabled component of exactly class T.
template <class T>
T* FindExactEnabled(const GameObject& g) {
    for (const auto& c : g.Components())
        if (c->ClassName() == T::kClassName && c->enabled) return static_cast<T*>(c.get());
    return nullptr;
}

// The component as a Graphic, or null.
Graphic* AsGraphic(Component* c);

}  // namespace fy
