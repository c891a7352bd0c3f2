// The advertising client: an offline one of our own. It behaves like a mobile
// advertising service's client as the game sees it (initialise with a
// completion handler, banners, requests, rewarded videos), but every
// advertisement is the game's own house advertisement, drawn by art the game
// hands over (SetHouseAdArt; a plain banner and card without it), and
// nothing goes over the network.
//
// Banners and the card are views above the game: a pointer that goes down
// on a visible banner, or anywhere while the card is up, never reaches the
// game. A press the game already has when the card comes up stays the
// game's until it lifts: the card takes new presses only.
//
// Timing, in seconds of game time:
//   initialise: the completion handler runs kInitDelay after the call;
//   banner: loaded kBannerLoadDelay after Load, visible while shown;
//   rewarded video: loaded kVideoLoadDelay after Load. Show while loaded
//   covers the screen with a card for kVideoLength seconds (or until its
//   close button is tapped) and uses the video up: it must be loaded again
//   before another Show displays anything. Show while not loaded does nothing.
//
// Ad objects are shared between their owner and the client; the client
// keeps only weak links, so an ad whose owner went away simply stops.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/view/draw_list.h"

namespace fy {

class Overlay;

// A default request: no keywords, no options.
struct AdRequest {
    static AdRequest Default() { return {}; }
};

enum class AdSize { Banner };  // the standard banner, 320 by 50 density-independent pixels
enum class AdPosition { Bottom, Top };
enum class AdLoadState { Idle, Loading, Loaded, Failed };

struct ScreenRectPx {
    Vec2 min{}, max{};  // pixels from the lower left corner
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

// What the art of a banner is given: where it sits and the game time (for
// motion). Everything it draws goes at `sort`.
struct BannerArtView {
    ScreenRectPx rect;
    float time = 0;  // seconds of game time
    float sort = 0;
};

// What the art of the video card is given: the whole screen, its density
// (pixels per density-independent pixel) and how far the video has played.
struct CardArtView {
    int width = 1, height = 1;  // pixels
    float density = 1;
    float elapsed = 0;  // seconds since the card went up
    float length = 0;   // seconds the card stays up
    float sort = 0;
};

// A game's house advertisement. The client draws the "Ad" badge over each
// banner and the close button over the card itself.
struct HouseAdArt {
    std::function<void(DrawList&, const BannerArtView&)> banner;
    std::function<void(DrawList&, const CardArtView&)> card;
};

class BannerAd {
public:
    BannerAd(std::string unitId, AdSize size, AdPosition position)
        : unitId_(std::move(unitId)), size_(size), position_(position) {}

    void Load(const AdRequest& request);
    void Show() { shown_ = true; }
    void Hide() { shown_ = false; }

    const std::string& unitId() const { return unitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    AdLoadState state() const { return state_; }
    bool IsLoaded() const { return state_ == AdLoadState::Loaded; }
    // On screen: shown and loaded.
    bool IsVisible() const { return shown_ && IsLoaded(); }

    // Where it sits on a screen of this size: centred along its edge.
    ScreenRectPx ScreenRect(int width, int height) const;

private:
    friend class AdClient;
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    AdLoadState state_ = AdLoadState::Idle;
    float loadElapsed_ = 0;
    bool shown_ = false;
};

class RewardedVideoAd {
public:
    explicit RewardedVideoAd(std::string unitId) : unitId_(std::move(unitId)) {}

    void Load(const AdRequest& request);
    // Displays the video when it is loaded (and uses it up); otherwise
    // nothing happens.
    void Show();

    const std::string& unitId() const { return unitId_; }
    AdLoadState state() const { return state_; }
    bool IsLoaded() const { return state_ == AdLoadState::Loaded; }
    int showRequests() const { return showRequests_; }
    int timesShown() const { return timesShown_; }

private:
    friend class AdClient;
    std::string unitId_;
    AdLoadState state_ = AdLoadState::Idle;
    float loadElapsed_ = 0;
    int showRequests_ = 0;
    int timesShown_ = 0;
    bool pendingDisplay_ = false;  // shown while loaded; the client puts the card up
};

// One per engine, found (and installed on first use) through Of(). It takes
// the pointer in the engine's overlay input stage, before the interface,
// whenever it was installed; it draws as an overlay of the renderer, above
// the scene.
class AdClient : public Subsystem {
public:
    static constexpr float kInitDelay = 0.25f;       // seconds
    static constexpr float kBannerLoadDelay = 0.5f;  // seconds
    static constexpr float kVideoLoadDelay = 1.0f;   // seconds
    static constexpr float kVideoLength = 5.0f;      // seconds the card stays up

    explicit AdClient(Engine& engine);
    ~AdClient() override;
    static AdClient& Of(Engine& engine);

    // Initialises the client; `onComplete` runs kInitDelay later, on the
    // main thread, during a frame's update.
    void Initialize(std::function<void()> onComplete);
    bool initialized() const { return initialized_; }

    std::shared_ptr<BannerAd> CreateBanner(const std::string& unitId, AdSize size,
                                           AdPosition position);
    std::shared_ptr<RewardedVideoAd> CreateRewardedVideo(const std::string& unitId);

    // With no fill (as without a network) every load ends failed after its
    // delay; nothing is ever displayed.
    void SetNoFill(bool noFill) { noFill_ = noFill; }

    // The art every banner and card shows from now on; an empty part falls
    // back to the client's plain one.
    void SetHouseAdArt(HouseAdArt art) { art_ = std::move(art); }

    // The full-screen video card, while one is up.
    struct VideoCard {
        std::string unitId;
        float elapsed = 0;  // seconds since it went up
    };
    bool IsVideoShowing() const { return card_.has_value(); }
    const VideoCard* videoCard() const { return card_ ? &*card_ : nullptr; }
    // Closes the card as its close button does.
    void CloseVideo();

    // The live banners that are on screen, oldest first.
    std::vector<std::shared_ptr<BannerAd>> VisibleBanners() const;

    // Geometry shared by the drawing and the input handling.
    static float Density(int width, int height);  // pixels per density-independent pixel
    static ScreenRectPx CloseButtonRect(int width, int height);
    static float BannerHeight(int width, int height);  // pixels

    // Frame hooks: timing advances and the card takes its taps in the
    // overlay input stage, before the interface sees the pointer; drawing
    // is in ad_drawing.cpp.
    InputStage inputStage() const override { return InputStage::Overlay; }
    void TakeInput(InputSnapshot& in) override;
    void OnSceneLoaded(Scene&) override { AttachToRenderer(); }
    // Draws the visible banners and the card; the renderer calls it after
    // the scene, through the client's overlay.
    void Draw(DrawList& list, const RenderView& view) const;

    // Sort keys: above every canvas (banners are the system's views, not the
    // scene's), the card above the banner.
    static constexpr float kBannerSort = DrawList::kInterfaceSortBase + 50000.f;
    static constexpr float kCardSort = DrawList::kInterfaceSortBase + 60000.f;

    int videosDisplayed() const { return videosDisplayed_; }

private:
    void AttachToRenderer();
    void DrawBanner(DrawList& list, const BannerAd& banner, int width, int height) const;
    void DrawCard(DrawList& list, const VideoCard& card, int width, int height) const;
    void Advance(float dt);
    bool TakeCloseTap(const InputSnapshot& in) const;
    bool OnBanner(Vec2 screenPoint) const;
    bool Claimed(int fingerId) const;
    void ClaimPointers(InputSnapshot& in, bool covered);

    Engine& engine_;
    std::vector<std::weak_ptr<BannerAd>> banners_;
    std::vector<std::weak_ptr<RewardedVideoAd>> videos_;
    std::vector<std::function<void()>> initHandlers_;
    float initElapsed_ = 0;
    bool initializing_ = false, initialized_ = false;
    bool noFill_ = false;
    HouseAdArt art_;
    std::optional<VideoCard> card_;
    int videosDisplayed_ = 0;
    // Pointers the advertisements own until they lift.
    bool mouseClaimed_ = false;
    bool mouseWasHeld_ = false;  // the left button as the last frame ended
    std::vector<int> fingers_;
    std::vector<int> lifted_;  // per-frame scratch
    // The renderer and the client both live as long as the engine, and the
    // renderer draws no frame once the engine is being torn down, so the
    // overlay is never taken back.
    std::unique_ptr<Overlay> overlay_;
    bool attached_ = false;
};

// Adds the client to the engine (call before the interface is installed).
AdClient& InstallAds(Engine& engine);

}  // namespace fy
