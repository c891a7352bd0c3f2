// Colliders: the shapes of bodies. A collider belongs to the rigid body on its
// own object or on the nearest ancestor; with no body anywhere above it, it is
// a static collider with a fixed body of its own. Shapes are sized by the
// object's world scale, mirrored by a negative scale, and rebuilt when that
// scale changes. Shape fields changed after waking take effect on Refresh().
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/record_pool.h"

namespace fy {

class Rigidbody2D;

namespace physics_detail {
struct WorldState;
}

class Collider2D : public Component {
public:
    Vec2 offset{};           // shape centre in the object's local coordinates
    float friction = 0.4f;   // Coulomb coefficient
    float bounciness = 0;    // restitution, 0..1
    float density = 1;       // kg per square unit; sets the body's mass
    bool isTrigger = false;  // reports contacts but pushes nothing

    ~Collider2D() override;

    // The body this collider moves with; null for a static collider or
    // before the physics has made its shape.
    Rigidbody2D* attachedRigidbody() const;
    // True while the collider has a live shape in the physics world (false
    // after a bad-input error, or with no physics installed).
    bool HasShape() const;
    // Rebuilds the shape from the current fields.
    void Refresh();

    void Awake() override;
    void OnDestroy() override;
    void OnActiveChanged(bool active) override;
    void Describe(Describer& d) override;

    // Engine use: the world's record of this collider (null without one, or
    // once the record is gone), and its handle.
    physics_detail::ShapeRec* rec() const;
    void SetRec(physics_detail::ShapeRec* r);
    physics_detail::ShapeHandle recHandle() const { return rec_; }

private:
    physics_detail::WorldState* world_ = nullptr;  // the world whose pool holds the record
    physics_detail::ShapeHandle rec_;
};

class BoxCollider2D : public Collider2D {
public:
    FY_COMPONENT(BoxCollider2D)
    Vec2 size{1, 1};       // local units
    float edgeRadius = 0;  // rounds the corners, growing the box by this much
    void Describe(Describer& d) override;
};

class CircleCollider2D : public Collider2D {
public:
    FY_COMPONENT(CircleCollider2D)
    float radius = 0.5f;  // local units; the larger world scale axis applies
    void Describe(Describer& d) override;
};

class CapsuleCollider2D : public Collider2D {
public:
    FY_COMPONENT(CapsuleCollider2D)
    enum Direction { Vertical, Horizontal };
    Vec2 size{0.5f, 1};  // local width and height of the whole capsule
    Direction direction = Vertical;
    void Describe(Describer& d) override;
};

class PolygonCollider2D : public Collider2D {
public:
    FY_COMPONENT(PolygonCollider2D)
    // Local points of one convex outline, 3 to 8 of them, in either winding.
    std::vector<Vec2> points;
    void Describe(Describer& d) override;
};

}  // namespace fy
