// How each prop looks, apart from its bodies and behaviours: whatever shows
// a prop (the sandbox's templates, the main menu's backdrop) draws it with
// these. Shapes are in the prop's local units, facing right, sorted from
// `order` up (a few just below it, behind the prop's body).
#pragma once

#include <vector>

#include "platform/core/game_object.h"
#include "sandbox/props/look.h"

namespace fy::props {

// The banana's outline as three convex pieces along its curve, stem at the
// right end: its colliders and its flesh.
const std::vector<std::vector<Vec2>>& BananaPieces();
inline constexpr float kBasketballRadius = 0.36f;  // world units

void DrawBanana(GameObject& g, int order = look::kPropOrder);
void DrawWood(GameObject& g, int order = look::kPropOrder);
void DrawBasketball(GameObject& g, int order = look::kPropOrder);
void DrawMusicDropper(GameObject& g, int order = look::kPropOrder);
void DrawTable(GameObject& g, int order = look::kPropOrder);

}  // namespace fy::props
