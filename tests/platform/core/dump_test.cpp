// The state dump never shows a fault as a value: a number that is not
// finite, in a transform or a field, is written as null, and the dump says
// once where the first one is.
#include "platform/core/dump.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/engine_all.h"

namespace fy {
namespace {

struct Gauge : Behaviour {
    FY_COMPONENT(Gauge)
    float reading = 0;
    Vec2 pointer{};
    void Describe(Describer& d) override {
        d.Field("reading", reading);
        d.Field("pointer", pointer);
    }
};

TEST(Dump, NumbersThatAreNotFiniteAreNullAndNamedOnce) {
    MemoryLogSink log;
    Engine e;
    Gauge* gauge = nullptr;
    e.LoadSceneNow("d", [&](Scene& s) {
        GameObject& g = s.CreateObject("Camera rig");
        gauge = &g.AddComponent<Gauge>();
        s.CreateObject("Fine").transform().SetPosition({1, 2, 3});
    });
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    nlohmann::json clean = nlohmann::json::parse(DumpState(e));
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
    EXPECT_EQ(clean["objects"][0]["behaviours"]["Gauge"]["reading"], 0);

    gauge->transform().SetPosition({nan, 4, 0});
    gauge->reading = -inf;
    gauge->pointer = {2, nan};
    nlohmann::json d = nlohmann::json::parse(DumpState(e));
    const auto& rig = d["objects"][0];
    EXPECT_TRUE(rig["position"][0].is_null());
    EXPECT_EQ(rig["position"][1], 4);
    EXPECT_TRUE(rig["behaviours"]["Gauge"]["reading"].is_null());
    EXPECT_EQ(rig["behaviours"]["Gauge"]["pointer"][0], 2);
    EXPECT_TRUE(rig["behaviours"]["Gauge"]["pointer"][1].is_null());
    EXPECT_EQ(d["objects"][1]["position"], nlohmann::json::parse("[1, 2, 3]"));
    ASSERT_EQ(log.CountLevel(LogLevel::Warning), 1);
    const std::string& line = log.entries.back().text;
    EXPECT_NE(line.find("Camera rig"), std::string::npos) << line;
    EXPECT_NE(line.find("position"), std::string::npos) << line;
    EXPECT_NE(line.find("2 more"), std::string::npos) << line;
}

// A dump of some objects writes each of them as the whole dump does, in the
// same order, and the rest not at all.
TEST(Dump, OnlyTheKeptObjectsAreWrittenEachAsTheWholeDumpWritesIt) {
    MemoryLogSink log;
    Engine e;
    e.LoadSceneNow("d", [&](Scene& s) {
        GameObject& yard = s.CreateObject("Yard");
        GameObject& ball = s.CreateObject("Ball");
        ball.transform().SetParent(&yard.transform());
        ball.transform().SetPosition({1, 2, 0});
        ball.AddComponent<Gauge>().reading = 3;
        s.CreateObject("Menu").AddComponent<Gauge>().reading = std::numeric_limits<float>::infinity();
        GameObject& crate = s.CreateObject("Crate");
        crate.transform().SetParent(&yard.transform());
    });
    const nlohmann::json all = nlohmann::json::parse(DumpState(e));
    ASSERT_EQ(log.CountLevel(LogLevel::Warning), 1);
    const nlohmann::json some = nlohmann::json::parse(
        DumpState(e, [](const GameObject& g) { return g.Path().rfind("Yard/", 0) == 0; }));
    // The menu's infinite reading is not in it, so nothing to warn of.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
    EXPECT_EQ(some["scene"], all["scene"]);
    EXPECT_EQ(some["frame"], all["frame"]);
    std::vector<nlohmann::json> want;
    for (const auto& o : all["objects"])
        if (o["path"].get<std::string>().rfind("Yard/", 0) == 0) want.push_back(o);
    ASSERT_EQ(want.size(), 2u);
    EXPECT_EQ(some["objects"], nlohmann::json(want));
}

// The dump is written an object at a time; its text must read exactly as the
// whole tree's, written at once with the same indent, would: for no scene,
// an empty one, and objects with children, empty and full behaviours and
// texts that hold quotes, line breaks and other bytes to escape.
TEST(Dump, TextReadsAsTheWholeTreeWrittenAtOnce) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> build;  // null: no scene loaded
    };
    const Case cases[] = {
        {"no scene", nullptr},
        {"an empty scene", [](Scene&) {}},
        {"objects",
         [](Scene& s) {
             GameObject& a = s.CreateObject("A \"quoted\"\nname\t\x01");
             a.AddComponent<Gauge>().pointer = {0.1f, -2.5f};
             GameObject& b = s.CreateObject("Child", &a.transform());
             b.tag = "Player";
             s.CreateObject("Grandchild", &b.transform()).transform().SetPosition({1e7f, 3, 0});
             s.CreateObject("Lone");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        if (c.build) e.LoadSceneNow("d", c.build);
        e.Tick();
        const std::string text = DumpState(e);
        const auto tree = nlohmann::ordered_json::parse(text);
        EXPECT_EQ(text, tree.dump(1));
        if (c.build) {
            EXPECT_EQ(tree["objects"].size(), e.scene()->ObjectCount());
        }
    }
}

}  // namespace
}  // namespace fy
