// State dump.
#include "platform/core/dump.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/file_io.h"
#include "platform/core/log.h"

namespace fy {
namespace {

using Json = nlohmann::ordered_json;

// Floats are written through their shortest text so that 0.1f reads 0.1.
double Num(float v) {
    // JSON has no number for NaN or infinity, so positions, scales, colours and other values that
    // pass through here show 0 instead.
    if (!std::isfinite(v)) return 0;
    return std::strtod(FloatText(v).c_str(), nullptr);
}

Json Vec(Vec3 v) {
    return Json::array({Num(v.x), Num(v.y), Num(v.z)});
}

// Gathers what one component's Describe lists into a JSON object, in the order of description. It
// only reads the values, although they arrive as mutable references. WantsAction is not
// overridden, so actions leave no trace in the dump.
class JsonDescriber : public Describer {
public:
    Json fields = Json::object();
    void Field(const char* n, bool& v) override { fields[n] = v; }
    void Field(const char* n, int& v) override { fields[n] = v; }
    void Field(const char* n, float& v) override {
        // A single float field keeps a non-finite value as text, so a reader can tell it from a
        // real 0; inside vectors and colours that difference is lost.
        fields[n] = std::isfinite(v) ? Json(Num(v)) : Json(FloatText(v));
    }
    void Field(const char* n, std::string& v) override { fields[n] = v; }
    void Field(const char* n, Vec2& v) override { fields[n] = Json::array({Num(v.x), Num(v.y)}); }
    void Field(const char* n, Vec3& v) override { fields[n] = Vec(v); }
    void Field(const char* n, Color& v) override {
        fields[n] = Json::array({Num(v.r), Num(v.g), Num(v.b), Num(v.a)});
    }
    void Field(const char* n, std::vector<std::string>& v) override { fields[n] = v; }
    void Reference(const char* n, GameObject* t) override {
        fields[n] = t ? Json(t->Path()) : Json(nullptr);
    }
    void References(const char* n, const std::vector<GameObject*>& ts) override {
        Json a = Json::array();
        // A null reference keeps its place in the array, so positions in the dump match those in
        // the component's list.
        for (GameObject* t : ts) a.push_back(t ? Json(t->Path()) : Json(nullptr));
        fields[n] = a;
    }
    void TemplateField(const char* n, const TemplateRef& t) override {
        // A template is shown by its name alone; its contents are not expanded.
        fields[n] = t ? Json(t->name) : Json(nullptr);
    }
    using Describer::Field;
};

}  // namespace

// Without a scene the result is still a complete document, with an empty scene name and an empty
// object array, so scripts can read it the same way.
std::string DumpState(Engine& engine) {
    Json root = Json::object();
    Scene* scene = engine.scene();
    root["scene"] = scene ? scene->name() : "";
    root["frame"] = engine.frameCount();
    root["time"] = std::strtod(FloatText(engine.time()).c_str(), nullptr);
    Json objects = Json::array();
    if (scene) {
        for (GameObject* g : scene->AllObjects()) {
            Json o = Json::object();
            o["path"] = g->Path();
            o["name"] = g->name;
            o["tag"] = g->tag;
            o["layer"] = engine.project().LayerName(g->Layer());
            o["active"] = g->ActiveInHierarchy();
            o["position"] = Vec(g->transform().Position());
            o["rotation"] = Num(g->transform().Rotation());
            o["scale"] = Vec(g->transform().LocalScale());
            Vec2 min, size;
            // The hook is empty until a presentation module sets it, and it returns false for
            // objects outside the interface; in both cases the key is left out.
            if (engine.hooks.screenRect && engine.hooks.screenRect(*g, min, size))
                o["screenRect"] = Json::array({Num(min.x), Num(min.y), Num(size.x), Num(size.y)});
            Json behaviours = Json::object();
            for (auto& c : g->Components()) {
                JsonDescriber d;
                c->Describe(d);
                // A behaviour is listed even when it publishes no fields, so its presence can be
                // checked; other components appear only when they describe something.
                if (c->IsBehaviour() || !d.fields.empty()) behaviours[c->ClassName()] = d.fields;
            }
            o["behaviours"] = behaviours;
            objects.push_back(std::move(o));
        }
    }
    root["objects"] = std::move(objects);
    return root.dump(1);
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
