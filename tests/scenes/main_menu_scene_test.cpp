// The scene "MainMenu" as a player meets it: headless with every engine
// module, driven by scripts through the real pointer path; its layout in
// landscape and portrait; and a smoke run with no error line.
#include <gtest/gtest.h>

#include "platform/ads/ad_client.h"
#include "platform/anim/animator.h"
#include "platform/core/engine_all.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "shell/main_ui.h"
#include "shell/menu_backdrop.h"
#include "support/headless_game.h"

namespace fy {
namespace {

// Plays the main menu without a window and checks its bindings, scene changes, links, video card,
// layout and a longer run. Each test builds its own Game, and the looping ones build one per case,
// so no press or elapsed second carries over. Play moves the game on by script, after which the
// tests read the scene, app, ads and log directly. Time is counted in frames, sixty to the second,
// and a button press takes two of them.
const char* const kButtons[] = {"Play", "Puzzle", "Exit", "Chat", "Video", "Rate"};

struct Game : test::HeadlessGame {
    explicit Game(int w = 640, int h = 360) : HeadlessGame("MainMenu", w, h) {}
    std::string SceneName() const { return e->scene()->name(); }
};

TEST(MainMenuScene, EveryButtonIsNamedAfterItsActionAndBoundToIt) {
    Game g;
    GameObject* controller = g.e->scene()->Find("MainUi");
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->GetComponent<MainUi>(), nullptr);
    for (const char* name : kButtons) {
        SCOPED_TRACE(name);
        GameObject* b = g.e->scene()->Find(name);
        ASSERT_NE(b, nullptr);
        Button* button = b->GetComponent<Button>();
        ASSERT_NE(button, nullptr);
        // Exactly one, since a second binding would run two actions on one tap.
        EXPECT_EQ(button->onClick.ActionCount(), 1u);
        EXPECT_TRUE(FindAction(*controller->GetComponent<MainUi>(), name));
    }
    EXPECT_NE(g.e->scene()->Find("Res"), nullptr);
    EXPECT_NE(g.e->scene()->Find("AdsMan"), nullptr);
    EXPECT_EQ(g.log.CountLevel(LogLevel::Error), 0);
}

TEST(MainMenuScene, ScriptedPressesLeaveAfterOneSecondAndHomeComesBack) {
    struct Case {
        const char* button;
        const char* scene;
    };
    for (Case c : {Case{"Play", "SampleScene"}, Case{"Puzzle", "Match3"}}) {
        SCOPED_TRACE(c.button);
        Game g;
        // Two frames of press and 55 more make 57, or 0.95 s, just short of the second; the ten
        // that follow make 67, past it.
        EXPECT_EQ(g.Play(std::string("frames 45\nbutton ") + c.button + "\nframes 55\n"), 0);
        EXPECT_EQ(g.SceneName(), "MainMenu");  // 0.95 s after the press
        EXPECT_EQ(g.Play("frames 10\n"), 0);
        EXPECT_EQ(g.SceneName(), c.scene);
        // And back through that scene's home button: the menu opens afresh.
        EXPECT_EQ(g.Play("frames 45\nbutton Home\nframes 65\n"), 0);
        ASSERT_EQ(g.SceneName(), "MainMenu");
        MainUi* ui = g.e->scene()->Find("MainUi")->GetComponent<MainUi>();
        ASSERT_TRUE(ui->Anim);
        EXPECT_EQ(ui->Anim->CurrentState(), "Open");
        EXPECT_EQ(g.log.CountLevel(LogLevel::Error), 0);
    }
}

TEST(MainMenuScene, ScriptedLinksOpenAndTheMenuStays) {
    Game g;
    // The order of the presses fixes the order of the uris, which is why the first one below is
    // Rate's.
    EXPECT_EQ(g.Play("frames 45\nbutton Rate\nbutton Chat\nbutton Video\nframes 5\n"), 0);
    const auto& uris = g.e->app().openedUris();
    ASSERT_EQ(uris.size(), 3u);
    EXPECT_EQ(uris[0], "market://details?id=org.flopyard.game");
    EXPECT_EQ(g.SceneName(), "MainMenu");
    EXPECT_EQ(g.Play("button Exit\n"), 0);
    EXPECT_TRUE(g.e->app().quitRequested());
}

TEST(MainMenuScene, TheVideoCardOwnsThePointerUntilItsCloseButtonIsTapped) {
    Game g;
    EXPECT_EQ(g.Play("frames 610\n"), 0);  // the first offer came at 10 s
    AdClient& ads = AdClient::Of(*g.e);
    ASSERT_TRUE(ads.IsVideoShowing());
    // 72 frames with the press, longer than the one second a press on Play would need to change
    // the scene.
    EXPECT_EQ(g.Play("button Play\nframes 70\n"), 0);
    EXPECT_EQ(g.SceneName(), "MainMenu");  // the press fell on the card
    ASSERT_TRUE(ads.IsVideoShowing());

    ScreenRectPx close = AdClient::CloseButtonRect(640, 360);
    Vec2 c = (close.min + close.max) * 0.5f;
    std::string at = std::to_string(c.x) + " " + std::to_string(c.y);
    // Down and up fall in separate frames, so the card sees a press and then a release.
    EXPECT_EQ(g.Play("mouse down left " + at + "\nframes 1\nmouse up left " + at + "\nframes 1\n"),
              0);
    EXPECT_FALSE(ads.IsVideoShowing());
    EXPECT_EQ(g.Play("button Play\nframes 65\n"), 0);
    EXPECT_EQ(g.SceneName(), "SampleScene");
}

TEST(MainMenuScene, LayoutFitsLandscapeAndPortraitClearOfTheBanner) {
    struct Size {
        int w, h;
    };
    for (Size s :
         {Size{1280, 720}, Size{720, 1280}, Size{2340, 1080}, Size{1080, 2340}, Size{800, 600}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        Game g(s.w, s.h);
        g.e->Tick();
        // Screen y grows upwards and the banner lies along the bottom, so its height is the y that
        // everything must stay above.
        float bannerTop = AdClient::BannerHeight(s.w, s.h);
        std::vector<RectTransform::Rect> rects;
        const char* const names[] = {"Play",  "Puzzle", "Exit",  "Chat",
                                     "Video", "Rate",   "Title", "Subtitle"};
        for (const char* name : names) {
            GameObject* o = g.e->scene()->Find(name);
            ASSERT_NE(o, nullptr) << name;
            RectTransform::Rect r = o->GetComponent<RectTransform>()->ScreenRect();
            EXPECT_GE(r.min.x, 0) << name;
            EXPECT_LE(r.max.x, static_cast<float>(s.w)) << name;
            EXPECT_GT(r.min.y, bannerTop) << name;
            EXPECT_LE(r.max.y, static_cast<float>(s.h)) << name;
            // Kept in the order of names, so one index serves both arrays in the overlap check.
            rects.push_back(r);
        }
        // The yard: the ground on the bottom edge, a fixed width in sight.
        const Camera* cam = Camera::Main(*g.e->scene());
        ASSERT_NE(cam, nullptr);
        // orthographicSize is half the height in view, so this is the bottom edge: a size of 8
        // needs the camera at y 3.
        EXPECT_NEAR(cam->transform().Position().y - cam->orthographicSize, -5.f, 1e-4f);
        // Half the width in view. At 720 by 1280 the aspect is 0.5625, so the size must be about
        // 7.47 or more; at 1280 by 720 about 2.36 would do, and the floor of 5 below decides.
        EXPECT_GE(cam->orthographicSize * cam->Aspect(), 4.2f - 1e-4f);
        EXPECT_GE(cam->orthographicSize, 5.f);
        // No two of them overlap.
        for (size_t a = 0; a < rects.size(); ++a)
            for (size_t b = a + 1; b < rects.size(); ++b) {
                // Two rectangles are apart once one ends before the other begins on either axis;
                // the <= lets them share an edge.
                bool apart = rects[a].max.x <= rects[b].min.x || rects[b].max.x <= rects[a].min.x ||
                             rects[a].max.y <= rects[b].min.y || rects[b].max.y <= rects[a].min.y;
                EXPECT_TRUE(apart) << names[a] << " and " << names[b];
            }
    }
}

TEST(MainMenuScene, RunsTwelveSecondsWithNoErrorAndTheBackdropStaysBounded) {
    Game g;
    EXPECT_EQ(g.Play("frames 720\n"), 0);
    EXPECT_EQ(g.log.CountLevel(LogLevel::Error), 0);
    GameObject* backdrop = g.e->scene()->Find("Backdrop");
    ASSERT_NE(backdrop, nullptr);
    MenuBackdrop* b = backdrop->GetComponent<MenuBackdrop>();
    EXPECT_GT(b->dropped, 15);
    // Things clear themselves 5 s after they start: at most 5 s of drops
    // plus the opening ones are alive.
    EXPECT_LE(backdrop->transform().ChildCount(),
              static_cast<int>(5 / b->interval) + b->openingDrops + 1);
    // The first offer came at 10 s and found the video loaded.
    EXPECT_EQ(AdClient::Of(*g.e).videosDisplayed(), 1);
}

}  // namespace
}  // namespace fy
