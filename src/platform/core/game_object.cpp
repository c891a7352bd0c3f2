// Scene objects.
#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace fy {

GameObject::GameObject(Scene& scene, std::string n)
    : name(std::move(n)), scene_(scene), transform_(*this) {
    id_ = ObjectRegistry::Allocate(this);
}

GameObject::~GameObject() {
    // Runs before the members are destroyed, so a Ref used while the components die already reads
    // absent.
    ObjectRegistry::Release(id_);
}

void GameObject::SetLayer(int layer) {
    // An index out of range is dropped silently: with five layers, 5 and -1 both change nothing.
    if (layer < 0 || layer >= scene_.engine().project().LayerCount() || layer == layer_) return;
    layer_ = layer;
    scene_.engine().NotifyLayerChanged(*this);
}

bool GameObject::SetLayer(const std::string& layerName) {
    int l = scene_.engine().project().LayerIndex(layerName);
    if (l < 0) {
        LogLine(LogLevel::Error) << name << ": no physics layer named \"" << layerName << "\"";
        return false;
    }
    SetLayer(l);
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

// An object is active only if its own flag and its parent's combined flag are both set. Switching
// on a child of an inactive parent thus fires no callbacks; they come when the parent's refresh
// recurses here. The parent's flag is stored before the recursion because the children read it.
void GameObject::RefreshActiveInHierarchy() {
    Transform* p = transform_.Parent();
    bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        if (now) scene_.OnActivated(*this);
        for (auto& c : components_)
            if (c->awoken_) c->OnActiveChanged(now);
    }
    for (Transform* ch : transform_.Children()) ch->gameObject().RefreshActiveInHierarchy();
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    c->object_ = this;
    c->draws_ = c->IsDrawComponent();
    Component* raw = c.get();
    // Appended together with components_, which keeps drawing_ in the same order.
    if (raw->draws_) drawing_.push_back(raw);
    components_.push_back(std::move(c));
    scene_.Register(raw);
}

bool GameObject::RemoveComponent(Component* c) {
    for (size_t k = 0; k < components_.size(); ++k) {
        if (components_[k].get() != c) continue;
        // Ownership leaves the list before OnDestroy runs, so GetComponent no longer finds the
        // component there; the scene then takes it over.
        std::unique_ptr<Component> owned = std::move(components_[k]);
        components_.erase(components_.begin() + static_cast<long>(k));
        drawing_.erase(std::remove(drawing_.begin(), drawing_.end(), owned.get()), drawing_.end());
        if (owned->awoken_) owned->OnDestroy();
        scene_.Unregister(std::move(owned));
        return true;
    }
    return false;
}

std::string GameObject::Path() const {
    std::string p = name;
    // Walks upwards, prepending: "C", then "B/C", then "A/B/C".
    for (const Transform* t = transform_.Parent(); t; t = t->Parent())
        p = t->gameObject().name + "/" + p;
    return p;
}

}  // namespace fy
