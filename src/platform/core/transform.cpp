// Transform maths and parenting.
#include "platform/core/transform.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace fy {

// Composes 2D affine maps and derives world values lazily from the parent chain. The local setters
// store a value and mark the subtree stale; the world getters go through UpdateWorld, which brings
// the ancestors up to date before this transform. The world setters convert into the parent's
// frame and end in the local setters, so marking stays in one place. SetParent reads the world
// values before it relinks and writes them back afterwards.
Affine Affine::operator*(const Affine& o) const {
    Affine r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    r.sz = sz * o.sz;
    r.tz = sz * o.tz + tz;
    return r;
}

Affine Affine::Inverse() const {
    Affine r;
    float det = a * d - b * c;
    // A zero scale on x or y makes the determinant 0. Pushing it out to 1e-20, sign kept, holds
    // the reciprocal at 1e20, which a float can store, where dividing by 0 would give infinity.
    if (std::fabs(det) < 1e-20f) det = det < 0 ? -1e-20f : 1e-20f;
    float inv = 1.f / det;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // The offset is undone through the inverted linear part: with scale 2 and tx 6, r.a is 0.5 and
    // r.tx is -3, so x = 10 maps back to 2.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    r.sz = sz != 0 ? 1.f / sz : 0.f;
    r.tz = -tz * r.sz;
    return r;
}

namespace {

template <class T>
bool SameBits(const T& a, const T& b) {
    // Comparing bytes treats 0 and -0 as different and a NaN as equal to the same NaN, unlike ==.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// One negative axis mirrors the plane, two only make a half turn: (-1, 1) gives -1, (-1, -1) gives
// 1.
float MirrorSign(Vec3 s) {
    return (s.x * s.y) < 0 ? -1.f : 1.f;
}

}  // namespace

// A value written again unchanged (bit for bit) keeps what was derived from
// it: physics writes every moved body's pose each step.
void Transform::SetLocalPosition(Vec3 p) {
    bool same = SameBits(p, localPosition_);
    localPosition_ = p;
    if (!same) LocalChanged();
}

void Transform::SetLocalRotation(float degrees) {
    bool same = SameBits(degrees, localRotation_);
    localRotation_ = degrees;
    if (!same) LocalChanged();
}

void Transform::SetLocalScale(Vec3 s) {
    bool same = SameBits(s, localScale_);
    localScale_ = s;
    if (!same) LocalChanged();
}

void Transform::LocalChanged() {
    // Only this transform's own matrix goes stale, since a child's local matrix does not depend on
    // its parent.
    localValid_ = false;
    WorldChanged();
}

void Transform::WorldChanged() {
    if (!worldValid_) return;  // and so is everything beneath
    worldValid_ = false;
    for (Transform* c : children_) c->WorldChanged();
}

Affine Transform::LocalMatrix() const {
    if (localValid_) return local_;
    float rad = localRotation_ * mathf::Deg2Rad;
    float cs = std::cos(rad), sn = std::sin(rad);
    Affine& m = local_;
    // The columns are the turned axes times their scales: at 90 degrees with scale (2, 3) they are
    // about (0, 2) and (-3, 0).
    m.a = cs * localScale_.x;
    m.b = sn * localScale_.x;
    m.c = -sn * localScale_.y;
    m.d = cs * localScale_.y;
    m.tx = localPosition_.x;
    m.ty = localPosition_.y;
    m.sz = localScale_.z;
    m.tz = localPosition_.z;
    localValid_ = true;
    return m;
}

// Parents first, so that the invariant holds: nothing is up to date beneath a
// stale transform.
void Transform::UpdateWorld() const {
    if (worldValid_) return;
    if (parent_) parent_->UpdateWorld();
    Affine m = LocalMatrix();
    // The parent's world_ is fresh here but not used: grouping the float products differently
    // could round differently.
    for (Transform* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
    world_ = m;
    Vec3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) {
        s.x *= p->localScale_.x;
        s.y *= p->localScale_.y;
        s.z *= p->localScale_.z;
    }
    lossyScale_ = s;
    if (parent_) {
        position_ = parent_->world_.Apply(localPosition_);
        // With the parent at 30 degrees and scale (-1, 1), a local 20 gives a world 10.
        rotation_ = parent_->rotation_ + MirrorSign(parent_->lossyScale_) * localRotation_;
    } else {
        position_ = localPosition_;
        rotation_ = localRotation_;
    }
    worldValid_ = true;
}

Affine Transform::WorldMatrix() const {
    UpdateWorld();
    return world_;
}

Vec3 Transform::Position() const {
    UpdateWorld();
    return position_;
}

void Transform::SetPosition(Vec3 world) {
    SetLocalPosition(parent_ ? parent_->WorldMatrix().Inverse().Apply(world) : world);
}

float Transform::Rotation() const {
    UpdateWorld();
    return rotation_;
}

void Transform::SetRotation(float worldDegrees) {
    if (!parent_) {
        SetLocalRotation(worldDegrees);
        return;
    }
    // Solves UpdateWorld's rotation sum for the local angle; the sign undoes itself. Beneath a
    // mirrored parent at 30, a wanted 10 gives -(10 - 30) = 20.
    SetLocalRotation(MirrorSign(parent_->LossyScale()) * (worldDegrees - parent_->Rotation()));
}

Vec3 Transform::LossyScale() const {
    UpdateWorld();
    return lossyScale_;
}

Vec2 Transform::TransformDirection(Vec2 local) const {
    float rad = Rotation() * mathf::Deg2Rad;
    float cs = std::cos(rad), sn = std::sin(rad);
    return {cs * local.x - sn * local.y, sn * local.x + cs * local.y};
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // The walk starts at this transform, so it counts as its own child; SetParent relies on that
    // to refuse itself as a parent.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Refuse cycles: a transform cannot go beneath its own subtree.
    if (parent && parent->IsChildOf(this)) return;
    Vec3 wp{}, ws{};
    float wr = 0;
    // These must be read before the relink, as afterwards they would be derived from the new
    // parent.
    if (worldPositionStays) {
        wp = Position();
        wr = Rotation();
        ws = LossyScale();
    }
    Scene& scene = owner_.scene();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else {
        scene.RemoveRoot(this);
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    else scene.AddRoot(this);
    // Needed in both modes: with the local values kept no setter runs, and a setter given the same
    // bits marks nothing.
    WorldChanged();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = parent_ ? parent_->LossyScale() : Vec3{1, 1, 1};
        // A parent scale of 0 cannot be divided out, so the world scale is then used as it is.
        // World 6 beneath 2 gives local 3.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        SetLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
    }
    owner_.RefreshActiveInHierarchy();
}

}  // namespace fy
