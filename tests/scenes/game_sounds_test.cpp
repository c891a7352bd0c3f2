// The sounds of play, through the real headless loop with the game's
// start-up: every button of both games clicks, the spawn menu pops once per
// thing it spawns (and not for a ragdoll it refuses), and the sandbox's hand
// sounds as it takes hold and lets go. Headless there is no sound device;
// the sound system's record of what it played is what is checked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/core/engine_all.h"
#include "platform/ui/button.h"
#include "sandbox/handling/drag_player.h"
#include "support/sandbox_game.h"
#include "support/script_feeder.h"

namespace fy::sandbox_test {
namespace {

int CountPlayed(Engine& e, const std::string& clip) {
    int n = 0;
    for (const PlayedSound& p : e.Get<AudioSystem>()->Played()) n += p.clip == clip;
    return n;
}

// Clicks the buttons of the scene have counted.
int ButtonClicks(Scene& scene) {
    int n = 0;
    for (GameObject* g : scene.AllObjects())
        if (const Button* b = g->GetComponent<Button>()) n += b->clickCount();
    return n;
}

TEST(GameSounds, EveryButtonOfBothGamesClicks) {
    struct Case {
        const char* scene;
        std::vector<const char*> buttons;  // pressed in turn
    };
    const Case cases[] = {
        {"MainMenu", {"Rate", "Chat", "Video", "Play"}},
        {"SampleScene",
         {"MenuPanelOpen", "GunsPanelOpen", "LivesPanelOpen", "KnifePanelOpen", "UnMenuPanel",
          "Rechanger", "TakeOutTheTrash"}},
        {"Match3", {"ButtonHint", "ButtonReset"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        test::HeadlessGame g(c.scene);
        ASSERT_EQ(g.Play("frames 45\n"), 0);  // past the opening curtain
        ASSERT_EQ(CountPlayed(*g.e, "click"), 0);
        for (const char* name : c.buttons) {
            SCOPED_TRACE(name);
            const int clicks = ButtonClicks(g.scene());
            ASSERT_EQ(g.Play(std::string("button ") + name + "\n"), 0);
            EXPECT_EQ(ButtonClicks(g.scene()), clicks + 1);  // the press was a click
            EXPECT_EQ(CountPlayed(*g.e, "click"), clicks + 1);
        }
        EXPECT_EQ(g.log.CountLevel(LogLevel::Error), 0);
    }
}

TEST(GameSounds, TheSpawnMenuPopsOncePerThingItSpawns) {
    // Every spawn button, through the pointer.
    {
        SandboxGame g;
        ASSERT_EQ(g.Play("frames 45\nbutton MenuPanelOpen\n"), 0);
        int spawned = 0;
        for (const SpawnCase& c : kSpawnCases) {
            SCOPED_TRACE(c.action);
            const size_t things = g.trash().ChildCount();
            const int pops = CountPlayed(*g.e, "spawn");
            ASSERT_EQ(g.Play(std::string("button ") + c.tab + "\nbutton " + c.action + "\n"), 0);
            ASSERT_EQ(g.trash().ChildCount(), things + 1);
            EXPECT_EQ(CountPlayed(*g.e, "spawn"), pops + 1);
            ++spawned;
            ASSERT_EQ(g.Play("button TakeOutTheTrash\nframes 1\n"), 0);
        }
        EXPECT_EQ(CountPlayed(*g.e, "spawn"), spawned);
    }
    // Seven ragdoll presses spawn six and pop six times; the refused one is silent.
    {
        SandboxGame g;
        ASSERT_EQ(g.Play("frames 45\nbutton MenuPanelOpen\nbutton LivesPanelOpen\n"), 0);
        std::string presses;
        for (int k = 0; k < 7; ++k) presses += "button BananaHuman\n";
        ASSERT_EQ(g.Play(presses), 0);
        EXPECT_EQ(g.ui().amount, 7);
        EXPECT_EQ(g.trash().ChildCount(), 6u);
        EXPECT_EQ(CountPlayed(*g.e, "spawn"), 6);
        EXPECT_EQ(CountPlayed(*g.e, "click"), 2 + 7);  // the refused press still clicks
    }
}

TEST(GameSounds, TheHandSoundsAsItTakesHoldAndLetsGoAndNotOnTheBackground) {
    SandboxGame g;
    test::ScriptFeeder feed{*g.e};
    feed.Run("frames 40");
    FindAction(g.ui(), "Woodd")();
    feed.Run("frames 120");  // the plank has landed and rests
    GameObject& plank = g.trash().Children().back()->gameObject();
    Camera& camera = *Camera::Main(g.scene());
    auto px = [&](Vec2 world) {
        Vec3 p = camera.WorldToScreenPoint({world.x, world.y, 0});
        return FloatText(p.x) + " " + FloatText(p.y);
    };
    const Vec2 on = plank.transform().Position().xy();
    const Vec2 sky{on.x + 5, on.y + 6};
    struct Step {
        std::string lines;
        int grabs, releases;  // after the step, since the start
        bool held;
    };
    const Step steps[] = {
        {"mouse move " + px(sky) + "\nmouse down left " + px(sky) + "\nframes 3", 0, 0, false},
        {"mouse up left " + px(sky) + "\nframes 3", 0, 0, false},  // a pan: no hand
        {"mouse move " + px(on) + "\nmouse down left " + px(on) + "\nframes 1", 1, 0, true},
        {"mouse move " + px(on + Vec2{0, 2}) + "\nframes 20", 1, 0, true},  // a hold is quiet
        {"mouse up left " + px(on + Vec2{0, 2}) + "\nframes 1", 1, 1, false},
        {"frames 30", 1, 1, false},
        {"mouse move " + px(plank.transform().Position().xy()) + "\nframes 1", 1, 1, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.lines);
        feed.Run(s.lines);
        EXPECT_EQ(CountPlayed(*g.e, "grab"), s.grabs);
        EXPECT_EQ(CountPlayed(*g.e, "release"), s.releases);
        EXPECT_EQ(DragPlayer::instance->isdragging, s.held);
    }
    EXPECT_EQ(g.Problems(), 0);
}

}  // namespace
}  // namespace fy::sandbox_test
