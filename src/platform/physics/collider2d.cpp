// Colliders: turning a component's shape fields and its object's world scale
// into a Box2D fixture on the right body, and the checks that refuse shapes
// Box2D cannot take.
#include "platform/physics/collider2d.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/world_state.h"

namespace fy {
namespace physics_detail {
namespace {

// What a collider's fields and scale come to, in its body's frame.
struct Geometry {
    // Says which of the two shapes counts. It is meaningful only while fault is null; BuildShape
    // makes no fixture otherwise.
    bool circle = false;
    b2CircleShape circleShape;
    b2PolygonShape polygon;
    // A string literal worded to follow the class name in BuildShape's log line.
    const char* fault = nullptr;
    const b2Shape& shape() const {
        if (circle) return circleShape;
        return polygon;
    }
};

// (a, b) is where the x axis lands and (c, d) where the y axis does: with a = 2, d = 1, tx = 3 and
// the rest 0, the point (1, 1) goes to (5, 1).
Vec2 Apply(const Affine& m, Vec2 p) {
    return {m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty};
}

// A Box2D circle cannot become an ellipse, so round shapes take the larger axis: scale (2, 3)
// turns a radius of 0.5 into 1.5. Squaring drops the sign of a mirrored axis.
float MaxAxisScale(const Affine& m) {
    return std::max(std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d));
}

// True for a simple convex outline in either winding: every turn goes the
// same way and the turns add up to one full turn.
bool IsConvex(const std::vector<Vec2>& pts) {
    size_t n = pts.size();
    float turning = 0;
    int sign = 0;
    for (size_t k = 0; k < n; ++k) {
        Vec2 e0 = pts[(k + 1) % n] - pts[k];
        Vec2 e1 = pts[(k + 2) % n] - pts[(k + 1) % n];
        if (e0.SqrMagnitude() == 0 || e1.SqrMagnitude() == 0) return false;
        float cr = Cross(e0, e1);
        // A point along a straight edge has no turn sign and is let through.
        int s = cr > 0 ? 1 : (cr < 0 ? -1 : 0);
        if (s != 0) {
            if (sign != 0 && s != sign) return false;
            sign = s;
        }
        turning += std::atan2(cr, Dot(e0, e1));
    }
    // A square makes four quarter turns, 2 pi in all, or -2 pi when clockwise, hence the inner
    // fabs. A five-pointed star also turns one way throughout but sums to 4 pi, so the sign test
    // alone would accept it. A sign of 0 means that all the points lie on one line.
    return sign != 0 && std::fabs(std::fabs(turning) - 2 * mathf::Pi) < 1e-3f;
}

// Sets `g.polygon` from points in the body frame; refuses outlines that
// Box2D would weld away or that have no area.
void SetPolygon(Geometry& g, const std::vector<Vec2>& pts, float extraRadius) {
    float area2 = 0;
    // The cross products sum to twice the area, signed by the winding, which is why the test takes
    // the absolute value.
    for (size_t k = 0; k < pts.size(); ++k) area2 += Cross(pts[k], pts[(k + 1) % pts.size()]);
    if (std::fabs(area2) * 0.5f <= 4 * b2_epsilon) {
        g.fault = "has no area at the object's scale";
        return;
    }
    // Every pair is compared, not just neighbours, because a flattened outline can bring opposite
    // corners together.
    for (size_t i = 0; i < pts.size(); ++i)
        for (size_t j = i + 1; j < pts.size(); ++j)
            if (Distance(pts[i], pts[j]) < b2_linearSlop) {
                g.fault = "is too small at the object's scale";
                return;
            }
    // Callers must pass no more than b2_maxPolygonVertices points: a box has 4, a capsule 8, and a
    // polygon's count is checked beforehand.
    b2Vec2 v[b2_maxPolygonVertices];
    for (size_t k = 0; k < pts.size(); ++k) v[k] = ToB2(pts[k]);
    // Set builds the hull, which also puts a mirrored outline back into
    // counter-clockwise order.
    g.polygon.Set(v, static_cast<int32>(pts.size()));
    // The extra radius widens the skin Box2D keeps round a polygon, so a box's edgeRadius needs no
    // more vertices.
    g.polygon.m_radius = b2_polygonRadius + extraRadius;
}

void SetCircle(Geometry& g, const Affine& m, Vec2 centre, float radius) {
    float r = radius * MaxAxisScale(m);
    // Written as a negated comparison so that a NaN radius is refused too.
    if (!(r > 0.5f * b2_linearSlop)) {
        g.fault = "is too small at the object's scale";
        return;
    }
    g.circle = true;
    g.circleShape.m_p = ToB2(Apply(m, centre));
    g.circleShape.m_radius = r;
}

// The capsule as a convex outline: each rounded end is drawn through four
// points of its half circle (Box2D 2.4 has no capsule shape).
std::vector<Vec2> CapsuleOutline(Vec2 offset, float radius, float half, bool vertical) {
    std::vector<Vec2> pts;
    for (int end = 0; end < 2; ++end) {
        // A vertical capsule takes 0, 60, 120 and 180 degrees round the upper centre, then 180 to
        // 360 round the lower one; a horizontal one starts at -90 on the right. The eight points
        // run counter-clockwise. No point sits on the tip: with radius 0.5 and half 1 the outline
        // reaches 1 + 0.5 * sin 60, about 1.43, not 1.5.
        float base = (vertical ? 0.f : -90.f) + end * 180.f;
        float c = end == 0 ? half : -half;
        for (int k = 0; k < 4; ++k) {
            float a = (base + 60.f * k) * mathf::Deg2Rad;
            Vec2 p{radius * std::cos(a), radius * std::sin(a)};
            if (vertical)
                p.y += c;
            else
                p.x += c;
            pts.push_back(offset + p);
        }
    }
    return pts;
}

// Checks the fields in the collider's own units first, then maps them into the body's frame, where
// the size checks run again because scale can shrink a good shape to nothing. The first matching
// class decides, and a failure leaves a fault for BuildShape to report.
Geometry BuildGeometry(const Collider2D& c, const Affine& m) {
    Geometry g;
    if (auto* box = dynamic_cast<const BoxCollider2D*>(&c)) {
        if (!(box->size.x > 0) || !(box->size.y > 0) || !std::isfinite(box->size.x) ||
            !std::isfinite(box->size.y)) {
            g.fault = "has a zero or negative size";
            return g;
        }
        float extra = std::max(0.f, box->edgeRadius) * MaxAxisScale(m);
        // Without rotation or skew the box stays axis-aligned and needs only half extents; fabs
        // takes care of mirroring. Otherwise the four corners are mapped one by one, since skew
        // can make them a parallelogram.
        if (m.b == 0 && m.c == 0) {
            float hx = std::fabs(m.a) * box->size.x * 0.5f,
                  hy = std::fabs(m.d) * box->size.y * 0.5f;
            if (!(hx * hy * 4 > 4 * b2_epsilon) || hx < 0.5f * b2_linearSlop ||
                hy < 0.5f * b2_linearSlop) {
                g.fault = "is too small at the object's scale";
                return g;
            }
            g.polygon.SetAsBox(hx, hy, ToB2(Apply(m, c.offset)), 0);
            g.polygon.m_radius = b2_polygonRadius + extra;
            return g;
        }
        Vec2 h = box->size * 0.5f;
        std::vector<Vec2> pts = {
            Apply(m, c.offset + Vec2{-h.x, -h.y}), Apply(m, c.offset + Vec2{h.x, -h.y}),
            Apply(m, c.offset + Vec2{h.x, h.y}), Apply(m, c.offset + Vec2{-h.x, h.y})};
        SetPolygon(g, pts, extra);
        return g;
    }
    if (auto* circle = dynamic_cast<const CircleCollider2D*>(&c)) {
        if (!(circle->radius > 0) || !std::isfinite(circle->radius)) {
            g.fault = "has a zero or negative radius";
            return g;
        }
        SetCircle(g, m, c.offset, circle->radius);
        return g;
    }
    if (auto* cap = dynamic_cast<const CapsuleCollider2D*>(&c)) {
        if (!(cap->size.x > 0) || !(cap->size.y > 0) || !std::isfinite(cap->size.x) ||
            !std::isfinite(cap->size.y)) {
            g.fault = "has a zero or negative size";
            return g;
        }
        bool vertical = cap->direction == CapsuleCollider2D::Vertical;
        float width = vertical ? cap->size.x : cap->size.y;
        float length = vertical ? cap->size.y : cap->size.x;
        float radius = width * 0.5f;
        // Distance from the middle to each end's centre: a vertical size of (1, 2) gives radius
        // 0.5 and half 0.5.
        float half = length * 0.5f - radius;
        // A capsule no longer than it is wide becomes a circle of its width: a vertical (2, 1) has
        // half = -0.5 and ends up with radius 1.
        if (half <= 1e-4f * length) {
            SetCircle(g, m, c.offset, radius);
            return g;
        }
        std::vector<Vec2> pts = CapsuleOutline(c.offset, radius, half, vertical);
        // Mapped point by point, so uneven scale stretches the rounded ends, unlike the circle
        // case above.
        for (Vec2& p : pts) p = Apply(m, p);
        SetPolygon(g, pts, 0);
        return g;
    }
    if (auto* poly = dynamic_cast<const PolygonCollider2D*>(&c)) {
        size_t n = poly->points.size();
        if (n < 3 || n > static_cast<size_t>(b2_maxPolygonVertices)) {
            g.fault = n < 3 ? "needs at least 3 points" : "has more than 8 points";
            return g;
        }
        std::vector<Vec2> pts;
        for (Vec2 p : poly->points) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
                g.fault = "has a point that is not finite";
                return g;
            }
            pts.push_back(c.offset + p);
        }
        // Box2D would quietly fill a hollow outline with its hull, so it is refused here. Testing
        // before the mapping is enough: an affine map keeps an outline convex unless it flattens
        // it, which SetPolygon catches.
        if (!IsConvex(pts)) {
            g.fault = "is not convex";
            return g;
        }
        for (Vec2& p : pts) p = Apply(m, p);
        SetPolygon(g, pts, 0);
        return g;
    }
    g.fault = "has no shape this physics knows";
    return g;
}

}  // namespace

// Undoes both sides of the link that BuildShape makes. If the body is already gone its fixtures
// went with it, so the pointer is just cleared. A second call finds no holder and changes nothing.
void WorldState::DropFixture(ShapeRec& s) {
    BodyRec* holder = Body(s.holder);
    if (holder) {
        auto& list = holder->shapes;
        list.erase(std::remove(list.begin(), list.end(), s.self), list.end());
    }
    if (s.fixture && holder && holder->body) {
        holder->body->DestroyFixture(s.fixture);  // ends its contacts now
        ApplyMass(*holder);
    }
    s.fixture = nullptr;
    s.holder = {};
}

// Builds from scratch: the old fixture goes first, then the collider joins the body of the
// Rigidbody2D found for it or, without one, a static body of its own. Each early return below
// therefore leaves the collider without a fixture, unless MakeBody has just attached one.
void WorldState::BuildShape(ShapeRec& s) {
    // Box2D takes no new fixtures during a step, so the shape is queued instead; the pending flag
    // keeps it from being queued twice.
    if (world.IsLocked()) {
        if (!s.pending) {
            s.pending = true;
            pendingShapes.push_back(&s);
            hasPending = true;
        }
        return;
    }
    s.pending = false;
    DropFixture(s);
    Collider2D& c = *s.collider;
    GameObject& g = c.gameObject();
    // Recorded before the early returns, so these describe the latest attempt even when it yields
    // no fixture.
    s.enabledBuilt = c.enabled;
    s.refused = false;
    s.builtParent = g.transform().Parent();
    if (!c.enabled) return;              // built again when enabled
    if (!g.ActiveInHierarchy()) return;  // built again when the object turns active
    BodyRec* holder = nullptr;
    if (Rigidbody2D* rb = g.GetComponentInParent<Rigidbody2D>()) {
        BodyRec* r = rb->rec();
        if (!r) {
            // Its body has not woken yet: wait for the next flush.
            s.pending = true;
            pendingShapes.push_back(&s);
            hasPending = true;
            return;
        }
        if (!r->body) MakeBody(*r);
        if (s.fixture) return;  // the new body adopted it already
        holder = r;
        // A static body left from when there was no Rigidbody2D is no longer needed. Its handle is
        // cleared before the body is destroyed.
        if (BodyRec* own = Body(s.own)) {
            s.own = {};
            DestroyBody(*own);
        }
    } else {
        BodyRec* own = Body(s.own);
        if (!own) {
            auto rec = std::make_unique<BodyRec>();
            rec->state = this;
            rec->staticOwner = &c;
            rec->object = &g;
            // Counts the ancestors: 0 for a root object, 2 for a grandchild.
            for (const Transform* t = g.transform().Parent(); t; t = t->Parent()) ++rec->depth;
            own = &NewBody(std::move(rec));
            s.own = own->self;
            MakeBody(*own);
        }
        holder = own;
    }
    if (!holder->body) return;

    s.onBodyObject = holder->object == &g;
    Vec3 scale = g.transform().LossyScale();
    Affine map;
    if (s.onBodyObject) {
        // The body's frame is the object's position and rotation, so only
        // the scale (with its mirroring) remains.
        map.a = scale.x;
        map.d = scale.y;
    } else {
        // A collider on a child object also carries its position and rotation relative to the
        // body's object, not scale alone.
        map = ColliderToBody(g.transform(), holder->object->transform());
    }
    s.builtScale = scale;
    // Kept before the geometry check, so a refused shape also remembers the scale and map it was
    // refused at.
    const float built[6] = {map.a, map.b, map.c, map.d, map.tx, map.ty};
    std::copy(built, built + 6, s.builtMap);
    s.layer = g.Layer();

    Geometry geo = BuildGeometry(c, map);
    if (geo.fault) {
        s.refused = true;
        LogLine(LogLevel::Error) << g.name << ": " << c.ClassName() << " " << geo.fault
                                 << "; the object goes on without it";
        return;
    }
    b2FixtureDef def;
    // Points into the local geo, which is enough because CreateFixture clones the shape.
    def.shape = &geo.shape();
    def.friction = std::max(0.f, c.friction);
    def.restitution = std::max(0.f, c.bounciness);
    // Triggers only feel: they add no mass.
    def.density = c.isTrigger ? 0.f : std::max(0.f, c.density);
    def.isSensor = c.isTrigger;
    // The way back from a fixture to its record, so the record must not move in memory while the
    // fixture lives.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&s);
    s.fixture = holder->body->CreateFixture(&def);
    s.holder = holder->self;
    holder->shapes.push_back(s.self);
    ApplyMass(*holder);
}

}  // namespace physics_detail

using physics_detail::BodyRec;
using physics_detail::ShapeRec;
using physics_detail::StateOf;

ShapeRec* Collider2D::rec() const {
    return world_ ? world_->Shape(rec_) : nullptr;
}

// World and handle are set or cleared together; after a null, rec() returns null.
void Collider2D::SetRec(ShapeRec* r) {
    world_ = r ? r->state : nullptr;
    rec_ = r ? r->self : physics_detail::ShapeHandle{};
}

// Removes a record still in place when the collider dies, as its collider pointer would otherwise
// dangle.
Collider2D::~Collider2D() {
    if (ShapeRec* r = rec()) r->state->RemoveShape(*this);
}

void Collider2D::Awake() {
    // With no physics state there is no record, and the queries below then answer null or false.
    if (auto* st = StateOf(*this)) st->AddShape(*this);
}

void Collider2D::OnDestroy() {
    if (ShapeRec* r = rec()) r->state->RemoveShape(*this);
}

void Collider2D::OnActiveChanged(bool active) {
    ShapeRec* r = rec();
    if (!r) return;
    auto& st = *r->state;
    if (active) {
        st.BuildShape(*r);
        return;
    }
    // The fixture goes at once, and so does the static body made just for this collider;
    // BuildShape makes a new one when the object turns active.
    st.DropFixture(*r);
    if (BodyRec* own = st.Body(r->own)) {
        r->own = {};
        st.DestroyBody(*own);
    }
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    ShapeRec* r = rec();
    if (!r) return nullptr;
    // Flushing first lets waiting builds count in the answer. The record is looked up again
    // afterwards because the flush may change it.
    r->state->Flush();
    r = rec();
    BodyRec* holder = r ? r->state->Body(r->holder) : nullptr;
    // The holder is set only along with a fixture, so a disabled or refused collider has no
    // attached body.
    return holder ? holder->rb : nullptr;
}

bool Collider2D::HasShape() const {
    ShapeRec* r = rec();
    if (!r) return false;
    r->state->Flush();
    r = rec();
    return r && r->fixture != nullptr;
}

// Rebuilds from the present field values; during a step this only queues the shape.
void Collider2D::Refresh() {
    if (ShapeRec* r = rec()) r->state->BuildShape(*r);
}

void Collider2D::Describe(Describer& d) {
    d.Field("offset", offset);
    d.Field("friction", friction);
    d.Field("bounciness", bounciness);
    d.Field("density", density);
    d.Field("isTrigger", isTrigger);
}

void BoxCollider2D::Describe(Describer& d) {
    Collider2D::Describe(d);
    d.Field("size", size);
    d.Field("edgeRadius", edgeRadius);
}

void CircleCollider2D::Describe(Describer& d) {
    Collider2D::Describe(d);
    d.Field("radius", radius);
}

void CapsuleCollider2D::Describe(Describer& d) {
    Collider2D::Describe(d);
    d.Field("size", size);
    d.Field("direction", direction);
}

void PolygonCollider2D::Describe(Describer& d) {
    Collider2D::Describe(d);
    // Only the number of points is described, not their coordinates.
    int count = static_cast<int>(points.size());
    d.Field("pointCount", count);
}

}  // namespace fy
