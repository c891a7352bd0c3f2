// Capturing and restoring the yard and its things.
#include "sandbox/tools/yard_snapshot.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"
#include "sandbox/spawn/catalogue.h"
#include "sandbox/spawn/spawn_buttons.h"
#include "sandbox/spawn/ui_stuff.h"
#include "sandbox/tools/frozen.h"

namespace fy {
namespace {

using Json = nlohmann::json;

constexpr const char* kCloneSuffix = "(Clone)";

Json Vec(Vec2 v) {
    return Json::array({v.x, v.y});
}
Json Vec(Vec3 v) {
    return Json::array({v.x, v.y, v.z});
}
// A number a float holds (a larger one would become infinite).
bool IsFloat(const Json& x) {
    return x.is_number() && std::fabs(x.get<double>()) <= std::numeric_limits<float>::max();
}
bool IsNumbers(const Json& v, size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    for (const Json& x : v)
        if (!IsFloat(x)) return false;
    return true;
}
float F(const Json& v) {
    return v.get<float>();
}
Vec2 V2(const Json& v) {
    return {F(v[0]), F(v[1])};
}
Vec3 V3(const Json& v) {
    return {F(v[0]), F(v[1]), F(v[2])};
}

// Reads a component's fields (or its hidden state) into a JSON object:
// numbers, flags, texts and vectors. References and templates are the
// template's to set, and a clone gets them from there.
class FieldReader : public Describer {
public:
    Json out = Json::object();
    void Field(const char* n, bool& v) override { out[n] = v; }
    void Field(const char* n, int& v) override { out[n] = v; }
    void Field(const char* n, float& v) override {
        if (std::isfinite(v)) out[n] = v;
    }
    void Field(const char* n, double& v) override {
        if (std::isfinite(v)) out[n] = v;
    }
    void Field(const char* n, std::string& v) override { out[n] = v; }
    void Field(const char* n, Vec2& v) override { out[n] = Vec(v); }
    void Field(const char* n, Vec3& v) override { out[n] = Vec(v); }
    void Field(const char* n, Color& v) override { out[n] = Json::array({v.r, v.g, v.b, v.a}); }
    void Field(const char* n, std::vector<std::string>& v) override { out[n] = v; }
    using Describer::Field;
};

// Writes captured values back through the same listing. A value of the
// wrong kind, or a field not captured, is left as the clone has it.
class FieldWriter : public Describer {
public:
    explicit FieldWriter(const Json& in) : in_(in) {}
    void Field(const char* n, bool& v) override {
        if (const Json* j = Find(n); j && j->is_boolean()) v = j->get<bool>();
    }
    void Field(const char* n, int& v) override {
        if (const Json* j = Find(n); j && j->is_number_integer() &&
                                     j->get<int64_t>() >= std::numeric_limits<int>::min() &&
                                     j->get<int64_t>() <= std::numeric_limits<int>::max())
            v = j->get<int>();
    }
    void Field(const char* n, float& v) override {
        if (const Json* j = Find(n); j && IsFloat(*j)) v = j->get<float>();
    }
    void Field(const char* n, double& v) override {
        if (const Json* j = Find(n); j && j->is_number()) v = j->get<double>();
    }
    void Field(const char* n, std::string& v) override {
        if (const Json* j = Find(n); j && j->is_string()) v = j->get<std::string>();
    }
    void Field(const char* n, Vec2& v) override {
        if (const Json* j = Find(n); j && IsNumbers(*j, 2)) v = V2(*j);
    }
    void Field(const char* n, Vec3& v) override {
        if (const Json* j = Find(n); j && IsNumbers(*j, 3)) v = V3(*j);
    }
    void Field(const char* n, Color& v) override {
        if (const Json* j = Find(n); j && IsNumbers(*j, 4))
            v = {F((*j)[0]), F((*j)[1]), F((*j)[2]), F((*j)[3])};
    }
    void Field(const char* n, std::vector<std::string>& v) override {
        const Json* j = Find(n);
        if (!j || !j->is_array()) return;
        for (const Json& x : *j)
            if (!x.is_string()) return;
        v = j->get<std::vector<std::string>>();
    }
    using Describer::Field;

private:
    const Json* Find(const char* n) const {
        auto it = in_.find(n);
        return it == in_.end() ? nullptr : &*it;
    }
    const Json& in_;
};

// Every template the scene's components name, by name: where a thing that
// is no catalogue row (a bullet in flight) finds its template again.
class TemplateCollector : public Describer {
public:
    std::map<std::string, TemplateRef> found;
    void TemplateField(const char*, const TemplateRef& t) override {
        if (t) found.emplace(t->name, t);
    }
};
std::map<std::string, TemplateRef> SceneTemplates(Scene& scene) {
    TemplateCollector c;
    for (GameObject* g : scene.AllObjects())
        for (auto& comp : g->Components())
            if (comp) comp->Describe(c);
    return std::move(c.found);
}

// The objects at the top of the hierarchy that fly on their own: clones
// with a body of their own (bullets), outside the container.
bool IsLoose(GameObject& g) {
    return !g.IsDestroyed() && g.transform().Parent() == nullptr &&
           g.name.find(kCloneSuffix) != std::string::npos && g.GetComponent<Rigidbody2D>();
}

// Where a collider sits, as a yard names it: a thing's (or a loose
// body's) part by its place and the collider's order on it, or, outside
// the yard, its object's path. `roots` gives each thing's and loose body's
// root its key and index.
Json SideOf(Collider2D* c, const std::map<const GameObject*, std::pair<const char*, int>>& roots) {
    GameObject& g = c->gameObject();
    const auto colliders = g.GetComponents<Collider2D>();
    const int n = static_cast<int>(std::find(colliders.begin(), colliders.end(), c) - colliders.begin());
    std::vector<int> at;
    for (Transform* t = &g.transform(); t; t = t->Parent()) {
        auto it = roots.find(&t->gameObject());
        if (it != roots.end()) {
            std::reverse(at.begin(), at.end());
            return {{it->second.first, it->second.second}, {"at", at}, {"n", n}};
        }
        if (Transform* up = t->Parent()) {
            const auto& kids = up->Children();
            at.push_back(static_cast<int>(std::find(kids.begin(), kids.end(), t) - kids.begin()));
        }
    }
    return {{"path", g.Path()}, {"n", n}};
}

// The object at `path` (names joined by "/"), shown or not, or null.
GameObject* AtPath(Scene& scene, const std::string& path) {
    const std::vector<Transform*>* level = &scene.Roots();
    GameObject* found = nullptr;
    size_t from = 0;
    while (from <= path.size()) {
        const size_t cut = std::min(path.find('/', from), path.size());
        const std::string name = path.substr(from, cut - from);
        found = nullptr;
        for (Transform* t : *level)
            if (t->gameObject().name == name && !t->gameObject().IsDestroyed()) {
                found = &t->gameObject();
                break;
            }
        if (!found) return nullptr;
        level = &found->transform().Children();
        from = cut + 1;
    }
    return found;
}

// Every object of a thing in hierarchy order, with its place as child
// indices from the thing's root.
struct Part {
    GameObject* object;
    std::vector<int> at;
    std::string path;
};
void Walk(GameObject& g, std::vector<int>& at, const std::string& path, std::vector<Part>& out) {
    out.push_back({&g, at, path});
    const auto& children = g.transform().Children();
    for (size_t k = 0; k < children.size(); ++k) {
        GameObject& c = children[k]->gameObject();
        at.push_back(static_cast<int>(k));
        Walk(c, at, path.empty() ? c.name : path + "/" + c.name, out);
        at.pop_back();
    }
}
std::vector<Part> PartsOf(GameObject& root) {
    std::vector<Part> out;
    std::vector<int> at;
    Walk(root, at, "", out);
    return out;
}

// The part of `root` at child indices `at`, or null.
GameObject* PartAt(GameObject& root, const Json& at) {
    GameObject* g = &root;
    for (const Json& i : at) {
        if (!i.is_number_integer()) return nullptr;
        const auto& kids = g->transform().Children();
        const int k = i.get<int>();
        if (k < 0 || k >= static_cast<int>(kids.size())) return nullptr;
        g = &kids[static_cast<size_t>(k)]->gameObject();
    }
    return g;
}

// The collider a side names, among the restored things and loose bodies.
Collider2D* ColliderAt(Scene& scene, const Json& side, const std::vector<GameObject*>& things,
                       const std::vector<GameObject*>& loose) {
    if (!side.is_object() || !side.contains("n") || !side["n"].is_number_integer()) return nullptr;
    GameObject* g = nullptr;
    auto from = [&](const char* key, const std::vector<GameObject*>& list) {
        if (!side.contains(key) || !side[key].is_number_integer() || !side.contains("at")) return;
        const int i = side[key].get<int>();
        if (i >= 0 && i < static_cast<int>(list.size()) && list[static_cast<size_t>(i)])
            g = PartAt(*list[static_cast<size_t>(i)], side["at"]);
    };
    from("thing", things);
    from("loose", loose);
    if (!g && side.contains("path") && side["path"].is_string())
        g = AtPath(scene, side["path"].get<std::string>());
    if (!g) return nullptr;
    const auto colliders = g->GetComponents<Collider2D>();
    const int n = side["n"].get<int>();
    return n >= 0 && n < static_cast<int>(colliders.size()) ? colliders[static_cast<size_t>(n)] : nullptr;
}

// The template a clone was made from: its root's name up to "(Clone)" (a
// random suffix may follow it).
std::string TemplateNameOf(const GameObject& root) {
    const size_t cut = root.name.find(kCloneSuffix);
    return cut == std::string::npos ? root.name : root.name.substr(0, cut);
}

// The scene's own template of that name: the controller's fields for its
// own things, the spawn buttons' for the others, else one built from the
// catalogue's row.
TemplateRef FindTemplate(Scene& scene, const Thing& row, const std::string& name) {
    if (UIStuff* ui = YardController(scene)) {
        if (row.field && name == row.name && ui->*row.field) return ui->*row.field;
        if (row.field1 && row.name1 && name == row.name1 && ui->*row.field1) return ui->*row.field1;
    }
    for (GameObject* g : scene.AllObjects())
        for (Spawner* s : g->GetComponents<Spawner>())
            if (s->thing && s->thing->name == name) return s->thing;
    if (row.name1 && name == row.name1 && row.make1) return row.make1();
    return MakeThing(row);
}

double Now(Scene& scene) {
    return scene.engine().timeExact();
}

Json CaptureComponent(Engine& engine, Component& c) {
    Json out = Json::object();
    out["class"] = c.ClassName();
    FieldReader fields;
    c.Describe(fields);
    out["fields"] = std::move(fields.out);
    FieldReader state;
    c.DescribeState(state);
    if (!state.out.empty()) out["state"] = std::move(state.out);
    Json timers = Json::object();
    for (const std::string& action : engine.TimerActions(c)) {
        double next = 0;
        if (engine.TimerNext(c, action, next)) timers[action] = next - engine.timeExact();
    }
    if (!timers.empty()) out["timers"] = std::move(timers);
    return out;
}

// The components of `g` that `captured` speaks of: by class and, for a
// class that appears more than once, in order.
std::vector<std::pair<Component*, const Json*>> Match(GameObject& g, const Json& captured) {
    std::vector<std::pair<Component*, const Json*>> out;
    std::map<std::string, int> seen;
    for (const Json& cj : captured) {
        const std::string cls = cj["class"].get<std::string>();
        int want = seen[cls]++;
        for (auto& c : g.Components()) {
            if (!c || cls != c->ClassName()) continue;
            if (want-- == 0) {
                out.emplace_back(c.get(), &cj);
                break;
            }
        }
    }
    return out;
}

bool Fail(std::string& error, const std::string& what) {
    error = what;
    return false;
}

}  // namespace

UIStuff* YardController(Scene& scene) {
    if (GameObject* g = scene.Find("UIStuff"))
        if (UIStuff* ui = g->GetComponent<UIStuff>()) return ui;
    for (GameObject* g : scene.AllObjects())
        if (UIStuff* ui = g->GetComponent<UIStuff>()) return ui;
    return nullptr;
}

Transform* YardContainer(Scene& scene) {
    if (UIStuff* ui = YardController(scene))
        if (Transform* t = ui->Trash.get()) return t;
    return nullptr;
}

GameObject* ThingOf(GameObject* object) {
    if (!object || object->IsDestroyed()) return nullptr;
    Transform* container = YardContainer(object->scene());
    if (!container) return nullptr;
    for (Transform* t = &object->transform(); t; t = t->Parent())
        if (t->Parent() == container) return &t->gameObject();
    return nullptr;
}

Json CaptureThing(GameObject& thing) {
    Engine& engine = thing.scene().engine();
    Json out = Json::object();
    const std::string tmpl = TemplateNameOf(thing);
    const Thing* row = FindThing(tmpl);
    out["row"] = row ? row->name : tmpl;
    out["template"] = tmpl;
    Json parts = Json::array();
    for (const Part& p : PartsOf(thing)) {
        GameObject& g = *p.object;
        Json pj = Json::object();
        pj["path"] = p.path;
        pj["at"] = p.at;
        pj["name"] = g.name;
        pj["tag"] = g.tag;
        pj["layer"] = g.Layer();
        pj["active"] = g.ActiveSelf();
        pj["position"] = Vec(g.transform().LocalPosition());
        pj["rotation"] = g.transform().LocalRotation();
        pj["scale"] = Vec(g.transform().LocalScale());
        Json comps = Json::array();
        // The looks (shapes, trails, particles) are the template's: nothing
        // that plays changes them, and they are half of a yard's size.
        for (auto& c : g.Components())
            if (c && !c->draws()) comps.push_back(CaptureComponent(engine, *c));
        pj["components"] = std::move(comps);
        parts.push_back(std::move(pj));
    }
    out["parts"] = std::move(parts);
    double due = 0;
    if (thing.DestroyDue(due)) out["destroyIn"] = due - engine.timeExact();
    if (Frozen* f = thing.GetComponent<Frozen>()) out["frozen"] = f->types;
    return out;
}

bool CheckThing(const Json& t, std::string& error) {
    if (!t.is_object()) return Fail(error, "a thing is not an object");
    if (!t.contains("template") || !t["template"].is_string())
        return Fail(error, "a thing has no template name");
    if (!t.contains("parts") || !t["parts"].is_array() || t["parts"].empty())
        return Fail(error, "the thing " + t["template"].get<std::string>() + " has no parts");
    const std::string who = t["template"].get<std::string>();
    for (const Json& p : t["parts"]) {
        if (!p.is_object()) return Fail(error, "a part of " + who + " is not an object");
        if (!p.contains("at") || !p["at"].is_array())
            return Fail(error, "a part of " + who + " has no place (at)");
        for (const Json& i : p["at"])
            if (!i.is_number_integer()) return Fail(error, "a part of " + who + " has a bad place");
        if (!IsNumbers(p.value("position", Json()), 3) || !IsNumbers(p.value("scale", Json()), 3) ||
            !IsFloat(p.value("rotation", Json())))
            return Fail(error, "a part of " + who + " has a bad pose");
        for (const char* k : {"name", "tag"})
            if (p.contains(k) && !p[k].is_string())
                return Fail(error, "a part of " + who + " has a bad " + k);
        if (p.contains("layer") && !p["layer"].is_number_integer())
            return Fail(error, "a part of " + who + " has a bad layer");
        if (p.contains("active") && !p["active"].is_boolean())
            return Fail(error, "a part of " + who + " has a bad active flag");
        if (!p.contains("components") || !p["components"].is_array())
            return Fail(error, "a part of " + who + " has no components");
        for (const Json& c : p["components"]) {
            if (!c.is_object() || !c.contains("class") || !c["class"].is_string())
                return Fail(error, "a component of " + who + " has no class");
            for (const char* k : {"fields", "state", "timers"})
                if (c.contains(k) && !c[k].is_object())
                    return Fail(error, "a component of " + who + " has bad " + k);
            if (c.contains("timers"))
                for (const Json& v : c["timers"])
                    if (!v.is_number()) return Fail(error, "a timer of " + who + " is not a number");
        }
    }
    if (t.contains("destroyIn") && !t["destroyIn"].is_number())
        return Fail(error, "the end of " + who + " is not a number");
    if (t.contains("frozen")) {
        if (!t["frozen"].is_array()) return Fail(error, "the frozen bodies of " + who + " are bad");
        for (const Json& v : t["frozen"])
            if (!v.is_string()) return Fail(error, "the frozen bodies of " + who + " are bad");
    }
    return true;
}

namespace {

// Clones `made` beneath `container` (null: at the top level) and gives it
// the captured state `t`, which has been checked.
GameObject* Rebuild(Scene& scene, const Json& t, const TemplateRef& made, Transform* container);

}  // namespace

GameObject* RestoreThing(Scene& scene, const Json& t, std::string& error) {
    error.clear();
    if (!CheckThing(t, error)) return nullptr;
    const std::string tmpl = t["template"].get<std::string>();
    const Thing* row = FindThing(tmpl);
    // Not a row: a piece a thing left (a crate's splinters).
    TemplateRef piece = row ? nullptr : PieceTemplate(tmpl);
    if (!row && !piece) {
        LogLine(LogLevel::Warning) << "yard: no thing named " << tmpl << " any more; it is left out";
        return nullptr;
    }
    Transform* container = YardContainer(scene);
    if (!container) {
        error = "the scene has no container for things";
        return nullptr;
    }
    TemplateRef made = row ? FindTemplate(scene, *row, tmpl) : piece;
    if (!made) {
        error = "no template for " + tmpl;
        return nullptr;
    }
    return Rebuild(scene, t, made, container);
}

namespace {

GameObject* Rebuild(Scene& scene, const Json& t, const TemplateRef& made, Transform* container) {
    Engine& engine = scene.engine();
    const Json& parts = t["parts"];
    const Json& root = parts[0];
    GameObject* clone = scene.Instantiate(*made, V3(root["position"]), F(root["rotation"]), container);
    // The captured parts by their places in the clone's tree; a part the
    // clone does not have (something added while it played) is left out.
    std::map<std::vector<int>, GameObject*> byPlace;
    for (const Part& p : PartsOf(*clone)) byPlace[p.at] = p.object;
    std::vector<std::pair<GameObject*, const Json*>> matched;
    for (const Json& pj : parts) {
        auto it = byPlace.find(pj["at"].get<std::vector<int>>());
        if (it != byPlace.end()) matched.emplace_back(it->second, &pj);
    }
    // Before the clone starts: its poses, which parts are shown, and the
    // hidden state a Start reads (a fuse's time left).
    for (auto& [g, pj] : matched) {
        Transform& tr = g->transform();
        tr.SetLocalPosition(V3((*pj)["position"]));
        tr.SetLocalRotation(F((*pj)["rotation"]));
        tr.SetLocalScale(V3((*pj)["scale"]));
        if (pj->contains("active")) g->SetActive((*pj)["active"].get<bool>());
        for (auto& [c, cj] : Match(*g, (*pj)["components"]))
            if (cj->contains("state")) {
                FieldWriter w((*cj)["state"]);
                c->DescribeState(w);
            }
    }
    scene.StartTree(*clone);
    // After it: what Start sets (names with their suffix, layers, counts)
    // is set as captured, and then the published fields and the timers.
    for (auto& [g, pj] : matched) {
        if (pj->contains("name")) g->name = (*pj)["name"].get<std::string>();
        if (pj->contains("tag")) g->tag = (*pj)["tag"].get<std::string>();
        if (pj->contains("layer")) g->SetLayer((*pj)["layer"].get<int>());
        for (auto& [c, cj] : Match(*g, (*pj)["components"])) {
            if (cj->contains("fields")) {
                Json fields = (*cj)["fields"];
                // A body's mass is its template's: written back, a mass its
                // colliders gave it would become one set by hand.
                if (std::string(c->ClassName()) == Rigidbody2D::kClassName) fields.erase("mass");
                FieldWriter w(fields);
                c->Describe(w);
            }
            if (cj->contains("timers"))
                for (auto& [action, left] : (*cj)["timers"].items())
                    engine.SetTimerNext(*c, action, engine.timeExact() + left.get<double>());
        }
    }
    if (t.contains("destroyIn"))
        scene.DestroyAt(clone, Now(scene) + std::max(0.0, t["destroyIn"].get<double>()));
    if (t.contains("frozen")) {
        const auto types = t["frozen"].get<std::vector<std::string>>();
        FreezeBodies(*clone, &types);
    }
    return clone;
}

}  // namespace

Json CaptureYard(Scene& scene) {
    Engine& engine = scene.engine();
    Json out = Json::object();
    out["version"] = kYardFormatVersion;
    out["time"] = engine.timeExact();
    if (UIStuff* ui = YardController(scene))
        out["controller"] = {{"amount", ui->amount},
                             {"rescaleobj", ui->rescaleobj},
                             {"Rechange", ui->Rechange}};
    if (GameObject* cam = scene.Find("Main Camera"))
        if (Camera* c = cam->GetComponent<Camera>())
            out["camera"] = {{"position", Vec(cam->transform().Position())},
                             {"orthographicSize", c->orthographicSize}};
    uint64_t word0 = 0, word1 = 0;
    engine.random().GetState(word0, word1);
    out["random"] = Json::array({word0, word1});
    out["stepPhase"] = engine.StepPhase();
    Json things = Json::array();
    if (Transform* container = YardContainer(scene))
        for (Transform* child : container->Children())
            if (!child->gameObject().IsDestroyed()) things.push_back(CaptureThing(child->gameObject()));
    out["things"] = std::move(things);
    Json loose = Json::array();
    std::vector<GameObject*> looseObjects;
    for (Transform* root : scene.Roots())
        if (IsLoose(root->gameObject())) {
            loose.push_back(CaptureThing(root->gameObject()));
            looseObjects.push_back(&root->gameObject());
        }
    out["loose"] = std::move(loose);
    // The contacts that touch now, so that a restore takes them as going
    // on rather than as new.
    if (PhysicsWorld* physics = engine.Get<PhysicsWorld>()) {
        std::map<const GameObject*, std::pair<const char*, int>> roots;
        int i = 0;
        if (Transform* container = YardContainer(scene))
            for (Transform* child : container->Children())
                if (!child->gameObject().IsDestroyed()) roots[&child->gameObject()] = {"thing", i++};
        for (size_t k = 0; k < looseObjects.size(); ++k)
            roots[looseObjects[k]] = {"loose", static_cast<int>(k)};
        // As a set: each pair's sides, and the pairs, in one order.
        std::vector<std::pair<std::string, Json>> pairs;
        for (const auto& [a, b] : physics->TouchingPairs()) {
            Json sa = SideOf(a, roots), sb = SideOf(b, roots);
            std::string ka = sa.dump(), kb = sb.dump();
            if (kb < ka) {
                std::swap(sa, sb);
                std::swap(ka, kb);
            }
            pairs.emplace_back(ka + kb, Json::array({std::move(sa), std::move(sb)}));
        }
        std::sort(pairs.begin(), pairs.end(),
                  [](const auto& x, const auto& y) { return x.first < y.first; });
        Json touching = Json::array();
        for (auto& p : pairs)
            if (touching.empty() || touching.back() != p.second) touching.push_back(std::move(p.second));
        out["touching"] = std::move(touching);
    }
    return out;
}

bool CheckYardSections(const Json& yard, std::string& error) {
    auto looseAt = yard.find("loose");
    if (looseAt != yard.end()) {
        if (!looseAt->is_array()) return Fail(error, "the yard's loose bodies are not a list");
        for (const Json& t : *looseAt)
            if (!CheckThing(t, error)) return false;
    }
    const Json none = Json::object();
    auto section = [&](const char* key) -> const Json& {
        auto it = yard.find(key);
        return it != yard.end() && it->is_object() ? *it : none;
    };
    const Json& controller = section("controller");
    for (const char* k : {"amount", "rescaleobj", "Rechange"})
        if (controller.contains(k) && !controller[k].is_number_integer())
            return Fail(error, std::string("the controller's ") + k + " is not a whole number");
    const Json& camera = section("camera");
    if (camera.contains("position") && !IsNumbers(camera["position"], 3))
        return Fail(error, "the camera's position is not three numbers");
    if (camera.contains("orthographicSize") && !IsFloat(camera["orthographicSize"]))
        return Fail(error, "the camera's size is not a number");
    if (yard.contains("stepPhase") && !yard["stepPhase"].is_number())
        return Fail(error, "the yard's step phase is not a number");
    return true;
}

bool RestoreYard(Scene& scene, const Json& yard, std::string& error) {
    error.clear();
    if (!yard.is_object()) return Fail(error, "a yard is a JSON object");
    if (!yard.contains("version") || !yard["version"].is_number_integer())
        return Fail(error, "the yard has no version number");
    const int version = yard["version"].get<int>();
    if (version < 1 || version > kYardFormatVersion)
        return Fail(error, "the yard's version " + std::to_string(version) +
                               " is not one this game reads (1 to " +
                               std::to_string(kYardFormatVersion) + ")");
    if (!yard.contains("things") || !yard["things"].is_array())
        return Fail(error, "the yard has no list of things");
    for (const Json& t : yard["things"])
        if (!CheckThing(t, error)) return false;
    if (!CheckYardSections(yard, error)) return false;
    const Json noLoose = Json::array();
    auto looseAt = yard.find("loose");
    const Json& loose = looseAt != yard.end() ? *looseAt : noLoose;
    const Json none = Json::object();
    auto section = [&](const char* key) -> const Json& {
        auto it = yard.find(key);
        return it != yard.end() && it->is_object() ? *it : none;
    };
    const Json& controller = section("controller");
    const Json& camera = section("camera");
    const Json random = yard.value("random", Json());
    const bool hasRandom = random.is_array() && random.size() == 2 &&
                           random[0].is_number_unsigned() && random[1].is_number_unsigned();
    Transform* container = YardContainer(scene);
    if (!container) return Fail(error, "the scene has no container for things");

    // The old yard goes now, so that it meets no physics step beside the
    // new one.
    std::vector<GameObject*> old;
    for (Transform* child : container->Children()) old.push_back(&child->gameObject());
    for (Transform* root : scene.Roots())
        if (IsLoose(root->gameObject())) old.push_back(&root->gameObject());
    for (GameObject* g : old) scene.DestroyNow(g);

    UIStuff* ui = YardController(scene);
    if (ui) {
        // The toggle keeps the menu's pictures with the orientation.
        if (controller.contains("rescaleobj") &&
            controller["rescaleobj"].get<int>() != ui->rescaleobj)
            ui->Rechanger();
        if (controller.contains("rescaleobj")) ui->rescaleobj = controller["rescaleobj"].get<int>();
        if (controller.contains("Rechange")) ui->Rechange = controller["Rechange"].get<int>();
    }
    if (GameObject* cam = scene.Find("Main Camera")) {
        if (camera.contains("position")) cam->transform().SetPosition(V3(camera["position"]));
        if (Camera* c = cam->GetComponent<Camera>(); c && camera.contains("orthographicSize"))
            c->orthographicSize = F(camera["orthographicSize"]);
    }
    std::string thingError;
    std::vector<GameObject*> madeThings, madeLoose;
    for (const Json& t : yard["things"]) madeThings.push_back(RestoreThing(scene, t, thingError));
    // The templates named by the scene's components, the restored things'
    // among them (a gun's bullet).
    const std::map<std::string, TemplateRef> templates =
        loose.empty() ? std::map<std::string, TemplateRef>{} : SceneTemplates(scene);
    for (const Json& t : loose) {
        auto it = templates.find(t["template"].get<std::string>());
        if (it == templates.end()) {
            LogLine(LogLevel::Warning) << "yard: no template named " << t["template"].get<std::string>()
                                       << " in this scene; it is left out";
            madeLoose.push_back(nullptr);
            continue;
        }
        madeLoose.push_back(Rebuild(scene, t, it->second, nullptr));
    }
    // Last: the restores' own starts have drawn numbers meanwhile.
    if (ui && controller.contains("amount")) ui->amount = controller["amount"].get<int>();
    if (hasRandom)
        scene.engine().random().SetState(random[0].get<uint64_t>(), random[1].get<uint64_t>());
    if (yard.contains("stepPhase")) scene.engine().SetStepPhase(yard["stepPhase"].get<double>());
    // The bodies in the broad phase in one order, whatever the world went
    // through before: a yard restored here and the same one restored in
    // another game find their contacts alike.
    if (PhysicsWorld* physics = scene.engine().Get<PhysicsWorld>()) {
        physics->Reseat();
        // The pairs that touched go on touching: the first step finds them
        // anew, and no figure or prop is told of a contact beginning.
        std::vector<std::pair<Collider2D*, Collider2D*>> pairs;
        auto touching = yard.find("touching");
        if (touching != yard.end() && touching->is_array())
            for (const Json& pair : *touching) {
                if (!pair.is_array() || pair.size() != 2) continue;
                Collider2D* a = ColliderAt(scene, pair[0], madeThings, madeLoose);
                Collider2D* b = ColliderAt(scene, pair[1], madeThings, madeLoose);
                if (a && b) pairs.emplace_back(a, b);
            }
        physics->CarryTouching(pairs);
    }
    return true;
}

Json SaveYard(Scene& scene) {
    Json yard = CaptureYard(scene);
    std::string error;
    RestoreYard(scene, yard, error);
    return yard;
}

}  // namespace fy
