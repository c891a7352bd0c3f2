// The ragdoll: a banana-headed figure of eleven bodies tagged "Player",
// joined by hinge joints with limits. The root object is the chest; the ten
// other parts are its direct children, each placed at the joint that ties it
// to its parent part, so every hinge anchor is its part's own origin.
//
// Angles: a part hanging straight is at 0; for a figure facing right a
// forward swing of an arm or a leg is counter-clockwise (positive). The
// left-facing figure is the same figure mirrored, limits included.
//
// The root carries the ragdoll controller; the front shin carries the ground
// sensor beneath its sole and the leg logger.
#include <vector>

#include "common/layers.h"
#include "platform/core/scene.h"
#include "sandbox/props/look.h"
#include "sandbox/props/templates.h"
#include "sandbox/ragdoll/balance.h"
#include "sandbox/ragdoll/ground_check.h"
#include "sandbox/ragdoll/leg_check.h"

namespace fy {
namespace {

using namespace look;

struct PartDef {
    const char* name;
    int parent;          // index into the part list; -1 for the chest (root)
    Vec2 joint;          // the part's origin, in the chest's coordinates (facing right)
    float lower, upper;  // hinge limits facing right, degrees
    float mass;          // kg
};

// Order matters: a part's parent comes before it, and this is the order the
// ragdoll controller walks its parts in. Each shin (with its boot) weighs as
// much as the chest: the weight sits low, so that a figure held
// upright is hard to tip, and feet landing first stop the fall instead of
// being driven into the ground by the body above them.
//
// The legs swing less than a person's: a thigh 10 degrees back and 45
// forward, a knee that bends 90. Standing, every part is turned upright
// while the feet hold where they landed; legs that could splay wide or fold
// into a sit end the figure propped on a leg it cannot straighten, or
// sitting, with the chest forced upright and the body never rising.
const PartDef kParts[kRagdollParts] = {
    {"Chest", -1, {0, 0}, 0, 0, 1.2f},
    {"Hips", 0, {0, -0.38f}, -25, 25, 1.0f},
    {"Head", 0, {0, 0.38f}, -30, 30, 0.6f},
    {"UpperArmBack", 0, {-0.02f, 0.27f}, -60, 170, 0.35f},
    {"ForearmBack", 3, {-0.02f, -0.15f}, 0, 145, 0.3f},
    {"UpperArmFront", 0, {0.02f, 0.27f}, -60, 170, 0.35f},
    {"ForearmFront", 5, {0.02f, -0.15f}, 0, 145, 0.3f},
    {"ThighBack", 1, {-0.05f, -0.62f}, -10, 45, 0.6f},
    {"ShinBack", 7, {-0.05f, -1.12f}, -90, 0, 1.2f},
    {"ThighFront", 1, {0.05f, -0.62f}, -10, 45, 0.6f},
    {"ShinFront", 9, {0.05f, -1.12f}, -90, 0, 1.2f},
};

constexpr int kSensorPart = 10;  // ShinFront

// The foot, in the shin's coordinates (facing right): its sole and the
// middle of its length.
constexpr float kSoleY = -0.58f, kFootCentre = 0.07f;
// The ground sensor under the sole (units): wider than the foot, so a foot
// that lands on its heel, its toe or a little on its side still counts, and
// a figure lying with its foot on the ground turns upright; a gap below the
// sole; and a reach of about two steps of fall at the fastest landings from
// the spawn point, so the figure stiffens before its feet touch and lands on
// them rather than folding.
constexpr float kSensorWidth = 0.5f, kSensorGap = 0.02f, kSensorReach = 0.5f;
// Boots slide easily: a figure turned upright brings its feet in under its
// hips instead of standing on them where they landed, splayed, and rocking
// on the leg that cannot come upright.
constexpr float kFootFriction = 0.1f;
constexpr float kHeadFriction = 0.1f;

// Drawing layers: back limbs behind the body, front limbs before it.
constexpr int kBackOrder = 20, kBodyOrder = 22, kHeadOrder = 24, kFrontOrder = 26;

void LookChest(GameObject& g, float) {
    Pill(g, {0.52f, 0.8f}, {0, 0}, kShirt, kBodyOrder);
}

void LookHips(GameObject& g, float) {
    Pill(g, {0.48f, 0.36f}, {0, -0.12f}, kTrousers, kBodyOrder - 1);
}

void LookHead(GameObject& g, float dir) {
    // A banana's stem tip on top, leaning back, and a face looking ahead.
    Poly(g, Mirrored({{-0.03f, 0.5f}, {0.05f, 0.5f}, {-0.06f, 0.66f}, {-0.13f, 0.63f}}, dir), kShoe,
         kHeadOrder - 1);
    Pill(g, {0.5f, 0.6f}, {0, 0.26f}, kSkin, kHeadOrder);
    Disc(g, 0.075f, {0.1f * dir, 0.33f}, Color::White(), kHeadOrder + 1, false);
    Disc(g, 0.04f, {0.13f * dir, 0.33f}, kOutline, kHeadOrder + 2, false);
    Box(g, {0.14f, 0.035f}, {0.1f * dir, 0.16f}, kOutline, kHeadOrder + 1, 0.015f, false);  // mouth
}

void LookUpperArm(GameObject& g, bool front) {
    Pill(g, {0.18f, 0.5f}, {0, -0.2f}, front ? kShirt : kShirtShade,
         front ? kFrontOrder : kBackOrder);
}

void LookForearm(GameObject& g, bool front, float dir) {
    int order = front ? kFrontOrder : kBackOrder;
    Pill(g, {0.15f, 0.48f}, {0, -0.2f}, front ? kSkin : kSkinShade, order);
    Disc(g, 0.09f, {0.02f * dir, -0.43f}, front ? kSkin : kSkinShade, order + 1);  // hand
}

void LookThigh(GameObject& g, bool front) {
    Pill(g, {0.23f, 0.58f}, {0, -0.24f}, front ? kTrousers : kTrousersShade,
         front ? kFrontOrder - 2 : kBackOrder);
}

void LookShin(GameObject& g, bool front, float dir) {
    int order = front ? kFrontOrder - 2 : kBackOrder;
    Pill(g, {0.2f, 0.56f}, {0, -0.24f}, front ? kTrousers : kTrousersShade, order);
    Box(g, {0.34f, 0.13f}, {0.07f * dir, -0.52f}, kShoe, order + 1, 0.05f);
}

void AddColliders(GameObject& g, int index, float dir) {
    switch (index) {
        case 0:
            CapsuleCollider(g, {0.5f, 0.78f});
            break;
        case 1:
            CapsuleCollider(g, {0.46f, 0.34f}, {0, -0.12f});
            break;
        case 2:
            // Slippery, so that a figure dropped onto another's head slides
            // off beside it instead of resting there under the spawn point.
            CircleCollider(g, 0.27f, {0, 0.27f}).friction = kHeadFriction;
            break;
        case 3:
        case 5:
            CapsuleCollider(g, {0.17f, 0.48f}, {0, -0.2f});
            break;
        case 4:
        case 6:
            CapsuleCollider(g, {0.15f, 0.5f}, {0, -0.21f});
            break;
        case 7:
        case 9:
            CapsuleCollider(g, {0.22f, 0.56f}, {0, -0.24f});
            break;
        default:
            CapsuleCollider(g, {0.2f, 0.54f}, {0, -0.23f});
            BoxCollider(g, {0.32f, 0.12f}, {0.07f * dir, -0.52f}).friction = kFootFriction;
            break;
    }
}

void AddLook(GameObject& g, int index, float dir) {
    switch (index) {
        case 0:
            LookChest(g, dir);
            break;
        case 1:
            LookHips(g, dir);
            break;
        case 2:
            LookHead(g, dir);
            break;
        case 3:
        case 5:
            LookUpperArm(g, index == 5);
            break;
        case 4:
        case 6:
            LookForearm(g, index == 6, dir);
            break;
        case 7:
        case 9:
            LookThigh(g, index == 9);
            break;
        default:
            LookShin(g, index == 10, dir);
            break;
    }
}

// The ground sensor: a trigger just under the front sole, on a child of the
// front shin (so it moves with that body) and on the sensor layer, which
// feels the ground, walls and props but no ragdoll part. Standing, it sits
// in the ground and nothing else reaches it: the one contact lasts, and a
// neighbour's leg or a foot landing on it cannot end it (any contact that
// ends clears the flag, so a sensor that felt the other figures would go
// limp each time a neighbour's boot left it). It reaches below the sole, so
// a falling figure stiffens before it lands (and lands upright rather than
// folding and springing back up), and a sole lifted by less than that on
// landing is still on the ground. A figure lying on others with its front
// foot in the air feels nothing and stays limp.
void AddGroundSensor(GameObject& shin, float dir) {
    GameObject& sole = shin.scene().CreateObject("Sole", &shin.transform());
    sole.tag = "Player";
    sole.SetLayer(kGroundSensorLayer);
    auto& trigger = BoxCollider(sole, {kSensorWidth, kSensorReach},
                                {kFootCentre * dir, kSoleY - kSensorGap - kSensorReach / 2});
    trigger.isTrigger = true;
    sole.AddComponent<GroundCheck>();
}

void BuildRagdoll(GameObject& root, float dir, const TemplateRef& deathSound) {
    Scene& scene = root.scene();
    std::vector<GameObject*> parts(kRagdollParts, nullptr);
    std::vector<Rigidbody2D*> bodies(kRagdollParts, nullptr);
    for (int k = 0; k < kRagdollParts; ++k) {
        const PartDef& def = kParts[k];
        GameObject& g = k == 0 ? root : scene.CreateObject(def.name, &root.transform());
        if (k > 0) g.transform().SetLocalPosition({def.joint.x * dir, def.joint.y, 0});
        g.tag = "Player";
        // The layer of ragdoll number 0 keeps a figure's own limbs from
        // colliding with each other from its first step; the ragdoll
        // controller moves each figure onto its own layer.
        g.SetLayer(kRagdollLayers[0]);
        bodies[k] = &Body(g, def.mass);
        bodies[k]->angularDrag = 0.5f;
        AddColliders(g, k, dir);
        AddLook(g, k, dir);
        parts[k] = &g;
    }
    for (int k = 1; k < kRagdollParts; ++k) {
        const PartDef& def = kParts[k];
        auto& hinge = parts[k]->AddComponent<HingeJoint2D>();
        hinge.SetConnectedBody(bodies[static_cast<size_t>(def.parent)]);
        hinge.useLimits = true;
        // Mirroring turns every swing the other way round.
        hinge.lowerAngle = dir > 0 ? def.lower : -def.upper;
        hinge.upperAngle = dir > 0 ? def.upper : -def.lower;
    }
    Balance& balance = root.AddComponent<Balance>();
    for (Rigidbody2D* b : bodies) balance.rigid.emplace_back(b);
    balance.Audiooo = deathSound;
    AddGroundSensor(*parts[kSensorPart], dir);
    // The leg logger follows the sensor's leg.
    parts[kSensorPart]->AddComponent<LegCheck>();
}

}  // namespace

TemplateRef MakeRagdollTemplate(const std::string& name, Facing facing) {
    float dir = facing == Facing::Right ? 1.f : -1.f;
    TemplateRef deathSound = MakeDeathSoundTemplate();
    return MakeTemplate(
        name, [dir, deathSound](GameObject& root) { BuildRagdoll(root, dir, deathSound); });
}

}  // namespace fy
