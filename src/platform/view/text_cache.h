// Text on SDL: the fonts (SDL2_ttf, one face per pixel size), the layout of
// one text item into a picture (colour runs, line breaks, word wrap,
// alignment) and the per-renderer cache of those pictures as textures.
// Internal to the renderer: this header includes SDL.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/view/draw_list.h"
#include "platform/view/rich_text.h"

namespace fy {

class FontStore {
public:
    FontStore();
    ~FontStore();
    FontStore(const FontStore&) = delete;
    FontStore& operator=(const FontStore&) = delete;

    // Null when the font file cannot be opened; that is said once, as one
    // error line, and every text is then skipped.
    TTF_Font* Get(int pixelSize, bool bold);
    bool available() const { return !failed_; }
    const std::string& path() const { return regular_; }

private:
    std::string regular_, bold_;
    bool boldIsStyle_ = false;  // no bold file: the regular face emboldened
    bool ttfReady_ = false;
    bool failed_ = false;
    std::map<int, TTF_Font*> fonts_;  // key: pixel size * 2 + bold
};

// Lays a text item out into an ARGB picture, rows top first. Null for a
// text with nothing to show or when no font is at hand.
SDL_Surface* RenderTextPicture(FontStore& fonts, const TextDraw& text);

class TextCache {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
        // What the picture depends on; the box's position is not part of it.
        std::string text;
        float fontSize = 0;
        Color color;
        int boxW = 0, boxH = 0;
        TextAlign alignX{}, alignY{};
        bool rich = false, wrap = false, bold = false;
    };

    TextCache(SDL_Renderer* renderer, FontStore& fonts) : renderer_(renderer), fonts_(fonts) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The picture for this text, rendered only when no cached one matches.
    const Entry* Get(const TextDraw& text, uint64_t frame);
    // Drops pictures unused for `maxAge` frames (or, when the cache is
    // crowded, every picture not used in this frame).
    void Evict(uint64_t frame, uint64_t maxAge);
    size_t size() const;
    uint64_t renders() const { return renders_; }

private:
    SDL_Renderer* renderer_;
    FontStore& fonts_;
    std::unordered_multimap<uint64_t, Entry> entries_;
    uint64_t renders_ = 0;
};

}  // namespace fy
