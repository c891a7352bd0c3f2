// The event system: ray cast order (front to back, across canvases), which
// elements take part, the pointer-over-interface test for mouse and touch,
// and button clicks (press and release on the same button only), the
// interactable switch, the pressed look, bindings by name and subscribers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ui_support.h"

namespace fy {
namespace {

using testing_ui::UiWorld;

// Keeps the order of the list, so comparing the names also checks which element is in front. Each
// entry is dereferenced as it is, so the list must hold no null.
std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
    std::vector<std::string> out;
    for (GameObject* g : objects) out.push_back(g->name);
    return out;
}

// Two canvases; the one built first has the higher sorting order, so it is
// in front although it comes first in the hierarchy. A canvas nested in the
// back one sorts by its own order.
void BuildLayers(Scene& s) {
    GameObject& top = CreateCanvas(s, "Top");
    top.GetComponent<Canvas>()->sortingOrder = 5;
    // On the 800 by 600 view this spans x 350 to 450 and y 250 to 350, so it is under the centre
    // point but not under the test's second point at x 480.
    CreateImage(top, "TopPanel", {0.5f, 0.5f}, {0, 0}, {100, 100}, Color::White());
    GameObject& back = CreateCanvas(s, "Back");
    Image& panel = CreateImage(back, "Panel", {0.5f, 0.5f}, {0, 0}, {400, 300}, Color::White());
    CreateImage(panel.gameObject(), "Child", {0.5f, 0.5f}, {0, 0}, {200, 200}, Color::White());
    CreateImage(back, "Sibling", {0.5f, 0.5f}, {0, 0}, {50, 50}, Color::White());
    // Hidden, NoTarget and Disabled all lie over the centre and come after Sibling, so each would
    // show up in the centre's list if its own switch (inactive object, raycastTarget off,
    // component disabled) did not keep it out.
    CreateImage(back, "Hidden", {0.5f, 0.5f}, {0, 0}, {50, 50}, Color::White())
        .gameObject()
        .SetActive(false);
    CreateImage(back, "NoTarget", {0.5f, 0.5f}, {0, 0}, {50, 50}, Color::White()).raycastTarget =
        false;
    CreateImage(back, "Disabled", {0.5f, 0.5f}, {0, 0}, {50, 50}, Color::White()).enabled = false;
    // A canvas of its own inside the back one, above both.
    GameObject& popup = CreateElement(back, "Popup", {0.5f, 0.5f}, {0, 0}, {20, 20});
    // Popup itself carries a canvas but no image, so the ray cast lists only PopupPanel. Its order
    // of 9 beats Top's 5 although its parent canvas sorts behind Top.
    popup.AddComponent<Canvas>().sortingOrder = 9;  // laid out like any element
    CreateImage(popup, "PopupPanel", {0.5f, 0.5f}, {0, 0}, {20, 20}, Color::White());
    GameObject& loose = s.CreateObject("Loose");  // an image with no canvas above it
    // It covers the whole view, so it would be found at every point if an image without a canvas
    // took part.
    loose.AddComponent<Image>().rect().Place({0.5f, 0.5f}, {0, 0}, {800, 600});
}

TEST(EventSystem, RaycastAllListsElementsFrontToBack) {
    UiWorld ui;
    ui.Load(BuildLayers);
    // The popup's canvas (9) comes first, then Top (5), then the back canvas. Within one canvas
    // later siblings are in front of earlier ones, and a child is in front of its parent: Sibling,
    // Child, Panel.
    EXPECT_EQ(Names(ui.events().RaycastAll({400, 300})),
              (std::vector<std::string>{"PopupPanel", "TopPanel", "Sibling", "Child", "Panel"}));
    // At x 480 the popup (to 410), TopPanel (to 450) and Sibling (to 425) are all missed, while
    // Child reaches 500 and Panel 600.
    EXPECT_EQ(Names(ui.events().RaycastAll({400 + 80, 300})),
              (std::vector<std::string>{"Child", "Panel"}));
    // Only Loose covers this corner, so the empty list is what shows that it is left out.
    EXPECT_EQ(Names(ui.events().RaycastAll({790, 590})), std::vector<std::string>{});
    ui.Find("Back").SetActive(false);
    // Switching off the back canvas takes the nested popup with it, in spite of the popup's own
    // higher order.
    EXPECT_EQ(Names(ui.events().RaycastAll({400, 300})), (std::vector<std::string>{"TopPanel"}));
    EXPECT_EQ(EventSystem::Current(), &ui.events());
    {
        Engine bare;  // no interface installed: no event system to ask
        bare.Tick();
        // The world above is still alive here, and its event system must not be given out once an
        // engine without one has ticked.
        EXPECT_EQ(EventSystem::Current(), nullptr);
    }
}

TEST(EventSystem, PointerOverInterfaceFollowsTheMouseOrTheFirstTouch) {
    struct Case {
        Platform platform;
        bool touch;
        Vec2 mouse, finger;
        bool over;
    };
    // Panel spans x 200 to 600 and y 150 to 450, so (400, 300) is over the interface and (10, 10)
    // is not. The last row has the mouse outside and the finger inside on the desktop: a touch
    // decides there too.
    const Case cases[] = {
        {Platform::Desktop, false, {400, 300}, {}, true},
        {Platform::Desktop, false, {10, 10}, {}, false},
        {Platform::Android, true, {10, 10}, {400, 300}, true},
        {Platform::Android, true, {400, 300}, {10, 10}, false},  // the finger decides
        {Platform::Desktop, true, {10, 10}, {400, 300}, true},
    };
    // Each case gets a world of its own, so a touch pushed for one is not still there in the next.
    for (const Case& c : cases) {
        UiWorld ui(800, 600, c.platform);
        ui.Load(BuildLayers);
        // The input is written straight into the engine and no frame follows, so the answer has to
        // come from the input as it stands at the call.
        ui.engine.input().mousePresent = c.platform == Platform::Desktop;
        ui.engine.input().mousePosition = c.mouse;
        if (c.touch) ui.engine.input().touches.push_back({0, c.finger, {}, TouchPhase::Began});
        EXPECT_EQ(ui.events().IsPointerOverUI(), c.over)
            << PlatformName(c.platform) << " " << c.touch;
    }
}

struct Counter : Behaviour {
    FY_COMPONENT(Counter)
    std::vector<std::string>* log = nullptr;
    void Hello() { log->push_back("Hello"); }
    void Bye() { log->push_back("Bye"); }
    // The names given here are the ones AddAction looks up, so a binding to any other name is
    // refused. log must be set before an action runs, as both methods use it unchecked.
    void Describe(Describer& d) override {
        d.Action("Hello", this, &Counter::Hello);
        d.Action("Bye", this, &Counter::Bye);
    }
};

struct Buttons : ::testing::Test {
    UiWorld ui;
    Button *a = nullptr, *b = nullptr;
    // A at (250, 300), B at (550, 300), each 200 x 100; a panel in front
    // covers the lower half of B.
    void SetUp() override {
        ui.Load([&](Scene& s) {
            GameObject& canvas = CreateCanvas(s);
            a = &CreateButton(canvas, "A", {0.5f, 0.5f}, {-150, 0}, {200, 100}, "A");
            b = &CreateButton(canvas, "B", {0.5f, 0.5f}, {150, 0}, {200, 100}, "B");
            // Its centre is at y 260, so it spans y 250 to 270 across B's full width. A press at
            // (550, 260) lands on it, and one at (550, 330) reaches B.
            CreateImage(canvas, "Cover", {0.5f, 0.5f}, {150, -40}, {200, 20}, Color::Black());
        });
    }
};

TEST_F(Buttons, AClickIsAPressAndAReleaseOnTheSameButton) {
    struct Case {
        const char* what;
        std::vector<Vec2> path;  // down, moves..., up
        int clicksA, clicksB;
    };
    const Case cases[] = {
        {"on A", {{250, 300}, {250, 300}}, 1, 0},
        {"on A, on the label", {{245, 305}, {260, 290}}, 1, 0},
        {"A to B", {{250, 300}, {550, 300}}, 0, 0},
        {"outside to A", {{20, 20}, {250, 300}}, 0, 0},
        {"A, out and back", {{250, 300}, {20, 20}, {240, 310}}, 1, 0},
        {"B under the cover", {{550, 260}, {550, 260}}, 0, 0},
        {"B above the cover", {{550, 330}, {550, 330}}, 0, 1},
    };
    for (const Case& c : cases) {
        // The buttons live through all the cases and their counts keep growing, so each case
        // compares the difference.
        int a0 = a->clickCount(), b0 = b->clickCount();
        ui.MouseDown(c.path.front());
        // Only the points between the first and the last are moves: a path of two has none, and a
        // path of three has one.
        for (size_t k = 1; k + 1 < c.path.size(); ++k) ui.MouseMove(c.path[k]);
        ui.MouseUp(c.path.back());
        EXPECT_EQ(a->clickCount() - a0, c.clicksA) << c.what;
        EXPECT_EQ(b->clickCount() - b0, c.clicksB) << c.what;
    }
}

TEST_F(Buttons, TouchesClickOnAndroidAndACancelledFingerDoesNot) {
    UiWorld droid(800, 600, Platform::Android);
    Button* button = nullptr;
    droid.Load([&](Scene& s) {
        button = &CreateButton(CreateCanvas(s), "A", {0.5f, 0.5f}, {0, 0}, {200, 100}, "A");
    });
    droid.Finger(3, TouchPhase::Began, {400, 300});
    droid.Finger(3, TouchPhase::Ended, {400, 300});
    EXPECT_EQ(button->clickCount(), 1);
    droid.Finger(4, TouchPhase::Began, {400, 300});
    droid.Finger(4, TouchPhase::Canceled, {400, 300});
    EXPECT_EQ(button->clickCount(), 1);
    // Two fingers on one button: each press is its own.
    droid.Finger(5, TouchPhase::Began, {400, 300});
    // Finger 6 goes down off the button and lifts on it while finger 5 still holds it. That makes
    // no click and must not use up finger 5's press, which clicks when it lifts at (420, 300),
    // still inside x 300 to 500.
    droid.Finger(6, TouchPhase::Began, {10, 10});
    droid.Finger(6, TouchPhase::Ended, {400, 300});
    EXPECT_EQ(button->clickCount(), 1);
    droid.Finger(5, TouchPhase::Ended, {420, 300});
    EXPECT_EQ(button->clickCount(), 2);
}

TEST_F(Buttons, InteractableSwitchesClicksAndTheLook) {
    Image* look = a->GetComponent<Image>();
    EXPECT_EQ(look->DrawColor(), look->color);
    a->SetInteractable(false);
    // No frame is run after the switch, so the tint has to change within SetInteractable itself.
    EXPECT_EQ(look->Tint(), a->disabledColor);
    ui.Click({250, 300}, {250, 300});
    EXPECT_EQ(a->clickCount(), 0);
    a->SetInteractable(true);
    ui.MouseDown({250, 300});
    EXPECT_TRUE(a->IsPressed());
    EXPECT_EQ(look->Tint(), a->pressedColor);
    ui.MouseMove({20, 20});  // dragged off: the normal look while away
    EXPECT_FALSE(a->IsPressed());
    EXPECT_EQ(look->Tint(), a->normalColor);
    // Leaving the button did not forget the press, so letting go over it again still counts as a
    // click.
    ui.MouseUp({250, 300});
    EXPECT_EQ(a->clickCount(), 1);
    EXPECT_EQ(look->Tint(), a->normalColor);
}

TEST_F(Buttons, ClicksCallBoundActionsInOrderThenSubscribers) {
    std::vector<std::string> log;
    // The sink has to exist before the bindings below, since it is read for the errors that the
    // two refused ones log.
    MemoryLogSink sink;
    Counter& counter = ui.scene().CreateObject("Controller").AddComponent<Counter>();
    counter.log = &log;
    // Actions and subscribers are added in turn, so the order Bye, Hello, sub1, sub2 checked below
    // can only come from running all actions first, each group in the order it was added.
    EXPECT_TRUE(a->onClick.AddAction(&counter, "Bye"));
    int first = a->onClick.Subscribe([&] { log.push_back("sub1"); });
    EXPECT_TRUE(a->onClick.AddAction(&counter, "Hello"));
    a->onClick.Subscribe([&] { log.push_back("sub2"); });
    EXPECT_FALSE(a->onClick.AddAction(&counter, "Helo"));
    EXPECT_FALSE(a->onClick.AddAction(nullptr, "Hello"));
    EXPECT_EQ(sink.CountLevel(LogLevel::Error), 2);
    ASSERT_FALSE(sink.entries.empty());
    const std::string& line = sink.entries[0].text;
    EXPECT_NE(line.find("A"), std::string::npos);
    EXPECT_NE(line.find("Counter"), std::string::npos);
    EXPECT_NE(line.find("Controller"), std::string::npos);
    EXPECT_NE(line.find("\"Helo\""), std::string::npos);
    // The misspelt name and the null target each log an error and leave nothing in the list.
    EXPECT_EQ(a->onClick.ActionCount(), 2u);

    ui.Click({250, 300}, {250, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"Bye", "Hello", "sub1", "sub2"}));
    log.clear();
    a->onClick.Unsubscribe(first);
    ui.scene().Destroy(&counter.gameObject());
    ui.Frame();
    ui.Click({250, 300}, {250, 300});
    EXPECT_EQ(log, std::vector<std::string>{"sub2"});  // the destroyed target is skipped
}

TEST_F(Buttons, BeforeSubscribersRunAheadOfTheBoundActions) {
    std::vector<std::string> log;
    Counter& counter = ui.scene().CreateObject("Controller").AddComponent<Counter>();
    counter.log = &log;
    EXPECT_TRUE(a->onClick.AddAction(&counter, "Hello"));
    a->onClick.Subscribe([&] { log.push_back("after"); });
    // Added last and still called first. The returned number is what Unsubscribe takes, as with
    // Subscribe.
    int before = a->onClick.SubscribeBefore([&] { log.push_back("before"); });
    ui.Click({250, 300}, {250, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"before", "Hello", "after"}));
    log.clear();
    a->onClick.Unsubscribe(before);
    ui.Click({250, 300}, {250, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"Hello", "after"}));
}

TEST_F(Buttons, HidingAPressedButtonEndsThePressWithoutAClick) {
    ui.MouseDown({250, 300});
    a->gameObject().SetActive(false);
    // This frame runs while the button is hidden, and the press must not outlive it: the button is
    // back under the pointer at the release, yet no click follows.
    ui.Frame();
    a->gameObject().SetActive(true);
    ui.MouseUp({250, 300});
    EXPECT_EQ(a->clickCount(), 0);
    EXPECT_FALSE(a->IsPressed());
}

TEST_F(Buttons, FindButtonHookGivesTheCentreOfTheFirstActiveButtonOfThatName) {
    // Calling an empty function object would throw, so the test stops here if the interface did
    // not install the hook.
    ASSERT_TRUE(ui.engine.hooks.findButton);
    Vec2 centre;
    EXPECT_TRUE(ui.engine.hooks.findButton("B", centre));
    EXPECT_NEAR(centre.x, 550, 1e-3f);
    EXPECT_NEAR(centre.y, 300, 1e-3f);
    EXPECT_FALSE(ui.engine.hooks.findButton("Cover", centre));  // no Button on it
    b->gameObject().SetActive(false);
    EXPECT_FALSE(ui.engine.hooks.findButton("B", centre));
    a->gameObject().name = "B";
    // Two objects now bear the name B. The inactive one is passed over, and the centre is that of
    // the renamed button at x 250, so names are read at the time of the call.
    EXPECT_TRUE(ui.engine.hooks.findButton("B", centre));
    EXPECT_NEAR(centre.x, 250, 1e-3f);
}

}  // namespace
}  // namespace fy
