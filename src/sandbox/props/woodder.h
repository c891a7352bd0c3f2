// Woodder: the wood prop's contact handler. It measures how fast the body
// striking the plank moves and, by design, does nothing with it yet: the
// plank's hurting is the hard prop's (Object) job.
#pragma once

#include "platform/core/component.h"

namespace fy {

class Woodder : public Behaviour {
public:
    FY_COMPONENT(Woodder)

    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace fy
