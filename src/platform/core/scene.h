// A scene: the objects of one level, their hierarchy, the components that the
// frame loop calls, and the queues of objects to wake, start and destroy.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/template.h"

namespace fy {

class Engine;

class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return engine_; }
    const std::string& name() const { return name_; }

    GameObject& CreateObject(const std::string& name, Transform* parent = nullptr);
    // The first active object with this name, in hierarchy order.
    GameObject* Find(const std::string& name) const;
    GameObject* FindWithTag(const std::string& tag) const;
    // Every object in hierarchy order (depth first, children in order).
    std::vector<GameObject*> AllObjects() const;
    const std::vector<Transform*>& Roots() const { return roots_; }

    // Clones. Without a position the template's own placement is kept
    // (relative to the parent, when one is given); with one, position and
    // rotation are world values.
    GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& t, Vec3 position, float rotation,
                            Transform* parent = nullptr);

    // Destruction happens at the end of the frame (or the first frame end
    // at least `delay` seconds of game time from now) and takes the subtree.
    // A second call for the same object is harmless; the earliest time wins.
    // However many objects go at one frame's end, the scene's lists are
    // compacted once for all of them.
    void Destroy(GameObject* object, float delay = 0);
    // The same, due at the game time `due` (seconds): a snapshot gives a
    // restored bomb back the end it had.
    void DestroyAt(GameObject* object, double due);
    // Ends `object` and its subtree at once (OnDestroy, out of the
    // hierarchy, references absent, the frame loop no longer calls them);
    // the scene's lists are compacted at the frame's end. Replacing a yard
    // uses it, so that the old things meet no physics step.
    void DestroyNow(GameObject* object);

    // Engine use.
    void BeginBuild() { building_ = true; }
    void EndBuild();
    bool IsBuilding() const { return building_; }
    void RunPendingStarts();
    // Starts now the components of `root`'s subtree that wait for their
    // Start (active ones only), as the next frame would have; the others
    // keep their turn. A restored clone gets its state after this.
    void StartTree(GameObject& root);
    template <class F>
    void ForEachLiveComponent(F&& f) {
        // New components added while iterating wait for the next pass.
        size_t n = components_.size();
        for (size_t k = 0; k < n; ++k) {
            Component* c = components_[k];
            if (c && c->started_ && c->enabled && c->object_->activeInHierarchy_ &&
                !c->object_->destroyed_)
                f(*c);
        }
    }
    void ProcessDestroys(double now);
    void DestroyAllNow();
    size_t ObjectCount() const { return objects_.size(); }

private:
    friend class GameObject;
    friend class Transform;
    void AddRoot(Transform* t) { roots_.push_back(t); }
    void RemoveRoot(Transform* t);
    void Register(Component* c);
    // A component taken off its object: out of every list now, freed at the
    // frame's end (the frame loop may be walking the lists).
    void Unregister(std::unique_ptr<Component> c);
    void Wake(Component* c);
    void WakeTree(GameObject& root);
    void OnActivated(GameObject& object);
    // Ends an object and its subtree: OnDestroy in hierarchy order, the
    // engine told, out of the hierarchy, and its references reading absent.
    // The objects stay allocated, marked, until Compact().
    void Doom(GameObject& object);
    // Drops every doomed object and component from the scene's lists: one
    // pass over each list, however many went.
    void Compact();
    GameObject* Clone(const Template& t, Transform* parent);
    static void ClearBuilding(GameObject& g);

    Engine& engine_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<Component*> components_;  // every component, creation order
    std::vector<Component*> pendingStart_;
    std::vector<Component*> pendingAwake_;
    std::vector<std::unique_ptr<Component>> removed_;
    // Objects waiting to be destroyed, in the order they were first asked
    // for; each object keeps its own due time.
    std::vector<ObjectId> destroyQueue_;
    std::vector<ObjectId> dueScratch_;
    std::vector<GameObject*> doomScratch_;
    bool building_ = false;
    bool compactNeeded_ = false;
};

}  // namespace fy
