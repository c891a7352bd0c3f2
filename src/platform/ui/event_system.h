// The interface's event system: ray casts against interface elements, the
// pointer-over-interface test, and the routing of mouse and finger presses
// to buttons and other controls. It routes in the engine's interface input
// stage, after the views above the game took theirs and before the
// behaviours' per-frame step, so a click's actions run in the same frame as
// the release.
#pragma once

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/engine.h"
#include "platform/ui/pointer.h"

namespace fy {

class Graphic;

class EventSystem : public Subsystem {
public:
    explicit EventSystem(Engine& engine);

    // The event system of the engine whose frame is running; null when the
    // interface is not installed.
    static EventSystem* Current();

    // Every interface element (a Graphic that is a ray cast target, enabled,
    // on an active object beneath an active canvas) whose shape as drawn
    // contains the point, front to back (the front one is drawn last).
    std::vector<GameObject*> RaycastAll(Vec2 screenPoint) const;
    std::vector<Graphic*> RaycastGraphics(Vec2 screenPoint) const;
    // Whether the pointer is over an element: the first touch while fingers
    // are down (touch screens), else the mouse when one is present.
    bool IsPointerOverUI() const;
    bool IsPointerOverUI(Vec2 screenPoint) const { return !RaycastGraphics(screenPoint).empty(); }

    // Interface elements in drawing order (back to front).
    void CollectGraphics(std::vector<Graphic*>& out) const;

    // The sound of a click of every button that has none of its own, which
    // the game hands over at start-up; none, silent.
    void SetClickSound(AudioClipRef clip) { clickSound_ = std::move(clip); }
    const AudioClipRef& clickSound() const { return clickSound_; }

    // Every Graphic of the scene, kept as they wake and go: the ray casts
    // test these, not every object of the scene.
    void Register(Graphic& g);
    void Unregister(Graphic& g);
    size_t registeredGraphics() const { return graphics_.size(); }

    InputStage inputStage() const override { return InputStage::Interface; }
    void TakeInput(InputSnapshot& in) override;
    void OnSceneLoaded(Scene& scene) override;
    void OnSceneUnloading(Scene& scene) override;

private:
    struct Pointer {
        int id;
        Ref<GameObject> owner;
        PointerHandler* handler = nullptr;
        Vec2 pressPosition;
        Vec2 lastPosition;
    };
    void Press(int id, Vec2 at);
    void Drag(int id, Vec2 at);
    void Release(int id, Vec2 at, bool cancelled);
    Pointer* Find(int id);
    PointerHandler* HandlerAt(Vec2 at, GameObject** ownerOut) const;

    Engine& engine_;
    std::vector<Pointer> pointers_;
    std::vector<Graphic*> graphics_;  // unordered; a ray cast orders its hits
    mutable std::vector<Graphic*> scratch_;
    AudioClipRef clickSound_;
};

// Adds the event system and sets engine.hooks.findButton (the first active
// object of that name with a Button: its centre on screen) and
// engine.hooks.screenRect (an element's rectangle on screen, for the dump).
void InstallInterface(Engine& engine);

}  // namespace fy
