// The physics layers the game names, defined once: the ragdolls' layers,
// one per ragdoll number, the ground sensors' and the bullets'. The game's
// project settings declare them to the engine; the ragdolls and the weapons
// put their bodies on them.
#pragma once

namespace fy {

// One per ragdoll number ("Player", "Player1" .. "Player7").
inline constexpr int kRagdollLayerCount = 8;
inline constexpr const char* kRagdollLayers[kRagdollLayerCount] = {
    "Player", "Player1", "Player2", "Player3", "Player4", "Player5", "Player6", "Player7"};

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
