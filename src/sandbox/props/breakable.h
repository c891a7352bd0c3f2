// Breakable: a prop that bursts into pieces when it strikes, or is struck,
// hard enough (the crate and the barrel). The pieces fly apart from where it
// stood, beneath the prop's own parent, so a clear takes them along, and
// each clears itself a few seconds later; the prop is gone the same frame.
// StrikeBlast: the same strike sets it off as a blast instead (the powder
// keg): the bomb's effect, sound and push, then it is gone.
#pragma once

#include "platform/core/component.h"
#include "platform/core/template.h"

namespace fy {

class Breakable : public Behaviour {
public:
    FY_COMPONENT(Breakable)

    // Fields in declaration order, as the dump lists them.
    float breakSpeed = 14;  // units/s the two bodies must meet faster than
    TemplateRef pieces;     // what it bursts into
    int pieceCount = 4;
    float scatter = 3;  // units/s the pieces fly apart with
    TemplateRef burstSound;  // the burst's sound object
    bool broken = false;

    void OnCollisionEnter(const Collision& collision) override;
    void Describe(Describer& d) override;
};

class StrikeBlast : public Behaviour {
public:
    FY_COMPONENT(StrikeBlast)

    float triggerSpeed = 14;  // units/s the two bodies must meet faster than
    float power = 0;          // blast: impulse per unit of distance, as the bomb's
    float radius = 0;         // units
    TemplateRef effect;       // explosion effect
    TemplateRef blastSound;   // explosion sound object
    bool blown = false;

    static constexpr float kEffectLife = 5.0f;  // seconds the effect stays

    void OnCollisionEnter(const Collision& collision) override;
    void Describe(Describer& d) override;
    // Sets it off where it is, once.
    void Blow();
};

}  // namespace fy
