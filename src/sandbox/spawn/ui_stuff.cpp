// UIStuff's start-up, panels, clearing, orientation toggle, leaving, and what
// it publishes. The spawn actions live in ui_stuff_spawning.cpp.
#include "sandbox/spawn/ui_stuff.h"

#include <vector>

#include "common/scene_flow.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace fy {

Ref<UIStuff> UIStuff::instance;

void UIStuff::Start() {
    // Without the transition object the controller never registers: the
    // ragdolls and the drag controller find no controller of this visit.
    if (!BeginSceneEntry(*this, Anim)) return;
    instantiatelimit = true;
    instance = this;
    OpenTransition(Anim);
}

// Leaves the category panels' own active states alone, so the menu reopens on the category chosen
// last.
void UIStuff::MenuPanelOpen() {
    if (!MenuPanel) return;
    MenuPanel->SetActive(true);
}

void UIStuff::UnMenuPanel() {
    if (!MenuPanel) return;
    MenuPanel->SetActive(false);
}

// The index is a position in this array, and the six tab actions below pass 0 to 5 to match it;
// reordering one without the other opens the wrong panel. Because the loop ends at an absent
// panel, a missing Knife makes index 4 hide Lives and Guns and never reach Stuff.
void UIStuff::ShowCategory(int index) {
    Ref<GameObject>* panels[] = {&Lives, &Guns, &Knife, &Cloth, &Stuff, &Cars};
    for (int k = 0; k < 6; ++k) {
        GameObject* panel = panels[k]->get();
        if (!panel) return;  // the panels before it keep their new state
        panel->SetActive(k == index);
    }
}

void UIStuff::LivesPanelOpen() {
    ShowCategory(0);
}
void UIStuff::GunsPanelOpen() {
    ShowCategory(1);
}
void UIStuff::KnifePanelOpen() {
    ShowCategory(2);
}
void UIStuff::ClothPanelOpen() {
    ShowCategory(3);
}
void UIStuff::StuffPanelOpen() {
    ShowCategory(4);
}
void UIStuff::CarsPanelOpen() {
    ShowCategory(5);
}

void UIStuff::ActivateButton() {
    PressedIThink = false;
}

void UIStuff::TakeOutTheTrash() {
    // Reset ahead of the container check, so the ragdoll allowance starts afresh even when there
    // is no container to empty.
    amount = 0;
    Transform* container = Trash.get();
    if (!container) return;
    // Collect first: the walk must not see the list change under it.
    std::vector<GameObject*> doomed;
    doomed.reserve(container->Children().size());
    for (Transform* child : container->Children()) doomed.push_back(&child->gameObject());
    for (GameObject* g : doomed) scene().Destroy(g);
}

namespace {

// Absolute scales of orientation 1; orientation 2 is the same with x negated.
// The magnitudes are tuned to each picture's base art size in the scene.
struct PictureRow {
    // A pointer to the field rather than to a picture, so one constant table serves both the
    // static lookup, which has no controller, and the rescaling of a controller's own pictures.
    Ref<Transform> UIStuff::*picture;
    // The x may be negative already, in which case orientation 2 makes it positive: BombImage goes
    // from -0.533732 to 0.533732.
    Vec3 scale;
};
// The order matters, since ScalePictures stops at the first absent picture and leaves the rows
// after it at their old scale. RealBananaImage is the one row whose x and y differ in magnitude,
// so width and height can't share one factor.
const PictureRow kPictureScales[] = {
    {&UIStuff::AKnifeImage, {0.5959705f, 0.5959705f, 0.5959705f}},
    {&UIStuff::AGunImage, {0.01684663f, 0.01684663f, 0.01684663f}},
    {&UIStuff::BombImage, {-0.533732f, 0.533732f, 0.533732f}},
    {&UIStuff::BananaHumanPic, {-1.4195f, 1.4195f, 1.4195f}},
    {&UIStuff::Car1, {0.7151147f, 0.7151147f, 0.7151147f}},
    {&UIStuff::Car2, {0.06844544f, 0.06844544f, 0.06844544f}},
    {&UIStuff::WoodImage, {-0.4782178f, 0.4782178f, 0.4782178f}},
    {&UIStuff::BasketBallImage, {-0.4782178f, 0.4782178f, 0.4782178f}},
    {&UIStuff::MusicDropperImage, {-0.4782178f, 0.4782178f, 0.4782178f}},
    {&UIStuff::RealBananaImage, {0.6556814f, 0.4782178f, 0.4782178f}},
};

}  // namespace

// The menu builder calls this with orientation 2, matching the initial rescaleobj, and divides
// each picture's display size by the magnitudes returned. A Car1 picture to be shown 100 wide gets
// a base width of about 139.8, which the scale 0.7151147 brings back to 100 in either orientation.
// Any orientation other than 2 yields the table's own signs.
Vec3 UIStuff::PictureScale(Ref<Transform> UIStuff::*picture, int orientation) {
    for (const PictureRow& p : kPictureScales) {
        if (p.picture != picture) continue;
        Vec3 s = p.scale;
        if (orientation == 2) s.x = -s.x;
        return s;
    }
    return {1, 1, 1};
}

// Writes absolute scales instead of flipping the current ones, so repeating an orientation changes
// nothing and toggling never accumulates error.
void UIStuff::ScalePictures(int orientation) {
    for (const PictureRow& p : kPictureScales) {
        Transform* t = (this->*p.picture).get();
        if (!t) return;  // the pictures before it keep their new scale
        Vec3 s = p.scale;
        if (orientation == 2) s.x = -s.x;
        t->SetLocalScale(s);
    }
}

// Rechange holds the orientation to select next and rescaleobj the one in force, so the two stay
// opposite. They start at 1 and 2: the first press makes them 2 and 1, the second restores them.
// Both are set before the pictures are touched, so an absent picture doesn't stop the switch.
// Things already spawned are not turned here.
void UIStuff::Rechanger() {
    if (Rechange == 1) {
        rescaleobj = 1;
        Rechange = 2;
        ScalePictures(1);
    } else if (Rechange == 2) {
        rescaleobj = 2;
        Rechange = 1;
        ScalePictures(2);
    }
}

void UIStuff::Home() {
    // Runs on the real clock, so leaving doesn't wait on game time that is slowed or stopped.
    StartCoroutine(Starto(*this, Anim, "MainMenu"), Clock::Real);
}

// Lists the fields in the header's declaration order, which is the order the inspector and the
// dump show; a new field belongs at the same place in both.
void UIStuff::Describe(Describer& d) {
    d.Field("instantiatelimit", instantiatelimit);
    d.Field("amount", amount);
    d.Field("Rechange", Rechange);
    d.Field("Trash", Trash);
    d.Field("rescaleobj", rescaleobj);
    d.Field("CamPos", CamPos);
    d.Field("BasketBall", BasketBall);
    d.Field("MusicDropper", MusicDropper);
    d.Field("Wood", Wood);
    d.Field("RealBanana", RealBanana);
    d.Field("CarBoii", CarBoii);
    d.Field("VanBoii", VanBoii);
    d.Field("RagdollBananaright", RagdollBananaright);
    d.Field("RagdollBananaleft", RagdollBananaleft);
    d.Field("Bananan", Bananan);
    d.Field("MenuPanel", MenuPanel);
    d.Field("Lives", Lives);
    d.Field("Tables", Tables);
    d.Field("Guns", Guns);
    d.Field("RealGunR", RealGunR);
    d.Field("RealGunL", RealGunL);
    d.Field("Bombs", Bombs);
    d.Field("Cloth", Cloth);
    d.Field("Knife", Knife);
    d.Field("Knifes", Knifes);
    d.Field("Stuff", Stuff);
    d.Field("Cars", Cars);
    d.Field("BananaHumanPic", BananaHumanPic);
    d.Field("Car1", Car1);
    d.Field("Car2", Car2);
    d.Field("BasketBallImage", BasketBallImage);
    d.Field("MusicDropperImage", MusicDropperImage);
    d.Field("WoodImage", WoodImage);
    d.Field("RealBananaImage", RealBananaImage);
    d.Field("AKnifeImage", AKnifeImage);
    d.Field("AGunImage", AGunImage);
    d.Field("BombImage", BombImage);
    d.Field("PressedIThink", PressedIThink);
    d.Field("Anim", Anim);

    // Buttons are bound to these by name: the menu builder passes strings such as "Rechanger" to
    // AddAction, and the tabs and catalogue rows supply theirs as data. Renaming an action
    // therefore means changing those strings too, and the compiler won't point out a mismatch.
    d.Action("MenuPanelOpen", this, &UIStuff::MenuPanelOpen);
    d.Action("UnMenuPanel", this, &UIStuff::UnMenuPanel);
    d.Action("LivesPanelOpen", this, &UIStuff::LivesPanelOpen);
    d.Action("GunsPanelOpen", this, &UIStuff::GunsPanelOpen);
    d.Action("KnifePanelOpen", this, &UIStuff::KnifePanelOpen);
    d.Action("ClothPanelOpen", this, &UIStuff::ClothPanelOpen);
    d.Action("StuffPanelOpen", this, &UIStuff::StuffPanelOpen);
    d.Action("CarsPanelOpen", this, &UIStuff::CarsPanelOpen);
    d.Action("ActivateButton", this, &UIStuff::ActivateButton);
    d.Action("BananaHuman", this, &UIStuff::BananaHuman);
    d.Action("GunnoObj", this, &UIStuff::GunnoObj);
    d.Action("CarBoi", this, &UIStuff::CarBoi);
    d.Action("VanBoi", this, &UIStuff::VanBoi);
    d.Action("Woodd", this, &UIStuff::Woodd);
    d.Action("Knofe", this, &UIStuff::Knofe);
    d.Action("Bamb", this, &UIStuff::Bamb);
    d.Action("Table", this, &UIStuff::Table);
    d.Action("BananaRealOne", this, &UIStuff::BananaRealOne);
    d.Action("MusicDropp", this, &UIStuff::MusicDropp);
    d.Action("BasketBalll", this, &UIStuff::BasketBalll);
    d.Action("TakeOutTheTrash", this, &UIStuff::TakeOutTheTrash);
    d.Action("Rechanger", this, &UIStuff::Rechanger);
    d.Action("Home", this, &UIStuff::Home);
}

}  // namespace fy
