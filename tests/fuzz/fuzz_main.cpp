// flopyard_fuzz: writes a seeded random script by playing it. Each step is
// chosen from the state dump of the moment (the interface elements' screen
// rectangles, the bodies and the camera), written to the script file and
// played at once through the same Runner the command line uses, so the
// script is exactly what was played; it is flushed line by line, so a run
// that dies leaves the script that killed it. scripts/fuzz then plays the
// script on the game's binary, records it, replays the recording and
// compares the three final dumps.
//
//   flopyard_fuzz --scene NAME --platform desktop|android --seed N --frames N --out DIR
//   flopyard_fuzz --scenes        the scenes there are, one a line
//
// Writes DIR/script.txt and DIR/gen.json (the final dump). Exit 0; 3 when the
// run met something that must never happen (an error line in the log, a
// body or a field that stopped being a number), one line each on stderr;
// 2 for a bad command line.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "game/game_app.h"
#include "platform/backend/headless/script.h"
#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/core/file_io.h"
#include "platform/core/log.h"
#include "platform/runtime/app.h"
#include "platform/runtime/modules.h"
#include "platform/runtime/options.h"
#include "platform/runtime/runner.h"
#include "scenes/register.h"

namespace fy {
namespace {

using Json = nlohmann::json;

// Lines that must never be written, whatever the input: errors, and the
// physics' warnings that a body stopped being a number.
class FindingSink : public LogSink {
public:
    std::vector<std::string> findings;
    long long frame = 0;
    void Write(LogLevel level, std::string_view line) override {
        bool bad = level == LogLevel::Error ||
                   (level == LogLevel::Warning && line.find("not finite") != line.npos);
        if (bad && findings.size() < 20)
            findings.push_back("frame " + std::to_string(frame) + ": " + std::string(line));
    }
};

struct Rect {
    std::string path, name;
    bool active = false;
    float x = 0, y = 0, w = 0, h = 0;  // pixels from the lower left
};

// What a step is chosen from, read from one dump.
struct View {
    std::vector<Rect> buttons;
    std::vector<Rect> sticks;  // on-screen joysticks that are shown
    std::vector<Vec2> bodies;  // dynamic bodies' centres on the screen
    std::string nonFinite;     // the first field that is not a number, if any
};

void FindNonFinite(const Json& j, const std::string& where, std::string& out) {
    if (!out.empty()) return;
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s == "nan" || s == "-nan" || s == "inf" || s == "-inf") out = where + " = " + s;
    } else if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it)
            FindNonFinite(*it, where + "." + it.key(), out);
    } else if (j.is_array()) {
        for (size_t k = 0; k < j.size(); ++k)
            FindNonFinite(j[k], where + "[" + std::to_string(k) + "]", out);
    }
}

View ReadView(const Json& dump, int width, int height) {
    View v;
    const Json* camera = nullptr;
    for (const Json& o : dump["objects"]) {
        const Json& b = o["behaviours"];
        if (!camera && o["active"].get<bool>() && b.contains("Camera") &&
            b["Camera"].value("orthographic", false))
            camera = &o;
    }
    float camX = 0, camY = 0, half = 5;
    if (camera) {
        camX = (*camera)["position"][0].get<float>();
        camY = (*camera)["position"][1].get<float>();
        half = (*camera)["behaviours"]["Camera"]["orthographicSize"].get<float>();
    }
    // Pixels per world unit of the orthographic camera, which fills the
    // screen's height.
    float scale = half > 0 ? static_cast<float>(height) / (2 * half) : 0;
    for (const Json& o : dump["objects"]) {
        const Json& b = o["behaviours"];
        if (o.contains("screenRect") && b.contains("Button")) {
            const Json& r = o["screenRect"];
            v.buttons.push_back({o["path"], o["name"], o["active"].get<bool>(), r[0].get<float>(),
                                 r[1].get<float>(), r[2].get<float>(), r[3].get<float>()});
        }
        if (o.contains("screenRect") && b.contains("Joystick") && o["active"].get<bool>()) {
            const Json& r = o["screenRect"];
            v.sticks.push_back({o["path"], o["name"], true, r[0].get<float>(), r[1].get<float>(),
                                r[2].get<float>(), r[3].get<float>()});
        }
        if (camera && o["active"].get<bool>() && b.contains("Rigidbody2D") &&
            b["Rigidbody2D"].value("bodyType", -1) == 0) {
            float sx = (o["position"][0].get<float>() - camX) * scale + width * 0.5f;
            float sy = (o["position"][1].get<float>() - camY) * scale + height * 0.5f;
            if (sx >= 0 && sy >= 0 && sx <= width && sy <= height) v.bodies.push_back({sx, sy});
        }
    }
    FindNonFinite(dump, "dump", v.nonFinite);
    return v;
}

class Fuzzer {
public:
    Fuzzer(Engine& engine, Runner& runner, Platform platform, uint64_t seed, std::ofstream& out)
        : engine_(engine),
          runner_(runner),
          android_(platform == Platform::Android),
          rng_(seed * 0x9E3779B97F4A7C15ull + 7),
          out_(out) {}

    // Plays steps until `frames` frames have run or the run ended.
    void Run(long long frames, FindingSink& findings) {
        while (alive_ && runner_.framesRun() < frames) {
            findings.frame = runner_.framesRun();
            Json dump = Json::parse(DumpState(engine_));
            View v = ReadView(dump, W(), H());
            size_t& peak = peaks_[dump["scene"].get<std::string>()];
            peak = std::max(peak, dump["objects"].size());
            if (!v.nonFinite.empty() && nonFinite_.empty())
                nonFinite_ = "frame " + std::to_string(runner_.framesRun()) + ": " + v.nonFinite;
            Step(v);
        }
    }
    const std::string& nonFinite() const { return nonFinite_; }
    // One line for the log of a fuzzing session: what this run covered.
    std::string Summary() const {
        std::string s = std::to_string(runner_.framesRun()) + " frames, " +
                        std::to_string(lineNo_ - 1) + " commands; most objects:";
        for (const auto& [scene, peak] : peaks_) s += " " + scene + " " + std::to_string(peak);
        return s;
    }

private:
    int W() const { return engine_.screen().width; }
    int H() const { return engine_.screen().height; }
    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
    int Int(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    Vec2 Anywhere() {
        return {Uniform(0, static_cast<float>(W())), Uniform(0, static_cast<float>(H()))};
    }

    // Writes one line and plays it.
    void Emit(const std::string& line) {
        if (!alive_) return;
        out_ << line << '\n';
        out_.flush();
        ++lineNo_;
        Script one;
        std::string error;
        if (!ParseScript(line, "fuzz", one, error)) {
            std::fprintf(stderr, "flopyard_fuzz: wrote a line its reader refuses: %s (%s)\n",
                         line.c_str(), error.c_str());
            std::abort();
        }
        for (ScriptCommand& c : one.commands) {
            c.line = lineNo_;
            if (!runner_.Execute(c)) alive_ = false;
        }
    }
    void Frames(int n) { Emit("frames " + std::to_string(n)); }
    static std::string At(Vec2 p) {
        char buf[64];
        std::snprintf(buf, sizeof buf, " %.1f %.1f", p.x, p.y);
        return buf;
    }

    // One gesture's pointer: a touch on android (a mouse now and then, as a
    // phone may have one), the mouse on the desktop (a touch now and then:
    // a touch screen there drives the mouse).
    struct Pointer {
        bool touch;
        int finger;
        const char* button;  // the mouse's
    };
    Pointer NewPointer() {
        return {android_ ? !Chance(0.1) : Chance(0.2), Int(0, 9), Chance(0.9) ? "left" : "right"};
    }
    void Down(Pointer p, Vec2 at) {
        Emit(p.touch ? "touch " + std::to_string(p.finger) + " began" + At(at)
                     : std::string("mouse down ") + p.button + At(at));
    }
    void Move(Pointer p, Vec2 at) {
        Emit(p.touch ? "touch " + std::to_string(p.finger) + " moved" + At(at)
                     : "mouse move" + At(at));
    }
    void Up(Pointer p, Vec2 at) {
        Emit(p.touch ? "touch " + std::to_string(p.finger) +
                           (Chance(0.1) ? " cancelled" : " ended") + At(at)
                     : std::string("mouse up ") + p.button + At(at));
    }

    // A press and release at one point, held for a few frames.
    void Tap(Vec2 at) {
        Pointer p = NewPointer();
        Down(p, at);
        Frames(Int(1, 4));
        Up(p, at);
        Frames(Int(1, 3));
    }

    // Down, a walk of moves (now and then a fling across the screen), up.
    void Drag(Vec2 from) {
        Pointer p = NewPointer();
        Down(p, from);
        Frames(1);
        Vec2 at = from;
        int steps = Int(2, 40);
        for (int k = 0; k < steps && alive_; ++k) {
            if (Chance(0.1))
                at = Anywhere();
            else
                at = at + Vec2{Uniform(-60, 60), Uniform(-60, 60)};
            Move(p, at);
            Frames(Int(1, 3));
        }
        Up(p, at);
        Frames(1);
    }

    void Pinch() {
        Vec2 c = Anywhere();
        float d = Uniform(10, 300);
        int a = Int(0, 4), b = a + 1 + Int(0, 4);
        auto finger = [&](int id, float sign, float dist, const char* phase) {
            Emit("touch " + std::to_string(id) + " " + phase + At(c + Vec2{sign * dist, 0}));
        };
        finger(a, -1, d, "began");
        finger(b, 1, d, "began");
        Frames(1);
        float grow = Chance(0.5) ? 1.15f : 0.87f;
        int steps = Int(3, 25);
        for (int k = 0; k < steps && alive_; ++k) {
            d = std::min(d * grow, 4000.f);
            finger(a, -1, d, "moved");
            if (Chance(0.9)) finger(b, 1, d, "moved");
            Frames(1);
        }
        finger(a, -1, d, Chance(0.1) ? "cancelled" : "ended");
        if (Chance(0.7)) Frames(Int(0, 2) + 1);
        finger(b, 1, d, "ended");
        Frames(1);
    }

    void Wheel() {
        int lines = Chance(0.2) ? Int(2, 4) : 1;
        for (int k = 0; k < lines; ++k) {
            double v = Chance(0.1) ? (Chance(0.5) ? 10000.0 : -10000.0) : Uniform(-5, 5);
            char buf[48];
            std::snprintf(buf, sizeof buf, "wheel %.3f", v);
            Emit(buf);
        }
        Emit("mouse move" + At(Anywhere()));
        Frames(Int(1, 5));
    }

    void Resize() {
        static const int sizes[][2] = {{1280, 720}, {720, 1280},  {1920, 1080}, {640, 360},
                                       {360, 640},  {2560, 1080}, {800, 800},   {1, 1},
                                       {4000, 64},  {64, 4000}};
        const int* s = sizes[Int(0, 9)];
        int w = Chance(0.3) ? Int(1, 3000) : s[0], h = Chance(0.3) ? Int(1, 3000) : s[1];
        Emit("resize " + std::to_string(w) + " " + std::to_string(h));
        Frames(Int(1, 10));
    }

    // Three to six fingers at once, each moving, ending or cancelled.
    void Crowd() {
        int n = Int(3, 6);
        std::vector<Vec2> at(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k) {
            at[static_cast<size_t>(k)] = Anywhere();
            Emit("touch " + std::to_string(20 + k) + " began" + At(at[static_cast<size_t>(k)]));
        }
        Frames(1);
        int steps = Int(1, 15);
        for (int s = 0; s < steps && alive_; ++s) {
            for (int k = 0; k < n; ++k)
                if (Chance(0.6))
                    Emit(
                        "touch " + std::to_string(20 + k) + " moved" +
                        At(at[static_cast<size_t>(k)] += Vec2{Uniform(-40, 40), Uniform(-40, 40)}));
            Frames(1);
        }
        for (int k = 0; k < n; ++k)
            Emit("touch " + std::to_string(20 + k) + (Chance(0.2) ? " cancelled" : " ended") +
                 At(at[static_cast<size_t>(k)]));
        Frames(1);
    }

    // One or two keys held for a while (aiming a held gun), let go in
    // either order; now and then a tap within one frame.
    void Keys() {
        const char* a = kKeyNames[Int(0, kKeyCount - 1)];
        const char* b = kKeyNames[Int(0, kKeyCount - 1)];
        Emit(std::string("key down ") + a);
        if (Chance(0.3)) Emit(std::string("key up ") + a);
        if (Chance(0.4)) Emit(std::string("key down ") + b);
        Frames(Int(1, 60));
        Emit(std::string("key up ") + (Chance(0.5) ? a : b));
        Emit(std::string("key up ") + (Chance(0.5) ? b : a));
        Frames(1);
    }

    // The joystick pushed from its middle: small circles, then a let go.
    void Stick(const Rect& r) {
        Vec2 mid{r.x + r.w / 2, r.y + r.h / 2};
        Pointer p = NewPointer();
        Down(p, mid);
        Frames(1);
        int steps = Int(2, 40);
        for (int k = 0; k < steps && alive_; ++k) {
            float a = Uniform(0, 6.2832f), d = Uniform(0, 1.5f) * r.w / 2;
            Move(p, mid + Vec2{std::cos(a) * d, std::sin(a) * d});
            Frames(Int(1, 4));
        }
        Up(p, mid);
        Frames(1);
    }

    Vec2 Inside(const Rect& r) {
        return {r.x + Uniform(0.1f, 0.9f) * r.w, r.y + Uniform(0.1f, 0.9f) * r.h};
    }

    // The control at `path` in the state of now, if it is shown.
    const Rect* Shown(const View& v, const std::string& path) {
        for (const Rect& r : v.buttons)
            if (r.path == path && r.active) return &r;
        return nullptr;
    }

    // A control of the view by weight (shown ones only, or any), or null.
    // Controls deep in panels (the spawn menu's things) come up more than
    // the top bar's; the ones that end the run, leave the scene or clear it
    // come up less, so that a run lasts and spends its frames in each scene
    // with things in it, and still does each of those now and then.
    const Rect* PickControl(const View& v, bool shownOnly) {
        static const std::map<std::string, double> rarer = {
            {"Exit", 0.01},   {"Home", 0.25},           {"Play", 0.25},
            {"Puzzle", 0.25}, {"TakeOutTheTrash", 0.3}, {"Rechanger", 0.5},
        };
        std::vector<double> weight;
        for (const Rect& r : v.buttons) {
            double depth = static_cast<double>(std::count(r.path.begin(), r.path.end(), '/'));
            auto it = rarer.find(r.name);
            weight.push_back(shownOnly && !r.active ? 0
                                                    : (1 + depth) * (1 + depth) *
                                                          (it == rarer.end() ? 1 : it->second));
        }
        double total = 0;
        for (double w : weight) total += w;
        if (total <= 0) return nullptr;
        std::discrete_distribution<size_t> which(weight.begin(), weight.end());
        return &v.buttons[which(rng_)];
    }

    void PressButton(const View& first, bool burst) {
        const Rect* chosen = PickControl(first, true);
        if (!chosen) return Tap(Anywhere());
        const std::string path = chosen->path;
        int times = burst ? Int(2, 12) : 1;
        for (int k = 0; k < times && alive_; ++k) {
            // A press may have hidden it, or a scene change taken it away.
            View now = k == 0 ? first : ReadView(Json::parse(DumpState(engine_)), W(), H());
            const Rect* r = Shown(now, path);
            if (!r) break;
            // The `button` command finds the first active object of the
            // name: this one, unless another shown object shares its name.
            if (Chance(0.3) && Unique(now, r->name))
                Emit("button " + r->name);
            else
                Tap(Inside(*r));
            if (burst) Frames(Int(1, 10));
        }
    }

    bool Unique(const View& v, const std::string& name) {
        int n = 0;
        for (const Rect& r : v.buttons) n += r.name == name;
        return n == 1;
    }

    void Step(const View& v) {
        // Weights, in the order of the cases below.
        static const std::vector<double> weights = {10, 24, 3,  18, 6, 6, 6, 3, 5,
                                                    2,  3,  12, 3,  1, 1, 4, 5};
        std::discrete_distribution<int> pick(weights.begin(), weights.end());
        switch (pick(rng_)) {
            case 0:
                Frames(Int(1, 30));
                break;
            case 1:
                PressButton(v, false);
                break;
            case 2:  // any control's place, shown or hidden
                if (const Rect* r = PickControl(v, false)) Tap(Inside(*r));
                break;
            case 3:
                Drag(v.bodies.empty() ? Anywhere()
                                      : v.bodies[static_cast<size_t>(
                                            Int(0, static_cast<int>(v.bodies.size()) - 1))]);
                break;
            case 4:
                Drag(Anywhere());
                break;
            case 5:
                Pinch();
                break;
            case 6:
                Wheel();
                break;
            case 7:
                Resize();
                break;
            case 8:  // anywhere, the top right corner (an advertisement's close) most
                Tap(Chance(0.5) ? Vec2{W() - Uniform(0, 100), H() - Uniform(0, 100)} : Anywhere());
                break;
            case 9: {
                static const char* dts[] = {"0.001", "0.005", "0.02", "0.05", "0.1", "0.25"};
                Emit(std::string("dt ") + dts[Int(0, 5)]);
                Frames(Int(1, 60));
                Emit("dt 0.016666666666666666");
                break;
            }
            case 10:
                Crowd();
                break;
            case 11:  // the same control again and again: spawning, clearing, scene hops
                PressButton(v, true);
                break;
            case 12:
                Emit("mouse move" + At(Anywhere()));
                Frames(Int(1, 5));
                break;
            case 13:
                Emit("dump " + midDump);
                break;
            case 14:
                // A picture costs a whole drawing: small screens only.
                if (W() * H() <= 1280 * 720) Emit("screenshot " + midShot);
                break;
            case 15:
                Keys();
                break;
            case 16:
                if (!v.sticks.empty())
                    Stick(v.sticks[static_cast<size_t>(
                        Int(0, static_cast<int>(v.sticks.size()) - 1))]);
                else
                    Drag(v.bodies.empty() ? Anywhere() : v.bodies.front());
                break;
        }
    }

public:
    std::string midDump, midShot;

private:
    Engine& engine_;
    Runner& runner_;
    bool android_;
    std::mt19937_64 rng_;
    std::ofstream& out_;
    int lineNo_ = 1;  // the script file's last line: the first is its heading
    bool alive_ = true;
    std::string nonFinite_;
    std::map<std::string, size_t> peaks_;  // scene: the most objects seen in it
};

int Usage() {
    std::fputs(
        "usage: flopyard_fuzz --scene NAME --platform desktop|android --seed N --frames N "
        "--out DIR\n"
        "       flopyard_fuzz --scenes\n",
        stderr);
    return 2;
}

}  // namespace
}  // namespace fy

int main(int argc, char** argv) {
    using namespace fy;
    RegisterAllScenes();
    std::string scene, platformName = "desktop", outDir;
    long long seed = -1, frames = -1;
    for (int k = 1; k < argc; ++k) {
        std::string a = argv[k];
        auto next = [&]() -> std::string { return k + 1 < argc ? argv[++k] : ""; };
        if (a == "--scenes") {
            for (const std::string& n : SceneRegistry::Names()) std::printf("%s\n", n.c_str());
            return 0;
        } else if (a == "--scene") {
            scene = next();
        } else if (a == "--platform") {
            platformName = next();
        } else if (a == "--seed") {
            if (!ParseInt(next(), seed)) return Usage();
        } else if (a == "--frames") {
            if (!ParseInt(next(), frames)) return Usage();
        } else if (a == "--out") {
            outDir = next();
        } else {
            return Usage();
        }
    }
    Options options;
    if (scene.empty() || outDir.empty() || seed < 0 || frames < 0 ||
        !ParsePlatform(platformName, options.platform) || !SceneRegistry::Find(scene))
        return Usage();
    std::filesystem::create_directories(outDir);
    const std::string dir = outDir + "/";

    // The binary's run of the script: `flopyard --headless --scene S
    // --platform P --seed N --script DIR/script.txt`.
    options.headless = true;
    options.scene = scene;
    options.seed = static_cast<uint64_t>(seed);
    options.script = dir + "script.txt";
    AppDescription app = GameApp();
    FindingSink findings;
    Log::AddSink(&findings);
    std::ofstream script(options.script, std::ios::binary);
    script << "# flopyard_fuzz --scene " << scene << " --platform " << platformName << " --seed "
           << seed << " --frames " << frames << "\n";
    std::string nonFinite;
    {
        Engine engine(MakeEngineConfig(options, app));
        std::unique_ptr<WindowBackend> none = InstallModules(engine, options);
        Runner runner(engine, options);
        // As the binary has it: a script, named in its error lines.
        Script named;
        named.path = options.script;
        runner.SetScript(named);
        if (app.prepare) app.prepare(engine);
        engine.LoadSceneNow(scene);
        Fuzzer fuzzer(engine, runner, options.platform, static_cast<uint64_t>(seed), script);
        fuzzer.midDump = dir + "mid.json";
        fuzzer.midShot = dir + "mid.png";
        fuzzer.Run(frames, findings);
        runner.Finish();
        std::ofstream(dir + "gen.json", std::ios::binary) << DumpState(engine) << '\n';
        nonFinite = fuzzer.nonFinite();
        std::printf("%s\n", fuzzer.Summary().c_str());
    }
    Log::RemoveSink(&findings);
    int code = 0;
    for (const std::string& f : findings.findings) {
        std::fprintf(stderr, "flopyard_fuzz: %s\n", Printable(f).c_str());
        code = 3;
    }
    if (!nonFinite.empty()) {
        std::fprintf(stderr, "flopyard_fuzz: not a number at %s\n", nonFinite.c_str());
        code = 3;
    }
    return code;
}
