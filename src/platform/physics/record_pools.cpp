// The world's record pools: taking records in, and dropping the dead ones.
#include "platform/physics/record_pools.h"

#include <algorithm>

namespace fy::physics_detail {

BodyRec& RecordPools::NewBody(std::unique_ptr<BodyRec> rec) {
    BodyRec* r = rec.get();
    r->self = bodyPool.Add(std::move(rec));
    auto at = std::upper_bound(bodies.begin(), bodies.end(), r->depth,
                               [](int d, const BodyRec* b) { return d < b->depth; });
    bodies.insert(at, r);
    return *r;
}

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

void RecordPools::CompactRecords() {
    if (deadRecords == 0) return;
    deadRecords = 0;
    auto deadShape = [](const ShapeRec* s) { return s->dead; };
    pendingShapes.erase(std::remove_if(pendingShapes.begin(), pendingShapes.end(), deadShape),
                        pendingShapes.end());
    auto keptShapes = std::stable_partition(shapes.begin(), shapes.end(),
                                            [](const ShapeRec* s) { return !s->dead; });
    for (auto it = keptShapes; it != shapes.end(); ++it) shapePool.Release((*it)->self);
    shapes.erase(keptShapes, shapes.end());
    auto keptBodies = std::stable_partition(bodies.begin(), bodies.end(),
                                            [](const BodyRec* b) { return !b->dead; });
    for (auto it = keptBodies; it != bodies.end(); ++it) bodyPool.Release((*it)->self);
    bodies.erase(keptBodies, bodies.end());
    auto keptJoints = std::stable_partition(joints.begin(), joints.end(),
                                            [](const JointRec* j) { return !j->dead; });
    for (auto it = keptJoints; it != joints.end(); ++it) jointPool.Release((*it)->self);
    joints.erase(keptJoints, joints.end());
}

}  // namespace fy::physics_detail
