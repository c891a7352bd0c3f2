// How each prop looks, apart from its bodies and behaviours: whatever shows
// a prop (the sandbox's templates, the main menu's backdrop) draws it with
// these. Shapes are in the prop's local units, facing right, sorted from
// `order` up (a few just below it, behind the prop's body).
#pragma once

#include <vector>

#include "platform/core/game_object.h"
#include "sandbox/props/look.h"

namespace fy {
class DrawList;
struct PictureFrame;
}  // namespace fy

namespace fy::props {

// The banana's outline as three convex pieces along its curve, stem at the
// right end: its colliders and its flesh.
const std::vector<std::vector<Vec2>>& BananaPieces();
inline constexpr float kBasketballRadius = 0.36f;  // world units

void DrawBanana(GameObject& g, int order = look::kPropOrder);
void DrawWood(GameObject& g, int order = look::kPropOrder);
void DrawBasketball(GameObject& g, int order = look::kPropOrder);
void DrawMusicDropper(GameObject& g, int order = look::kPropOrder);
void DrawTable(GameObject& g, int order = look::kPropOrder);

}  // namespace fy::props

namespace fy::props {

// A look given as data: shapes in the thing's local units, facing right,
// drawn from the template's draw order up by `layer`. The same list draws
// the thing in the yard (DrawArt) and its menu picture (DrawArtPicture), so
// a prop that is only a row of the catalogue needs one art function.
struct ArtShape {
    ShapeRenderer::Shape kind = ShapeRenderer::Shape::Box;
    Color color;
    Vec2 size{};               // box, rounded box, capsule
    Vec2 offset{};             // box, circle, capsule
    float radius = 0;          // circle; the corner of a rounded box
    std::vector<Vec2> points;  // polygon
    int layer = 0;
    bool outline = true;
};
using Art = std::vector<ArtShape>;

namespace art {
ArtShape Box(Vec2 size, Vec2 at, Color c, int layer = 0, float corner = 0, bool outline = true);
ArtShape Disc(float radius, Vec2 at, Color c, int layer = 0, bool outline = true);
ArtShape Pill(Vec2 size, Vec2 at, Color c, int layer = 0, bool outline = true);
ArtShape Poly(std::vector<Vec2> points, Color c, int layer = 0, bool outline = true);
}  // namespace art

void DrawArt(GameObject& g, const Art& a, int order = look::kPropOrder);
// The art fitted into the picture's unit box, each outlined shape with a
// dark rim as the hand-drawn pictures have.
void DrawArtPicture(DrawList& list, const PictureFrame& f, const Art& a);

// The looks of the catalogue's props (see sandbox/spawn/catalogue.cpp).
Art CrateArt();
Art BarrelArt();
Art PowderKegArt();
Art BrickArt();
Art BeamArt();
Art RampArt();
Art SteelBallArt();
Art BeachBallArt();
Art BalloonArt();
Art TyreArt();
Art SpikesArt();
Art DummyArt();
Art BurstGunArt();
Art ConeArt();
// The ramp's wedge and the spikes' teeth, which are also their colliders.
const std::vector<Vec2>& RampOutline();
const std::vector<std::vector<Vec2>>& SpikeTeeth();
// The pieces a broken crate or barrel leaves.
Art SplinterArt();

}  // namespace fy::props
