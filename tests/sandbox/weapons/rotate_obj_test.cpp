// Aiming a held gun with the on-screen joystick, through the frame loop and
// scripts: the bearing table pushed with the keys on the desktop, a second
// finger working the stick on android while the first is down, bullets
// leaving along the aim, a hidden stick aiming nothing, guns sharing a name,
// and a name that finds no gun.
#include "sandbox/weapons/rotate_obj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "platform/joystick/joystick.h"
#include "platform/ui/ui_build.h"
#include "sandbox/handling/drag_player.h"
#include "sandbox/props/templates.h"
#include "support/headless_game.h"
#include "weapons_range.h"

namespace fy::weapons_test {
namespace {

// Degrees apart, the short way round.
float AngleGap(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.f);
    return std::min(d, 360 - d);
}

// The range with the sandbox's arrangement: the joystick (base centred at
// (140, 140) pixels, radius 100) carrying RotateObj, a gun held still, and
// the drag controller's slot naming it as the gun picked last.
struct Aiming {
    // Set while `r` builds its scene, so declared (and initialised) first.
    Joystick* stick = nullptr;
    RotateObj* aim = nullptr;
    DragPlayer* hand = nullptr;
    Range r;
    Ref<GameObject> gun;

    explicit Aiming(Platform platform = Platform::Desktop)
        : r({.platform = platform, .build = [this](Scene& s) {
                 GameObject& canvas = CreateCanvas(s, "Canvas", {1280, 720});
                 stick = &BuildJoystick(canvas);
                 aim = &stick->gameObject().AddComponent<RotateObj>();
                 aim->Joystick = stick;
                 // The controller itself stays asleep: only its slot is used.
                 GameObject& handObject = s.CreateObject("Hand");
                 handObject.SetActive(false);
                 hand = &handObject.AddComponent<DragPlayer>();
             }}) {
        gun = r.Place(MakeGunTemplate("RealGunR", Facing::Right), {3, 0, 0});
        r.Frame();  // starts: the gun takes its random name
        gun->GetComponent<Rigidbody2D>()->SetFreezeRotation(true);  // as the hand does
        DragPlayer::instance = hand;
        hand->thinggg = gun->name;
    }
    float Angle() { return gun->transform().Rotation(); }
    // Each script is played from a clean input: no key or finger is down
    // when it begins.
    int Play(const std::string& script) { return r.Play(script); }
};

struct KeyCase {
    const char* keys;  // held, by script name
    float angle;       // degrees the gun then points
};

TEST(RotateObj, KeysAimTheHeldGunByTheSticksBearing) {
    const KeyCase cases[] = {
        {"", 90},   {"Right", 0},  {"D", 0},   {"Up", 90},         {"W", 90},    {"Left", 180},
        {"A", 180}, {"Down", -90}, {"S", -90}, {"Down Left", 225}, {"S A", 225}, {"Up Right", 45},
    };
    Aiming a;
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.keys);
        std::string down, up;
        std::istringstream names(c.keys);
        for (std::string k; names >> k;) {
            down += "key down " + k + "\n";
            up += "key up " + k + "\n";
        }
        ASSERT_EQ(a.Play(down + "frames 3\n"), 0);
        EXPECT_LT(AngleGap(a.Angle(), c.angle), 1e-3f) << a.Angle();
        EXPECT_EQ(a.aim->carRigidBody2D.get(), &a.gun->transform());
        // Let go, the stick is at rest and the gun points up.
        ASSERT_EQ(a.Play(down + "frames 1\n" + up + "frames 2\n"), 0);
        EXPECT_LT(AngleGap(a.Angle(), 90), 1e-3f) << a.Angle();
    }
    EXPECT_EQ(a.r.Problems(), 0);
}

TEST(RotateObj, BulletsLeaveAlongTheAim) {
    Aiming a;
    ASSERT_EQ(a.Play("key down Up\nframes 70\n"), 0);  // past the first shot
    GameObject* bullet = a.r.First("Bullet(Clone)");
    ASSERT_NE(bullet, nullptr);
    Vec2 v = VelocityOf(*bullet);
    EXPECT_NEAR(v.x, 0, 0.01f);
    EXPECT_NEAR(v.y, 100, 0.01f);
}

TEST(RotateObj, OnAndroidASecondFingerAimsWhileTheFirstIsDown) {
    Aiming a(Platform::Android);
    // The first finger on the gun (3 units right of the view's centre, 45
    // pixels a unit), the second on the stick, pushed down and to the left
    // (h = v = -0.7), then the first moving on.
    const std::string first = "touch 0 began 775 360\nframes 2\n";
    const std::string second = "touch 1 began 140 140\nframes 1\ntouch 1 moved 70 70\nframes 1\n";
    const std::string moveOn = "touch 0 moved 795 380\nframes 2\n";
    ASSERT_EQ(a.Play(first + second + moveOn), 0);
    EXPECT_NEAR(a.stick->Horizontal(), -0.7f, 1e-4f);
    EXPECT_NEAR(a.stick->Vertical(), -0.7f, 1e-4f);
    EXPECT_LT(AngleGap(a.Angle(), 225), 1e-3f) << a.Angle();
    // The second finger lifted, the first still down: the stick is at rest.
    ASSERT_EQ(a.Play(first + second + moveOn + "touch 1 ended 70 70\nframes 2\n"), 0);
    EXPECT_EQ(a.stick->Horizontal(), 0);
    EXPECT_LT(AngleGap(a.Angle(), 90), 1e-3f) << a.Angle();
    EXPECT_EQ(a.r.e->input().touchCount(), 1);
    EXPECT_EQ(a.r.Problems(), 0);
}

TEST(RotateObj, AHiddenStickAimsNothingAndTheGunKeepsItsAngle) {
    Aiming a;
    ASSERT_EQ(a.Play("key down Left\nframes 2\n"), 0);
    ASSERT_LT(AngleGap(a.Angle(), 180), 1e-3f);
    a.stick->gameObject().SetActive(false);  // the hand let go of the gun
    ASSERT_EQ(a.Play("key down Down\nframes 5\n"), 0);
    EXPECT_LT(AngleGap(a.Angle(), 180), 1e-3f);
    a.stick->gameObject().SetActive(true);  // held again, the stick at rest
    ASSERT_EQ(a.Play("frames 2\n"), 0);
    EXPECT_LT(AngleGap(a.Angle(), 90), 1e-3f);
}

TEST(RotateObj, OfGunsSharingTheNameTheFirstFoundIsAimed) {
    Aiming a;
    GameObject* second = a.r.Place(MakeGunTemplate("RealGunR", Facing::Right), {-3, 0, 0});
    a.r.Frame();
    second->name = a.gun->name;
    ASSERT_EQ(a.r.scene().Find(a.gun->name), a.gun.get());
    ASSERT_EQ(a.Play("key down Right\nframes 3\n"), 0);
    EXPECT_LT(AngleGap(a.Angle(), 0), 1e-3f);
    EXPECT_NEAR(second->transform().Rotation(), 0, 1e-3f);  // never turned
}

TEST(RotateObj, ANameThatFindsNoGunAimsNothing) {
    Aiming a;
    a.hand->thinggg = "NoSuchGun";
    ASSERT_EQ(a.Play("key down Left\nframes 3\n"), 0);
    EXPECT_EQ(a.aim->carRigidBody2D.get(), nullptr);
    EXPECT_NEAR(a.Angle(), 0, 1e-3f);
    // The gun picked last is gone: nothing to aim, nothing amiss.
    a.hand->thinggg = a.gun->name;
    ASSERT_EQ(a.Play("key down Left\nframes 2\n"), 0);
    ASSERT_LT(AngleGap(a.Angle(), 180), 1e-3f);
    a.r.scene().Destroy(a.gun.get());
    ASSERT_EQ(a.Play("frames 3\n"), 0);
    EXPECT_EQ(a.aim->carRigidBody2D.get(), nullptr);
    DragPlayer::instance = nullptr;  // and no drag controller at all
    ASSERT_EQ(a.Play("frames 3\n"), 0);
    EXPECT_EQ(a.r.Problems(), 0);
}

// The sandbox itself: its joystick starts hidden and carries the aiming;
// shown, with a gun from the menu picked, the keys turn that gun.
TEST(RotateObj, TheSandboxsHiddenJoystickAimsTheGunPickedLast) {
    test::HeadlessGame g("SampleScene");
    Joystick* stick = nullptr;
    for (GameObject* o : g.scene().AllObjects())
        if (Joystick* j = o->GetComponent<Joystick>()) stick = j;
    ASSERT_NE(stick, nullptr);
    EXPECT_FALSE(stick->gameObject().ActiveSelf());
    RotateObj* aim = stick->GetComponent<RotateObj>();
    ASSERT_NE(aim, nullptr);
    EXPECT_EQ(aim->Joystick.get(), stick);

    ASSERT_EQ(g.Play("frames 40\nbutton MenuPanelOpen\nbutton GunsPanelOpen\nbutton GunnoObj\n"
                     "button UnMenuPanel\n"),
              0);
    GameObject* gun = g.scene().FindWithTag("Gun");
    ASSERT_NE(gun, nullptr);
    // What a pick of the gun does for the aiming: its name in the hand's
    // slot, the stick shown.
    if (!DragPlayer::instance) {
        GameObject& holder = g.scene().CreateObject("Hand");
        holder.SetActive(false);
        DragPlayer::instance = &holder.AddComponent<DragPlayer>();
    }
    DragPlayer::instance->thinggg = gun->name;
    stick->gameObject().SetActive(true);
    ASSERT_EQ(g.Play("key down Right\nkey down S\nframes 3\n"), 0);
    EXPECT_LT(AngleGap(gun->transform().Rotation(), -45), 1e-3f) << gun->transform().Rotation();
}

}  // namespace
}  // namespace fy::weapons_test
