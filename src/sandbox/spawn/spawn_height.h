// SpawnHeight: places the spawn point, a child of the sandbox camera, for
// the screen's shape. On a wide screen it rides `rise` above the middle of
// the view. On a tall one the fitted view stands much higher than the yard
// is deep and its middle is up in the sky, so a thing spawned there would
// fall a long way: there the point rides where the camera's fit puts the
// world height `tallHeight` above the fit's ground line, low in the view,
// and things drop a short way onto the ground. The point is placed when the
// scene wakes and whenever the screen changes shape; between, it keeps its
// place in the view as the player pans and zooms, except that on a tall
// screen it never sinks below `tallHeight` over the ground line: a view the
// player lowered (or one kept from a landscape screen, 4 units lower than a
// tall fit) would otherwise put it in the ground.
#pragma once

#include "platform/core/component.h"

namespace fy {

class SpawnHeight : public Behaviour {
public:
    FY_COMPONENT(SpawnHeight)

    float rise = 2;          // world units above the middle of a wide view
    float tallHeight = 4.5f;  // world units above the ground line of a fitted tall view

    void Awake() override { Place(); }
    void Update() override;
    void LateUpdate() override;
    void Describe(Describer& d) override;

    // The point's height above the middle of the view for this screen
    // (`rise` with no fitted camera above it).
    float RiseForScreen() const;

private:
    void Place();

    int width_ = 0, height_ = 0;  // the screen it was last placed for
};

}  // namespace fy
