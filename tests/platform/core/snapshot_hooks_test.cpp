// The core's hooks for taking a scene's things apart and putting them back:
// an object ended at once, a component taken off its object, a subtree
// started now, a timer's next call read and moved, a delayed destruction's
// due time read and set, a wait until a given time, the random stream's
// state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine_all.h"

namespace fy {
namespace {

class Counter : public Behaviour {
public:
    FY_COMPONENT(Counter)
    int updates = 0, fixed = 0, starts = 0, destroyed = 0, calls = 0;
    void Start() override { ++starts; }
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixed; }
    void OnDestroy() override { ++destroyed; }
    void Call() { ++calls; }
    void Describe(Describer& d) override { d.Action("Call", this, &Counter::Call); }
};

struct World {
    Engine e;
    World() {
        e.LoadSceneNow("t", [](Scene& s) {
            GameObject& root = s.CreateObject("root");
            root.AddComponent<Counter>();
            s.CreateObject("kid", &root.transform()).AddComponent<Counter>();
            s.CreateObject("other").AddComponent<Counter>();
        });
        e.Tick();
    }
    Scene& scene() { return *e.scene(); }
    Counter& C(const char* n) { return *scene().Find(n)->GetComponent<Counter>(); }
};

TEST(SnapshotHooks, AnObjectEndedAtOnceIsOutOfTheFrameAndItsReferencesReadAbsent) {
    World w;
    Ref<GameObject> root = w.scene().Find("root");
    Ref<Counter> kid = w.scene().Find("kid")->GetComponent<Counter>();
    Counter* raw = kid.get();
    const int updates = raw->updates;
    w.scene().DestroyNow(root.get());
    EXPECT_FALSE(root);
    EXPECT_FALSE(kid);
    EXPECT_EQ(w.scene().Find("root"), nullptr);
    EXPECT_EQ(raw->destroyed, 1);  // still allocated until the frame's end
    // The frame that follows does not call it, and frees it at its end.
    Counter& other = w.C("other");
    const int otherUpdates = other.updates;
    w.e.Tick();
    EXPECT_EQ(other.updates, otherUpdates + 1);
    EXPECT_EQ(w.scene().ObjectCount(), 1u);
    (void)updates;
}

class Starter : public Behaviour {
public:
    FY_COMPONENT(Starter)
    static int starts;
    void Start() override { ++starts; }
};
int Starter::starts = 0;

TEST(SnapshotHooks, AnObjectEndedBeforeItsStartNeverStarts) {
    World w;
    Starter::starts = 0;
    GameObject& fresh = w.scene().CreateObject("fresh");
    fresh.AddComponent<Starter>();
    w.scene().CreateObject("kept").AddComponent<Starter>();
    w.scene().DestroyNow(&fresh);
    w.e.Tick();
    EXPECT_EQ(Starter::starts, 1);  // the kept one only
    EXPECT_EQ(w.scene().Find("fresh"), nullptr);
}

TEST(SnapshotHooks, AComponentTakenOffIsNoLongerCalledAndItsTimersEnd) {
    World w;
    GameObject& g = *w.scene().Find("other");
    Counter* c = g.GetComponent<Counter>();
    ASSERT_TRUE(w.e.InvokeRepeating(*c, "Call", 0.05f, 0.05f));
    const int updates = c->updates;
    EXPECT_TRUE(g.RemoveComponent(c));
    EXPECT_FALSE(g.RemoveComponent(c));
    EXPECT_EQ(g.GetComponent<Counter>(), nullptr);
    EXPECT_EQ(c->destroyed, 1);  // OnDestroy ran; freed at the frame's end
    EXPECT_EQ(c->updates, updates);
    for (int k = 0; k < 10; ++k) w.e.Tick();  // no call of a freed component
    EXPECT_EQ(g.Components().size(), 0u);
}

TEST(SnapshotHooks, StartTreeStartsOneSubtreeNowAndTheRestOnTheirTurn) {
    World w;
    GameObject& a = w.scene().CreateObject("a");
    Counter& ca = a.AddComponent<Counter>();
    Counter& ckid = w.scene().CreateObject("akid", &a.transform()).AddComponent<Counter>();
    Counter& cb = w.scene().CreateObject("b").AddComponent<Counter>();
    w.scene().StartTree(a);
    EXPECT_EQ(ca.starts, 1);
    EXPECT_EQ(ckid.starts, 1);
    EXPECT_EQ(cb.starts, 0);
    w.e.Tick();
    EXPECT_EQ(ca.starts, 1);  // once only
    EXPECT_EQ(cb.starts, 1);
}

TEST(SnapshotHooks, ATimersNextCallIsReadAndMoved) {
    World w;
    Counter& c = w.C("other");
    double next = 0;
    EXPECT_FALSE(w.e.TimerNext(c, "Call", next));
    EXPECT_FALSE(w.e.SetTimerNext(c, "Call", 1));
    ASSERT_TRUE(w.e.InvokeRepeating(c, "Call", 1.0f, 0.5f));
    ASSERT_TRUE(w.e.TimerNext(c, "Call", next));
    EXPECT_DOUBLE_EQ(next, w.e.timeExact() + 1.0);
    EXPECT_EQ(w.e.TimerActions(c), std::vector<std::string>{"Call"});
    // Brought forward to the next frame: it calls there, and every half
    // second from there.
    ASSERT_TRUE(w.e.SetTimerNext(c, "Call", w.e.timeExact() + 0.01));
    w.e.Tick();
    EXPECT_EQ(c.calls, 1);
    ASSERT_TRUE(w.e.TimerNext(c, "Call", next));
    EXPECT_NEAR(next - w.e.timeExact(), 0.5 + 0.01 - 1.0 / 60, 1e-9);
}

TEST(SnapshotHooks, ADelayedDestructionsDueTimeIsReadAndSet) {
    World w;
    GameObject* g = w.scene().Find("other");
    double due = 0;
    EXPECT_FALSE(g->DestroyDue(due));
    w.scene().Destroy(g, 2);
    ASSERT_TRUE(g->DestroyDue(due));
    EXPECT_DOUBLE_EQ(due, w.e.timeExact() + 2.0);
    // An earlier time wins, as with Destroy.
    w.scene().DestroyAt(g, w.e.timeExact() + 0.05);
    ASSERT_TRUE(g->DestroyDue(due));
    EXPECT_DOUBLE_EQ(due, w.e.timeExact() + 0.05);
    Ref<GameObject> ref = g;
    for (int k = 0; k < 4; ++k) w.e.Tick();
    EXPECT_FALSE(ref);
}

Sequence WaitThenMark(double due, bool& done) {
    co_await WaitUntilTime{due};
    done = true;
}

TEST(SnapshotHooks, ASequenceWaitsUntilTheTimeGiven) {
    World w;
    bool done = false;
    w.C("other").StartCoroutine(WaitThenMark(w.e.timeExact() + 0.1, done));
    for (int k = 0; k < 5; ++k) w.e.Tick();  // 0.083 s on
    EXPECT_FALSE(done);
    w.e.Tick();  // 0.1 s on, as the frames add up
    EXPECT_TRUE(done);
}

TEST(SnapshotHooks, TheRandomStreamResumesFromItsState) {
    Random a(42);
    a.NextU32();
    uint64_t s0 = 0, s1 = 0;
    a.GetState(s0, s1);
    Random b(7);
    b.SetState(s0, s1);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(a.NextU32(), b.NextU32());
}

}  // namespace
}  // namespace fy
