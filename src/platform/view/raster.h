// Turns a sorted draw list into pixels on an SDL renderer: coloured
// triangles batched into SDL_RenderGeometry calls, texts as cached textures,
// rows flipped from the list's lower-left origin. Internal to the renderer:
// this header includes SDL.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/view/bitmap.h"
#include "platform/view/draw_list.h"
#include "platform/view/text_cache.h"

namespace fy {

struct RasterStats {
    int triangles = 0;
    int batches = 0;  // SDL_RenderGeometry calls
    int texts = 0;
};

class Rasteriser {
public:
    Rasteriser(SDL_Renderer* renderer, FontStore& fonts);
    // Clears to `background` and draws `order` (items of `list`) into a
    // target of `width` by `height` pixels.
    void Draw(const DrawList& list, const std::vector<const DrawItem*>& order, Color background,
              int width, int height);
    TextCache& texts() { return texts_; }
    const RasterStats& stats() const { return stats_; }
    SDL_Renderer* renderer() const { return renderer_; }

private:
    static constexpr float kGuard = 256;  // pixels drawn beyond each edge of the target

    void Flush();
    void AddTriangle(const DrawVertex* tri, float flip);
    // Adds a whole item's triangles at once when it needs no cutting and no
    // change of batch within it; false when it must go triangle by triangle.
    bool AddItem(const DrawVertex* vertices, size_t count, float flip);
    void DrawText(const TextDraw& t, int height);
    SDL_Renderer* renderer_;
    TextCache texts_;
    std::vector<SDL_Vertex> batch_;
    bool batchOpaque_ = true;
    // Whether opaque triangles are worth a batch of their own: on the
    // software renderer, which blends through a scratch surface; a graphics
    // card blends an opaque colour to the same pixels at no cost, and every
    // batch there is a draw call.
    bool splitOpaque_ = true;
    float width_ = 1;
    RasterStats stats_;
    uint64_t frame_ = 0;
};

// Surface helpers shared by the renderer and the image functions.
Bitmap ImageFromSurface(SDL_Surface* surface);
#ifndef FLOPYARD_NO_IMAGE_FILES
// False with the reason (nothing drawn, the system's words for a failed
// write) in `reason`.
bool SaveSurfacePng(SDL_Surface* surface, const std::string& path, std::string& reason);
bool SaveSurfacePng(SDL_Surface* surface, const std::string& path);
#endif

}  // namespace fy
