// Transforms: world and local values, reparenting with negative scale,
// point conversion; cameras in both projections.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/engine_all.h"

namespace fy {
namespace {

// The tolerance is absolute and applies to each axis on its own, so a failure names the axis that
// is off.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Two unparented objects in a freshly loaded scene, with no frame run yet. T dereferences what
// Find returns, so the name must exist, and its reference is good only while this engine and scene
// live.
struct Objects {
    Engine e;
    Objects() {
        e.LoadSceneNow("t", [](Scene& s) {
            s.CreateObject("a");
            s.CreateObject("b");
        });
    }
    Transform& T(const char* n) { return e.scene()->Find(n)->transform(); }
};

TEST(Transforms, ChildFollowsParentPositionRotationAndScale) {
    Objects o;
    Transform& a = o.T("a");
    Transform& b = o.T("b");
    a.SetLocalPosition({2, 1, 0});
    a.SetLocalRotation(90);
    a.SetLocalScale({2, 2, 1});
    b.SetParent(&a, false);
    b.SetLocalPosition({1, 0, 0});
    // Scale, then turn, then move: (1, 0) becomes (2, 0), turned by 90 it is (0, 2), and a's
    // position (2, 1) brings it to (2, 3).
    ExpectNear(b.Position(), {2, 3, 0});
    EXPECT_NEAR(b.Rotation(), 90, 1e-4);
    ExpectNear(b.LossyScale(), {2, 2, 1});
    ExpectNear(a.InverseTransformPoint(b.Position()), {1, 0, 0});
    ExpectNear(a.TransformPoint({0.5f, 0.5f, 0}), {1, 2, 0});
    EXPECT_NEAR(b.Right().x, 0, 1e-5);
    EXPECT_NEAR(b.Right().y, 1, 1e-5);
}

// The parent's x and y scales have equal magnitude in each case used here. Unequal ones over a
// turned child would shear it, which position, rotation and scale cannot express, so the corner
// could not stay in place.
struct ReparentCase {
    Vec3 parentScale;
    float parentRotation;
    float childRotation;
};

// Cases print by their values, not as raw bytes.
void PrintTo(const ReparentCase& c, std::ostream* os) {
    *os << "parent scale (" << c.parentScale.x << ", " << c.parentScale.y << ", "
        << c.parentScale.z << ") turned " << c.parentRotation << ", child " << c.childRotation;
}

class Reparenting : public ::testing::TestWithParam<ReparentCase> {};

TEST_P(Reparenting, KeepsWorldPlacementBothWays) {
    const ReparentCase& c = GetParam();
    Objects o;
    Transform& parent = o.T("a");
    Transform& child = o.T("b");
    parent.SetLocalPosition({3, -2, 0});
    parent.SetLocalRotation(c.parentRotation);
    parent.SetLocalScale(c.parentScale);
    child.SetLocalPosition({1, 4, 0});
    child.SetLocalRotation(c.childRotation);
    child.SetLocalScale({0.5f, 0.5f, 1});
    Vec3 p = child.Position();
    float r = child.Rotation();
    Vec3 s = child.LossyScale();
    // A point on the child lands at the same world place before and after.
    Vec3 corner = child.TransformPoint({1, 1, 0});

    // Without the false argument SetParent keeps the world placement and must work out new local
    // values. Under scale (-1, 1, 1) a child at 30 degrees needs local rotation -30 and local
    // scale (-0.5, 0.5, 1).
    child.SetParent(&parent);
    ExpectNear(child.Position(), p);
    // Angles a full turn apart count as equal. The added 1e-3 keeps a tiny negative difference
    // from wrapping to nearly 360: -0.0005 becomes 0.0005, within the tolerance of 2e-3.
    EXPECT_NEAR(mathf::Repeat360(child.Rotation() - r + 1e-3f), 0, 2e-3);
    ExpectNear(child.LossyScale(), s);
    ExpectNear(child.TransformPoint({1, 1, 0}), corner);

    // With no parent the local values are the world values, so the local scale can be compared
    // with the world scale taken at the start.
    child.SetParent(nullptr);
    ExpectNear(child.Position(), p);
    ExpectNear(child.LocalScale(), s);
    ExpectNear(child.TransformPoint({1, 1, 0}), corner);
}

// One negative axis mirrors the child and reverses its sense of turning; two negative axes amount
// to a half turn and mirror nothing.
INSTANTIATE_TEST_SUITE_P(Scales, Reparenting,
                         ::testing::Values(ReparentCase{{1, 1, 1}, 0, 0}, ReparentCase{{-1, 1, 1}, 0, 30},
                                           ReparentCase{{-2, 2, 1}, 45, 10}, ReparentCase{{2, -2, 1}, -120, 75},
                                           ReparentCase{{-1, -1, 1}, 200, -35}));

TEST(Transforms, MirroredParentMirrorsChildDrawing) {
    Objects o;
    Transform& a = o.T("a");
    Transform& b = o.T("b");
    a.SetLocalScale({-1, 1, 1});
    b.SetParent(&a, false);
    b.SetLocalPosition({2, 0, 0});
    // The parent's -1 flips x: 2 becomes -2. The point (1, 0, 0) of the child lies at x = 3 in the
    // parent, hence -3 in the world.
    ExpectNear(b.Position(), {-2, 0, 0});
    ExpectNear(b.TransformPoint({1, 0, 0}), {-3, 0, 0});
    EXPECT_FALSE(a.IsChildOf(&b));
    a.SetParent(&b);  // a cycle is refused
    EXPECT_EQ(a.Parent(), nullptr);
}

struct CameraCase {
    bool ortho;
    Vec2 screen;
    float depth;
    Vec3 world;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the same namespace
// as CameraCase.
void PrintTo(const CameraCase& c, std::ostream* os) {
    *os << (c.ortho ? "orthographic" : "perspective") << " at (" << c.screen.x << ", "
        << c.screen.y << ") depth " << c.depth;
}

class Cameras : public ::testing::TestWithParam<CameraCase> {};

TEST_P(Cameras, ScreenToWorldAndBack) {
    const CameraCase& c = GetParam();
    // 800 by 400 gives an aspect of 2, so the orthographic half height of 5 means a half width of
    // 10. At 90 degrees the perspective half height equals the depth, and the half width is twice
    // that.
    EngineConfig cfg;
    cfg.width = 800;
    cfg.height = 400;
    Engine e(cfg);
    Camera* cam = nullptr;
    e.LoadSceneNow("t", [&](Scene& s) {
        GameObject& g = s.CreateObject("cam");
        g.transform().SetLocalPosition({1, 2, -10});
        cam = &g.AddComponent<Camera>();
        cam->orthographic = c.ortho;
        cam->orthographicSize = 5;
        cam->fieldOfView = 90;
    });
    Vec3 w = cam->ScreenToWorldPoint({c.screen.x, c.screen.y, c.depth});
    ExpectNear(w, c.world);
    Vec3 back = cam->WorldToScreenPoint(w);
    // At depth 0 a perspective camera puts every pixel at its own position, so the pixel cannot be
    // recovered from the world point.
    if (c.depth != 0 || c.ortho) {
        EXPECT_NEAR(back.x, c.screen.x, 1e-2);
        EXPECT_NEAR(back.y, c.screen.y, 1e-2);
    }
    Ray ray = cam->ScreenPointToRay(c.screen);
    if (c.ortho) {
        ExpectNear(ray.direction, {0, 0, 1});
        EXPECT_NEAR(ray.origin.x, c.world.x, 1e-4);
    } else {
        // The ray through the pixel passes the world point at that depth.
        Vec3 at = ray.origin + ray.direction * (10.f / ray.direction.z);
        // The depth is 10 whatever the case says, to match the ray scaled to advance 10 along z.
        // The case with depth 0 thus still tests its ray.
        Vec3 expect = cam->ScreenToWorldPoint({c.screen.x, c.screen.y, 10});
        ExpectNear(at, expect, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Projections, Cameras,
    ::testing::Values(CameraCase{true, {400, 200}, 0, {1, 2, -10}},      // centre
                      CameraCase{true, {0, 0}, 0, {-9, -3, -10}},       // half width 10, half height 5
                      CameraCase{true, {800, 400}, 10, {11, 7, 0}},     // depth moves along the view
                      CameraCase{false, {400, 200}, 10, {1, 2, 0}},     // perspective centre
                      CameraCase{false, {800, 400}, 10, {21, 12, 0}},   // tan 45 = 1: half height 10 at depth 10
                      CameraCase{false, {0, 200}, 0, {1, 2, -10}}));    // depth 0 is the camera itself

}  // namespace
}  // namespace fy

namespace fy {
namespace {

// World values computed from scratch the way a transform defines them: the
// chain's local matrices applied from the transform upwards.
Affine LocalOf(const Transform& t) {
    float rad = t.LocalRotation() * mathf::Deg2Rad;
    float cs = std::cos(rad), sn = std::sin(rad);
    Vec3 s = t.LocalScale(), p = t.LocalPosition();
    Affine m;
    // (a, b) is where the local x axis lands and (c, d) where y lands. Results are compared bit
    // for bit, so regrouping these products could change a last bit and fail the test.
    m.a = cs * s.x;
    m.b = sn * s.x;
    m.c = -sn * s.y;
    m.d = cs * s.y;
    m.tx = p.x;
    m.ty = p.y;
    m.sz = s.z;
    m.tz = p.z;
    return m;
}
Affine FreshWorld(const Transform& t) {
    Affine m = LocalOf(t);
    // Each ancestor multiplies from the left, nearest first: root * (mid * (leaf * tip)). Float
    // rounding makes the grouping matter as well as the order.
    for (const Transform* p = t.Parent(); p; p = p->Parent()) m = LocalOf(*p) * m;
    return m;
}
Vec3 FreshScale(const Transform& t) {
    Vec3 s = t.LocalScale();
    for (const Transform* p = t.Parent(); p; p = p->Parent()) {
        Vec3 l = p->LocalScale();
        s = {s.x * l.x, s.y * l.y, s.z * l.z};
    }
    return s;
}
float FreshRotation(const Transform& t) {
    const Transform* p = t.Parent();
    if (!p) return t.LocalRotation();
    // The sign comes from the whole chain above, so two mirrored ancestors cancel out. Angles are
    // summed without wrapping into one turn.
    Vec3 s = FreshScale(*p);
    return FreshRotation(*p) + (s.x * s.y < 0 ? -1.f : 1.f) * t.LocalRotation();
}
Vec3 FreshPosition(const Transform& t) {
    // Only the parent's matrix is needed, since a transform's own rotation and scale do not move
    // its origin.
    return t.Parent() ? FreshWorld(*t.Parent()).Apply(t.LocalPosition()) : t.LocalPosition();
}

template <class T>
bool Same(const T& a, const T& b) {
    // Stricter than ==, as 0 and -0 differ here. T must have no padding, whose bytes could differ
    // between equal values.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(Transforms, KeptWorldValuesFollowEveryChangeBitForBit) {
    // A chain root > mid > leaf > tip with a sibling beside mid; every change
    // below lands on one of them between frames, and every transform's world
    // values are read (so they are kept) before the next.
    Engine e;
    e.LoadSceneNow("t", [](Scene& s) {
        GameObject& root = s.CreateObject("root");
        GameObject& mid = s.CreateObject("mid", &root.transform());
        GameObject& leaf = s.CreateObject("leaf", &mid.transform());
        s.CreateObject("tip", &leaf.transform());
        s.CreateObject("side", &root.transform());
        s.CreateObject("loose");
    });
    // The explicit return type matters: plain auto would drop the reference and the changes would
    // go to a copy.
    auto T = [&](const char* n) -> Transform& { return e.scene()->Find(n)->transform(); };
    const char* names[] = {"root", "mid", "leaf", "tip", "side", "loose"};
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The steps build on each other, each starting from the state the last one left, so moving or
    // removing one alters what the later ones exercise.
    const std::vector<Change> changes = {
        {"root moved",
         [&] {
             T("root").SetLocalPosition({3, -2, 0.5f});
         }},
        {"root turned", [&] { T("root").SetLocalRotation(33.3f); }},
        {"root scaled",
         [&] {
             T("root").SetLocalScale({1.5f, 1.5f, 1});
         }},
        {"mid moved",
         [&] {
             T("mid").SetLocalPosition({0.7f, 1.1f, 0});
         }},
        {"leaf turned", [&] { T("leaf").SetLocalRotation(-71); }},
        {"tip moved in the world",
         [&] {
             T("tip").SetPosition({5, 5, 0});
         }},
        {"mid mirrored",
         [&] {
             // This reverses turning beneath mid: with root at 33.3 and leaf at local -71, leaf's
             // world rotation becomes 33.3 + 71 = 104.3.
             T("mid").SetLocalScale({-1, 1, 1});
         }},
        {"leaf turned in the world", [&] { T("leaf").SetRotation(10); }},
        {"root turned again", [&] { T("root").SetLocalRotation(-140); }},
        {"the same value again", [&] { T("root").SetLocalRotation(-140); }},
        {"leaf beneath side, kept in place", [&] { T("leaf").SetParent(&T("side")); }},
        {"side moved",
         [&] {
             // Leaf now hangs beneath side, so leaf and tip must follow although neither was
             // touched.
             T("side").SetLocalPosition({-4, 2, 0});
         }},
        {"mid beneath loose, local kept", [&] { T("mid").SetParent(&T("loose"), false); }},
        {"loose turned", [&] { T("loose").SetLocalRotation(90); }},
        {"leaf to the top", [&] { T("leaf").SetParent(nullptr); }},
        {"leaf's full rotation",
         [&] {
             T("leaf").SetEulerAngles({0, 0, 200});
         }},
        {"tip moved",
         [&] {
             T("tip").SetLocalPosition({0.25f, -3, 0});
         }},
        {"loose scaled flat",
         [&] {
             // Mid, still at local (0.7, 1.1), scales to (1.4, -0.55) and, turned by loose's 90
             // degrees, lands near (0.55, 1.4).
             T("loose").SetLocalScale({2, -0.5f, 3});
         }},
    };
    for (const Change& c : changes) {
        c.apply();
        e.Tick();
        // All six are checked after each change, not just the one changed, so a stale value in a
        // descendant or a wrongly altered bystander shows up too.
        for (const char* n : names) {
            SCOPED_TRACE(std::string(c.what) + ": " + n);
            const Transform& t = T(n);
            EXPECT_TRUE(Same(t.WorldMatrix(), FreshWorld(t)));
            EXPECT_TRUE(Same(t.Position(), FreshPosition(t)));
            EXPECT_TRUE(Same(t.Rotation(), FreshRotation(t)));
            EXPECT_TRUE(Same(t.LossyScale(), FreshScale(t)));
            EXPECT_TRUE(Same(t.LocalMatrix(), LocalOf(t)));
        }
    }
}

}  // namespace
}  // namespace fy
