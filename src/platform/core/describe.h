// How a component shows itself: a component lists its fields (for the state
// dump and the in-game inspector) and its public actions (for buttons and the
// repeating timer) to a Describer, under the names the game design gives them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace fy {

struct Template;
using TemplateRef = std::shared_ptr<const Template>;

class Describer {
public:
    virtual ~Describer() = default;
    virtual void Field(const char* name, bool& v) { (void)name; (void)v; }
    virtual void Field(const char* name, int& v) { (void)name; (void)v; }
    virtual void Field(const char* name, float& v) { (void)name; (void)v; }
    virtual void Field(const char* name, double& v) { (void)name; (void)v; }
    virtual void Field(const char* name, std::string& v) { (void)name; (void)v; }
    virtual void Field(const char* name, Vec2& v) { (void)name; (void)v; }
    virtual void Field(const char* name, Vec3& v) { (void)name; (void)v; }
    virtual void Field(const char* name, Color& v) { (void)name; (void)v; }
    virtual void Field(const char* name, std::vector<std::string>& v) { (void)name; (void)v; }
    // References are shown as the path of the object they reach, or null.
    virtual void Reference(const char* name, GameObject* target) { (void)name; (void)target; }
    virtual void References(const char* name, const std::vector<GameObject*>& targets) {
        (void)name; (void)targets;
    }
    virtual void TemplateField(const char* name, const TemplateRef& t) { (void)name; (void)t; }

    template <class T>
    void Field(const char* name, Ref<T>& r) {
        Reference(name, ObjectOf(r.get()));
    }
    template <class T>
    void Field(const char* name, std::vector<Ref<T>>& list) {
        std::vector<GameObject*> objs;
        for (auto& r : list) objs.push_back(ObjectOf(r.get()));
        References(name, objs);
    }
    void Field(const char* name, TemplateRef& t) { TemplateField(name, t); }
    template <class E>
        requires std::is_enum_v<E>
    void Field(const char* name, E& e) {
        int v = static_cast<int>(e);
        Field(name, v);
        e = static_cast<E>(v);
    }

    // Actions are the operations without arguments that the scene binds to
    // buttons and timers by name.
    template <class T>
    void Action(const char* name, T* self, void (T::*fn)()) {
        if (WantsAction(name)) OnAction(name, [self, fn] { (self->*fn)(); });
    }

protected:
    virtual bool WantsAction(const char* name) { (void)name; return false; }
    virtual void OnAction(const char* name, std::function<void()> call) { (void)name; (void)call; }

private:
    static GameObject* ObjectOf(GameObject* g) { return g; }
    static GameObject* ObjectOf(Transform* t);
    static GameObject* ObjectOf(Component* c);
};

}  // namespace fy
