// Everything game code needs from the physics: bodies, colliders, joints,
// layers, contacts and queries.
//
// When things happen, within one physics step (0.02 s), after every
// behaviour's FixedUpdate:
//   1. bodies made for components that woke since the last step; changed
//      body fields; transforms that code moved (or whose ancestors it moved)
//      carry their bodies along; changed world scales rebuild shapes;
//      MoveRotation/MovePosition take effect; joints whose settings changed
//      are rebuilt, and a kinematic body that a joint is built on lands
//      where code moved it at once instead of sweeping there;
//   2. the Box2D step;
//   3. OnCollisionEnter/OnCollisionExit of every enabled component, for each
//      pair of colliders that began or stopped touching (triggers too), on
//      each collider's object and, when that differs, on its body's object.
//      Collision.gameObject is the other body's object (the other collider's
//      own object when it has no body), normal points from the other toward
//      this side, relativeVelocity is the other's motion relative to this
//      side's at the contact point, normalImpulse (at an enter) how hard the
//      solver pushed the two apart in the step it began. An object destroyed
//      at the end of a frame ends its contacts: its partners hear the ends
//      after the next step. PhysicsWorld::LastStepImpacts lists the step's
//      strikes for code that hears every contact (the game's impact sounds);
//   4. the transforms follow their bodies.
// Queries and body operations called in between see every body made so far.
#pragma once

#include "platform/physics/collider2d.h"
#include "platform/physics/joint2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"
