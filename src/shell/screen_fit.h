// ScreenFit: keeps a canvas's layout readable whichever way the screen is
// held. The short side of the reference resolution the canvas was built
// with spans the screen's short side: in landscape the canvas scales with
// the screen's height, in portrait with its width, so the menu is the same
// size either way and gains room along the long side.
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

    Vec2 designedFor_{};  // the scaler's reference resolution as built
    bool designed_ = false;
};

}  // namespace fy
