// ScreenFit: keeps a canvas's layout readable whichever way the screen is
// held. In landscape the canvas scales with the screen's height, in portrait
// with its width, so the menu keeps its reference size along the short side
// and gains room along the long one.
#pragma once

#include "platform/core/component.h"

namespace fy {

class ScreenFit : public Behaviour {
public:
    FY_COMPONENT(ScreenFit)

    void Awake() override { Apply(); }
    void Update() override { Apply(); }
    void Describe(Describer& d) override;

private:
    void Apply();
};

}  // namespace fy
