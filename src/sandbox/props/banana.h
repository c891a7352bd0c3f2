// Banana: the breakable prop. A ragdoll part striking it fast gets a blood
// mark that travels with it; the prop sounds once, bursts into bits and is
// gone a moment later. A slower strike only frees the newest ragdoll's
// damage threshold.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/template.h"

namespace fy {

class Banana : public Behaviour {
public:
    FY_COMPONENT(Banana)

    TemplateRef Blood;           // the mark left on the striking part
    Ref<GameObject> Thing;       // the striking part of the latest burst
    TemplateRef Auido;           // the burst's sound object, spawned once
    bool lol = false;            // the sound object has been spawned
    TemplateRef BananaParticle;  // the burst's bits

    static constexpr float kBurstSpeed = 65;      // units/s a striking body must exceed
    static constexpr float kParticleLife = 0.3f;  // seconds the bits' object lives
    static constexpr float kRemoveDelay = 0.05f;  // seconds from a burst to the prop's end
    static constexpr int kStruckThreshold = 65;   // the striking ragdoll's new threshold
    static constexpr int kSlowStrikeThreshold = 200;

    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;
    void Describe(Describer& d) override;
};

}  // namespace fy
