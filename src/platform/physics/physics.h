// Everything game code needs from the physics: bodies, colliders, joints,
// layers, contacts and queries.
#pragma once

#include "platform/physics/collider2d.h"
#include "platform/physics/joint2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"
