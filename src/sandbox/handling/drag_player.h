// Temporary stand-in for the drag controller's interface that the joystick
// aiming reads: the class-wide slot and the name of the last gun picked. The
// real drag controller replaces this file.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fy {

class DragPlayer : public Behaviour {
public:
    FY_COMPONENT(DragPlayer)
    static Ref<DragPlayer> instance;
    std::string thinggg;
    void Describe(Describer& d) override { d.Field("thinggg", thinggg); }
};

}  // namespace fy
