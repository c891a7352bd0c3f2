// MainUi and the shared scene flow: entry steps, Play pressed twice within a
// second, a return to the main menu, missing transitions, the links and the
// store URI.
#include "shell/main_ui.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "common/scene_flow.h"
#include "game/game_app.h"
#include "platform/anim/animator.h"
#include "platform/core/engine_all.h"
#include "scenes/register.h"
#include "shell/links.h"

namespace fy {
namespace {

// "Res" whose animator counts the trigger: each "Start" moves it one state on.
Animator& CountingRes(Scene& s) {
    // The states form a chain, so the current state tells how often the trigger was set: once
    // leads from "Open" to "Close", twice to "CloseAgain". No transition leaves "CloseAgain".
    Animator& a = s.CreateObject(kTransitionObject).AddComponent<Animator>();
    for (const char* state : {"Open", "Close", "CloseAgain"})
        a.AddState(state, AnimationClip(state));
    a.AddTransition("Open", kCloseTrigger, "Close");
    a.AddTransition("Close", kCloseTrigger, "CloseAgain");
    return a;
}

// A main menu built by hand under the real scene's name, so that a test decides which transition
// it has, if any. The log is declared before the engine and therefore outlives it.
struct Menu {
    MemoryLogSink log;
    Engine e;
    Ref<MainUi> ui;
    Ref<Animator> res;
    explicit Menu(const SceneBuilder& extra = nullptr) {
        // Play and Puzzle load their targets by name, so those scenes have to be registered first.
        RegisterAllScenes();
        SetProduct(GameApp().product);  // the store page names the game
        e.LoadSceneNow("MainMenu", [&](Scene& s) {
            // The extra objects come before the controller, so "Res" is already there whenever
            // MainUi looks for it.
            if (extra) extra(s);
            ui = &s.CreateObject("MainUi").AddComponent<MainUi>();
        });
        e.Tick();
    }
    void RunFor(double seconds) {
        // The small tolerance keeps rounding in the summed frame times from adding a frame: at 60
        // frames a second, 0.5 s is 30 ticks, not 31.
        double end = e.timeExact() + seconds;
        while (e.timeExact() + 1e-9 < end) e.Tick();
    }
    std::string SceneName() const { return e.scene()->name(); }
};

TEST(MainUi, EntryKeepsTheScreenAwakeAndOpensTheTransition) {
    Menu m([](Scene& s) { CountingRes(s); });
    EXPECT_EQ(m.e.screen().sleepTimeout, ScreenInfo::kNeverSleep);
    ASSERT_TRUE(m.ui->Anim);
    EXPECT_EQ(&m.ui->Anim->gameObject(), m.e.scene()->Find("Res"));
    EXPECT_EQ(m.ui->Anim->CurrentState(), "Open");
}

TEST(MainUi, PlayPressedTwiceWithinASecondSwitchesWhenTheFirstWaitEnds) {
    Menu m([](Scene& s) { CountingRes(s); });
    Ref<Animator> anim = m.ui->Anim;
    // Taken before the first press, so that the count after both presses shows only what they
    // added.
    const size_t before = m.e.scheduler().Count();
    const double first = m.e.timeExact();
    m.ui->Play();
    m.RunFor(0.5);
    EXPECT_EQ(anim->CurrentState(), "Close");
    m.ui->Play();
    m.e.Tick();
    EXPECT_EQ(anim->CurrentState(), "CloseAgain");  // the trigger was set a second time
    // One entry for each waiting sequence: the second press neither cancels the first nor joins
    // it.
    EXPECT_EQ(m.e.scheduler().Count(), before + 2);

    while (m.SceneName() == "MainMenu" && m.e.timeExact() < first + 3) m.e.Tick();
    EXPECT_EQ(m.SceneName(), "SampleScene");
    // The tolerance is one and a half frames, 0.025 s. A wait restarted by the second press would
    // end near 1.5 s and fail here.
    EXPECT_NEAR(m.e.timeExact(), first + 1.0, 1.5 / 60);
    // The second sequence went with the old scene: no second load follows.
    const Scene* sandbox = m.e.scene();
    // The second wait would have ended about 1.5 s after the first press. The clock now stands
    // near 1.0 s, so this runs to about 2.5 s, well past it.
    m.RunFor(1.5);
    EXPECT_EQ(m.e.scene(), sandbox);
    EXPECT_EQ(m.log.CountLevel(LogLevel::Error), 0);
}

TEST(MainUi, ReturningHomeRunsTheEntryStepsAfresh) {
    Menu m;
    // This replaces the hand-built menu and its controller, so the new controller is looked up in
    // the scene instead of through `m.ui`.
    m.e.LoadSceneNow("MainMenu");  // the real menu
    m.e.Tick();
    Ref<MainUi> first = m.e.scene()->Find("MainUi")->GetComponent<MainUi>();
    ASSERT_TRUE(first && first->Anim);
    EXPECT_EQ(first->Anim->CurrentState(), "Open");
    first->Play();
    m.RunFor(1.1);
    ASSERT_EQ(m.SceneName(), "SampleScene");
    // The reference turns false once its component has gone with the old scene.
    EXPECT_FALSE(first);

    // Home, wherever the sandbox's controller keeps it.
    std::function<void()> home;
    // Takes the first component that offers a "Home" action, so the test depends on neither the
    // object's name nor the controller's type.
    for (GameObject* g : m.e.scene()->AllObjects())
        for (auto& c : g->Components())
            if (!home) home = FindAction(*c, "Home");
    ASSERT_TRUE(home);
    m.RunFor(0.5);
    home();
    m.RunFor(1.1);
    ASSERT_EQ(m.SceneName(), "MainMenu");
    GameObject* controller = m.e.scene()->Find("MainUi");
    ASSERT_NE(controller, nullptr);
    MainUi* again = controller->GetComponent<MainUi>();
    ASSERT_TRUE(again->Anim);
    EXPECT_EQ(again->Anim->CurrentState(), "Open");
    // The switch comes about 1.0 s into the 1.1 s run, which leaves the new "Open" state roughly
    // 0.1 s old. A larger value would mean that the animation had not started afresh.
    EXPECT_LT(again->Anim->StateTime(), 0.2f);
}

TEST(MainUi, WithoutATransitionTheStepsEndAndNothingLoads) {
    struct Case {
        const char* what;
        SceneBuilder build;
    };
    const Case cases[] = {
        {"no Res", nullptr},
        {"Res without an animator", [](Scene& s) { s.CreateObject("Res"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Menu m(c.build);
        EXPECT_EQ(m.e.screen().sleepTimeout, ScreenInfo::kNeverSleep);
        EXPECT_FALSE(m.ui->Anim);
        const size_t before = m.e.scheduler().Count();
        m.ui->Play();
        m.ui->Puzzle();
        // No frame has run since the presses, so both sequences must have ended inside the calls
        // themselves.
        EXPECT_EQ(m.e.scheduler().Count(), before);  // ended at the first step
        // Twice the usual one-second wait, so a late load would show.
        m.RunFor(2);
        EXPECT_EQ(m.SceneName(), "MainMenu");
        EXPECT_TRUE(m.ui);
        EXPECT_EQ(m.log.CountLevel(LogLevel::Error), 0);
        EXPECT_EQ(m.log.CountLevel(LogLevel::Warning), 0);
    }
}

TEST(MainUi, PuzzleLeadsToTheMatchThreeSceneTheSameWay) {
    Menu m([](Scene& s) { CountingRes(s); });
    m.ui->Puzzle();
    // Checked without a tick: the trigger is set during the call, before the wait begins.
    EXPECT_EQ(m.ui->Anim->CurrentState(), "Close");
    // The two runs bracket the one-second wait: still the menu at 0.9 s, the new scene by 1.1 s.
    m.RunFor(0.9);
    EXPECT_EQ(m.SceneName(), "MainMenu");
    m.RunFor(0.2);
    EXPECT_EQ(m.SceneName(), "Match3");
}

TEST(Starto, AnUnknownTargetLogsItsErrorAndTheSceneGoesOn) {
    Menu m([](Scene& s) { CountingRes(s); });
    // Started directly on the controller, because its own actions only name scenes that exist.
    m.ui->StartCoroutine(Starto(*m.ui, m.ui->Anim, "NoSuchScene"));
    m.RunFor(1.2);
    ASSERT_EQ(m.log.CountLevel(LogLevel::Error), 1);
    for (const auto& entry : m.log.entries) {
        if (entry.level == LogLevel::Error) {
            EXPECT_NE(entry.text.find("'NoSuchScene'"), std::string::npos);
        }
    }
    EXPECT_EQ(m.SceneName(), "MainMenu");
    EXPECT_TRUE(m.ui);
    m.RunFor(0.5);  // and it keeps running
}

TEST(MainUi, ExitAsksThePlatformToQuit) {
    Menu m;
    EXPECT_FALSE(m.e.app().quitRequested());
    m.ui->Exit();
    EXPECT_TRUE(m.e.app().quitRequested());
}

TEST(MainUi, RateOpensTheStorePageOfTheIdentifierAsReported) {
    Menu m;
    m.ui->Rate();
    ASSERT_EQ(m.e.app().openedUris().size(), 1u);
    EXPECT_EQ(m.e.app().openedUris()[0],
              std::string("market://details?id=") + m.e.app().identifier());
    // The check above would hold for whatever identifier the app reports; this one pins the
    // identifier itself.
    EXPECT_EQ(m.e.app().openedUris()[0], "market://details?id=org.flopyard.game");
    EXPECT_EQ(m.SceneName(), "MainMenu");  // the game stays where it was
}

TEST(MainUi, LinksComeFromTheConfigurationOrTheEnvironment) {
    struct Case {
        const char* variable;
        const char* value;  // null: unset
        // A pointer to the action lets one table drive both Chat and Video.
        void (MainUi::*action)();
        std::string expected;
    };
    // An unset variable and an empty one both fall back to the default. The address with a query
    // string must arrive with its "?", "&" and "=" unchanged.
    const Case cases[] = {
        {kChatUrlVariable, nullptr, &MainUi::Chat, kDefaultChatUrl},
        {kChatUrlVariable, "", &MainUi::Chat, kDefaultChatUrl},
        {kChatUrlVariable, "https://example.test/c?x=1&y=2", &MainUi::Chat,
         "https://example.test/c?x=1&y=2"},
        {kVideoUrlVariable, nullptr, &MainUi::Video, kDefaultVideoUrl},
        {kVideoUrlVariable, "https://example.test/v", &MainUi::Video, "https://example.test/v"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + "=" + (c.value ? c.value : "(unset)"));
        if (c.value)
            setenv(c.variable, c.value, 1);
        else
            unsetenv(c.variable);
        // Built after the variable is set, and anew for each case, so the list of opened addresses
        // starts empty.
        Menu m;
        ((*m.ui).*c.action)();
        ASSERT_EQ(m.e.app().openedUris().size(), 1u);
        EXPECT_EQ(m.e.app().openedUris()[0], c.expected);
        unsetenv(c.variable);
    }
}

}  // namespace
}  // namespace fy
