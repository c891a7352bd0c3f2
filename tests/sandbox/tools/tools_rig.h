// The whole sandbox, headless, with its yard tools at hand: spawning a
// catalogue row as its button would, a thing's body, and the yard's dump.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/physics/rigidbody2d.h"
#include "sandbox/spawn/catalogue.h"
#include "sandbox/spawn/ui_stuff.h"
#include "sandbox/tools/frozen.h"
#include "sandbox/tools/yard_snapshot.h"
#include "sandbox/tools/yard_tools.h"
#include "support/sandbox_game.h"

namespace fy::tools_test {

struct ToolsGame : sandbox_test::SandboxGame {
    ToolsGame() { e->Tick(); }  // start-up
    YardTools& tools() {
        GameObject* g = scene().Find("YardTools");
        EXPECT_NE(g, nullptr);
        return *g->GetComponent<YardTools>();
    }
    // Spawns a row as its button does: the controller's action, or its
    // procedure with the catalogue's template.
    GameObject* Spawn(const Thing& t) {
        UIStuff& u = ui();
        const size_t before = u.Trash->Children().size();
        if (t.action) {
            auto call = FindAction(u, t.action);
            EXPECT_TRUE(call) << t.action;
            call();
        } else {
            static const std::map<std::string, TemplateRef> templates = BuildCatalogue();
            const TemplateRef& made = templates.at(t.name);
            if (t.orientation == Orientation::MirroredIn1)
                u.OrientedSpawn(made, 1);
            else if (t.orientation == Orientation::MirroredIn2)
                u.OrientedSpawn(made, 2);
            else
                u.PlainSpawn(made);
        }
        const auto& kids = u.Trash->Children();
        return kids.size() > before ? &kids.back()->gameObject() : nullptr;
    }
    GameObject* Spawn(const char* name) {
        const Thing* t = FindThing(name);
        EXPECT_NE(t, nullptr) << name;
        return t ? Spawn(*t) : nullptr;
    }
    std::vector<GameObject*> Things() {
        std::vector<GameObject*> out;
        for (Transform* t : ui().Trash->Children())
            if (!t->gameObject().IsDestroyed()) out.push_back(&t->gameObject());
        return out;
    }
    // The dump's objects of the yard (the container's subtree), without
    // the frame and time.
    nlohmann::json YardDump() {
        nlohmann::json out = nlohmann::json::array();
        const nlohmann::json dump = DumpOf({"Trash/"});
        for (const auto& o : dump["objects"])
            if (o["path"].get<std::string>().rfind("Trash/", 0) == 0) out.push_back(o);
        return out;
    }
};

inline Rigidbody2D* BodyOf(GameObject& g) {
    if (Rigidbody2D* b = g.GetComponent<Rigidbody2D>()) return b;
    auto all = g.GetComponentsInChildren<Rigidbody2D>();
    return all.empty() ? nullptr : all.front();
}

// The component of class `name` on `g`, or null.
inline Component* Named(GameObject& g, const char* name) {
    for (auto& c : g.Components())
        if (std::string(c->ClassName()) == name) return c.get();
    return nullptr;
}

}  // namespace fy::tools_test
