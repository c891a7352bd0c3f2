// Inside the physics layer only: the engine's own sweeps of fast bodies
// (continuous.cpp), which stand in for Box2D's continuous loop in steps where
// that loop's work would pass its budget.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "platform/physics/physics_world.h"
#include "platform/physics/records.h"

namespace fy::physics_detail {

// A body that the engine's sweep puts back: its motion through the step and
// the share of it (0..1) at which it first touched.
struct SweepHit {
    BodyRec* rec = nullptr;
    b2Sweep sweep{};
    float t = 1;
};

// Sets the body's `core` and `extent` from its solid shapes.
void MeasureShapes(BodyRec& r);

struct EngineSweeps {
    std::vector<SweepHit> sweepHits;  // scratch of SweepFastBodies
    uint64_t sweepStamp = 0;          // counts the engine's sweeps: keys their kept motions
    bool sweeping = false;  // this step: Box2D's own continuous loop is off, the engine sweeps
    // Steps in a row in which the loop's measured work passed its budget,
    // and the steps left that the engine sweeps because of it (a heap
    // pressing into the ground).
    int overBudgetSteps = 0;
    int sweepHold = 0;

    // Continuous collision for the coming step: Box2D's loop, or (when its
    // work would pass the budget, or always in ContinuousMode::Engine) the
    // engine's own sweeps after the step. `loopImpacts` is how often Box2D's
    // loop stopped at an impact in the last step. Returns whether it sweeps.
    bool ChooseSweeps(b2World& world, const std::vector<BodyRec*>& bodies, float dt,
                      ContinuousMode mode, ContinuousStats& stats, int loopImpacts);
    // Puts every body that passed into something it must not pass back
    // where it first touched it. Returns how many it put back.
    int SweepFastBodies(const std::vector<BodyRec*>& bodies);
};

}  // namespace fy::physics_detail
