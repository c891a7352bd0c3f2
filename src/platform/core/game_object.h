// Scene objects: name, tag, physics layer, active flag, transform and an
// ordered list of components. The scene owns them; everyone else holds Refs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace fy {

class Scene;

class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";

    ObjectId id() const { return id_; }
    Scene& scene() const { return scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    int Layer() const { return layer_; }
    // Layer by index; a change tells the engine's listeners (the physics
    // refilters) only when the layer really changes.
    void SetLayer(int layer);
    // Layer by name; an unknown name is an error line and changes nothing.
    bool SetLayer(const std::string& layerName);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsDestroyed() const { return destroyed_; }
    // When a destruction asked for with a delay is due (game seconds); false
    // when none is waiting.
    bool DestroyDue(double& due) const {
        if (!destroyQueued_ || destroyed_) return false;
        due = destroyDue_;
        return true;
    }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        AttachComponent(std::move(c));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // The nearest on this object or its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->Parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren() const {
        std::vector<T*> out;
        CollectInChildren(out);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // Takes one component off the object: its OnDestroy runs (if it woke),
    // its timers end, and the frame loop stops calling it at once; it is
    // freed at the frame's end. Hold no Ref to a component that may go this
    // way (a Ref answers for its object, not the component). False when
    // `c` is not on this object.
    bool RemoveComponent(Component* c);
    // How many of them draw (components stay until their object goes).
    uint32_t DrawComponentCount() const { return static_cast<uint32_t>(drawing_.size()); }
    // Those that draw, in the order of Components(): the renderer's walk
    // asks these alone, and never touches the others.
    const std::vector<Component*>& DrawingComponents() const { return drawing_; }

    // Path of names from the top of the hierarchy, joined by "/".
    std::string Path() const;

private:
    friend class Scene;
    friend class Transform;
    friend class DrawPoses;
    void AttachComponent(std::unique_ptr<Component> c);
    void RefreshActiveInHierarchy();
    template <class T>
    void CollectInChildren(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* ch : transform_.Children()) ch->gameObject().CollectInChildren(out);
    }

    Scene& scene_;
    ObjectId id_;
    // What the renderer's walk reads of every object (with the start of
    // the transform) sits together, a few cache lines for each.
    std::vector<Component*> drawing_;  // the components that draw, in order
    uint32_t drawSlot_ = 0;       // its body's record in the engine's DrawPoses, plus one; 0: none
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool building_ = false;       // part of a tree under construction: awake waits
    bool destroyQueued_ = false;  // in the scene's destroy queue, due at destroyDue_
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    double destroyDue_ = 0;       // game seconds
};

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent() const {
    return object_->GetComponentInParent<T>();
}

}  // namespace fy
