// The two clocks of the engine. Game time is what the world runs on: it
// goes at the time scale and stands still while paused. Real time is the
// frames' own time, unscaled, for what the player handles (the interface,
// the camera, the transition, advertising).
#pragma once

namespace fy {

enum class Clock { Game, Real };

}  // namespace fy
