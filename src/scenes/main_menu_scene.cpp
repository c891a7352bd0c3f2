// The scene "MainMenu": the title, the menu's buttons bound to MainUi, the
// transition on "Res", the advertising controller, and a lively backdrop of
// things tumbling onto a hill under a bright sky. The layout is centred and
// sized to fit a portrait phone as well as a landscape screen.
#include <vector>

#include "platform/core/engine_all.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui_build.h"
#include "platform/view/shape_renderer.h"
#include "scenes/register.h"
#include "shell/ads_man.h"
#include "shell/main_ui.h"
#include "shell/menu_backdrop.h"
#include "shell/screen_fit.h"
#include "shell/transition_curtain.h"

namespace fy {
namespace {

constexpr Color kSky = Color::Hex(0x7fd3ff);
constexpr Color kInk = Color::Hex(0x1d3557);  // dark blue for text and outlines
constexpr Color kPaper = Color::Hex(0xfffdf7);

// Creates the camera, sun, far hills and ground. It must run before the backdrop is set up,
// because BuildMainMenu finds the sun by its name.
void BuildScenery(Scene& s) {
    GameObject& cam = s.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetLocalPosition({0, 0, -10});
    Camera& camera = cam.AddComponent<Camera>();
    // Half the view's height, so y runs from -5 to 5: the ridge's peak at -3.45 is in view and its
    // flat base at -9 is well below it.
    camera.orthographicSize = 5;
    camera.backgroundColor = kSky;

    GameObject& sun = s.CreateObject("Sun");
    sun.transform().SetLocalPosition({5.9f, 3.1f, 0});
    // The pale disc lies behind the yellow one and shows 1.25 - 0.95 = 0.3 units beyond it as a
    // halo.
    AddShape(sun, ShapeRenderer::Shape::Circle, Color::Hex(0xfff3b0), -30).radius = 1.25f;
    AddShape(sun, ShapeRenderer::Shape::Circle, Color::Hex(0xffd447), -29).radius = 0.95f;

    // Far hills, well behind everything.
    struct Hill {
        float x, y, r;
        Color c;
    };
    // Each centre is far below the view, and only the cap shows. The tops are at y + r: -2.0, -2.8
    // and -2.4, all above the ridge's peak at -3.45, so they stay visible behind it.
    for (Hill h : {Hill{-7, -8.5f, 6.5f, Color::Hex(0x9be39b)},
                   Hill{0.5f, -9.6f, 6.8f, Color::Hex(0x8bd88f)},
                   Hill{8, -8.8f, 6.4f, Color::Hex(0x9be39b)}}) {
        GameObject& g = s.CreateObject("FarHill");
        g.transform().SetLocalPosition({h.x, h.y, 0});
        AddShape(g, ShapeRenderer::Shape::Circle, h.c, -20).radius = h.r;
    }

    // The hill the things land on: a low ridge under the middle of the view
    // that falls away to both sides, so that they tumble off.
    GameObject& ground = s.CreateObject("Ground");
    ground.tag = "Walls";
    // The collider and the grass use the same points, so things land on the edge that is drawn.
    // Each side drops 2.75 units over 16, a slope of about 10 degrees.
    const std::vector<Vec2> ridge = {{-16, -9}, {16, -9}, {16, -6.2f}, {0, -3.45f}, {-16, -6.2f}};
    PolygonCollider2D& c = ground.AddComponent<PolygonCollider2D>();
    c.points = ridge;
    c.friction = 0.5f;
    ShapeRenderer& grass = AddShape(ground, ShapeRenderer::Shape::Polygon, Color::Hex(0x4cc552), 0);
    grass.points = ridge;
    grass.outlineColor = Color::Hex(0x2f8a3a);
    grass.outlineWidth = 0.08f;
    // Drawn over the grass with its top about half a unit lower, which leaves the grass as a
    // lighter band along the ridge. It has no collider.
    ShapeRenderer& soil = AddShape(ground, ShapeRenderer::Shape::Polygon, Color::Hex(0x3aa845), 1);
    soil.points = {{-16, -9}, {16, -9}, {16, -6.7f}, {0, -4.0f}, {-16, -6.7f}};
}

// Puffs of white, each a few overlapping circles, drifting behind the title.
std::vector<Ref<GameObject>> BuildClouds(Scene& s) {
    struct Cloud {
        float x, y, scale;
    };
    std::vector<Ref<GameObject>> out;
    for (Cloud c : {Cloud{-6.5f, 2.4f, 1.f}, Cloud{-1.5f, 4.3f, 0.7f}, Cloud{4.f, 1.9f, 0.85f}}) {
        GameObject& g = s.CreateObject("Cloud");
        g.transform().SetLocalPosition({c.x, c.y, 0});
        // The scale applies to the puffs' offsets and radii as well: the middle puff of the 0.7
        // cloud has a radius of 0.8 x 0.7 = 0.56.
        g.transform().SetLocalScale({c.scale, c.scale, 1});
        struct Puff {
            float x, y, r;
        };
        for (Puff p : {Puff{-0.9f, 0, 0.55f}, Puff{0, 0.3f, 0.8f}, Puff{0.9f, 0.05f, 0.6f}}) {
            // Layer -25 puts the clouds in front of the sun (-30 and -29) and behind the far hills
            // (-20).
            ShapeRenderer& r = AddShape(g, ShapeRenderer::Shape::Circle, Color::Hex(0xeef8ff), -25);
            r.radius = p.r;
            r.offset = {p.x, p.y};
        }
        // Fills the gaps under the puffs. The box reaches down to -0.25 - 0.3 = -0.55, level with
        // the bottoms of the outer puffs, and its corner radius of half the height rounds the
        // ends.
        ShapeRenderer& base =
            AddShape(g, ShapeRenderer::Shape::RoundedBox, Color::Hex(0xeef8ff), -25);
        base.size = {2.4f, 0.6f};
        base.cornerRadius = 0.3f;
        base.offset = {0, -0.25f};
        out.push_back(&g);
    }
    return out;
}

// Icons for the small buttons, drawn in the button's unit box. `k` squeezes
// x so that an icon keeps its shape on a button wider than it is tall.
void ChatIcon(DrawList& l, const PictureFrame& f, float k) {
    // The icons share this centre, left of the button's middle, and the label's anchors in
    // BuildMenu leave that side free. Moving it means checking those anchors too.
    const float cx = -0.3f;
    f.Polygon(l,
              {{cx - 0.22f * k, -0.12f},
               {cx + 0.22f * k, -0.12f},
               {cx + 0.22f * k, 0.24f},
               {cx - 0.22f * k, 0.24f}},
              kPaper);
    // The tail's upper edge lies on the bubble's lower edge at -0.12, so the two shapes join
    // without a gap.
    f.Triangle(l, {cx - 0.12f * k, -0.12f}, {cx + 0.02f * k, -0.12f}, {cx - 0.14f * k, -0.28f},
               kPaper);
    // Only the spacing of the dots is squeezed by k; their radius is passed unchanged.
    for (float dx : {-0.1f, 0.f, 0.1f})
        f.Circle(l, {cx + dx * k, 0.06f}, 0.035f, Color::Hex(0x2f7de1));
}

void VideoIcon(DrawList& l, const PictureFrame& f, float k) {
    const float cx = -0.3f;
    f.Polygon(l,
              {{cx - 0.22f * k, -0.17f},
               {cx + 0.22f * k, -0.17f},
               {cx + 0.22f * k, 0.17f},
               {cx - 0.22f * k, 0.17f}},
              kPaper);
    // A triangle pointing right, laid over the pale screen, so it must be drawn after it.
    f.Triangle(l, {cx - 0.07f * k, -0.1f}, {cx + 0.11f * k, 0}, {cx - 0.07f * k, 0.1f},
               Color::Hex(0xe8394d));
}

void StarIcon(DrawList& l, const PictureFrame& f, float k) {
    const float cx = -0.3f;
    std::vector<Vec2> star;
    // Ten corners 36 degrees apart, starting straight up, alternate between radius 0.27 (tips) and
    // 0.11 (notches). For i = 0 the angle is 90 degrees, which gives (cx, 0.25) after the small
    // shift down.
    for (int i = 0; i < 10; ++i) {
        float a = mathf::Pi * 0.5f + mathf::Pi * static_cast<float>(i) / 5.f;
        float r = i % 2 ? 0.11f : 0.27f;
        star.push_back({cx + std::cos(a) * r * k, std::sin(a) * r - 0.02f});
    }
    f.Polygon(l, star, kInk);
}

void ExitIcon(DrawList& l, const PictureFrame& f, float k) {
    const float cx = -0.3f;
    f.Polygon(l,
              {{cx - 0.2f * k, -0.26f},
               {cx + 0.02f * k, -0.26f},
               {cx + 0.02f * k, 0.26f},
               {cx - 0.2f * k, 0.26f}},
              kPaper);
    // The arrow has the door's colour, so only the part past the door's edge at 0.02 can be seen.
    // The shaft runs to 0.14 and the head starts at 0.12, overlapping so that no gap shows.
    f.Line(l, {cx - 0.08f * k, 0}, {cx + 0.14f * k, 0}, 0.05f, kPaper);
    f.Triangle(l, {cx + 0.12f * k, 0.12f}, {cx + 0.26f * k, 0}, {cx + 0.12f * k, -0.12f}, kPaper);
}

using Icon = void (*)(DrawList&, const PictureFrame&, float);

void BuildMenu(Scene& s, MainUi& ui) {
    GameObject& canvas = CreateCanvas(s, "Canvas", {800, 600}, 1.f);
    canvas.AddComponent<ScreenFit>();

    // The title, with a drop shadow so it reads on the sky and on the sun.
    Text& shadow =
        CreateText(canvas, "TitleShadow", {0.5f, 1}, {4, -24}, {560, 100}, "FLOPYARD", 80, kInk);
    shadow.raycastTarget = false;
    Text& title = CreateText(canvas, "Title", {0.5f, 1}, {0, -20}, {560, 100}, "FLOPYARD", 80,
                             Color::White());
    title.raycastTarget = false;
    Text& sub = CreateText(canvas, "Subtitle", {0.5f, 1}, {0, -122}, {560, 32},
                           "a floppy physics sandbox", 24, kInk);
    sub.raycastTarget = false;

    // Every button is at least 70 units tall: 45 points on a phone of 390
    // points across its short side, which the canvas spans with 600 units
    // either way the phone is held.
    Image& panel = CreateImage(canvas, "Menu", {0.5f, 0.5f}, {0, -45}, {484, 270},
                               kPaper.WithAlpha(0.88f), 26);
    GameObject& p = panel.gameObject();

    ButtonLook big;
    big.color = Color::Hex(0x2fbf63);
    big.textColor = Color::White();
    big.cornerRadius = 20;
    big.fontSize = 40;
    Button& play = CreateButton(p, "Play", {0.5f, 0.5f}, {0, 81}, {300, 76}, "PLAY", big);
    play.onClick.AddAction(&ui, "Play");

    ButtonLook puzzleLook = big;
    puzzleLook.color = Color::Hex(0x8a5cf6);
    puzzleLook.fontSize = 30;
    Button& puzzle =
        CreateButton(p, "Puzzle", {0.5f, 0.5f}, {0, -2}, {300, 70}, "PUZZLE", puzzleLook);
    puzzle.onClick.AddAction(&ui, "Puzzle");

    struct Small {
        const char* name;
        const char* label;
        Color colour, text;
        Icon icon;
    };
    const Small row[] = {
        {"Chat", "Chat", Color::Hex(0x2f7de1), Color::White(), ChatIcon},
        {"Video", "Videos", Color::Hex(0xe8394d), Color::White(), VideoIcon},
        {"Rate", "Rate", Color::Hex(0xffc23d), kInk, StarIcon},
        {"Exit", "Exit", Color::Hex(0x5f6c7b), Color::White(), ExitIcon},
    };
    const Vec2 size{110, 70};
    const float k = size.y / size.x;
    for (int i = 0; i < 4; ++i) {
        const Small& b = row[i];
        ButtonLook look;
        look.color = b.colour;
        look.textColor = b.text;
        look.cornerRadius = 14;
        look.fontSize = 19;
        Button& button =
            CreateButton(p, b.name, {0.5f, 0.5f}, {-177.f + 118.f * static_cast<float>(i), -84},
                         size, b.label, look);
        button.onClick.AddAction(&ui, b.name);
        Image* img = button.gameObject().GetComponent<Image>();
        Icon icon = b.icon;
        img->picture = [icon, k](DrawList& l, const PictureFrame& f) { icon(l, f, k); };
        // The label takes the part of the button right of its icon.
        if (Transform* label = button.transform().GetChild(0))
            if (auto* rt = label->gameObject().GetComponent<RectTransform>()) {
                rt->anchorMin = {0.42f, 0};
                rt->anchorMax = {1, 1};
                rt->sizeDelta = {-6, 0};
                rt->anchoredPosition = {-3, 0};
            }
    }
}

// The order matters: the sun must exist before it is looked up, and MainUi before the menu binds
// its buttons to it.
void BuildMainMenu(Scene& s) {
    BuildScenery(s);

    GameObject& backdrop = s.CreateObject("Backdrop");
    MenuBackdrop& b = backdrop.AddComponent<MenuBackdrop>();
    b.props = MenuPropTemplates();
    b.clouds = BuildClouds(s);
    // Found by the name given in BuildScenery; renaming it there would still compile but break
    // this link.
    b.sun = s.Find("Sun");

    GameObject& controller = s.CreateObject("MainUi");
    MainUi& ui = controller.AddComponent<MainUi>();
    BuildMenu(s, ui);

    GameObject& ads = s.CreateObject("AdsMan");
    ads.AddComponent<AdsMan>();

    BuildTransitionCurtain(s.CreateObject("Res"));
}

}  // namespace

// Stores the builder under the scene's name. No object is made until the builder is run with a
// scene.
void RegisterMainMenuScene() {
    SceneRegistry::Register("MainMenu", BuildMainMenu);
}

}  // namespace fy
