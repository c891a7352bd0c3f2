// AdsMan: the advertising controller. At wake it starts the timer that
// offers the rewarded video (10 s, then every 20 s), hands the advertising
// client the game's house advertisement, initialises the client, puts a
// banner at the bottom of the screen and loads the rewarded video. It
// observes no result and grants no reward.
#pragma once

#include <memory>
#include <string>

#include "platform/core/component.h"

namespace fy {

class BannerAd;
class RewardedVideoAd;

// The advertising service's unit identifiers: configuration values of our
// account, kept here and nowhere else.
inline constexpr const char* kBannerUnitId = "flopyard-house/banner/bottom-1";
inline constexpr const char* kRewardedVideoUnitId = "flopyard-house/rewarded/puzzle-1";

class AdsMan : public Behaviour {
public:
    FY_COMPONENT(AdsMan)

    static constexpr float kFirstOffer = 10.0f;   // seconds after wake
    static constexpr float kOfferPeriod = 20.0f;  // seconds between offers

    std::string bannerUnitId = kBannerUnitId;
    std::string Video_Ad_Id = kRewardedVideoUnitId;
    std::shared_ptr<BannerAd> BannerBoi;
    std::shared_ptr<RewardedVideoAd> rewardedAd;

    void Awake() override;
    void Describe(Describer& d) override;

    // Asks the client to show the rewarded video, loaded or not.
    void ShowAdd();
    // A fresh rewarded video for Video_Ad_Id, replacing the previous one,
    // loaded with a default request.
    void RequestRewardBasedVideo();

private:
    // The timer's call: the same request as ShowAdd. It never reloads.
    void Admann();
};

}  // namespace fy
