// The game's project settings, handed to every engine the game makes: the
// command line's, the tests' and the benchmarks'.
#pragma once

#include "common/layers.h"
#include "platform/core/project_settings.h"

namespace fy {

// The engine's own layers, then one layer per ragdoll number ("Player",
// "Player1" .. "Player7"); each ragdoll layer ignores itself, so that a
// figure's limbs pass through each other while two figures collide. Then the
// layer of the ragdolls' ground sensors, which touches neither a ragdoll nor
// another sensor, and last the bullets' layer, which ignores itself.
// Gravity (0, -9.81), a 0.02 s step, 8 velocity and 3 position iterations.
ProjectSettings GameProjectSettings();

}  // namespace fy
