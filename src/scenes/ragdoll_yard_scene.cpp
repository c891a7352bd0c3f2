// The scene "RagdollYard": the sandbox's ragdoll and props outside the
// sandbox, for tests and for looking at them on their own. A figure stands
// in a small yard with no spawn menu (so it is ragdoll number 0), beside a
// training dummy that a body holder keeps still and upright, a table with a
// banana on it and a plank.
#include "platform/core/engine_all.h"
#include "sandbox/ragdoll/body_holder.h"
#include "scenes/register.h"
#include "sandbox/props/look.h"
#include "sandbox/props/templates.h"

namespace fy {
namespace {

using namespace look;

constexpr float kViewSize = 4;  // orthographic half height, world units
constexpr int kBackdropOrder = -100;
constexpr int kDummyOrder = 30;

void Block(Scene& s, const char* name, Vec2 at, Vec2 size, Color c) {
    GameObject& g = s.CreateObject(name);
    g.tag = "Walls";
    g.transform().SetLocalPosition({at.x, at.y, 0});
    g.AddComponent<Rigidbody2D>().bodyType = Rigidbody2D::BodyType::Static;
    BoxCollider(g, size).friction = 0.7f;
    Box(g, size, {}, c, kBackdropOrder + 10, 0, false);
}

// A training dummy on a stand: a post, a sack of a head and a crossbar,
// pinned to each other. The holder's bodies, in walking order.
std::vector<Rigidbody2D*> BuildDummy(Scene& s, Vec2 at) {
    GameObject& post = s.CreateObject("Dummy");
    post.transform().SetLocalPosition({at.x, at.y, 0});
    Rigidbody2D& postBody = Body(post, 3);
    BoxCollider(post, {0.24f, 1.6f});
    BoxCollider(post, {0.9f, 0.12f}, {0, -0.74f});  // the foot of the stand
    Box(post, {0.24f, 1.6f}, {}, kWoodDark, kDummyOrder, 0.03f);
    Box(post, {0.9f, 0.12f}, {0, -0.74f}, kWoodDark, kDummyOrder + 1, 0.03f);

    GameObject& head = s.CreateObject("Sack", &post.transform());
    head.transform().SetLocalPosition({0, 1.05f, 0});
    Rigidbody2D& headBody = Body(head, 0.8f);
    CircleCollider(head, 0.3f);
    Disc(head, 0.3f, {}, Color::Hex(0xe9d8a6), kDummyOrder + 2);
    Box(head, {0.26f, 0.04f}, {0, -0.08f}, kOutline, kDummyOrder + 3, 0, false);  // stitched mouth
    auto& neck = head.AddComponent<HingeJoint2D>();
    neck.anchor = {0, -0.25f};
    neck.useLimits = true;
    neck.lowerAngle = -20;
    neck.upperAngle = 20;
    neck.SetConnectedBody(&postBody);

    GameObject& bar = s.CreateObject("Crossbar", &post.transform());
    bar.transform().SetLocalPosition({0, 0.45f, 0});
    Rigidbody2D& barBody = Body(bar, 0.6f);
    BoxCollider(bar, {1.4f, 0.14f});
    Box(bar, {1.4f, 0.14f}, {}, kWoodLight, kDummyOrder + 2, 0.04f);
    auto& pin = bar.AddComponent<HingeJoint2D>();
    pin.useLimits = true;
    pin.lowerAngle = -15;
    pin.upperAngle = 15;
    pin.SetConnectedBody(&postBody);
    return {&postBody, &headBody, &barBody};
}

void BuildRagdollYard(Scene& s) {
    GameObject& cam = s.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetLocalPosition({0, kViewSize - 1, -10});
    Camera& camera = cam.AddComponent<Camera>();
    camera.orthographicSize = kViewSize;
    camera.backgroundColor = Color::Hex(0x9fd8f5);

    Block(s, "Ground", {0, -2}, {40, 4}, Color::Hex(0x5fb548));  // top at 0
    Block(s, "WallLeft", {-8.5f, 4}, {1, 12}, Color::Hex(0x6d7b8a));
    Block(s, "WallRight", {8.5f, 4}, {1, 12}, Color::Hex(0x6d7b8a));

    // Standing on its feet from the start: the root (chest) sits where it
    // stands, 1.7 units above its soles.
    s.Instantiate(*MakeRagdollTemplate("RagdollBananaright", Facing::Right), Vec3{-1.5f, 1.72f, 0},
                  0);

    GameObject& holder = s.CreateObject("Holder");
    Main& hold = holder.AddComponent<Main>();
    for (Rigidbody2D* b : BuildDummy(s, {2, 0.86f})) hold.rigid.emplace_back(b);

    s.Instantiate(*MakeTableTemplate(), Vec3{-5, 0.5f, 0}, 0);
    s.Instantiate(*MakeBananaTemplate(), Vec3{-5, 1.1f, 0}, 0);
    s.Instantiate(*MakeWoodTemplate(), Vec3{5, 0.14f, 0}, 0);
}

}  // namespace

void RegisterRagdollYardScene() {
    SceneRegistry::Register("RagdollYard", BuildRagdollYard);
}

}  // namespace fy
