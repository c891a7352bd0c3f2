// Fonts, text layout and the text picture cache.
#include "platform/view/text_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "platform/core/log.h"

namespace fy {

namespace {

// Turns a text request into a texture and keeps it for later frames. TextCache::Get looks for a
// matching entry and, on a miss, has RenderTextPicture paint a surface that it uploads. That
// painting splits the coloured runs into pieces, measures them with a font from FontStore, wraps
// them into lines and blits each line in same-coloured chunks. FontStore opens fonts on first use
// and gives up for good after a failure. Evict drops entries by the frame number last passed to
// Get, so both calls must share one frame counter.
constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kMaxPicture = 4096;  // pixels a side; larger boxes are cut

SDL_Color ToSdl(Color c) {
    // Rounds to the nearest step after clamping: 0.5 becomes 127.5 and then 128.
    auto ch = [](float v) { return static_cast<Uint8>(std::lround(mathf::Clamp01(v) * 255.f)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// Nearby sizes share one font: 11.6 and 12.4 both give 12. Sizes outside 4 to 400 are pulled to
// the nearer end.
int PixelSize(float fontSize) { return std::clamp(static_cast<int>(std::lround(fontSize)), 4, 400); }

// A piece of a line: a word, a gap of spaces, or a line break. Pieces of one
// word in several colours are glued so that wrapping never splits them.
struct Piece {
    std::string text;
    Color color;
    int width = 0;
    enum Kind { Word, Space, Break } kind = Word;
    bool glued = false;  // continues the word before it
};

struct Line {
    size_t first = 0, last = 0;  // pieces [first, last)
    int width = 0;
    bool wrapped = false;  // begun by wrapping rather than by a break
    bool hasWord = false;
};

void Split(const std::vector<TextRun>& runs, std::vector<Piece>& out) {
    // Kept across runs, which is how glue arises: "ab" in red followed by "cd" in blue makes "cd"
    // a continuation, while "ab " before it would not.
    bool inWord = false;
    for (const TextRun& run : runs) {
        size_t k = 0;
        const std::string& s = run.text;
        while (k < s.size()) {
            if (s[k] == '\n') {
                out.push_back({"", run.color, 0, Piece::Break, false});
                inWord = false;
                ++k;
                continue;
            }
            bool space = s[k] == ' ';
            size_t end = k;
            while (end < s.size() && s[end] != '\n' && (s[end] == ' ') == space) ++end;
            Piece p{s.substr(k, end - k), run.color, 0, space ? Piece::Space : Piece::Word, !space && inWord};
            out.push_back(std::move(p));
            inWord = !space;
            k = end;
        }
    }
}

int Measure(TTF_Font* font, const std::string& s) {
    int w = 0, h = 0;
    // A string the library cannot measure counts as zero wide, so layout carries on.
    if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Fills lines greedily; a maxWidth of 0 or less leaves only explicit breaks. With a limit of 80, a
// word of 40, a space of 10 and a word of 40 would reach 90, so the second word starts a new line
// and the first line is trimmed back to 40.
void Wrap(std::vector<Piece>& pieces, int maxWidth, std::vector<Line>& lines) {
    Line line;
    auto finish = [&](size_t end) {
        line.last = end;
        // Trailing spaces neither show nor count toward alignment.
        while (line.last > line.first && pieces[line.last - 1].kind == Piece::Space) {
            line.width -= pieces[line.last - 1].width;
            --line.last;
        }
        lines.push_back(line);
        line = Line{};
    };
    size_t k = 0;
    while (k < pieces.size()) {
        Piece& p = pieces[k];
        if (p.kind == Piece::Break) {
            finish(k);
            // The break piece lies between the two lines and belongs to neither.
            line.first = k + 1;
            ++k;
            continue;
        }
        if (p.kind == Piece::Space) {
            // Leading spaces of a wrapped line are dropped.
            if (line.wrapped && !line.hasWord) {
                line.first = k + 1;
            } else {
                line.width += p.width;
            }
            ++k;
            continue;
        }
        size_t end = k + 1;
        int wordWidth = p.width;
        // Adds up the glued pieces first, so the fit is decided for the whole word whatever its
        // colours.
        while (end < pieces.size() && pieces[end].kind == Piece::Word && pieces[end].glued)
            wordWidth += pieces[end++].width;
        // The hasWord test lets a word wider than the box overflow its line instead of leaving an
        // empty line above it.
        if (maxWidth > 0 && line.hasWord && line.width + wordWidth > maxWidth) {
            finish(k);
            line.first = k;
            line.wrapped = true;
        }
        line.width += wordWidth;
        line.hasWord = true;
        k = end;
    }
    // Closes the last line even when it is empty: empty text gives one line, and "a\n" gives two.
    finish(pieces.size());
}

}  // namespace

FontStore::FontStore() {
    if (const char* env = std::getenv("FLOPYARD_FONT"); env && *env) {
        regular_ = env;
        bold_ = env;
        // One file serves both weights, so Get makes bold by styling it.
        boldIsStyle_ = true;
    } else {
        regular_ = kRegularFont;
        bold_ = kBoldFont;
    }
}

FontStore::~FontStore() {
    // Fonts must be closed before TTF_Quit shuts the library down.
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfReady_) TTF_Quit();
}

TTF_Font* FontStore::Get(int pixelSize, bool bold) {
    // Tested before the lookup, so one failure also stops the use of fonts already open, and the
    // error is logged once.
    if (failed_) return nullptr;
    if (!ttfReady_) {
        if (TTF_Init() != 0) {
            failed_ = true;
            LogLine(LogLevel::Error) << "Text is off: the font library did not start (" << TTF_GetError() << ")";
            return nullptr;
        }
        ttfReady_ = true;
    }
    // Size and weight share one integer without clashing: 12 gives 24 for regular and 25 for bold,
    // and 13 regular gives 26.
    int key = pixelSize * 2 + (bold ? 1 : 0);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = nullptr;
    if (bold && !boldIsStyle_) f = TTF_OpenFont(bold_.c_str(), pixelSize);
    // A bold file that does not open falls back to the regular one with a bold style. Text is
    // turned off only when the regular file fails.
    if (!f) {
        f = TTF_OpenFont(regular_.c_str(), pixelSize);
        if (!f) {
            failed_ = true;
            LogLine(LogLevel::Error) << "Text is off: cannot open the font " << regular_ << " (" << TTF_GetError()
                                     << "); set FLOPYARD_FONT to a TrueType file";
            return nullptr;
        }
        if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    }
    fonts_[key] = f;
    return f;
}

// Returns a surface the caller must free, or null when there is no font or no surface could be
// made.
SDL_Surface* RenderTextPicture(FontStore& fonts, const TextDraw& text) {
    TTF_Font* font = fonts.Get(PixelSize(text.fontSize), text.bold);
    if (!font) return nullptr;
    // Without rich, the text is a single run and its tags show as written.
    std::vector<TextRun> runs =
        text.rich ? ParseRichText(text.text, text.color) : std::vector<TextRun>{{text.text, text.color}};
    std::vector<Piece> pieces;
    Split(runs, pieces);
    for (Piece& p : pieces) p.width = p.kind == Piece::Break ? 0 : Measure(font, p.text);
    std::vector<Line> lines;
    int boxW = static_cast<int>(std::lround(text.boxMax.x - text.boxMin.x));
    // A box whose width rounds to zero or less also turns wrapping off.
    Wrap(pieces, text.wrap ? boxW : 0, lines);

    int lineSkip = std::max(1, TTF_FontLineSkip(font));
    int width = 1;
    for (const Line& l : lines) width = std::max(width, l.width);
    width = std::min(width, kMaxPicture);
    int height = std::min(kMaxPicture, lineSkip * static_cast<int>(lines.size()));
    if (height <= 0) return nullptr;
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!picture) return nullptr;
    SDL_FillRect(picture, nullptr, 0);

    std::string chunk;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        // In a picture 100 wide, a line of 60 starts at 0, 20 or 40. A line wider than the cut
        // picture gets a negative x unless it starts at the left, and the blit clips it.
        int x = text.alignX == TextAlign::Start    ? 0
                : text.alignX == TextAlign::Center ? (width - l.width) / 2
                                                   : width - l.width;
        int y = static_cast<int>(li) * lineSkip;
        // Same-coloured neighbours are drawn as one string, which keeps the
        // font's kerning across spaces.
        size_t k = l.first;
        while (k < l.last) {
            chunk.clear();
            Color c = pieces[k].color;
            while (k < l.last && pieces[k].color == c) chunk += pieces[k++].text;
            // Measured on the joined string, since kerning can make it differ from the sum of its
            // pieces.
            int advance = Measure(font, chunk);
            bool blank = chunk.find_first_not_of(' ') == std::string::npos;
            // Blank or fully transparent chunks are not painted, but still move x along.
            if (!blank && c.a > 0) {
                if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, chunk.c_str(), ToSdl(c))) {
                    // Copies colour and alpha unchanged. Blending onto the transparent picture
                    // would darken the soft edges, which are blended again when the texture is
                    // drawn.
                    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
                    SDL_Rect dst{x, y, s->w, s->h};
                    SDL_BlitSurface(s, nullptr, picture, &dst);
                    SDL_FreeSurface(s);
                }
            }
            x += advance;
        }
    }
    return picture;
}

TextCache::~TextCache() {
    // The cache has to die before its SDL renderer, which would otherwise have freed these
    // textures already.
    for (auto& [h, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
}

// Equal requests must hash alike, but different ones may collide, because Get compares the fields
// afterwards.
static uint64_t KeyHash(const TextDraw& t, int boxW, int boxH) {
    uint64_t h = std::hash<std::string>{}(t.text);
    auto mix = [&h](uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    SDL_Color c = ToSdl(t.color);
    mix(static_cast<uint64_t>(PixelSize(t.fontSize)));
    mix((static_cast<uint64_t>(c.r) << 24) | (static_cast<uint64_t>(c.g) << 16) | (static_cast<uint64_t>(c.b) << 8) | c.a);
    mix(static_cast<uint64_t>(static_cast<uint32_t>(boxW)) << 32 | static_cast<uint32_t>(boxH));
    mix(static_cast<uint64_t>(t.alignX) * 16 + static_cast<uint64_t>(t.alignY) * 4 + (t.rich ? 64 : 0) +
        (t.wrap ? 128 : 0) + (t.bold ? 256 : 0));
    return h;
}

// Searches before asking whether fonts are available, so pictures already made are still served
// after a font failure. The returned entry belongs to the cache and lasts until Evict removes it.
const TextCache::Entry* TextCache::Get(const TextDraw& t, uint64_t frame) {
    int boxW = static_cast<int>(std::lround(t.boxMax.x - t.boxMin.x));
    int boxH = static_cast<int>(std::lround(t.boxMax.y - t.boxMin.y));
    // Only the wrap width changes the picture; the height only places it.
    if (!t.wrap) boxW = 0;
    boxH = 0;
    uint64_t h = KeyHash(t, boxW, boxH);
    auto [lo, hi] = entries_.equal_range(h);
    for (auto it = lo; it != hi; ++it) {
        Entry& e = it->second;
        // Sizes are compared as rounded pixels, matching the hash, so 15.6 and 16.2 share an
        // entry.
        if (e.text == t.text && PixelSize(e.fontSize) == PixelSize(t.fontSize) && e.color == t.color &&
            e.boxW == boxW && e.boxH == boxH && e.alignX == t.alignX && e.alignY == t.alignY &&
            e.rich == t.rich && e.wrap == t.wrap && e.bold == t.bold) {
            // Marks the entry as used, which keeps Evict from dropping it this frame.
            e.lastUsed = frame;
            return &e;
        }
    }
    if (!fonts_.available()) return nullptr;
    Entry e;
    e.text = t.text;
    e.fontSize = t.fontSize;
    e.color = t.color;
    e.boxW = boxW;
    e.boxH = boxH;
    e.alignX = t.alignX;
    e.alignY = t.alignY;
    e.rich = t.rich;
    e.wrap = t.wrap;
    e.bold = t.bold;
    e.lastUsed = frame;
    ++renders_;
    // On failure the entry keeps no texture, so callers must check for that before drawing.
    if (SDL_Surface* s = RenderTextPicture(fonts_, t)) {
        e.texture = SDL_CreateTextureFromSurface(renderer_, s);
        e.width = s->w;
        e.height = s->h;
        SDL_FreeSurface(s);
        if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    }
    // Texts with nothing to show are cached too, so they cost nothing later.
    return &entries_.emplace(h, std::move(e))->second;
}

void TextCache::Evict(uint64_t frame, uint64_t maxAge) {
    // Texts that change every frame (a timer, a speed readout) would pile
    // up a picture a frame; past this many only this frame's are kept.
    constexpr size_t kCrowded = 512;
    // With an age limit of 0, an entry survives only if it was used in this very frame.
    if (entries_.size() > kCrowded) maxAge = 0;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // The subtraction is unsigned, so frame must not run behind lastUsed. With maxAge 60, an
        // entry last used in frame 40 is kept at frame 100 and dropped at 101.
        if (frame - it->second.lastUsed > maxAge) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// Includes entries that hold no texture.
size_t TextCache::size() const { return entries_.size(); }

}  // namespace fy
