// Knife: every contact it begins with a part tagged "Player" while moving
// faster than 20 units/s is a stab: a blood mark on the part and 20 health
// off the part's ragdoll, with the stab sound on the knife's first stab
// only. It sticks in nothing; it stays a free body that the player drags.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/template.h"

namespace fy {

class Rigidbody2D;

class Knife : public Behaviour {
public:
    FY_COMPONENT(Knife)

    static constexpr float kStabSpeed = 20;  // units/s the knife must exceed
    static constexpr int kStabDamage = 20;   // health a stab takes

    // Fields in declaration order, as the dump lists them.
    Ref<GameObject> Thing;  // the part struck by the latest stab
    TemplateRef Blood;      // blood mark left on the struck part
    Ref<Rigidbody2D> me;    // the knife's own body, taken at start
    TemplateRef Auido;      // stab sound object
    bool lol = false;       // the stab sound has been spawned

    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;
    void Describe(Describer& d) override;
};

}  // namespace fy
