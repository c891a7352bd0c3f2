// The offline advertising client: initialisation comes back later, the
// banner sits centred on the bottom edge, the video card owns the pointer
// while it is up, closing on a tap of its close button, and both show the
// art a game hands over (or a plain one) under the client's own badge and
// close button.
#include "platform/ads/ad_client.h"

#include <gtest/gtest.h>

#include "platform/core/engine_all.h"
#include "platform/input/input_pipeline.h"

namespace fy {
namespace {

// Counts the pointer presses that reach the game's own behaviours.
class PressCounter : public Behaviour {
public:
    FY_COMPONENT(PressCounter)
    int presses = 0;
    int releases = 0;  // mouse went up
    int cancels = 0;   // touches seen cancelled
    int touchFrames = 0;
    int heldFrames = 0;
    void Update() override {
        const InputSnapshot& in = engine().input();
        if (in.GetMouseButtonDown(kMouseLeft)) ++presses;
        if (in.GetMouseButtonUp(kMouseLeft)) ++releases;
        if (in.GetMouseButton(kMouseLeft)) ++heldFrames;
        if (!in.touches.empty()) ++touchFrames;
        for (const Touch& t : in.touches) {
            if (t.phase == TouchPhase::Began) ++presses;
            if (t.phase == TouchPhase::Canceled) ++cancels;
        }
    }
};

struct World {
    Engine e;
    InputPipeline input;
    Ref<PressCounter> counter;
    World(int w = 1280, int h = 720) : e(EngineConfig{.width = w, .height = h}) {
        AdClient::Of(e);
        e.LoadSceneNow(
            "t", [this](Scene& s) { counter = &s.CreateObject("c").AddComponent<PressCounter>(); });
    }
    AdClient& client() { return AdClient::Of(e); }
    // One frame of the events reported since the last, as a backend runs it.
    void Frame() {
        input.Build(e.input());
        e.Tick();
        input.EndFrame();
    }
    void Frames(int n) {
        for (int k = 0; k < n; ++k) Frame();
    }
    void Mouse(InputEvent::Kind kind, Vec2 at) { input.Push(InputEvent::Mouse(kind, at)); }
    void Finger(InputEvent::Kind kind, int id, Vec2 at) {
        input.Push(InputEvent::Finger(kind, id, at));
    }
    void Click(Vec2 at) {
        Mouse(InputEvent::Kind::MouseDown, at);
        Frame();
        Mouse(InputEvent::Kind::MouseUp, at);
        Frame();
    }
    // A loaded video, shown: the card is up from the next frame.
    std::shared_ptr<RewardedVideoAd> ShowVideo() {
        auto v = client().CreateRewardedVideo("unit");
        v->Load(AdRequest::Default());
        Frames(61);
        EXPECT_TRUE(v->IsLoaded());
        v->Show();
        Frame();
        EXPECT_TRUE(client().IsVideoShowing());
        return v;
    }
};

TEST(AdClient, InitialisationHandlerRunsLaterNeverInsideTheCall) {
    World w;
    int calls = 0;
    w.client().Initialize([&] { ++calls; });
    EXPECT_EQ(calls, 0);
    w.Frames(10);  // 0.17 s
    EXPECT_EQ(calls, 0);
    w.Frames(10);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(w.client().initialized());
    w.client().Initialize([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    w.Frames(20);
    EXPECT_EQ(calls, 2);
}

TEST(AdClient, BannerSitsCentredOnTheBottomEdgeInBothOrientations) {
    struct Case {
        int w, h;
    };
    for (Case c : {Case{1280, 720}, Case{720, 1280}, Case{360, 640}, Case{2400, 1080}}) {
        BannerAd banner("b", AdSize::Banner, AdPosition::Bottom);
        ScreenRectPx r = banner.ScreenRect(c.w, c.h);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_FLOAT_EQ(r.min.y, 0);
        EXPECT_NEAR(r.min.x + r.max.x, static_cast<float>(c.w), 1e-3f);
        EXPECT_GE(r.min.x, 0);
        EXPECT_LE(r.max.x, static_cast<float>(c.w));
        // The standard banner's shape, 320 by 50, unless the screen is narrower.
        EXPECT_NEAR((r.max.x - r.min.x) / (r.max.y - r.min.y), 6.4f, 1e-3f);
        EXPECT_FLOAT_EQ(r.max.y - r.min.y, AdClient::BannerHeight(c.w, c.h));
        EXPECT_LT(r.max.y, 0.2f * static_cast<float>(c.h));
    }
}

TEST(AdClient, BannerShowsOnlyOnceLoaded) {
    World w;
    auto banner = w.client().CreateBanner("b", AdSize::Banner, AdPosition::Bottom);
    banner->Show();
    EXPECT_FALSE(banner->IsVisible());
    banner->Load(AdRequest::Default());
    w.Frames(20);
    EXPECT_FALSE(banner->IsVisible());
    w.Frames(20);
    EXPECT_TRUE(banner->IsVisible());
    EXPECT_EQ(w.client().VisibleBanners().size(), 1u);
    banner->Hide();
    EXPECT_TRUE(w.client().VisibleBanners().empty());
}

TEST(AdClient, CardTakesThePointerAndClosesOnItsCloseButton) {
    World w;
    w.ShowVideo();
    ScreenRectPx close = AdClient::CloseButtonRect(1280, 720);
    Vec2 centre = (close.min + close.max) * 0.5f;

    w.Click({640, 360});  // elsewhere on the card: nothing, and the game sees nothing
    EXPECT_TRUE(w.client().IsVideoShowing());
    EXPECT_EQ(w.counter->presses, 0);

    w.Click(centre);
    EXPECT_FALSE(w.client().IsVideoShowing());
    EXPECT_EQ(w.counter->presses, 0);  // the closing tap is the card's own

    w.Click({640, 360});  // card gone: the game has the pointer again
    EXPECT_EQ(w.counter->presses, 1);
}

TEST(AdClient, CardClosesOnATouchToo) {
    World w(720, 1280);
    w.ShowVideo();
    ScreenRectPx close = AdClient::CloseButtonRect(720, 1280);
    w.Finger(InputEvent::Kind::TouchBegan, 3, (close.min + close.max) * 0.5f);
    w.Frame();
    w.Finger(InputEvent::Kind::TouchEnded, 3, (close.min + close.max) * 0.5f);
    w.Frame();
    EXPECT_FALSE(w.client().IsVideoShowing());
    EXPECT_EQ(w.counter->presses, 0);
}

TEST(AdClient, PressesThatBeginOnAVisibleBannerNeverReachTheGame) {
    World w;
    auto banner = w.client().CreateBanner("b", AdSize::Banner, AdPosition::Bottom);
    ScreenRectPx r = banner->ScreenRect(1280, 720);
    Vec2 on = (r.min + r.max) * 0.5f;
    Vec2 above{on.x, r.max.y + 20};
    banner->Load(AdRequest::Default());
    w.Click(on);  // not loaded yet: the game has the pointer
    EXPECT_EQ(w.counter->presses, 1);
    banner->Show();
    w.Frames(40);
    ASSERT_TRUE(banner->IsVisible());

    w.Click(on);
    EXPECT_EQ(w.counter->presses, 1);
    w.Click(above);
    EXPECT_EQ(w.counter->presses, 2);

    // A finger that lands on the banner stays the banner's as it moves off,
    // until it lifts; another finger is the game's.
    using K = InputEvent::Kind;
    const InputSnapshot& in = w.e.input();
    w.Finger(K::TouchBegan, 1, on);
    w.Finger(K::TouchBegan, 2, above);
    w.Frame();
    EXPECT_EQ(w.counter->presses, 3);
    EXPECT_EQ(in.touches.size(), 1u);
    w.Finger(K::TouchMoved, 1, above);
    w.Frame();
    EXPECT_EQ(in.touches.size(), 1u);
    w.Finger(K::TouchEnded, 1, above);
    w.Finger(K::TouchEnded, 2, above);
    w.Frame();
    EXPECT_EQ(in.touches.size(), 1u);  // the game's finger ending
    w.Finger(K::TouchBegan, 1, above);  // the same finger, fresh, off the banner
    w.Frame();
    EXPECT_EQ(in.touches.size(), 1u);
    EXPECT_EQ(w.counter->presses, 4);
    w.Finger(K::TouchEnded, 1, above);
    w.Frame();

    banner->Hide();
    w.Click(on);
    EXPECT_EQ(w.counter->presses, 5);
}

// The card takes new presses only: a finger and the mouse the game already
// has when it comes up stay the game's (a body held carries on) until they
// lift, and nothing is cancelled or let go on the game's behalf.
TEST(AdClient, TheCardArrivingLeavesTheGamesPressesUntilTheyLift) {
    using K = InputEvent::Kind;
    World w;
    auto v = w.client().CreateRewardedVideo("unit");
    v->Load(AdRequest::Default());
    w.Frames(61);
    w.Finger(K::TouchBegan, 5, {100, 100});
    w.Mouse(K::MouseDown, {300, 300});
    w.Frame();
    EXPECT_EQ(w.counter->presses, 2);
    v->Show();
    w.Frame();
    ASSERT_TRUE(w.client().IsVideoShowing());
    EXPECT_EQ(w.counter->cancels, 0);
    EXPECT_EQ(w.counter->releases, 0);

    // Still the game's under the card; a new press is the card's.
    const int touchFrames = w.counter->touchFrames, heldFrames = w.counter->heldFrames;
    w.Finger(K::TouchMoved, 5, {140, 100});
    w.Finger(K::TouchBegan, 6, {700, 400});
    w.Frames(3);
    EXPECT_EQ(w.counter->touchFrames, touchFrames + 3);
    EXPECT_EQ(w.counter->heldFrames, heldFrames + 3);
    EXPECT_EQ(w.counter->presses, 2);
    w.Finger(K::TouchEnded, 5, {140, 100});
    w.Mouse(K::MouseUp, {320, 300});
    w.Frame();
    EXPECT_EQ(w.counter->releases, 1);
    EXPECT_EQ(w.counter->cancels, 0);

    // Under the card the mouse pressed again is the card's, until it lifts,
    // and so is a press let go and pressed again within one frame.
    w.Click({640, 360});
    EXPECT_EQ(w.counter->presses, 2);
    EXPECT_EQ(w.counter->releases, 1);
    w.client().CloseVideo();
    w.Finger(K::TouchEnded, 6, {700, 400});
    w.Frame();
    EXPECT_EQ(w.counter->presses, 2);

    // Fresh presses are the game's again.
    w.Finger(K::TouchBegan, 5, {100, 100});
    w.Frame();
    w.Finger(K::TouchEnded, 5, {100, 100});
    w.Click({300, 300});
    EXPECT_EQ(w.counter->presses, 4);
}

// A press the game holds, let go and pressed again within one frame while a
// banner is under the pointer: the game sees its press end, and the new one
// is the banner's.
TEST(AdClient, AReleaseAndPressWithinAFrameSplitsBetweenTheGameAndTheBanner) {
    using K = InputEvent::Kind;
    World w;
    auto banner = w.client().CreateBanner("b", AdSize::Banner, AdPosition::Bottom);
    banner->Load(AdRequest::Default());
    banner->Show();
    w.Frames(40);
    ScreenRectPx r = banner->ScreenRect(1280, 720);
    const Vec2 on = (r.min + r.max) * 0.5f;
    w.Mouse(K::MouseDown, {on.x, r.max.y + 50});
    w.Frame();
    EXPECT_EQ(w.counter->presses, 1);
    w.Mouse(K::MouseUp, on);
    w.Mouse(K::MouseDown, on);
    w.Frame();
    const InputSnapshot& in = w.e.input();
    EXPECT_TRUE(in.GetMouseButtonUp(kMouseLeft));
    EXPECT_FALSE(in.GetMouseButtonDown(kMouseLeft));
    EXPECT_FALSE(in.GetMouseButton(kMouseLeft));
    w.Frames(2);
    EXPECT_EQ(w.counter->heldFrames, 1);
    w.Mouse(K::MouseUp, on);
    w.Frame();
    EXPECT_EQ(w.counter->releases, 1);
}

TEST(AdClient, AVideoShowsOnceAndNotBeforeItLoads) {
    World w;
    auto v = w.client().CreateRewardedVideo("unit");
    v->Show();  // never loaded
    v->Load(AdRequest::Default());
    v->Show();  // loading
    w.Frames(2);
    EXPECT_FALSE(w.client().IsVideoShowing());
    w.Frames(60);
    v->Show();
    v->Show();  // the first show used it up
    w.Frame();
    EXPECT_EQ(v->showRequests(), 4);
    EXPECT_EQ(v->timesShown(), 1);
    EXPECT_EQ(w.client().videosDisplayed(), 1);
    w.Frames(299);
    EXPECT_TRUE(w.client().IsVideoShowing());
    w.Frames(2);  // five seconds
    EXPECT_FALSE(w.client().IsVideoShowing());
}

// The texts of a list, in drawing order.
std::vector<std::string> TextsOf(const DrawList& list) {
    std::vector<std::string> out;
    for (const DrawItem* item : list.Sorted())
        if (item->kind == DrawItem::Text) out.push_back(list.texts[item->textIndex].text);
    return out;
}

TEST(AdClient, AdvertisementsShowTheGamesArtUnderTheBadgeAndTheCloseButton) {
    World w(800, 1280);
    auto banner = w.client().CreateBanner("b", AdSize::Banner, AdPosition::Bottom);
    banner->Load(AdRequest::Default());
    banner->Show();
    w.ShowVideo();
    w.Frames(30);
    RenderView view;
    view.width = 800;
    view.height = 1280;

    // No art handed over: a plain banner and card, badge and close button.
    DrawList plain;
    w.client().Draw(plain, view);
    EXPECT_EQ(TextsOf(plain), (std::vector<std::string>{"Advertisement", "Ad", "Advertisement"}));

    std::vector<BannerArtView> banners;
    std::vector<CardArtView> cards;
    HouseAdArt art;
    art.banner = [&](DrawList& l, const BannerArtView& v) {
        banners.push_back(v);
        l.Label("our banner", v.rect.min, v.rect.max, 20, Color::White(), false, TextAlign::Center,
                v.sort);
    };
    art.card = [&](DrawList& l, const CardArtView& v) {
        cards.push_back(v);
        l.Label("our card", {0, 0}, {1, 1}, 20, Color::White(), false, TextAlign::Center, v.sort);
    };
    w.client().SetHouseAdArt(art);
    DrawList list;
    w.client().Draw(list, view);
    EXPECT_EQ(TextsOf(list), (std::vector<std::string>{"our banner", "Ad", "our card"}));
    ASSERT_EQ(banners.size(), 1u);
    const ScreenRectPx at = banner->ScreenRect(800, 1280);
    EXPECT_EQ(banners[0].rect.min, at.min);
    EXPECT_EQ(banners[0].rect.max, at.max);
    EXPECT_EQ(banners[0].sort, AdClient::kBannerSort);
    EXPECT_FLOAT_EQ(banners[0].time, w.e.time());
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].width, 800);
    EXPECT_EQ(cards[0].height, 1280);
    EXPECT_EQ(cards[0].density, AdClient::Density(800, 1280));
    EXPECT_EQ(cards[0].length, AdClient::kVideoLength);
    EXPECT_NEAR(cards[0].elapsed, 30.f / 60, 0.02f);
    EXPECT_EQ(cards[0].sort, AdClient::kCardSort);
    // Drawn last, over the card's art: the close button's disc and cross,
    // where the client takes its taps.
    const std::vector<const DrawItem*> order = list.Sorted();
    ASSERT_GE(order.size(), 2u);
    const DrawItem& last = *order.back();
    ASSERT_EQ(last.kind, DrawItem::Triangles);
    EXPECT_EQ(order[order.size() - 2]->kind, DrawItem::Text);  // "our card"
    ScreenRectPx close = AdClient::CloseButtonRect(800, 1280);
    close.min -= Vec2{0.5f, 0.5f};
    close.max += Vec2{0.5f, 0.5f};
    EXPECT_GT(last.vertexCount, 12u);  // a disc as well as the two bars of the cross
    for (size_t v = 0; v < last.vertexCount; ++v)
        EXPECT_TRUE(close.Contains(list.vertices[last.firstVertex + v].position));
}

}  // namespace
}  // namespace fy
