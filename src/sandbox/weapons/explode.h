// What the weapons do where they strike: the blast that bullets and grenades
// share, the blood mark they leave on a part, and the ragdoll a struck part
// belongs to.
#pragma once

#include "platform/core/math.h"
#include "platform/core/template.h"

namespace fy {

class Balance;
class GameObject;

// Whether a blast of this strength (impulse per unit of distance) and
// radius (units) can be set off: both finite, the radius not negative.
bool BlastIsSound(float power, float radius);

// Pushes every body whose collider overlaps the circle, on the default
// query layers: for each such collider whose own object carries the body B,
// an impulse of (B's position - centre) x power. Not normalised and without
// falloff, so a body at the centre gets nothing and one whose collider
// reaches in from farther out gets the most; a body is pushed once per
// overlapping collider of its own object, and colliders on body-less child
// objects push nothing. Returns the number of pushes; a blast that is not
// sound pushes nothing and returns -1, and an impulse that would not be
// finite is never applied.
int Explode(Vec2 centre, float power, float radius);

// The ragdoll that owns a part: the nearest ragdoll controller on the part's
// object or its ancestors; null for a part of no ragdoll.
Balance* RagdollOf(GameObject& part);

// Clones `mark` at the part's position, unrotated, and hangs it beneath the
// part keeping its world placement, so that it travels with the part; a
// part keeps as many of its newest marks as the mark's MarkCap allows, and
// all of them when it has none (HangMark). Null (and nothing shown) when
// the scene supplies no mark.
GameObject* LeaveMark(const TemplateRef& mark, GameObject& part);

}  // namespace fy
