// The props' looks.
#include "sandbox/props/prop_art.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/graphic.h"

namespace fy::props {

using namespace look;

// Gives props their looks in two ways. The first group of functions adds shape renderers straight
// to a game object. The second describes a look as data: small builders make ArtShapes, the art
// functions return lists of them, and DrawArt turns a list into renderers while DrawArtPicture
// paints the same list into a unit-box picture, so a change to a list shows in both. Layers are
// relative, and DrawArt adds them to the caller's order. Outlines held in function statics are
// built on first use and handed out by reference.
const std::vector<std::vector<Vec2>>& BananaPieces() {
    static const std::vector<std::vector<Vec2>> pieces = {
        {{-0.48f, 0.16f}, {-0.22f, -0.06f}, {-0.18f, 0.08f}, {-0.44f, 0.24f}},
        {{-0.22f, -0.06f}, {0.12f, -0.08f}, {0.12f, 0.07f}, {-0.18f, 0.08f}},
        {{0.12f, -0.08f}, {0.42f, 0.08f}, {0.37f, 0.18f}, {0.12f, 0.07f}},
    };
    return pieces;
}

void DrawBanana(GameObject& g, int order) {
    // Neighbouring pieces share an edge, so they go without outlines: a rim round each would draw
    // dark lines across the fruit.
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
    // The seams have fixed lengths and do not follow kBasketballRadius. The long bars reach 0.35
    // from the centre and the corners of the side bars about 0.33, so a smaller ball needs shorter
    // bars.
    Box(g, {0.03f, 0.7f}, {}, kOutline, order + 1, 0, false);
    Box(g, {0.7f, 0.03f}, {}, kOutline, order + 1, 0, false);
    Box(g, {0.03f, 0.5f}, {0.2f, 0}, kOutline, order + 1, 0, false);
    Box(g, {0.03f, 0.5f}, {-0.2f, 0}, kOutline, order + 1, 0, false);
    Disc(g, 0.07f, {0.13f, 0.15f}, Color::Hex(0xffc48a), order + 2, false);  // shine, upper right
}

void DrawMusicDropper(GameObject& g, int order) {
    // Aerial and handle go one order below the box, which hides their lower ends: the box's top is
    // at 0.28, the aerial starts at 0.27 and the handle's posts at 0.24. The whole prop therefore
    // spans order - 1 to order + 2.
    Poly(g, {{0.33f, 0.27f}, {0.37f, 0.27f}, {0.58f, 0.66f}, {0.55f, 0.68f}}, kSteelLight,
         order - 1);  // aerial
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

void DrawTable(GameObject& g, int order) {
    // Legs and top meet exactly: the legs end at -0.04 + 0.41 = 0.37, where the top's underside
    // lies (0.45 - 0.08). Moving or resizing one means adjusting the other.
    Box(g, {0.14f, 0.82f}, {-0.9f, -0.04f}, kWoodDark, order);
    Box(g, {0.14f, 0.82f}, {0.9f, -0.04f}, kWoodDark, order);
    Box(g, {1.66f, 0.08f}, {0, 0.22f}, kWoodDark, order);  // the rail under the top
    Box(g, {2.2f, 0.16f}, {0, 0.45f}, kWoodLight, order + 1, 0.03f);
}

}  // namespace fy::props

namespace fy::props {

using namespace look;

namespace art {

ArtShape Box(Vec2 size, Vec2 at, Color c, int layer, float corner, bool outline) {
    ArtShape s;
    s.kind = corner > 0 ? ShapeRenderer::Shape::RoundedBox : ShapeRenderer::Shape::Box;
    s.color = c;
    s.size = size;
    s.offset = at;
    // For boxes the radius field holds the corner radius; DrawArt passes it back as the corner,
    // which again selects a rounded or a plain box.
    s.radius = corner;
    s.layer = layer;
    s.outline = outline;
    return s;
}

ArtShape Disc(float radius, Vec2 at, Color c, int layer, bool outline) {
    ArtShape s;
    s.kind = ShapeRenderer::Shape::Circle;
    s.color = c;
    s.radius = radius;
    s.offset = at;
    s.layer = layer;
    s.outline = outline;
    return s;
}

// Borrows Box with a zero corner for the common fields, then overrides the kind. The longer side
// of the size becomes the capsule's axis when the picture is painted.
ArtShape Pill(Vec2 size, Vec2 at, Color c, int layer, bool outline) {
    ArtShape s = Box(size, at, c, layer, 0, outline);
    s.kind = ShapeRenderer::Shape::Capsule;
    return s;
}

// The points are already in the object's units and no offset is set. DrawArt, Reach and
// DrawArtPicture all ignore the offset of a polygon, so one is moved by changing its points.
ArtShape Poly(std::vector<Vec2> points, Color c, int layer, bool outline) {
    ArtShape s;
    s.kind = ShapeRenderer::Shape::Polygon;
    s.color = c;
    s.points = std::move(points);
    s.layer = layer;
    s.outline = outline;
    return s;
}

}  // namespace art

// Adds one renderer per shape, so a second call on the same object adds them all again. Disc,
// Pill, Poly and Box here are the look functions that attach components; the art builders of the
// same names take over only after the using declarations further down.
void DrawArt(GameObject& g, const Art& a, int order) {
    for (const ArtShape& s : a) {
        const int at = order + s.layer;
        switch (s.kind) {
            case ShapeRenderer::Shape::Circle:
                Disc(g, s.radius, s.offset, s.color, at, s.outline);
                break;
            case ShapeRenderer::Shape::Capsule:
                Pill(g, s.size, s.offset, s.color, at, s.outline);
                break;
            case ShapeRenderer::Shape::Polygon:
                Poly(g, s.points, s.color, at, s.outline);
                break;
            // Plain and rounded boxes both land here.
            default:
                Box(g, s.size, s.offset, s.color, at, s.radius, s.outline);
                break;
        }
    }
}

namespace {

// The farthest any shape of the art reaches from its origin on either axis.
float Reach(const Art& a) {
    // Starting above zero keeps the division in DrawArtPicture finite for an empty list. Polygons
    // are measured by their points, the other kinds by offset plus half extent; outlines are not
    // counted.
    float r = 0.01f;
    for (const ArtShape& s : a) {
        if (s.kind == ShapeRenderer::Shape::Polygon) {
            for (Vec2 p : s.points) r = std::max({r, std::fabs(p.x), std::fabs(p.y)});
        } else if (s.kind == ShapeRenderer::Shape::Circle) {
            r = std::max({r, std::fabs(s.offset.x) + s.radius, std::fabs(s.offset.y) + s.radius});
        } else {
            r = std::max({r, std::fabs(s.offset.x) + s.size.x * 0.5f,
                          std::fabs(s.offset.y) + s.size.y * 0.5f});
        }
    }
    return r;
}

}  // namespace

void DrawArtPicture(DrawList& l, const PictureFrame& f, const Art& a) {
    constexpr float kEdge = 0.025f;  // rim thickness in the unit box, as the drawn pictures'
    // Scales about the object's origin, not the middle of the art, so lopsided art sits off
    // centre. The farthest shape lands at 0.4, and with the rim at 0.425, inside the box's 0.5.
    // For the balloon the string's end at 0.64 + 0.225 = 0.865 decides, giving a scale of about
    // 0.46.
    const float k = 0.4f / Reach(a);
    std::vector<const ArtShape*> sorted;
    for (const ArtShape& s : a) sorted.push_back(&s);
    // The picture has no order numbers, so later shapes cover earlier ones and must be painted
    // from the lowest layer up. The stable sort keeps list order within a layer. The pointers
    // refer into the caller's list, which outlives them here.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const ArtShape* x, const ArtShape* y) { return x->layer < y->layer; });
    for (const ArtShape* sp : sorted) {
        const ArtShape& s = *sp;
        const Vec2 c = s.offset * k;
        const float rim = s.outline ? kEdge : 0;
        switch (s.kind) {
            case ShapeRenderer::Shape::Circle:
                // The rim is a larger dark shape painted first, with the fill covering its middle.
                // Its width is not scaled, so small and large props get equal rims.
                if (rim > 0) f.Circle(l, c, s.radius * k + rim, kOutline);
                f.Circle(l, c, s.radius * k, s.color);
                break;
            case ShapeRenderer::Shape::Capsule: {
                const Vec2 sz = s.size * k;
                const bool across = sz.x >= sz.y;
                // The capsule call takes the centres of the end caps, so the cap radius comes off
                // the half length. The dummy's 0.56 by 1.0 sack at scale 0.345 gives r of about
                // 0.097 and half of about 0.076, which together make the scaled half height of
                // 0.172. Equal sides give half = 0, a circle.
                const float r = (across ? sz.y : sz.x) * 0.5f;
                const float half = (across ? sz.x : sz.y) * 0.5f - r;
                const Vec2 d = across ? Vec2{half, 0} : Vec2{0, half};
                if (rim > 0) f.Capsule(l, c - d, c + d, r + rim, kOutline);
                f.Capsule(l, c - d, c + d, r, s.color);
                break;
            }
            case ShapeRenderer::Shape::Polygon: {
                std::vector<Vec2> pts = s.points;
                for (Vec2& p : pts) p = p * k;
                // The stroke straddles the edge, so it is twice the rim wide: the fill painted
                // next hides the inner half.
                if (rim > 0) f.Stroke(l, pts, 2 * rim, true, kOutline);
                f.Polygon(l, pts, s.color);
                break;
            }
            default:
                // Corner radii are not used here, so rounded boxes appear square in pictures.
                if (rim > 0) f.Box(l, c, s.size * k + Vec2{2 * rim, 2 * rim}, kOutline);
                f.Box(l, c, s.size * k, s.color);
                break;
        }
    }
}

using art::Box;
using art::Disc;
using art::Pill;
using art::Poly;

// From here on the bare shape names mean the art builders, which return data and touch no object.
// The diagonal brace ends at 0.27 while the rails' inner edges are at 0.25, so the rails on the
// higher layer cover its ends.
Art CrateArt() {
    return {
        Box({0.8f, 0.8f}, {}, kWoodLight, 0, 0.03f),
        Poly({{-0.34f, -0.27f}, {-0.2f, -0.27f}, {0.34f, 0.27f}, {0.2f, 0.27f}}, kWoodDark, 1,
             false),
        Box({0.8f, 0.12f}, {0, 0.31f}, kWoodDark, 2),
        Box({0.8f, 0.12f}, {0, -0.31f}, kWoodDark, 2),
        Disc(0.03f, {-0.3f, 0.31f}, kSteelLight, 3, false),
        Disc(0.03f, {0.3f, 0.31f}, kSteelLight, 3, false),
        Disc(0.03f, {-0.3f, -0.31f}, kSteelLight, 3, false),
        Disc(0.03f, {0.3f, -0.31f}, kSteelLight, 3, false),
    };
}

// The hoops are 0.72 wide on a body of 0.7, so they stand out 0.01 on each side.
Art BarrelArt() {
    return {
        Box({0.7f, 0.9f}, {}, kWoodLight, 0, 0.14f),
        Box({0.025f, 0.8f}, {-0.17f, 0}, kWoodDark, 1, 0, false),
        Box({0.025f, 0.84f}, {0, 0}, kWoodDark, 1, 0, false),
        Box({0.025f, 0.8f}, {0.17f, 0}, kWoodDark, 1, 0, false),
        Box({0.72f, 0.07f}, {0, 0.27f}, kSteel, 2),
        Box({0.72f, 0.07f}, {0, -0.27f}, kSteel, 2),
    };
}

Art PowderKegArt() {
    const Color red = Color::Hex(0xd62828), hazard = Color::Hex(0xffb703);
    return {
        Box({0.66f, 0.9f}, {}, red, 0, 0.1f),
        Box({0.68f, 0.08f}, {0, 0.33f}, kSteel, 1),
        Box({0.68f, 0.08f}, {0, -0.33f}, kSteel, 1),
        Poly({{-0.22f, -0.16f}, {0.22f, -0.16f}, {0, 0.22f}}, hazard, 2),
        Box({0.05f, 0.14f}, {0, 0.02f}, kOutline, 3, 0, false),
        Disc(0.03f, {0, -0.1f}, kOutline, 3, false),
    };
}

Art BrickArt() {
    const Color brick = Color::Hex(0xb5523b), shade = Color::Hex(0x8f3f2d);
    return {
        Box({0.5f, 0.24f}, {}, brick, 0, 0.02f),
        Box({0.44f, 0.03f}, {0, -0.07f}, shade, 1, 0, false),
        Disc(0.025f, {-0.12f, 0.04f}, shade, 1, false),
        Disc(0.02f, {0.14f, 0.05f}, shade, 1, false),
    };
}

// At a reach of 2.0 the picture scale is 0.2, which leaves the plank only 0.044 high between its
// two 0.025 rims.
Art BeamArt() {
    return {
        Box({4.0f, 0.22f}, {}, kWoodLight, 0, 0.03f),
        Box({2.6f, 0.022f}, {-0.5f, 0.04f}, kWoodDark, 1, 0, false),
        Box({1.8f, 0.022f}, {0.9f, -0.05f}, kWoodDark, 1, 0, false),
        Disc(0.055f, {1.4f, 0.03f}, kWoodDark, 2, false),
        Disc(0.045f, {-1.3f, -0.04f}, kWoodDark, 2, false),
    };
}

// A wedge with its thin end at the left, climbing 0.8 over a run of 2.6, about 17 degrees.
const std::vector<Vec2>& RampOutline() {
    static const std::vector<Vec2> wedge = {{-1.3f, -0.38f}, {1.3f, -0.38f}, {1.3f, 0.42f}};
    return wedge;
}

// The lighter inner wedge covers part of the dark one and leaves a dark band. These wedges and the
// steel strip at the tall end carry their own coordinates, so a change to RampOutline has to be
// repeated in them.
Art RampArt() {
    return {
        Poly(RampOutline(), kWoodLight, 0),
        Poly({{-0.9f, -0.26f}, {1.18f, -0.26f}, {1.18f, 0.22f}}, kWoodDark, 1, false),
        Poly({{-0.3f, -0.26f}, {1.18f, -0.26f}, {1.18f, 0.03f}}, kWoodLight, 2, false),
        Box({0.08f, 0.8f}, {1.26f, 0.02f}, kSteel, 3, 0, false),
    };
}

Art SteelBallArt() {
    return {
        Disc(0.3f, {}, kSteel, 0),
        Disc(0.2f, {0.03f, -0.03f}, Color::Hex(0x3b4049), 1, false),
        Disc(0.07f, {-0.1f, 0.11f}, kSteelLight, 2, false),
        Disc(0.03f, {-0.12f, 0.13f}, Color::Hex(0xeef2f6), 3, false),
    };
}

Art BeachBallArt() {
    const float r = 0.5f;
    // Builds a fan from the centre and seven points along the arc, angles in degrees; a 60 degree
    // wedge steps by 10. The factor 0.97 keeps the colour just inside the ball's edge.
    auto wedge = [r](float from, float to) {
        std::vector<Vec2> pts = {{0, 0}};
        for (int k = 0; k <= 6; ++k) {
            const float a = (from + (to - from) * static_cast<float>(k) / 6) * 3.14159265f / 180;
            pts.push_back({std::cos(a) * r * 0.97f, std::sin(a) * r * 0.97f});
        }
        return pts;
    };
    // Three 60 degree wedges leave equal white gaps between them. The last runs to 390 and not 30,
    // because 330 to 30 would sweep 300 degrees backwards.
    return {
        Disc(r, {}, Color::Hex(0xf8f9fa), 0),
        Poly(wedge(90, 150), Color::Hex(0xe63946), 1, false),
        Poly(wedge(210, 270), Color::Hex(0x1d7fd8), 1, false),
        Poly(wedge(330, 390), Color::Hex(0xffd23f), 1, false),
        Disc(0.08f, {}, Color::Hex(0xf8f9fa), 2),
        Disc(0.06f, {-0.2f, 0.24f}, Color::Hex(0xffffff), 3, false),
    };
}

Art BalloonArt() {
    const Color red = Color::Hex(0xef476f);
    // The layers hide the joins: the knot covers the string's top at -0.415, and the balloon's
    // disc covers the knot's tip at -0.36.
    return {
        Box({0.02f, 0.45f}, {0, -0.64f}, kOutline, -1, 0, false),        // the string
        Poly({{-0.07f, -0.46f}, {0.07f, -0.46f}, {0, -0.36f}}, red, 0),  // the knot
        Disc(0.42f, {0, 0.0f}, red, 1),
        Disc(0.08f, {-0.17f, 0.18f}, Color::Hex(0xffb3c6), 2, false),
    };
}

Art TyreArt() {
    Art a = {Disc(0.45f, {}, kTyre, 0)};
    for (int k = 0; k < 8; ++k) {
        // Eight studs, 45 degrees apart. At 0.38 from the centre with radius 0.035 they cover
        // 0.345 to 0.415, between the hub's 0.24 and the tyre's 0.45.
        const float t = static_cast<float>(k) * 3.14159265f / 4;
        a.push_back(Disc(0.035f, {std::cos(t) * 0.38f, std::sin(t) * 0.38f}, Color::Hex(0x3a3a46),
                         1, false));
    }
    a.push_back(Disc(0.24f, {}, kHub, 2));
    a.push_back(Disc(0.09f, {}, kSteel, 3, false));
    return a;
}

// Four teeth along the top of a steel base.
const std::vector<std::vector<Vec2>>& SpikeTeeth() {
    static const std::vector<std::vector<Vec2>> teeth = [] {
        std::vector<std::vector<Vec2>> out;
        for (int k = 0; k < 4; ++k) {
            // Centres fall at -0.45, -0.15, 0.15 and 0.45. With a half width of 0.12 the teeth are
            // 0.06 apart and end at 0.57, within the base's 0.6.
            const float x = -0.45f + 0.3f * static_cast<float>(k);
            // The order left, right, tip matters: SpikesArt picks corners by index.
            out.push_back({{x - 0.12f, 0.1f}, {x + 0.12f, 0.1f}, {x, 0.5f}});
        }
        return out;
    }();
    return teeth;
}

Art SpikesArt() {
    Art a;
    for (const auto& tooth : SpikeTeeth()) a.push_back(Poly(tooth, kBlade, 0));
    // Moving the left corner in by 0.1 shades the right part of a tooth: the first one's base runs
    // from -0.57 to -0.33, its shade from -0.47.
    for (const auto& tooth : SpikeTeeth())
        a.push_back(Poly({tooth[0] + Vec2{0.1f, 0}, tooth[1], tooth[2]}, kSteelLight, 1, false));
    a.push_back(Box({1.2f, 0.2f}, {}, kSteel, 2, 0.03f));
    a.push_back(Box({1.1f, 0.04f}, {0, -0.04f}, Color::Hex(0x3b4049), 3, 0, false));
    return a;
}

// The sack, from -0.3 to 0.7, hides the upper post and overlaps the head's lower edge at 0.68 by a
// little. The origin lies low in the figure, so the head's top at 1.16 sets the picture scale.
Art DummyArt() {
    const Color sack = Color::Hex(0xe9c46a), stitch = Color::Hex(0xa07c2c);
    return {
        Box({0.1f, 0.5f}, {0, -0.3f}, kWoodDark, 0),  // the post
        Box({0.9f, 0.18f}, {0, -0.55f}, kWoodDark, 1, 0.03f),
        Pill({0.56f, 1.0f}, {0, 0.2f}, sack, 2),
        Disc(0.24f, {0, 0.92f}, sack, 2),
        Box({0.5f, 0.03f}, {0, 0.2f}, stitch, 3, 0, false),
        Box({0.03f, 0.7f}, {0, 0.2f}, stitch, 3, 0, false),
        Disc(0.1f, {0, 0.2f}, kShirt, 4),  // the target's bull
        Disc(0.035f, {0.09f, 0.96f}, kOutline, 4, false),
    };
}

// The barrel points towards positive x. Stock and grips are on layer 0 so that the body covers
// their upper ends.
Art BurstGunArt() {
    return {
        Poly({{-0.95f, -0.02f}, {-0.45f, 0.0f}, {-0.45f, 0.18f}, {-0.95f, 0.16f}}, kWoodDark, 0),
        Poly({{-0.2f, 0.0f}, {0.0f, 0.0f}, {-0.05f, -0.32f}, {-0.25f, -0.32f}}, kWoodDark, 0),
        Poly({{0.12f, -0.02f}, {0.3f, -0.02f}, {0.36f, -0.4f}, {0.2f, -0.42f}}, kSteel, 0),
        Box({1.05f, 0.22f}, {-0.05f, 0.09f}, kSteel, 1, 0.04f),
        Box({0.5f, 0.08f}, {0.72f, 0.11f}, kSteelLight, 2, 0.02f),   // the barrel
        Box({0.3f, 0.06f}, {-0.05f, 0.24f}, kOutline, 2, 0, false),  // the sight rail
        Box({0.7f, 0.03f}, {-0.05f, 0.14f}, kSteelLight, 3, 0, false),
    };
}

Art ConeArt() {
    const Color orange = Color::Hex(0xf77f00), white = Color::Hex(0xf8f9fa);
    // The stripe follows the cone's taper slightly inside it: at height 0.02 the cone is about
    // 0.176 wide on each side and the stripe 0.17. A new cone shape needs new stripe corners.
    return {
        Poly({{-0.26f, -0.3f}, {0.26f, -0.3f}, {0.07f, 0.42f}, {-0.07f, 0.42f}}, orange, 0),
        Poly({{-0.17f, 0.02f}, {0.17f, 0.02f}, {0.13f, 0.16f}, {-0.13f, 0.16f}}, white, 1, false),
        Box({0.7f, 0.08f}, {0, -0.34f}, orange, 2, 0.02f),
    };
}

// Small art is enlarged in a picture: a reach of 0.18 gives a scale of about 2.2.
Art SplinterArt() {
    return {Box({0.36f, 0.09f}, {}, kWoodLight, 0, 0.02f)};
}

}  // namespace fy::props
