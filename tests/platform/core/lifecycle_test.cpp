// The engine moments: their order within a frame, start before the first
// frame and physics step, clones made mid-frame, activation.
#include <gtest/gtest.h>

#include "platform/core/engine_all.h"
#include "support/test_layers.h"

namespace fy {
namespace {

// Pins down when the engine calls each component moment by having small recorder components append
// "tag:moment" strings to one shared list, which the tests compare as a whole, so a missing, extra
// or misplaced call fails. The fixture points the shared pointer at its own list before a test
// body runs and resets it to null afterwards. Scenes are built from lambdas by LoadSceneNow, and
// frames then advance by explicit Tick calls. The tests outside the fixture cover scene lookups,
// loading by name and physics layers.
std::vector<std::string>* g_events = nullptr;

class Recorder : public Behaviour {
public:
    FY_COMPONENT(Recorder)
    std::string tag;
    explicit Recorder(std::string t = "r") : tag(std::move(t)) {}
    void Say(const char* what) {
        // Tests outside the fixture leave the pointer null, so a Recorder there, such as the one
        // tagged "x", records nothing.
        if (g_events) g_events->push_back(tag + ":" + what);
    }
    void Awake() override { Say("awake"); }
    void Start() override { Say("start"); }
    void FixedUpdate() override { Say("fixed"); }
    void Update() override { Say("update"); }
    void LateUpdate() override { Say("late"); }
    void OnDestroy() override { Say("destroy"); }
};

struct Fixture : ::testing::Test {
    std::vector<std::string> events;
    void SetUp() override { g_events = &events; }
    // Runs after the test body's local Engine is gone, so events sent during its teardown still
    // find a live list.
    void TearDown() override { g_events = nullptr; }
};

using Lifecycle = Fixture;

TEST_F(Lifecycle, MomentsRunInFrameOrderAndStartOnce) {
    EngineConfig cfg;
    cfg.frameTime = 0.02;  // one physics step per frame
    Engine e(cfg);
    e.LoadSceneNow("t", [](Scene& s) { s.CreateObject("a").AddComponent<Recorder>("a"); });
    // Awake belongs to the load itself and has already run before the first Tick.
    EXPECT_EQ(events, (std::vector<std::string>{"a:awake"}));
    events.clear();
    e.Tick();
    e.Tick();
    EXPECT_EQ(events, (std::vector<std::string>{"a:start", "a:fixed", "a:update", "a:late",
                                                "a:fixed", "a:update", "a:late"}));
}

TEST_F(Lifecycle, FrameWithoutPhysicsStepStillStartsFirst) {
    Engine e;  // 1/60 s frames: the first frame runs no physics step
    e.LoadSceneNow("t", [](Scene& s) { s.CreateObject("a").AddComponent<Recorder>("a"); });
    events.clear();
    e.Tick();
    // One frame gathers about 0.0167 s, less than the 0.02 s step, so "fixed" is absent while
    // start still comes ahead of update.
    EXPECT_EQ(events, (std::vector<std::string>{"a:start", "a:update", "a:late"}));
    e.Tick();  // the accumulator reaches 0.0333 s: one step
    // The list was not cleared between the ticks, so it holds both frames. The one step taken
    // leaves about 0.0133 s in the accumulator.
    EXPECT_EQ(events, (std::vector<std::string>{"a:start", "a:update", "a:late", "a:fixed",
                                                "a:update", "a:late"}));
}

// Clones an object from its per-frame step; the clone must start before its
// first physics step and first per-frame step.
class Cloner : public Behaviour {
public:
    FY_COMPONENT(Cloner)
    TemplateRef t;
    bool done = false;
    void Update() override {
        if (done) return;
        // Without this guard the second Tick would clone again and add more awake events to the
        // expected list.
        done = true;
        GameObject* g = scene().Instantiate(*t, Vec3{1, 2, 0}, 45);
        EXPECT_EQ(g->name, "Thing(Clone)");
        EXPECT_FLOAT_EQ(g->transform().Rotation(), 45);
    }
};

TEST_F(Lifecycle, CloneMadeDuringFrameWakesAtOnceAndStartsBeforeItsFirstStep) {
    EngineConfig cfg;
    cfg.frameTime = 0.02;
    Engine e(cfg);
    auto tmpl = MakeTemplate("Thing", [](GameObject& root) {
        root.AddComponent<Recorder>("c");
        root.scene().CreateObject("Child", &root.transform()).AddComponent<Recorder>("cc");
    });
    e.LoadSceneNow("t", [&](Scene& s) { s.CreateObject("a").AddComponent<Cloner>().t = tmpl; });
    // The clone is made during Update, after this frame's physics. It gets no start or late call
    // until the next Tick, so the list holds the two awakes alone.
    e.Tick();
    // Awake of the whole tree happens after the recipe ran, parent first.
    EXPECT_EQ(events, (std::vector<std::string>{"c:awake", "cc:awake"}));
    events.clear();
    e.Tick();
    // Each moment runs through both objects, parent before child, before the next moment begins.
    EXPECT_EQ(events, (std::vector<std::string>{"c:start", "cc:start", "c:fixed", "cc:fixed",
                                                "c:update", "cc:update", "c:late", "cc:late"}));
}

TEST_F(Lifecycle, InactiveObjectsGetNoCallsAndWakeWhenShown) {
    Engine e;
    GameObject* hidden = nullptr;
    e.LoadSceneNow("t", [&](Scene& s) {
        GameObject& parent = s.CreateObject("panel");
        // Hidden before the child gets its Recorder, so the child's awake is held back although
        // the child itself was never deactivated.
        parent.SetActive(false);
        hidden = &s.CreateObject("child", &parent.transform());
        hidden->AddComponent<Recorder>("h");
    });
    e.Tick();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(hidden->ActiveInHierarchy());
    EXPECT_EQ(e.scene()->Find("child"), nullptr);  // Find sees active objects only
    e.scene()->Find("panel");
    // Reached through the child's parent link, since Find skips inactive objects. SetActive wakes
    // the child before it returns, with no Tick needed.
    hidden->transform().Parent()->gameObject().SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"h:awake"}));
    e.Tick();
    // Index 1 because the awake event is still at index 0.
    EXPECT_EQ(events[1], "h:start");
    EXPECT_EQ(e.scene()->Find("child"), hidden);
}

TEST(Scenes, FindReturnsFirstActiveInHierarchyOrderAndComponentLookups) {
    Engine e;
    e.LoadSceneNow("t", [](Scene& s) {
        GameObject& a = s.CreateObject("dup");
        a.SetActive(false);
        GameObject& b = s.CreateObject("holder");
        GameObject& c = s.CreateObject("dup", &b.transform());
        c.tag = "second";
        b.AddComponent<Recorder>("x");
        s.CreateObject("leaf", &c.transform());
    });
    GameObject* found = e.scene()->Find("dup");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->tag, "second");
    GameObject* leaf = e.scene()->Find("leaf");
    EXPECT_EQ(leaf->GetComponent<Recorder>(), nullptr);
    // The search climbs two levels, from leaf past the inner "dup" to "holder", whereas
    // GetComponent looks at the leaf alone.
    ASSERT_NE(leaf->GetComponentInParent<Recorder>(), nullptr);
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>()->tag, "x");
    EXPECT_EQ(leaf->Path(), "holder/dup/leaf");
}

TEST(Scenes, UnknownSceneIsAnErrorLineNotACrash) {
    MemoryLogSink log;
    Engine e;
    EXPECT_FALSE(e.LoadSceneNow("Nowhere"));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    e.LoadScene("Nowhere");
    e.Tick();  // the pending load fails at the end of the frame, again with one line
    // The count is a running total, so 2 means one new line.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2);
}

TEST(Scenes, LoadByNameReplacesTheSceneAtTheEndOfTheFrame) {
    SceneRegistry::Register("CoreA", [](Scene& s) { s.CreateObject("inA"); });
    SceneRegistry::Register("CoreB", [](Scene& s) { s.CreateObject("inB"); });
    Engine e;
    ASSERT_TRUE(e.LoadSceneNow("CoreA"));
    // A Ref turns false once its object is destroyed; a raw pointer could not be tested after the
    // Tick.
    Ref<GameObject> a = e.scene()->Find("inA");
    e.LoadScene("CoreB");
    EXPECT_TRUE(a);  // still there until the frame ends
    e.Tick();
    EXPECT_FALSE(a);
    EXPECT_EQ(e.scene()->name(), "CoreB");
    EXPECT_NE(e.scene()->Find("inB"), nullptr);
}

class Layered : public Behaviour {
public:
    FY_COMPONENT(Layered)
};

TEST(Layers, ByNameAndUnknownNames) {
    MemoryLogSink log;
    Engine e(test::WithTeamLayers());
    e.LoadSceneNow("t", [](Scene& s) { s.CreateObject("a"); });
    GameObject* a = e.scene()->Find("a");
    EXPECT_TRUE(a->SetLayer("Team3"));
    EXPECT_EQ(Layers::LayerToName(a->Layer()), "Team3");
    // A refused name returns false and leaves the earlier layer in place.
    EXPECT_FALSE(a->SetLayer("Team9"));
    EXPECT_EQ(Layers::LayerToName(a->Layer()), "Team3");
    EXPECT_TRUE(log.Contains("a: no physics layer named \"Team9\""));
    for (const char* n : {"Default", "UI", "Ignore Raycast", "Team", "Team1", "Team7"})
        EXPECT_GE(Layers::NameToLayer(n), 0) << n;
}

}  // namespace
}  // namespace fy
