// Scene objects' lifetimes: creation, waking, starting, cloning, destruction.
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace fy {

// Keeps a scene's object tree and takes each component through Awake, Start and OnDestroy by way
// of queues. Registering puts a component in the waiting-to-wake list, waking it moves it to the
// waiting-to-start list, and RunPendingStarts or StartTree starts it. Destruction has two steps:
// Doom runs the callbacks and unlinks the subtree, while Compact frees the memory later. Lists are
// therefore walked by index and entries set to null, because callbacks may add or remove objects
// during a walk.
Scene::Scene(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

Scene::~Scene() {
    DestroyAllNow();
}

GameObject& Scene::CreateObject(const std::string& name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, name));
    GameObject& g = *objects_.back();
    // A child takes over its parent's building and active state here, so components added to it
    // under a template being built do not wake early.
    if (parent) {
        g.transform_.parent_ = parent;
        parent->children_.push_back(&g.transform_);
        g.building_ = parent->gameObject().building_;
        g.activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
    } else {
        roots_.push_back(&g.transform_);
    }
    return g;
}

void Scene::RemoveRoot(Transform* t) {
    // A root is listed once. From the back: a scene that ends takes its
    // roots last first.
    auto it = std::find(roots_.rbegin(), roots_.rend(), t);
    // A reverse iterator's base() lies one past its element, hence the step. With roots A, B, C
    // and t = B, it.base() is C and next(it).base() is B.
    if (it != roots_.rend()) roots_.erase(std::next(it).base());
}

static void Collect(Transform* t, std::vector<GameObject*>& out, bool activeOnly) {
    GameObject& g = t->gameObject();
    // An inactive object hides its whole subtree, whatever the children's own state.
    if (activeOnly && !g.ActiveInHierarchy()) return;
    out.push_back(&g);
    for (Transform* c : t->Children()) Collect(c, out, activeOnly);
}

std::vector<GameObject*> Scene::AllObjects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (Transform* r : roots_) Collect(r, out, false);
    return out;
}

static GameObject* FindIn(Transform* t, const std::string& name, bool byTag) {
    GameObject& g = t->gameObject();
    if (!g.ActiveInHierarchy()) return nullptr;
    if ((byTag ? g.tag : g.name) == name) return &g;
    for (Transform* c : t->Children())
        if (GameObject* f = FindIn(c, name, byTag)) return f;
    return nullptr;
}

GameObject* Scene::Find(const std::string& name) const {
    for (Transform* r : roots_)
        if (GameObject* f = FindIn(r, name, false)) return f;
    return nullptr;
}

GameObject* Scene::FindWithTag(const std::string& tag) const {
    for (Transform* r : roots_)
        if (GameObject* f = FindIn(r, tag, true)) return f;
    return nullptr;
}

// c->object_ must be set before this call. The component wakes before Register returns, unless the
// scene or its object is being built, its object is inactive, or a wake pass is already running.
void Scene::Register(Component* c) {
    components_.push_back(c);
    pendingAwake_.push_back(c);
    if (!building_ && !c->object_->building_) WakeTree(*c->object_);
}

void Scene::Unregister(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Entries are set to null, not erased, so that a loop walking one of these lists by index
    // keeps its place.
    for (auto* list : {&components_, &pendingStart_, &pendingAwake_})
        for (Component*& entry : *list)
            if (entry == raw) entry = nullptr;
    engine_.ComponentRemoved(*raw);
    // Keeps the component allocated until ProcessDestroys, since it may be removing itself from
    // inside its own callback.
    removed_.push_back(std::move(c));
}

void Scene::Wake(Component* c) {
    c->awoken_ = true;
    // Queued before Awake runs, so that a component removed in its own Awake has its entry cleared
    // by Unregister and never starts.
    pendingStart_.push_back(c);
    c->Awake();
}

// Wakes every component that waits and may wake now: its object is built and
// active. Awake may create more objects; they are picked up by the same pass.
void Scene::WakeTree(GameObject&) {
    // A nested call returns at once and leaves its components to the outer loop. A component added
    // inside an Awake has thus not woken yet when the adding call returns.
    static thread_local bool flushing = false;
    if (flushing || building_) return;
    flushing = true;
    for (size_t k = 0; k < pendingAwake_.size(); ++k) {
        Component* c = pendingAwake_[k];
        if (!c || c->awoken_) continue;
        GameObject& g = *c->object_;
        // Skipped entries stay in the list for a later pass, such as the one after activation or
        // the end of the build.
        if (g.building_ || !g.activeInHierarchy_ || g.destroyed_) continue;
        pendingAwake_[k] = nullptr;
        Wake(c);
    }
    pendingAwake_.erase(std::remove(pendingAwake_.begin(), pendingAwake_.end(), nullptr),
                        pendingAwake_.end());
    flushing = false;
}

void Scene::OnActivated(GameObject& object) {
    WakeTree(object);
}

void Scene::EndBuild() {
    building_ = false;
    // WakeTree ignores which object it is given and goes through the whole waiting list, so the
    // first object serves.
    if (!objects_.empty()) WakeTree(*objects_.front());
}

void Scene::RunPendingStarts() {
    if (pendingStart_.empty()) return;
    std::vector<Component*> waiting;
    // The size is read again each time round, so components woken by a Start get their own Start
    // in this same call.
    for (size_t k = 0; k < pendingStart_.size(); ++k) {
        Component* c = pendingStart_[k];
        // An object ended at once (DestroyNow) before its turn never starts.
        if (!c || c->started_ || c->object_->destroyed_) continue;
        if (!c->object_->activeInHierarchy_) {
            waiting.push_back(c);
            continue;
        }
        c->started_ = true;
        c->Start();
    }
    // Only components on inactive objects are carried over, in their old order; started, removed
    // and destroyed ones drop out here.
    pendingStart_.swap(waiting);
}

void Scene::StartTree(GameObject& root) {
    auto inside = [&root](const GameObject& g) {
        for (const Transform* t = &g.transform(); t; t = t->Parent())
            if (t == &root.transform()) return true;
        return false;
    };
    // Index access: a Start may create objects and queue more starts.
    for (size_t k = 0; k < pendingStart_.size(); ++k) {
        Component* c = pendingStart_[k];
        if (!c || c->started_ || c->object_->destroyed_ || !c->object_->activeInHierarchy_ ||
            !inside(*c->object_))
            continue;
        // The entry stays in the queue. The flag makes RunPendingStarts pass over it and drop it.
        c->started_ = true;
        c->Start();
    }
}

// Returns the root still marked as building, with nothing in it awake. The caller must place it,
// then call ClearBuilding and WakeTree, in that order.
GameObject* Scene::Clone(const Template& t, Transform* parent) {
    GameObject& root = CreateObject(t.name, parent);
    root.building_ = true;
    if (t.build) t.build(root);
    // Set after the recipe has run, so the recipe sees the plain name and cannot override the
    // final one: "Bomb" ends as "Bomb(Clone)".
    root.name = t.name + "(Clone)";
    return &root;
}

void Scene::ClearBuilding(GameObject& g) {
    g.building_ = false;
    for (Transform* c : g.transform().Children()) ClearBuilding(c->gameObject());
}

GameObject* Scene::Instantiate(const Template& t, Transform* parent) {
    GameObject* root = Clone(t, parent);
    ClearBuilding(*root);
    WakeTree(*root);
    return root;
}

GameObject* Scene::Instantiate(const Template& t, Vec3 position, float rotation,
                               Transform* parent) {
    GameObject* root = Clone(t, parent);
    // Placed before waking, so that Awake already reads the final position and rotation.
    root->transform().SetPosition(position);
    root->transform().SetRotation(rotation);
    ClearBuilding(*root);
    WakeTree(*root);
    return root;
}

void Scene::Destroy(GameObject* object, float delay) {
    DestroyAt(object, engine_.timeExact() + std::max(0.f, delay));
}

void Scene::DestroyAt(GameObject* object, double due) {
    if (!object || object->destroyed_) return;
    if (object->destroyQueued_) {
        // At time 10, a delay of 2.5 gives 12.5; a second call with delay 1 brings it forward to
        // 11, and a later time changes nothing. The queue holds the object once.
        object->destroyDue_ = std::min(object->destroyDue_, due);
        return;
    }
    object->destroyQueued_ = true;
    object->destroyDue_ = due;
    destroyQueue_.push_back(object->id());
}

void Scene::DestroyNow(GameObject* object) {
    if (!object || object->destroyed_) return;
    Doom(*object);
    compactNeeded_ = true;
}

void Scene::ProcessDestroys(double now) {
    // Frees what DestroyNow ended during the frame, now that the frame loop is not walking the
    // lists.
    if (compactNeeded_) {
        compactNeeded_ = false;
        Compact();
    }
    if (!removed_.empty()) {
        removed_.clear();
        const auto gone = [](Component* c) { return c == nullptr; };
        components_.erase(std::remove_if(components_.begin(), components_.end(), gone),
                          components_.end());
    }
    // Destroying may queue more destruction (OnDestroy); go round until
    // nothing due is left.
    for (int round = 0; round < 64; ++round) {
        std::vector<ObjectId>& due = dueScratch_;
        due.clear();
        size_t kept = 0;
        for (ObjectId id : destroyQueue_) {
            GameObject* g = ObjectRegistry::Resolve(id);
            if (!g) continue;  // already gone with an ancestor
            // Splits the queue in place, keeping its order. With now = 6 and due times A 5, B 9, C
            // 5, A and C go to the due list and B moves to the front. The small margin absorbs
            // rounding in the times.
            if (g->destroyDue_ <= now + 1e-9)
                due.push_back(id);
            else
                destroyQueue_[kept++] = id;
        }
        destroyQueue_.resize(kept);
        if (due.empty()) break;
        // Resolved again, because an earlier Doom in this loop may have taken the object along
        // with its ancestor.
        for (ObjectId id : due)
            if (GameObject* g = ObjectRegistry::Resolve(id)) Doom(*g);
        Compact();
    }
}

void Scene::Doom(GameObject& object) {
    // The scratch list is borrowed, so that an OnDestroy that ends objects
    // itself gets a list of its own; warm, nothing is allocated.
    std::vector<GameObject*> doomed;
    doomed.swap(doomScratch_);
    doomed.clear();
    Collect(&object.transform(), doomed, false);
    // The whole subtree is marked before any callback, so an OnDestroy that asks to destroy one of
    // these objects again has no effect.
    for (GameObject* g : doomed) g->destroyed_ = true;
    for (GameObject* g : doomed) {
        for (size_t k = 0; k < g->components_.size(); ++k) {
            Component* c = g->components_[k].get();
            // A component that never woke gets no OnDestroy.
            if (c->awoken_) c->OnDestroy();
        }
        engine_.ObjectDestroyed(*g);
    }
    if (Transform* p = object.transform().Parent()) {
        auto& sib = p->children_;
        sib.erase(std::find(sib.begin(), sib.end(), &object.transform()));
    } else {
        RemoveRoot(&object.transform());
    }
    // From here every reference to the subtree reads absent, as it will
    // once the objects are freed.
    for (GameObject* g : doomed) ObjectRegistry::Release(g->id());
    doomed.clear();
    doomScratch_.swap(doomed);
}

void Scene::Compact() {
    auto dying = [](Component* c) { return c && c->object_->destroyed_; };
    components_.erase(std::remove_if(components_.begin(), components_.end(), dying),
                      components_.end());
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), dying),
                        pendingStart_.end());
    pendingAwake_.erase(std::remove_if(pendingAwake_.begin(), pendingAwake_.end(), dying),
                        pendingAwake_.end());
    // Objects go last: the tests above read destroyed_ through each component's object, which must
    // still be allocated.
    objects_.erase(
        std::remove_if(objects_.begin(), objects_.end(),
                       [](const std::unique_ptr<GameObject>& g) { return g->destroyed_; }),
        objects_.end());
}

void Scene::DestroyAllNow() {
    while (!roots_.empty()) Doom(roots_.back()->gameObject());
    Compact();
    objects_.clear();
    components_.clear();
    pendingStart_.clear();
    pendingAwake_.clear();
    destroyQueue_.clear();
}

}  // namespace fy
