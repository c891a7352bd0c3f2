// How a frozen thing looks: every shape of it blended toward a pale ice
// blue, with a thin frosty rim. Shown and taken off by the thing's frozen
// state (its Frozen component's wake and end); the renderer does the rest.
#pragma once

#include "platform/view/draw_tint.h"

namespace fy {

class GameObject;

// The tint of ice over a thing.
DrawTint FrozenTint();

// Puts the tint on `thing` and everything beneath it, or takes it off.
void ShowFrozen(GameObject& thing);
void HideFrozen(GameObject& thing);

}  // namespace fy
