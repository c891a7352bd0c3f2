// Canvas scaling and rectangle layout, landscape and portrait; local scale
// and rotation about the pivot, mirroring by a negative scale (containment
// and the picture's transform); what a text hands to the renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/dump.h"
#include "support/ui_support.h"

namespace fy {
namespace {

using testing_ui::ExpectRect;
using testing_ui::UiWorld;

struct ScaleCase {
    Vec2 screen, reference;
    float match, expected;
};

TEST(CanvasScaler, BlendsWidthAndHeightRatiosInLog2Space) {
    // clang-format off
    const ScaleCase cases[] = {
        {{800, 600}, {800, 600}, 0.5f, 1},
        {{1600, 1200}, {800, 600}, 0.5f, 2},
        {{1600, 300}, {800, 600}, 0.5f, 1},  // x2 wide, x0.5 tall: they cancel
        {{1280, 720}, {800, 600}, 0, 1.6f},
        {{1280, 720}, {800, 600}, 1, 1.2f},
        {{1280, 720}, {800, 600}, 0.5f, std::sqrt(1.6f * 1.2f)},
        {{720, 1280}, {800, 600}, 0.5f, std::sqrt(0.9f * 1280.f / 600.f)},
        {{1080, 1920}, {599, 1066}, 0.5f, std::sqrt(1080.f / 599.f * 1920.f / 1066.f)},
    };
    // clang-format on
    for (const ScaleCase& c : cases) {
        EXPECT_NEAR(CanvasScaler::ScaleFactorFor(c.screen, c.reference, c.match), c.expected, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

TEST(CanvasScaler, FollowsTheScreenSizeAndReferenceResolution) {
    UiWorld ui(1920, 1080);
    CanvasScaler* scaler = nullptr;
    ui.Load([&](Scene& s) { scaler = CreateCanvas(s).GetComponent<CanvasScaler>(); });
    EXPECT_NEAR(scaler->ScaleFactor(), std::sqrt(2.4f * 1.8f), 1e-4f);
    ui.engine.screen().width = 1080;
    ui.engine.screen().height = 1920;
    scaler->referenceResolution = {599, 1066};
    EXPECT_NEAR(scaler->ScaleFactor(), std::sqrt(1080.f / 599.f * 1920.f / 1066.f), 1e-4f);
}

struct LayoutCase {
    const char* what;
    int w, h;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Vec2 min, max;
};

// Reference 800 x 600 with match 0.5: a 1600 x 1200 screen scales by 2, a
// 600 x 1066.67 (portrait) one by sqrt(0.75 * 1.7778) = 1.1547.
TEST(RectLayout, ChildRectFromAnchorsPivotSizeAndPositionTimesScale) {
    const float p = std::sqrt(0.75f * (1066.6667f / 600.f));
    // clang-format off
    const LayoutCase cases[] = {
        {"centred", 1600, 1200, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50},
         {700, 550}, {900, 650}},
        {"top right corner", 1600, 1200, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50},
         {1380, 1080}, {1580, 1180}},
        {"bottom strip", 1600, 1200, {0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {-40, 80},
         {40, 40}, {1560, 200}},
        {"stretched inset", 1600, 1200, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20},
         {20, 20}, {1580, 1180}},
        {"portrait top left", 600, 1067, {0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 50},
         {10 * p, 1067 - 60 * p}, {110 * p, 1067 - 10 * p}},
        {"portrait centred", 600, 1067, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100},
         {200, 100}, {300 - 100 * p, 533.5f + 50 * p}, {300 + 100 * p, 533.5f + 150 * p}},
    };
    // clang-format on
    for (const LayoutCase& c : cases) {
        UiWorld ui(c.w, c.h);
        RectTransform* rt = nullptr;
        ui.Load([&](Scene& s) {
            GameObject& canvas = CreateCanvas(s);
            GameObject& e = s.CreateObject("e", &canvas.transform());
            rt = &e.AddComponent<RectTransform>();
            rt->anchorMin = c.anchorMin;
            rt->anchorMax = c.anchorMax;
            rt->pivot = c.pivot;
            rt->anchoredPosition = c.position;
            rt->sizeDelta = c.size;
        });
        SCOPED_TRACE(c.what);
        ExpectRect(rt->ScreenRect(), c.min, c.max, 0.05f);
    }
}

TEST(RectLayout, NestedElementsLayOutInsideTheirParent) {
    UiWorld ui(1600, 1200);  // scale 2
    RectTransform *panel = nullptr, *child = nullptr;
    ui.Load([&](Scene& s) {
        GameObject& canvas = CreateCanvas(s);
        panel = &CreateElement(canvas, "Panel", {0, 0}, {50, 50}, {300, 200})
                     .AddComponent<Image>()
                     .rect();
        child = CreateElement(panel->gameObject(), "Child", {1, 1}, {-10, -10}, {40, 20})
                    .GetComponent<RectTransform>();
    });
    ExpectRect(panel->ScreenRect(), {100, 100}, {700, 500});
    ExpectRect(child->ScreenRect(), {700 - 20 - 80, 500 - 20 - 40}, {680, 480});
}

TEST(RectLayout, LocalScaleAndRotationActAboutThePivotAndReachTheChildren) {
    UiWorld ui(800, 600);
    RectTransform *panel = nullptr, *child = nullptr;
    ui.Load([&](Scene& s) {
        GameObject& canvas = CreateCanvas(s);
        GameObject& p = CreateElement(canvas, "Panel", {0.5f, 0.5f}, {0, 0}, {200, 100});
        panel = p.GetComponent<RectTransform>();
        child =
            CreateElement(p, "Child", {1, 0.5f}, {-25, 0}, {50, 50}).GetComponent<RectTransform>();
    });
    // The panel spans 300..500 x 250..350; the child's right edge is 25
    // units in from the panel's.
    EXPECT_NEAR(child->ScreenCenter().x, 450, 1e-3f);
    panel->transform().SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_NEAR(child->ScreenCenter().x, 425, 1e-3f);  // pulled toward the centre
    EXPECT_TRUE(panel->ContainsScreenPoint({360, 300}));
    EXPECT_FALSE(panel->ContainsScreenPoint({320, 300}));
    panel->transform().SetLocalScale({1, 1, 1});
    panel->transform().SetLocalRotation(90);
    EXPECT_NEAR(child->ScreenCenter().x, 400, 1e-3f);
    EXPECT_NEAR(child->ScreenCenter().y, 350, 1e-3f);
    EXPECT_TRUE(panel->ContainsScreenPoint({400, 390}));
    EXPECT_FALSE(panel->ContainsScreenPoint({480, 300}));
}

// The state dump gives every interface element the rectangle it covers on
// screen as drawn (turned and scaled ones by their corners' bounding box),
// so a script can aim at it; a world object has none.
TEST(RectLayout, TheDumpGivesEveryElementItsRectangleOnScreen) {
    UiWorld ui(800, 600);
    ui.Load([&](Scene& s) {
        GameObject& canvas = CreateCanvas(s);
        GameObject& p = CreateElement(canvas, "Panel", {0, 0}, {100, 50}, {200, 100});
        GameObject& turned = CreateElement(p, "Turned", {1, 1}, {0, 0}, {40, 20});
        turned.transform().SetLocalRotation(90);
        CreateElement(canvas, "Hidden", {1, 1}, {-10, -10}, {20, 20}).SetActive(false);
        s.CreateObject("Crate").transform().SetPosition({1, 2, 0});
    });
    nlohmann::json dump = nlohmann::json::parse(DumpState(ui.engine));
    std::map<std::string, nlohmann::json> rects;
    for (const auto& o : dump["objects"])
        if (o.contains("screenRect")) rects[o["name"].get<std::string>()] = o["screenRect"];
    EXPECT_EQ(rects.count("Crate"), 0u);
    ASSERT_EQ(rects.count("Panel"), 1u);
    // Anchored and pivoted at its lower left, 100 and 50 units in.
    EXPECT_EQ(rects["Panel"], nlohmann::json::parse("[100, 50, 200, 100]"));
    // Its pivot at the panel's upper right corner (300, 150), turned a
    // quarter counter-clockwise about it: 20 wide and 40 high, below it.
    ASSERT_EQ(rects.count("Turned"), 1u);
    std::vector<float> t = rects["Turned"].get<std::vector<float>>();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_NEAR(t[0], 300, 1e-3f);
    EXPECT_NEAR(t[1], 110, 1e-3f);
    EXPECT_NEAR(t[2], 20, 1e-3f);
    EXPECT_NEAR(t[3], 40, 1e-3f);
    // Hidden elements keep theirs, beside "active": false.
    EXPECT_EQ(rects["Hidden"], nlohmann::json::parse("[770, 570, 20, 20]"));
}

// A picture on a button whose pivot lies at its left edge: mirroring flips
// it to the other side of the pivot and turns the picture around.
TEST(RectLayout, NegativeScaleMirrorsContainmentAndThePicture) {
    UiWorld ui(800, 600);
    Image* img = nullptr;
    ui.Load([&](Scene& s) {
        GameObject& canvas = CreateCanvas(s);
        img = &CreateImage(canvas, "Pic", {0.5f, 0.5f}, {0, 0}, {100, 60}, Color::White());
        img->rect().pivot = {0, 0.5f};
    });
    RectTransform& rt = img->rect();
    struct Case {
        Vec3 scale;
        Vec2 inside, outside;
        Vec2 unitRightEdge;  // where the picture's (0.5, 0) lands
        bool mirrored;
    };
    // clang-format off
    const Case cases[] = {
        {{1, 1, 1}, {450, 300}, {350, 300}, {500, 300}, false},
        {{-1, 1, 1}, {350, 300}, {450, 300}, {300, 300}, true},
        {{-0.5f, 0.5f, 0.5f}, {380, 300}, {340, 300}, {350, 300}, true},
        {{0.5959705f, 0.5959705f, 1}, {420, 300}, {380, 300}, {400 + 59.59705f, 300}, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        rt.transform().SetLocalScale(c.scale);
        SCOPED_TRACE(c.scale.x);
        EXPECT_TRUE(rt.ContainsScreenPoint(c.inside));
        EXPECT_FALSE(rt.ContainsScreenPoint(c.outside));
        PictureFrame f = img->Frame();
        Vec2 edge = f.Point({0.5f, 0});
        EXPECT_NEAR(edge.x, c.unitRightEdge.x, 1e-3f);
        EXPECT_NEAR(edge.y, c.unitRightEdge.y, 1e-3f);
        EXPECT_EQ(f.Mirrored(), c.mirrored);
        // The layout rectangle itself is before local scale.
        ExpectRect(rt.ScreenRect(), {400, 270}, {500, 330});
    }
    rt.transform().SetLocalScale({0, 1, 1});
    EXPECT_FALSE(rt.ContainsScreenPoint({400, 300}));
}

TEST(RectLayout, TextScalesItsFontAndMirrorsWithItsElement) {
    UiWorld ui(1600, 1200);
    Text* text = nullptr;
    ui.Load([&](Scene& s) {
        GameObject& canvas = CreateCanvas(s);
        text = &CreateText(canvas, "Label", {0, 1}, {0, 0}, {200, 40}, "<color=#ffff00>Hi</color>",
                           20);
        text->rect().pivot = {0, 1};
    });
    TextDraw t = text->Layout();
    EXPECT_FLOAT_EQ(t.fontSize, 40);
    EXPECT_EQ(t.text, "<color=#ffff00>Hi</color>");
    EXPECT_TRUE(t.rich);
    ExpectRect({t.boxMin, t.boxMax}, {0, 1120}, {400, 1200});
    EXPECT_FALSE(t.mirrorX);
    text->transform().SetLocalScale({-0.5f, 0.5f, 1});
    t = text->Layout();
    EXPECT_FLOAT_EQ(t.fontSize, 20);
    EXPECT_TRUE(t.mirrorX);
    ExpectRect({t.boxMin, t.boxMax}, {-200, 1160}, {0, 1200});
}

// Only elements beneath an active, enabled canvas draw; everything they
// draw carries the canvas's key, above the world.
TEST(RectLayout, ElementsDrawOnlyBeneathAnActiveCanvasWithItsKey) {
    UiWorld ui(800, 600);
    Image *inside = nullptr, *outside = nullptr;
    Canvas* canvas = nullptr;
    ui.Load([&](Scene& s) {
        GameObject& c = CreateCanvas(s);
        canvas = c.GetComponent<Canvas>();
        canvas->sortingOrder = 7;
        inside = &CreateImage(c, "In", {0.5f, 0.5f}, {0, 0}, {100, 100}, Color::White(), 10);
        GameObject& loose = s.CreateObject("Loose");
        outside = &loose.AddComponent<Image>();
    });
    RenderView view;
    DrawList list;
    inside->Draw(list, view);
    outside->Draw(list, view);
    ASSERT_FALSE(list.items.empty());
    for (const DrawItem& item : list.items) EXPECT_EQ(item.sort, DrawList::kInterfaceSortBase + 7);
    list.Clear();
    canvas->enabled = false;
    inside->Draw(list, view);
    EXPECT_TRUE(list.items.empty());
}

}  // namespace
}  // namespace fy
