// Undo through the real buttons and tools: each action taken back, a clear
// of an armed yard brought back as it was, the history's limit of 50 steps.
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "sandbox/ragdoll/balance.h"
#include "tools_rig.h"

namespace fy::tools_test {
namespace {

// Clicks the button object `name`, shown or not, as a press would.
void Click(ToolsGame& g, const std::string& name) {
    for (GameObject* o : g.scene().AllObjects())
        if (o->name == name)
            if (Button* b = o->GetComponent<Button>()) {
                b->Click();
                return;
            }
    ADD_FAILURE() << "no button " << name;
}

std::vector<std::string> Names(ToolsGame& g) {
    std::vector<std::string> out;
    for (GameObject* t : g.Things()) out.push_back(t->name);
    return out;
}

TEST(Undo, TakesBackEachActionAndNothingMore) {
    struct Case {
        const char* what;
        std::function<void(ToolsGame&)> act;
        std::vector<std::string> after;  // the things once the act is undone
    };
    const Case cases[] = {
        {"a spawn of the controller's own", [](ToolsGame& g) { Click(g, "BananaHuman"); },
         {"Crate(Clone)"}},
        {"a spawn from a page built when first shown",
         [](ToolsGame& g) {
             g.ui().MenuPanelOpen();
             auto tab = FindAction(g.ui(), sandbox_test::TabActionOf(*FindThing("Brick")));
             ASSERT_TRUE(tab);
             tab();
             Click(g, "Brick");
         },
         {"Crate(Clone)"}},
        {"a delete", [](ToolsGame& g) { g.tools().Delete(g.Things()[0]); }, {"Crate(Clone)"}},
        {"a duplicate", [](ToolsGame& g) { g.tools().Duplicate(g.Things()[0]); },
         {"Crate(Clone)"}},
        {"a clear", [](ToolsGame& g) { Click(g, "TakeOutTheTrash"); }, {"Crate(Clone)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolsGame g;
        g.Spawn("Crate");
        g.Seconds(0.3f);
        const int amount = g.ui().amount;
        c.act(g);
        g.e->Tick();
        EXPECT_NE(Names(g), c.after);
        ASSERT_EQ(g.tools().UndoSteps(), 1);
        Click(g, "Undo");
        EXPECT_EQ(Names(g), c.after);
        EXPECT_EQ(g.ui().amount, amount);
        EXPECT_EQ(g.tools().UndoSteps(), 0);
        Click(g, "Undo");  // nothing left: nothing happens
        EXPECT_EQ(Names(g), c.after);
    }
}

TEST(Undo, TakesBackAFreezeAndAnUnfreeze) {
    ToolsGame g;
    GameObject* crate = g.Spawn("Crate");
    g.Seconds(0.1f);
    ASSERT_TRUE(g.tools().Freeze(crate));
    g.Seconds(0.2f);
    g.tools().Undo();
    ASSERT_EQ(g.Things().size(), 1u);
    EXPECT_EQ(g.Things()[0]->GetComponent<Frozen>(), nullptr);
    EXPECT_EQ(BodyOf(*g.Things()[0])->bodyType, Rigidbody2D::BodyType::Dynamic);
    ASSERT_TRUE(g.tools().Freeze(g.Things()[0]));
    ASSERT_TRUE(g.tools().Unfreeze(g.Things()[0]));
    g.tools().Undo();
    ASSERT_NE(g.Things()[0]->GetComponent<Frozen>(), nullptr);
    EXPECT_EQ(BodyOf(*g.Things()[0])->bodyType, Rigidbody2D::BodyType::Kinematic);
    // Still held: a frozen thing restored stays where it is.
    const Vec2 at = BodyOf(*g.Things()[0])->position();
    g.Seconds(0.5f);
    EXPECT_EQ(BodyOf(*g.Things()[0])->position(), at);
    g.tools().Undo();
    EXPECT_EQ(g.Things()[0]->GetComponent<Frozen>(), nullptr);
}

TEST(Undo, BringsBackAClearedArmedYardAsItWas) {
    ToolsGame g;
    GameObject* figure = g.Spawn("RagdollBananaleft");
    GameObject* gun = g.Spawn("RealGunR");
    g.Spawn("Bombs");
    GameObject* crate = g.Spawn("Crate");
    g.Seconds(1.2f);
    figure->GetComponent<Balance>()->playerhealth = 30;
    ASSERT_TRUE(g.tools().Freeze(crate));
    g.e->Tick();
    const nlohmann::json before = CaptureYard(g.scene());
    double gunNext = 0;
    ASSERT_TRUE(g.e->TimerNext(*Named(*gun, "Gun"), "Bulleto", gunNext));
    const double gunLeft = gunNext - g.e->timeExact();
    Click(g, "TakeOutTheTrash");
    g.e->Tick();
    ASSERT_TRUE(g.Things().empty());
    EXPECT_EQ(g.ui().amount, 0);
    g.tools().Undo();
    nlohmann::json after = CaptureYard(g.scene());
    ASSERT_EQ(after["things"].size(), 4u);
    // The yard as the clear found it: the same things, the figure's
    // health, the frozen crate, the gun's time to its next shot, the count.
    const auto& things = g.Things();
    EXPECT_EQ(things[0]->GetComponent<Balance>()->playerhealth, 30);
    EXPECT_NE(things[3]->GetComponent<Frozen>(), nullptr);
    double next = 0;
    ASSERT_TRUE(g.e->TimerNext(*Named(*things[1], "Gun"), "Bulleto", next));
    EXPECT_NEAR(next - g.e->timeExact(), gunLeft, 1e-9);
    EXPECT_EQ(g.ui().amount, before["controller"]["amount"].get<int>());
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(after["things"][k]["parts"][0]["name"], before["things"][k]["parts"][0]["name"]);
}

TEST(Undo, TwoUndosBetweenFramesLeaveOneSoundThing) {
    // The second ends at once what the first has just made, before it
    // started all its parts (the freeze's component waits for its turn).
    ToolsGame g;
    GameObject* crate = g.Spawn("Crate");
    g.Seconds(0.1f);
    ASSERT_TRUE(g.tools().Freeze(crate));
    g.e->Tick();
    ASSERT_TRUE(g.tools().Unfreeze(g.Things()[0]));
    g.tools().Undo();  // frozen again
    g.tools().Undo();  // as before the freeze
    g.Seconds(0.2f);
    ASSERT_EQ(g.Things().size(), 1u);
    EXPECT_EQ(g.Things()[0]->GetComponent<Frozen>(), nullptr);
    EXPECT_EQ(BodyOf(*g.Things()[0])->bodyType, Rigidbody2D::BodyType::Dynamic);
    EXPECT_EQ(g.Problems(), 0);
}

TEST(Undo, KeepsTheLastFiftySteps) {
    ToolsGame g;
    const int spawns = YardTools::kUndoSteps + 5;
    for (int k = 0; k < spawns; ++k) Click(g, "BasketBalll");
    ASSERT_EQ(g.Things().size(), static_cast<size_t>(spawns));
    EXPECT_EQ(g.tools().UndoSteps(), YardTools::kUndoSteps);
    for (int k = 0; k < YardTools::kUndoSteps + 3; ++k) g.tools().Undo();
    EXPECT_EQ(g.Things().size(), 5u);
    EXPECT_EQ(g.tools().UndoSteps(), 0);
}

}  // namespace
}  // namespace fy::tools_test
