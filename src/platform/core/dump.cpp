// State dump.
#include "platform/core/dump.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/file_io.h"
#include "platform/core/log.h"

namespace fy {
namespace {

using Json = nlohmann::ordered_json;

// A number that is not finite is a fault somewhere; the dump writes it as
// null (never as a value it is not) and names the first one in a warning.
struct NonFinite {
    std::string first;  // "object path: field"
    int count = 0;
    void Note(const std::string& object, const char* field) {
        if (count++ == 0) first = object + ": " + field;
    }
};

// Floats are written through their shortest text so that 0.1f reads 0.1.
Json Num(float v, NonFinite& bad, const std::string& object, const char* field) {
    if (!std::isfinite(v)) {
        bad.Note(object, field);
        return Json(nullptr);
    }
    return std::strtod(FloatText(v).c_str(), nullptr);
}

class JsonDescriber : public Describer {
public:
    JsonDescriber(NonFinite& bad, const std::string& object) : bad_(bad), object_(object) {}
    Json fields = Json::object();
    Json N(float v, const char* n) { return Num(v, bad_, object_, n); }
    void Field(const char* n, bool& v) override { fields[n] = v; }
    void Field(const char* n, int& v) override { fields[n] = v; }
    void Field(const char* n, float& v) override { fields[n] = N(v, n); }
    void Field(const char* n, std::string& v) override { fields[n] = v; }
    void Field(const char* n, Vec2& v) override { fields[n] = Json::array({N(v.x, n), N(v.y, n)}); }
    void Field(const char* n, Vec3& v) override {
        fields[n] = Json::array({N(v.x, n), N(v.y, n), N(v.z, n)});
    }
    void Field(const char* n, Color& v) override {
        fields[n] = Json::array({N(v.r, n), N(v.g, n), N(v.b, n), N(v.a, n)});
    }
    void Field(const char* n, std::vector<std::string>& v) override { fields[n] = v; }
    void Reference(const char* n, GameObject* t) override {
        fields[n] = t ? Json(t->Path()) : Json(nullptr);
    }
    void References(const char* n, const std::vector<GameObject*>& ts) override {
        Json a = Json::array();
        for (GameObject* t : ts) a.push_back(t ? Json(t->Path()) : Json(nullptr));
        fields[n] = a;
    }
    void TemplateField(const char* n, const TemplateRef& t) override {
        fields[n] = t ? Json(t->name) : Json(nullptr);
    }
    using Describer::Field;

private:
    NonFinite& bad_;
    const std::string& object_;
};

}  // namespace

// The text is written an object at a time, each object's tree made, written
// and let go before the next, exactly as the whole tree's text would read:
// a tree of the whole scene (thousands of small blocks a dump, for a yard
// full of marks several megabytes) and its text, grown by doubling, made
// the peak of every dump a little higher as the scene grew.
std::string DumpState(Engine& engine) {
    return DumpState(engine, nullptr);
}

std::string DumpState(Engine& engine, const std::function<bool(const GameObject&)>& keep) {
    Json head = Json::object();
    Scene* scene = engine.scene();
    NonFinite bad;
    head["scene"] = scene ? scene->name() : "";
    head["frame"] = engine.frameCount();
    head["time"] = Num(engine.time(), bad, "the engine", "time");
    head["objects"] = Json::array();
    // The head's text ends in the empty list and the closing brace.
    std::string out = head.dump(1);
    constexpr std::string_view kEmptyTail = "[]\n}";
    // The last dump's length: one block for the text, not a chain of them.
    // (A dump of some objects only neither takes nor sets it.)
    static size_t lastSize = 0;
    if (!keep) out.reserve(std::max(out.size(), lastSize + lastSize / 8));
    bool any = false;
    if (scene) {
        out.resize(out.size() - kEmptyTail.size());
        out += "[";
        for (GameObject* g : scene->AllObjects()) {
            if (keep && !keep(*g)) continue;
            Json o = Json::object();
            const std::string path = g->Path();
            auto vec = [&](Vec3 v, const char* field) {
                return Json::array({Num(v.x, bad, path, field), Num(v.y, bad, path, field),
                                    Num(v.z, bad, path, field)});
            };
            o["path"] = path;
            o["name"] = g->name;
            o["tag"] = g->tag;
            o["layer"] = engine.project().LayerName(g->Layer());
            o["active"] = g->ActiveInHierarchy();
            o["position"] = vec(g->transform().Position(), "position");
            o["rotation"] = Num(g->transform().Rotation(), bad, path, "rotation");
            o["scale"] = vec(g->transform().LocalScale(), "scale");
            Vec2 min, size;
            if (engine.hooks.screenRect && engine.hooks.screenRect(*g, min, size))
                o["screenRect"] = Json::array(
                    {Num(min.x, bad, path, "screenRect"), Num(min.y, bad, path, "screenRect"),
                     Num(size.x, bad, path, "screenRect"), Num(size.y, bad, path, "screenRect")});
            Json behaviours = Json::object();
            for (auto& c : g->Components()) {
                JsonDescriber d(bad, path);
                c->Describe(d);
                if (c->IsBehaviour() || !d.fields.empty()) behaviours[c->ClassName()] = d.fields;
            }
            o["behaviours"] = behaviours;
            // An element of the list is written two deep: each of its lines
            // after the first moves in by two spaces (a string holds no raw
            // line break).
            out += any ? ",\n  " : "\n  ";
            any = true;
            const std::string text = o.dump(1);
            for (char c : text) {
                out.push_back(c);
                if (c == '\n') out += "  ";
            }
        }
        out += any ? "\n ]\n}" : "]\n}";
    }
    if (bad.count > 0) {
        LogLine line(LogLevel::Warning);
        line << "State dump: " << bad.first << " is not a finite number, written as null";
        if (bad.count > 1) line << " (" << bad.count - 1 << " more in this dump)";
    }
    if (!keep) lastSize = out.size();
    return out;
}

// The whole text is built in memory before the file is written, so describing the objects is
// finished by the time a write can fail.
bool WriteDump(Engine& engine, const std::string& path, std::string& reason) {
    std::string s = DumpState(engine);
    s.push_back('\n');
    if (WriteFileChecked(path, s, reason)) return true;
    LogLine(LogLevel::Error) << "Cannot write the state dump to " << path;
    return false;
}

// For callers that don't need the reason; a failure is still logged by the overload above.
bool WriteDump(Engine& engine, const std::string& path) {
    std::string reason;
    return WriteDump(engine, path, reason);
}

}  // namespace fy
