// Keeping the yard in a file and loading it back.
#include "sandbox/tools/yard_files.h"

#include <unistd.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/product.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_build.h"
#include "sandbox/tools/yard_file.h"
#include "sandbox/tools/yard_snapshot.h"
#include "sandbox/tools/yard_tools.h"

namespace fy {

Ref<YardFiles> YardFiles::instance;

namespace {

using Json = nlohmann::json;

const Color kInk = Color::Hex(0x22262e);
const Color kGreen = Color::Hex(0x2a9d8f);

// The largest number a yard holds, either way, but for the random
// stream's words: the game's numbers are floats, and the physics works them
// into products of three or four (a mass by a size squared); past this
// they would overflow into values no body can take. A yard 90 units wide
// with its times in seconds comes nowhere near.
constexpr double kMaxYardNumber = 1e9;

// The first number of `j` past kMaxYardNumber, as text, or empty.
std::string NumberOutOfRange(const Json& j) {
    if (j.is_number()) {
        const double v = j.get<double>();
        return std::fabs(v) > kMaxYardNumber ? j.dump() : "";
    }
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "random")
                if (std::string bad = NumberOutOfRange(*it); !bad.empty()) return bad;
    } else if (j.is_array()) {
        for (const Json& child : j)
            if (std::string bad = NumberOutOfRange(child); !bad.empty()) return bad;
    }
    return "";
}

// Whether the yard's parts have the forms a restore takes, as far as they
// can be told without a scene: a list of things, each checked as
// RestoreThing checks it, and numbers in range. The restore checks
// them again, and the rest, before it changes anything.
bool CheckYardForm(const Json& yard, std::string& fault) {
    const auto things = yard.find("things");
    if (things == yard.end()) {
        fault = "it is not a yard (no list of things)";
        return false;
    }
    if (!things->is_array()) {
        fault = "its things are not a list";
        return false;
    }
    if (std::string bad = NumberOutOfRange(yard); !bad.empty()) {
        fault = "it holds a number out of range (" + bad + ")";
        return false;
    }
    if (!CheckYardSections(yard, fault)) return false;
    for (size_t k = 0; k < things->size(); ++k) {
        std::string error;
        if (!CheckThing((*things)[k], error)) {
            fault = "thing " + std::to_string(k + 1) + ": " + error;
            return false;
        }
    }
    return true;
}

bool Exists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

// A tray with an arrow going into it (down) or coming out of it (up).
void Tray(DrawList& l, const PictureFrame& f, bool down) {
    f.Box(l, {0, -0.28f}, {0.56f, 0.07f}, kInk);
    f.Box(l, {-0.245f, -0.17f}, {0.07f, 0.22f}, kInk);
    f.Box(l, {0.245f, -0.17f}, {0.07f, 0.22f}, kInk);
    const float tip = down ? -0.16f : 0.3f, base = down ? 0.02f : 0.12f;
    f.Box(l, {0, down ? 0.16f : -0.03f}, {0.1f, 0.26f}, kGreen);
    f.Triangle(l, {-0.17f, base}, {0.17f, base}, {0, tip}, kGreen);
}

void SaveIcon(DrawList& l, const PictureFrame& f) {
    Tray(l, f, true);
}

void LoadIcon(DrawList& l, const PictureFrame& f) {
    Tray(l, f, false);
}

}  // namespace

void YardFiles::Start() {
    instance = this;
}

void YardFiles::Update() {
    // The kept yard comes in once every behaviour of the scene has started.
    if (!started_) {
        started_ = true;
        const std::string& path = Engine::Current()->app().saveFile;
        std::string fault;
        if (!path.empty() && Exists(path) && !Load(fault)) Say("Cannot load the yard: " + fault);
    }
    GameObject* box = messageBox.get();
    if (!box || !box->ActiveSelf()) return;
    shownFor_ += Engine::Current()->unscaledDeltaTime();
    if (shownFor_ >= messageSeconds) box->SetActive(false);
}

void YardFiles::Describe(Describer& d) {
    d.Field("messageBox", messageBox);
    d.Field("message", message);
    d.Field("messageSeconds", messageSeconds);
    d.Action("SaveYard", this, &YardFiles::SaveYard);
    d.Action("LoadYard", this, &YardFiles::LoadYard);
}

bool YardFiles::Save(std::string& reason) {
    Engine& engine = *Engine::Current();
    const std::string& path = engine.app().saveFile;
    if (path.empty()) {
        reason = "this game keeps no files";
        return false;
    }
    // Captured and put back in place, so that the yard plays on from here
    // as any load of the file will.
    if (!WriteYardFile(path, fy::SaveYard(gameObject().scene()), reason)) return false;
    engine.app().SaveFileWritten();
    return true;
}

bool YardFiles::Load(std::string& fault) {
    const std::string& path = Engine::Current()->app().saveFile;
    if (path.empty()) {
        fault = "this game keeps no files";
        return false;
    }
    if (!Exists(path)) {
        fault = "none has been saved";
        return false;
    }
    Json yard;
    if (!ReadYardFile(path, kYardFormatVersion, yard, fault) || !CheckYardForm(yard, fault))
        return false;
    return RestoreYard(gameObject().scene(), yard, fault);
}

void YardFiles::SaveYard() {
    std::string reason;
    Say(Save(reason) ? "Yard saved" : "Cannot save the yard: " + reason);
}

void YardFiles::LoadYard() {
    std::string fault;
    const std::string& path = Engine::Current()->app().saveFile;
    // The step is taken only for a file that will load, so that a load
    // that fails leaves the history as it leaves the yard.
    Json yard;
    if (path.empty()) {
        fault = "this game keeps no files";
    } else if (!Exists(path)) {
        fault = "none has been saved";
    } else if (ReadYardFile(path, kYardFormatVersion, yard, fault) &&
               CheckYardForm(yard, fault)) {
        if (YardTools* tools = YardTools::instance.get()) tools->RecordStep();
        if (RestoreYard(gameObject().scene(), yard, fault)) {
            Say("Yard loaded");
            return;
        }
    }
    Say("Cannot load the yard: " + fault);
}

std::string YardFiles::Shown() const {
    const Text* line = message.get();
    const GameObject* box = messageBox.get();
    return line && box && box->ActiveSelf() ? line->text : "";
}

void YardFiles::Say(const std::string& text) {
    Text* line = message.get();
    GameObject* box = messageBox.get();
    if (!line || !box) return;
    line->SetText(text);
    box->SetActive(true);
    shownFor_ = 0;
}

bool CheckYardFile(const std::string& path, std::string& line) {
    Json yard;
    std::string fault;
    if (ReadYardFile(path, kYardFormatVersion, yard, fault) && CheckYardForm(yard, fault))
        return true;
    line = CommandPrefix() + "cannot load the yard '" + path + "': " + fault;
    return false;
}

YardFiles& BuildYardFiles(Scene& scene, GameObject& canvas, GameObject& panel) {
    YardFiles& files = scene.CreateObject("YardFiles").AddComponent<YardFiles>();

    // Two wide buttons side by side along the panel's bottom, each with its
    // picture at its left end and its word beside it.
    ButtonLook look;
    look.color = Color::Hex(0xdde6ee);
    look.fontSize = 22;
    look.cornerRadius = 12;
    const float inner = 12, height = kYardRowHeight - 12;
    struct Item {
        const char* action;
        const char* label;
        Vec2 anchor;
        float x;
        void (*icon)(DrawList&, const PictureFrame&);
    } items[] = {{"SaveYard", "Save yard", {0, 0}, inner, SaveIcon},
                 {"LoadYard", "Load yard", {1, 0}, -inner, LoadIcon}};
    const float width = (panel.GetComponent<RectTransform>()->sizeDelta.x - 3 * inner) / 2;
    for (const Item& it : items) {
        Button& b =
            CreateButton(panel, it.action, it.anchor, {it.x, inner}, {width, height}, "", look);
        b.onClick.AddAction(&files, it.action);
        Image& icon = CreateImage(b.gameObject(), "Icon", {0, 0.5f}, {12, 0}, {height, height},
                                  Color::White());
        icon.drawBackground = false;
        icon.raycastTarget = false;
        icon.picture = it.icon;
        Text& label = CreateText(b.gameObject(), "Label", {0, 0.5f}, {12 + height, 0},
                                 {width - height - 24, height}, it.label, look.fontSize, kInk);
        label.raycastTarget = false;
    }

    // The line that says how it went, halfway up the right edge: beside the
    // open menu on a wide screen, below it on a tall one, over no control.
    // Presses go through it.
    Image& pill = CreateImage(canvas, "YardMessage", {1, 0.5f}, {-16, 0}, {560, 60},
                              Color::Hex(0x1b2330, 0.9f), 30);
    pill.raycastTarget = false;
    Text& text = CreateText(pill.gameObject(), "Text", {0.5f, 0.5f}, {0, 0}, {540, 56}, "", 22,
                            Color::Hex(0xf7f7f2));
    text.raycastTarget = false;
    files.message = &text;
    files.messageBox = &pill.gameObject();
    pill.gameObject().SetActive(false);
    return files;
}

}  // namespace fy
