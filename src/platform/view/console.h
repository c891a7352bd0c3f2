// The in-game console and inspector: the backquote key shows an overlay, on
// top of everything, with the last lines of the debug log and, for the
// object under the pointer, its name, tag, layer and every component's
// published fields. Hidden by default; hidden, it reads nothing but the
// toggle and draws nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/view/renderer.h"

namespace fy {

class Console : public Subsystem, public Overlay {
public:
    static constexpr float kSortBase = DrawList::kInterfaceSortBase * 10.f;

    explicit Console(Engine& engine, size_t logLines = 200);
    ~Console() override;
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    void PreUpdate() override;
    void DrawOverlay(DrawList& list, const RenderView& view) override;

    bool visible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; }

    // The object under the pointer: of the shapes that contain it, the one
    // drawn on top. Null when there is none.
    GameObject* ObjectUnderPointer() const;
    // Name, tag, layer, then "Class.field = value" for every component.
    std::vector<std::string> Inspect(GameObject& object) const;
    std::vector<std::string> LogLines() const { return ring_.Lines(); }

private:
    Engine& engine_;
    RingLogSink ring_;
    bool visible_ = false;
};

Console& InstallConsole(Engine& engine);

}  // namespace fy
