// DragPlayer: the player's hand in the sandbox, on the camera's object. A
// press on any body ties it to the drag anchor "Drag2D" through the anchor's
// wheel joint (the drag joint), and every frame of the hold moves the anchor
// to the pointer; the release disables the joint and leaves the body to fly
// on. The body's tag adds a reaction to the pick: a gun shows the on-screen
// joystick and stops turning, a ragdoll limb sets its ragdoll's upright
// strength, a car sets the spawn menu's flag, a wall hands the press back to
// the camera. While a body is held the camera controller is told to keep
// still through `ZoomPan.instance.shouldidrag`.
//
// While the world is paused no physics step runs and the joint pulls
// nothing, so the hand moves what it holds itself: the whole spawned thing
// (the child of "Trash" that holds the body, or the body alone outside
// Trash) goes rigidly with the pointer's travel, its bodies at rest, and
// the world goes on from there when time runs again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fy {

class AudioSource;
class Camera;
class Rigidbody2D;
class WheelJoint2D;

class DragPlayer : public Behaviour {
public:
    FY_COMPONENT(DragPlayer)

    // The drag controller that started last; never cleared.
    static Ref<DragPlayer> instance;

    // The name of the drag anchor's scene object.
    static constexpr const char* kAnchorName = "Drag2D";

    // Fields in declaration order; every one starts at its zero value.
    Ref<GameObject> ButtonActivate;    // hidden by every release; never shown here
    bool brodraglol = false;           // a ragdoll is being dragged (the ground sensor reads it)
    bool isdragging = false;           // a body is held
    std::vector<AudioClipRef> sounds;  // what RandomSound picks from
    Ref<GameObject> Joustick;          // the on-screen joystick, shown while a gun is held
    bool realdrag = false;             // a hold step ran since the pick
    bool lal = false;                  // a gun is held with its rotation frozen
    std::string thinggg;               // name of the gun picked last; never cleared
    AudioClipRef grabSound, releaseSound;  // played at each pick and release; left out of the dump

    void Start() override;
    void Update() override;
    void Describe(Describer& d) override;

    // Plays one of `sounds`, chosen uniformly, once on the own audio source.
    void RandomSound();

    // True while the hand moves what it holds itself instead of through
    // the drag joint: the one place that says when (while paused, and for
    // a frozen thing).
    bool MovesDirectly() const;
    // Lets go of what is held as a release does and picks nothing more
    // until the pointer of this press is up; the body it held, or null.
    // The caller stills what hangs on it (it knows the whole thing), so it
    // is left where it is rather than flung. The menu on a thing calls it
    // as it opens.
    Rigidbody2D* LetGo();

private:
    // What the frame's pointer does, in the terms of the three steps: each
    // step also needs `isdragging` in the right state.
    struct Pointer {
        Vec2 position;
        bool pick;     // the press that may pick
        bool hold;     // the press goes on
        bool release;  // the press ends
    };
    void ForPc();
    void ForAndroid();
    bool IsMouseOverUI() const;
    void HandleFrame(const Pointer& p);
    void Pick(Vec2 screenPoint);
    void TagReaction(GameObject& bodyObject, GameObject& colliderObject);
    void Hold();
    void MoveDirectly();
    void Release();

    Vec3 inputpos{};
    bool rigiddetect = false;  // attached since the last release; nobody reads it
    Ref<WheelJoint2D> dragger;
    Ref<AudioSource> audioSource;
    bool checkedCameraController_ = false;
    Ref<Rigidbody2D> held_;  // the body picked, for the direct move
    Vec3 lastPointer_{};     // the pointer's world point at the last frame of the hold
    // A press that LetGo ended: it picks nothing until the pointer is up.
    bool pressSpent_ = false;
    uint64_t spentFrame_ = 0;
    void EndSpentPress();
};

}  // namespace fy
