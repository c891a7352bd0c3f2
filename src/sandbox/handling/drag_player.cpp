// DragPlayer: start-up, the two per-frame variants (mouse and touch), the
// pick with its tag reactions, the hold and the release.
#include "sandbox/handling/drag_player.h"

#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/physics.h"
#include "platform/ui/event_system.h"
#include "sandbox/handling/zoom_pan.h"
#include "sandbox/ragdoll/balance.h"
#include "sandbox/spawn/ui_stuff.h"
#include "sandbox/tools/frozen.h"
#include "sandbox/tools/yard_snapshot.h"

namespace fy {

Ref<DragPlayer> DragPlayer::instance;

namespace {

bool Finite(Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The rigid body of the first object of this name, or null.
Rigidbody2D* BodyNamed(Scene& scene, const std::string& name) {
    GameObject* g = scene.Find(name);
    return g ? g->GetComponent<Rigidbody2D>() : nullptr;
}

}  // namespace

void DragPlayer::Start() {
    brodraglol = true;
    lal = false;
    audioSource = GetComponent<AudioSource>();
    instance = this;
    GameObject* anchor = scene().Find(kAnchorName);
    dragger = anchor ? anchor->GetComponent<WheelJoint2D>() : nullptr;
    // A scene that leaves these out still runs; it says so once.
    if (!dragger)
        LogLine(LogLevel::Error) << gameObject().name << ": DragPlayer finds no object \""
                                 << kAnchorName << "\" with a WheelJoint2D; nothing can be dragged";
    if (!GetComponent<Camera>())
        LogLine(LogLevel::Error)
            << gameObject().name
            << ": DragPlayer has no camera on its object; nothing can be picked";
}

void DragPlayer::Update() {
    // Which camera controller the scene has is known once every behaviour
    // of the scene has started, so it is checked at the first frame.
    if (!checkedCameraController_) {
        checkedCameraController_ = true;
        if (!ZoomPan::instance)
            LogLine(LogLevel::Error) << gameObject().name
                                     << ": DragPlayer finds no ZoomPan; the camera is not held "
                                        "still while a body is dragged";
    }
    // Before any ragdoll has started there is no `rose` to show: 0 stands in.
    Balance* last = Balance::instance.get();
    LogLine(LogLevel::Info) << (last ? last->rose : 0) << " yikes";
    if (pressSpent_) EndSpentPress();
    if (engine().app().platform == Platform::Android)
        ForAndroid();
    else
        ForPc();
}

bool DragPlayer::IsMouseOverUI() const {
    const EventSystem* events = EventSystem::Current();
    return events && events->IsPointerOverUI(engine().input().mousePosition);
}

void DragPlayer::ForPc() {
    if (IsMouseOverUI()) return;
    const InputSnapshot& in = engine().input();
    HandleFrame({in.mousePosition, in.GetMouseButtonDown(kMouseLeft), in.GetMouseButton(kMouseLeft),
                 in.GetMouseButtonUp(kMouseLeft)});
}

void DragPlayer::ForAndroid() {
    // Only the first finger of the engine's list drags; the others are left
    // to the interface (the joystick).
    const Touch* t = engine().input().GetTouch(0);
    if (!t) return;
    const bool moved = t->phase == TouchPhase::Moved;
    HandleFrame({t->position, moved, moved, t->phase == TouchPhase::Ended});
}

void DragPlayer::HandleFrame(const Pointer& p) {
    Balance* last = Balance::instance.get();
    if (last && last->broisdeadlol) last->force = 0;
    if (last && last->rose == 1) brodraglol = false;
    if (ZoomPan* zoom = ZoomPan::instance.get())
        LogLine(LogLevel::Info) << (zoom->shouldidrag ? "True" : "False");
    // A pointer position that is not a number never reaches the physics:
    // such a frame neither picks nor moves the anchor.
    const bool usable = Finite(p.position);
    if (usable)
        if (Camera* main = Camera::Main(scene()))
            inputpos = main->ScreenToWorldPoint({p.position.x, p.position.y, 0});
    if (p.pick && !isdragging && usable && !pressSpent_) Pick(p.position);
    if (p.hold && isdragging && usable) Hold();
    if (p.release && isdragging) Release();
}

void DragPlayer::Pick(Vec2 screenPoint) {
    Camera* own = GetComponent<Camera>();
    if (!own || !dragger) return;
    // An orthographic camera looks straight along depth: the ray reduced to
    // x and y has no direction, and the cast tests the point under the pointer.
    const Ray ray = own->ScreenPointToRay(screenPoint);
    const RaycastHit2D hit =
        Physics2D::Raycast({ray.origin.x, ray.origin.y}, {ray.direction.x, ray.direction.y});
    if (!hit || !hit.rigidbody) return;
    Rigidbody2D& body = *hit.rigidbody;
    GameObject& bodyObject = body.gameObject();
    const Vec3 grab = body.transform().InverseTransformPoint(
        own->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0}));
    held_ = &body;
    lastPointer_ = inputpos;
    dragger->SetConnectedAnchor({grab.x, grab.y});
    dragger->SetConnectedBody(&body);
    dragger->SetEnabled(true);
    rigiddetect = true;
    isdragging = true;
    if (ZoomPan* zoom = ZoomPan::instance.get()) zoom->shouldidrag = false;
    if (audioSource) audioSource->PlayOneShot(grabSound);
    TagReaction(bodyObject, hit.collider->gameObject());
}

void DragPlayer::TagReaction(GameObject& bodyObject, GameObject& colliderObject) {
    const std::string& tag = bodyObject.tag;
    if (tag == "Walls") {
        if (ZoomPan* zoom = ZoomPan::instance.get()) zoom->shouldidrag = true;
    } else if (tag == "Gun") {
        if (Joustick) Joustick->SetActive(true);
        thinggg = colliderObject.name;
        if (Rigidbody2D* gun = BodyNamed(scene(), thinggg)) {
            gun->SetFreezeRotation(true);
            lal = true;
        }
    } else if (tag == "Player") {
        LogLine(LogLevel::Info) << colliderObject.name;
        Balance* picked = colliderObject.GetComponentInParent<Balance>();
        if (picked) picked->force = 1.0f;
        brodraglol = true;
        // The death test reads the ragdoll that started last, which need
        // not be the one picked.
        Balance* last = Balance::instance.get();
        if (picked && last && last->broisdeadlol) picked->force = 0;
    } else if (tag == "Car") {
        // The wheels are not driven while the car is held.
        if (UIStuff* ui = UIStuff::instance.get()) ui->PressedIThink = true;
        LogLine(LogLevel::Info) << "Pressed";
    }
}

bool DragPlayer::MovesDirectly() const {
    if (engine().paused()) return true;
    // A frozen thing is kinematic: the joint cannot pull it, so the hand
    // carries it, and it stays frozen where it is let go.
    Rigidbody2D* body = held_.get();
    GameObject* thing = body ? ThingOf(&body->gameObject()) : nullptr;
    return thing && thing->GetComponent<Frozen>();
}

void DragPlayer::Hold() {
    realdrag = true;
    if (MovesDirectly()) MoveDirectly();
    lastPointer_ = inputpos;
    if (dragger) dragger->transform().SetPosition(inputpos);
}

void DragPlayer::MoveDirectly() {
    Rigidbody2D* body = held_.get();
    if (!body) return;
    const Vec3 travel{inputpos.x - lastPointer_.x, inputpos.y - lastPointer_.y, 0};
    // The spawned thing that holds the body: its ancestor right under
    // "Trash"; outside Trash the body goes alone.
    const Transform* trash = nullptr;
    if (UIStuff* ui = UIStuff::instance.get()) trash = ui->Trash.get();
    if (!trash)
        if (GameObject* g = scene().Find("Trash")) trash = &g->transform();
    Transform* moved = &body->transform();
    for (Transform* t = moved; trash && t; t = t->Parent())
        if (t->Parent() == trash) {
            moved = t;
            break;
        }
    if (travel.x != 0 || travel.y != 0) moved->SetPosition(moved->Position() + travel);
    // Held at rest where it is put: when time runs again it falls from
    // there rather than fly on with what it had.
    for (Rigidbody2D* rb : moved->gameObject().GetComponentsInChildren<Rigidbody2D>()) {
        rb->SetVelocity({0, 0});
        rb->SetAngularVelocity(0);
    }
    // The world's queries see it where it now stands, before any step; a
    // frozen (kinematic) thing is put there too, not swept by the next step.
    Physics2D::SyncTransforms(true);
}

void DragPlayer::Release() {
    if (lal) {
        // The gun may have gone while it was held: then there is nothing
        // to unfreeze, and the rest of the release still runs.
        if (Rigidbody2D* gun = BodyNamed(scene(), thinggg)) gun->SetFreezeRotation(false);
        lal = false;
    }
    if (Joustick) Joustick->SetActive(false);
    if (ZoomPan* zoom = ZoomPan::instance.get()) zoom->shouldidrag = true;
    rigiddetect = false;
    if (ButtonActivate) ButtonActivate->SetActive(false);
    if (UIStuff* ui = UIStuff::instance.get()) ui->PressedIThink = false;
    brodraglol = false;
    realdrag = false;
    if (dragger) dragger->SetEnabled(false);
    isdragging = false;
    if (audioSource) audioSource->PlayOneShot(releaseSound);
}

Rigidbody2D* DragPlayer::LetGo() {
    pressSpent_ = true;
    spentFrame_ = engine().frameCount();
    if (!isdragging) return nullptr;
    Rigidbody2D* held = dragger ? dragger->connectedBody() : nullptr;
    Release();
    return held;
}

void DragPlayer::EndSpentPress() {
    const InputSnapshot& in = engine().input();
    if (engine().app().platform == Platform::Android) {
        const Touch* t = in.GetTouch(0);
        if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled)
            pressSpent_ = false;
        return;
    }
    // A new press of a later frame (the button let go and pressed again in
    // one) is the player's next.
    if (!in.GetMouseButton(kMouseLeft) ||
        (in.GetMouseButtonDown(kMouseLeft) && engine().frameCount() != spentFrame_))
        pressSpent_ = false;
}

void DragPlayer::RandomSound() {
    if (!audioSource || sounds.empty()) return;
    const int k = engine().random().Range(0, static_cast<int>(sounds.size()));
    audioSource->PlayOneShot(sounds[static_cast<size_t>(k)]);
}

void DragPlayer::Describe(Describer& d) {
    d.Field("ButtonActivate", ButtonActivate);
    d.Field("brodraglol", brodraglol);
    d.Field("inputpos", inputpos);
    d.Field("rigiddetect", rigiddetect);
    d.Field("dragger", dragger);
    d.Field("isdragging", isdragging);
    d.Field("audioSource", audioSource);
    std::vector<std::string> clipNames;
    for (const AudioClipRef& c : sounds) clipNames.push_back(c ? c->name : std::string());
    d.Field("sounds", clipNames);
    d.Field("Joustick", Joustick);
    d.Field("realdrag", realdrag);
    d.Field("lal", lal);
    d.Field("thinggg", thinggg);
    d.Action("RandomSound", this, &DragPlayer::RandomSound);
}

}  // namespace fy
