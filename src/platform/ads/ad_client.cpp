// The offline advertising client: load timing, the video card and its taps.
#include "platform/ads/ad_client.h"

#include <algorithm>

#include "platform/view/renderer.h"

namespace fy {
namespace {

constexpr float kBannerWidthDp = 320;  // the standard banner
constexpr float kBannerHeightDp = 50;
constexpr float kCloseSizeDp = 44;    // the card's close button, a square a thumb hits
constexpr float kCloseMarginDp = 12;  // from the screen's top right corner

// Steps a load on; it ends `delay` seconds after the request.
void AdvanceLoad(AdLoadState& state, float& elapsed, float delay, float dt, bool noFill) {
    if (state != AdLoadState::Loading) return;
    elapsed += dt;
    if (elapsed + 1e-6f < delay) return;
    state = noFill ? AdLoadState::Failed : AdLoadState::Loaded;
}

template <class T>
void Prune(std::vector<std::weak_ptr<T>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const std::weak_ptr<T>& w) { return w.expired(); }),
               list.end());
}

// The client's face towards the renderer.
class AdOverlay : public Overlay {
public:
    explicit AdOverlay(const AdClient& client) : client_(client) {}
    void DrawOverlay(DrawList& list, const RenderView& view) override { client_.Draw(list, view); }

private:
    const AdClient& client_;
};

}  // namespace

AdClient::AdClient(Engine& engine)
    : engine_(engine), overlay_(std::make_unique<AdOverlay>(*this)) {}
AdClient::~AdClient() = default;

void BannerAd::Load(const AdRequest&) {
    // A new request replaces whatever the banner showed before.
    state_ = AdLoadState::Loading;
    loadElapsed_ = 0;
}

ScreenRectPx BannerAd::ScreenRect(int width, int height) const {
    float density = AdClient::Density(width, height);
    float w = std::min(kBannerWidthDp * density, static_cast<float>(width));
    float h = kBannerHeightDp * density;
    float x0 = (static_cast<float>(width) - w) * 0.5f;
    float y0 = position_ == AdPosition::Bottom ? 0.f : static_cast<float>(height) - h;
    return {{x0, y0}, {x0 + w, y0 + h}};
}

void RewardedVideoAd::Load(const AdRequest&) {
    state_ = AdLoadState::Loading;
    loadElapsed_ = 0;
}

void RewardedVideoAd::Show() {
    ++showRequests_;
    if (state_ != AdLoadState::Loaded) return;
    // Used up: a later Show displays nothing until the next load.
    state_ = AdLoadState::Idle;
    ++timesShown_;
    pendingDisplay_ = true;
}

AdClient& AdClient::Of(Engine& engine) {
    if (AdClient* c = engine.Get<AdClient>()) return *c;
    engine.AddSubsystem(std::make_unique<AdClient>(engine));
    AdClient& client = *engine.Get<AdClient>();
    client.AttachToRenderer();
    return client;
}

AdClient& InstallAds(Engine& engine) {
    return AdClient::Of(engine);
}

void AdClient::AttachToRenderer() {
    if (attached_) return;
    if (Renderer* r = engine_.Get<Renderer>()) {
        r->AddOverlay(overlay_.get());
        attached_ = true;
    }
}

void AdClient::Initialize(std::function<void()> onComplete) {
    if (onComplete) initHandlers_.push_back(std::move(onComplete));
    if (initialized_) {
        // Already up: the handler still comes later, never inside the call.
        initializing_ = true;
        initElapsed_ = kInitDelay;
        return;
    }
    if (!initializing_) {
        initializing_ = true;
        initElapsed_ = 0;
    }
}

std::shared_ptr<BannerAd> AdClient::CreateBanner(const std::string& unitId, AdSize size,
                                                 AdPosition position) {
    auto banner = std::make_shared<BannerAd>(unitId, size, position);
    Prune(banners_);
    banners_.push_back(banner);
    return banner;
}

std::shared_ptr<RewardedVideoAd> AdClient::CreateRewardedVideo(const std::string& unitId) {
    auto video = std::make_shared<RewardedVideoAd>(unitId);
    Prune(videos_);
    videos_.push_back(video);
    return video;
}

void AdClient::CloseVideo() {
    card_.reset();
}

std::vector<std::shared_ptr<BannerAd>> AdClient::VisibleBanners() const {
    std::vector<std::shared_ptr<BannerAd>> out;
    for (auto& w : banners_)
        if (auto b = w.lock(); b && b->IsVisible()) out.push_back(std::move(b));
    return out;
}

float AdClient::Density(int width, int height) {
    // Phones report about 400 density-independent pixels across their
    // short side; desktops get at least one pixel per unit.
    return std::max(1.f, static_cast<float>(std::min(width, height)) / 400.f);
}

ScreenRectPx AdClient::CloseButtonRect(int width, int height) {
    float d = Density(width, height);
    float size = kCloseSizeDp * d, margin = kCloseMarginDp * d;
    Vec2 max{static_cast<float>(width) - margin, static_cast<float>(height) - margin};
    return {{max.x - size, max.y - size}, max};
}

float AdClient::BannerHeight(int width, int height) {
    return kBannerHeightDp * Density(width, height);
}

void AdClient::Advance(float dt) {
    if (initializing_) {
        initElapsed_ += dt;
        if (initElapsed_ + 1e-6f >= kInitDelay) {
            initializing_ = false;
            initialized_ = true;
            // A handler may initialise again; it then waits for the next round.
            std::vector<std::function<void()>> handlers;
            handlers.swap(initHandlers_);
            for (auto& h : handlers) h();
        }
    }
    Prune(banners_);
    for (auto& w : banners_)
        if (auto b = w.lock())
            AdvanceLoad(b->state_, b->loadElapsed_, kBannerLoadDelay, dt, noFill_);
    Prune(videos_);
    for (auto& w : videos_) {
        auto v = w.lock();
        if (!v) continue;
        AdvanceLoad(v->state_, v->loadElapsed_, kVideoLoadDelay, dt, noFill_);
    }
    if (card_) {
        card_->elapsed += dt;
        if (card_->elapsed + 1e-6f >= kVideoLength) card_.reset();
    }
}

bool AdClient::TakeCloseTap(const InputSnapshot& in) const {
    ScreenRectPx close = CloseButtonRect(engine_.screen().width, engine_.screen().height);
    bool tapped = false;
    if (in.GetMouseButtonDown(kMouseLeft) && close.Contains(in.mousePosition)) tapped = true;
    for (const Touch& t : in.touches)
        if (t.phase == TouchPhase::Began && close.Contains(t.position)) tapped = true;
    return tapped;
}

void AdClient::TakeInput(InputSnapshot& in) {
    AttachToRenderer();
    float dt = engine_.unscaledDeltaTime();
    bool wasUp = card_.has_value();
    Advance(dt);
    // Videos shown since the last frame put their card up now; a newer one
    // replaces a card that is still up.
    for (auto& w : videos_) {
        auto v = w.lock();
        if (!v || !v->pendingDisplay_) continue;
        v->pendingDisplay_ = false;
        card_ = VideoCard{v->unitId_, 0};
        ++videosDisplayed_;
    }
    // The card's own taps: its close button. The frame it closes still
    // belongs to it, so the closing tap never reaches the game.
    const bool covered = card_ || wasUp;
    if (card_ && wasUp && TakeCloseTap(in)) card_.reset();
    ClaimPointers(in, covered);
}

bool AdClient::OnBanner(Vec2 p) const {
    const int w = engine_.screen().width, h = engine_.screen().height;
    for (auto& weak : banners_)
        if (auto b = weak.lock(); b && b->IsVisible() && b->ScreenRect(w, h).Contains(p))
            return true;
    return false;
}

bool AdClient::Claimed(int fingerId) const {
    return std::find(fingers_.begin(), fingers_.end(), fingerId) != fingers_.end();
}

void AdClient::ClaimPointers(InputSnapshot& in, bool covered) {
    // Advertisements are views above the game. A press that begins on a
    // visible banner, or anywhere while the card covers the screen, is
    // theirs until it lifts, and the game never sees it. A press the game
    // already has when the card comes up stays the game's until it lifts,
    // so a body held carries on and is let go cleanly.
    if (covered) {
        for (int b = 0; b < 3; ++b)
            if (b != kMouseLeft) in.buttonDown[b] = in.buttonUp[b] = false;
        in.mouseScrollDelta = {};
    }
    const bool held = in.buttonHeld[kMouseLeft];
    ButtonPresses presses = in.Presses(kMouseLeft, mouseWasHeld_);
    mouseWasHeld_ = held;
    bool hidden = false;
    if (mouseClaimed_ && presses.carried) {
        // The press under way is the advertisement's.
        presses.carried = false;
        mouseClaimed_ = !presses.carriedEnds;
        hidden = true;
    } else {
        mouseClaimed_ = false;
    }
    if (presses.fresh && (covered || OnBanner(in.mousePosition))) {
        presses.fresh = false;
        mouseClaimed_ = !presses.freshEnds;
        hidden = true;
    }
    if (hidden) in.SetPresses(kMouseLeft, presses);

    // Touches: a finger that begins on the advertisement is claimed, and
    // taken out of the game's list until its last event (ended or
    // cancelled) has been taken.
    lifted_.clear();
    for (const Touch& t : in.touches) {
        bool mine = Claimed(t.fingerId);
        if (!mine && t.phase == TouchPhase::Began && (covered || OnBanner(t.position))) {
            fingers_.push_back(t.fingerId);
            mine = true;
        }
        if (mine && (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled))
            lifted_.push_back(t.fingerId);
    }
    if (fingers_.empty()) return;
    in.touches.erase(std::remove_if(in.touches.begin(), in.touches.end(),
                                    [&](const Touch& t) { return Claimed(t.fingerId); }),
                     in.touches.end());
    for (int id : lifted_) fingers_.erase(std::find(fingers_.begin(), fingers_.end(), id));
}

}  // namespace fy
