// The scene "Demo": a small showcase of the engine's presentation layer. A
// windmill turns over a meadow drawn with world shapes; a panel holds a
// button that counts its presses in a text and throws a burst of sparks
// from the ball, which the on-screen joystick rolls along the meadow; a
// second button shows and hides the joystick. It opens and closes through
// the same curtain as the game's scenes.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/sounds.h"
#include "platform/anim/animator.h"
#include "platform/core/engine_all.h"
#include "platform/joystick/joystick.h"
#include "platform/ui/ui_build.h"
#include "platform/view/camera_fit.h"
#include "platform/view/particles.h"
#include "platform/view/shape_renderer.h"
#include "scenes/register.h"
#include "shell/transition_curtain.h"

namespace fy {
namespace {

constexpr Color kSky = Color::Hex(0x8fd3f4);
constexpr Color kInk = Color::Hex(0x1d3557);
constexpr Color kPaper = Color::Hex(0xfffdf7);
constexpr Color kGold = Color::Hex(0xffc23d);

// Turns its object at a steady rate (the windmill's sails).
class DemoSpinner : public Behaviour {
public:
    FY_COMPONENT(DemoSpinner)
    float degreesPerSecond = -45;
    void Update() override {
        transform().SetLocalRotation(transform().LocalRotation() +
                                     degreesPerSecond * engine().deltaTime());
    }
    void Describe(Describer& d) override { d.Field("degreesPerSecond", degreesPerSecond); }
};

// The demo's controller: the button actions and the ball that the joystick
// rolls.
class DemoController : public Behaviour {
public:
    FY_COMPONENT(DemoController)

    Ref<Text> label;
    Ref<ParticleSystem> burst;
    Ref<Joystick> stick;
    Ref<Transform> ball;
    Ref<Animator> Anim;
    Ref<Camera> cam;
    int pokes = 0;
    float viewWidth = 12;             // world units always in view across
    float groundTop = -2.7f;          // world y of the meadow's surface
    float groundShare = 0.3f;         // of the screen's height below the surface
    float speed = 4;                  // world units per second at full push
    float ballRadius = 0.45f;         // world units, for the rolling look
    float minX = -5.4f, maxX = 5.4f;  // world units the ball stays within

    void Start() override {
        if (GameObject* res = scene().Find("Res")) Anim = res->GetComponent<Animator>();
        if (Anim) Anim->Play("Open");
    }

    void Poke() {
        ++pokes;
        if (label)
            label->SetText("Poked <color=#ffc23d>" + std::to_string(pokes) + "</color> " +
                           (pokes == 1 ? "time" : "times"));
        if (burst && ball) {
            burst->transform().SetPosition(ball->Position() + Vec3{0, ballRadius, 0});
            burst->Play();
        }
        LogLine(LogLevel::Info) << "Poke " << pokes;
    }

    void ToggleStick() {
        if (stick) stick->gameObject().SetActive(!stick->gameObject().ActiveSelf());
    }

    void Update() override {
        if (!stick || !ball || !stick->gameObject().ActiveInHierarchy()) return;
        float dx = stick->Horizontal() * speed * engine().deltaTime();
        if (dx == 0) return;
        Vec3 p = ball->Position();
        float x = mathf::Clamp(p.x + dx, minX, maxX);
        ball->SetPosition({x, p.y, p.z});
        // Rolling without slipping: the turn follows the distance covered.
        ball->SetLocalRotation(ball->LocalRotation() - (x - p.x) / ballRadius * mathf::Rad2Deg);
    }

    // A tall screen shows the same width of meadow, with more sky above.
    void LateUpdate() override {
        if (cam) FitCamera(*cam, {5, viewWidth * 0.5f, groundTop, groundShare});
    }

    void Describe(Describer& d) override {
        d.Field("label", label);
        d.Field("burst", burst);
        d.Field("stick", stick);
        d.Field("ball", ball);
        d.Field("Anim", Anim);
        d.Field("pokes", pokes);
        d.Field("speed", speed);
        d.Action("Poke", this, &DemoController::Poke);
        d.Action("ToggleStick", this, &DemoController::ToggleStick);
    }
};

GameObject& Thing(Scene& s, const char* name, Vec3 at, Transform* parent = nullptr) {
    GameObject& g = s.CreateObject(name, parent);
    g.transform().SetLocalPosition(at);
    return g;
}

void BuildWorld(Scene& s, DemoController& demo) {
    GameObject& cam = Thing(s, "Main Camera", {0, 0, -10});
    cam.tag = "MainCamera";
    Camera& camera = cam.AddComponent<Camera>();
    camera.orthographicSize = 5;
    camera.backgroundColor = kSky;
    demo.cam = &camera;

    for (Vec3 at : {Vec3{-4, 2.6f, 0}, Vec3{2.5f, 3.4f, 0}}) {
        GameObject& cloud = Thing(s, "Cloud", at);
        for (Vec2 puff : {Vec2{-0.7f, 0}, Vec2{0, 0.3f}, Vec2{0.7f, 0}}) {
            ShapeRenderer& c =
                AddShape(cloud, ShapeRenderer::Shape::Circle, Color::Hex(0xf4fbff), -20);
            c.radius = 0.6f;
            c.offset = puff;
        }
    }

    GameObject& ground = Thing(s, "Meadow", {0, demo.groundTop - 10, 0});
    ShapeRenderer& grass =
        AddShape(ground, ShapeRenderer::Shape::RoundedBox, Color::Hex(0x4cc552), 0);
    grass.size = {40, 20};
    grass.cornerRadius = 0.4f;
    grass.outlineColor = Color::Hex(0x2f8a3a);
    grass.outlineWidth = 0.08f;

    // The windmill: a tower with sails on a spinning hub.
    GameObject& mill = Thing(s, "Windmill", {3.6f, demo.groundTop + 1.5f, 0});
    ShapeRenderer& tower = AddShape(mill, ShapeRenderer::Shape::Polygon, Color::Hex(0xe9dcc9), 1);
    tower.points = {{-0.7f, -1.6f}, {0.7f, -1.6f}, {0.35f, 1.5f}, {-0.35f, 1.5f}};
    tower.outlineColor = kInk;
    tower.outlineWidth = 0.05f;
    ShapeRenderer& door = AddShape(mill, ShapeRenderer::Shape::RoundedBox, Color::Hex(0x8d5a3b), 2);
    door.size = {0.4f, 0.7f};
    door.cornerRadius = 0.18f;
    door.offset = {0, -1.25f};
    GameObject& hub = Thing(s, "Sails", {0, 1.5f, 0}, &mill.transform());
    hub.AddComponent<DemoSpinner>();
    for (int k = 0; k < 4; ++k) {
        GameObject& arm = Thing(s, "Sail", {}, &hub.transform());
        arm.transform().SetLocalRotation(90.f * static_cast<float>(k));
        ShapeRenderer& sail = AddShape(arm, ShapeRenderer::Shape::Box, Color::Hex(0xf7f3ea), 3);
        sail.size = {1.7f, 0.42f};
        sail.offset = {1.05f, 0.12f};
        sail.outlineColor = Color::Hex(0x9b8a74);
        sail.outlineWidth = 0.04f;
    }
    AddShape(hub, ShapeRenderer::Shape::Circle, kInk, 4).radius = 0.16f;

    // The ball the joystick rolls; its spots show it turning.
    GameObject& ball = Thing(s, "Ball", {-1, demo.groundTop + demo.ballRadius, 0});
    ShapeRenderer& body = AddShape(ball, ShapeRenderer::Shape::Circle, Color::Hex(0xe8394d), 5);
    body.radius = demo.ballRadius;
    body.outlineColor = kInk;
    body.outlineWidth = 0.05f;
    for (Vec3 spot :
         {Vec3{0.2f, 0.16f, 0.13f}, Vec3{-0.18f, -0.14f, 0.1f}, Vec3{-0.12f, 0.24f, 0.07f}}) {
        ShapeRenderer& dot = AddShape(ball, ShapeRenderer::Shape::Circle, kGold, 6);
        dot.offset = {spot.x, spot.y};
        dot.radius = spot.z;
    }
    demo.ball = &ball.transform();

    GameObject& sparks = Thing(s, "Sparks", {0, 0, 0});
    ParticleSystem& ps = sparks.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.count = 36;
    ps.lifetime = 0.9f;
    ps.lifetimeJitter = 0.4f;
    ps.speedMin = 3.5f;
    ps.speedMax = 8;
    ps.angle = 90;
    ps.spread = 150;
    ps.gravity = {0, -7};
    ps.sizeStart = 0.28f;
    ps.sizeEnd = 0.04f;
    ps.colorStart = kGold;
    ps.colorEnd = Color::Hex(0xe8394d, 0);
    ps.sortingOrder = 20;
    demo.burst = &ps;
}

void BuildInterface(Scene& s, DemoController& demo) {
    GameObject& canvas = CreateCanvas(s, "Canvas", {800, 600}, 0.5f);

    Image& panel =
        CreateImage(canvas, "Panel", {0, 1}, {20, -20}, {320, 200}, kPaper.WithAlpha(0.92f), 22);
    GameObject& p = panel.gameObject();
    Text& title = CreateText(p, "Title", {0.5f, 1}, {0, -14}, {290, 40}, "Flopyard demo", 30, kInk);
    title.alignY = TextAlign::End;
    title.raycastTarget = false;
    Text& label =
        CreateText(p, "Label", {0.5f, 1}, {0, -60}, {290, 34}, "Press the button", 22, kInk);
    label.raycastTarget = false;
    demo.label = &label;

    ButtonLook look;
    look.color = Color::Hex(0x2fbf63);
    look.textColor = Color::White();
    look.cornerRadius = 18;
    look.fontSize = 28;
    Button& poke = CreateButton(p, "Poke", {0.5f, 0}, {-70, 22}, {130, 60}, "Poke!", look);
    poke.onClick.AddAction(&demo, "Poke");
    poke.clickSound = ClipLibrary::Shared().Later("click");
    // The label takes the part of the button right of the star.
    if (Transform* t = poke.transform().GetChild(0))
        if (auto* rt = t->gameObject().GetComponent<RectTransform>()) {
            rt->anchorMin = {0.3f, 0};
            rt->sizeDelta = {-6, 0};
            rt->anchoredPosition = {-3, 0};
        }
    // A star on the poke button, drawn as a picture in its unit box.
    poke.gameObject().GetComponent<Image>()->picture = [](DrawList& l, const PictureFrame& f) {
        std::vector<Vec2> star;
        for (int i = 0; i < 10; ++i) {
            float a = mathf::Pi * 0.5f + mathf::Pi * static_cast<float>(i) / 5.f;
            float r = i % 2 ? 0.09f : 0.22f;
            star.push_back({-0.3f + std::cos(a) * r * 0.46f, std::sin(a) * r});
        }
        f.Polygon(l, star, kGold);
    };

    ButtonLook second = look;
    second.color = Color::Hex(0x2f7de1);
    second.fontSize = 22;
    Button& toggle = CreateButton(p, "Stick", {0.5f, 0}, {75, 22}, {130, 60}, "Joystick", second);
    toggle.onClick.AddAction(&demo, "ToggleStick");
    toggle.clickSound = ClipLibrary::Shared().Later("click");

    JoystickLook stickLook;
    stickLook.anchor = {0, 0};
    stickLook.position = {130, 130};
    stickLook.baseColor = kInk.WithAlpha(0.25f);
    stickLook.ringColor = kPaper.WithAlpha(0.8f);
    stickLook.knobColor = kPaper.WithAlpha(0.95f);
    demo.stick = &BuildJoystick(canvas, stickLook);
}

void BuildDemo(Scene& s) {
    GameObject& controller = s.CreateObject("Demo");
    DemoController& demo = controller.AddComponent<DemoController>();
    BuildWorld(s, demo);
    BuildInterface(s, demo);
    BuildTransitionCurtain(s.CreateObject("Res"));
}

}  // namespace

void RegisterDemoScene() {
    SceneRegistry::Register("Demo", BuildDemo);
}

}  // namespace fy
