// Bodies' drawing poses: the records the physics leaves after each step and
// the blend of the last two that drawing reads.
#include "platform/core/draw_poses.h"

#include <cmath>

#include "platform/core/game_object.h"

namespace fy {
namespace {

// The cosine and sine of a turn. The share of a step's turn still to come
// is a few degrees for all but the fastest spins: there a short series is
// exact to a float's precision and much cheaper than the library's.
void CosSin(float rad, float& c, float& s) {
    if (std::fabs(rad) < 0.25f) {
        const float t2 = rad * rad;
        s = rad * (1 - t2 * (1.f / 6) * (1 - t2 * (1.f / 20) * (1 - t2 * (1.f / 42))));
        c = 1 - t2 * 0.5f * (1 - t2 * (1.f / 12) * (1 - t2 * (1.f / 30)));
        return;
    }
    c = std::cos(rad);
    s = std::sin(rad);
}

}  // namespace

void DrawPoses::AddBody(GameObject& object) {
    if (EntryOf(object)) return;
    if (free_.empty()) {
        entries_.emplace_back();
        object.drawSlot_ = static_cast<uint32_t>(entries_.size());
    } else {
        object.drawSlot_ = free_.back();
        free_.pop_back();
    }
    entries_[object.drawSlot_ - 1] = {object.id()};
}

void DrawPoses::RemoveBody(GameObject& object) {
    if (Entry* e = EntryOf(object)) {
        *e = {};
        free_.push_back(object.drawSlot_);
    }
    object.drawSlot_ = 0;
}

void DrawPoses::Clear() {
    entries_.clear();
    free_.clear();
}

DrawPoses::Kind DrawPoses::Blend(const Entry& e, const Transform& t, DrawShift& shift) const {
    // Not stepped yet, or still through its last step: where it stands.
    if (!e.stepped || (e.fromPos == e.toPos && e.fromRot == e.toRot)) return Kind::AsItStands;
    Vec2 pos;
    float rot;
    FlatPose(t, pos, rot);
    // Each of position and rotation that code has set since the step is
    // drawn as set; each that the step left is drawn blended.
    const bool ownPos = pos == e.toPos, ownRot = rot == e.toRot;
    if (!ownPos && !ownRot) return Kind::AsItStands;
    const float f = fraction_;
    const Vec2 drawn = ownPos ? e.fromPos + (e.toPos - e.fromPos) * f : pos;
    // The step's turn the short way round (a step turns a body less than
    // half a turn), of which the share not yet reached is taken back.
    float step = e.toRot - e.fromRot;
    if (step > 180 || step < -180) step = std::remainder(step, 360.f);
    const float turn = ownRot ? -(1 - f) * step : 0.f;
    if (drawn == pos && turn == 0) return Kind::AsItStands;
    shift.from = pos;
    shift.to = drawn;
    CosSin(turn * mathf::Deg2Rad, shift.cos, shift.sin);
    return Kind::Shifted;
}

bool DrawPoses::ShiftAbove(const Transform& t, DrawShift& shift) const {
    for (const Transform* at = &t; at; at = at->Parent()) {
        switch (Find(at->gameObject(), shift)) {
            case Kind::Shifted:
                return true;
            case Kind::AsItStands:
                return false;
            case Kind::NotABody:
                break;
        }
    }
    return false;
}

Affine DrawPoses::DrawMatrix(const Transform& t) const {
    DrawShift shift;
    if (!ShiftAbove(t, shift)) return t.WorldMatrix();
    return shift.Apply(t.WorldMatrix());
}

Vec3 DrawPoses::DrawPosition(const Transform& t) const {
    DrawShift shift;
    if (!ShiftAbove(t, shift)) return t.Position();
    return shift.Apply(t.Position());
}

}  // namespace fy
