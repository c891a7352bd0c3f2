// The catalogue as the player meets it: every row is a button on its tab's
// panel (paged when the tab holds more than a page), and a press spawns the
// row's thing at the spawn point beneath the container, facing as the row
// says; it lands, the hand picks and carries it, and the clear removes it.
// The table itself is checked against the templates it builds and the
// controller's fields it fills.
#include "sandbox/spawn/catalogue.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/core/camera.h"
#include "platform/core/float_text.h"
#include "platform/physics/physics.h"
#include "sandbox/handling/drag_player.h"
#include "sandbox/spawn/spawn_buttons.h"
#include "support/sandbox_game.h"
#include "support/script_feeder.h"

namespace fy::sandbox_test {
namespace {

const TabInfo& TabOf(const Thing& t) {
    for (const TabInfo& tab : Tabs())
        if (tab.tab == t.tab) return tab;
    ADD_FAILURE() << t.name << " is on no tab";
    return Tabs()[0];
}

// An object by name, shown or hidden.
GameObject* Named(Scene& s, const std::string& name) {
    for (GameObject* o : s.AllObjects())
        if (o->name == name) return o;
    return nullptr;
}

// The script that opens the menu on the row's tab, turns its pages (from
// the page the tab shows now) to the row's and presses its button.
std::string PressScript(SandboxGame& g, const Thing& t, bool openMenu = true) {
    const TabInfo& tab = TabOf(t);
    std::string s = openMenu ? "button MenuPanelOpen\n" : "";
    s += std::string("button ") + tab.action + "\n";
    const std::vector<const Thing*> things = ThingsOf(t.tab);
    const int index =
        static_cast<int>(std::find(things.begin(), things.end(), &t) - things.begin());
    // The tab's turner is built when the tab is first shown, at its first
    // page.
    const GameObject* strip = Named(g.scene(), std::string(tab.panelName) + "Pages");
    const int pages = static_cast<int>((things.size() + 2) / 3);
    for (int page = strip ? strip->GetComponent<MenuPager>()->page : 0; page != index / 3;
         page = (page + 1) % pages)
        s += std::string("button ") + tab.panelName + "NextPage\n";
    return s + "button " + ButtonName(t) + "\nframes 1\n";
}

std::vector<Rigidbody2D*> Bodies(GameObject& g) {
    return g.GetComponentsInChildren<Rigidbody2D>();
}

float TotalMass(GameObject& g) {
    float m = 0;
    for (Rigidbody2D* b : Bodies(g)) m += b->Mass();
    return m;
}

bool AtRest(GameObject& g) {
    for (Rigidbody2D* b : Bodies(g))
        if (b->velocity().Magnitude() > 0.3f || std::fabs(b->angularVelocity()) > 20) return false;
    return true;
}

float HighestBody(GameObject& g) {
    float y = -1e9f;
    for (Rigidbody2D* b : Bodies(g)) y = std::max(y, b->position().y);
    return y;
}

// A world point inside the thing: the centre of its first body's first
// collider.
Vec2 PointOn(GameObject& g) {
    Rigidbody2D* body = Bodies(g).front();
    GameObject& o = body->gameObject();
    Collider2D* c = o.GetComponents<Collider2D>().front();
    Vec2 local = c->offset;
    if (auto* poly = dynamic_cast<PolygonCollider2D*>(c)) {
        local = {};
        for (Vec2 p : poly->points)
            local = local + p * (1.f / static_cast<float>(poly->points.size()));
    }
    return o.transform().TransformPoint({local.x, local.y, 0}).xy();
}

std::string Px(Vec2 p) {
    return FloatText(p.x) + " " + FloatText(p.y);
}

TEST(Catalogue, EveryRowIsNamedOnceAndOwnsWhatItSays) {
    std::set<std::string> names, buttons;
    int own = 0, others = 0;
    std::set<Tab> tabsWithNewThings;
    for (const Thing& t : Catalogue()) {
        SCOPED_TRACE(t.name);
        EXPECT_TRUE(names.insert(t.name).second);
        if (t.name1) {
            EXPECT_TRUE(names.insert(t.name1).second);
        }
        EXPECT_TRUE(buttons.insert(ButtonName(t)).second);
        EXPECT_GT(t.mass, 0);
        EXPECT_NE(std::string(t.shape), "");
        EXPECT_NE(ThingPicture(t), nullptr);
        // One name from the table to the clone.
        EXPECT_EQ(MakeThing(t)->name, t.name);
        if (t.make1) {
            EXPECT_EQ(t.make1()->name, t.name1);
        }
        EXPECT_EQ(t.orientation == Orientation::TwoTemplates, t.name1 != nullptr);
        if (t.action) {
            ++own;
            EXPECT_NE(t.field, nullptr);
            EXPECT_NE(t.make, nullptr);
        } else {
            ++others;
            tabsWithNewThings.insert(t.tab);
            EXPECT_EQ(t.make, nullptr);  // built from the row alone
            EXPECT_NE(t.recipe.art, nullptr);
            EXPECT_FALSE(t.recipe.colliders.empty());
            EXPECT_EQ(t.field, nullptr);
        }
    }
    EXPECT_EQ(own, 11);
    EXPECT_GE(others, 12);
    EXPECT_EQ(tabsWithNewThings.size(), static_cast<size_t>(kTabCount));
}

TEST(Catalogue, TheSceneFillsTheControllersFieldsFromTheRows) {
    SandboxGame g;
    UIStuff& ui = g.ui();
    std::set<std::string> actions;
    for (const Thing& t : Catalogue()) {
        if (!t.action) continue;
        SCOPED_TRACE(t.name);
        EXPECT_TRUE(actions.insert(t.action).second);
        EXPECT_TRUE(FindAction(ui, t.action));
        ASSERT_TRUE(ui.*t.field);
        EXPECT_EQ((ui.*t.field)->name, t.name);
        if (t.field1) {
            EXPECT_EQ((ui.*t.field1)->name, t.name1);
        }
        if (t.pictureField) {
            ASSERT_TRUE(ui.*t.pictureField);
            EXPECT_EQ((ui.*t.pictureField)->gameObject().name, PictureName(t));
            EXPECT_EQ((ui.*t.pictureField)->Parent()->gameObject().name, ButtonName(t));
        }
    }
    ASSERT_TRUE(ui.Bananan);
    EXPECT_EQ(ui.Bananan->name, "RealBanana");
    EXPECT_EQ(g.Problems(), 0);
}

// The heart of the table: each row through the real menu and the real hand.
TEST(Catalogue, EveryThingSpawnsFromItsButtonLandsIsCarriedAndCleared) {
    for (const Thing& t : Catalogue()) {
        SCOPED_TRACE(t.name);
        SandboxGame g;
        ASSERT_EQ(g.Play("frames 40\n" + PressScript(g, t) + "button UnMenuPanel\nframes 1\n"), 0);
        Transform& trash = g.trash();
        ASSERT_EQ(trash.ChildCount(), 1);
        Ref<GameObject> clone = &trash.GetChild(0)->gameObject();
        // A gun's clone takes a random suffix of its own (the hand finds
        // the held gun by name).
        EXPECT_TRUE(clone->name.starts_with(std::string(t.name) + "(Clone)")) << clone->name;
        const Vec3 spawnAt = g.ui().CamPos->Position();
        EXPECT_NEAR(clone->transform().Position().x, spawnAt.x, 0.05f);
        // Orientation 2 at the start of a visit.
        const float sx = clone->transform().LocalScale().x;
        EXPECT_EQ(sx < 0, t.orientation == Orientation::MirroredIn2) << sx;
        EXPECT_NEAR(TotalMass(*clone), t.mass, 1e-3f);

        // Lands (or, for a thing that rises, rises).
        if (t.settles == Settles::Rises) {
            g.Seconds(1.5f);
            ASSERT_TRUE(clone);
            EXPECT_GT(HighestBody(*clone), spawnAt.y + 1);
        } else {
            bool rested = false;
            for (int k = 0; k < 80 && clone && !rested; ++k) {
                g.Seconds(0.1f);
                rested = clone && AtRest(*clone) && HighestBody(*clone) < 2.5f;
            }
            EXPECT_TRUE(rested) << "still moving or up high";
        }
        ASSERT_TRUE(clone);

        // Carried: a press on it picks one of its bodies and a move takes it
        // along.
        Camera& cam = *g.scene().Find("Main Camera")->GetComponent<Camera>();
        const Vec2 at = PointOn(*clone);
        const Vec2 px = cam.WorldToScreenPoint({at.x, at.y, 0}).xy();
        const Vec2 to = cam.WorldToScreenPoint({at.x + 2, at.y + 1, 0}).xy();
        const float x0 = Bodies(*clone).front()->position().x;
        test::ScriptFeeder feed(*g.e);
        feed.Run("mouse move " + Px(px) + "\nframes 1\nmouse down left " + Px(px) + "\nframes 1");
        DragPlayer& hand = *g.scene().Find("Main Camera")->GetComponent<DragPlayer>();
        EXPECT_TRUE(hand.isdragging);
        WheelJoint2D& joint =
            *g.scene().Find(DragPlayer::kAnchorName)->GetComponent<WheelJoint2D>();
        Rigidbody2D* held = nullptr;
        for (Rigidbody2D* b : Bodies(*clone))
            if (joint.IsEnabled() && joint.connectedBody() == b) held = b;
        EXPECT_NE(held, nullptr) << "the press picked something else";
        feed.Run("mouse move " + Px(to) + "\nframes 30");
        ASSERT_TRUE(clone);
        EXPECT_GT(Bodies(*clone).front()->position().x, x0 + 1.2f);
        feed.Run("mouse up left " + Px(to) + "\nframes 1");
        EXPECT_FALSE(hand.isdragging);

        // Cleared.
        ASSERT_EQ(g.Play("button TakeOutTheTrash\nframes 2\n"), 0);
        EXPECT_FALSE(clone);
        EXPECT_EQ(trash.ChildCount(), 0);
    }
}

// Both orientations, every row: the template of each orientation, the
// mirror of the one the row names, and always the spawn point beneath the
// container.
TEST(Catalogue, EveryThingFacesAsItsRowSaysInBothOrientations) {
    SandboxGame g;
    ASSERT_EQ(g.Play("frames 40\nbutton MenuPanelOpen\n"), 0);
    for (int orientation : {2, 1}) {
        if (orientation == 1) {
            ASSERT_EQ(g.Play("button Rechanger\nframes 1\n"), 0);
        }
        for (const Thing& t : Catalogue()) {
            SCOPED_TRACE(std::string(t.name) + " in orientation " + std::to_string(orientation));
            ASSERT_EQ(g.Play(PressScript(g, t, false)), 0);
            ASSERT_EQ(g.trash().ChildCount(), 1);
            GameObject& clone = g.trash().GetChild(0)->gameObject();
            const char* name = orientation == 1 && t.name1 ? t.name1 : t.name;
            EXPECT_TRUE(clone.name.starts_with(std::string(name) + "(Clone)")) << clone.name;
            const bool mirrored = clone.transform().LocalScale().x < 0;
            const bool want = (t.orientation == Orientation::MirroredIn1 && orientation == 1) ||
                              (t.orientation == Orientation::MirroredIn2 && orientation == 2);
            EXPECT_EQ(mirrored, want);
            EXPECT_FLOAT_EQ(std::fabs(clone.transform().LocalScale().y), 1);
            EXPECT_NEAR(clone.transform().Rotation(), 0, 1e-3f);
            ASSERT_EQ(g.Play("button TakeOutTheTrash\nframes 2\n"), 0);
        }
    }
    // The ragdoll's request count is the ragdoll button's alone.
    EXPECT_EQ(g.ui().amount, 0);
}

// The controller's own buttons are there from the start; a tab's other
// buttons come the first time it is shown, once, whether it is opened by
// its tab or shown by the menu opening on it.
TEST(Catalogue, ATabsOtherButtonsAreBuiltOnceWhenItIsFirstShown) {
    SandboxGame g;
    auto count = [&](const Thing& t) {
        int n = 0;
        for (GameObject* o : g.scene().AllObjects()) n += o->name == ButtonName(t);
        return n;
    };
    ASSERT_EQ(g.Play("frames 40\n"), 0);
    for (const Thing& t : Catalogue()) EXPECT_EQ(count(t), t.action ? 1 : 0) << t.name;
    ASSERT_EQ(g.Play("button MenuPanelOpen\nframes 1\n"), 0);  // on People
    for (const Thing* t : ThingsOf(Tab::People)) EXPECT_EQ(count(*t), 1) << t->name;
    for (const Thing* t : ThingsOf(Tab::Build)) EXPECT_EQ(count(*t), t->action ? 1 : 0) << t->name;
    std::string all;
    for (int round = 0; round < 2; ++round)
        for (const TabInfo& tab : Tabs()) all += std::string("button ") + tab.action + "\n";
    ASSERT_EQ(g.Play(all + "button UnMenuPanel\nbutton MenuPanelOpen\nframes 1\n"), 0);
    for (const Thing& t : Catalogue()) EXPECT_EQ(count(t), 1) << t.name;
    EXPECT_EQ(g.Problems(), 0);
}

TEST(Catalogue, ThePagerShowsOnePageAtATimeAndTurnsRound) {
    SandboxGame g;
    ASSERT_EQ(g.Play("frames 40\nbutton MenuPanelOpen\nbutton StuffPanelOpen\nframes 1\n"), 0);
    const std::vector<const Thing*> things = ThingsOf(Tab::Stuff);
    ASSERT_GT(things.size(), 6u);
    const int pages = static_cast<int>((things.size() + 2) / 3);
    auto shown = [&] {
        std::vector<std::string> out;
        for (const Thing* t : things)
            if (GameObject* b = g.scene().Find(ButtonName(*t)); b && b->ActiveInHierarchy())
                out.push_back(b->name);
        return out;
    };
    for (int page = 0; page < pages + 1; ++page) {
        SCOPED_TRACE(page);
        std::vector<std::string> want;
        const size_t from = static_cast<size_t>(page % pages) * 3;
        for (size_t k = from; k < std::min(from + 3, things.size()); ++k)
            want.push_back(ButtonName(*things[k]));
        EXPECT_EQ(shown(), want);
        ASSERT_EQ(g.Play("button StuffNextPage\nframes 1\n"), 0);
    }
    // Back from the second page past the first to the last.
    ASSERT_EQ(g.Play("button StuffPreviousPage\nbutton StuffPreviousPage\nframes 1\n"), 0);
    EXPECT_EQ(shown().back(), ButtonName(*things.back()));
    // A tab of one page has no turner; one of more has it once shown.
    EXPECT_EQ(Named(g.scene(), "ClothPages"), nullptr);
    ASSERT_EQ(g.Play("button GunsPanelOpen\nbutton ClothPanelOpen\nframes 1\n"), 0);
    EXPECT_EQ(Named(g.scene(), "GunsPages"), nullptr);
    EXPECT_NE(Named(g.scene(), "ClothPages"), nullptr);
    EXPECT_EQ(g.Problems(), 0);
}

}  // namespace
}  // namespace fy::sandbox_test
