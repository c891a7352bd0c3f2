// The sandbox controller's start-up, panels, clearing, orientation toggle
// and way home, with the references a scene may leave empty.
#include <gtest/gtest.h>

#include "scenes/register.h"
#include "spawn_rig.h"

namespace fy::spawn_test {
namespace {

// Building the rig is enough to run the controller's start-up; no action is pressed before the
// checks.
TEST(SandboxStartUp, RegistersOpensTheTransitionAndKeepsTheScreenAwake) {
    Rig rig;
    EXPECT_EQ(UIStuff::instance.get(), rig.ui);
    EXPECT_TRUE(rig.ui->instantiatelimit);
    ASSERT_TRUE(rig.ui->Anim);
    EXPECT_EQ(rig.ui->Anim->CurrentState(), "Open");
    EXPECT_EQ(rig.engine.screen().sleepTimeout, ScreenInfo::kNeverSleep);
    // Start-up leaves the counter, the orientation and the panels alone.
    EXPECT_EQ(rig.ui->amount, 0);
    EXPECT_EQ(rig.ui->rescaleobj, 2);
    EXPECT_EQ(rig.ui->Rechange, 1);
    EXPECT_FALSE(rig.ui->MenuPanel->ActiveSelf());
}

TEST(SandboxStartUp, WithoutResItStopsBeforeRegistering) {
    // Fills the slot with another controller first. Otherwise an untouched slot and a wrongly
    // cleared one would look the same.
    Rig earlier;
    Ref<UIStuff> previous = UIStuff::instance;
    RigOptions o;
    o.res = false;
    Rig rig(o);
    EXPECT_FALSE(rig.ui->instantiatelimit);
    EXPECT_FALSE(rig.ui->Anim);
    // The slot must still hold what it held before the second rig was built, and that must not be
    // the new controller.
    EXPECT_EQ(UIStuff::instance.get(), previous.get());
    EXPECT_NE(UIStuff::instance.get(), rig.ui);
}

TEST(SandboxStartUp, ResWithoutAnimatorStillRegisters) {
    RigOptions o;
    // Leaves res in place and removes just the animator: registration goes ahead and Anim stays
    // empty, unlike the case above where start-up stops early.
    o.animator = false;
    Rig rig(o);
    EXPECT_TRUE(rig.ui->instantiatelimit);
    EXPECT_EQ(UIStuff::instance.get(), rig.ui);
    EXPECT_FALSE(rig.ui->Anim);
}

TEST(SandboxStartUp, TheSlotReadsAbsentOnceTheSceneHasEnded) {
    Rig rig;
    ASSERT_TRUE(UIStuff::instance);
    // Loading an empty scene ends the rig's one. The static slot is not reset by the test; its Ref
    // reads false because the controller it pointed to is gone.
    rig.engine.LoadSceneNow("Empty", [](Scene&) {});
    EXPECT_FALSE(UIStuff::instance);
}

TEST(Panels, EachCategoryShowsOnlyItselfAndLeavesTheMenuAlone) {
    const char* actions[] = {"LivesPanelOpen", "GunsPanelOpen",  "KnifePanelOpen",
                             "ClothPanelOpen", "StuffPanelOpen", "CarsPanelOpen"};
    Rig rig;
    // Same order as the actions array, so action k must show panel k and hide the other five.
    Ref<GameObject> panels[] = {rig.ui->Lives, rig.ui->Guns,  rig.ui->Knife,
                                rig.ui->Cloth, rig.ui->Stuff, rig.ui->Cars};
    // The second round also covers stepping from the last panel back to the first, and starts with
    // a panel already open instead of the scene's initial state.
    for (int twice = 0; twice < 2; ++twice) {
        for (int k = 0; k < 6; ++k) {
            rig.Press(actions[k]);
            rig.Press(actions[k]);  // opening the shown one again changes nothing
            for (int j = 0; j < 6; ++j)
                EXPECT_EQ(panels[j]->ActiveSelf(), j == k) << actions[k] << " panel " << j;
            EXPECT_FALSE(rig.ui->MenuPanel->ActiveSelf());
        }
    }
    rig.Press("StuffPanelOpen");
    rig.Press("MenuPanelOpen");
    EXPECT_TRUE(rig.ui->MenuPanel->ActiveSelf());
    EXPECT_TRUE(rig.ui->Stuff->ActiveSelf());
    // ActiveSelf is the panel's own switch, while ActiveInHierarchy also needs its parents to be
    // on. Closing the menu therefore hides Stuff without switching it off, and reopening would
    // show the same category.
    EXPECT_TRUE(rig.ui->Stuff->ActiveInHierarchy());
    rig.Press("UnMenuPanel");
    EXPECT_FALSE(rig.ui->MenuPanel->ActiveSelf());
    EXPECT_TRUE(rig.ui->Stuff->ActiveSelf());
    EXPECT_FALSE(rig.ui->Stuff->ActiveInHierarchy());  // hidden with its menu
    // Index 4 is Stuff in the panels array.
    for (int j = 0; j < 6; ++j) EXPECT_EQ(panels[j]->ActiveSelf(), j == 4);
}

TEST(Panels, AnEmptyPanelStopsTheActionThereAndEarlierPanelsKeepTheirState) {
    Rig rig;
    // Knife is third in the order the actions work through, after Lives and Guns.
    rig.ui->Knife = nullptr;
    rig.Press("GunsPanelOpen");
    EXPECT_FALSE(rig.ui->Lives->ActiveSelf());
    EXPECT_TRUE(rig.ui->Guns->ActiveSelf());
    rig.Press("CarsPanelOpen");  // stops at the empty third panel
    // Guns was switched off before the action reached the gap; Cars comes after it and was never
    // switched on. The result is that no category is shown.
    EXPECT_FALSE(rig.ui->Guns->ActiveSelf());
    EXPECT_FALSE(rig.ui->Cars->ActiveSelf());
    rig.ui->MenuPanel = nullptr;
    rig.Press("MenuPanelOpen");  // nothing to show, nothing breaks
}

TEST(Panels, ActivateButtonOnlyClearsPressedIThink) {
    Rig rig;
    rig.ui->PressedIThink = true;
    rig.Press("ActivateButton");
    EXPECT_FALSE(rig.ui->PressedIThink);
    EXPECT_EQ(rig.ui->rescaleobj, 2);
}

TEST(Clearing, HappensAtTheEndOfTheFrameAndOnlyBeneathTheContainer) {
    Rig rig;
    rig.Press("CarBoi");
    rig.Press("Table");
    rig.Press("BananaHuman");
    // A root object outside the container, used to show that the clear does not reach beyond it.
    GameObject& loose = rig.scene().CreateObject("Loose");
    ASSERT_EQ(rig.Spawned().size(), 3u);
    Ref<GameObject> first = rig.Spawned()[0];
    // A child of the first clone, held separately to prove that destroying a clone takes its whole
    // subtree along.
    Ref<GameObject> part = &first->transform().GetChild(0)->gameObject();
    rig.Press("TakeOutTheTrash");
    EXPECT_EQ(rig.ui->amount, 0);
    EXPECT_TRUE(first);  // still there until the frame ends
    EXPECT_EQ(rig.Spawned().size(), 3u);
    rig.engine.Tick();
    EXPECT_FALSE(first);
    EXPECT_FALSE(part);
    EXPECT_TRUE(rig.Spawned().empty());
    EXPECT_EQ(rig.Find("Loose"), &loose);
}

TEST(Clearing, AnEmptySandboxOnlyResetsTheCounter) {
    Rig rig;
    // No ragdoll was spawned, so this shows the counter is set to 0 rather than lowered by the
    // number of objects removed.
    rig.ui->amount = 9;
    size_t objects = rig.scene().ObjectCount();
    rig.Press("TakeOutTheTrash");
    rig.engine.Tick();
    EXPECT_EQ(rig.ui->amount, 0);
    EXPECT_EQ(rig.scene().ObjectCount(), objects);
}

struct PictureRow {
    const char* name;
    // A pointer to member, so one loop can reach each picture on whichever controller it is given.
    Ref<Transform> UIStuff::*field;
    // Signed as expected in orientation 1; some pictures already have a negative x here. The scale
    // for orientation 2 is derived from it.
    Vec3 orientation1;
};
const PictureRow kPictures[] = {
    {"AKnifeImage", &UIStuff::AKnifeImage, {0.5959705f, 0.5959705f, 0.5959705f}},
    {"AGunImage", &UIStuff::AGunImage, {0.01684663f, 0.01684663f, 0.01684663f}},
    {"BombImage", &UIStuff::BombImage, {-0.533732f, 0.533732f, 0.533732f}},
    {"BananaHumanPic", &UIStuff::BananaHumanPic, {-1.4195f, 1.4195f, 1.4195f}},
    {"Car1", &UIStuff::Car1, {0.7151147f, 0.7151147f, 0.7151147f}},
    {"Car2", &UIStuff::Car2, {0.06844544f, 0.06844544f, 0.06844544f}},
    {"WoodImage", &UIStuff::WoodImage, {-0.4782178f, 0.4782178f, 0.4782178f}},
    {"BasketBallImage", &UIStuff::BasketBallImage, {-0.4782178f, 0.4782178f, 0.4782178f}},
    {"MusicDropperImage", &UIStuff::MusicDropperImage, {-0.4782178f, 0.4782178f, 0.4782178f}},
    {"RealBananaImage", &UIStuff::RealBananaImage, {0.6556814f, 0.4782178f, 0.4782178f}},
};

void ExpectPictures(UIStuff& ui, int orientation) {
    for (const PictureRow& p : kPictures) {
        Vec3 want = p.orientation1;
        // Only x changes sign: AKnifeImage goes from 0.5959705 to -0.5959705, and BombImage from
        // -0.533732 to 0.533732. Negation is exact, so the comparison needs no tolerance.
        if (orientation == 2) want.x = -want.x;
        EXPECT_EQ((ui.*p.field)->LocalScale(), want) << p.name << " orientation " << orientation;
    }
}

TEST(Rechanger, TogglesTheOrientationAndSetsAbsolutePictureScales) {
    Rig rig;
    // Starts from a scale that is in no row. Code that merely flipped the current x would end at 3
    // or -3 and fail.
    for (const PictureRow& p : kPictures) (rig.ui->*p.field)->SetLocalScale({3, 3, 3});
    rig.Press("Rechanger");
    EXPECT_EQ(rig.ui->rescaleobj, 1);
    EXPECT_EQ(rig.ui->Rechange, 2);
    ExpectPictures(*rig.ui, 1);
    rig.Press("Rechanger");
    EXPECT_EQ(rig.ui->rescaleobj, 2);
    EXPECT_EQ(rig.ui->Rechange, 1);
    // Back where the visit began, yet at the table's scales, not the scene's.
    ExpectPictures(*rig.ui, 2);
}

TEST(Rechanger, AnEmptyPictureStopsThereAfterTheOrientationChanged) {
    Rig rig;
    rig.ui->Car1 = nullptr;
    // Looked up by object name and held apart from the controller's fields, to check the picture
    // that follows the empty one.
    Ref<Transform> car2 = &rig.Find("Car2")->transform();
    rig.Press("Rechanger");
    EXPECT_EQ(rig.ui->rescaleobj, 1);
    // BananaHumanPic comes before Car1 and gets its new scale; Car2 and RealBananaImage come after
    // it and keep {1, 1, 1}. The orientation has changed all the same, because it is set before
    // the pictures.
    EXPECT_EQ(rig.ui->BananaHumanPic->LocalScale(), (Vec3{-1.4195f, 1.4195f, 1.4195f}));
    EXPECT_EQ(car2->LocalScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(rig.ui->RealBananaImage->LocalScale(), (Vec3{1, 1, 1}));
}

TEST(Rechanger, AnyOtherValueDoesNothing) {
    Rig rig;
    // Neither 1 nor 2, the two values that the toggle moves between.
    rig.ui->Rechange = 5;
    rig.Press("Rechanger");
    EXPECT_EQ(rig.ui->rescaleobj, 2);
    EXPECT_EQ(rig.ui->AGunImage->LocalScale(), (Vec3{1, 1, 1}));
}

TEST(Home, ClosesTheTransitionAndLoadsTheMainMenuASecondLater) {
    RegisterAllScenes();
    Rig rig;
    rig.RunSeconds(0.5f);
    rig.Press("Home");
    rig.engine.Tick();
    EXPECT_EQ(rig.ui->Anim->CurrentState(), "Close");
    // One frame plus 0.9 seconds is still short of the full second, so the sandbox must be
    // current; the next 0.15 seconds carry the clock past it.
    rig.RunSeconds(0.9f);
    EXPECT_EQ(rig.engine.scene()->name(), "Sandbox");
    rig.RunSeconds(0.15f);
    EXPECT_EQ(rig.engine.scene()->name(), "MainMenu");
}

TEST(Home, WithoutTheTransitionTheSceneIsNeverLeft) {
    RegisterAllScenes();
    RigOptions o;
    o.animator = false;
    Rig rig(o);
    rig.Press("Home");
    // Twice the normal delay, so a load that was merely waiting would have happened by now.
    rig.RunSeconds(2);
    EXPECT_EQ(rig.engine.scene()->name(), "Sandbox");
}

}  // namespace
}  // namespace fy::spawn_test
