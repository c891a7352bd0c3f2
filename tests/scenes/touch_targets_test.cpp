// Every control a thumb must hit, in every scene and every panel the player
// can open, on phones held either way: at least 44 by 44 points and wholly
// on the screen. A point is a density-independent pixel as the game counts
// them (AdClient::Density: one pixel per point up to a short side of 400
// pixels, then the short side over 400), so 844 by 390 pixels is a phone of
// 844 by 390 points and 1688 by 780 or 2532 by 1170 the same phone at two
// and three pixels a point, seen by the game as 400 points across.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "match3/match3.h"
#include "platform/ads/ad_client.h"
#include "platform/core/engine_all.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "sandbox/handling/thing_menu.h"
#include "sandbox/spawn/catalogue.h"
#include "sandbox/spawn/ui_stuff.h"
#include "support/headless_game.h"

namespace fy {
namespace {

constexpr float kThumb = 44;  // points

struct Phone {
    int w, h;
};
const Phone kPhones[] = {{844, 390},  {390, 844},   {1688, 780},
                         {780, 1688}, {2532, 1170}, {1170, 2532}};

// A state of a scene: how the player gets there from the scene's start.
struct State {
    const char* scene;
    const char* name;
    std::function<void(test::HeadlessGame&)> enter;
};

void Script(test::HeadlessGame& g, const std::string& text) {
    EXPECT_EQ(g.Play(text), 0) << text;
}

std::vector<State> States() {
    std::vector<State> out;
    // The curtain has opened by 40 frames; the sandbox's video card is not
    // up before 10 s.
    out.push_back({"MainMenu", "menu", [](auto& g) { Script(g, "frames 40\n"); }});
    out.push_back({"SampleScene", "menu closed", [](auto& g) { Script(g, "frames 40\n"); }});
    out.push_back({"SampleScene", "menu open",
                   [](auto& g) { Script(g, "frames 40\nbutton MenuPanelOpen\nframes 1\n"); }});
    for (const char* tab : {"LivesPanelOpen", "GunsPanelOpen", "KnifePanelOpen", "ClothPanelOpen",
                            "StuffPanelOpen", "CarsPanelOpen"})
        out.push_back({"SampleScene", tab, [tab](auto& g) {
                           Script(g, std::string("frames 40\nbutton MenuPanelOpen\nbutton ") + tab +
                                         "\nframes 1\n");
                       }});
    // Every further page of a tab with more things than a page holds.
    for (const TabInfo& tab : Tabs()) {
        const int pages = static_cast<int>((ThingsOf(tab.tab).size() + 2) / 3);
        for (int k = 1; k < pages; ++k)
            out.push_back({"SampleScene", tab.action, [tab, k](auto& g) {
                               std::string s =
                                   std::string("frames 40\nbutton MenuPanelOpen\nbutton ") +
                                   tab.action + "\n";
                               for (int n = 0; n < k; ++n)
                                   s += std::string("button ") + tab.panelName + "NextPage\n";
                               Script(g, s + "frames 1\n");
                           }});
    }
    out.push_back({"SampleScene", "menu closed again", [](auto& g) {
                       Script(g,
                              "frames 40\nbutton MenuPanelOpen\nbutton CarsPanelOpen\n"
                              "button UnMenuPanel\nframes 1\n");
                   }});
    // The menu on a thing, opened by a long press on a plank at rest.
    out.push_back({"SampleScene", "thing menu", [](auto& g) {
                       Script(g, "frames 40\n");
                       GameObject* ui = g.scene().Find("UIStuff");
                       FindAction(*ui->template GetComponent<UIStuff>(), "Woodd")();
                       Script(g, "frames 100\n");
                       Transform& plank = *ui->template GetComponent<UIStuff>()->Trash->Children().back();
                       const Vec3 at = Camera::Main(g.scene())->WorldToScreenPoint(plank.Position());
                       const std::string px = FloatText(at.x) + " " + FloatText(at.y);
                       Script(g, "touch 0 began " + px + "\nframes 40\ntouch 0 ended " + px +
                                     "\nframes 1\n");
                       ASSERT_TRUE(ThingMenu::instance && ThingMenu::instance->IsOpen());
                   }});
    out.push_back({"Match3", "playing", [](auto& g) { Script(g, "frames 40\n"); }});
    // The game-over card, as the last move (or a board with none left)
    // brings it up over the board.
    out.push_back({"Match3", "game over", [](auto& g) {
                       Script(g, "frames 40\n");
                       g.scene().Find("Match3")->template GetComponent<Match3>()->SetGameOver();
                       Script(g, "frames 2\n");
                   }});
    out.push_back({"Demo", "demo", [](auto& g) { Script(g, "frames 40\n"); }});
    out.push_back({"RagdollYard", "yard", [](auto& g) { Script(g, "frames 40\n"); }});
    return out;
}

struct Target {
    std::string name;
    float x, y, w, h;  // pixels from the lower left
};

std::vector<Target> ShownButtons(Scene& s) {
    std::vector<Target> out;
    for (GameObject* o : s.AllObjects()) {
        if (!o->ActiveInHierarchy() || !o->GetComponent<Button>()) continue;
        const RectTransform* rt = o->GetComponent<RectTransform>();
        if (!rt) continue;
        Vec2 corners[4];
        rt->ScreenCorners(corners);
        Vec2 lo = corners[0], hi = corners[0];
        for (Vec2 c : corners) {
            lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
            hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
        }
        out.push_back({o->name, lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
    }
    return out;
}

void ExpectThumbSized(const Target& t, int w, int h) {
    const float pt = AdClient::Density(w, h);  // pixels a point
    const float slack = 0.01f;                 // pixels: float rounding, no more
    EXPECT_GE(t.w + slack, kThumb * pt) << t.name << " is " << t.w / pt << " points wide";
    EXPECT_GE(t.h + slack, kThumb * pt) << t.name << " is " << t.h / pt << " points tall";
    EXPECT_GE(t.x, -slack) << t.name;
    EXPECT_GE(t.y, -slack) << t.name;
    EXPECT_LE(t.x + t.w, static_cast<float>(w) + slack) << t.name;
    EXPECT_LE(t.y + t.h, static_cast<float>(h) + slack) << t.name;
}

TEST(TouchTargets, EveryShownButtonOfEverySceneIsThumbSizedAndOnTheScreen) {
    int checked = 0;
    for (const State& state : States()) {
        for (Phone p : kPhones) {
            SCOPED_TRACE(std::string(state.scene) + " " + state.name + " at " +
                         std::to_string(p.w) + "x" + std::to_string(p.h));
            test::HeadlessGame g(state.scene, p.w, p.h, Platform::Android);
            state.enter(g);
            ASSERT_EQ(g.scene().name(), state.scene);
            for (const Target& t : ShownButtons(g.scene())) {
                ExpectThumbSized(t, p.w, p.h);
                ++checked;
            }
        }
    }
    // On each shape: the menu's 6; the sandbox's 5 outside the menu (menu,
    // home, flip, clear and undo), with
    // the menu open 6 tabs, its close and the yard's save and load besides
    // (inMenu), and on each tab's pages
    // the spawn buttons of the page, with the page turner's 2 on a tab of
    // more than one page, and the menu on a thing's 3 items; the puzzle's 3,
    // and Play again; the demo's 2.
    const int outside = 5;
    const int inMenu = 6 + 1 + 2;
    int tabs = 0;
    for (const TabInfo& tab : Tabs()) {
        const int things = static_cast<int>(ThingsOf(tab.tab).size());
        const int pages = (things + 2) / 3;
        const int turners = pages > 1 ? 2 : 0;
        // The tab's first page comes twice (the menu opens on the first tab).
        const int first = outside + inMenu + std::min(things, 3) + turners;
        tabs += first + (things - std::min(things, 3)) +
                (pages - 1) * (outside + inMenu + turners);
        if (tab.tab == Tab::People) tabs += first;
    }
    // The menu on a thing: its three items besides the row outside.
    const int sandbox = outside + tabs + outside + outside + 3;
    // The time buttons' two shown (the step button waits for a pause): on
    // the three landscape shapes beside the menu button in every state of
    // the sandbox, on the portrait ones on a row of their own beneath it,
    // which the open menu covers, so only in the three states with it closed
    // (before it opens, closed again, and the menu on a thing).
    int sandboxStates = 0;
    for (const State& state : States())
        sandboxStates += std::string(state.scene) == "SampleScene" ? 1 : 0;
    const int timeButtons = 3 * 2 * sandboxStates + 3 * 2 * 3;
    EXPECT_EQ(checked, 6 * (6 + sandbox + 3 + 4 + 2) + timeButtons);
}

// The video card's close button (drawn by the advertising client, not a
// Button) is hit by the same thumb.
TEST(TouchTargets, TheVideoCardsCloseButtonIsThumbSizedAndOnTheScreen) {
    for (Phone p : kPhones) {
        SCOPED_TRACE(std::to_string(p.w) + "x" + std::to_string(p.h));
        ScreenRectPx r = AdClient::CloseButtonRect(p.w, p.h);
        ExpectThumbSized({"card close", r.min.x, r.min.y, r.max.x - r.min.x, r.max.y - r.min.y},
                         p.w, p.h);
    }
}

}  // namespace
}  // namespace fy
