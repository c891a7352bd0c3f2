// The catalogue: one table of every thing the spawn menu offers. Each row
// names the thing (its template, and so its clone "name(Clone)"), its tab,
// how its template is built, its menu picture, its physics in brief, how
// the spawn orientation applies to it and, for the things the controller
// spawns by actions of its own, the action and the controller's template
// field that own it. The spawn menu, the sandbox scene, the tests and the
// benchmarks read this table; nothing else lists the things.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/template.h"
#include "sandbox/props/prop_art.h"

namespace fy {

class DrawList;
class GameObject;
class Transform;
class UIStuff;
struct PictureFrame;

// The spawn menu's tabs, in panel order.
enum class Tab { People, Guns, Blades, Build, Stuff, Cars };
inline constexpr int kTabCount = 6;

// How the spawn orientation (UIStuff::rescaleobj) applies to a thing.
enum class Orientation {
    Ignored,       // always the same clone, never mirrored (the table)
    MirroredIn1,   // the clone's x scale is negated in orientation 1
    MirroredIn2,   // ... in orientation 2
    TwoTemplates,  // one template for each orientation, never mirrored
};

// Where a spawned one ends up when left alone.
enum class Settles { OnTheGround, Rises };

// One collider of a thing built from its row.
struct ColliderShape {
    enum Kind { Box, Circle, Capsule, Polygon } kind = Box;
    Vec2 size{};    // box, capsule
    Vec2 offset{};  // box, circle, capsule
    float radius = 0;
    std::vector<Vec2> points;  // polygon
};

// A thing built from its row alone: one body with these colliders and
// the row's mass, drawn with `art`, carrying the behaviours `arm` adds.
struct PropRecipe {
    props::Art (*art)() = nullptr;
    std::vector<ColliderShape> colliders;
    float bounciness = 0;
    float friction = 0.4f;
    float drag = 0;  // linear, 1/s
    float angularDrag = 0.05f;
    const char* tag = nullptr;  // null: untagged
    bool hard = false;          // tagged "Object" with the hard prop's behaviour
    void (*arm)(GameObject&) = nullptr;
};

using PictureDraw = void (*)(DrawList&, const PictureFrame&);

struct Thing {
    const char* name;   // the template's (orientation 2's where there are two)
    const char* label;  // under the button
    Tab tab;
    float mass;         // kg, every body of the thing together
    const char* shape;  // its colliders in brief
    Orientation orientation;
    Settles settles = Settles::OnTheGround;
    // Built by hand (null: from `recipe`).
    TemplateRef (*make)() = nullptr;
    PropRecipe recipe = {};
    // The orientation-1 template of a thing that has one of its own.
    const char* name1 = nullptr;
    TemplateRef (*make1)() = nullptr;
    // The menu picture: drawn by hand, or (null) from the recipe's art.
    PictureDraw picture = nullptr;
    Vec2 display{118, 118};  // reference units the picture covers
    // The controller's action and template fields that own the thing, and
    // the picture field its orientation toggle rescales (the controller's
    // own things); null for the catalogue's others, whose button is named
    // after the thing.
    const char* action = nullptr;
    TemplateRef UIStuff::*field = nullptr;
    TemplateRef UIStuff::*field1 = nullptr;
    Ref<Transform> UIStuff::*pictureField = nullptr;
    const char* pictureName = nullptr;  // null: name + "Picture"
};

const std::vector<Thing>& Catalogue();
// The row named `name` (its name or name1), or null.
const Thing* FindThing(const std::string& name);
// The things of one tab in menu order.
std::vector<const Thing*> ThingsOf(Tab tab);

// The category panels: each tab's action, label and the controller's panel
// field, in panel order.
struct TabInfo {
    Tab tab;
    const char* action;
    const char* label;
    const char* panelName;
    Ref<GameObject> UIStuff::*panel;
};
const std::vector<TabInfo>& Tabs();

// The name of a thing's button and of its picture element.
std::string ButtonName(const Thing& t);
std::string PictureName(const Thing& t);

// Every template of the catalogue, built once per call, by name (the
// orientation-1 templates by their own names too).
std::map<std::string, TemplateRef> BuildCatalogue();
// The templates the things make of themselves as they play and leave in
// the container (a crate's or a barrel's splinters), by name; null for
// any other name.
TemplateRef PieceTemplate(const std::string& name);
// A row's template (orientation 2's where it has two), built now.
TemplateRef MakeThing(const Thing& t);
// A row's recipe as a template named after it.
TemplateRef MakeRecipeTemplate(const Thing& t);
// The picture of a row, as the menu draws it: its own, or its art fitted
// into the picture's box.
std::function<void(DrawList&, const PictureFrame&)> ThingPicture(const Thing& t);

}  // namespace fy
