// The world's record pools: taking records in, and dropping the dead ones.
#include "platform/physics/record_pools.h"

#include <algorithm>

namespace fy::physics_detail {

// The address is taken before the move because `rec` gives up ownership on its way into the pool.
// The body then goes in behind its equals: with listed depths 0, 1, 1, 2, a new body of depth 1
// lands at index 3.
BodyRec& RecordPools::NewBody(std::unique_ptr<BodyRec> rec) {
    BodyRec* r = rec.get();
    r->self = bodyPool.Add(std::move(rec));
    auto at = std::upper_bound(bodies.begin(), bodies.end(), r->depth,
                               [](int d, const BodyRec* b) { return d < b->depth; });
    bodies.insert(at, r);
    return *r;
}

// Shapes are listed in the order they were made. Listing alone does not queue one for building:
// `pendingShapes` is left as it was.
ShapeRec& RecordPools::NewShape(std::unique_ptr<ShapeRec> rec) {
    ShapeRec* s = rec.get();
    s->self = shapePool.Add(std::move(rec));
    shapes.push_back(s);
    return *s;
}

JointRec& RecordPools::NewJoint(std::unique_ptr<JointRec> rec) {
    JointRec* j = rec.get();
    j->self = jointPool.Add(std::move(rec));
    joints.push_back(j);
    return *j;
}

// Whoever marks a record dead must also raise `deadRecords`; at zero the pass returns before
// looking at any flag.
void RecordPools::CompactRecords() {
    if (deadRecords == 0) return;
    deadRecords = 0;
    auto deadShape = [](const ShapeRec* s) { return s->dead; };
    // `pendingShapes` must go first: it points at the same records as `shapes`, and the next pass
    // frees the dead ones, after which reading their `dead` flag here would touch a freed record.
    pendingShapes.erase(std::remove_if(pendingShapes.begin(), pendingShapes.end(), deadShape),
                        pendingShapes.end());
    // Each dead record leaves its list and its pool in one visit: the
    // predicate frees it as it is dropped, and nothing reads it after.
    shapes.erase(std::remove_if(shapes.begin(), shapes.end(),
                                [this](ShapeRec* s) {
                                    if (!s->dead) return false;
                                    shapePool.Release(s->self);
                                    return true;
                                }),
                 shapes.end());
    bodies.erase(std::remove_if(bodies.begin(), bodies.end(),
                                [this](BodyRec* b) {
                                    if (!b->dead) return false;
                                    bodyPool.Release(b->self);
                                    return true;
                                }),
                 bodies.end());
    joints.erase(std::remove_if(joints.begin(), joints.end(),
                                [this](JointRec* j) {
                                    if (!j->dead) return false;
                                    jointPool.Release(j->self);
                                    return true;
                                }),
                 joints.end());
}

}  // namespace fy::physics_detail
