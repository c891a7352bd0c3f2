// The game as a player meets it, headless with every engine module: scenes
// registered, scripts played through the runner (as `--script` does), the
// sandbox's objects and dump at hand.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/dump.h"
#include "platform/core/engine_all.h"
#include "sandbox/spawn/catalogue.h"
#include "sandbox/spawn/ui_stuff.h"
#include "support/headless_game.h"

namespace fy::sandbox_test {

struct SandboxGame : test::HeadlessGame {
    explicit SandboxGame(const std::string& first = "SampleScene", int w = 1280, int h = 720,
                         Platform platform = Platform::Desktop)
        : HeadlessGame(first, w, h, platform) {}
    UIStuff& ui() {
        GameObject* g = scene().Find("UIStuff");
        EXPECT_NE(g, nullptr);
        return *g->GetComponent<UIStuff>();
    }
    Transform& trash() { return *ui().Trash; }
    nlohmann::json Dump() { return nlohmann::json::parse(DumpState(*e)); }
    // The dump of the objects whose path starts with one of `prefixes` only:
    // what a check of the yard reads every frame, without the interface.
    nlohmann::json DumpOf(std::initializer_list<const char*> prefixes) {
        const std::vector<std::string> want(prefixes.begin(), prefixes.end());
        return nlohmann::json::parse(DumpState(*e, [&](const GameObject& g) {
            const std::string path = g.Path();
            for (const std::string& p : want)
                if (path.rfind(p, 0) == 0) return true;
            return false;
        }));
    }
    // Objects of the dump whose path starts with `prefix`.
    static std::vector<nlohmann::json> Under(const nlohmann::json& dump,
                                             const std::string& prefix) {
        std::vector<nlohmann::json> out;
        for (const auto& o : dump["objects"])
            if (o["path"].get<std::string>().rfind(prefix, 0) == 0) out.push_back(o);
        return out;
    }
    int Problems() const {
        return log.CountLevel(LogLevel::Warning) + log.CountLevel(LogLevel::Error);
    }
};

// Every spawn action with its button's category tab and the clone it makes
// in orientation 2 (the start of a visit) and in orientation 1: the
// catalogue's rows that the controller's own actions spawn, in table order.
struct SpawnCase {
    const char* action;
    const char* tab;
    const char* clone2;
    const char* clone1;
};
// A row's tab action and its clones' names.
inline const char* TabActionOf(const Thing& t) {
    for (const TabInfo& tab : Tabs())
        if (tab.tab == t.tab) return tab.action;
    return "";
}
inline const char* CloneName(const char* name) {
    static std::deque<std::string> names;  // kept for the program's life
    names.push_back(std::string(name) + "(Clone)");
    return names.back().c_str();
}
inline const std::vector<SpawnCase> kSpawnCases = [] {
    std::vector<SpawnCase> out;
    for (const Thing& t : Catalogue())
        if (t.action)
            out.push_back({t.action, TabActionOf(t), CloneName(t.name),
                           CloneName(t.name1 ? t.name1 : t.name)});
    return out;
}();

}  // namespace fy::sandbox_test
