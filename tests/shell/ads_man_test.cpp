// AdsMan on the offline advertising client: what it sets up at wake, the
// timer's offers at 10 s and then every 20 s, a video used up by its first
// display, and failed loads that change nothing in the game.
#include "shell/ads_man.h"

#include <gtest/gtest.h>

#include "platform/ads/ad_client.h"
#include "platform/core/engine_all.h"

namespace fy {
namespace {

struct AdsScene {
    MemoryLogSink log;
    Engine e;
    Ref<AdsMan> ads;
    explicit AdsScene(bool noFill = false) {
        if (noFill) AdClient::Of(e).SetNoFill(true);
        e.LoadSceneNow("menu",
                       [this](Scene& s) { ads = &s.CreateObject("Ads").AddComponent<AdsMan>(); });
    }
    AdClient& client() { return AdClient::Of(e); }
    void RunTo(double t) {
        while (e.timeExact() + 1e-9 < t) e.Tick();
    }
};

TEST(AdsMan, WakeSetsUpBannerAndVideoAtOnce) {
    AdsScene w;
    // Before the first frame: everything has gone to the client already.
    ASSERT_TRUE(w.ads->BannerBoi);
    ASSERT_TRUE(w.ads->rewardedAd);
    EXPECT_EQ(w.ads->BannerBoi->unitId(), kBannerUnitId);
    EXPECT_EQ(w.ads->rewardedAd->unitId(), kRewardedVideoUnitId);
    EXPECT_EQ(w.ads->BannerBoi->position(), AdPosition::Bottom);
    EXPECT_EQ(w.ads->BannerBoi->state(), AdLoadState::Loading);
    EXPECT_EQ(w.ads->rewardedAd->state(), AdLoadState::Loading);
    EXPECT_FALSE(w.client().initialized());

    w.RunTo(0.9);
    EXPECT_TRUE(w.client().initialized());
    EXPECT_TRUE(w.ads->BannerBoi->IsVisible());
    EXPECT_FALSE(w.ads->rewardedAd->IsLoaded());
    w.RunTo(1.05);
    EXPECT_TRUE(w.ads->rewardedAd->IsLoaded());
    EXPECT_EQ(w.log.CountLevel(LogLevel::Error), 0);
}

// The banner shows the game's own advertisement for its puzzle.
TEST(AdsMan, TheClientShowsTheGamesHouseAdvertisement) {
    AdsScene w;
    w.RunTo(0.9);
    DrawList list;
    RenderView view;
    view.width = 1280;
    view.height = 720;
    w.client().Draw(list, view);
    std::vector<std::string> texts;
    for (const TextDraw& t : list.texts) texts.push_back(t.text);
    EXPECT_EQ(texts,
              (std::vector<std::string>{"Flopyard Puzzle", "Match 3 in 25 moves!", "PLAY", "Ad"}));
}

TEST(AdsMan, TimerOffersAtTenSecondsThenEveryTwenty) {
    AdsScene w;
    std::vector<double> offers;
    int seen = 0;
    while (w.e.timeExact() < 95) {
        w.e.Tick();
        if (w.ads->rewardedAd->showRequests() != seen) {
            seen = w.ads->rewardedAd->showRequests();
            offers.push_back(w.e.timeExact());
        }
    }
    const std::vector<double> expected = {10, 30, 50, 70, 90};
    ASSERT_EQ(offers.size(), expected.size());
    for (size_t k = 0; k < offers.size(); ++k) EXPECT_NEAR(offers[k], expected[k], 1e-6) << k;
    // Only the first offer found a loaded video: the timer never reloads.
    EXPECT_EQ(w.ads->rewardedAd->timesShown(), 1);
    EXPECT_EQ(w.client().videosDisplayed(), 1);
}

TEST(AdsMan, AShownVideoIsUsedUpUntilLoadedAgain) {
    AdsScene w;
    // Pressed before the video has loaded: asked anyway, nothing happens.
    w.RunTo(0.5);
    w.ads->ShowAdd();
    w.e.Tick();
    EXPECT_EQ(w.ads->rewardedAd->showRequests(), 1);
    EXPECT_FALSE(w.client().IsVideoShowing());

    w.RunTo(10.1);  // the first offer
    EXPECT_TRUE(w.client().IsVideoShowing());
    EXPECT_FALSE(w.ads->rewardedAd->IsLoaded());
    w.RunTo(15.0);
    EXPECT_TRUE(w.client().IsVideoShowing());
    w.RunTo(15.2);  // the card comes down after its five seconds
    EXPECT_FALSE(w.client().IsVideoShowing());

    w.RunTo(30.1);  // the second offer finds nothing to show
    EXPECT_FALSE(w.client().IsVideoShowing());
    EXPECT_EQ(w.client().videosDisplayed(), 1);

    // A fresh video replaces the used one and loads within about a second.
    std::shared_ptr<RewardedVideoAd> old = w.ads->rewardedAd;
    w.ads->RequestRewardBasedVideo();
    EXPECT_NE(w.ads->rewardedAd, old);
    w.RunTo(31.2);
    w.ads->ShowAdd();
    w.e.Tick();
    EXPECT_TRUE(w.client().IsVideoShowing());
    EXPECT_EQ(w.client().videosDisplayed(), 2);
}

TEST(AdsMan, FailedLoadsChangeNothingInTheGame) {
    AdsScene w(/*noFill=*/true);
    w.RunTo(35);
    EXPECT_EQ(w.ads->BannerBoi->state(), AdLoadState::Failed);
    EXPECT_EQ(w.ads->rewardedAd->state(), AdLoadState::Failed);
    EXPECT_TRUE(w.client().VisibleBanners().empty());
    EXPECT_EQ(w.ads->rewardedAd->showRequests(), 2);  // the timer still asks
    EXPECT_EQ(w.client().videosDisplayed(), 0);
    EXPECT_EQ(w.log.CountLevel(LogLevel::Error), 0);
    EXPECT_EQ(w.log.CountLevel(LogLevel::Warning), 0);
}

TEST(AdsMan, BannerAndTimerEndWithTheScene) {
    AdsScene w;
    w.RunTo(2);
    std::weak_ptr<BannerAd> banner = w.ads->BannerBoi;
    std::weak_ptr<RewardedVideoAd> video = w.ads->rewardedAd;
    EXPECT_EQ(w.client().VisibleBanners().size(), 1u);
    w.e.LoadSceneNow("other", [](Scene& s) { s.CreateObject("nothing"); });
    EXPECT_TRUE(banner.expired());
    EXPECT_TRUE(video.expired());
    w.RunTo(40);  // no timer call reaches the old controller
    EXPECT_TRUE(w.client().VisibleBanners().empty());
    EXPECT_EQ(w.client().videosDisplayed(), 0);
    EXPECT_EQ(w.log.CountLevel(LogLevel::Error), 0);
}

}  // namespace
}  // namespace fy
