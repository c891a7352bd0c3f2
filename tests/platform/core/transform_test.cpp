// Transforms: world and local values, reparenting with negative scale,
// point conversion; cameras in both projections.
#include <gtest/gtest.h>

#include "platform/core/engine_all.h"

namespace fy {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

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
    ExpectNear(b.Position(), {2, 3, 0});
    EXPECT_NEAR(b.Rotation(), 90, 1e-4);
    ExpectNear(b.LossyScale(), {2, 2, 1});
    ExpectNear(a.InverseTransformPoint(b.Position()), {1, 0, 0});
    ExpectNear(a.TransformPoint({0.5f, 0.5f, 0}), {1, 2, 0});
    EXPECT_NEAR(b.Right().x, 0, 1e-5);
    EXPECT_NEAR(b.Right().y, 1, 1e-5);
}

struct ReparentCase {
    Vec3 parentScale;
    float parentRotation;
    float childRotation;
};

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

    child.SetParent(&parent);
    ExpectNear(child.Position(), p);
    EXPECT_NEAR(mathf::Repeat360(child.Rotation() - r + 1e-3f), 0, 2e-3);
    ExpectNear(child.LossyScale(), s);
    ExpectNear(child.TransformPoint({1, 1, 0}), corner);

    child.SetParent(nullptr);
    ExpectNear(child.Position(), p);
    ExpectNear(child.LocalScale(), s);
    ExpectNear(child.TransformPoint({1, 1, 0}), corner);
}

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

class Cameras : public ::testing::TestWithParam<CameraCase> {};

TEST_P(Cameras, ScreenToWorldAndBack) {
    const CameraCase& c = GetParam();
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
