// The scene "SampleScene": what it holds, its layout in landscape and
// portrait, every spawn button through the real pointer path, every thing
// coming to rest on the ground, and a full sandbox running clean.
#include <gtest/gtest.h>

#include "platform/ads/ad_client.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/physics/physics.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "sandbox/handling/thing_menu.h"
#include "sandbox/spawn/spawn_buttons.h"
#include "sandbox/tools/time_control.h"
#include "sandbox/tools/yard_files.h"
#include "sandbox/tools/yard_tools.h"
#include "support/sandbox_game.h"
#include "support/script_feeder.h"

namespace fy::sandbox_test {
namespace {

bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

TEST(SampleScene, HoldsTheYardTheCameraTheContainerAndTheController) {
    SandboxGame g;
    g.e->Tick();
    for (const char* name : {"Ground", "WallLeft", "WallRight"}) {
        SCOPED_TRACE(name);
        GameObject* w = g.scene().Find(name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->tag, "Walls");
        ASSERT_NE(w->GetComponent<Rigidbody2D>(), nullptr);
        EXPECT_EQ(w->GetComponent<Rigidbody2D>()->bodyType, Rigidbody2D::BodyType::Static);
    }
    Camera* cam = Camera::Main(g.scene());
    ASSERT_NE(cam, nullptr);
    // The spawn point: 2 units above the middle of the view, so that a
    // figure spawned there clears the head of one standing beneath it.
    Vec3 spawn = g.ui().CamPos->Position();
    Vec3 onScreen = cam->WorldToScreenPoint(spawn - Vec3{0, 2, 0});
    EXPECT_NEAR(onScreen.x, 640, 0.5f);
    EXPECT_NEAR(onScreen.y, 360, 0.5f);
    EXPECT_EQ(spawn.z, 0);
    EXPECT_EQ(g.ui().Trash->ChildCount(), 0);
    EXPECT_EQ(UIStuff::instance.get(), &g.ui());
    EXPECT_NE(g.scene().Find("AdsMan"), nullptr);
    ASSERT_NE(g.scene().Find("Res"), nullptr);
    EXPECT_EQ(g.ui().Anim->CurrentState(), "Open");
    // Every reference the controller reads is filled.
    UIStuff& ui = g.ui();
    for (const TemplateRef* t :
         {&ui.BasketBall, &ui.MusicDropper, &ui.Wood, &ui.RealBanana, &ui.CarBoii, &ui.VanBoii,
          &ui.RagdollBananaright, &ui.RagdollBananaleft, &ui.Tables, &ui.RealGunR, &ui.RealGunL,
          &ui.Bombs, &ui.Knifes})
        EXPECT_TRUE(*t);
    for (Ref<GameObject>* p :
         {&ui.MenuPanel, &ui.Lives, &ui.Guns, &ui.Knife, &ui.Cloth, &ui.Stuff, &ui.Cars})
        EXPECT_TRUE(*p);
    EXPECT_FALSE(ui.MenuPanel->ActiveSelf());
    EXPECT_EQ(g.Problems(), 0);
}

// So that `button NAME` presses the button that calls NAME: a button of
// the controller is named after its action, a spawn button of the
// catalogue's other things after the thing it spawns, and a page turner
// after its panel and the pager's action.
TEST(SampleScene, EveryButtonIsNamedAfterTheActionItCalls) {
    SandboxGame g;
    // Every tab shown once, so that each has built all its buttons.
    std::string tabs = "frames 40\nbutton MenuPanelOpen\n";
    for (const TabInfo& tab : Tabs()) tabs += std::string("button ") + tab.action + "\n";
    ASSERT_EQ(g.Play(tabs + "button UnMenuPanel\nframes 1\n"), 0);
    int buttons = 0, spawners = 0, turners = 0, timeButtons = 0, thingItems = 0, yardButtons = 0;
    for (GameObject* o : g.scene().AllObjects()) {
        Button* b = o->GetComponent<Button>();
        if (!b) continue;
        ++buttons;
        EXPECT_EQ(b->onClick.ActionCount(), 1u) << o->name;
        if (Spawner* spawner = o->GetComponent<Spawner>()) {
            ++spawners;
            ASSERT_TRUE(spawner->thing) << o->name;
            EXPECT_EQ(spawner->thing->name, o->name);
            EXPECT_EQ(spawner->controller.get(), &g.ui());
            const Thing* row = FindThing(o->name);
            ASSERT_NE(row, nullptr) << o->name;
            EXPECT_EQ(row->action, nullptr) << o->name;
            continue;
        }
        if (o->name.ends_with("NextPage") || o->name.ends_with("PreviousPage")) {
            ++turners;
            // The strip below its panel carries the pager.
            GameObject& strip = o->transform().Parent()->gameObject();
            GameObject& panel = strip.transform().Parent()->gameObject();
            MenuPager* pager = strip.GetComponent<MenuPager>();
            ASSERT_NE(pager, nullptr) << o->name;
            EXPECT_TRUE(o->name.starts_with(panel.name)) << o->name;
            EXPECT_TRUE(FindAction(*pager, o->name.substr(panel.name.size()))) << o->name;
            continue;
        }
        // The time buttons call the actions of their names on the TimeControl.
        if (o->transform().Parent()->gameObject().name == "TimeButtons") {
            ++timeButtons;
            GameObject* owner = g.scene().Find(TimeControl::kObjectName);
            ASSERT_NE(owner, nullptr);
            ASSERT_NE(owner->GetComponent<TimeControl>(), nullptr);
            EXPECT_TRUE(FindAction(*owner->GetComponent<TimeControl>(), o->name)) << o->name;
            continue;
        }
        // The menu on a thing: its items are named after its own actions.
        if (ThingMenu* menu = o->GetComponentInParent<ThingMenu>()) {
            ++thingItems;
            EXPECT_TRUE(FindAction(*menu, o->name)) << o->name;
            continue;
        }
        // The undo button calls the yard tools.
        if (o->name == "Undo") {
            GameObject* tools = g.scene().Find("YardTools");
            ASSERT_NE(tools, nullptr);
            EXPECT_TRUE(FindAction(*tools->GetComponent<YardTools>(), "Undo"));
            continue;
        }
        // The yard's row keeps the yard in its file and loads it back.
        if (o->name == "SaveYard" || o->name == "LoadYard") {
            GameObject* files = g.scene().Find("YardFiles");
            ASSERT_NE(files, nullptr);
            EXPECT_TRUE(FindAction(*files->GetComponent<YardFiles>(), o->name)) << o->name;
            ++yardButtons;
            continue;
        }
        // The one element named for the drag controller's field instead.
        const std::string action = o->name == "ButtonActivate" ? "ActivateButton" : o->name;
        EXPECT_TRUE(FindAction(g.ui(), action)) << o->name;
    }
    int own = 0, others = 0, paged = 0;
    for (const Thing& t : Catalogue()) (t.action ? own : others) += 1;
    for (const TabInfo& tab : Tabs()) paged += ThingsOf(tab.tab).size() > 3 ? 1 : 0;
    EXPECT_EQ(own, 11);
    EXPECT_EQ(spawners, others);
    EXPECT_EQ(turners, 2 * paged);
    EXPECT_EQ(timeButtons, 3);
    EXPECT_EQ(thingItems, 4);
    EXPECT_EQ(yardButtons, 2);
    // Outside the menu (undo included), tabs, close, spawn buttons, page
    // turners, the yard's save and load, ButtonActivate, the time buttons
    // and the menu on a thing's four items.
    EXPECT_EQ(buttons, 5 + 6 + 1 + own + others + 2 * paged + 2 + 1 + 3 + thingItems);
    EXPECT_EQ(g.log.CountLevel(LogLevel::Error), 0);
}

TEST(SampleScene, PicturesStartAtTheirOrientationTwoScales) {
    SandboxGame g;
    UIStuff& ui = g.ui();
    Ref<Transform> UIStuff::*pictures[] = {&UIStuff::AKnifeImage,
                                           &UIStuff::AGunImage,
                                           &UIStuff::BombImage,
                                           &UIStuff::BananaHumanPic,
                                           &UIStuff::Car1,
                                           &UIStuff::Car2,
                                           &UIStuff::WoodImage,
                                           &UIStuff::BasketBallImage,
                                           &UIStuff::MusicDropperImage,
                                           &UIStuff::RealBananaImage};
    for (auto field : pictures) {
        ASSERT_TRUE(ui.*field);
        EXPECT_EQ((ui.*field)->LocalScale(), UIStuff::PictureScale(field, 2))
            << (ui.*field)->gameObject().name;
    }
}

// In landscape and portrait: the view keeps the ground and a width of the
// yard in sight, and every control, with the menu open on each category in
// turn, lies on the screen and above the banner.
TEST(SampleScene, ViewAndButtonsFitTheScreenAndStayClearOfTheBanner) {
    struct Screen {
        Vec2 size;
        float halfWidth;  // of the yard in sight, at least, world units
    };
    const Screen screens[] = {
        {{1280, 720}, 7.5f}, {{720, 1280}, 6.75f}, {{1920, 1080}, 7.5f}, {{1080, 2340}, 5.5f}};
    for (const Screen& screen : screens) {
        const Vec2 size = screen.size;
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        SandboxGame g("SampleScene", static_cast<int>(size.x), static_cast<int>(size.y));
        g.e->Tick();
        float banner = AdClient::BannerHeight(static_cast<int>(size.x), static_cast<int>(size.y));
        // The ground's top shows above the banner, the spawn point in the
        // middle of the view and well inside it: 2 units above the centre
        // held sideways, 4.4 above the ground's top held upright, where the
        // view is at most 24 units tall. Across, at least 15 units of the
        // yard held sideways, 11 held upright.
        Camera* cam = Camera::Main(g.scene());
        EXPECT_GT(cam->WorldToScreenPoint({0, 0, 0}).y, banner);
        const bool tall = size.y > size.x;
        const Vec3 spawn = g.ui().CamPos->Position();
        if (tall) {
            EXPECT_NEAR(spawn.y, 4.4f, 1e-4f);
            EXPECT_LE(cam->orthographicSize, 12);
        } else {
            Vec3 centre = cam->WorldToScreenPoint(spawn - Vec3{0, 2, 0});
            EXPECT_NEAR(centre.y, size.y / 2, 0.5f);
        }
        EXPECT_NEAR(cam->WorldToScreenPoint(spawn).x, size.x / 2, 0.5f);
        EXPECT_GT(cam->WorldToScreenPoint(spawn).y, size.y * 0.2f);
        EXPECT_LT(cam->WorldToScreenPoint(spawn).y, size.y * 0.8f);
        EXPECT_GE(cam->WorldToScreenPoint({-screen.halfWidth, 0, 0}).x, -0.5f);
        EXPECT_LE(cam->WorldToScreenPoint({screen.halfWidth, 0, 0}).x, size.x + 0.5f);
        g.ui().MenuPanelOpen();
        const char* tabs[] = {"LivesPanelOpen", "GunsPanelOpen",  "KnifePanelOpen",
                              "ClothPanelOpen", "StuffPanelOpen", "CarsPanelOpen"};
        for (const char* tab : tabs) {
            FindAction(g.ui(), tab)();
            g.e->Tick();
            int seen = 0;
            for (GameObject* o : g.scene().AllObjects()) {
                if (!o->ActiveInHierarchy() || !o->GetComponent<Button>()) continue;
                ++seen;
                RectTransform::Rect r = o->GetComponent<RectTransform>()->ScreenRect();
                EXPECT_GE(r.min.y, banner) << o->name;
                EXPECT_GE(r.min.x, 0) << o->name;
                EXPECT_LE(r.max.x, size.x) << o->name;
                EXPECT_LE(r.max.y, size.y) << o->name;
            }
            EXPECT_GE(seen, 12) << tab;  // four outside, six tabs, close, at least one spawn button
        }
    }
}

// Turning the screen (or resizing the window) refits the view at once: the
// camera then shows what a visit begun on that screen shows.
TEST(SampleScene, TurningTheScreenRefitsTheView) {
    SandboxGame g("SampleScene", 1280, 720);
    const Vec2 screens[] = {{720, 1280}, {1080, 2340}, {1280, 720}};
    for (Vec2 size : screens) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        ASSERT_EQ(g.Play("resize " + std::to_string(static_cast<int>(size.x)) + " " +
                         std::to_string(static_cast<int>(size.y)) + "\nframes 1\n"),
                  0);
        SandboxGame fresh("SampleScene", static_cast<int>(size.x), static_cast<int>(size.y));
        fresh.e->Tick();
        const Camera* turned = Camera::Main(g.scene());
        const Camera* begun = Camera::Main(fresh.scene());
        EXPECT_EQ(turned->orthographicSize, begun->orthographicSize);
        EXPECT_EQ(turned->transform().Position(), begun->transform().Position());
        EXPECT_GT(turned->WorldToScreenPoint({0, 0, 0}).y,
                  AdClient::BannerHeight(static_cast<int>(size.x), static_cast<int>(size.y)));
    }
}

// Every category panel holds a working button: pressed through the event
// system, each spawn button puts its thing into the container.
TEST(SampleScene, EverySpawnButtonWorksThroughThePointer) {
    SandboxGame g("SampleScene", 640, 360);
    ASSERT_EQ(g.Play("frames 60\nbutton MenuPanelOpen\n"), 0);
    EXPECT_TRUE(g.ui().MenuPanel->ActiveSelf());
    for (const SpawnCase& c : kSpawnCases) {
        SCOPED_TRACE(c.action);
        ASSERT_EQ(g.Play(std::string("button ") + c.tab + "\nbutton " + c.action + "\n"), 0);
        ASSERT_GE(g.trash().ChildCount(), 1);
        EXPECT_TRUE(StartsWith(g.trash().Children().back()->gameObject().name, c.clone2));
        ASSERT_EQ(g.Play("button TakeOutTheTrash\n"), 0);
        EXPECT_EQ(g.trash().ChildCount(), 0);
    }
    EXPECT_EQ(g.Problems(), 0);
}

// Dropped from the spawn point, each thing falls and comes to rest on the
// ground between the walls, every body of it above the ground's top.
TEST(SampleScene, EachThingComesToRestOnTheGround) {
    for (const SpawnCase& c : kSpawnCases) {
        SCOPED_TRACE(c.action);
        SandboxGame g("SampleScene", 320, 180);
        g.e->Tick();
        FindAction(g.ui(), c.action)();
        Ref<GameObject> thing = &g.trash().Children().back()->gameObject();
        // The bomb is gone at 3 s, so it is seen just before; the ball
        // bounces for a good while.
        const std::string action = c.action;
        g.Seconds(action == "Bamb" ? 2.9f : action == "BasketBalll" ? 12.0f : 6.0f);
        ASSERT_TRUE(thing);
        std::vector<Rigidbody2D*> bodies = thing->GetComponentsInChildren<Rigidbody2D>();
        ASSERT_FALSE(bodies.empty());
        for (Rigidbody2D* b : bodies) {
            SCOPED_TRACE(b->gameObject().name);
            EXPECT_GT(b->position().y, 0.0f);
            EXPECT_LT(b->position().y, 3.0f);
            EXPECT_LT(std::fabs(b->position().x), 10.4f);
            EXPECT_LT(b->velocity().Magnitude(), 0.5f);
        }
        EXPECT_EQ(g.Problems(), 0);
    }
}

TEST(SampleScene, AFullSandboxRunsCleanAndTheMusicBoxPlaysAsItLands) {
    SandboxGame g("SampleScene", 640, 360);
    g.e->Tick();
    for (const SpawnCase& c : kSpawnCases) {
        FindAction(g.ui(), c.action)();
        g.Seconds(0.4f);
    }
    g.Seconds(5);
    EXPECT_EQ(g.Problems(), 0);
    bool tune = false;
    for (const PlayedSound& s : g.e->Get<AudioSystem>()->Played())
        tune = tune || StartsWith(s.clip, "tune");
    EXPECT_TRUE(tune);
    EXPECT_EQ(g.trash().ChildCount(), 10);  // the bomb has gone
}

}  // namespace
}  // namespace fy::sandbox_test

namespace fy::sandbox_test {
namespace {

// A dump taken while spawned things still wait for their first physics
// step (right after their button) leaves them waiting: the yard goes on
// exactly as it does with no dump there, so a dump never changes what it
// shows.
TEST(SampleScene, ADumpRightAfterASpawnChangesNothingThatFollows) {
    std::vector<std::string> after;
    for (bool dump : {false, true}) {
        SandboxGame g;
        test::ScriptFeeder feed{*g.e};
        feed.Run("frames 40");
        FindAction(g.ui(), "BananaHuman")();
        FindAction(g.ui(), "GunnoObj")();
        feed.Run("frames 90");
        for (const char* action : {"BasketBalll", "Table", "BananaHuman", "Bamb"}) {
            FindAction(g.ui(), action)();
            if (dump) (void)DumpState(*g.e);
            feed.Run("frames 7");
        }
        feed.Run("frames 120");
        after.push_back(DumpState(*g.e));
    }
    EXPECT_TRUE(after[0] == after[1]);
}

}  // namespace
}  // namespace fy::sandbox_test
