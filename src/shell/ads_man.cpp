// AdsMan: set-up at wake, the timed offers and the two actions.
#include "shell/ads_man.h"

#include "platform/ads/ad_client.h"
#include "platform/core/game_object.h"
#include "shell/house_ad.h"

namespace fy {

void AdsMan::Awake() {
    // Everything goes to the client at once, in this order; nothing waits
    // for initialisation to end.
    // Offers come by the player's own time, paused or not.
    InvokeRepeating("Admann", kFirstOffer, kOfferPeriod, Clock::Real);
    AdClient& client = AdClient::Of(engine());
    // Whatever the client shows is the game's own advertisement.
    client.SetHouseAdArt(HouseAdvertisement());
    client.Initialize([] {});
    BannerBoi = client.CreateBanner(bannerUnitId, AdSize::Banner, AdPosition::Bottom);
    BannerBoi->Load(AdRequest::Default());
    BannerBoi->Show();
    RequestRewardBasedVideo();
}

void AdsMan::ShowAdd() {
    if (rewardedAd) rewardedAd->Show();
}

void AdsMan::RequestRewardBasedVideo() {
    rewardedAd = AdClient::Of(engine()).CreateRewardedVideo(Video_Ad_Id);
    rewardedAd->Load(AdRequest::Default());
}

void AdsMan::Admann() {
    ShowAdd();
}

namespace {

const char* StateText(AdLoadState s) {
    switch (s) {
        case AdLoadState::Idle:
            return "idle";
        case AdLoadState::Loading:
            return "loading";
        case AdLoadState::Loaded:
            return "loaded";
        case AdLoadState::Failed:
            return "failed";
    }
    return "idle";
}

}  // namespace

void AdsMan::Describe(Describer& d) {
    d.Field("bannerUnitId", bannerUnitId);
    d.Field("Video_Ad_Id", Video_Ad_Id);
    // The two ads are the client's objects; the dump shows their state.
    std::string banner = BannerBoi ? std::string(StateText(BannerBoi->state())) +
                                         (BannerBoi->IsVisible() ? ", shown" : "")
                                   : "null";
    std::string video = rewardedAd ? StateText(rewardedAd->state()) : "null";
    d.Field("BannerBoi", banner);
    d.Field("rewardedAd", video);
    d.Action("ShowAdd", this, &AdsMan::ShowAdd);
    d.Action("RequestRewardBasedVideo", this, &AdsMan::RequestRewardBasedVideo);
    d.Action("Admann", this, &AdsMan::Admann);
}

}  // namespace fy
