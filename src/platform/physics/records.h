// Inside the physics layer only: the records that tie components to Box2D
// bodies, fixtures and joints. The world's pools own them (record_pools.h);
// components and other records name them by handle (record_pool.h).
#pragma once

#include <box2d/box2d.h>

#include <cmath>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/joint2d.h"
#include "platform/physics/record_pool.h"
#include "platform/physics/rigidbody2d.h"

namespace fy::physics_detail {

struct WorldState;

inline b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}
inline bool Finite(float v) {
    return std::isfinite(v);
}
inline bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
inline bool Finite(const b2Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// One Box2D body. Owned by the world's pool; the component (or, for a static
// collider with no body above it, the collider's record) holds its handle.
struct BodyRec {
    WorldState* state = nullptr;
    BodyHandle self;            // its own handle in the world's pool
    b2Body* body = nullptr;     // null until made (see WorldState::Flush)
    Rigidbody2D* rb = nullptr;  // null for a static collider's own body
    Collider2D* staticOwner = nullptr;
    GameObject* object = nullptr;  // whose transform follows the body
    int depth = 0;                 // of `object` in the hierarchy; poses are written parents first
    // The object's world pose as last read after a sync; a difference before
    // the next step means code moved the transform.
    Vec2 seenPos{};
    float seenRot = 0;
    // The body pose last written to the transform; an unmoved body is skipped.
    b2Vec2 writtenPos{};
    float writtenAngle = 0;
    // The object's world pose as the last step began, after code's moves
    // and jumps reached the body: where drawing blends from (draw_poses.h).
    Vec2 fromPos{};
    float fromRot = 0;
    // Where a contact callback put the object, found before poses are written.
    bool movedByCode = false;
    Vec2 codePos{};
    float codeRot = 0;
    // Settings as applied to the body, to spot changed fields.
    Rigidbody2D::BodyType type = Rigidbody2D::BodyType::Dynamic;
    bool movedStatic = false;  // a static body that code moved: simulated as kinematic
    float mass = 0, gravityScale = 1, drag = 0, angularDrag = 0;
    bool continuous = false, frozen = false;
    // Pending moves for the next step, and their velocity bias during it.
    bool movePos = false, moveRot = false;
    Vec2 targetPos{};
    float targetRot = 0;  // degrees
    bool biasPos = false, biasRot = false;
    b2Vec2 v0{}, vBias{};
    float w0 = 0, wBias = 0;
    // The solid shapes' size about the body's origin, for the engine's own
    // sweeps (continuous.cpp): the smallest distance from a shape's centre to
    // its edge, and the farthest point from the origin. Units.
    float core = 0, extent = 0;
    // Where the step began: world centre of mass and angle (radians), taken
    // only in steps that the engine sweeps itself.
    b2Vec2 startCentre{};
    float startAngle = 0;
    // Its motion through the step as the sweep sees it (the sweep and the
    // frame it began in), worked out once per sweep: valid while
    // `motionStamp` equals the world's `sweepStamp`.
    b2Sweep motion{};
    b2Transform motionStart{};
    uint64_t motionStamp = 0;
    std::vector<ShapeHandle> shapes;
    // Gone (its component destroyed): it stays in the world's list, with no
    // body and no object, until the next step compacts the list.
    bool dead = false;
};

// One collider's fixture.
struct ShapeRec {
    WorldState* state = nullptr;
    ShapeHandle self;
    Collider2D* collider = nullptr;
    b2Fixture* fixture = nullptr;
    // Handles, not pointers: a body's record may go before the collider's.
    BodyHandle holder;  // the body the fixture sits on
    BodyHandle own;     // the static body made for this collider alone
    int layer = 0;
    bool onBodyObject = true;  // collider shares the body's object
    // What the shape was built from: the object's world scale (own object)
    // or the collider-to-body map (child object).
    Vec3 builtScale{};
    float builtMap[6] = {};
    bool pending = true;                     // waits for the next flush
    bool enabledBuilt = true;                // the component's enabled flag when last built
    bool refused = false;                    // the last build gave an error: no fixture
    const Transform* builtParent = nullptr;  // the collider object's parent when built
    bool dead = false;  // its collider is gone; freed when the lists are compacted
    // The step (WorldState::stepStamp) in which a contact of this shape last
    // struck: the solver's reports of other contacts skip the look-up.
    uint64_t struckStamp = 0;
    // The box its fixture swept through the step, worked out once per sweep
    // (valid while `sweptStamp` equals the world's `sweepStamp`).
    b2AABB swept{};
    uint64_t sweptStamp = 0;
};

struct JointRec {
    WorldState* state = nullptr;
    JointHandle self;
    Joint2D* component = nullptr;
    b2Joint* joint = nullptr;
    b2Body* builtA = nullptr;
    b2Body* builtB = nullptr;
    bool isWheel = false;
    b2Body* carrier = nullptr;
    b2Joint* link = nullptr;
    Rigidbody2D* ownRb = nullptr;  // found once; components never leave their object
    bool reportedFault = false;
    bool dead = false;  // its component is gone; freed when the lists are compacted
    bool Built() const { return joint || link || carrier; }
};

// The carrier of a wheel joint with a force limit weighs what the body it
// holds weighs, within these bounds: light enough to add little to a small
// thing's swing, heavy enough that the solver passes its pull on to a heavy
// thing within a step (lighter, a van held still bobs on it).
inline constexpr float kCarrierMinMass = 0.5f;  // kg
inline constexpr float kCarrierMaxMass = 4;     // kg
inline constexpr float kCarrierRadius = 0.1f;   // units: its inertia is that of a ring this size
inline constexpr float kLinkCorrection = 0.5f;  // share of the carrier's lag made up per step

}  // namespace fy::physics_detail
