// The catalogue's rows. The first eleven are the things the controller
// spawns by its own actions (their templates built by hand beside their
// behaviours); the rest are built from their rows, each a body with its
// colliders, mass and art and behaviours the game already has or small
// ones of their own.
#include "sandbox/spawn/catalogue.h"

#include "common/randomname.h"
#include "common/sounds.h"
#include "common/trash.h"
#include "platform/core/scene.h"
#include "platform/ui/graphic.h"
#include "sandbox/props/breakable.h"
#include "sandbox/props/floater.h"
#include "sandbox/props/look.h"
#include "sandbox/props/object.h"
#include "sandbox/props/templates.h"
#include "sandbox/spawn/ui_stuff.h"
#include "sandbox/weapons/weapon_effects.h"

namespace fy {
namespace {

using Kind = ColliderShape::Kind;

// The braces fill ColliderShape by position: kind, size, offset, radius, points. Size and offset
// are both Vec2, so swapping those two fields in the struct would still compile and quietly turn
// every offset into a size; keep this order in step with the declaration.
ColliderShape BoxShape(Vec2 size, Vec2 offset = {}) {
    return {Kind::Box, size, offset, 0, {}};
}
ColliderShape CircleShape(float radius, Vec2 offset = {}) {
    return {Kind::Circle, {}, offset, radius, {}};
}
ColliderShape CapsuleShape(Vec2 size, Vec2 offset = {}) {
    return {Kind::Capsule, size, offset, 0, {}};
}
// A polygon has no offset of its own: the builder passes only its points on, so they must already
// be in the thing's coordinates, as the burst gun's grip is with its corners from (-0.2, 0) down
// to (-0.25, -0.32).
ColliderShape PolygonShape(std::vector<Vec2> points) {
    return {Kind::Polygon, {}, {}, 0, std::move(points)};
}

// Pieces of a broken crate or barrel: small planks that clear themselves.
const TemplateRef& Splinters() {
    // Made on the first call and kept, so crates, barrels and PieceTemplate all hold the same
    // template rather than one copy each.
    static const TemplateRef t = MakeTemplate("Splinter", [](GameObject& g) {
        look::Body(g, 0.2f);
        look::BoxCollider(g, {0.36f, 0.09f});
        props::DrawArt(g, props::SplinterArt());
        g.AddComponent<Trash>();
    });
    return t;
}

// Shared by the crate and the barrel. The sound template is a static local, so it is made when the
// first of them is armed and reused from then on; both things therefore burst with the same sound
// and the same pieces.
void ArmBreakable(GameObject& g) {
    static const TemplateRef crack = MakeSoundObjectTemplate("CrackSound", {"knock"});
    auto& b = g.AddComponent<Breakable>();
    b.pieces = Splinters();
    b.burstSound = crack;
}

// Goes together with Settles::Rises in the balloon's row. That field only tells the table's
// readers where the thing ends up, and nothing ties it to this behaviour, so a change to one needs
// the same change to the other.
void ArmFloater(GameObject& g) {
    g.AddComponent<Floater>();
}

// Runs once for the whole strip and not once a tooth, because the base and the teeth are colliders
// of a single body.
void ArmSpikes(GameObject& g) {
    ArmSpike(g);
}

void ArmBlast(GameObject& g) {
    ArmStrikeBlast(g);
}

// The burst gun: a gun like the pistol (tagged "Gun", so the hand shows
// the aiming stick for it, with a name of its own), facing right.
void ArmBurst(GameObject& g) {
    // The firing point is a child, so it moves, turns and mirrors with the gun. Its x must stay
    // ahead of the barrel: the box is 1.6 wide and centred on 0.05, so it ends at 0.05 + 0.8 =
    // 0.85, and 1.02 leaves a gap of 0.17 in front of it. The height of 0.11 keeps it close to the
    // barrel's centre line at 0.1.
    GameObject& firePos = g.scene().CreateObject("FirePos", &g.transform());
    firePos.transform().SetLocalPosition({1.02f, 0.11f, 0});
    g.AddComponent<Randomname>();
    ArmBurstGun(g, firePos.transform());
}

// The base comes first, spanning 0.1 above and below the origin, then one polygon for each outline
// in SpikeTeeth. A change to that list changes the colliders by itself, but the row's shape text,
// which says four teeth, is written by hand and has to follow.
std::vector<ColliderShape> TeethAndBase() {
    std::vector<ColliderShape> out = {BoxShape({1.2f, 0.2f})};
    for (const auto& tooth : props::SpikeTeeth()) out.push_back(PolygonShape(tooth));
    return out;
}

// The row's make and make1 are plain function pointers without arguments, so the name and the
// facing are fixed in small functions like this one. The string must equal the row's name or
// name1, because BuildCatalogue files the template under the row's string and not under the one
// given here.
TemplateRef RagdollLeft() {
    return MakeRagdollTemplate("RagdollBananaleft", Facing::Left);
}
TemplateRef RagdollRight() {
    return MakeRagdollTemplate("RagdollBananaright", Facing::Right);
}
// For the pistol the right-facing template is the row's name, the orientation 2 one, and the
// left-facing is name1. The ragdoll's row has it the other way round, with the left-facing figure
// first, so the facing cannot be told from the field alone.
TemplateRef GunRight() {
    return MakeGunTemplate("RealGunR", Facing::Right);
}
TemplateRef GunLeft() {
    return MakeGunTemplate("RealGunL", Facing::Left);
}

// A table, one row a thing, kept as written.
// clang-format off
std::vector<Thing> Rows() {
    using O = Orientation;
    // Designated initialisers must follow the order in which Thing and PropRecipe declare their
    // fields, and a field left out takes its default there, such as friction 0.4 for the powder
    // keg. In rows with a make function, mass and shape only describe: they are not passed to it,
    // so the ragdoll's 7.7 has to be kept equal to the sum of its part masses (1.2 + 1.0 + 0.6 +
    // 1.3 for the arms + 3.6 for the legs). In recipe rows, mass is what the body gets. The order
    // of rows is the menu order within a tab.
    return {
        // The controller's own, each bound to its action.
        {.name = "RagdollBananaleft", .label = "Ragdoll", .tab = Tab::People, .mass = 7.7f,
         .shape = "eleven hinged parts, 2.76 tall", .orientation = O::TwoTemplates,
         .make = RagdollLeft, .name1 = "RagdollBananaright", .make1 = RagdollRight,
         .picture = pictures::Ragdoll, .display = {112, 112}, .action = "BananaHuman",
         .field = &UIStuff::RagdollBananaleft, .field1 = &UIStuff::RagdollBananaright,
         .pictureField = &UIStuff::BananaHumanPic,
         .pictureName = "BananaHumanPic"},
        {.name = "RealGunR", .label = "Pistol", .tab = Tab::Guns, .mass = 1.0f,
         .shape = "box 1.02 x 0.24 and the grip", .orientation = O::TwoTemplates,
         .make = GunRight, .name1 = "RealGunL", .make1 = GunLeft, .picture = pictures::Gun,
         .action = "GunnoObj", .field = &UIStuff::RealGunR, .field1 = &UIStuff::RealGunL,
         .pictureField = &UIStuff::AGunImage,
         .pictureName = "AGunImage"},
        {.name = "Knifes", .label = "Knife", .tab = Tab::Blades, .mass = 0.3f,
         .shape = "blade polygon and handle box", .orientation = O::MirroredIn1,
         .make = MakeKnifeTemplate, .picture = pictures::Knife, .action = "Knofe",
         .field = &UIStuff::Knifes, .pictureField = &UIStuff::AKnifeImage,
         .pictureName = "AKnifeImage"},
        {.name = "Bombs", .label = "Bomb", .tab = Tab::Blades, .mass = 0.8f,
         .shape = "circle r 0.32", .orientation = O::MirroredIn1, .make = MakeBombTemplate,
         .picture = pictures::Bomb, .display = {108, 108}, .action = "Bamb",
         .field = &UIStuff::Bombs, .pictureField = &UIStuff::BombImage,
         .pictureName = "BombImage"},
        {.name = "Tables", .label = "Table", .tab = Tab::Build, .mass = 6.0f,
         .shape = "top 2.2 x 0.16 on two legs", .orientation = O::Ignored,
         .make = MakeTableTemplate, .picture = pictures::Table, .action = "Table",
         .field = &UIStuff::Tables, .pictureName = "TablePicture"},
        {.name = "Wood", .label = "Plank", .tab = Tab::Build, .mass = 1.5f,
         .shape = "box 2 x 0.26", .orientation = O::MirroredIn1, .make = MakeWoodTemplate,
         .picture = pictures::Wood, .display = {120, 120}, .action = "Woodd",
         .field = &UIStuff::Wood, .pictureField = &UIStuff::WoodImage,
         .pictureName = "WoodImage"},
        {.name = "RealBanana", .label = "Banana", .tab = Tab::Stuff, .mass = 0.25f,
         .shape = "three convex pieces", .orientation = O::MirroredIn2,
         .make = MakeBananaTemplate, .picture = pictures::Banana, .action = "BananaRealOne",
         .field = &UIStuff::RealBanana, .pictureField = &UIStuff::RealBananaImage,
         .pictureName = "RealBananaImage"},
        {.name = "MusicDropper", .label = "Music box", .tab = Tab::Stuff, .mass = 2.0f,
         .shape = "box 1 x 0.56", .orientation = O::MirroredIn2,
         .make = MakeMusicDropperTemplate, .picture = pictures::MusicDropper,
         .display = {112, 112}, .action = "MusicDropp", .field = &UIStuff::MusicDropper,
         .pictureField = &UIStuff::MusicDropperImage,
         .pictureName = "MusicDropperImage"},
        {.name = "BasketBall", .label = "Ball", .tab = Tab::Stuff, .mass = 0.6f,
         .shape = "circle r 0.36", .orientation = O::MirroredIn2,
         .make = MakeBasketballTemplate, .picture = pictures::Basketball,
         .display = {100, 100}, .action = "BasketBalll", .field = &UIStuff::BasketBall,
         .pictureField = &UIStuff::BasketBallImage,
         .pictureName = "BasketBallImage"},
        {.name = "CarBoii", .label = "Car", .tab = Tab::Cars, .mass = 9.2f,
         .shape = "chassis of two polygons on two wheels", .orientation = O::MirroredIn2,
         .make = MakeCarTemplate, .picture = pictures::Car, .display = {128, 128},
         .action = "CarBoi", .field = &UIStuff::CarBoii, .pictureField = &UIStuff::Car1,
         .pictureName = "Car1"},
        {.name = "VanBoii", .label = "Van", .tab = Tab::Cars, .mass = 13.6f,
         .shape = "body of two polygons on two wheels", .orientation = O::MirroredIn2,
         .make = MakeVanTemplate, .picture = pictures::Van, .display = {128, 128},
         .action = "VanBoi", .field = &UIStuff::VanBoii, .pictureField = &UIStuff::Car2,
         .pictureName = "Car2"},

        // The catalogue's own, each built from its row.
        {.name = "Dummy", .label = "Dummy", .tab = Tab::People, .mass = 9.0f,
         .shape = "sack capsule and head on a wide base", .orientation = O::MirroredIn2,
         // Tagged as a figure's part, so bullets burst on it and blades mark
         // it; it has no health to lose and stands where it is put.
         .recipe = {.art = props::DummyArt,
                    .colliders = {CapsuleShape({0.56f, 1.0f}, {0, 0.2f}),
                                  CircleShape(0.24f, {0, 0.92f}),
                                  BoxShape({0.9f, 0.18f}, {0, -0.55f})},
                    .friction = 0.8f,
                    .tag = "Player"}},
        {.name = "BurstGun", .label = "Burst gun", .tab = Tab::Guns, .mass = 2.0f,
         .shape = "box 1.6 x 0.24 and the grip", .orientation = O::MirroredIn1,
         .recipe = {.art = props::BurstGunArt,
                    .colliders = {BoxShape({1.6f, 0.24f}, {0.05f, 0.1f}),
                                  PolygonShape({{-0.2f, 0.0f}, {0.0f, 0.0f}, {-0.05f, -0.32f},
                                                {-0.25f, -0.32f}})},
                    .tag = "Gun",
                    .arm = ArmBurst}},
        {.name = "Spikes", .label = "Spikes", .tab = Tab::Blades, .mass = 10.0f,
         .shape = "box 1.2 x 0.2 with four teeth", .orientation = O::Ignored,
         .recipe = {.art = props::SpikesArt, .colliders = TeethAndBase(), .friction = 0.8f,
                    .arm = ArmSpikes}},
        {.name = "PowderKeg", .label = "Powder keg", .tab = Tab::Blades, .mass = 3.0f,
         .shape = "box 0.66 x 0.9", .orientation = O::Ignored,
         .recipe = {.art = props::PowderKegArt, .colliders = {BoxShape({0.66f, 0.9f})},
                    .arm = ArmBlast}},
        {.name = "Crate", .label = "Crate", .tab = Tab::Build, .mass = 3.0f,
         .shape = "box 0.8 x 0.8", .orientation = O::Ignored,
         .recipe = {.art = props::CrateArt, .colliders = {BoxShape({0.8f, 0.8f})},
                    .friction = 0.6f, .arm = ArmBreakable}},
        {.name = "Brick", .label = "Brick", .tab = Tab::Build, .mass = 2.5f,
         .shape = "box 0.5 x 0.24", .orientation = O::MirroredIn1,
         .recipe = {.art = props::BrickArt, .colliders = {BoxShape({0.5f, 0.24f})},
                    .friction = 0.8f, .hard = true}},
        {.name = "Beam", .label = "Long plank", .tab = Tab::Build, .mass = 4.0f,
         .shape = "box 4 x 0.22", .orientation = O::MirroredIn1,
         .recipe = {.art = props::BeamArt, .colliders = {BoxShape({4.0f, 0.22f})},
                    .friction = 0.6f, .hard = true}},
        {.name = "Ramp", .label = "Ramp", .tab = Tab::Build, .mass = 15.0f,
         .shape = "wedge 2.6 x 0.8", .orientation = O::MirroredIn2,
         .recipe = {.art = props::RampArt, .colliders = {PolygonShape(props::RampOutline())},
                    .friction = 0.9f}},
        {.name = "SteelBall", .label = "Steel ball", .tab = Tab::Stuff, .mass = 12.0f,
         .shape = "circle r 0.3", .orientation = O::Ignored,
         .recipe = {.art = props::SteelBallArt, .colliders = {CircleShape(0.3f)},
                    .bounciness = 0.1f, .friction = 0.3f, .hard = true}},
        {.name = "BeachBall", .label = "Beach ball", .tab = Tab::Stuff, .mass = 0.15f,
         .shape = "circle r 0.5", .orientation = O::MirroredIn2,
         .recipe = {.art = props::BeachBallArt, .colliders = {CircleShape(0.5f)},
                    .bounciness = 0.85f, .friction = 0.5f, .drag = 0.4f,
                    .angularDrag = 0.3f}},
        {.name = "Balloon", .label = "Balloon", .tab = Tab::Stuff, .mass = 0.05f,
         .shape = "circle r 0.42", .orientation = O::Ignored, .settles = Settles::Rises,
         .recipe = {.art = props::BalloonArt,
                    .colliders = {CircleShape(0.42f)},
                    .bounciness = 0.3f, .drag = 1.5f, .angularDrag = 1.0f,
                    .arm = ArmFloater}},
        {.name = "Barrel", .label = "Barrel", .tab = Tab::Stuff, .mass = 4.0f,
         .shape = "box 0.7 x 0.9", .orientation = O::Ignored,
         .recipe = {.art = props::BarrelArt, .colliders = {BoxShape({0.7f, 0.9f})},
                    .friction = 0.6f, .arm = ArmBreakable}},
        {.name = "Tyre", .label = "Tyre", .tab = Tab::Cars, .mass = 3.0f,
         .shape = "circle r 0.45", .orientation = O::MirroredIn2,
         .recipe = {.art = props::TyreArt, .colliders = {CircleShape(0.45f)},
                    .bounciness = 0.55f, .friction = 1.0f, .angularDrag = 0.1f}},
        {.name = "Cone", .label = "Cone", .tab = Tab::Cars, .mass = 1.0f,
         .shape = "tapered 0.7 wide, 0.8 tall", .orientation = O::Ignored,
         .recipe = {.art = props::ConeArt,
                    .colliders = {PolygonShape(
                        {{-0.35f, -0.38f}, {0.35f, -0.38f}, {0.07f, 0.42f}, {-0.07f, 0.42f}})},
                    .friction = 0.7f}},
    };
}
// clang-format on

}  // namespace

// The rows are built on the first call and the vector never changes afterwards. FindThing,
// ThingsOf and the recipe templates hand out or keep pointers into it, so it must not be copied,
// grown or sorted once it is in use. Rows must not call back into this function, since the static
// would still be under construction.
const std::vector<Thing>& Catalogue() {
    static const std::vector<Thing> rows = Rows();
    return rows;
}

// Either name of a two-template thing finds the same row: "RealGunL" returns the row whose name is
// "RealGunR", so a caller that cares about the facing must compare the name itself. The match is
// exact, and a clone's name with its "(Clone)" ending finds nothing.
const Thing* FindThing(const std::string& name) {
    for (const Thing& t : Catalogue())
        if (name == t.name || (t.name1 && name == t.name1)) return &t;
    return nullptr;
}

// Keeps the table's order, so the controller's own things come before the catalogue's others:
// Blades gives knife, bomb, spikes, powder keg. The pointers lead into the static table and stay
// good; a tab without rows gives an empty list.
std::vector<const Thing*> ThingsOf(Tab tab) {
    std::vector<const Thing*> out;
    for (const Thing& t : Catalogue())
        if (t.tab == tab) out.push_back(&t);
    return out;
}

// The order is kept by hand and must match the Tab enum, with one entry for each of its kTabCount
// values. The last member is a pointer to a UIStuff field, so a reader with a controller at hand
// reaches the panel through it without a switch over the tabs.
const std::vector<TabInfo>& Tabs() {
    static const std::vector<TabInfo> tabs = {
        {Tab::People, "LivesPanelOpen", "People", "Lives", &UIStuff::Lives},
        {Tab::Guns, "GunsPanelOpen", "Guns", "Guns", &UIStuff::Guns},
        {Tab::Blades, "KnifePanelOpen", "Blades", "Knife", &UIStuff::Knife},
        {Tab::Build, "ClothPanelOpen", "Build", "Cloth", &UIStuff::Cloth},
        {Tab::Stuff, "StuffPanelOpen", "Stuff", "Stuff", &UIStuff::Stuff},
        {Tab::Cars, "CarsPanelOpen", "Cars", "Cars", &UIStuff::Cars},
    };
    return tabs;
}

// The plank's button is "Woodd", from its action, while the crate has no action and gets "Crate".
std::string ButtonName(const Thing& t) {
    return t.action ? t.action : t.name;
}

// An explicit name wins, so the table's picture is "TablePicture" and not "TablesPicture"; the
// crate falls back to "CratePicture".
std::string PictureName(const Thing& t) {
    return t.pictureName ? t.pictureName : std::string(t.name) + "Picture";
}

// The builder keeps the row's address and reads the recipe and mass through it, so the argument
// has to be a row of Catalogue(). A Thing made on the stack could be gone by the time the builder
// reads it.
TemplateRef MakeRecipeTemplate(const Thing& t) {
    const Thing* row = &t;  // rows live as long as the program
    return MakeTemplate(t.name, [row](GameObject& g) {
        const PropRecipe& r = row->recipe;
        if (r.tag) g.tag = r.tag;
        // Comes after the tag line on purpose to be the stronger of the two: a row with both a tag
        // and hard ends up tagged "Object".
        if (r.hard) {
            g.tag = "Object";
            g.AddComponent<Object>();
        }
        auto& body = look::Body(g, row->mass);
        body.drag = r.drag;
        body.angularDrag = r.angularDrag;
        for (const ColliderShape& c : r.colliders) {
            // Starts null and is set by the switch, which has a case for each Kind. A new kind
            // needs its own case, or the two assignments after the switch would write through a
            // null pointer.
            Collider2D* made = nullptr;
            switch (c.kind) {
                case Kind::Box:
                    made = &look::BoxCollider(g, c.size, c.offset);
                    break;
                case Kind::Circle:
                    made = &look::CircleCollider(g, c.radius, c.offset);
                    break;
                case Kind::Capsule:
                    made = &look::CapsuleCollider(g, c.size, c.offset);
                    break;
                case Kind::Polygon:
                    made = &look::PolyCollider(g, c.points);
                    break;
            }
            // One bounciness and one friction serve all the colliders of a thing, so the dummy's
            // head grips just as its base does, at 0.8. A part that needs its own value would need
            // a field in ColliderShape.
            made->bounciness = r.bounciness;
            made->friction = r.friction;
        }
        if (r.art) props::DrawArt(g, r.art());
        // Last, so that the behaviours are added to an object that already has its tag, body,
        // colliders and art.
        if (r.arm) r.arm(g);
    });
}

// Gives one template only: for a thing with two, the name1 one comes from make1, which
// BuildCatalogue calls itself.
TemplateRef MakeThing(const Thing& t) {
    return t.make ? t.make() : MakeRecipeTemplate(t);
}

// The map is sorted by name, not in menu order. Names must be unique across name and name1, since
// a later row would replace an earlier template here while FindThing still returned the earlier
// row.
std::map<std::string, TemplateRef> BuildCatalogue() {
    std::map<std::string, TemplateRef> out;
    for (const Thing& t : Catalogue()) {
        out[t.name] = MakeThing(t);
        // Both fields are needed; a name1 without a make1 adds no entry.
        if (t.name1 && t.make1) out[t.name1] = t.make1();
    }
    return out;
}

// A hand-drawn picture wins over the recipe's art. With neither, the result is an empty function,
// which throws when called, so a caller should test it first.
std::function<void(DrawList&, const PictureFrame&)> ThingPicture(const Thing& t) {
    if (t.picture) return t.picture;
    if (!t.recipe.art) return nullptr;
    // The art is built once, here, and captured by value: drawing does not build it again, and the
    // function does not depend on the row afterwards.
    return [art = t.recipe.art()](DrawList& l, const PictureFrame& f) {
        props::DrawArtPicture(l, f, art);
    };
}

// Compares with the template's own name, so renaming the splinter needs no change here. The result
// is the very template the breakables hold, made now if none has been armed yet.
TemplateRef PieceTemplate(const std::string& name) {
    if (name == Splinters()->name) return Splinters();
    return nullptr;
}

}  // namespace fy
