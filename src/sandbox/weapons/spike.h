// Spike: a blade that stays where it is put and stabs what falls on it. A
// part tagged "Player" that meets it faster than kStabSpeed is stabbed as a
// knife stabs: a blood mark on the part and kStabDamage health off its
// ragdoll, with the stab sound on the first stab only. Unlike the knife it
// needs no speed of its own: the speed is the meeting's.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/template.h"

namespace fy {

class Spike : public Behaviour {
public:
    FY_COMPONENT(Spike)

    static constexpr float kStabSpeed = 6;  // units/s the part and the spike meet faster than
    static constexpr int kStabDamage = 20;  // health a stab takes, as a knife's

    Ref<GameObject> stabbed;  // the part struck by the latest stab
    TemplateRef blood;        // blood mark left on the struck part
    TemplateRef stabSound;    // stab sound object
    bool soundPlayed = false;  // the stab sound has been spawned

    void OnCollisionEnter(const Collision& collision) override;
    void Describe(Describer& d) override;
};

}  // namespace fy
