// How the client draws its advertisements: the game's house art when the
// game supplied it, else a plain banner and card; over either, the "Ad"
// badge every banner carries and the card's close button, which the
// client's own input handling answers to.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ads/ad_client.h"

namespace fy {
namespace {

constexpr Color kPlainBack = Color::Hex(0x30343c);
constexpr Color kPlainText = Color::Hex(0xe8eaee);
constexpr Color kPlainDim = Color::Hex(0x9aa0aa);

void PlainBanner(DrawList& list, const BannerArtView& v) {
    Vec2 size = v.rect.max - v.rect.min;
    list.RoundedBox((v.rect.min + v.rect.max) * 0.5f, size, 0, size.y * 0.12f, kPlainBack, v.sort);
    list.Label("Advertisement", v.rect.min, v.rect.max, size.y * 0.3f, kPlainText, false,
               TextAlign::Center, v.sort);
}

void PlainCard(DrawList& list, const CardArtView& v) {
    const float W = static_cast<float>(v.width), H = static_cast<float>(v.height);
    list.RoundedBox({W * 0.5f, H * 0.5f}, {W, H}, 0, 0, kPlainBack, v.sort);
    list.Label("Advertisement", {0, H * 0.45f}, {W, H * 0.6f}, std::min(W, H) * 0.07f, kPlainText,
               true, TextAlign::Center, v.sort);
    // How much of the video has played.
    const float barH = 6 * v.density, barY = H * 0.14f;
    list.RoundedBox({W * 0.5f, barY}, {W * 0.7f, barH}, 0, barH * 0.5f, kPlainDim, v.sort);
    const float done = std::clamp(v.elapsed / v.length, 0.f, 1.f) * W * 0.7f;
    if (done > barH)
        list.RoundedBox({W * 0.15f + done * 0.5f, barY}, {done, barH}, 0, barH * 0.5f, kPlainText,
                        v.sort);
}

}  // namespace

void AdClient::Draw(DrawList& list, const RenderView& view) const {
    for (auto& w : banners_)
        if (auto b = w.lock(); b && b->IsVisible()) DrawBanner(list, *b, view.width, view.height);
    if (card_) DrawCard(list, *card_, view.width, view.height);
}

void AdClient::DrawBanner(DrawList& list, const BannerAd& banner, int width, int height) const {
    BannerArtView v;
    v.rect = banner.ScreenRect(width, height);
    v.time = engine_.realTime();
    v.sort = kBannerSort;
    if (art_.banner)
        art_.banner(list, v);
    else
        PlainBanner(list, v);
    // The "Ad" badge every advertisement carries.
    const ScreenRectPx& r = v.rect;
    const float h = r.max.y - r.min.y;
    Vec2 badge{r.min.x + h * 0.22f, r.max.y - h * 0.16f};
    list.RoundedBox(badge, {h * 0.36f, h * 0.24f}, 0, h * 0.05f, Color::Hex(0xffd23f), v.sort);
    list.Label("Ad", badge - Vec2{h * 0.2f, h * 0.14f}, badge + Vec2{h * 0.2f, h * 0.14f},
               h * 0.17f, Color::Hex(0x2a1650), true, TextAlign::Center, v.sort);
}

void AdClient::DrawCard(DrawList& list, const VideoCard& card, int width, int height) const {
    CardArtView v;
    v.width = width;
    v.height = height;
    v.density = Density(width, height);
    v.elapsed = card.elapsed;
    v.length = kVideoLength;
    v.sort = kCardSort;
    if (art_.card)
        art_.card(list, v);
    else
        PlainCard(list, v);
    // The close button, always there: the card is skippable.
    ScreenRectPx close = CloseButtonRect(width, height);
    Vec2 c = (close.min + close.max) * 0.5f;
    float cr = (close.max.x - close.min.x) * 0.5f;
    list.Circle(c, cr, Color::Hex(0xf2ecff), v.sort);
    float arm = cr * 0.45f, lw = std::max(2.f, cr * 0.18f);
    list.Line(c + Vec2{-arm, -arm}, c + Vec2{arm, arm}, lw, Color::Hex(0x1c0f38), v.sort);
    list.Line(c + Vec2{-arm, arm}, c + Vec2{arm, -arm}, lw, Color::Hex(0x1c0f38), v.sort);
}

}  // namespace fy
