// Rasterising a draw list on an SDL renderer, and the PNG read/write helpers.
#include "platform/view/raster.h"

#ifndef FLOPYARD_NO_IMAGE_FILES
#include <SDL_image.h>
#endif

#include <cmath>

#include "platform/core/file_io.h"

namespace fy {

namespace {

// Rounds half away from zero like std::lround, without its library call
// (four per vertex; in the web build a call out of line each): the
// fraction of a value below 256 is exact in a float. Not a number is 0.
Uint8 Channel(float v) {
    float x = v > 0.f ? (v < 1.f ? v : 1.f) * 255.f : 0.f;
    auto whole = static_cast<unsigned>(x);
    return static_cast<Uint8>(whole + (x - static_cast<float>(whole) >= 0.5f ? 1u : 0u));
}

constexpr uint64_t kTextMaxAge = 120;  // frames a picture may go unused before it is dropped

}  // namespace

namespace {

// Sutherland–Hodgman against one side of the guard rectangle: keeps the part
// of `in` where `side(p) >= 0`, colours interpolated along cut edges.
template <class Side>
int ClipSide(const DrawVertex* in, int n, DrawVertex* out, Side side) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const DrawVertex& a = in[i];
        const DrawVertex& b = in[(i + 1) % n];
        float da = side(a.position), db = side(b.position);
        if (da >= 0) out[m++] = a;
        if ((da >= 0) != (db >= 0)) {
            float t = da / (da - db);
            const VertexColor c = a.color == b.color
                                      ? a.color
                                      : VertexColor::Of(Lerp(a.color.ToColor(), b.color.ToColor(), t));
            out[m++] = {a.position + (b.position - a.position) * t, c};
        }
    }
    return m;
}

}  // namespace

Rasteriser::Rasteriser(SDL_Renderer* renderer, FontStore& fonts)
    : renderer_(renderer), texts_(renderer, fonts) {
    SDL_RendererInfo info;
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0)
        splitOpaque_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void Rasteriser::AddTriangle(const DrawVertex* tri, float flip) {
    // Geometry is cut to a band around the target: what lies wholly outside
    // costs nothing, and no coordinate handed on is far enough out to
    // overflow the software rasteriser's fixed-point arithmetic.
    const float lo = -kGuard, hiX = width_ + kGuard, hiY = flip + kGuard;
    bool inside = true;
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    for (int i = 0; i < 3; ++i) {
        Vec2 p = tri[i].position;
        if (!(std::isfinite(p.x) && std::isfinite(p.y))) return;
        inside = inside && p.x >= lo && p.x <= hiX && p.y >= lo && p.y <= hiY;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    if (maxX < lo || minX > hiX || maxY < lo || minY > hiY) return;
    const DrawVertex* v = tri;
    int n = 3;
    DrawVertex a[8], b[8];
    if (!inside) {
        n = ClipSide(tri, n, b, [&](Vec2 p) { return p.x - lo; });
        n = ClipSide(b, n, a, [&](Vec2 p) { return hiX - p.x; });
        n = ClipSide(a, n, b, [&](Vec2 p) { return p.y - lo; });
        n = ClipSide(b, n, a, [&](Vec2 p) { return hiY - p.y; });
        if (n < 3) return;
        v = a;
    }
    // Opaque triangles are written straight, translucent ones blended. The
    // software renderer blends a triangle through a scratch surface the size
    // of its bounding box, so only what needs it takes that road; a change of
    // mode starts a new batch, which keeps the drawing order.
    bool opaque = splitOpaque_;
    for (int i = 0; i < n && opaque; ++i) opaque = v[i].color.opaque();
    if (opaque != batchOpaque_) {
        Flush();
        batchOpaque_ = opaque;
    }
    // A fan of n - 2 triangles, written in place.
    const size_t first = batch_.size();
    batch_.resize(first + 3 * static_cast<size_t>(n - 2));
    SDL_Vertex* out = batch_.data() + first;
    auto put = [&](const DrawVertex& d) {
        out->position = {d.position.x, flip - d.position.y};
        out->color = {d.color.r, d.color.g, d.color.b, d.color.a};
        out->tex_coord = {0, 0};
        ++out;
    };
    for (int i = 1; i + 1 < n; ++i) {
        put(v[0]);
        put(v[i]);
        put(v[i + 1]);
    }
}

bool Rasteriser::AddItem(const DrawVertex* v, size_t count, float flip) {
    // Most items lie wholly within the band around the target, all finite
    // and of one opacity: they go into the batch as they are, in one pass,
    // with no triangle looked at alone (the same vertices AddTriangle would
    // write for each, in the same order).
    const float lo = -kGuard, hiX = width_ + kGuard, hiY = flip + kGuard;
    bool inside = true;
    bool opaque = true, translucent = true;
    for (size_t k = 0; k < count; ++k) {
        const Vec2 p = v[k].position;
        // False for not a number too.
        inside = inside && p.x >= lo && p.x <= hiX && p.y >= lo && p.y <= hiY;
        const bool o = v[k].color.opaque();
        opaque = opaque && o;
        translucent = translucent && !o;
    }
    if (!inside) return false;
    bool mode;
    if (!splitOpaque_) {
        mode = false;
    } else if (opaque || translucent) {
        mode = opaque;
    } else {
        return false;
    }
    if (mode != batchOpaque_) {
        Flush();
        batchOpaque_ = mode;
    }
    const size_t first = batch_.size();
    batch_.resize(first + count);
    SDL_Vertex* out = batch_.data() + first;
    for (size_t k = 0; k < count; ++k) {
        const DrawVertex& d = v[k];
        out[k].position = {d.position.x, flip - d.position.y};
        out[k].color = {d.color.r, d.color.g, d.color.b, d.color.a};
        out[k].tex_coord = {0, 0};
    }
    return true;
}

void Rasteriser::Flush() {
    if (batch_.empty()) return;
    // Untextured geometry takes the renderer's draw blend mode.
    SDL_SetRenderDrawBlendMode(renderer_, batchOpaque_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, batch_.data(), static_cast<int>(batch_.size()), nullptr,
                       0);
    stats_.triangles += static_cast<int>(batch_.size() / 3);
    ++stats_.batches;
    batch_.clear();
}

void Rasteriser::DrawText(const TextDraw& t, int height) {
    const TextCache::Entry* e = texts_.Get(t, frame_);
    if (!e || !e->texture) return;
    ++stats_.texts;
    float w = static_cast<float>(e->width), h = static_cast<float>(e->height);
    float x = t.alignX == TextAlign::Start    ? t.boxMin.x
              : t.alignX == TextAlign::Center ? 0.5f * (t.boxMin.x + t.boxMax.x - w)
                                              : t.boxMax.x - w;
    float top = t.alignY == TextAlign::End      ? t.boxMax.y
                : t.alignY == TextAlign::Center ? 0.5f * (t.boxMin.y + t.boxMax.y + h)
                                                : t.boxMin.y + h;
    if (t.mirrorX) x = t.boxMin.x + t.boxMax.x - (x + w);
    SDL_FRect dst{std::round(x), std::round(static_cast<float>(height) - top), w, h};
    SDL_RenderCopyExF(renderer_, e->texture, nullptr, &dst, 0, nullptr,
                      t.mirrorX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

void Rasteriser::Draw(const DrawList& list, const std::vector<const DrawItem*>& order,
                      Color background, int width, int height) {
    ++frame_;
    width_ = static_cast<float>(width);
    stats_ = {};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Channel(background.r), Channel(background.g),
                           Channel(background.b), Channel(background.a));
    SDL_RenderClear(renderer_);
    const float flip = static_cast<float>(height);
    for (const DrawItem* item : order) {
        if (item->kind == DrawItem::Text) {
            Flush();
            if (item->textIndex < list.texts.size()) DrawText(list.texts[item->textIndex], height);
            continue;
        }
        size_t end = std::min(list.vertices.size(), item->firstVertex + item->vertexCount);
        if (item->firstVertex >= end) continue;
        end = item->firstVertex + (end - item->firstVertex) / 3 * 3;
        if (!AddItem(list.vertices.data() + item->firstVertex, end - item->firstVertex, flip))
            for (size_t k = item->firstVertex; k + 2 < end; k += 3)
                AddTriangle(&list.vertices[k], flip);
    }
    Flush();
    texts_.Evict(frame_, kTextMaxAge);
}

Bitmap ImageFromSurface(SDL_Surface* surface) {
    Bitmap img;
    if (!surface) return img;
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA8888, 0);
    if (!conv) return img;
    img.width = conv->w;
    img.height = conv->h;
    img.pixels.resize(static_cast<size_t>(conv->w) * static_cast<size_t>(conv->h));
    SDL_LockSurface(conv);
    for (int y = 0; y < conv->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(conv->pixels) + static_cast<ptrdiff_t>(y) * conv->pitch);
        std::copy(row, row + conv->w, img.pixels.begin() + static_cast<ptrdiff_t>(y) * conv->w);
    }
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
    return img;
}

#ifndef FLOPYARD_NO_IMAGE_FILES
namespace {

// An SDL stream that collects what is written into a string, so that the PNG
// is encoded in memory and reaches the file through one checked write: the
// image library's own file stream does not say when a write falls short.
std::string& StreamBytes(SDL_RWops* rw) {
    return *static_cast<std::string*>(rw->hidden.unknown.data1);
}

size_t StreamWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    StreamBytes(rw).append(static_cast<const char*>(data), size * count);
    return count;
}

Sint64 StreamSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    // Only "where am I" is answered; the encoder writes straight through.
    if (offset == 0 && whence == RW_SEEK_CUR) return static_cast<Sint64>(StreamBytes(rw).size());
    return SDL_SetError("the PNG stream only appends");
}

Sint64 StreamSize(SDL_RWops* rw) {
    return static_cast<Sint64>(StreamBytes(rw).size());
}

size_t StreamRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

int StreamClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

bool EncodePng(SDL_Surface* surface, std::string& png, std::string& reason) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        reason = SDL_GetError();
        return false;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &png;
    rw->write = StreamWrite;
    rw->read = StreamRead;
    rw->seek = StreamSeek;
    rw->size = StreamSize;
    rw->close = StreamClose;
    bool ok = IMG_SavePNG_RW(surface, rw, 1) == 0;
    if (!ok) reason = std::string("cannot encode the PNG (") + IMG_GetError() + ")";
    return ok;
}

}  // namespace

bool SaveSurfacePng(SDL_Surface* surface, const std::string& path, std::string& reason) {
    if (!surface) {
        reason = "nothing was drawn";
        return false;
    }
    std::string png;
    return EncodePng(surface, png, reason) && WriteFileChecked(path, png, reason);
}

bool SaveSurfacePng(SDL_Surface* surface, const std::string& path) {
    std::string reason;
    return SaveSurfacePng(surface, path, reason);
}
#endif

uint32_t Bitmap::RawAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return pixels[static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) +
                  static_cast<size_t>(x)];
}

Color Bitmap::At(int x, int y) const {
    uint32_t p = RawAt(x, y);
    return {((p >> 24) & 0xff) / 255.f, ((p >> 16) & 0xff) / 255.f, ((p >> 8) & 0xff) / 255.f,
            (p & 0xff) / 255.f};
}

#ifndef FLOPYARD_NO_IMAGE_FILES
Bitmap LoadImageFile(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    Bitmap img = ImageFromSurface(s);
    if (s) SDL_FreeSurface(s);
    return img;
}

bool SaveImagePng(const Bitmap& image, const std::string& path, std::string& reason) {
    if (image.empty()) {
        reason = "nothing was drawn";
        return false;
    }
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA8888);
    if (!s) {
        reason = SDL_GetError();
        return false;
    }
    for (int y = 0; y < image.height; ++y)
        std::copy(image.pixels.begin() + static_cast<ptrdiff_t>(y) * image.width,
                  image.pixels.begin() + static_cast<ptrdiff_t>(y + 1) * image.width,
                  reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) +
                                              static_cast<ptrdiff_t>(y) * s->pitch));
    bool ok = SaveSurfacePng(s, path, reason);
    SDL_FreeSurface(s);
    return ok;
}

bool SaveImagePng(const Bitmap& image, const std::string& path) {
    std::string reason;
    return SaveImagePng(image, path, reason);
}
#endif

}  // namespace fy
