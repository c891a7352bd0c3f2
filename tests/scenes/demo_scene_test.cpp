// The scene "Demo" headless with every engine module, driven by scripts
// through the real pointer path (the button command included), a smoke run
// in landscape and portrait, and a real window on a virtual display.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/audio/audio_system.h"
#include "platform/core/engine_all.h"
#include "platform/joystick/joystick.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/view/particles.h"
#include "support/headless_game.h"

namespace fy {
namespace {

struct Demo : test::HeadlessGame {
    explicit Demo(int w = 1280, int h = 720) : HeadlessGame("Demo", w, h) {}
    GameObject& Find(const char* name) { return *e->scene()->Find(name); }
    std::string Label() { return Find("Label").GetComponent<Text>()->text; }
    int Clicks() {
        int n = 0;
        for (const PlayedSound& s : e->Get<AudioSystem>()->Played()) n += s.clip == "click";
        return n;
    }
};

std::string At(Vec2 p) {
    return std::to_string(p.x) + " " + std::to_string(p.y);
}

TEST(DemoScene, PokesCountInTheTextAndThrowSparksOnceTheCurtainIsOpen) {
    Demo d;
    ParticleSystem* sparks = d.Find("Sparks").GetComponent<ParticleSystem>();
    EXPECT_EQ(d.Play("frames 2\nbutton Poke\n"), 0);  // still covered by the curtain
    EXPECT_EQ(d.Label(), "Press the button");
    EXPECT_EQ(d.Play("frames 50\nbutton Poke\nframes 3\n"), 0);
    EXPECT_EQ(d.Label(), "Poked <color=#ffc23d>1</color> time");
    EXPECT_TRUE(sparks->IsPlaying());
    EXPECT_EQ(d.Clicks(), 1);
    EXPECT_EQ(d.Play("button Poke\nframes 120\n"), 0);
    EXPECT_EQ(d.Label(), "Poked <color=#ffc23d>2</color> times");
    EXPECT_FALSE(sparks->IsPlaying());  // the burst has burnt out
    EXPECT_EQ(d.log.CountLevel(LogLevel::Error), 0);
}

TEST(DemoScene, TheJoystickRollsTheBallAndTheStickButtonHidesIt) {
    Demo d;
    Joystick* stick = d.Find("Joystick").GetComponent<Joystick>();
    Vec2 centre = stick->GetComponent<RectTransform>()->ScreenCenter();
    float x0 = d.Find("Ball").transform().Position().x;
    EXPECT_EQ(d.Play("frames 50\nmouse down left " + At(centre) + "\nframes 1\nmouse move " +
                     At(centre + Vec2{500, 0}) + "\nframes 30\n"),
              0);
    EXPECT_EQ(stick->Horizontal(), 1);
    float x1 = d.Find("Ball").transform().Position().x;
    EXPECT_NEAR(x1 - x0, 4 * 0.5f, 1e-3f);  // full push, 4 units a second, 30 frames
    EXPECT_EQ(d.Play("mouse up left " + At(centre + Vec2{500, 0}) + "\nframes 2\nbutton Stick\n"),
              0);
    EXPECT_FALSE(stick->gameObject().ActiveSelf());
    EXPECT_EQ(d.Play("mouse down left " + At(centre) + "\nframes 1\nmouse move " +
                     At(centre - Vec2{80, 0}) + "\nframes 20\nmouse up left " + At(centre) + "\n"),
              0);
    EXPECT_EQ(d.Find("Ball").transform().Position().x, x1);
    EXPECT_EQ(d.Play("button Stick\n"), 0);
    EXPECT_TRUE(stick->gameObject().ActiveSelf());
}

TEST(DemoScene, RunsSecondsInLandscapeAndPortraitWithoutAnErrorOrWarning) {
    for (Vec2 size : {Vec2{1280, 720}, Vec2{720, 1280}}) {
        Demo d(static_cast<int>(size.x), static_cast<int>(size.y));
        EXPECT_EQ(d.Play("frames 60\nbutton Poke\nframes 240\n"), 0);
        EXPECT_EQ(d.log.CountLevel(LogLevel::Error), 0);
        EXPECT_EQ(d.log.CountLevel(LogLevel::Warning), 0);
        // Every interface element lies on the screen.
        for (GameObject* g : d.e->scene()->AllObjects()) {
            const RectTransform* rt = g->GetComponent<RectTransform>();
            if (!rt || !g->ActiveInHierarchy() || g->name == "Stripe") continue;
            Vec2 c = rt->ScreenCenter();
            EXPECT_TRUE(c.x >= 0 && c.x <= size.x && c.y >= 0 && c.y <= size.y) << g->Path();
        }
    }
}

TEST(DemoScene, RunsInARealWindow) {
    const char* bin = std::getenv("FLOPYARD_BIN");
    if (!bin || !*bin) GTEST_SKIP() << "FLOPYARD_BIN is not set";
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is missing";
    std::string log = ::testing::TempDir() + "demo_window.log";
    // The system's window and sound libraries keep a little memory to the
    // end of the process; that is theirs, not a leak of ours.
    std::string cmd =
        "timeout 120 xvfb-run -a -s '-screen 0 1280x1024x24' env -u SDL_AUDIODRIVER "
        "ASAN_OPTIONS=detect_leaks=0 '" +
        std::string(bin) + "' --scene Demo --frames 180 --size 800x600 --log '" + log +
        "' >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << cmd;
    std::remove(log.c_str());
}

}  // namespace
}  // namespace fy
