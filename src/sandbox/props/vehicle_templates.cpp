// The car and the van: a chassis body tagged "Car" whose first and second
// children are its wheels, each a body of its own on a wheel joint to the
// chassis. Both face right at a positive scale.
#include "platform/core/scene.h"
#include "sandbox/props/look.h"
#include "sandbox/props/templates.h"

namespace fy {
namespace {

using namespace look;

constexpr int kVehicleOrder = 50, kWheelOrder = 56;

struct VehicleDef {
    float chassisMass;           // kg
    float wheelMass;             // kg, each
    float wheelRadius;           // world units
    Vec2 wheelBack, wheelFront;  // wheel centres in the chassis' coordinates
};

void AddWheel(GameObject& chassis, Rigidbody2D& chassisBody, const char* name, Vec2 at,
              const VehicleDef& def) {
    GameObject& w = chassis.scene().CreateObject(name, &chassis.transform());
    w.transform().SetLocalPosition({at.x, at.y, 0});
    Body(w, def.wheelMass);
    auto& c = CircleCollider(w, def.wheelRadius);
    c.friction = 1.0f;
    Disc(w, def.wheelRadius, {}, kTyre, kWheelOrder);
    Disc(w, def.wheelRadius * 0.55f, {}, kHub, kWheelOrder + 1, false);
    // A spoke, so that a rolling wheel is seen to roll.
    Box(w, {def.wheelRadius * 1.0f, def.wheelRadius * 0.16f}, {}, kSteel, kWheelOrder + 2, 0,
        false);
    // The joint sits on the wheel and ties it to the chassis at the wheel's
    // own centre; a stiff, well-damped spring keeps the ride level.
    auto& joint = w.AddComponent<WheelJoint2D>();
    joint.SetConnectedBody(&chassisBody);
    joint.SetConnectedAnchor(at);
    joint.anchor = {0, 0};
    joint.axis = {0, 1};
    joint.frequency = 8;
    joint.dampingRatio = 0.85f;
}

void BuildCar(GameObject& g) {
    const VehicleDef def{8.0f, 0.6f, 0.3f, {-0.85f, -0.3f}, {0.85f, -0.3f}};
    g.tag = "Car";
    Rigidbody2D& body = Body(g, def.chassisMass);
    AddWheel(g, body, "WheelBack", def.wheelBack, def);
    AddWheel(g, body, "WheelFront", def.wheelFront, def);
    const std::vector<Vec2> lower = {{-1.3f, -0.25f}, {1.3f, -0.25f}, {1.35f, 0.1f},
                                     {1.0f, 0.2f},    {-1.25f, 0.2f}, {-1.35f, 0.0f}};
    const std::vector<Vec2> cabin = {
        {-0.85f, 0.19f}, {0.6f, 0.19f}, {0.25f, 0.62f}, {-0.7f, 0.62f}};
    PolyCollider(g, lower);
    PolyCollider(g, cabin);
    const Color paint = Color::Hex(0xd62828);
    Poly(g, cabin, paint, kVehicleOrder);
    Poly(g, lower, paint, kVehicleOrder + 1);
    Poly(g, {{-0.72f, 0.26f}, {-0.16f, 0.26f}, {-0.16f, 0.54f}, {-0.63f, 0.54f}}, kGlass,
         kVehicleOrder + 2, false);
    Poly(g, {{-0.06f, 0.26f}, {0.5f, 0.26f}, {0.22f, 0.54f}, {-0.06f, 0.54f}}, kGlass,
         kVehicleOrder + 2, false);
    Disc(g, 0.07f, {1.27f, 0.03f}, Color::Hex(0xffe066), kVehicleOrder + 3);  // headlight
    Box(g, {0.06f, 0.14f}, {-1.31f, 0.06f}, Color::Hex(0x6a040f), kVehicleOrder + 3, 0, false);
}

void BuildVan(GameObject& g) {
    const VehicleDef def{12.0f, 0.8f, 0.34f, {-1.0f, -0.36f}, {1.0f, -0.36f}};
    g.tag = "Car";
    Rigidbody2D& body = Body(g, def.chassisMass);
    AddWheel(g, body, "WheelBack", def.wheelBack, def);
    AddWheel(g, body, "WheelFront", def.wheelFront, def);
    const std::vector<Vec2> shell = {
        {-1.5f, -0.3f}, {1.5f, -0.3f}, {1.56f, 0.3f}, {1.2f, 0.95f}, {-1.5f, 0.95f}};
    PolyCollider(g, shell);
    Poly(g, shell, Color::Hex(0xf1faee), kVehicleOrder);
    Box(g, {3.0f, 0.14f}, {0.0f, 0.05f}, Color::Hex(0x457b9d), kVehicleOrder + 1, 0,
        false);  // stripe
    Poly(g, {{0.9f, 0.45f}, {1.43f, 0.42f}, {1.17f, 0.86f}, {0.9f, 0.86f}}, kGlass,
         kVehicleOrder + 1, false);
    Box(g, {0.55f, 0.34f}, {0.2f, 0.66f}, kGlass, kVehicleOrder + 1, 0.04f, false);
    Box(g, {0.55f, 0.34f}, {-0.5f, 0.66f}, kGlass, kVehicleOrder + 1, 0.04f, false);
    Disc(g, 0.08f, {1.48f, 0.12f}, Color::Hex(0xffe066), kVehicleOrder + 2);
    Box(g, {0.06f, 0.18f}, {-1.51f, 0.2f}, Color::Hex(0xc1121f), kVehicleOrder + 2, 0, false);
    Box(g, {3.04f, 0.1f}, {0.0f, -0.27f}, Color::Hex(0x6c757d), kVehicleOrder + 2, 0.03f,
        false);  // bumper line
}

}  // namespace

TemplateRef MakeCarTemplate() {
    return MakeTemplate("CarBoii", BuildCar);
}
TemplateRef MakeVanTemplate() {
    return MakeTemplate("VanBoii", BuildVan);
}

}  // namespace fy
