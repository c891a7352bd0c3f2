// The renderer subsystem: each frame it collects what every active drawing
// component submits (in hierarchy order, each body and what it carries at
// its pose between the last two physics steps: draw_poses.h), adds the
// overlays (the console), sorts and rasterises into the window, or when
// headless into a software surface the size of the screen (every frame, or
// on demand for screenshots only). It also provides the screenshot hook.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/view/bitmap.h"
#include "platform/view/draw_list.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace fy {

class FontStore;
class Rasteriser;

// Something drawn after the scene, whatever the scene holds. A subsystem
// that is also an Overlay is drawn without registering; other overlays are
// added (and must be removed before they die). Each is drawn once a frame.
class Overlay {
public:
    virtual ~Overlay() = default;
    virtual void DrawOverlay(DrawList& list, const RenderView& view) = 0;
};

struct RenderStats {
    int items = 0;  // draw items after merging
    int triangles = 0;
    int batches = 0;           // geometry calls
    int texts = 0;             // texts drawn this frame
    uint64_t textRenders = 0;  // text pictures made since start (cache misses)
    size_t cachedTexts = 0;
};

class Renderer : public Subsystem {
public:
    // With `windowTarget` it draws there (the window presents it); without,
    // into a software surface that follows the screen size.
    explicit Renderer(Engine& engine, SDL_Renderer* windowTarget = nullptr);
    ~Renderer() override;

    void Render() override;

    void AddOverlay(Overlay* overlay);
    void RemoveOverlay(Overlay* overlay);

    // The window is going away: drop everything made on its renderer and
    // draw nothing until a new target is given.
    void DetachTarget();

    // The last frame's pixels. A window's frame is drawn again into a
    // software surface from the last draw list, so no display is read.
    Bitmap Capture();
#ifndef FLOPYARD_NO_IMAGE_FILES
    // False with the reason in `reason`.
    bool SaveScreenshot(const std::string& path, std::string& reason);
    bool SaveScreenshot(const std::string& path);
#endif

    // Headless, pixels are only needed for screenshots: with this on, each
    // frame still collects and sorts the draw list, and the software surface
    // is drawn from the last list when a screenshot or capture asks for it.
    // A window always draws every frame.
    void SetDrawOnDemand(bool on) {
        onDemand_ = on;
    }

    const DrawList& list() const {
        return list_;
    }
    const RenderView& view() const {
        return view_;
    }
    const RenderStats& stats() const {
        return stats_;
    }
    // False once the font failed to open: texts are then skipped.
    bool textAvailable() const;

    // Tints by subtree: everything beneath `root` (and `root` itself) that
    // reads RenderView::tint() draws with `tint`, the nearest tinted object
    // above winning. Set again it replaces the tint; cleared, the subtree
    // draws as before. A tint goes with its object (the id is kept, never
    // the pointer), and all of them with the scene. While none is set the
    // walk asks nothing more of each object than before.
    void SetTint(const GameObject& root, const DrawTint& tint);
    void ClearTint(const GameObject& root);
    // The tint set on `object` itself, or null.
    const DrawTint* TintOf(const GameObject& object) const;
    size_t tintCount() const { return tints_.size(); }
    void OnSceneUnloading(Scene& scene) override;

private:
    bool EnsureTarget();
    void Rasterise();
    // `shift`: that of the nearest body above `t` drawn between steps. The
    // view holds the tint of the nearest tinted object above it.
    void Collect(Transform& t, const DrawShift* shift);
    // Drops the tints of objects that are gone.
    void PruneTints();

    Engine& engine_;
    SDL_Renderer* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless target
    SDL_Renderer* software_ = nullptr;
    std::unique_ptr<FontStore> fonts_;
    std::unique_ptr<Rasteriser> raster_;
    DrawList list_;
    std::vector<const DrawItem*> order_;
    std::vector<Overlay*> overlays_;
    bool detached_ = false;
    bool onDemand_ = false;
    bool collected_ = false;
    bool rasterised_ = false;  // the target holds the last collected list
    RenderView view_;
    Color background_ = Color::Black();
    RenderStats stats_;
    bool warned_ = false;
    // The tints, and for each object index (ObjectId::index) the place of
    // its tint plus one (0: none), so the walk finds one without a search.
    struct TintEntry {
        ObjectId owner;
        DrawTint tint;
    };
    std::vector<TintEntry> tints_;
    std::vector<uint32_t> tintSlot_;
};

// The renderer of `engine`'s tints, when it has one (headless runs without
// drawing have none: then these do nothing).
void SetSubtreeTint(Engine& engine, const GameObject& root, const DrawTint& tint);
void ClearSubtreeTint(Engine& engine, const GameObject& root);

// Adds the renderer to the engine and sets engine.hooks.screenshot.
Renderer& InstallRenderer(Engine& engine, SDL_Renderer* windowTarget = nullptr);

}  // namespace fy
