// The house advertisements' art: vector shapes and text in screen pixels.
#include "shell/house_ad.h"

#include <cmath>
#include <string>

#include "platform/ads/ad_client.h"

namespace fy {
namespace {

// Draws the two house advertisements afresh on each call, keeping no state between frames: every
// position, size and fade is worked out from the time in the view passed in. The banner measures
// itself by its own height and the card mostly by the screen's shorter side, with y growing
// upwards. Both build their pieces with Gem. Everything in one drawing shares the view's sort
// value, so backgrounds have to be added before what lies on them.
constexpr Color kGemColours[] = {Color::Hex(0xff4d5e), Color::Hex(0x3fa7ff), Color::Hex(0x4fd66b),
                                 Color::Hex(0xffd23f), Color::Hex(0xb46bff)};

// One puzzle piece: five kinds that differ in shape as well as colour.
void Gem(DrawList& list, int kind, Vec2 c, float size, float sort, float alpha = 1) {
    // In C++ the remainder of a negative number is negative, so 5 is added and the remainder taken
    // again: -1 becomes 4 and 7 becomes 2. This keeps the colour index within the table.
    kind = ((kind % 5) + 5) % 5;
    Color fill = kGemColours[kind].WithAlpha(alpha);
    // Alpha is set again after the blend so that the highlight fades exactly as its piece does.
    Color shine = Lerp(fill, Color::White(), 0.55f).WithAlpha(alpha);
    float r = size * 0.5f;
    switch (kind) {
        case 0:
            list.Circle(c, r, fill, sort);
            break;
        case 1: {
            Vec2 p[4] = {{c.x, c.y + r}, {c.x - r, c.y}, {c.x, c.y - r}, {c.x + r, c.y}};
            list.ConvexPolygon(p, 4, fill, sort);
            break;
        }
        case 2:
            list.RoundedBox(c, {size * 0.9f, size * 0.9f}, 0, size * 0.18f, fill, sort);
            break;
        case 3:
            list.Triangle({c.x, c.y + r}, {c.x - r, c.y - r * 0.8f}, {c.x + r, c.y - r * 0.8f},
                          fill, sort);
            break;
        default: {
            Vec2 p[6];
            for (int k = 0; k < 6; ++k) {
                // Corners are 60 degrees apart starting at 30, so the second one, at 90, points
                // straight up.
                float a = mathf::Pi / 3.f * static_cast<float>(k) + mathf::Pi / 6.f;
                p[k] = {c.x + r * std::cos(a), c.y + r * std::sin(a)};
            }
            list.ConvexPolygon(p, 6, fill, sort);
            break;
        }
    }
    list.Circle({c.x - r * 0.3f, c.y + r * 0.3f}, r * 0.18f, shine, sort);
}

}  // namespace

// Lays the banner out from both ends: pieces from the left edge, the button from the right, and
// the text in whatever width remains between them.
void DrawHouseBanner(DrawList& list, const BannerArtView& view) {
    const float sort = view.sort;
    const ScreenRectPx r = view.rect;
    Vec2 size = r.max - r.min;
    Vec2 centre = (r.min + r.max) * 0.5f;
    float h = size.y;
    float t = view.time;

    list.RoundedBox(centre, size, 0, h * 0.12f, Color::Hex(0x2a1650), sort);
    list.RoundedBox({centre.x, r.min.y + h * 0.72f}, {size.x - h * 0.12f, h * 0.46f}, 0, h * 0.1f,
                    Color::Hex(0x3d2374), sort);
    // Three pieces bobbing on the left, out of step with each other.
    for (int k = 0; k < 3; ++k) {
        float bob = std::sin(t * 3.f + static_cast<float>(k) * 1.3f) * h * 0.06f;
        // The kinds asked for are 1, 3 and 5, and Gem wraps 5 to 0: a diamond, a triangle and a
        // circle. The last piece ends 1.63 h from the left edge, just short of the text at 1.7 h.
        Gem(list, k * 2 + 1, {r.min.x + h * (0.42f + 0.5f * static_cast<float>(k)), centre.y + bob},
            h * 0.42f, sort);
    }
    float textLeft = r.min.x + h * 1.7f;
    float playW = h * 1.25f;
    Vec2 playC{r.max.x - playW * 0.5f - h * 0.14f, centre.y};
    list.Label("Flopyard Puzzle", {textLeft, centre.y},
               {playC.x - playW * 0.55f, r.max.y - h * 0.04f}, h * 0.27f, Color::White(), true,
               TextAlign::Start, sort);
    list.Label("Match 3 in 25 moves!", {textLeft, r.min.y + h * 0.06f},
               {playC.x - playW * 0.55f, centre.y}, h * 0.2f, Color::Hex(0xd9c8ff), false,
               TextAlign::Start, sort);
    list.RoundedBox(playC, {playW, h * 0.56f}, 0, h * 0.28f, Color::Hex(0xff9f1c), sort);
    list.Label("PLAY", playC - Vec2{playW, h} * 0.5f, playC + Vec2{playW, h} * 0.5f, h * 0.25f,
               Color::Hex(0x2a1650), true, TextAlign::Center, sort);
}

// Plays one timeline from view.elapsed: pieces land by 1.25 s, the row pops from 1.6 s and the
// score appears from 1.9 s, while the bar and the countdown run for view.length.
void DrawHouseCard(DrawList& list, const CardArtView& view) {
    const float sort = view.sort;
    const float W = static_cast<float>(view.width), H = static_cast<float>(view.height);
    const float d = view.density;
    const float shortSide = std::min(W, H);
    const float t = view.elapsed;

    // The whole screen: a deep backdrop with a lighter band across it.
    list.RoundedBox({W * 0.5f, H * 0.5f}, {W, H}, 0, 0, Color::Hex(0x1c0f38), sort);
    list.RoundedBox({W * 0.5f, H * 0.47f}, {W, shortSide * 0.62f}, 0, 0, Color::Hex(0x2d1a58),
                    sort);

    // A small board whose pieces fall into place one column after another,
    // then a row of three pops.
    const int cols = 6, rows = 5;
    float cell = shortSide * 0.085f;
    Vec2 boardC{W * 0.5f, H * 0.47f};
    // The centre of the bottom left cell, not its corner: 2.5 cells left of the board's centre and
    // 2 below it.
    Vec2 origin = boardC - Vec2{cell * (cols - 1) * 0.5f, cell * (rows - 1) * 0.5f};
    list.RoundedBox(boardC, {cell * (cols + 0.4f), cell * (rows + 0.4f)}, 0, cell * 0.25f,
                    Color::Hex(0x140a2b), sort);
    for (int x = 0; x < cols; ++x) {
        for (int y = 0; y < rows; ++y) {
            // The last piece, x 5 and y 4, starts at 0.6 + 0.2 = 0.8 s and lands 0.45 s later,
            // well before the pop.
            float start = 0.12f * static_cast<float>(x) + 0.05f * static_cast<float>(y);
            float fall = mathf::Clamp01((t - start) / 0.45f);
            // Squaring makes the piece speed up as it falls: it starts 6 cells high and is still
            // 4.5 cells up at half time.
            float drop = (1.f - fall * fall) * cell * 6.f;
            // A fixed formula, not a random pick, because the board is rebuilt each frame and a
            // piece must keep its kind.
            int kind = (x * 7 + y * 3 + (x * y) % 4) % 5;
            bool popping = y == 2 && x >= 2 && x <= 4 && t > 1.6f;
            // The formula gives these three cells kinds 0, 4 and 4, so they are made alike as they
            // pop.
            if (popping) kind = 3;
            float size = cell * 0.8f;
            if (popping) {
                float pop = mathf::Clamp01((t - 1.6f) / 0.5f);
                // Swells to 1.3 times its size in the first 0.15 s, then shrinks to nothing. The
                // line would reach -0.03 at the end, hence the floor at 0.
                size *= pop < 0.3f ? 1.f + pop : std::max(0.f, 1.3f - (pop - 0.3f) * 1.9f);
            }
            // Pieces fade in as they fall, so they never cover the title.
            if (size > 0.5f && fall > 0)
                Gem(list, kind,
                    origin +
                        Vec2{cell * static_cast<float>(x), cell * static_cast<float>(y) + drop},
                    size, sort, mathf::Clamp01(fall * 2.f - 0.4f));
        }
    }
    if (t > 1.9f) {
        float a = mathf::Clamp01((t - 1.9f) / 0.3f);
        list.Label("+20", boardC + Vec2{-cell * 2, cell * 0.2f},
                   boardC + Vec2{cell * 2, cell * 1.4f}, cell * 0.8f,
                   Color::Hex(0xffd23f).WithAlpha(a), true, TextAlign::Center, sort);
    }

    float titleSize = shortSide * 0.075f;
    float titleY = H * 0.86f;
    list.Label("Flopyard Puzzle", {0, titleY - titleSize * 0.8f}, {W, titleY + titleSize * 0.8f},
               titleSize, Color::White(), true, TextAlign::Center, sort);
    list.Label("Swap. Match three. Cascade!", {0, titleY - titleSize * 1.9f},
               {W, titleY - titleSize * 0.8f}, titleSize * 0.5f, Color::Hex(0xd9c8ff), false,
               TextAlign::Center, sort);

    // Time left, as a bar along the bottom and in words at the top left.
    float left = std::max(0.f, view.length - t);
    float barH = 6 * d;
    float barY = H * 0.14f;
    list.RoundedBox({W * 0.5f, barY}, {W * 0.7f, barH}, 0, barH * 0.5f, Color::Hex(0x3d2c66), sort);
    float done = mathf::Clamp01(t / view.length) * W * 0.7f;
    // The rounded ends need a width of at least barH, so nothing is drawn until the bar is longer
    // than that.
    if (done > barH)
        list.RoundedBox({W * 0.15f + done * 0.5f, barY}, {done, barH}, 0, barH * 0.5f,
                        Color::Hex(0xff9f1c), sort);
    // Rounds up, so 0.3 s left reads as 1. The small subtraction stops a rounding error such as
    // 5.00005 from showing as 6.
    int secondsLeft = static_cast<int>(std::ceil(left - 1e-4f));
    list.Label("Reward in " + std::to_string(secondsLeft) + " s", {14 * d, H - 60 * d},
               {W * 0.6f, H - 12 * d}, 16 * d, Color::Hex(0xd9c8ff), false, TextAlign::Start, sort);
    list.Label("Sponsored: a house advertisement", {0, barY - 40 * d}, {W, barY - 10 * d}, 12 * d,
               Color::Hex(0x9a88c8), false, TextAlign::Center, sort);
}

HouseAdArt HouseAdvertisement() {
    return {DrawHouseBanner, DrawHouseCard};
}

}  // namespace fy
