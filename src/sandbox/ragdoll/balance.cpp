// The ragdoll controller's start-up, physics step, root contacts and death
// sound.
#include "sandbox/ragdoll/balance.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/physics.h"
#include "sandbox/spawn/ui_stuff.h"

namespace fy {

Ref<Balance> Balance::instance;

const char* const Balance::kLayers[kLayerCount] = {"Player",  "Player1", "Player2", "Player3",
                                                   "Player4", "Player5", "Player6", "Player7"};

void Balance::Start() {
    once = 1;
    instance = this;
    velocitynum = kFreeThreshold;
    // A ragdoll outside the sandbox (a test yard, a backdrop) finds no spawn
    // menu and is number 0, as one placed in the scene before any spawn.
    const UIStuff* ui = UIStuff::instance.get();
    instantiatenumber = ui ? ui->amount : 0;
    playerhealth = 100;
    for (const char* name : kLayers) LayerNames.emplace_back(name);

    reported_.assign(rigid.size(), 0);
    if (rigid.empty()) {
        LogLine(LogLevel::Error) << gameObject().name << ": the ragdoll has no parts";
        return;
    }
    for (size_t k = 0; k < rigid.size(); ++k)
        if (!rigid[k]) ReportMissingPart(k);
}

int Balance::Layer() {
    const int count = static_cast<int>(LayerNames.size());
    if (layerKnown_ && layerFor_ == instantiatenumber) return layer_;
    layerKnown_ = true;
    layerFor_ = instantiatenumber;
    layer_ = -1;
    if (count == 0) return layer_;
    const int index = std::clamp(instantiatenumber, 0, count - 1);
    const std::string& name = LayerNames[static_cast<size_t>(index)];
    if (index != instantiatenumber)
        LogLine(LogLevel::Warning) << gameObject().name << ": ragdoll number " << instantiatenumber
                                   << " has no layer; it takes \"" << name << "\"";
    layer_ = Layers::NameToLayer(name);
    if (layer_ < 0)
        LogLine(LogLevel::Error) << gameObject().name << ": no physics layer named \"" << name
                                 << "\" for ragdoll number " << instantiatenumber;
    return layer_;
}

void Balance::ReportMissingPart(size_t index) {
    if (reported_.size() < rigid.size()) reported_.resize(rigid.size(), 0);
    if (reported_[index]) return;
    reported_[index] = 1;
    // Never filled, or filled and destroyed since.
    const bool gone = !rigid[index].id().IsNull();
    LogLine(LogLevel::Error) << gameObject().name << ": ragdoll part " << static_cast<int>(index)
                             << (gone ? " is gone" : " is missing")
                             << "; the ragdoll goes on without it";
}

void Balance::FixedUpdate() {
    if (once == 1 && broisdeadlol) {
        force = 0;
        RandomSound();
        once = 2;
    }

    if (const int layer = Layer(); layer >= 0) {
        gameObject().SetLayer(layer);
        for (const Ref<Rigidbody2D>& part : rigid)
            if (Rigidbody2D* body = part.get()) body->gameObject().SetLayer(layer);
    }

    LogLine(LogLevel::Info) << instantiatenumber;

    const float dt = engine().fixedDeltaTime();
    const float t = mathf::Clamp01(force * dt);
    const float cap = std::max(dragSpeed, 0.f);
    for (size_t k = 0; k < rigid.size(); ++k) {
        Rigidbody2D* body = rigid[k].get();
        if (!body) {
            ReportMissingPart(k);
            continue;
        }
        Vec2 v = body->velocity();
        float speed = v.Magnitude();
        LogLine(LogLevel::Info) << speed << " dikes";
        if (speed > cap) {
            body->SetVelocity(speed > 0 ? v * (cap / speed) : Vec2{});
            // The capped length is the cap itself, not its rounding.
            speed = cap;
        }
        // Toward `Rotation` the shorter way round: d in (-180, 180]. With no
        // strength the part is left to its own spin: a move to where it is
        // would hold it there for the step.
        if (t > 0) {
            const float a = body->rotation();
            float d = mathf::Repeat360(Rotation - a);
            if (d > 180) d -= 360;
            body->MoveRotation(a + d * t);
        }
        if (speed > static_cast<float>(velocitynum)) {
            LogLine(LogLevel::Info) << playerhealth;
            playerhealth -= kDamagePerStep;
        }
        if (speed > kFastPart)
            rose = 1;
        else if (speed < kFastPart)
            rose = 2;
    }

    if (playerhealth <= 0) {
        force = 0;
        broisdeadlol = true;
    } else if (playerhealth >= 100) {
        broisdeadlol = false;
    }
}

void Balance::OnCollisionEnter(const Collision& collision) {
    velocitynum = kTouchThreshold;
    if (const GameObject* other = collision.gameObject.get(); other && other->tag == "Object")
        velocitynum = kObjectThreshold;
}

void Balance::OnCollisionExit(const Collision&) {
    velocitynum = kFreeThreshold;
}

void Balance::RandomSound() {
    if (!Audiooo) return;
    scene().Instantiate(*Audiooo);
}

void Balance::Describe(Describer& d) {
    d.Field("LayerNames", LayerNames);
    d.Field("instantiatenumber", instantiatenumber);
    d.Field("instance", instance);
    d.Field("Rotation", Rotation);
    d.Field("rigid", rigid);
    d.Field("playerhealth", playerhealth);
    d.Field("broisdeadlol", broisdeadlol);
    d.Field("velocitynum", velocitynum);
    d.Field("dragSpeed", dragSpeed);
    d.Field("force", force);
    d.Field("rose", rose);
    d.Field("once", once);
    d.Field("Audiooo", Audiooo);
    d.Action("RandomSound", this, &Balance::RandomSound);
}

}  // namespace fy
