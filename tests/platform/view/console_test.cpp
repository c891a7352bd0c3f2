// The console overlay through the real frame loop: hidden until the
// backquote key, then the debug log's last lines and the inspector's view of
// the object under the pointer, drawn above everything else.
#include "platform/view/console.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/engine_all.h"
#include "platform/view/renderer.h"
#include "platform/view/shape_renderer.h"
#include "support/test_layers.h"

namespace fy {
namespace {

// These tests tick a real engine with the renderer and console installed, then read what was drawn
// from the renderer's draw list. The scene is a wall with a crate in front of it, and the crate
// logs a line on each update so that the log view has something to show. Input is written before a
// Tick and results are read after it, because the texts and the object under the pointer belong to
// the last frame.
class Crate : public Behaviour {
public:
    FY_COMPONENT(Crate)
    int hits = 3;
    bool broken = false;
    void Update() override { LogLine(LogLevel::Info) << "Crate hits " << hits; }
    // The inspector shows these names behind the component's own, as in "Crate.hits = 3", and
    // writes a bool as True or False.
    void Describe(Describer& d) override {
        d.Field("hits", hits);
        d.Field("broken", broken);
    }
};

struct ConsoleTest : ::testing::Test {
    // Members are initialised in order of declaration, so the engine must stay ahead of the
    // renderer and console installed into it. Its config comes with the team layers, from which
    // the crate takes Team3 by name.
    Engine engine{test::WithTeamLayers()};
    Renderer& renderer = InstallRenderer(engine);
    Console& console = InstallConsole(engine);

    void SetUp() override {
        engine.LoadSceneNow("c", [](Scene& s) {
            GameObject& cam = s.CreateObject("cam");
            cam.transform().SetLocalPosition({0, 0, -10});
            cam.AddComponent<Camera>();
            GameObject& back = s.CreateObject("Wall");
            back.AddComponent<ShapeRenderer>().size = {12, 8};
            GameObject& crate = s.CreateObject("Crate", &back.transform());
            crate.tag = "Object";
            crate.SetLayer(std::string("Team3"));
            crate.transform().SetLocalPosition({2, 0, 0});
            // The crate at (2, 0) lies within the wall, which spans -6 to 6 by -4 to 4, so the
            // sorting order decides which of them is on top.
            crate.AddComponent<ShapeRenderer>().sortingOrder = 1;
            crate.AddComponent<Crate>();
        });
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const TextDraw& t : renderer.list().texts) out.push_back(t.text);
        return out;
    }
    // Matches a whole text, not a part of one.
    bool Shows(const std::string& s) const {
        auto t = Texts();
        return std::find(t.begin(), t.end(), s) != t.end();
    }
};

TEST_F(ConsoleTest, BackquoteTogglesAnOverlayOnTop) {
    engine.Tick();
    EXPECT_FALSE(console.visible());
    EXPECT_TRUE(Texts().empty());
    size_t hiddenItems = renderer.list().items.size();

    engine.input().consoleToggle = true;
    engine.Tick();
    // The flag stands for a key press in a single frame; left set, it would close the console on
    // the next Tick.
    engine.input().consoleToggle = false;
    EXPECT_TRUE(console.visible());
    EXPECT_TRUE(Shows("Crate hits 3"));
    float highest = 0;
    // Sorted puts the items in drawing order, so the last key kept is that of the item drawn on
    // top.
    for (const DrawItem* i : renderer.list().Sorted()) highest = i->sort;
    EXPECT_GE(highest, Console::kSortBase);
    EXPECT_GT(renderer.list().items.size(), hiddenItems);

    engine.Tick();  // stays open without a new key press
    EXPECT_TRUE(console.visible());
    engine.input().consoleToggle = true;
    engine.Tick();
    EXPECT_FALSE(console.visible());
    // Back to the count from before opening: a closed console leaves no items behind.
    EXPECT_EQ(renderer.list().items.size(), hiddenItems);
}

TEST_F(ConsoleTest, InspectorListsTheTopmostObjectUnderThePointer) {
    console.SetVisible(true);
    // World (2, 0) on a 1280 x 720 screen, camera 10 units tall.
    engine.input().mousePosition = {640 + 2 * 72, 360};
    engine.Tick();
    GameObject* g = console.ObjectUnderPointer();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->name, "Crate");
    EXPECT_TRUE(Shows("Wall/Crate"));
    EXPECT_TRUE(Shows("tag Object, layer Team3"));
    EXPECT_TRUE(Shows("Crate.hits = 3"));
    EXPECT_TRUE(Shows("Crate.broken = False"));
    EXPECT_TRUE(Shows("ShapeRenderer.sortingOrder = 1"));

    // World x is (400 - 640) / 72 = -3.3, on the wall but clear of the crate.
    engine.input().mousePosition = {400, 360};
    engine.Tick();
    ASSERT_TRUE(console.ObjectUnderPointer());
    EXPECT_EQ(console.ObjectUnderPointer()->name, "Wall");
    // About (-9.6, -5.7) in the world, beyond the wall's edges, so nothing is found.
    engine.input().mousePosition = {-50, -50};
    engine.Tick();
    EXPECT_FALSE(console.ObjectUnderPointer());
}

}  // namespace
}  // namespace fy
