// A small sandbox for the spawn menu's tests: the controller, "Res" with its
// transition, the container, a spawn point beneath a camera, the seven
// panels, the ten pictures and one tiny template per spawnable thing. Each
// template root is turned and scaled by its recipe, so tests can tell the
// controller's scale and rotation from the template's own.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/anim/animator.h"
#include "platform/core/engine_all.h"
#include "sandbox/spawn/ui_stuff.h"
#include "shell/transition_curtain.h"
#include "support/game_config.h"

namespace fy::spawn_test {

// The defaults give a complete scene. The controller's scale and the container's position are
// deliberately not neutral, so a spawn that ignores or misapplies either gives different numbers.
struct RigOptions {
    bool res = true;       // the scene holds "Res"
    // Read only when `res` is true; without "Res" there is nothing to carry the transition.
    bool animator = true;  // "Res" carries the transition
    Vec3 controllerScale{1.5f, 1.5f, 1};
    Vec3 trashPosition{3, -1, 0};
    Vec3 trashScale{1, 1, 1};
    Vec3 cameraPosition{2, 5, -10};
};

// The template roots' own placement, which spawning must override or keep.
inline constexpr float kTemplateRotation = 30;
// The axes differ so that a swapped or uniform scale shows. Multiplied by the default controller
// scale this gives 0.75 by 1.125, which equals neither factor, so a product is told from a plain
// override.
inline const Vec3 kTemplateScale{0.5f, 0.75f, 1};

// The child "Part" keeps its default local placement, so the turn and scale it shows in the world
// come from the root alone.
inline TemplateRef Tiny(const std::string& name) {
    return MakeTemplate(name, [](GameObject& root) {
        root.transform().SetLocalRotation(kTemplateRotation);
        root.transform().SetLocalScale(kTemplateScale);
        root.scene().CreateObject("Part", &root.transform());
    });
}

// `ui` points at a component owned by the loaded scene, so it is valid only while that scene
// lives. The constructor fills it through Build before the first tick.
struct Rig {
    Engine engine{test::GameConfig()};
    UIStuff* ui = nullptr;

    explicit Rig(RigOptions o = {}) {
        engine.LoadSceneNow("Sandbox", [&](Scene& s) { Build(s, o); });
        engine.Tick();  // start-up
    }

    Scene& scene() { return *engine.scene(); }
    Transform& trash() { return *ui->Trash; }
    GameObject* Find(const std::string& name) { return scene().Find(name); }
    // Lists direct children of the container only, so a spawned thing counts once and its "Part"
    // not at all. The list is a snapshot: take it again after anything is spawned or destroyed.
    std::vector<GameObject*> Spawned() {
        std::vector<GameObject*> out;
        for (Transform* t : trash().Children()) out.push_back(&t->gameObject());
        return out;
    }
    // For an unknown action the assertion leaves this function only: the failure is recorded,
    // nothing is called, and the test itself runs on.
    void Press(const std::string& action) {
        auto call = FindAction(*ui, action);
        ASSERT_TRUE(call) << action;
        call();
    }
    // The small margin keeps float rounding from costing an extra frame: with a target of 0.1, a
    // clock at 0.09999 already counts as there. Zero or negative seconds run no frame.
    void RunSeconds(float seconds) {
        float until = engine.time() + seconds;
        while (engine.time() + 1e-4f < until) engine.Tick();
    }

private:
    // All of the controller's references are set here, before the constructor's tick, so its
    // start-up already finds them in place.
    void Build(Scene& s, const RigOptions& o) {
        if (o.res) {
            GameObject& res = s.CreateObject("Res");
            if (o.animator) BuildTransitionCurtain(res);
        }
        GameObject& cam = s.CreateObject("Main Camera");
        cam.tag = "MainCamera";
        cam.transform().SetLocalPosition(o.cameraPosition);
        cam.AddComponent<Camera>();
        GameObject& camPos = s.CreateObject("CamPos", &cam.transform());
        // Cancels the camera's default depth: (2, 5, -10) plus (0, 0, 10) puts the spawn point at
        // (2, 5, 0) in the world.
        camPos.transform().SetLocalPosition({0, 0, 10});

        GameObject& trashObj = s.CreateObject("Trash");
        trashObj.transform().SetLocalPosition(o.trashPosition);
        trashObj.transform().SetLocalScale(o.trashScale);

        GameObject& controller = s.CreateObject("Controller");
        controller.transform().SetLocalScale(o.controllerScale);
        ui = &controller.AddComponent<UIStuff>();
        ui->Trash = &trashObj.transform();
        ui->CamPos = &camPos.transform();

        // Each template carries the name of the field that holds it, so a button wired to the
        // wrong field shows in the spawned object's name.
        ui->BasketBall = Tiny("BasketBall");
        ui->MusicDropper = Tiny("MusicDropper");
        ui->Wood = Tiny("Wood");
        ui->RealBanana = Tiny("RealBanana");
        ui->CarBoii = Tiny("CarBoii");
        ui->VanBoii = Tiny("VanBoii");
        ui->RagdollBananaright = Tiny("RagdollBananaright");
        ui->RagdollBananaleft = Tiny("RagdollBananaleft");
        ui->Tables = Tiny("Tables");
        ui->RealGunR = Tiny("RealGunR");
        ui->RealGunL = Tiny("RealGunL");
        ui->Bombs = Tiny("Bombs");
        ui->Knifes = Tiny("Knifes");

        ui->MenuPanel = &s.CreateObject("MenuPanel");
        ui->MenuPanel->SetActive(false);
        // These are pointers to the controller's own fields, so the loop below fills the fields
        // themselves. Panels and names pair by index and must keep the same order and length.
        Ref<GameObject>* panels[] = {&ui->Lives, &ui->Guns,  &ui->Knife,
                                     &ui->Cloth, &ui->Stuff, &ui->Cars};
        const char* names[] = {"Lives", "Guns", "Knife", "Cloth", "Stuff", "Cars"};
        // Only "Lives", at index 0, is switched on; the other five start off, beneath a menu that
        // is itself closed.
        for (int k = 0; k < 6; ++k) {
            *panels[k] = &s.CreateObject(names[k], &ui->MenuPanel->transform());
            (*panels[k])->SetActive(k == 0);
        }
        Ref<Transform>* pictures[] = {&ui->AKnifeImage,
                                      &ui->AGunImage,
                                      &ui->BombImage,
                                      &ui->BananaHumanPic,
                                      &ui->Car1,
                                      &ui->Car2,
                                      &ui->WoodImage,
                                      &ui->BasketBallImage,
                                      &ui->MusicDropperImage,
                                      &ui->RealBananaImage};
        const char* pictureNames[] = {
            "AKnifeImage", "AGunImage", "BombImage",       "BananaHumanPic",    "Car1",
            "Car2",        "WoodImage", "BasketBallImage", "MusicDropperImage", "RealBananaImage"};
        // The bound must match both arrays above, which pair by index as the panels do. The
        // pictures are root objects outside the menu, so closing the menu leaves them active.
        for (int k = 0; k < 10; ++k) *pictures[k] = &s.CreateObject(pictureNames[k]).transform();
    }
};

}  // namespace fy::spawn_test
