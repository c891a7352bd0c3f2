// The sandbox scene "SampleScene": a yard under a pale sky with a ground and
// two side walls, the camera with the spawn point at the centre of its view,
// the container of everything spawned, the transition "Res", the advertising
// controller, the sandbox controller with every template, and its menu.
#include "platform/anim/transition_curtain.h"
#include "platform/core/engine_all.h"
#include "platform/joystick/joystick.h"
#include "sandbox/spawn/ui_stuff.h"
#include "sandbox/weapons/rotate_obj.h"
#include "scenes/register.h"
#include "scenes/sandbox_look.h"
#include "scenes/sandbox_menu_ui.h"
#include "scenes/sandbox_templates.h"
#include "shell/ads_man.h"

namespace fy {
namespace {

using namespace look;

// The view: on a landscape screen 12 units tall, centred 4 units above the
// ground's top, with the side walls just inside its edges. A tall screen
// sees the same width of the yard (more sky above), not a close-up, and the
// same share of ground at the bottom, where the banner lies.
constexpr float kViewSize = 6;           // orthographic half height, world units
constexpr float kGroundShare = 1.f / 6;  // of the view's height: ground below the ground's top
constexpr float kMinHalfWidth = 7.5f;    // world units either side of the centre
constexpr float kCameraDepth = -10;
constexpr float kWallX = 10.9f;       // centre of each side wall; inner faces at +-10.4
constexpr int kBackdropOrder = -100;  // behind everything that moves

void StaticBlock(GameObject& g, Vec2 size) {
    g.tag = "Walls";
    g.AddComponent<Rigidbody2D>().bodyType = Rigidbody2D::BodyType::Static;
    BoxCollider(g, size).friction = 0.7f;
}

void BuildBackdrop(Scene& s) {
    GameObject& sky = s.CreateObject("Background");
    Disc(sky, 1.2f, {7.2f, 8.2f}, Color::Hex(0xfff1b5), kBackdropOrder, false);  // the sun
    for (Vec2 c : {Vec2{-7.5f, 7.6f}, Vec2{1, 8.6f}}) {
        Disc(sky, 0.7f, c, Color::Hex(0xf4fbff), kBackdropOrder + 1, false);
        Disc(sky, 0.9f, c + Vec2{0.8f, 0.25f}, Color::Hex(0xf4fbff), kBackdropOrder + 1, false);
        Disc(sky, 0.6f, c + Vec2{1.7f, 0}, Color::Hex(0xf4fbff), kBackdropOrder + 1, false);
        Box(sky, {2.4f, 0.6f}, c + Vec2{0.8f, -0.38f}, Color::Hex(0xf4fbff), kBackdropOrder + 1,
            0.4f, false);
    }
    // Far hills, then nearer ones, kept low so things stand out against sky.
    Poly(sky,
         {{-40, 0},
          {-22, 3.4f},
          {-11, 1.7f},
          {-3, 3.8f},
          {6, 1.9f},
          {14, 3.6f},
          {40, 1.2f},
          {40, 0}},
         Color::Hex(0xb7dfc1), kBackdropOrder + 2, false);
    Poly(sky,
         {{-40, 0},
          {-24, 1.5f},
          {-14, 0.8f},
          {-6, 2},
          {3, 0.9f},
          {11, 1.8f},
          {22, 0.8f},
          {40, 1.5f},
          {40, 0}},
         Color::Hex(0x95cfa4), kBackdropOrder + 3, false);
}

void BuildYard(Scene& s) {
    GameObject& ground = s.CreateObject("Ground");
    ground.transform().SetLocalPosition({0, -6, 0});  // top at 0
    StaticBlock(ground, {60, 12});
    Box(ground, {60, 12}, {}, Color::Hex(0x8a5a3b), kBackdropOrder + 10, 0, false);
    Box(ground, {60, 0.44f}, {0, 5.78f}, Color::Hex(0x5fb548), kBackdropOrder + 11, 0, false);
    Box(ground, {60, 0.1f}, {0, 5.55f}, Color::Hex(0x4a9638), kBackdropOrder + 11, 0, false);
    for (float x = -28; x < 28; x += 3.7f)
        Disc(ground, 0.12f, {x, 4.6f + 0.25f * std::sin(x)}, Color::Hex(0x6f4630),
             kBackdropOrder + 11, false);

    for (float side : {-1.f, 1.f}) {
        GameObject& wall = s.CreateObject(side < 0 ? "WallLeft" : "WallRight");
        wall.transform().SetLocalPosition({side * kWallX, 4, 0});
        StaticBlock(wall, {1, 32});
        Box(wall, {1, 32}, {}, Color::Hex(0x6d7b8a), kBackdropOrder + 12, 0, false);
        for (float y = -15.3f; y < 16; y += 1.4f)
            Box(wall, {1, 0.08f}, {0, y}, Color::Hex(0x56626f), kBackdropOrder + 13, 0, false);
    }
}

void BuildSampleScene(Scene& s) {
    BuildBackdrop(s);
    BuildYard(s);

    GameObject& cam = s.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    const ScreenInfo& screen = s.engine().screen();
    const float aspect =
        static_cast<float>(screen.width) / static_cast<float>(std::max(1, screen.height));
    const float size = std::max(kViewSize, kMinHalfWidth / aspect);
    cam.transform().SetLocalPosition({0, size * (1 - 2 * kGroundShare), kCameraDepth});
    Camera& camera = cam.AddComponent<Camera>();
    camera.orthographicSize = size;
    camera.backgroundColor = Color::Hex(0x9fd8f5);
    // The spawn point rides with the camera at the centre of the view, on
    // the plane the world lives in.
    GameObject& camPos = s.CreateObject("CamPos", &cam.transform());
    camPos.transform().SetLocalPosition({0, 0, -kCameraDepth});

    GameObject& trash = s.CreateObject("Trash");

    GameObject& res = s.CreateObject("Res");
    BuildTransitionCurtain(res);

    s.CreateObject("AdsMan").AddComponent<AdsMan>();

    // The oriented spawns copy this object's scale onto their clones; the
    // templates are drawn at their size for a scale of one.
    GameObject& controller = s.CreateObject("UIStuff");
    UIStuff& ui = controller.AddComponent<UIStuff>();
    ui.Trash = &trash.transform();
    ui.CamPos = &camPos.transform();
    SandboxTemplates t = MakeSandboxTemplates();
    ui.BasketBall = t.basketball;
    ui.MusicDropper = t.musicDropper;
    ui.Wood = t.wood;
    ui.RealBanana = t.banana;
    ui.CarBoii = t.car;
    ui.VanBoii = t.van;
    ui.RagdollBananaright = t.ragdollRight;
    ui.RagdollBananaleft = t.ragdollLeft;
    ui.Bananan = t.banana;
    ui.Tables = t.table;
    ui.RealGunR = t.gunRight;
    ui.RealGunL = t.gunLeft;
    ui.Bombs = t.bomb;
    ui.Knifes = t.knife;

    GameObject& canvas = BuildSandboxMenu(s, ui);

    // The aiming stick, bottom left above the banner strip: hidden until a
    // gun is held (the hand shows it), it turns the gun picked last while
    // it is shown.
    JoystickLook stickLook;
    stickLook.position = {150, kBannerReserve + 120};
    Joystick& stick = BuildJoystick(canvas, stickLook);
    stick.gameObject().AddComponent<RotateObj>().Joystick = &stick;
    stick.gameObject().SetActive(false);
}

}  // namespace

void RegisterSampleScene() {
    SceneRegistry::Register("SampleScene", BuildSampleScene);
}

}  // namespace fy
