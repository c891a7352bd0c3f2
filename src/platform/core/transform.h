// A scene object's place in the hierarchy: local position, rotation (degrees
// about z) and scale, a parent and ordered children. World values are derived
// through the parent chain on demand and kept until the transform or one of
// its ancestors changes (see the cache below). Negative scale mirrors; a
// mirrored parent turns its children's rotations the other way, which keeps
// the world matrix equal to translate * rotate(world rotation) * scale(lossy
// scale) as long as each parent's scale has the same magnitude on x and y.
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace fy {

class GameObject;

// 2D affine map with z carried alongside (z is offset and scaled only).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1;  // column-major linear part: x' = a x + c y
    float tx = 0, ty = 0;
    float sz = 1, tz = 0;
    Vec3 Apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, sz * p.z + tz}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine operator*(const Affine& o) const;
    Affine Inverse() const;
};

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees);
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    float Rotation() const;  // world, degrees about z
    void SetRotation(float worldDegrees);
    // Euler angles in degrees; only z turns a 2D object, x and y are kept
    // for callers that set a full rotation.
    void SetEulerAngles(Vec3 degrees) { euler_ = {degrees.x, degrees.y, 0}; SetRotation(degrees.z); }
    Vec3 LossyScale() const;

    Affine LocalMatrix() const;
    Affine WorldMatrix() const;
    Vec3 TransformPoint(Vec3 local) const { return WorldMatrix().Apply(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return WorldMatrix().Inverse().Apply(world); }
    Vec2 TransformDirection(Vec2 local) const;  // rotation only, unit length kept
    Vec2 Right() const { return TransformDirection({1, 0}); }
    Vec2 Up() const { return TransformDirection({0, 1}); }

    Transform* Parent() const { return parent_; }
    // With worldPositionStays the object keeps its world position, rotation
    // and scale; otherwise its local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    bool IsChildOf(const Transform* ancestor) const;

private:
    friend class Scene;
    friend class GameObject;
    // The local matrix (a sine and a cosine) is kept until a local value
    // changes; the world values until this transform or an ancestor changes
    // or it moves in the hierarchy. Each is computed exactly as it would be
    // from scratch (a world matrix is still the product of the chain's local
    // matrices, applied from this transform upwards), so keeping them changes
    // no result. Invariant: a transform whose world values are stale has
    // only stale ones beneath it, so marking a subtree stops where it meets
    // one already marked.
    void LocalChanged();
    void WorldChanged();
    void UpdateWorld() const;

    GameObject& owner_;
    // What the renderer's walk reads of every object comes first, together.
    std::vector<Transform*> children_;
    mutable bool localValid_ = false, worldValid_ = false;
    mutable Affine world_;
    mutable Vec3 position_{}, lossyScale_{};
    mutable float rotation_ = 0;
    Transform* parent_ = nullptr;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    Vec3 euler_{};
    mutable Affine local_;
};

// A transform's world position (x, y) and rotation as the physics reads
// them: a top-level object's local values, which are its world ones, so that
// a transform the physics wrote compares equal to what it wrote.
inline void FlatPose(const Transform& t, Vec2& pos, float& rot) {
    if (!t.Parent()) {
        const Vec3 p = t.LocalPosition();
        pos = {p.x, p.y};
        rot = t.LocalRotation();
        return;
    }
    pos = t.Position().xy();
    rot = t.Rotation();
}

}  // namespace fy
