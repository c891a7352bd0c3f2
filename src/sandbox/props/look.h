// Shorthands and the palette for the sandbox's things: bodies and the vector
// shapes they are drawn with. Shapes are in the object's local units; every
// thing gets a thin dark outline so it reads on the sky and on the ground.
#pragma once

#include <vector>

#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "platform/view/shape_renderer.h"

namespace fy::look {

// Palette. Warm, saturated things against a pale sky and a green ground.
inline constexpr Color kOutline = Color::Hex(0x1e1e28);
inline constexpr Color kSkin = Color::Hex(0xffd23f);  // banana yellow
inline constexpr Color kSkinShade = Color::Hex(0xe0b020);
inline constexpr Color kShirt = Color::Hex(0xe63946);
inline constexpr Color kShirtShade = Color::Hex(0xb82d38);
inline constexpr Color kTrousers = Color::Hex(0x1d3557);
inline constexpr Color kTrousersShade = Color::Hex(0x14253d);
inline constexpr Color kShoe = Color::Hex(0x3d2b1f);
inline constexpr Color kSteel = Color::Hex(0x4a505a);
inline constexpr Color kSteelLight = Color::Hex(0x8a939e);
inline constexpr Color kBlade = Color::Hex(0xdfe4ea);
inline constexpr Color kWoodLight = Color::Hex(0xc98a4b);
inline constexpr Color kWoodDark = Color::Hex(0x8b5a2b);
inline constexpr Color kGlass = Color::Hex(0xa8dadc);
inline constexpr Color kTyre = Color::Hex(0x24242c);
inline constexpr Color kHub = Color::Hex(0xb8bec6);

inline constexpr float kOutlineWidth = 0.035f;  // world units

// Props and weapons draw in front of ragdolls' back limbs, behind the front
// ones.
inline constexpr int kPropOrder = 40;

inline ShapeRenderer& Shape(GameObject& g, ShapeRenderer::Shape kind, Color c, int order,
                            bool outline = true) {
    return outline ? AddShape(g, kind, c, order, kOutline, kOutlineWidth)
                   : AddShape(g, kind, c, order);
}

inline ShapeRenderer& Box(GameObject& g, Vec2 size, Vec2 offset, Color c, int order,
                          float corner = 0, bool outline = true) {
    auto& s = Shape(g, corner > 0 ? ShapeRenderer::Shape::RoundedBox : ShapeRenderer::Shape::Box, c,
                    order, outline);
    s.size = size;
    s.offset = offset;
    s.cornerRadius = corner;
    return s;
}

inline ShapeRenderer& Disc(GameObject& g, float radius, Vec2 offset, Color c, int order,
                           bool outline = true) {
    auto& s = Shape(g, ShapeRenderer::Shape::Circle, c, order, outline);
    s.radius = radius;
    s.offset = offset;
    return s;
}

inline ShapeRenderer& Pill(GameObject& g, Vec2 size, Vec2 offset, Color c, int order,
                           bool outline = true) {
    auto& s = Shape(g, ShapeRenderer::Shape::Capsule, c, order, outline);
    s.size = size;
    s.offset = offset;
    return s;
}

inline ShapeRenderer& Poly(GameObject& g, std::vector<Vec2> points, Color c, int order,
                           bool outline = true) {
    auto& s = Shape(g, ShapeRenderer::Shape::Polygon, c, order, outline);
    s.points = std::move(points);
    return s;
}

inline Rigidbody2D& Body(GameObject& g, float massKg) {
    auto& b = g.AddComponent<Rigidbody2D>();
    b.mass = massKg;
    return b;
}

inline BoxCollider2D& BoxCollider(GameObject& g, Vec2 size, Vec2 offset = {}) {
    auto& c = g.AddComponent<BoxCollider2D>();
    c.size = size;
    c.offset = offset;
    return c;
}

inline CircleCollider2D& CircleCollider(GameObject& g, float radius, Vec2 offset = {}) {
    auto& c = g.AddComponent<CircleCollider2D>();
    c.radius = radius;
    c.offset = offset;
    return c;
}

inline CapsuleCollider2D& CapsuleCollider(GameObject& g, Vec2 size, Vec2 offset = {}) {
    auto& c = g.AddComponent<CapsuleCollider2D>();
    c.size = size;
    c.offset = offset;
    c.direction = size.x > size.y ? CapsuleCollider2D::Horizontal : CapsuleCollider2D::Vertical;
    return c;
}

inline PolygonCollider2D& PolyCollider(GameObject& g, std::vector<Vec2> points) {
    auto& c = g.AddComponent<PolygonCollider2D>();
    c.points = std::move(points);
    return c;
}

// Mirrors a list of points about the vertical axis when `dir` is -1.
inline std::vector<Vec2> Mirrored(std::vector<Vec2> points, float dir) {
    for (Vec2& p : points) p.x *= dir;
    return points;
}

}  // namespace fy::look
