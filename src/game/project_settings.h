// The game's project settings, handed to every engine the game makes: the
// command line's, the tests' and the benchmarks'.
#pragma once

#include "platform/core/project_settings.h"

namespace fy {

// The engine's own layers, then one layer per ragdoll number ("Player",
// "Player1" .. "Player7"); each ragdoll layer ignores itself, so that a
// figure's limbs pass through each other while two figures collide. Then the
// layer of the ragdolls' ground sensors, which touches neither a ragdoll nor
// another sensor, and last the bullets' layer, which ignores itself.
// Gravity (0, -9.81), a 0.02 s step, 8 velocity and 3 position iterations.
ProjectSettings GameProjectSettings();

// The number of ragdoll layers, one per ragdoll number.
inline constexpr int kRagdollLayers = 8;

// The layer of the ragdolls' ground sensors.
inline constexpr const char* kGroundSensorLayer = "GroundSensor";

// The layer of the guns' bullets, which ignores itself: bullets pass through
// each other and meet everything else (walls, floor, props, ragdolls, ground
// sensors), and blasts still find them. Colliding, the 300 bullets that 50
// guns keep alive heap up and a blast throws a heap about at once: Box2D
// stretches a fast body's box over four steps of its travel, pairs every
// bullet of the heap with every other and walks a body's pairs for each pair
// it adds, which made 25 ms steps of tiny dots no player sees strike each
// other.
inline constexpr const char* kBulletLayer = "Bullets";

}  // namespace fy
