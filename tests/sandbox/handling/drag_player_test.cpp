// The drag controller through the headless loop with scripted mouse and
// touches: the log trace and state of a pick, hold and release for each tag,
// the interface gate, the touch variant's pick on moved and its ignored
// second finger (which works the joystick meanwhile), guns, ragdoll limbs,
// walls, an empty ragdoll slot, and scenes missing a piece.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "handling_rig.h"
#include "platform/core/dump.h"

namespace fy::handling_test {
namespace {

// The per-frame lines: the `rose` line, then the flag line in handled frames.
struct TraceCase {
    const char* target;  // the body pressed
    const char* extra;   // the pick's own line after the flag line, or null
    bool heldFlag;       // `shouldidrag` as logged while held
};

TEST(DragPlayer, APickHoldAndReleaseLogTheirLinesAndRestoreEverything) {
    const TraceCase cases[] = {
        {"Crate", nullptr, false}, {"Hand", "Hand", false},   {"Car", "Pressed", false},
        {"Gun-7", nullptr, false}, {"Ground", nullptr, true},  // a wall hands the press back to the
                                                               // camera
    };
    for (const TraceCase& c : cases) {
        SCOPED_TRACE(c.target);
        Rig rig;
        Balance::instance->rose = 2;
        GameObject& activate = rig.Obj("ButtonActivate");
        ASSERT_TRUE(activate.ActiveSelf());
        const Vec2 at = rig.Screen(rig.Body(c.target).position() + Vec2{0, 0.1f});
        const Vec2 to = at + Vec2{0, 60};
        rig.Run("mouse move " + Rig::Px(at) + "\nframes 1");
        const size_t from = rig.log.entries.size();
        rig.Run("mouse down left " + Rig::Px(at) + "\nframes 1");
        // The frame of the pick also holds: the anchor is at the pointer.
        DragPlayer& hand = rig.hand();
        EXPECT_TRUE(hand.isdragging);
        EXPECT_TRUE(hand.realdrag);
        EXPECT_TRUE(rig.joint().IsEnabled());
        EXPECT_EQ(rig.joint().connectedBody(), &rig.Body(c.target));
        const Vec2 anchorAt = rig.Obj(DragPlayer::kAnchorName).transform().Position().xy();
        EXPECT_NEAR(Distance(anchorAt, rig.World(at)), 0, 1e-4f);
        EXPECT_EQ(UIStuff::instance->PressedIThink, std::string(c.target) == "Car");
        rig.Run("mouse move " + Rig::Px(to) + "\nframes 2\nmouse up left " + Rig::Px(to) +
                "\nframes 1\nframes 1");
        const char* held = c.heldFlag ? "True" : "False";
        std::vector<std::string> want = {"2 yikes", "True"};
        if (c.extra) want.push_back(c.extra);
        for (const char* line :
             {"2 yikes", held, "2 yikes", held, "2 yikes", held, "2 yikes", "True"})
            want.push_back(line);
        EXPECT_EQ(rig.LinesSince(from), want);
        // The release: everything as before the press.
        EXPECT_FALSE(hand.isdragging);
        EXPECT_FALSE(hand.realdrag);
        EXPECT_FALSE(hand.brodraglol);
        EXPECT_FALSE(hand.lal);
        EXPECT_FALSE(rig.joint().IsEnabled());
        EXPECT_EQ(rig.joint().connectedBody(), &rig.Body(c.target));  // left in place
        EXPECT_TRUE(rig.zoom().shouldidrag);
        EXPECT_FALSE(UIStuff::instance->PressedIThink);
        EXPECT_FALSE(activate.ActiveSelf());
        EXPECT_EQ(rig.Errors() + rig.Warnings(), 0);
    }
}

// A press on a body behind the interface picks nothing; a release over the
// interface is not seen, so the body stays held, and a new press away from
// it picks nothing new but goes on dragging the same body.
TEST(DragPlayer, MouseOverTheInterfaceGatesTheWholeFrame) {
    Rig rig;
    DragPlayer& hand = rig.hand();
    rig.Run("mouse down left " + rig.AtBody("Shielded") + "\nframes 2\nmouse up left " +
            rig.AtBody("Shielded") + "\nframes 1");
    EXPECT_FALSE(hand.isdragging);
    EXPECT_FALSE(rig.joint().IsEnabled());

    const std::string panel = Rig::Px({150, 500});
    rig.Run("mouse down left " + rig.AtBody("Crate") + "\nframes 1\nmouse move " + panel +
            "\nframes 1\nmouse up left " + panel + "\nframes 3");
    EXPECT_TRUE(hand.isdragging);
    EXPECT_EQ(rig.joint().connectedBody(), &rig.Body("Crate"));
    // Back out in the open: the next press holds the same crate and drags it.
    const Vec2 open{500, 400};
    rig.Run("mouse down left " + Rig::Px(open) + "\nframes 40");
    EXPECT_TRUE(hand.isdragging);
    EXPECT_EQ(rig.joint().connectedBody(), &rig.Body("Crate"));
    EXPECT_LT(Distance(rig.Body("Crate").position(), rig.World(open)), 0.8f);
    rig.Run("mouse up left " + Rig::Px(open) + "\nframes 1");
    EXPECT_FALSE(hand.isdragging);
}

// The touch variant: a finger that only rests picks nothing; its first move
// picks at the place it has reached, and it drags while it moves; a
// cancelled touch does not let go, an ended one does.
TEST(DragPlayer, TouchesPickOnlyWhenTheyMove) {
    Rig rig({Platform::Android});
    DragPlayer& hand = rig.hand();
    const Vec2 crate = rig.Screen(rig.Body("Crate").position());
    rig.Run("touch 0 began " + Rig::Px(crate) + "\nframes 5");
    EXPECT_FALSE(hand.isdragging);
    const Vec2 moved = crate + Vec2{6, 12};
    rig.Run("touch 0 moved " + Rig::Px(moved) + "\nframes 1");
    ASSERT_TRUE(hand.isdragging);
    Rigidbody2D& body = rig.Body("Crate");
    const Vec2 grab = rig.joint().connectedAnchor();
    const Vec3 grabWorld = body.transform().TransformPoint({grab.x, grab.y, 0});
    EXPECT_NEAR(Distance(grabWorld.xy(), rig.World(moved)), 0, 0.02f);
    EXPECT_NEAR(
        Distance(rig.Obj(DragPlayer::kAnchorName).transform().Position().xy(), rig.World(moved)), 0,
        1e-4f);
    std::string lift;
    for (int k = 1; k <= 20; ++k)
        lift += "touch 0 moved " + Rig::Px(moved + Vec2{0, 6.f * k}) + "\nframes 1\n";
    rig.Run(lift);
    EXPECT_GT(body.position().y, -3.5f + 1.5f);
    rig.Run("touch 0 cancelled " + Rig::Px(moved) + "\nframes 2");
    EXPECT_TRUE(hand.isdragging);
    rig.Run("touch 0 began " + Rig::Px(moved) + "\nframes 1\ntouch 0 ended " + Rig::Px(moved) +
            "\nframes 1");
    EXPECT_FALSE(hand.isdragging);
    EXPECT_FALSE(rig.joint().IsEnabled());
    EXPECT_EQ(rig.Errors(), 0);
}

// One finger holds the gun; a second finger, found by the joystick's
// rectangle in the dump, works the joystick meanwhile. The drag sees only
// the first finger of the engine's list.
TEST(DragPlayer, ASecondFingerWorksTheJoystickWhileTheFirstHoldsTheGun) {
    Rig rig({Platform::Android});
    DragPlayer& hand = rig.hand();
    const Vec2 gun = rig.Screen(rig.Body("Gun-7").position());
    rig.Run("touch 0 began " + Rig::Px(gun) + "\nframes 1\ntouch 0 moved " +
            Rig::Px(gun + Vec2{3, 3}) + "\nframes 1");
    ASSERT_TRUE(hand.isdragging);
    GameObject& stick = rig.Obj("Joystick");
    ASSERT_TRUE(stick.ActiveSelf());

    Vec2 centre{};
    const nlohmann::json dump = nlohmann::json::parse(DumpState(*rig.e));
    for (const auto& o : dump["objects"])
        if (o["name"] == "Joystick") {
            auto r = o["screenRect"].get<std::vector<float>>();
            centre = {r[0] + r[2] / 2, r[1] + r[3] / 2};
        }
    ASSERT_GT(centre.x, 0);
    rig.Run("touch 1 began " + Rig::Px(centre) + "\nframes 1\ntouch 1 moved " +
            Rig::Px(centre + Vec2{80, 0}) + "\ntouch 0 moved " + Rig::Px(gun + Vec2{0, 90}) +
            "\nframes 1");
    Joystick& joystick = *stick.GetComponent<Joystick>();
    EXPECT_TRUE(joystick.IsHeld());
    EXPECT_GT(joystick.Horizontal(), 0.5f);
    EXPECT_TRUE(hand.isdragging);
    EXPECT_EQ(rig.joint().connectedBody(), &rig.Body("Gun-7"));
    EXPECT_NEAR(Distance(rig.Obj(DragPlayer::kAnchorName).transform().Position().xy(),
                         rig.World(gun + Vec2{0, 90})),
                0, 1e-4f);
    // The second finger moving alone moves nothing of the drag's.
    rig.Run("touch 1 moved " + Rig::Px(centre + Vec2{0, 80}) + "\nframes 1");
    EXPECT_NEAR(Distance(rig.Obj(DragPlayer::kAnchorName).transform().Position().xy(),
                         rig.World(gun + Vec2{0, 90})),
                0, 1e-4f);
    EXPECT_GT(joystick.Vertical(), 0.5f);
    // Its end releases nothing either; the first finger's end does.
    rig.Run("touch 1 ended " + Rig::Px(centre) + "\nframes 1");
    EXPECT_TRUE(hand.isdragging);
    rig.Run("touch 0 ended " + Rig::Px(gun + Vec2{0, 90}) + "\nframes 1");
    EXPECT_FALSE(hand.isdragging);
    EXPECT_FALSE(stick.ActiveSelf());
}

// A gun held stops turning and brings up the joystick; its name stays after
// the release. A gun that goes while held is skipped at the release, which
// still runs to its end.
TEST(DragPlayer, AHeldGunStopsTurningAndShowsTheJoystick) {
    for (bool destroyWhileHeld : {false, true}) {
        SCOPED_TRACE(destroyWhileHeld);
        Rig rig;
        DragPlayer& hand = rig.hand();
        Rigidbody2D& gun = rig.Body("Gun-7");
        const std::string at = rig.AtBody("Gun-7");
        rig.Run("mouse down left " + at + "\nframes 2");
        EXPECT_TRUE(gun.FreezeRotation());
        EXPECT_TRUE(hand.lal);
        EXPECT_EQ(hand.thinggg, "Gun-7");
        EXPECT_TRUE(rig.Obj("Joystick").ActiveSelf());
        if (destroyWhileHeld) {
            rig.scene().Destroy(&gun.gameObject());
            rig.Run("frames 1");
        }
        rig.Run("mouse up left " + at + "\nframes 1");
        EXPECT_FALSE(hand.lal);
        EXPECT_FALSE(hand.isdragging);
        EXPECT_FALSE(rig.joint().IsEnabled());
        EXPECT_TRUE(rig.zoom().shouldidrag);
        EXPECT_EQ(hand.thinggg, "Gun-7");
        GameObject* stick = nullptr;
        for (Transform* t : rig.Obj("Canvas").transform().Children())
            if (t->gameObject().name == "Joystick") stick = &t->gameObject();
        ASSERT_NE(stick, nullptr);
        EXPECT_FALSE(stick->ActiveSelf());
        if (!destroyWhileHeld) {
            EXPECT_FALSE(gun.FreezeRotation());
        }
        EXPECT_EQ(rig.Errors() + rig.Warnings(), 0);
    }
}

// A limb's pick sets its figure's upright strength to 1, or to 0 while the
// figure that started last is dead, which need not be the one picked.
struct ForceCase {
    const char* name;
    bool pickedDead;
    bool newestElsewhere;  // another figure started after the picked one
    bool newestDead;
    float force;  // of the picked figure after the pick
};

TEST(DragPlayer, ALimbPickSetsItsFiguresStrengthByTheNewestFiguresDeath) {
    const ForceCase cases[] = {
        {"the picked one is the newest, alive", false, false, false, 1},
        {"the picked one is the newest, dead", true, false, true, 0},
        {"a newer one is dead", false, true, true, 0},
        {"a newer one lives", true, true, false, 1},
    };
    for (const ForceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        // The figures' own steps are held still, so the fields set here are
        // what the hand reads.
        Balance& picked = *rig.Obj("Dummy").GetComponent<Balance>();
        picked.enabled = false;
        picked.broisdeadlol = c.pickedDead;
        Balance* newest = &picked;
        if (c.newestElsewhere) {
            newest = &rig.scene().CreateObject("Newest").AddComponent<Balance>();
            rig.Run("frames 1");
            newest->enabled = false;
        }
        ASSERT_EQ(Balance::instance.get(), newest);
        newest->broisdeadlol = c.newestDead;
        newest->force = 0.5f;
        rig.Run("mouse down left " + rig.AtBody("Hand") + "\nframes 1");
        EXPECT_EQ(picked.force, c.force);
        EXPECT_TRUE(rig.hand().brodraglol);
        // Every handled frame holds a dead newest figure's strength at 0.
        if (newest != &picked) {
            EXPECT_EQ(newest->force, c.newestDead ? 0 : 0.5f);
        }
        // `rose` at 1 clears the flag in the handled frames that follow.
        newest->rose = 1;
        rig.Run("frames 1");
        EXPECT_FALSE(rig.hand().brodraglol);
    }
}

// Before any figure has started, every frame still logs "0 yikes" and the
// steps that need a figure are skipped; picking a limb still drags it.
TEST(DragPlayer, WithNoFigureStartedTheFramesLogZeroAndDragOn) {
    Rig rig({Platform::Desktop, true, true, true, false, false});
    ASSERT_FALSE(Balance::instance);
    const size_t from = rig.log.entries.size();
    rig.Run("mouse down left " + rig.AtBody("Hand") + "\nframes 1\nmouse up left " +
            rig.AtBody("Hand") + "\nframes 1");
    const std::vector<std::string> want = {"0 yikes", "True", "Hand", "0 yikes", "False"};
    EXPECT_EQ(rig.LinesSince(from), want);
    EXPECT_FALSE(rig.hand().isdragging);
    EXPECT_EQ(rig.Errors() + rig.Warnings(), 0);
}

// A press on a wall (the ground) attaches the joint to its static body and
// yet pans the camera with the press; a press on a collider without a body
// attaches nothing and pans too. Neither moves the wall or breaks anything.
TEST(DragPlayer, APressOnAWallHoldsItAndPansTheCamera) {
    struct Case {
        const char* target;
        bool attaches;
    } cases[] = {{"Ground", true}, {"Post", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        Rig rig;
        const Vec2 at = rig.Screen(rig.Obj(c.target).transform().Position().xy() + Vec2{0, 0.2f});
        const Vec3 camBefore = rig.Obj("Main Camera").transform().Position();
        rig.Run("mouse down left " + Rig::Px(at) + "\nframes 1\nmouse move " +
                Rig::Px(at + Vec2{0, 60}) + "\nframes 1");
        EXPECT_EQ(rig.hand().isdragging, c.attaches);
        EXPECT_EQ(rig.joint().IsActive(), c.attaches);
        // The world under the pointer follows it: 60 pixels up is one unit.
        EXPECT_NEAR(rig.Obj("Main Camera").transform().Position().y, camBefore.y - 1, 1e-4f);
        rig.Run("mouse up left " + Rig::Px(at + Vec2{0, 60}) + "\nframes 20");
        EXPECT_FALSE(rig.hand().isdragging);
        EXPECT_EQ(rig.Obj("Ground").transform().Position().y, -4.5f);
        EXPECT_EQ(rig.Errors() + rig.Warnings(), 0);
    }
}

// A scene without the drag anchor, without a camera on the controller's
// object or without a camera controller says so once and runs on.
struct MissingCase {
    const char* name;
    RigOptions options;
    const char* line;  // the part of the one error line
    bool drags;        // a press on the crate still drags it
};

TEST(DragPlayer, AMissingPieceGivesOneErrorLineAndTheSandboxRunsOn) {
    const MissingCase cases[] = {
        {"no anchor", {Platform::Desktop, false, true, true}, "no object \"Drag2D\"", false},
        {"no camera", {Platform::Desktop, true, false, true}, "no camera on its object", false},
        {"no camera controller", {Platform::Desktop, true, true, false}, "finds no ZoomPan", true},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(c.options);
        rig.Run("mouse down left " + rig.AtBody("Crate") +
                "\nframes 1\nmouse move 400 300\nframes 60");
        EXPECT_EQ(rig.Errors(), 1);
        ASSERT_FALSE(rig.log.entries.empty());
        int found = 0;
        for (const auto& entry : rig.log.entries)
            if (entry.level == LogLevel::Error && entry.text.find(c.line) != std::string::npos)
                ++found;
        EXPECT_EQ(found, 1);
        EXPECT_EQ(rig.hand().isdragging, c.drags);
        if (c.drags) {
            EXPECT_LT(Distance(rig.Body("Crate").position(), rig.World({400, 300})), 0.8f);
        }
        rig.Run("mouse up left 400 300\nframes 5");
        EXPECT_FALSE(rig.hand().isdragging);
    }
}

}  // namespace
}  // namespace fy::handling_test
