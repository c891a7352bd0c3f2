// The window's event pump on SDL's dummy video driver: events pushed into
// SDL's queue come out as the engine's input snapshot, the way the frame
// loop sees them (pixels from the lower left, edges for one frame, touches
// with phases, one finger never both a touch and the mouse).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/backends/sdl/sdl_window.h"
#include "platform/core/engine_all.h"

namespace fy {
namespace {

struct Pump : ::testing::Test {
    void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 1); }
    void TearDown() override { unsetenv("SDL_VIDEODRIVER"); }

    static EngineConfig Config(Platform p) {
        EngineConfig c;
        c.platform = p;
        return c;
    }
    static void Push(SDL_Event e) { SDL_PushEvent(&e); }
    static SDL_Event Button(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        return e;
    }
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
};

TEST_F(Pump, MouseInPixelsFromTheLowerLeftWithOneFrameEdges) {
    Engine engine(Config(Platform::Desktop));
    auto window = SdlWindow::Open(engine, 400, 300);
    if (!window) GTEST_SKIP() << "no dummy video driver";
    engine.LoadSceneNow("t", [](Scene&) {});
    EXPECT_EQ(engine.screen().width, 400);
    EXPECT_EQ(engine.screen().height, 300);

    Push(Button(SDL_MOUSEBUTTONDOWN, 100, 50));
    ASSERT_TRUE(window->PumpEvents(engine, false));
    const InputSnapshot& in = engine.input();
    EXPECT_EQ(in.mousePosition, (Vec2{100, 250}));
    EXPECT_TRUE(in.GetMouseButtonDown(kMouseLeft));
    EXPECT_TRUE(in.GetMouseButton(kMouseLeft));
    EXPECT_TRUE(in.mousePresent);

    ASSERT_TRUE(window->PumpEvents(engine, false));
    EXPECT_FALSE(in.GetMouseButtonDown(kMouseLeft));
    EXPECT_TRUE(in.GetMouseButton(kMouseLeft));

    // A finger on the desktop is the mouse's business (SDL turns it into
    // mouse events); its own events are not touches.
    Push(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    Push(Button(SDL_MOUSEBUTTONUP, 120, 60));
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = -2;
    Push(wheel);
    ASSERT_TRUE(window->PumpEvents(engine, false));
    EXPECT_TRUE(in.touches.empty());
    EXPECT_TRUE(in.GetMouseButtonUp(kMouseLeft));
    EXPECT_FALSE(in.GetMouseButton(kMouseLeft));
    EXPECT_EQ(in.mouseScrollDelta.y, -2);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_BACKQUOTE;
    Push(key);
    ASSERT_TRUE(window->PumpEvents(engine, false));
    EXPECT_TRUE(in.consoleToggle);
    EXPECT_EQ(in.mouseScrollDelta.y, 0);

    // Focus lost with the button held: it is let go, not stuck down.
    Push(Button(SDL_MOUSEBUTTONDOWN, 10, 10));
    ASSERT_TRUE(window->PumpEvents(engine, false));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    ASSERT_TRUE(window->PumpEvents(engine, false));
    EXPECT_TRUE(in.GetMouseButtonUp(kMouseLeft));
    EXPECT_FALSE(in.GetMouseButton(kMouseLeft));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(window->PumpEvents(engine, false));
}

// The arrows and W, A, S, D by their place on the keyboard, with one-frame
// edges; a key's auto-repeat and other keys change nothing, and keys held
// when the window loses focus are let go.
TEST_F(Pump, GameKeysByPlaceWithEdgesRepeatsIgnoredAndLetGoOnFocusLoss) {
    Engine engine(Config(Platform::Desktop));
    auto window = SdlWindow::Open(engine, 200, 200);
    if (!window) GTEST_SKIP() << "no dummy video driver";
    engine.LoadSceneNow("t", [](Scene&) {});
    const InputSnapshot& in = engine.input();
    auto key = [](Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat;
        return e;
    };
    const struct {
        SDL_Scancode code;
        Key key;
    } table[] = {{SDL_SCANCODE_LEFT, Key::Left}, {SDL_SCANCODE_RIGHT, Key::Right},
                 {SDL_SCANCODE_UP, Key::Up},     {SDL_SCANCODE_DOWN, Key::Down},
                 {SDL_SCANCODE_A, Key::A},       {SDL_SCANCODE_D, Key::D},
                 {SDL_SCANCODE_W, Key::W},       {SDL_SCANCODE_S, Key::S},
                 {SDL_SCANCODE_P, Key::P},       {SDL_SCANCODE_PERIOD, Key::Period}};
    for (const auto& row : table) {
        Push(key(SDL_KEYDOWN, row.code));
        ASSERT_TRUE(window->PumpEvents(engine, false));
        EXPECT_TRUE(in.GetKeyDown(row.key)) << KeyName(row.key);
        EXPECT_TRUE(in.GetKey(row.key));
        Push(key(SDL_KEYDOWN, row.code, 1));  // auto-repeat: no second edge
        ASSERT_TRUE(window->PumpEvents(engine, false));
        EXPECT_FALSE(in.GetKeyDown(row.key));
        EXPECT_TRUE(in.GetKey(row.key));
        Push(key(SDL_KEYUP, row.code));
        ASSERT_TRUE(window->PumpEvents(engine, false));
        EXPECT_TRUE(in.GetKeyUp(row.key));
        EXPECT_FALSE(in.GetKey(row.key));
    }
    Push(key(SDL_KEYDOWN, SDL_SCANCODE_Q));
    ASSERT_TRUE(window->PumpEvents(engine, false));
    for (int k = 0; k < kKeyCount; ++k) EXPECT_FALSE(in.keyHeld[k] || in.keyDown[k]);

    Push(key(SDL_KEYDOWN, SDL_SCANCODE_W));
    ASSERT_TRUE(window->PumpEvents(engine, false));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    ASSERT_TRUE(window->PumpEvents(engine, false));
    EXPECT_TRUE(in.GetKeyUp(Key::W));
    EXPECT_FALSE(in.GetKey(Key::W));

    // A script owns the keys as it owns the pointer.
    Push(key(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
    ASSERT_TRUE(window->PumpEvents(engine, true));
    EXPECT_FALSE(in.GetKey(Key::Left));
}

TEST_F(Pump, AndroidFingersAreTouchesWithIdsMovementAndPhases) {
    Engine engine(Config(Platform::Android));
    auto window = SdlWindow::Open(engine, 200, 400);
    if (!window) GTEST_SKIP() << "no dummy video driver";
    engine.LoadSceneNow("t", [](Scene&) {});
    const InputSnapshot& in = engine.input();

    Push(Finger(SDL_FINGERDOWN, 1001, 0.25f, 0.75f));
    Push(Button(SDL_MOUSEBUTTONDOWN, 50, 300,
                SDL_TOUCH_MOUSEID));  // the same finger as a mouse: dropped
    ASSERT_TRUE(window->PumpEvents(engine, false));
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches[0].fingerId, 0);
    EXPECT_EQ(in.touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(in.touches[0].position, (Vec2{50, 100}));
    EXPECT_FALSE(in.GetMouseButton(kMouseLeft));
    EXPECT_FALSE(in.mousePresent);

    Push(Finger(SDL_FINGERMOTION, 1001, 0.5f, 0.5f));
    Push(Finger(SDL_FINGERDOWN, 2002, 0.9f, 0.1f));
    ASSERT_TRUE(window->PumpEvents(engine, false));
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touches[0].phase, TouchPhase::Moved);
    EXPECT_EQ(in.touches[0].deltaPosition, (Vec2{50, 100}));
    EXPECT_EQ(in.touches[1].fingerId, 1);
    EXPECT_EQ(in.touches[1].phase, TouchPhase::Began);

    Push(Finger(SDL_FINGERUP, 1001, 0.5f, 0.5f));
    ASSERT_TRUE(window->PumpEvents(engine, false));
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(in.touches[1].phase, TouchPhase::Stationary);
    EXPECT_EQ(in.touches[1].deltaPosition, (Vec2{0, 0}));

    // The system taking the window away cancels what is still down; a tap
    // that begins and ends between two frames is seen beginning first.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    ASSERT_TRUE(window->PumpEvents(engine, false));
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches[0].fingerId, 1);
    EXPECT_EQ(in.touches[0].phase, TouchPhase::Canceled);

    Push(Finger(SDL_FINGERDOWN, 3003, 0.1f, 0.1f));
    Push(Finger(SDL_FINGERUP, 3003, 0.1f, 0.1f));
    ASSERT_TRUE(window->PumpEvents(engine, false));
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches[0].fingerId, 0);  // ids are reused once free
    EXPECT_EQ(in.touches[0].phase, TouchPhase::Began);
    ASSERT_TRUE(window->PumpEvents(engine, false));
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches[0].phase, TouchPhase::Ended);
    ASSERT_TRUE(window->PumpEvents(engine, false));
    EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(Pump, AScriptOwnsThePointerButCloseStillCounts) {
    Engine engine(Config(Platform::Desktop));
    auto window = SdlWindow::Open(engine, 300, 200);
    if (!window) GTEST_SKIP() << "no dummy video driver";
    engine.LoadSceneNow("t", [](Scene&) {});
    engine.input().mousePosition = {7, 8};
    Push(Button(SDL_MOUSEBUTTONDOWN, 100, 50));
    ASSERT_TRUE(window->PumpEvents(engine, true));
    EXPECT_EQ(engine.input().mousePosition, (Vec2{7, 8}));
    EXPECT_FALSE(engine.input().GetMouseButton(kMouseLeft));
    // The script's resize reaches the window; the screen is what it got.
    engine.screen().width = 320;
    engine.screen().height = 240;
    ASSERT_TRUE(window->PumpEvents(engine, true));
    EXPECT_EQ(engine.screen().width, 320);
    EXPECT_EQ(engine.screen().height, 240);
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    Push(close);
    EXPECT_FALSE(window->PumpEvents(engine, true));
}

TEST_F(Pump, ANeverSleepingScreenKeepsTheScreenSaverOff) {
    Engine engine(Config(Platform::Desktop));
    auto window = SdlWindow::Open(engine, 200, 200);
    if (!window) GTEST_SKIP() << "no dummy video driver";
    engine.LoadSceneNow("t", [](Scene&) {});
    engine.screen().sleepTimeout = ScreenInfo::kNeverSleep;
    ASSERT_TRUE(window->PumpEvents(engine, false));
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    engine.screen().sleepTimeout = ScreenInfo::kSystemSetting;
    ASSERT_TRUE(window->PumpEvents(engine, false));
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

}  // namespace
}  // namespace fy
