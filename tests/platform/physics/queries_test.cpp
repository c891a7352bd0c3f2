// Queries on the headless engine loop: ray casts nearest first, the point
// test of a zero direction, layer masks, and the circle overlap's true shape
// test.
#include "platform/physics/physics_test_util.h"

namespace fy {
namespace {

using testing::MakeBox;
using testing::PhysicsWorldFixture;

std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
    std::vector<std::string> out;
    for (auto& h : hits) out.push_back(h.collider->gameObject().name);
    return out;
}

std::vector<std::string> Names(const std::vector<Collider2D*>& cols) {
    std::vector<std::string> out;
    for (auto* c : cols) out.push_back(c->gameObject().name);
    return out;
}

void ThreeInARow(Scene& s) {
    // Added out of order so that the result's order is the cast's own.
    MakeBox(s, "far", {9, 0}).GetComponent<Rigidbody2D>()->gravityScale = 0;
    MakeBox(s, "near", {3, 0}).GetComponent<Rigidbody2D>()->gravityScale = 0;
    MakeBox(s, "middle", {6, 0}).GetComponent<Rigidbody2D>()->gravityScale = 0;
}

TEST(Physics2D, RayCastsReportEveryColliderNearestFirst) {
    PhysicsWorldFixture w(ThreeInARow);
    struct Case {
        Vec2 origin, dir;
        float distance;
        std::vector<std::string> want;
        float firstDistance;
    };
    const Case cases[] = {
        {{0, 0}, {1, 0}, INFINITY, {"near", "middle", "far"}, 2.5f},
        {{0, 0},
         {5, 0},
         INFINITY,
         {"near", "middle", "far"},
         2.5f},  // direction length does not matter
        {{20, 0}, {-1, 0}, INFINITY, {"far", "middle", "near"}, 10.5f},
        {{0, 0}, {1, 0}, 6, {"near", "middle"}, 2.5f},
        {{6, 0}, {1, 0}, INFINITY, {"middle", "far"}, 0},  // starts inside "middle"
        {{0, 3}, {1, 0}, INFINITY, {}, 0},
    };
    for (const Case& c : cases) {
        auto hits = Physics2D::RaycastAll(c.origin, c.dir, c.distance);
        EXPECT_EQ(Names(hits), c.want);
        if (hits.empty()) continue;
        EXPECT_NEAR(hits[0].distance, c.firstDistance, 1e-4f);
        RaycastHit2D first = Physics2D::Raycast(c.origin, c.dir, c.distance);
        EXPECT_EQ(first.collider, hits[0].collider);
        EXPECT_EQ(first.rigidbody, first.collider->GetComponent<Rigidbody2D>());
        EXPECT_EQ(first.transform, &first.collider->transform());
    }
    RaycastHit2D hit = Physics2D::Raycast({0, 0.2f}, {1, 0});
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0.2f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
    EXPECT_FALSE(Physics2D::Raycast({0, 3}, {1, 0}));
}

TEST(Physics2D, AZeroDirectionTestsThePoint) {
    PhysicsWorldFixture w([](Scene& s) {
        ThreeInARow(s);
        // A second collider overlapping "middle", on a child without a body.
        GameObject& patch = s.CreateObject("patch", &s.Find("middle")->transform());
        patch.transform().SetLocalPosition({0.3f, 0, 0});
        patch.AddComponent<CircleCollider2D>();
    });
    auto hits = Physics2D::RaycastAll({6.2f, 0.1f}, {0, 0});
    ASSERT_EQ(hits.size(), 2u);
    std::vector<std::string> names = Names(hits);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"middle", "patch"}));
    for (auto& h : hits) {
        // Both belong to the body of "middle", whose transform is reported.
        EXPECT_EQ(h.rigidbody, w.Get<Rigidbody2D>("middle"));
        EXPECT_EQ(h.transform, &w.Find("middle")->transform());
        EXPECT_EQ(h.distance, 0);
        EXPECT_EQ(h.point, (Vec2{6.2f, 0.1f}));
    }
    EXPECT_EQ(Physics2D::Raycast({6.2f, 0.1f}, {0, 0}).collider, hits[0].collider);
    EXPECT_TRUE(Physics2D::RaycastAll({4.5f, 0}, {0, 0}).empty());
    EXPECT_EQ(Names(Physics2D::RaycastAll({3, 0}, {0, 0})), (std::vector<std::string>{"near"}));
}

TEST(Physics2D, LayerMasksSkipColliders) {
    PhysicsWorldFixture w([](Scene& s) {
        ThreeInARow(s);
        s.Find("middle")->SetLayer(std::string("Ignore Raycast"));
        s.Find("far")->SetLayer(std::string("Team5"));
    });
    EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {1, 0})),
              (std::vector<std::string>{"near", "far"}));
    EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {1, 0}, INFINITY, Physics2D::kAllLayers)),
              (std::vector<std::string>{"near", "middle", "far"}));
    uint32_t p5 = Physics2D::GetMask({"Team5"});
    EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {1, 0}, INFINITY, p5)),
              (std::vector<std::string>{"far"}));
    EXPECT_TRUE(Physics2D::RaycastAll({6, 0}, {0, 0}).empty());
    EXPECT_EQ(Physics2D::OverlapCircleAll({6, 0}, 4).size(), 2u);
    EXPECT_EQ(Physics2D::OverlapCircleAll({6, 0}, 4, Physics2D::kAllLayers).size(), 3u);
}

TEST(Physics2D, CircleOverlapTestsShapesNotBounds) {
    PhysicsWorldFixture w([](Scene& s) {
        // A long plank whose position lies far outside the circle while its
        // end reaches in.
        MakeBox(s, "plank", {10, 0}, {8, 1}, Rigidbody2D::BodyType::Static);
        // A diamond whose bounds overlap the circle's bounds but whose shape
        // stays clear of the circle.
        MakeBox(s, "diamond", {-1.6f, 1.6f}, {1, 1}, Rigidbody2D::BodyType::Static)
            .transform()
            .SetRotation(45);
        MakeBox(s, "inside", {0, -0.5f}, {0.2f, 0.2f}, Rigidbody2D::BodyType::Static);
    });
    std::vector<std::string> names = Names(Physics2D::OverlapCircleAll({0, 0}, 1));
    EXPECT_EQ(names, (std::vector<std::string>{"inside"}));
    names = Names(Physics2D::OverlapCircleAll({0, 0}, 6.5f));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"diamond", "inside", "plank"}));
    EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, 5.5f).size() == 2u);
    EXPECT_EQ(Physics2D::OverlapCircle({20, 20}, 1), nullptr);
    // Moved objects are found where they went once a step has taken the move.
    w.Find("plank")->transform().SetPosition({30, 0, 0});
    w.Steps(1);
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 6.5f).size(), 2u);
}

}  // namespace
}  // namespace fy
