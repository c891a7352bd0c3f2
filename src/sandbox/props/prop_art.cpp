// The props' looks.
#include "sandbox/props/prop_art.h"

namespace fy::props {

using namespace look;

// Each Draw function adds shape components to the object it is given and keeps no other state.
// Main shapes sit at `order`, details above it. The banana's pieces come from one list that its
// colliders also read, while the other props repeat their sizes in their templates.
const std::vector<std::vector<Vec2>>& BananaPieces() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::vector<Vec2>> pieces = {
        {{-0.48f, 0.16f}, {-0.22f, -0.06f}, {-0.18f, 0.08f}, {-0.44f, 0.24f}},
        {{-0.22f, -0.06f}, {0.12f, -0.08f}, {0.12f, 0.07f}, {-0.18f, 0.08f}},
        {{0.12f, -0.08f}, {0.42f, 0.08f}, {0.37f, 0.18f}, {0.12f, 0.07f}},
    };
    return pieces;
}

void DrawBanana(GameObject& g, int order) {
    // No outline here, since it would draw dark seams where neighbouring pieces share an edge.
    for (const auto& p : BananaPieces()) Poly(g, p, Color::Hex(0xffe135), order, false);
    Poly(g, {{-0.2f, 0.0f}, {0.12f, -0.02f}, {0.12f, 0.02f}, {-0.19f, 0.04f}}, Color::Hex(0xf2c500),
         order + 1, false);
    Poly(g, {{0.37f, 0.14f}, {0.45f, 0.19f}, {0.42f, 0.26f}, {0.34f, 0.2f}}, Color::Hex(0x6b4f1d),
         order + 1);
    Disc(g, 0.035f, {-0.47f, 0.2f}, Color::Hex(0x3b2a14), order + 1, false);
}

void DrawWood(GameObject& g, int order) {
    Box(g, {2.0f, 0.26f}, {}, kWoodLight, order, 0.03f);
    Box(g, {1.3f, 0.025f}, {-0.25f, 0.05f}, kWoodDark, order + 1, 0, false);
    Box(g, {0.9f, 0.025f}, {0.3f, -0.06f}, kWoodDark, order + 1, 0, false);
    Disc(g, 0.06f, {0.62f, 0.04f}, kWoodDark, order + 2, false);  // a knot near one end
}

void DrawBasketball(GameObject& g, int order) {
    Disc(g, kBasketballRadius, {}, Color::Hex(0xf08a24), order);
    Box(g, {0.03f, 0.7f}, {}, kOutline, order + 1, 0, false);
    Box(g, {0.7f, 0.03f}, {}, kOutline, order + 1, 0, false);
    // At x = 0.2 the ball reaches about 0.3 up and down, so a half height of 0.25 stays inside.
    Box(g, {0.03f, 0.5f}, {0.2f, 0}, kOutline, order + 1, 0, false);
    Box(g, {0.03f, 0.5f}, {-0.2f, 0}, kOutline, order + 1, 0, false);
    Disc(g, 0.07f, {0.13f, 0.15f}, Color::Hex(0xffc48a), order + 2, false);  // shine, upper right
}

void DrawMusicDropper(GameObject& g, int order) {
    Poly(g, {{0.33f, 0.27f}, {0.37f, 0.27f}, {0.58f, 0.66f}, {0.55f, 0.68f}}, kSteelLight,
         order - 1);  // aerial
    // The posts run from y = 0.24 to 0.40; the box, drawn in front, hides what lies below its top
    // at 0.28.
    Box(g, {0.06f, 0.16f}, {-0.3f, 0.32f}, kSteel, order - 1);
    Box(g, {0.06f, 0.16f}, {0.3f, 0.32f}, kSteel, order - 1);
    Box(g, {0.66f, 0.06f}, {0, 0.4f}, kSteel, order - 1, 0.02f);  // handle
    Box(g, {1.0f, 0.56f}, {}, Color::Hex(0x7b2cbf), order, 0.08f);
    for (float x : {-0.28f, 0.28f}) {
        Disc(g, 0.17f, {x, -0.04f}, Color::Hex(0x22223b), order + 1);
        Disc(g, 0.07f, {x, -0.04f}, Color::Hex(0x9a8c98), order + 2, false);
    }
    Box(g, {0.22f, 0.12f}, {0, 0.13f}, Color::Hex(0x72efdd), order + 1, 0.02f);
}

// These boxes match the table's colliders, so resize both together. The legs end at y = -0.04 +
// 0.41 = 0.37, just where the top begins (0.45 - 0.08).
void DrawTable(GameObject& g, int order) {
    Box(g, {0.14f, 0.82f}, {-0.9f, -0.04f}, kWoodDark, order);
    Box(g, {0.14f, 0.82f}, {0.9f, -0.04f}, kWoodDark, order);
    Box(g, {1.66f, 0.08f}, {0, 0.22f}, kWoodDark, order);  // the rail under the top
    Box(g, {2.2f, 0.16f}, {0, 0.45f}, kWoodLight, order + 1, 0.03f);
}

}  // namespace fy::props
