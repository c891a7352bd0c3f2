// Bullet: lives three seconds, bouncing off whatever is not a ragdoll part.
// The first contact with a part tagged "Player" sets it off: it blasts
// everything near it away, sounds, leaves the struck ragdoll open to speed
// damage (threshold 5), marks the part with blood and is gone at the end of
// that frame. Contacts with several parts that begin in one physics step
// each do all of that.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/template.h"

namespace fy {

class Bullet : public Behaviour {
public:
    FY_COMPONENT(Bullet)

    static constexpr float kLifetime = 3.f;     // seconds after start
    static constexpr int kStruckThreshold = 5;  // the struck ragdoll's damage threshold, units/s

    // Fields in declaration order, as the dump lists them.
    float power = 15;       // blast: impulse per unit of distance from the centre
    float radius = 10;      // blast radius, units
    Ref<GameObject> Thing;  // the part struck last
    TemplateRef Aud;        // impact sound object
    TemplateRef Blood;      // blood mark left on the struck part

    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;
    void Describe(Describer& d) override;

    // Pushes every body within `radius` of the bullet away from it.
    void Explode();

private:
    bool reported_ = false;  // the one error line about an unsound blast is written
};

}  // namespace fy
