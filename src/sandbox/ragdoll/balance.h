// Balance: the ragdoll's controller, on its root object (the chest). Every
// physics step it caps each part's speed, turns each part toward `Rotation`
// with the strength `force`, keeps the root and the parts on the ragdoll's
// own layer, takes health for parts faster than the damage threshold and
// decides death, after which the death sound plays once.
#pragma once

#include <string>
#include <vector>

#include "common/layers.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/template.h"

namespace fy {

class Rigidbody2D;

class Balance : public Behaviour {
public:
    FY_COMPONENT(Balance)

    // The ragdoll controller that started last. Never cleared: it reads
    // absent once its ragdoll is gone.
    static Ref<Balance> instance;

    // Fields in declaration order, as the dump lists them.
    std::vector<std::string> LayerNames;  // start-up appends the eight ragdoll layers
    int instantiatenumber = 0;            // this ragdoll's number, 0..7: picks its layer
    float Rotation = 0;                   // degrees: the upright target of every part
    std::vector<Ref<Rigidbody2D>> rigid;  // the parts, in the order they are walked
    int playerhealth = 100;
    bool broisdeadlol = false;  // dead
    int velocitynum = 0;        // damage threshold, units/s; 200 from start-up
    float dragSpeed = 20;       // speed cap of every part, units/s
    float force = 0;            // upright strength, per second
    int rose = 0;               // 1: the last part tested was faster than 100; 2: slower
    int once = 0;               // death-sound latch: 1 armed, 2 spent
    TemplateRef Audiooo;        // the death sound object

    // The eight ragdoll layers, by ragdoll number.
    // The game's ragdoll layers, one per ragdoll number.
    static constexpr int kLayerCount = kRagdollLayerCount;
    static constexpr const auto& kLayers = kRagdollLayers;
    // Thresholds a contact of the root sets: any contact, one with a thing
    // tagged "Object", and the end of a contact.
    static constexpr int kTouchThreshold = 65;
    static constexpr int kObjectThreshold = 30;
    static constexpr int kFreeThreshold = 200;
    static constexpr int kDamagePerStep = 10;  // health a part over the threshold costs
    static constexpr float kFastPart = 100;    // units/s: the fast-part flag's line
    // Degrees a wound limb turns at most in one physics step on its way out.
    static constexpr float kUnwindPerStep = 30;

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;
    void Describe(Describer& d) override;

    // Spawns one death sound object.
    void RandomSound();

private:
    // The layer of ragdoll number `instantiatenumber`: a number outside the
    // list takes the nearest entry (one warning line per number), a name that
    // is no physics layer gives -1 (one error line).
    int Layer();
    // Fills turn_: each part's way to `Rotation` this step (see the source).
    void PlanTurning();
    // One error line per part entry that was never filled or has gone.
    void ReportMissingPart(size_t index);

    int layer_ = -1;
    int layerFor_ = 0;
    bool layerKnown_ = false;
    std::vector<char> reported_;  // per `rigid` entry: its error line is written
    std::vector<float> turn_;     // per `rigid` entry: its way to upright this step, degrees
    std::vector<char> wound_;     // per `rigid` entry: it goes the longer way, out of a winding
};

}  // namespace fy
