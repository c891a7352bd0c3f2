// The event system: interface ray casts and pointer routing.
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/component_kind.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace fy {
namespace {

// A graphic paired with the sort key of the canvas it draws with, so the sort in CollectGraphics
// needs no canvas look-up for each comparison.
struct Keyed {
    float key;
    Graphic* graphic;
};

// Depth first, with an object's own graphics ahead of its children's, which is the order drawing
// uses. The canvas is passed down by value, so a nested canvas changes the key only for its own
// subtree. An inactive object ends the walk for everything beneath it.
void Walk(const Transform& t, const Canvas* canvas, std::vector<Keyed>& out) {
    const GameObject& g = t.gameObject();
    if (!g.ActiveInHierarchy()) return;
    // Elements draw with their nearest canvas's key; so they are hit.
    if (const Canvas* own = FindEnabled<Canvas>(g)) canvas = own;
    // Graphics with no enabled canvas on them or above are left out, but the children are still
    // visited, because one of them may carry a canvas.
    if (canvas)
        for (auto& c : g.Components())
            if (Graphic* gr = As<Graphic>(c.get()); gr && gr->enabled)
                out.push_back({canvas->SortKey(), gr});
    for (const Transform* ch : t.Children()) Walk(*ch, canvas, out);
}

// Climbs from the object to its root and takes the first enabled handler, so a press on a button's
// label reaches the button. A disabled handler is passed over and one further up may take the
// press. `owner` is written only when a handler is found.
PointerHandler* HandlerOn(GameObject& g, GameObject** owner) {
    for (Transform* t = &g.transform(); t; t = t->Parent())
        for (auto& c : t->gameObject().Components())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->enabled) {
                *owner = &t->gameObject();
                return h;
            }
    return nullptr;
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine) {}

EventSystem* EventSystem::Current() {
    Engine* e = Engine::Current();
    return e ? e->Get<EventSystem>() : nullptr;
}

// Walks the scene afresh instead of reading graphics_, which has no order. The sort has to be
// stable: graphics with equal keys must stay in the order Walk found them.
void EventSystem::CollectGraphics(std::vector<Graphic*>& out) const {
    out.clear();
    Scene* scene = engine_.scene();
    if (!scene) return;
    static thread_local std::vector<Keyed> keyed;
    keyed.clear();
    for (const Transform* root : scene->Roots()) Walk(*root, nullptr, keyed);
    // Same order as the renderer: by the canvas's key, then hierarchy order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    for (const Keyed& k : keyed) out.push_back(k.graphic);
}

// Adding a graphic twice does nothing, so one that OnSceneLoaded has already listed is not doubled
// if its Awake registers it afterwards.
void EventSystem::Register(Graphic& g) {
    if (std::find(graphics_.begin(), graphics_.end(), &g) == graphics_.end())
        graphics_.push_back(&g);
}

// The last entry fills the gap, which changes the order of the list; RaycastGraphics sorts its
// hits and does not depend on it.
void EventSystem::Unregister(Graphic& g) {
    auto it = std::find(graphics_.begin(), graphics_.end(), &g);
    if (it == graphics_.end()) return;
    *it = graphics_.back();
    graphics_.pop_back();
}

void EventSystem::OnSceneLoaded(Scene& scene) {
    // A scene that was there before the interface was installed: its
    // graphics are found once.
    graphics_.clear();
    // Disabled and inactive graphics are listed too. RaycastGraphics tests those flags at each
    // query, so switching an element on or off needs no registration.
    for (GameObject* g : scene.AllObjects())
        for (auto& c : g->Components())
            if (Graphic* gr = As<Graphic>(c.get())) graphics_.push_back(gr);
}

namespace {

// Where a component stands in the order drawing walks the hierarchy: one
// past the index of its root among the scene's roots and of each object
// among its siblings, then 0 (an object's own components come before its
// children) and the component's index on its object.
std::vector<size_t> HierarchyPlace(const Scene& scene, const Component& c) {
    // Built from the component up to the root and reversed at the end. Component 0 on the second
    // child of the first root gives 1, 2, 0, 0; component 0 on that root itself gives 1, 0, 0,
    // which compares lower, so the child counts as drawn later.
    std::vector<size_t> place;
    const GameObject& g = c.gameObject();
    const auto& comps = g.Components();
    for (size_t k = 0; k < comps.size(); ++k)
        if (comps[k].get() == &c) place.push_back(k);
    place.push_back(0);
    for (const Transform* t = &g.transform(); t; t = t->Parent()) {
        const auto& siblings = t->Parent() ? t->Parent()->Children() : scene.Roots();
        place.push_back(
            1 + static_cast<size_t>(std::find(siblings.begin(), siblings.end(), t) - siblings.begin()));
    }
    std::reverse(place.begin(), place.end());
    return place;
}

// The canvas an element draws with: the nearest enabled one on it or above.
const Canvas* DrawingCanvas(const GameObject& g) {
    for (const Transform* t = &g.transform(); t; t = t->Parent())
        if (const Canvas* c = FindEnabled<Canvas>(t->gameObject())) return c;
    return nullptr;
}

}  // namespace

std::vector<Graphic*> EventSystem::RaycastGraphics(Vec2 p) const {
    struct Hit {
        float key;
        std::vector<size_t> place;
        Graphic* graphic;
    };
    std::vector<Hit> hits;
    Scene* scene = engine_.scene();
    if (!scene) return {};
    for (Graphic* g : graphics_) {
        // The cheap flags go first, since the tests below walk up the hierarchy and compute a
        // layout.
        if (!g->enabled || !g->raycastTarget || !g->gameObject().ActiveInHierarchy()) continue;
        const Canvas* canvas = DrawingCanvas(g->gameObject());
        if (!canvas || !g->rect().ContainsScreenPoint(p)) continue;
        // The place is worked out for hits only, as it searches the sibling list at every level.
        hits.push_back({canvas->SortKey(), HierarchyPlace(*scene, *g), g});
    }
    // Front to back: the one drawn last first.
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        // The higher canvas key is in front. Within one key the places compare element by element,
        // and as no two components share a place the order is fully determined.
        if (a.key != b.key) return a.key > b.key;
        return a.place > b.place;
    });
    std::vector<Graphic*> out;
    out.reserve(hits.size());
    for (const Hit& h : hits) out.push_back(h.graphic);
    return out;
}

// An object appears once for each of its graphics that is hit, so it can be listed more than once.
std::vector<GameObject*> EventSystem::RaycastAll(Vec2 p) const {
    std::vector<GameObject*> out;
    for (Graphic* g : RaycastGraphics(p)) out.push_back(&g->gameObject());
    return out;
}

bool EventSystem::IsPointerOverUI() const {
    const InputSnapshot& in = engine_.input();
    if (const Touch* t = in.GetTouch(0)) return IsPointerOverUI(t->position);
    if (!in.mousePresent) return false;
    return IsPointerOverUI(in.mousePosition);
}

PointerHandler* EventSystem::HandlerAt(Vec2 at, GameObject** ownerOut) const {
    std::vector<Graphic*> hits = RaycastGraphics(at);
    *ownerOut = nullptr;
    if (hits.empty()) return nullptr;
    // Only the front graphic counts. If neither it nor its ancestors have a handler, it blocks the
    // controls behind it.
    return HandlerOn(hits.front()->gameObject(), ownerOut);
}

// The result points into pointers_ and is invalid once an entry is added or erased.
EventSystem::Pointer* EventSystem::Find(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

void EventSystem::Press(int id, Vec2 at) {
    // A second press with an id still in use cancels the first, which keeps one entry per id.
    if (Find(id)) Release(id, at, true);
    GameObject* owner = nullptr;
    PointerHandler* h = HandlerAt(at, &owner);
    // A press that meets no control leaves no entry, so later drags and the release of that
    // pointer are ignored, even if it slides onto a button.
    if (!h) return;
    pointers_.push_back({id, Ref<GameObject>(owner), h, at, at});
    PointerEvent e{id, at, at, true};
    h->OnPointerDown(e);
}

void EventSystem::Drag(int id, Vec2 at) {
    Pointer* p = Find(id);
    if (!p) return;
    // A control destroyed or deactivated during the press ends it here as cancelled.
    if (!p->owner || !p->owner->ActiveInHierarchy()) {
        Release(id, at, true);
        return;
    }
    GameObject* owner = nullptr;
    PointerHandler* over = HandlerAt(at, &owner);
    p->lastPosition = at;
    // Handlers are compared, not graphics, so moving from a button's background to its label still
    // counts as over it.
    PointerEvent e{id, at, p->pressPosition, over == p->handler};
    p->handler->OnPointerDrag(e);
}

void EventSystem::Release(int id, Vec2 at, bool cancelled) {
    Pointer* p = Find(id);
    if (!p) return;
    // Copied and erased before the handler is called: a click can run arbitrary actions, including
    // ones that change pointers_, and `p` would not survive that.
    Pointer done = *p;
    pointers_.erase(pointers_.begin() + (p - pointers_.data()));
    // The handler is a component of the owner and went with it, so there is nobody to tell.
    if (!done.owner) return;
    bool over = false;
    if (!cancelled && done.owner->ActiveInHierarchy()) {
        GameObject* owner = nullptr;
        over = HandlerAt(at, &owner) == done.handler;
    }
    PointerEvent e{id, at, done.pressPosition, over};
    done.handler->OnPointerUp(e, cancelled || !done.owner->ActiveInHierarchy());
}

void EventSystem::TakeInput(InputSnapshot& in) {
    constexpr int kMouse = PointerEvent::kMousePointer;
    const bool down = in.GetMouseButtonDown(kMouseLeft), up = in.GetMouseButtonUp(kMouseLeft);
    if (down && up && in.GetMouseButton(kMouseLeft) && Find(kMouse)) {
        // Let go and pressed again within the frame: the press under way
        // ends as a release, then the new one begins.
        Release(kMouse, in.mousePosition, false);
        Press(kMouse, in.mousePosition);
    } else if (down)
        Press(kMouse, in.mousePosition);
    else if (in.GetMouseButton(kMouseLeft))
        Drag(kMouse, in.mousePosition);
    // A press and release within one frame, with the button now up, has gone through Press above
    // and is released here, so a quick click is not lost. If the button is up with no release
    // reported, a press under way is cancelled.
    if (up && !in.GetMouseButton(kMouseLeft))
        Release(kMouse, in.mousePosition, false);
    else if (!in.GetMouseButton(kMouseLeft) && Find(kMouse))
        Release(kMouse, in.mousePosition, true);

    // Every finger is a pointer of its own, so one finger can hold a body
    // while another works the joystick.
    for (const Touch& t : in.touches) {
        switch (t.phase) {
            case TouchPhase::Began:
                Press(t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
            // A resting finger is also sent as a drag, so Drag notices when the control under it
            // goes away.
            case TouchPhase::Stationary:
                Drag(t.fingerId, t.position);
                break;
            case TouchPhase::Ended:
                Release(t.fingerId, t.position, false);
                break;
            case TouchPhase::Canceled:
                Release(t.fingerId, t.position, true);
                break;
        }
    }
    // A finger that left the list without ending is cancelled.
    for (size_t k = 0; k < pointers_.size();) {
        int id = pointers_[k].id;
        bool present =
            id == kMouse || std::any_of(in.touches.begin(), in.touches.end(),
                                        [id](const Touch& t) { return t.fingerId == id; });
        if (present) {
            ++k;
            continue;
        }
        Release(id, pointers_[k].lastPosition, true);
    }
}

void EventSystem::OnSceneUnloading(Scene& scene) {
    (void)scene;
    // Both lists hold raw pointers into the scene, so neither may outlive it.
    pointers_.clear();
    graphics_.clear();  // the scene's graphics go with it
}

void InstallInterface(Engine& engine) {
    // A second call changes nothing and leaves the hooks as they are.
    if (engine.Get<EventSystem>()) return;
    engine.AddSubsystem(std::make_unique<EventSystem>(engine));
    engine.hooks.findButton = [&engine](const std::string& name, Vec2& centre) {
        Scene* scene = engine.scene();
        if (!scene) return false;
        for (GameObject* g : scene->AllObjects()) {
            // Objects of the same name that are inactive or have no Button are passed over, and
            // the search goes on to the next. `centre` is left untouched when nothing matches.
            if (g->name != name || !g->ActiveInHierarchy() || !g->GetComponent<Button>()) continue;
            const RectTransform* rt = g->GetComponent<RectTransform>();
            if (!rt) continue;
            centre = rt->ScreenCenter();
            return true;
        }
        return false;
    };
    engine.hooks.screenRect = [](const GameObject& g, Vec2& min, Vec2& size) {
        const RectTransform* rt = g.GetComponent<RectTransform>();
        if (!rt) return false;
        Vec2 c[4];
        rt->ScreenCorners(c);
        // Starts from one corner and grows to the upright box around all four, since the element
        // may be rotated or mirrored. A 100 by 100 square turned by 45 degrees gives a size of
        // about 141 by 141.
        min = c[0];
        Vec2 max = c[0];
        for (const Vec2& p : c) {
            min = {std::min(min.x, p.x), std::min(min.y, p.y)};
            max = {std::max(max.x, p.x), std::max(max.y, p.y)};
        }
        size = max - min;
        return true;
    };
}

}  // namespace fy
