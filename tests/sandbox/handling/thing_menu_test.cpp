// The menu on a thing in the sandbox, through the headless loop with
// scripted fingers and mouse: what opens it (a long press on android, a
// right click on the desktop) and what does not (a short press, a moving
// one, a second finger, the ground, the walls, the interface); that the
// press which opened it lets go of the thing, unflung, and neither drags
// nor pans after; what closes it; where it goes (beside the thing's box,
// flipped near the edges, never over the thing, its items thumb-sized, on
// a landscape screen and an upright phone), and that it follows the thing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ads/ad_client.h"
#include "platform/audio/audio_system.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "sandbox/handling/drag_player.h"
#include "sandbox/handling/thing_menu.h"
#include "sandbox/handling/zoom_pan.h"
#include "sandbox/tools/frozen.h"
#include "sandbox/tools/yard_tools.h"
#include "support/sandbox_game.h"
#include "support/script_feeder.h"

namespace fy::sandbox_test {
namespace {

using Box = ThingMenu::Box;
using Side = ThingMenu::Side;

// The sandbox with two planks lying apart on the ground, one each side of
// the middle, a menu and a hand to press them with.
struct MenuRig {
    SandboxGame g;
    test::ScriptFeeder feed{*g.e};
    Ref<GameObject> left, right;

    explicit MenuRig(int w = 1280, int h = 720, Platform p = Platform::Desktop)
        : g("SampleScene", w, h, p) {
        feed.Run("frames 40");
        left = Spawn("Woodd", {-4, 0.3f});
        right = Spawn("Woodd", {4, 0.3f});
        feed.Run("frames 60");
    }
    GameObject* Spawn(const char* action, Vec2 at) {
        FindAction(g.ui(), action)();
        GameObject& thing = g.trash().Children().back()->gameObject();
        thing.transform().SetPosition({at.x, at.y, 0});
        for (Rigidbody2D* b : thing.GetComponentsInChildren<Rigidbody2D>()) {
            b->SetVelocity({0, 0});
            b->SetAngularVelocity(0);
        }
        return &thing;
    }
    ThingMenu& menu() { return *ThingMenu::instance; }
    DragPlayer& hand() { return *DragPlayer::instance; }
    Camera& camera() { return *Camera::Main(g.scene()); }
    Vec2 Screen(Vec2 world) { return camera().WorldToScreenPoint({world.x, world.y, 0}).xy(); }
    static Rigidbody2D& BodyOf(GameObject& thing) {
        return *thing.GetComponentsInChildren<Rigidbody2D>().front();
    }
    // The middle of the thing's body on the screen.
    Vec2 On(GameObject& thing) { return Screen(BodyOf(thing).position()); }
    static std::string Px(Vec2 p) { return FloatText(p.x) + " " + FloatText(p.y); }
    void Run(const std::string& s) { feed.Run(s); }
    // A finger on `at` for `frames` frames, never moving, then lifted.
    void Hold(Vec2 at, int frames) {
        Run("touch 0 began " + Px(at) + "\nframes " + std::to_string(frames) + "\ntouch 0 ended " +
            Px(at) + "\nframes 1");
    }
    void RightClick(Vec2 at) {
        Run("mouse move " + Px(at) + "\nframes 1\nmouse down right " + Px(at) +
            "\nframes 1\nmouse up right " + Px(at) + "\nframes 1");
    }
    float Point() {
        return AdClient::Density(g.e->screen().width, g.e->screen().height);
    }
};

// 60 frames a second: 30 frames are the half second.
TEST(ThingMenu, ALongPressOnAThingOpensItOnAndroidAndShorterOrMovingOnesDoNot) {
    struct Case {
        const char* name;
        int frames;  // the finger down, before it lifts
        float stray;  // pixels it moves away in its first frames, then stays
        bool opens;
    };
    const Case cases[] = {
        {"a long press", 34, 0, true},
        {"just the half second", 31, 0, true},
        {"a short press", 24, 0, false},
        {"a long press that strays a little", 34, 6, true},
        {"a long press that moves off", 34, 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRig rig(1280, 720, Platform::Android);
        const Vec2 at = rig.On(*rig.left);
        std::string s = "touch 0 began " + MenuRig::Px(at) + "\nframes 1\n";
        int used = 1;
        if (c.stray > 0) {
            for (int k = 1; k <= 4; ++k)
                s += "touch 0 moved " + MenuRig::Px(at + Vec2{c.stray * k / 4, 0}) + "\nframes 1\n";
            used += 4;
        }
        s += "frames " + std::to_string(c.frames - used);
        rig.Run(s);
        EXPECT_EQ(rig.menu().IsOpen(), c.opens);
        if (c.opens) {
            EXPECT_EQ(rig.menu().Target(), rig.left.get());
        }
        rig.Run("touch 0 ended " + MenuRig::Px(at + Vec2{c.stray, 0}) + "\nframes 1");
        // A lift does not close it; it stays as it was.
        EXPECT_EQ(rig.menu().IsOpen(), c.opens);
        EXPECT_TRUE(rig.menu().panel->ActiveSelf() == c.opens);
    }
}

// The half second is the player's own, whatever the game's clock does: a
// long press opens the menu in as many frames while the world is paused or
// slowed as at full speed.
TEST(ThingMenu, ALongPressTakesHalfARealSecondWhateverTheGamesClock) {
    for (const char* how : {"paused", "slowed"}) {
        SCOPED_TRACE(how);
        MenuRig rig(1280, 720, Platform::Android);
        if (std::string(how) == "paused")
            rig.g.e->SetPaused(true);
        else
            rig.g.e->SetTimeScale(0.25f);
        const Vec2 at = rig.On(*rig.left);
        rig.Run("touch 0 began " + MenuRig::Px(at) + "\nframes 24");
        EXPECT_FALSE(rig.menu().IsOpen());
        rig.Run("frames 10");
        EXPECT_TRUE(rig.menu().IsOpen());
        rig.Run("touch 0 ended " + MenuRig::Px(at) + "\nframes 1");
    }
}

// A frozen thing is kinematic, so the drag joint cannot pull it: the hand
// carries it with the pointer, and it stays frozen, still, where it is let
// go, while the world runs.
TEST(ThingMenu, TheHandCarriesAFrozenThingAndItStaysFrozenWhereItIsLetGo) {
    MenuRig rig;
    ASSERT_TRUE(YardTools::instance->Freeze(rig.left.get()));
    Rigidbody2D& body = MenuRig::BodyOf(*rig.left);
    const Vec2 from = body.position();
    const Vec2 at = rig.On(*rig.left);
    std::string s = "mouse move " + MenuRig::Px(at) + "\nframes 1\nmouse down left " +
                    MenuRig::Px(at) + "\nframes 1\n";
    for (int k = 1; k <= 20; ++k)
        s += "mouse move " + MenuRig::Px(at + Vec2{6.f * k, 8.f * k}) + "\nframes 1\n";
    s += "mouse up left " + MenuRig::Px(at + Vec2{120, 160}) + "\nframes 1";
    rig.Run(s);
    const Vec2 moved = body.position() - from;
    const Vec2 pointer = rig.camera().ScreenToWorldPoint({at.x + 120, at.y + 160, 0}).xy() -
                         rig.camera().ScreenToWorldPoint({at.x, at.y, 0}).xy();
    EXPECT_NEAR(moved.x, pointer.x, 0.05f);
    EXPECT_NEAR(moved.y, pointer.y, 0.05f);
    ASSERT_NE(rig.left->GetComponent<Frozen>(), nullptr);
    const Vec2 letGo = body.position();
    rig.Run("frames 60");
    EXPECT_NEAR(body.position().x, letGo.x, 1e-4f);
    EXPECT_NEAR(body.position().y, letGo.y, 1e-4f);
    EXPECT_EQ(body.velocity().x, 0);
    EXPECT_EQ(body.velocity().y, 0);
}

// The finger that strayed a little picked the plank and held it; as the
// menu opens the hand lets go and leaves it at rest, and the rest of that
// press neither picks it again nor pans the camera.
TEST(ThingMenu, TheLongPressLetsGoOfTheThingAndTheRestOfThePressDoesNothing) {
    MenuRig rig(1280, 720, Platform::Android);
    const Vec2 at = rig.On(*rig.left);
    rig.Run("touch 0 began " + MenuRig::Px(at) + "\nframes 1\ntouch 0 moved " +
            MenuRig::Px(at + Vec2{3, 3}) + "\nframes 10");
    ASSERT_TRUE(rig.hand().isdragging);
    rig.Run("frames 20");
    ASSERT_TRUE(rig.menu().IsOpen());
    EXPECT_FALSE(rig.hand().isdragging);
    WheelJoint2D& joint = *rig.g.scene().Find(DragPlayer::kAnchorName)->GetComponent<WheelJoint2D>();
    EXPECT_FALSE(joint.IsEnabled());
    Rigidbody2D& body = MenuRig::BodyOf(*rig.left);
    EXPECT_LT(body.velocity().Magnitude(), 0.3f);
    const Vec3 camera = rig.camera().transform().Position();
    // The same finger now sweeps away: nothing is picked, the view stays.
    std::string sweep;
    for (int k = 1; k <= 20; ++k)
        sweep += "touch 0 moved " + MenuRig::Px(at + Vec2{-12.f * k, 8.f * k}) + "\nframes 1\n";
    rig.Run(sweep);
    EXPECT_FALSE(rig.hand().isdragging);
    EXPECT_EQ(rig.camera().transform().Position().x, camera.x);
    EXPECT_EQ(rig.camera().transform().Position().y, camera.y);
    EXPECT_TRUE(rig.menu().IsOpen());
    rig.Run("touch 0 ended " + MenuRig::Px(at + Vec2{-240, 160}) + "\nframes 1");
    // The next press is the player's own again: it picks and drags.
    rig.Run("touch 0 began " + MenuRig::Px(rig.On(*rig.right)) + "\nframes 1\ntouch 0 moved " +
            MenuRig::Px(rig.On(*rig.right) + Vec2{20, 20}) + "\nframes 1");
    EXPECT_TRUE(rig.hand().isdragging);
    EXPECT_EQ(joint.connectedBody(), &MenuRig::BodyOf(*rig.right));
}

// A second finger (a pinch, or the joystick beside a held gun) is no long
// press, whichever came first.
TEST(ThingMenu, ASecondFingerIsNoLongPress) {
    MenuRig rig(1280, 720, Platform::Android);
    const Vec2 at = rig.On(*rig.left);
    rig.Run("touch 0 began " + MenuRig::Px(at) + "\nframes 5\ntouch 1 began 900 500\nframes 40");
    EXPECT_FALSE(rig.menu().IsOpen());
    rig.Run("touch 0 ended " + MenuRig::Px(at) + "\ntouch 1 ended 900 500\nframes 1");
    rig.Run("touch 1 began 900 500\nframes 2\ntouch 0 began " + MenuRig::Px(at) + "\nframes 40");
    EXPECT_FALSE(rig.menu().IsOpen());
}

TEST(ThingMenu, ARightClickOpensItOnTheDesktopAndStartsNoDrag) {
    MenuRig rig;
    const Vec2 at = rig.On(*rig.right);
    const Vec3 camera = rig.camera().transform().Position();
    rig.Run("mouse move " + MenuRig::Px(at) + "\nframes 1\nmouse down right " + MenuRig::Px(at) +
            "\nframes 1");
    ASSERT_TRUE(rig.menu().IsOpen());
    EXPECT_EQ(rig.menu().Target(), rig.right.get());
    // Held and moved, the right button neither drags nor pans.
    std::string drag;
    for (int k = 1; k <= 10; ++k)
        drag += "mouse move " + MenuRig::Px(at + Vec2{0, 10.f * k}) + "\nframes 1\n";
    rig.Run(drag + "mouse up right " + MenuRig::Px(at + Vec2{0, 100}) + "\nframes 1");
    EXPECT_FALSE(rig.hand().isdragging);
    EXPECT_EQ(rig.camera().transform().Position().y, camera.y);
    EXPECT_NEAR(rig.right->transform().Position().y, 0.3f, 0.3f);
    EXPECT_TRUE(rig.menu().IsOpen());
    // A long press with the left button is a hold, not the menu.
    rig.RightClick({640, 500});  // closes it: a click on the sky
    ASSERT_FALSE(rig.menu().IsOpen());
    rig.Run("mouse move " + MenuRig::Px(rig.On(*rig.left)) + "\nframes 1\nmouse down left " +
            MenuRig::Px(rig.On(*rig.left)) + "\nframes 40\nmouse up left " +
            MenuRig::Px(rig.On(*rig.left)) + "\nframes 1");
    EXPECT_FALSE(rig.menu().IsOpen());
}

// Held with the left button, a right click on the thing opens its menu and
// the hand lets go; the left press then drags nothing until it is let up.
TEST(ThingMenu, ARightClickDuringADragLetsGo) {
    MenuRig rig;
    const Vec2 at = rig.On(*rig.left);
    rig.Run("mouse move " + MenuRig::Px(at) + "\nframes 1\nmouse down left " + MenuRig::Px(at) +
            "\nframes 3");
    ASSERT_TRUE(rig.hand().isdragging);
    rig.Run("mouse down right " + MenuRig::Px(at) + "\nframes 1");
    EXPECT_TRUE(rig.menu().IsOpen());
    EXPECT_FALSE(rig.hand().isdragging);
    rig.Run("mouse move " + MenuRig::Px(at + Vec2{80, 80}) + "\nframes 5");
    EXPECT_FALSE(rig.hand().isdragging);
    rig.Run("mouse up right " + MenuRig::Px(at) + "\nmouse up left " + MenuRig::Px(at) +
            "\nframes 1\nmouse move " + MenuRig::Px(rig.On(*rig.right)) + "\nframes 1\nmouse down left " +
            MenuRig::Px(rig.On(*rig.right)) + "\nframes 1");
    EXPECT_TRUE(rig.hand().isdragging);
    EXPECT_FALSE(rig.menu().IsOpen());  // that press was elsewhere
}

// The ground, a wall, the sky and the interface open nothing.
TEST(ThingMenu, NothingButAThingOpensIt) {
    for (Platform p : {Platform::Desktop, Platform::Android}) {
        SCOPED_TRACE(p == Platform::Android ? "android" : "desktop");
        MenuRig rig(1280, 720, p);
        // Clear of the banner at the bottom's middle, which takes its presses.
        const Vec2 wall = rig.Screen({-10.55f, 3});
        const Vec2 ground = rig.Screen({-8, -0.5f});
        const Vec2 sky = rig.Screen({0, 6});
        const Vec2 button = {58, 662};  // the menu button, top left
        for (Vec2 at : {wall, ground, sky, button}) {
            if (p == Platform::Android)
                rig.Hold(at, 40);
            else
                rig.RightClick(at);
            EXPECT_FALSE(rig.menu().IsOpen()) << MenuRig::Px(at);
        }
    }
}

// Open, it closes at a press anywhere but on itself: the world, the sky,
// the interface; a press on its own panel keeps it.
TEST(ThingMenu, APressElsewhereClosesIt) {
    struct Case {
        const char* name;
        bool touch;
        std::function<Vec2(MenuRig&)> where;
        bool closes;
    };
    const Case cases[] = {
        {"a click on the sky", false, [](MenuRig& r) { return r.Screen({0, 6}); }, true},
        {"a click on the other plank", false, [](MenuRig& r) { return r.On(*r.right); }, true},
        {"a click on the menu button", false, [](MenuRig&) { return Vec2{58, 662}; }, true},
        {"a finger on the ground", true, [](MenuRig& r) { return r.Screen({-8, -0.5f}); }, true},
        {"a click on the menu's panel", false,
         [](MenuRig& r) {
             const Box b = r.menu().MenuBox();
             return Vec2{b.min.x + 3, (b.min.y + b.max.y) * 0.5f};
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRig rig;
        rig.RightClick(rig.On(*rig.left));
        ASSERT_TRUE(rig.menu().IsOpen());
        const Vec2 at = c.where(rig);
        if (c.touch)
            rig.Run("touch 5 began " + MenuRig::Px(at) + "\nframes 1\ntouch 5 ended " +
                    MenuRig::Px(at) + "\nframes 1");
        else
            rig.Run("mouse move " + MenuRig::Px(at) + "\nframes 1\nmouse down left " +
                    MenuRig::Px(at) + "\nframes 1\nmouse up left " + MenuRig::Px(at) + "\nframes 1");
        EXPECT_EQ(rig.menu().IsOpen(), !c.closes);
        EXPECT_EQ(rig.menu().panel->ActiveSelf(), !c.closes);
    }
}

// A thing that goes (cleared with the rest) takes its menu with it.
TEST(ThingMenu, ClosesWhenItsThingGoes) {
    MenuRig rig;
    rig.RightClick(rig.On(*rig.left));
    ASSERT_TRUE(rig.menu().IsOpen());
    rig.g.scene().Destroy(rig.left.get());
    rig.Run("frames 2");
    EXPECT_FALSE(rig.menu().IsOpen());
    EXPECT_EQ(rig.menu().Target(), nullptr);
}

// Each item, pressed by the pointer (a click on the desktop, a tap on
// android), acts on the thing whose menu it is and on nothing else, and
// closes the menu; a frozen thing's menu offers Unfreeze in Freeze's place.
TEST(ThingMenu, EachItemActsOnThePressedThingOnly) {
    struct Case {
        const char* item;
        bool frozenFirst;
        int things;            // in the yard after
        bool leftThere, leftFrozen;
    };
    const Case cases[] = {
        {ThingMenu::kFreezeName, false, 2, true, true},
        {ThingMenu::kUnfreezeName, true, 2, true, false},
        {ThingMenu::kDuplicateName, false, 3, true, false},
        {ThingMenu::kDeleteName, false, 1, false, false},
    };
    for (Platform p : {Platform::Desktop, Platform::Android})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.item) + (p == Platform::Android ? " on android" : ""));
            MenuRig rig(1280, 720, p);
            if (c.frozenFirst) {
                ASSERT_TRUE(YardTools::instance->Freeze(rig.left.get()));
            }
            const Vec2 rightWas = MenuRig::BodyOf(*rig.right).position();
            if (p == Platform::Android)
                rig.Hold(rig.On(*rig.left), 34);
            else
                rig.RightClick(rig.On(*rig.left));
            ASSERT_TRUE(rig.menu().IsOpen());
            ThingMenu& m = rig.menu();
            EXPECT_EQ(m.freezeItem->ActiveSelf(), !c.frozenFirst);
            EXPECT_EQ(m.unfreezeItem->ActiveSelf(), c.frozenFirst);
            GameObject* item = rig.g.scene().Find(c.item);
            ASSERT_NE(item, nullptr);
            const Vec2 at = item->GetComponent<RectTransform>()->ScreenCenter();
            const std::string pt = MenuRig::Px(at);
            if (p == Platform::Android)
                rig.Run("touch 3 began " + pt + "\nframes 1\ntouch 3 ended " + pt + "\nframes 1");
            else
                rig.Run("mouse move " + pt + "\nframes 1\nmouse down left " + pt +
                        "\nframes 1\nmouse up left " + pt + "\nframes 1");
            EXPECT_EQ(item->GetComponent<Button>()->clickCount(), 1);
            EXPECT_FALSE(rig.menu().IsOpen());
            EXPECT_FALSE(m.panel->ActiveSelf());
            EXPECT_FALSE(rig.hand().isdragging);
            rig.Run("frames 30");
            EXPECT_EQ(rig.g.trash().ChildCount(), c.things);
            EXPECT_EQ(static_cast<bool>(rig.left), c.leftThere);
            if (rig.left) {
                EXPECT_EQ(rig.left->GetComponent<Frozen>() != nullptr, c.leftFrozen);
            }
            // The other plank: there, loose and where it lay.
            ASSERT_TRUE(rig.right);
            EXPECT_EQ(rig.right->GetComponent<Frozen>(), nullptr);
            EXPECT_LT(Distance(MenuRig::BodyOf(*rig.right).position(), rightWas), 0.05f);
        }
}

// The items by name through the script's `button`, the way the end-to-end
// scripts press them; the interface's click sounds for each.
TEST(ThingMenu, ItemsPressedByNameClick) {
    MenuRig rig;
    AudioSystem& audio = *rig.g.e->Get<AudioSystem>();
    rig.RightClick(rig.On(*rig.left));
    ASSERT_TRUE(rig.menu().IsOpen());
    const size_t before = audio.Played().size();
    ASSERT_EQ(rig.g.Play("button Duplicate\nframes 1\n"), 0);
    EXPECT_EQ(rig.g.trash().ChildCount(), 3);
    EXPECT_FALSE(rig.menu().IsOpen());
    ASSERT_GT(audio.Played().size(), before);
    // A closed menu's items are hidden: `button` finds none.
    EXPECT_NE(rig.g.Play("button Delete\nframes 1\n"), 0);
    EXPECT_EQ(rig.g.trash().ChildCount(), 3);
}

// The placement alone, on a 1000 by 600 room: the side chosen, and the box
// clear of the thing and inside the room, or as close as a thing too large
// allows.
TEST(ThingMenuPlace, GoesBesideTheThingFlippedNearTheEdges) {
    const Box room{{0, 0}, {1000, 600}};
    const Vec2 column{100, 300}, row{300, 100};
    const float gap = 10;
    struct Case {
        const char* name;
        Box thing;
        Side side;
        bool fits;
    };
    const Case cases[] = {
        {"in the open", {{400, 250}, {500, 350}}, Side::Right, true},
        {"at the right edge", {{850, 250}, {950, 350}}, Side::Left, true},
        {"at the left edge", {{10, 250}, {110, 350}}, Side::Right, true},
        {"wide, low", {{50, 20}, {950, 150}}, Side::Above, true},
        {"wide, high", {{50, 420}, {950, 590}}, Side::Below, true},
        {"near the top", {{400, 540}, {500, 590}}, Side::Right, true},
        {"the whole room", {{-10, -10}, {1010, 610}}, Side::Right, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ThingMenu::Placement p = ThingMenu::Place(c.thing, room, column, row, gap);
        EXPECT_EQ(p.side, c.side);
        EXPECT_EQ(p.fits, c.fits);
        const Vec2 size = p.box.max - p.box.min;
        const bool upright = p.side == Side::Right || p.side == Side::Left;
        EXPECT_EQ(size.x, upright ? column.x : row.x);
        EXPECT_GE(p.box.min.x, room.min.x - 1e-3f);
        EXPECT_GE(p.box.min.y, room.min.y - 1e-3f);
        EXPECT_LE(p.box.max.x, room.max.x + 1e-3f);
        EXPECT_LE(p.box.max.y, room.max.y + 1e-3f);
        if (c.fits) {
            const bool apart = p.box.max.x + gap <= c.thing.min.x + 1e-3f ||
                               p.box.min.x >= c.thing.max.x + gap - 1e-3f ||
                               p.box.max.y + gap <= c.thing.min.y + 1e-3f ||
                               p.box.min.y >= c.thing.max.y + gap - 1e-3f;
            EXPECT_TRUE(apart);
        }
    }
    // A side asked for is kept while it has room, and left when it has not.
    const Side left = Side::Left;
    EXPECT_EQ(ThingMenu::Place({{400, 250}, {500, 350}}, room, column, row, gap, &left).side,
              Side::Left);
    EXPECT_EQ(ThingMenu::Place({{50, 250}, {150, 350}}, room, column, row, gap, &left).side,
              Side::Right);
}

bool Overlap(const Box& a, const Box& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// In the real sandbox, on a landscape screen and an upright phone, for a
// thing in the middle and things against either wall: every shown item at
// least 44 points square and on the screen, none over the thing's box, the
// menu above the banner's strip.
TEST(ThingMenu, ItsItemsAreThumbSizedAndClearOfTheThing) {
    struct Screen {
        int w, h;
        Platform p;
    };
    for (Screen s : {Screen{1280, 720, Platform::Desktop}, Screen{720, 1560, Platform::Android},
                     Screen{844, 390, Platform::Android}}) {
        for (float x : {0.f, -9.4f, 9.4f}) {
            SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " at " + FloatText(x));
            MenuRig rig(s.w, s.h, s.p);
            GameObject* thing = rig.Spawn("Woodd", {x, 0.3f});
            rig.Run("frames 30");
            if (s.p == Platform::Android)
                rig.Hold(rig.On(*thing), 34);
            else
                rig.RightClick(rig.On(*thing));
            ASSERT_TRUE(rig.menu().IsOpen());
            ASSERT_EQ(rig.menu().Target(), thing);
            Box bounds;
            ASSERT_TRUE(rig.menu().ScreenBounds(*thing, bounds));
            const float pt = rig.Point();
            int shown = 0;
            ThingMenu& m = rig.menu();
            for (GameObject* item : {m.freezeItem.get(), m.unfreezeItem.get(),
                                     m.duplicateItem.get(), m.deleteItem.get()}) {
                ASSERT_NE(item, nullptr);
                const std::string& name = item->name;
                if (!item->ActiveInHierarchy()) continue;
                ++shown;
                Vec2 c[4];
                item->GetComponent<RectTransform>()->ScreenCorners(c);
                const Box b{c[0], c[2]};
                EXPECT_GE(b.max.x - b.min.x + 0.01f, 44 * pt) << name;
                EXPECT_GE(b.max.y - b.min.y + 0.01f, 44 * pt) << name;
                EXPECT_FALSE(Overlap(b, bounds)) << name;
                EXPECT_GE(b.min.x, 0.f);
                EXPECT_LE(b.max.x, static_cast<float>(s.w));
                EXPECT_LE(b.max.y, static_cast<float>(s.h));
            }
            EXPECT_EQ(shown, 3);
            const Box menu = rig.menu().MenuBox();
            EXPECT_FALSE(Overlap(menu, bounds));
            EXPECT_GE(menu.min.y, AdClient::BannerHeight(s.w, s.h));
        }
    }
}

// The menu keeps beside its thing as the thing moves on the screen.
TEST(ThingMenu, FollowsItsThing) {
    MenuRig rig;
    rig.RightClick(rig.On(*rig.left));
    ASSERT_TRUE(rig.menu().IsOpen());
    const Box before = rig.menu().MenuBox();
    rig.left->transform().SetPosition({-2, 2.5f, 0});
    rig.Run("frames 1");
    const Box after = rig.menu().MenuBox();
    Box bounds;
    ASSERT_TRUE(rig.menu().ScreenBounds(*rig.left, bounds));
    EXPECT_GT(after.min.x - before.min.x, 60);  // two units to the right: 120 pixels
    EXPECT_FALSE(Overlap(after, bounds));
    EXPECT_EQ(rig.menu().side(), Side::Right);
}

}  // namespace
}  // namespace fy::sandbox_test
