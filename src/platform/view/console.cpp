// Console overlay, the pointer pick and the field lister of the inspector.
#include "platform/view/console.h"

#include <algorithm>

#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/view/shape_renderer.h"

namespace fy {

namespace {

// Writes each published field as one "Class.field = value" line.
class FieldLister : public Describer {
public:
    // Keeps a reference to the list and the bare class name pointer, so both must outlive the
    // lister. One lister serves one component, as the name prefixes each of its lines.
    FieldLister(std::vector<std::string>& out, const char* cls) : out_(out), cls_(cls) {}
    void Field(const char* n, bool& v) override { Put(n, v ? "True" : "False"); }
    void Field(const char* n, int& v) override { Put(n, std::to_string(v)); }
    void Field(const char* n, float& v) override { Put(n, FloatText(v)); }
    // The quotes make an empty string visible as "" in the listing.
    void Field(const char* n, std::string& v) override { Put(n, "\"" + v + "\""); }
    void Field(const char* n, Vec2& v) override {
        Put(n, "(" + FloatText(v.x) + ", " + FloatText(v.y) + ")");
    }
    void Field(const char* n, Vec3& v) override {
        Put(n, "(" + FloatText(v.x) + ", " + FloatText(v.y) + ", " + FloatText(v.z) + ")");
    }
    void Field(const char* n, Color& v) override {
        Put(n, "rgba(" + FloatText(v.r) + ", " + FloatText(v.g) + ", " + FloatText(v.b) + ", " +
                   FloatText(v.a) + ")");
    }
    void Field(const char* n, std::vector<std::string>& v) override {
        std::string s = "[";
        for (size_t k = 0; k < v.size(); ++k) s += (k ? ", " : "") + v[k];
        Put(n, s + "]");
    }
    void Reference(const char* n, GameObject* target) override {
        Put(n, target ? target->Path() : "null");
    }
    void References(const char* n, const std::vector<GameObject*>& targets) override {
        std::string s = "[";
        for (size_t k = 0; k < targets.size(); ++k)
            s += (k ? ", " : "") + (targets[k] ? targets[k]->Path() : "null");
        Put(n, s + "]");
    }
    void TemplateField(const char* n, const TemplateRef& t) override {
        Put(n, t ? t->name : "null");
    }
    using Describer::Field;

private:
    void Put(const char* name, const std::string& value) {
        out_.push_back(std::string(cls_) + "." + name + " = " + value);
    }
    std::vector<std::string>& out_;
    const char* cls_;
};

struct Pick {
    GameObject* object = nullptr;
    int order = 0;
};

// Walks depth first, parent before children, carrying the best hit so far in `best`. An inactive
// object ends the walk for its whole subtree. Of two shapes at order 0 that both contain the
// point, the later one wins; a still later one at order -1 does not replace it.
void PickIn(Transform& t, Vec2 world, Pick& best) {
    GameObject& g = t.gameObject();
    if (!g.ActiveInHierarchy()) return;
    for (const auto& c : g.Components()) {
        auto* s = dynamic_cast<ShapeRenderer*>(c.get());
        // Later in the hierarchy draws over earlier at the same order.
        if (s && s->enabled && (!best.object || s->sortingOrder >= best.order) &&
            s->ContainsPoint(world)) {
            best.object = &g;
            best.order = s->sortingOrder;
        }
    }
    for (Transform* ch : t.Children()) PickIn(*ch, world, best);
}

}  // namespace

Console::Console(Engine& engine, size_t logLines) : engine_(engine), ring_(logLines) {
    // The log keeps the address of ring_, so the console must stay where it was built until the
    // destructor takes the sink out again.
    Log::AddSink(&ring_);
}

Console::~Console() {
    Log::RemoveSink(&ring_);
}

void Console::PreUpdate() {
    if (engine_.input().consoleToggle) visible_ = !visible_;
}

GameObject* Console::ObjectUnderPointer() const {
    Scene* scene = engine_.scene();
    if (!scene) return nullptr;
    Camera* cam = Camera::Main(*scene);
    if (!cam) return nullptr;
    const InputSnapshot& in = engine_.input();
    // The first touch takes the place of the mouse whenever a finger is down.
    Vec2 p = in.touches.empty() ? in.mousePosition : in.touches.front().position;
    // Shapes lie on the z = 0 plane; a perspective camera needs the depth.
    float depth = -cam->transform().Position().z;
    // A perspective camera at z = -10 asks for the point 10 units ahead, which is on the shapes'
    // plane. Under an orthographic one the depth does not affect x and y, so the near plane will
    // do.
    Vec3 w = cam->ScreenToWorldPoint({p.x, p.y, cam->orthographic ? cam->nearClipPlane : depth});
    Pick best;
    for (Transform* root : scene->Roots()) PickIn(*root, w.xy(), best);
    return best.object;
}

std::vector<std::string> Console::Inspect(GameObject& g) const {
    std::vector<std::string> out;
    out.push_back(g.Path());
    // "inactive" reports the object's own flag, not that of an ancestor.
    out.push_back("tag " + g.tag + ", layer " + g.scene().engine().project().LayerName(g.Layer()) +
                  (g.ActiveSelf() ? "" : ", inactive"));
    for (const auto& c : g.Components()) {
        size_t before = out.size();
        FieldLister lister(out, c->ClassName());
        c->Describe(lister);
        // A component that publishes no field still gets a line with its class name, so the
        // listing shows it is there.
        if (out.size() == before) out.push_back(std::string(c->ClassName()));
    }
    return out;
}

void Console::DrawOverlay(DrawList& list, const RenderView& view) {
    if (!visible_) return;
    const float w = static_cast<float>(view.width), h = static_cast<float>(view.height);
    // The text grows with the screen but never drops below 12 pixels, which is reached at a height
    // of 576. At 720 the font is 15, a row 19, the padding 8 and the panel's bottom edge 324.
    const float font = std::max(12.f, std::round(h / 48.f));
    const float lineH = std::round(font * 1.25f);
    const float top = h, bottom = std::round(h * 0.45f);
    const float pad = std::round(font * 0.5f);
    list.RoundedBox({w * 0.5f, (top + bottom) * 0.5f}, {w, top - bottom}, 0, 0,
                    Color{0.05f, 0.06f, 0.08f, 0.85f}, kSortBase);
    const float split = std::round(w * 0.6f);
    // Shares the panel's sort key and shows above it because equal keys keep submission order, so
    // it must be submitted after the box.
    list.Line({split, bottom + pad}, {split, top - pad}, 1, Color{1, 1, 1, 0.25f}, kSortBase);

    // Here `y` is the top of the row, and the text box reaches one row height down from it. With
    // wrapping off, each entry keeps to the single row that the counts below assume.
    auto line = [&](const std::string& text, float x0, float x1, float y, Color c) {
        TextDraw t;
        t.text = text;
        t.fontSize = font;
        t.color = c;
        t.rich = false;
        t.wrap = false;
        t.boxMin = {x0, y - lineH};
        t.boxMax = {x1, y};
        // One above the panel's key, so text lies over the background and divider.
        list.Text(std::move(t), kSortBase + 1);
    };
    // Log: the newest lines at the bottom of the panel, as many as fit.
    std::vector<std::string> lines = ring_.Lines();
    // At a height of 720 this is (396 - 16) / 19 = 20 rows, so a full log of 200 lines starts at
    // index 180. The floor of 1 also keeps a tiny screen from turning a negative number into a
    // huge size_t.
    size_t fit = static_cast<size_t>(std::max(1.f, (top - bottom - 2 * pad) / lineH));
    size_t first = lines.size() > fit ? lines.size() - fit : 0;
    float y = top - pad;
    for (size_t k = first; k < lines.size(); ++k, y -= lineH)
        line(lines[k], pad, split - pad, y, Color{0.85f, 0.88f, 0.9f, 1});

    y = top - pad;
    GameObject* g = ObjectUnderPointer();
    if (!g) {
        line("(nothing under the pointer)", split + pad, w - pad, y, Color{0.6f, 0.6f, 0.6f, 1});
        return;
    }
    std::vector<std::string> info = Inspect(*g);
    // Rows that would cross the panel's bottom edge are dropped, so a long listing loses its last
    // components.
    for (size_t k = 0; k < info.size() && y - lineH >= bottom; ++k, y -= lineH)
        line(info[k], split + pad, w - pad, y,
             k == 0 ? Color{1, 0.85f, 0.4f, 1} : Color{0.85f, 0.88f, 0.9f, 1});
}

Console& InstallConsole(Engine& engine) {
    auto c = std::make_unique<Console>(engine);
    // Taken before the move: the pointer changes hands but the console itself stays put, so the
    // reference holds for as long as the engine keeps the subsystem.
    Console& ref = *c;
    engine.AddSubsystem(std::move(c));
    return ref;
}

}  // namespace fy
