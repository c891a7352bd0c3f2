// Grenade: goes off once, 2.9 s after it starts: its explosion effect (gone
// five seconds later) and sound, then the blast that pushes every body near
// it away. It hurts no ragdoll by itself; the push is what hurts. Afterwards
// it lies in the scene as an inert body. Removed before its time, it never
// goes off.
#pragma once

#include "platform/core/component.h"
#include "platform/core/sequence.h"
#include "platform/core/template.h"

namespace fy {

class Grenade : public Behaviour {
public:
    FY_COMPONENT(Grenade)

    static constexpr float kFuse = 2.9f;        // seconds from start to the blast
    static constexpr float kEffectLife = 5.0f;  // seconds the explosion effect stays

    // Fields in declaration order, all set per scene.
    float power = 0;        // blast: impulse per unit of distance from the centre
    TemplateRef Aud;        // explosion sound object
    float radius = 0;       // blast radius, units
    TemplateRef Particlee;  // explosion effect

    void Start() override;
    void Describe(Describer& d) override;
    // The fuse's seconds left ("fuseLeft") and whether it has gone off
    // ("spent"), for a snapshot; written before Start, they set the fuse a
    // restored grenade burns.
    void DescribeState(Describer& d) override;

    // Pushes every body within `radius` of the grenade away from it.
    void Explode();

private:
    Sequence Wtf();
    bool reported_ = false;  // the one error line about an unsound blast is written
    double due_ = -1;        // game time of the blast; < 0 before Start
    double left_ = -1;       // a restored fuse's seconds left; < 0: a whole fuse
    bool spent_ = false;     // gone off
};

}  // namespace fy
