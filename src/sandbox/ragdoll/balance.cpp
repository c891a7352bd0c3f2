// The ragdoll controller's start-up, physics step, root contacts and death
// sound.
#include "sandbox/ragdoll/balance.h"

#include <algorithm>
#include <cmath>

#include "common/layers.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/physics.h"
#include "sandbox/spawn/ui_stuff.h"

namespace fy {

Ref<Balance> Balance::instance;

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
    // With no strength the parts are left to their own spin: a move to where
    // a part is would hold it there for the step.
    if (t > 0) PlanTurning();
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
        if (t > 0) {
            float move = turn_[k] * t;
            // A wound limb unwinds in steps short enough to be turns, not
            // jumps that would fling what it is joined to.
            if (wound_[k]) move = std::clamp(move, -kUnwindPerStep, kUnwindPerStep);
            body->MoveRotation(body->rotation() + move);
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

// Each part's way to `Rotation`, degrees: the shorter way round, d in
// (-180, 180]. Parts are turned one by one, so the shorter ways of a limb and
// of the part it hangs on can go opposite ways round (the chest upside down,
// an arm just past the half turn): followed, they would end the limb a whole
// turn past its hinge's limits against the body, wound, and keep it there
// with the hinge pulling back, an arm stuck over the head. Such a limb goes
// the way that brings it upright inside its limits instead, and so does a
// limb already wound (pulled through its limit by a hand). Parts come in
// `rigid` order, a limb after the part it hangs on, so that part's way is
// settled first; a limb whose shorter way ends inside its limits, and every
// part with no limited hinge, turns the shorter way.
void Balance::PlanTurning() {
    turn_.assign(rigid.size(), 0.f);
    wound_.assign(rigid.size(), 0);
    for (size_t k = 0; k < rigid.size(); ++k) {
        const Rigidbody2D* body = rigid[k].get();
        if (!body) continue;
        float d = mathf::Repeat360(Rotation - body->rotation());
        if (d > 180) d -= 360;
        turn_[k] = d;
    }
    for (size_t k = 0; k < rigid.size(); ++k) {
        const Rigidbody2D* body = rigid[k].get();
        const HingeJoint2D* hinge = body ? body->GetComponent<HingeJoint2D>() : nullptr;
        float lower = 0, upper = 0;
        if (!hinge || !hinge->JointLimits(lower, upper)) continue;
        // What it hangs on turns by its own way if it is a part, else not at all.
        float parentTurn = 0;
        if (const Rigidbody2D* parent = hinge->connectedBody())
            for (size_t j = 0; j < rigid.size(); ++j)
                if (rigid[j].get() == parent) {
                    parentTurn = turn_[j];
                    break;
                }
        // The hinge's angle once both have turned all of their ways.
        const float upright = hinge->jointAngle() + turn_[k] - parentTurn;
        if (upright >= lower && upright <= upper) continue;
        // Whole turns that bring it inside; none when no upright pose of the
        // limb lies inside its limits, which then leave it as it is.
        const float fewest = std::ceil((lower - upright) / 360);
        const float most = std::floor((upper - upright) / 360);
        if (fewest > most) continue;
        turn_[k] += 360 * std::clamp(0.f, fewest, most);
        wound_[k] = 1;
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
