// The renderer subsystem: collection, ordering, targets and screenshots.
#include "platform/view/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/view/raster.h"

namespace fy {

// Render clears the draw list, picks a camera, walks the active hierarchy so that draw components
// fill the list, adds the overlays and sorts the result into order_. Rasterise then paints that
// order through the rasteriser EnsureTarget prepares, on the window's renderer or on a software
// surface owned here. The list, order, view and background outlive the frame, so Capture and the
// screenshot calls can paint it afterwards. collected_ and rasterised_ record how far the last
// frame got.
Renderer::Renderer(Engine& engine, SDL_Renderer* windowTarget)
    : engine_(engine), window_(windowTarget), fonts_(std::make_unique<FontStore>()) {}

Renderer::~Renderer() {
    // The rasteriser's textures belong to the renderer below it, and that renderer draws into
    // surface_, so the three go in this order. Leaving raster_ to member destruction would be too
    // late.
    raster_.reset();
    if (software_) SDL_DestroyRenderer(software_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool Renderer::textAvailable() const {
    return fonts_->available();
}

void Renderer::AddOverlay(Overlay* overlay) {
    // A second registration is ignored, as it would draw the overlay twice a frame.
    if (overlay && std::find(overlays_.begin(), overlays_.end(), overlay) == overlays_.end())
        overlays_.push_back(overlay);
}

void Renderer::RemoveOverlay(Overlay* overlay) {
    overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), overlay), overlays_.end());
}

void Renderer::DetachTarget() {
    // Must run while the window's SDL renderer still exists, because the textures dropped here
    // were made on it. The renderer itself belongs to the caller.
    raster_.reset();
    window_ = nullptr;
    // Without this flag a null window_ would read as headless, and EnsureTarget would build a
    // software surface.
    detached_ = true;
}

bool Renderer::EnsureTarget() {
    if (detached_) return false;
    if (window_) {
        if (!raster_) raster_ = std::make_unique<Rasteriser>(window_, *fonts_);
        return true;
    }
    // The size of the list being drawn (the screen's when it was collected).
    int w = std::max(1, view_.width), h = std::max(1, view_.height);
    // If the surface was made but its renderer was not, raster_ is null and this reports failure
    // again without retrying until the size changes.
    if (surface_ && surface_->w == w && surface_->h == h) return raster_ != nullptr;
    // A new size: textures belong to their renderer, so the cache goes too.
    raster_.reset();
    if (software_) SDL_DestroyRenderer(software_);
    if (surface_) SDL_FreeSurface(surface_);
    // Cleared because surface creation may fail below, and the test on software_ must not then see
    // the destroyed renderer.
    software_ = nullptr;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) software_ = SDL_CreateSoftwareRenderer(surface_);
    if (!software_) {
        if (!warned_)
            LogLine(LogLevel::Error)
                << "Drawing is off: no software renderer (" << SDL_GetError() << ")";
        warned_ = true;
        return false;
    }
    raster_ = std::make_unique<Rasteriser>(software_, *fonts_);
    return true;
}

namespace {

// The object's first camera. Camera is final, so its class name tells it
// from every other component without a cast (the walk asks every object).
// Names are compared by their text: one name's literal may stand at two
// addresses (an unoptimised build keeps one a translation unit).
const Camera* CameraOn(const GameObject& g) {
    for (const auto& c : g.Components()) {
        const char* name = c->ClassName();
        if (name == Camera::kClassName || std::strcmp(name, Camera::kClassName) == 0)
            return static_cast<const Camera*>(c.get());
    }
    return nullptr;
}

// Camera::Main's choice (tagged "MainCamera", else the first active camera)
// found by walking the hierarchy, which allocates nothing.
void FindCamera(const Transform& t, const Camera*& tagged, const Camera*& first) {
    const GameObject& g = t.gameObject();
    if (tagged || !g.ActiveInHierarchy()) return;
    if (const Camera* c = CameraOn(g); c && c->enabled) {
        if (g.tag == "MainCamera") {
            tagged = c;
            return;
        }
        if (!first) first = c;
    }
    for (const Transform* ch : t.Children()) FindCamera(*ch, tagged, first);
}

}  // namespace

void Renderer::Collect(Transform& t, const DrawShift* shift) {
    GameObject& g = t.gameObject();
    if (!g.ActiveInHierarchy()) return;
    // A tinted object tints its subtree: the view carries it down the walk
    // and gets the outer one back after, so an untinted walk never touches it.
    const DrawTint* tint = tints_.empty() ? nullptr : TintOf(g);
    const DrawTint* outer = nullptr;
    if (tint) {
        outer = view_.tint();
        view_.SetTint(tint);
    }
    // A body decides how it and what it carries are drawn: blended between
    // its last two steps, or where it stands.
    DrawShift own;
    const DrawPoses& poses = engine_.drawPoses();
    if (poses.MayCarryBody(g)) {
        switch (poses.Find(g, own)) {
            case DrawPoses::Kind::Shifted:
                shift = &own;
                break;
            case DrawPoses::Kind::AsItStands:
                shift = nullptr;
                break;
            case DrawPoses::Kind::NotABody:
                break;
        }
    }
    view_.SetShift(shift);
    // Only the components that draw are looked at: a body's colliders,
    // joints and scripts stay out of the cache.
    for (Component* c : g.DrawingComponents())
        if (c->enabled) static_cast<DrawComponent*>(c)->Draw(list_, view_);
    // Index access: a Draw never reparents, but stay safe if the list grows.
    const auto& children = t.Children();
    for (size_t k = 0; k < children.size(); ++k) Collect(*children[k], shift);
    if (tint) view_.SetTint(outer);
}

const DrawTint* Renderer::TintOf(const GameObject& object) const {
    const ObjectId id = object.id();
    if (id.index >= tintSlot_.size()) return nullptr;
    const uint32_t slot = tintSlot_[id.index];
    if (slot == 0) return nullptr;
    const TintEntry& e = tints_[slot - 1];
    // A slot of an object that is gone may name its successor's index.
    return e.owner == id ? &e.tint : nullptr;
}

void Renderer::SetTint(const GameObject& root, const DrawTint& tint) {
    PruneTints();
    const ObjectId id = root.id();
    if (id.IsNull()) return;
    if (id.index >= tintSlot_.size()) tintSlot_.resize(id.index + 1, 0);
    uint32_t& slot = tintSlot_[id.index];
    if (slot != 0 && tints_[slot - 1].owner == id) {
        tints_[slot - 1].tint = tint;
        return;
    }
    tints_.push_back({id, tint});
    slot = static_cast<uint32_t>(tints_.size());
}

void Renderer::ClearTint(const GameObject& root) {
    const ObjectId id = root.id();
    if (id.index >= tintSlot_.size()) return;
    const uint32_t slot = tintSlot_[id.index];
    if (slot == 0 || tints_[slot - 1].owner != id) return;
    // The last entry takes the freed place.
    const size_t k = slot - 1;
    tintSlot_[id.index] = 0;
    if (k + 1 != tints_.size()) {
        tints_[k] = tints_.back();
        tintSlot_[tints_[k].owner.index] = static_cast<uint32_t>(k + 1);
    }
    tints_.pop_back();
}

void Renderer::PruneTints() {
    for (size_t k = 0; k < tints_.size();) {
        const ObjectId id = tints_[k].owner;
        if (ObjectRegistry::Resolve(id)) {
            ++k;
            continue;
        }
        tintSlot_[id.index] = 0;
        if (k + 1 != tints_.size()) {
            tints_[k] = tints_.back();
            tintSlot_[tints_[k].owner.index] = static_cast<uint32_t>(k + 1);
        }
        tints_.pop_back();
    }
}

void Renderer::OnSceneUnloading(Scene& scene) {
    (void)scene;
    tints_.clear();
    tintSlot_.clear();
}

void Renderer::Render() {
    list_.Clear();
    Scene* scene = engine_.scene();
    const Camera* camera = nullptr;
    if (scene) {
        const Camera* first = nullptr;
        for (const Transform* root : scene->Roots()) FindCamera(*root, camera, first);
        if (!camera) camera = first;
    }
    view_.camera = camera;
    view_.width = std::max(1, engine_.screen().width);
    view_.height = std::max(1, engine_.screen().height);
    view_.Prepare();
    background_ = camera ? camera->backgroundColor : Color::Black();
    if (scene) {
        const auto& roots = scene->Roots();
        view_.SetTint(nullptr);
        view_.SetWalking(true);
        for (size_t k = 0; k < roots.size(); ++k) Collect(*roots[k], nullptr);
        view_.SetWalking(false);
    }
    view_.SetShift(nullptr);
    view_.SetTint(nullptr);
    for (Overlay* o : overlays_) o->DrawOverlay(list_, view_);
    for (const auto& sub : engine_.subsystems()) {
        auto* o = dynamic_cast<Overlay*>(sub.get());
        if (o && std::find(overlays_.begin(), overlays_.end(), o) == overlays_.end())
            o->DrawOverlay(list_, view_);
    }
    list_.SortInto(order_);
    stats_.items = static_cast<int>(list_.items.size());
    collected_ = true;
    rasterised_ = false;
    if (onDemand_ && !window_) return;
    Rasterise();
}

void Renderer::Rasterise() {
    if (!EnsureTarget()) return;
    rasterised_ = true;
    int width = view_.width, height = view_.height;
    if (window_) {
        int w = 0, h = 0;
        // The output can have more pixels than the screen size in view_, as on high-density
        // displays. If the query fails, the view's size is used.
        if (SDL_GetRendererOutputSize(window_, &w, &h) == 0 && w > 0 && h > 0) {
            width = w;
            height = h;
        }
    }
    raster_->Draw(list_, order_, background_, width, height);
    const RasterStats& r = raster_->stats();
    stats_.triangles = r.triangles;
    stats_.batches = r.batches;
    stats_.texts = r.texts;
    stats_.textRenders = raster_->texts().renders();
    stats_.cachedTexts = raster_->texts().size();
}

Bitmap Renderer::Capture() {
    if (!window_ && !detached_) {
        // Nothing collected yet: collect the current state once.
        if (!collected_) Render();
        if (!rasterised_) Rasterise();
        return surface_ ? ImageFromSurface(surface_) : Bitmap{};
    }
    int w = view_.width, h = view_.height;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return {};
    Bitmap img;
    if (SDL_Renderer* r = SDL_CreateSoftwareRenderer(s)) {
        {
            // The inner block destroys this rasteriser and its textures before their renderer
            // goes. raster_ cannot serve here, since its textures belong to another renderer.
            Rasteriser again(r, *fonts_);
            again.Draw(list_, order_, background_, w, h);
        }
        SDL_DestroyRenderer(r);
        img = ImageFromSurface(s);
    }
    SDL_FreeSurface(s);
    return img;
}

#ifndef FLOPYARD_NO_IMAGE_FILES
bool Renderer::SaveScreenshot(const std::string& path, std::string& reason) {
    if (!window_ && !detached_ && !rasterised_) Rasterise();
    // An up-to-date software surface is written directly, which saves the copy into a Bitmap.
    if (!window_ && surface_ && rasterised_) return SaveSurfacePng(surface_, path, reason);
    return SaveImagePng(Capture(), path, reason);
}

bool Renderer::SaveScreenshot(const std::string& path) {
    std::string reason;
    return SaveScreenshot(path, reason);
}
#endif

void SetSubtreeTint(Engine& engine, const GameObject& root, const DrawTint& tint) {
    if (Renderer* r = engine.Get<Renderer>()) r->SetTint(root, tint);
}

void ClearSubtreeTint(Engine& engine, const GameObject& root) {
    if (Renderer* r = engine.Get<Renderer>()) r->ClearTint(root);
}

Renderer& InstallRenderer(Engine& engine, SDL_Renderer* windowTarget) {
    auto r = std::make_unique<Renderer>(engine, windowTarget);
    Renderer& ref = *r;
    engine.AddSubsystem(std::move(r));
#ifndef FLOPYARD_NO_IMAGE_FILES
    // The hook holds a plain reference, so it must not be called once the engine has destroyed the
    // renderer.
    engine.hooks.screenshot = [&ref](const std::string& path, std::string& reason) {
        return ref.SaveScreenshot(path, reason);
    };
#endif
    return ref;
}

}  // namespace fy
