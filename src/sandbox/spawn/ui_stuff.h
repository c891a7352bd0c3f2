// UIStuff: the sandbox scene's controller. It owns the spawn menu (the menu
// panel and its six category panels), spawns every kind of thing at the
// spawn point beneath the container, clears the container, toggles the side
// new things face and leads back to the main menu.
#pragma once

#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/template.h"

namespace fy {

class Animator;
class GameObject;
class Transform;

class UIStuff : public Behaviour {
public:
    FY_COMPONENT(UIStuff)

    // The controller that started last. Never cleared: it reads absent once
    // its scene has ended.
    static Ref<UIStuff> instance;

    // Fields in the order the inspector and the dump list them.
    bool instantiatelimit = false;  // set at start-up and by every ragdoll request; nobody reads it
    int amount = 0;         // ragdoll requests since start or the last clear, refused ones included
    int Rechange = 1;       // orientation the next Rechanger selects
    Ref<Transform> Trash;   // container of everything spawned
    int rescaleobj = 2;     // orientation in force: 1 or 2
    Ref<Transform> CamPos;  // spawn point (its world position)
    TemplateRef BasketBall;
    TemplateRef MusicDropper;
    TemplateRef Wood;
    TemplateRef RealBanana;
    TemplateRef CarBoii;
    TemplateRef VanBoii;
    TemplateRef RagdollBananaright;  // ragdoll of orientation 1
    TemplateRef RagdollBananaleft;   // ragdoll of orientation 2
    TemplateRef Bananan;             // kept for the scene; no action spawns it
    Ref<GameObject> MenuPanel;
    Ref<GameObject> Lives;
    TemplateRef Tables;
    Ref<GameObject> Guns;
    TemplateRef RealGunR;  // gun of orientation 2
    TemplateRef RealGunL;  // gun of orientation 1
    TemplateRef Bombs;
    Ref<GameObject> Cloth;
    Ref<GameObject> Knife;  // a category panel
    TemplateRef Knifes;
    Ref<GameObject> Stuff;
    Ref<GameObject> Cars;
    // Menu pictures that Rechanger rescales (the rectangles' transforms).
    Ref<Transform> BananaHumanPic;
    Ref<Transform> Car1;
    Ref<Transform> Car2;
    Ref<Transform> BasketBallImage;
    Ref<Transform> MusicDropperImage;
    Ref<Transform> WoodImage;
    Ref<Transform> RealBananaImage;
    Ref<Transform> AKnifeImage;
    Ref<Transform> AGunImage;
    Ref<Transform> BombImage;
    bool PressedIThink = false;  // written by the drag controller; nobody reads it
    Ref<Animator> Anim;          // transition animation of "Res"
    // Played once for each thing spawned (not for a refused ragdoll); set by
    // the scene, left out of the dump.
    AudioClipRef spawnSound;
    float spawnVolume = 0.5f;

    // The ragdoll limit: requests beyond this many since the last clear
    // spawn nothing.
    static constexpr int kRagdollLimit = 6;
    // Seconds a spawned bomb lives, counted from the press.
    static constexpr float kBombLifetime = 3.f;

    // The absolute scale Rechanger gives `picture` in `orientation` (1 or
    // 2); a field that is not one of the ten pictures gets (1, 1, 1).
    static Vec3 PictureScale(Ref<Transform> UIStuff::*picture, int orientation);

    void Start() override;
    void Describe(Describer& d) override;

    // Panels.
    void MenuPanelOpen();
    void UnMenuPanel();
    void LivesPanelOpen();
    void GunsPanelOpen();
    void KnifePanelOpen();
    void ClothPanelOpen();
    void StuffPanelOpen();
    void CarsPanelOpen();
    void ActivateButton();

    // Spawning.
    void BananaHuman();
    void GunnoObj();
    void CarBoi();
    void VanBoi();
    void Woodd();
    void Knofe();
    void Bamb();
    void Table();
    void BananaRealOne();
    void MusicDropp();
    void BasketBalll();

    // Clearing, orientation, leaving.
    void TakeOutTheTrash();
    void Rechanger();
    void Home();

    // The spawn procedures the actions share, which the catalogue's other
    // buttons use too (not actions: they take a template).
    // The family procedure: clone at the spawn point, unrotated, beneath
    // the container in orientation 1 (at the top level in 2), with this
    // object's scale, mirrored on x in `mirrorIn`, then into the container.
    GameObject* OrientedSpawn(const TemplateRef& t, int mirrorIn);
    // Clones at the spawn point at the top level, keeping the template's
    // scale, then moves the clone into the container.
    GameObject* PlainSpawn(const TemplateRef& t);

private:
    // Shows one category panel and hides the other five, in panel order;
    // stops at the first panel the scene left empty.
    void ShowCategory(int index);
    // Sets the ten pictures to the scales of `orientation`, in table order.
    void ScalePictures(int orientation);
    // The spawn sound, through the sound system (no scene object).
    void SpawnPop();
};

}  // namespace fy
