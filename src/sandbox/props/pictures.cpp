// The spawn menu's pictures: vector art of each thing in the unit box of its
// element (x and y in -0.5..0.5, y up). Where the orientation toggle mirrors
// a picture, the art faces the way that makes the picture show the side the
// next clone will face: some face left at a positive scale, because the
// toggle writes a positive x for the orientation in which that thing comes
// out facing left.
#include "platform/ui/graphic.h"
#include "sandbox/props/look.h"
#include "sandbox/props/templates.h"

namespace fy::pictures {
namespace {

using namespace look;

constexpr float kEdge = 0.025f;  // outline thickness in the unit box

// A disc with a dark rim.
void RimmedCircle(DrawList& l, const PictureFrame& f, Vec2 c, float r, Color fill) {
    f.Circle(l, c, r + kEdge, kOutline);
    f.Circle(l, c, r, fill);
}

void RimmedCapsule(DrawList& l, const PictureFrame& f, Vec2 a, Vec2 b, float r, Color fill) {
    f.Capsule(l, a, b, r + kEdge, kOutline);
    f.Capsule(l, a, b, r, fill);
}

void RimmedBox(DrawList& l, const PictureFrame& f, Vec2 c, Vec2 size, Color fill,
               float rotation = 0) {
    f.Box(l, c, size + Vec2{2 * kEdge, 2 * kEdge}, kOutline, rotation);
    f.Box(l, c, size, fill, rotation);
}

void RimmedPolygon(DrawList& l, const PictureFrame& f, const std::vector<Vec2>& pts, Color fill) {
    f.Stroke(l, pts, 2 * kEdge, true, kOutline);
    f.Polygon(l, pts, fill);
}

std::vector<Vec2> Dir(std::vector<Vec2> pts, float dir) {
    return Mirrored(std::move(pts), dir);
}

}  // namespace

void Ragdoll(DrawList& l, const PictureFrame& f) {
    const float d = -1;  // looks left at a positive scale
    // Back limbs first, then the body, then the front limbs.
    RimmedCapsule(l, f, {-0.03f * d, -0.1f}, {-0.1f * d, -0.38f}, 0.05f, kTrousersShade);
    RimmedCapsule(l, f, {-0.08f * d, 0.12f}, {-0.2f * d, -0.08f}, 0.04f, kShirtShade);
    RimmedCapsule(l, f, {0, -0.02f}, {0, 0.12f}, 0.11f, kShirt);
    RimmedCapsule(l, f, {0.03f * d, -0.1f}, {0.08f * d, -0.38f}, 0.05f, kTrousers);
    RimmedBox(l, f, {0.12f * d, -0.43f}, {0.13f, 0.05f}, kShoe);
    RimmedCapsule(l, f, {0.08f * d, 0.12f}, {0.2f * d, -0.05f}, 0.04f, kShirt);
    RimmedCircle(l, f, {0.21f * d, -0.08f}, 0.035f, kSkin);
    f.Triangle(l, {-0.02f * d, 0.42f}, {-0.1f * d, 0.5f}, {0.02f * d, 0.44f}, kShoe);
    RimmedCapsule(l, f, {0, 0.25f}, {0, 0.36f}, 0.11f, kSkin);
    f.Circle(l, {0.05f * d, 0.33f}, 0.035f, Color::White());
    f.Circle(l, {0.065f * d, 0.33f}, 0.018f, kOutline);
    f.Box(l, {0.05f * d, 0.24f}, {0.06f, 0.015f}, kOutline);
}

void Gun(DrawList& l, const PictureFrame& f) {
    const float d = -1;  // points left at a positive scale
    RimmedPolygon(l, f, Dir({{-0.16f, 0.0f}, {0.02f, 0.0f}, {-0.04f, -0.3f}, {-0.22f, -0.3f}}, d),
                  kWoodDark);
    RimmedBox(l, f, {0.32f * d, 0.08f}, {0.2f, 0.09f}, kSteelLight);
    RimmedBox(l, f, {0.02f * d, 0.07f}, {0.64f, 0.18f}, kSteel);
    f.Box(l, {0.02f * d, 0.12f}, {0.42f, 0.03f}, kSteelLight);
    f.Box(l, {0.08f * d, -0.05f}, {0.12f, 0.04f}, kSteel);
}

void Knife(DrawList& l, const PictureFrame& f) {
    const float d = -1;  // points left at a positive scale
    RimmedPolygon(l, f, Dir({{-0.1f, -0.07f}, {0.3f, -0.07f}, {0.47f, 0.05f}, {-0.1f, 0.08f}}, d),
                  kBlade);
    f.Box(l, {0.12f * d, 0.04f}, {0.36f, 0.02f}, kSteelLight);
    RimmedBox(l, f, {-0.3f * d, 0}, {0.32f, 0.12f}, kWoodDark);
    RimmedBox(l, f, {-0.12f * d, 0}, {0.05f, 0.22f}, kSteel);
}

void Bomb(DrawList& l, const PictureFrame& f) {
    const float d = 1;  // fuse bent to the right, as the bomb's own
    RimmedCircle(l, f, {0, -0.06f}, 0.3f, Color::Hex(0x2b2d42));
    f.Circle(l, {-0.11f * d, 0.05f}, 0.07f, Color::Hex(0x5c6079));
    RimmedBox(l, f, {0.1f * d, 0.25f}, {0.16f, 0.09f}, kSteel);
    f.Line(l, {0.12f * d, 0.3f}, {0.24f * d, 0.42f}, 0.035f, kWoodLight);
    f.Circle(l, {0.26f * d, 0.44f}, 0.06f, Color::Hex(0xffb703));
    f.Circle(l, {0.26f * d, 0.44f}, 0.03f, Color::Hex(0xfff3b0));
}

void Banana(DrawList& l, const PictureFrame& f) {
    const float d = 1;  // stem at the right end
    const std::vector<Vec2> outline = Dir({{-0.46f, 0.14f},
                                           {-0.3f, -0.08f},
                                           {-0.05f, -0.16f},
                                           {0.2f, -0.12f},
                                           {0.4f, 0.04f},
                                           {0.36f, 0.12f},
                                           {0.14f, 0.0f},
                                           {-0.06f, -0.02f},
                                           {-0.26f, 0.06f},
                                           {-0.42f, 0.22f}},
                                          d);
    RimmedPolygon(l, f, outline, Color::Hex(0xffe135));
    f.Stroke(l, Dir({{-0.34f, 0.06f}, {-0.1f, -0.08f}, {0.16f, -0.06f}}, d), 0.02f, false,
             Color::Hex(0xe0b000));
    RimmedPolygon(l, f, Dir({{0.36f, 0.1f}, {0.44f, 0.14f}, {0.42f, 0.22f}, {0.34f, 0.17f}}, d),
                  Color::Hex(0x6b4f1d));
    f.Circle(l, {-0.45f * d, 0.18f}, 0.025f, Color::Hex(0x3b2a14));
}

void Wood(DrawList& l, const PictureFrame& f) {
    const float d = 1;  // the knot near the right end, as the plank's own
    RimmedBox(l, f, {0, 0}, {0.9f, 0.16f}, kWoodLight, 12);
    f.Box(l, {-0.1f * d, 0.0f}, {0.55f, 0.018f}, kWoodDark, 12);
    f.Circle(l, {0.26f * d, 0.06f}, 0.03f, kWoodDark);
}

void Basketball(DrawList& l, const PictureFrame& f) {
    const float d = -1;  // the shine on the side opposite the ball's own
    RimmedCircle(l, f, {0, 0}, 0.38f, Color::Hex(0xf08a24));
    f.Line(l, {0, -0.38f}, {0, 0.38f}, 0.025f, kOutline);
    f.Line(l, {-0.38f, 0}, {0.38f, 0}, 0.025f, kOutline);
    f.Stroke(l, {{-0.22f, -0.31f}, {-0.14f, 0}, {-0.22f, 0.31f}}, 0.025f, false, kOutline);
    f.Stroke(l, {{0.22f, -0.31f}, {0.14f, 0}, {0.22f, 0.31f}}, 0.025f, false, kOutline);
    f.Circle(l, {0.15f * d, 0.17f}, 0.06f, Color::Hex(0xffc48a));
}

void MusicDropper(DrawList& l, const PictureFrame& f) {
    const float d = -1;  // aerial leaning the other way from the box's own
    f.Line(l, {0.3f * d, 0.16f}, {0.44f * d, 0.46f}, 0.025f, kSteelLight);
    RimmedBox(l, f, {0, 0.2f}, {0.5f, 0.05f}, kSteel);
    RimmedBox(l, f, {0, -0.04f}, {0.86f, 0.46f}, Color::Hex(0x7b2cbf));
    for (float x : {-0.23f, 0.23f}) {
        RimmedCircle(l, f, {x, -0.08f}, 0.13f, Color::Hex(0x22223b));
        f.Circle(l, {x, -0.08f}, 0.05f, Color::Hex(0x9a8c98));
    }
    f.Box(l, {0, 0.09f}, {0.18f, 0.09f}, Color::Hex(0x72efdd));
}

namespace {

void Wheel(DrawList& l, const PictureFrame& f, Vec2 c, float r) {
    RimmedCircle(l, f, c, r, kTyre);
    f.Circle(l, c, r * 0.5f, kHub);
}

}  // namespace

void Car(DrawList& l, const PictureFrame& f) {
    // Faces right, as the car itself does.
    RimmedPolygon(l, f, {{-0.3f, 0.02f}, {0.2f, 0.02f}, {0.08f, 0.2f}, {-0.25f, 0.2f}},
                  Color::Hex(0xd62828));
    RimmedPolygon(
        l, f, {{-0.47f, -0.12f}, {0.47f, -0.12f}, {0.48f, 0.0f}, {0.36f, 0.05f}, {-0.45f, 0.05f}},
        Color::Hex(0xd62828));
    f.Polygon(l, {{-0.24f, 0.05f}, {-0.06f, 0.05f}, {-0.06f, 0.17f}, {-0.21f, 0.17f}}, kGlass);
    f.Polygon(l, {{-0.02f, 0.05f}, {0.15f, 0.05f}, {0.06f, 0.17f}, {-0.02f, 0.17f}}, kGlass);
    f.Circle(l, {0.45f, -0.04f}, 0.025f, Color::Hex(0xffe066));
    Wheel(l, f, {-0.3f, -0.14f}, 0.1f);
    Wheel(l, f, {0.3f, -0.14f}, 0.1f);
}

void Van(DrawList& l, const PictureFrame& f) {
    RimmedPolygon(
        l, f, {{-0.46f, -0.16f}, {0.46f, -0.16f}, {0.48f, 0.03f}, {0.36f, 0.24f}, {-0.46f, 0.24f}},
        Color::Hex(0xf1faee));
    f.Box(l, {0, -0.02f}, {0.92f, 0.045f}, Color::Hex(0x457b9d));
    f.Polygon(l, {{0.27f, 0.06f}, {0.43f, 0.05f}, {0.35f, 0.2f}, {0.27f, 0.2f}}, kGlass);
    f.Box(l, {0.06f, 0.13f}, {0.16f, 0.11f}, kGlass);
    f.Box(l, {-0.16f, 0.13f}, {0.16f, 0.11f}, kGlass);
    Wheel(l, f, {-0.3f, -0.17f}, 0.1f);
    Wheel(l, f, {0.3f, -0.17f}, 0.1f);
}

void Table(DrawList& l, const PictureFrame& f) {
    RimmedBox(l, f, {-0.32f, -0.12f}, {0.07f, 0.4f}, kWoodDark);
    RimmedBox(l, f, {0.32f, -0.12f}, {0.07f, 0.4f}, kWoodDark);
    f.Box(l, {0, 0.0f}, {0.58f, 0.04f}, kWoodDark);
    RimmedBox(l, f, {0, 0.1f}, {0.86f, 0.08f}, kWoodLight);
}

}  // namespace fy::pictures
