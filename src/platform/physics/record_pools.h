// Inside the physics layer only: the world's records, in pools that hand out
// handles, and the lists the step walks them in. A destroyed component's
// record is marked dead and stays listed (a batch of destructions costs one
// pass) until CompactRecords drops it from every list and frees its slot;
// from then on its handles read null.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/physics/record_pool.h"
#include "platform/physics/records.h"

namespace fy::physics_detail {

struct RecordPools {
    RecordPools() = default;
    RecordPools(const RecordPools&) = delete;
    RecordPools& operator=(const RecordPools&) = delete;

    RecordPool<BodyRec> bodyPool;
    RecordPool<ShapeRec> shapePool;
    RecordPool<JointRec> jointPool;
    // The live and dead records in the order the step walks them. They point
    // into the pools, which own the records; a record leaves its list in the
    // same pass that frees its slot.
    std::vector<BodyRec*> bodies;  // sorted by depth
    std::vector<ShapeRec*> shapes;
    std::vector<JointRec*> joints;
    std::vector<ShapeRec*> pendingShapes;
    // Records of components that went since the last compaction: a batch of
    // destructions marks them and one pass drops them all (CompactRecords).
    size_t deadRecords = 0;

    BodyRec* Body(BodyHandle h) const { return bodyPool.Get(h); }
    ShapeRec* Shape(ShapeHandle h) const { return shapePool.Get(h); }
    JointRec* Joint(JointHandle h) const { return jointPool.Get(h); }

    // A new record in its pool (its `self` set), listed; a body is listed by
    // its depth, after those of the same depth.
    BodyRec& NewBody(std::unique_ptr<BodyRec> rec);
    ShapeRec& NewShape(std::unique_ptr<ShapeRec> rec);
    JointRec& NewJoint(std::unique_ptr<JointRec> rec);
    // Drops the records of gone components from every list, one pass each,
    // and frees their slots.
    void CompactRecords();
};

}  // namespace fy::physics_detail
