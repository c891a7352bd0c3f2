// Destruction at the end of the frame and after delays, subtrees, weak
// references and class-wide slots, and a batch of destructions in one
// frame: each one complete before the next begins, as seen from OnDestroy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine_all.h"

namespace fy {
namespace {

class Probe : public Behaviour {
public:
    FY_COMPONENT(Probe)
    static Ref<Probe> instance;  // a class-wide slot: never cleared
    static int destroyed;
    void Start() override { instance = this; }
    void OnDestroy() override { ++destroyed; }
};
Ref<Probe> Probe::instance;
int Probe::destroyed = 0;

struct World {
    Engine e;
    World() {
        e.LoadSceneNow("t", [](Scene& s) {
            GameObject& root = s.CreateObject("root");
            root.AddComponent<Probe>();
            GameObject& kid = s.CreateObject("kid", &root.transform());
            kid.AddComponent<Probe>();
            s.CreateObject("grandkid", &kid.transform()).AddComponent<Probe>();
            s.CreateObject("other").AddComponent<Probe>();
        });
        Probe::destroyed = 0;
    }
    GameObject* Find(const char* n) { return e.scene()->Find(n); }
};

TEST(Destruction, HappensAtTheEndOfTheFrameAndTakesTheSubtree) {
    World w;
    Ref<GameObject> kid = w.Find("kid");
    Ref<GameObject> grandkid = w.Find("grandkid");
    Ref<Probe> probe = grandkid->GetComponent<Probe>();
    w.e.scene()->Destroy(kid.get());
    w.e.scene()->Destroy(kid.get());  // a second destroy is harmless
    EXPECT_TRUE(kid);
    EXPECT_TRUE(probe);
    w.e.Tick();
    EXPECT_FALSE(kid);
    EXPECT_FALSE(grandkid);
    EXPECT_FALSE(probe);
    EXPECT_EQ(probe.get(), nullptr);
    EXPECT_EQ(Probe::destroyed, 2);
    EXPECT_EQ(w.Find("root")->transform().ChildCount(), 0);
    EXPECT_NE(w.Find("other"), nullptr);
}

TEST(Destruction, AfterADelayInGameSeconds) {
    World w;
    Ref<GameObject> other = w.Find("other");
    w.e.scene()->Destroy(other.get(), 3.0f);
    int frames = 0;
    while (other && frames < 1000) {
        w.e.Tick();
        ++frames;
    }
    EXPECT_EQ(frames, 180);  // 3 s at 60 frames a second
    EXPECT_NEAR(w.e.time(), 3.0f, 1e-4);
}

TEST(Destruction, AnEarlierDestroyWinsAndADoomedParentTakesDelayedChildren) {
    World w;
    Ref<GameObject> grandkid = w.Find("grandkid");
    w.e.scene()->Destroy(grandkid.get(), 5);
    w.e.scene()->Destroy(w.Find("root"), 1);
    for (int k = 0; k < 61; ++k) w.e.Tick();
    EXPECT_FALSE(grandkid);
    for (int k = 0; k < 300; ++k) w.e.Tick();  // the pending 5 s removal finds nothing
    EXPECT_EQ(Probe::destroyed, 3);
}

TEST(Destruction, ClassWideSlotReadsAbsentAfterItsSceneEnds) {
    {
        World w;
        w.e.Tick();
        ASSERT_TRUE(Probe::instance);
        w.e.LoadSceneNow("empty", [](Scene&) {});
        EXPECT_FALSE(Probe::instance);
    }
    EXPECT_FALSE(Probe::instance);
}

TEST(Destruction, ReparentingKeepsTheObjectAliveAndFindable) {
    World w;
    GameObject* gk = w.Find("grandkid");
    gk->transform().SetParent(&w.Find("other")->transform());
    w.e.scene()->Destroy(w.Find("root"));
    w.e.Tick();
    EXPECT_EQ(w.Find("grandkid"), gk);
    EXPECT_EQ(gk->Path(), "other/grandkid");
}

// Writes down, as it goes, what it sees of the others in the batch.
class Witness : public Behaviour {
public:
    FY_COMPONENT(Witness)
    static std::vector<std::string>* notes;
    Ref<GameObject> watched;  // another one of the batch
    TemplateRef leaveBehind;  // cloned at the top level as it goes
    bool destroyAnother = false;
    Ref<GameObject> another;
    void OnDestroy() override {
        std::string n = gameObject().name + ":";
        n += watched ? " sees " + watched->name : " sees nothing";
        n += " of " + std::to_string(scene().Find("box")->transform().ChildCount());
        notes->push_back(n);
        if (leaveBehind) scene().Instantiate(*leaveBehind, {0, 0, 0}, 0);
        if (destroyAnother) scene().Destroy(another.get());
    }
};
std::vector<std::string>* Witness::notes = nullptr;

TEST(Destruction, ABatchInOneFrameGoesOneByOneAsSeenFromOnDestroy) {
    std::vector<std::string> notes;
    Witness::notes = &notes;
    Engine e;
    e.LoadSceneNow("t", [](Scene& s) {
        GameObject& box = s.CreateObject("box");
        for (const char* n : {"a", "b", "c", "d"})
            s.CreateObject(n, &box.transform()).AddComponent<Witness>();
        s.CreateObject("late").AddComponent<Witness>();
    });
    Scene& s = *e.scene();
    auto witness = [&](const char* n) { return s.Find(n)->GetComponent<Witness>(); };
    witness("a")->watched = s.Find("d");  // still there when a goes
    witness("d")->watched = s.Find("a");  // a has gone by then
    witness("b")->leaveBehind = MakeTemplate("Crumb", [](GameObject&) {});
    witness("c")->destroyAnother = true;
    witness("c")->another = s.Find("late");
    const size_t before = s.ObjectCount();
    // In the order asked for, each still in the hierarchy during its own
    // OnDestroy and gone for the next.
    for (const char* n : {"a", "c", "b", "d"}) s.Destroy(s.Find(n));
    e.Tick();
    EXPECT_EQ(notes, (std::vector<std::string>{"a: sees d of 4", "c: sees nothing of 3",
                                               "b: sees nothing of 2", "d: sees nothing of 1",
                                               "late: sees nothing of 0"}));
    EXPECT_EQ(s.ObjectCount(), before - 5 + 1);  // the crumb stays
    EXPECT_NE(s.Find("Crumb(Clone)"), nullptr);
    EXPECT_EQ(s.Find("late"), nullptr);  // destroyed from an OnDestroy: the same frame end
    EXPECT_EQ(s.Find("box")->transform().ChildCount(), 0);
    Witness::notes = nullptr;
}

}  // namespace
}  // namespace fy
