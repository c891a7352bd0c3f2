// flopyard_fuzz: writes a seeded random script by playing it. Each step is
// chosen from the state dump of the moment (the interface elements' screen
// rectangles, the bodies and the camera), written to the script file and
// played at once through the same Runner the command line uses, so the
// script is exactly what was played; it is flushed line by line, so a run
// that dies leaves the script that killed it. The first time a run meets
// the sandbox it spawns everything the spawn menu offers (read from the
// dump), throws things about, aims a held gun, clears and spawns again.
// scripts/fuzz then plays the script on the game's binary (on two builds),
// records it, replays the recording and compares the dumps.
//
//   flopyard_fuzz --scene NAME --platform desktop|android --seed N --frames N --out DIR
//                 [--dump-every N] [--no-multi] [--yard FILE]
//   flopyard_fuzz --mutate-yard FILE --seed N --out DIR
//                                 damaged copies of a kept yard, DIR/yard-KIND.json
//   flopyard_fuzz --scenes        the scenes there are, one a line
//   flopyard_fuzz --diff A B      where two dumps first differ (exit 1), or exit 0
//
// Each tour of the sandbox also tries every tool once (time, undo, keeping
// and loading the yard, the menu on a thing), and steps press them now and
// then; a tool this build lacks is skipped and named in the summary line,
// since a `button` line for it would stop the run. --yard is the kept
// file, as the binary is given it.
//
// Writes DIR/script.txt and DIR/gen.json (the final dump). With
// --dump-every N the script has a `dump at-FRAME.json` line (a path relative
// to where it is played) at every N frames. --no-multi keeps to one event
// of each pointer a frame (without it, a finger may move twice in a frame,
// a press and release may share one, a mouse may be let go and pressed
// again). Exit 0; 3 when the run met something that must never happen (an
// error line in the log, a body or a field that stopped being a number),
// one line each on stderr; 2 for a bad command line.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "game/game_app.h"
#include "platform/script/script.h"
#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/core/file_io.h"
#include "platform/core/log.h"
#include "platform/runtime/app.h"
#include "platform/runtime/modules.h"
#include "platform/runtime/options.h"
#include "platform/runtime/runner.h"
#include "sandbox/spawn/ui_stuff.h"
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

struct Body {
    Vec2 at;  // its centre on the screen
    std::string tag;
};

// What a step is chosen from, read from one dump.
struct View {
    std::string scene;
    double time = 0;  // game time, in seconds
    std::vector<Rect> buttons;
    std::vector<Rect> sticks;  // on-screen joysticks that are shown
    std::vector<Body> bodies;  // dynamic bodies on the screen
    std::string nonFinite;     // the first field that is not a number, if any
    bool paused = false;       // the sandbox's time stands still (TimeControl's `paused`)

    // The shown control of that name, or null.
    const Rect* Shown(const std::string& name) const {
        for (const Rect& r : buttons)
            if (r.name == name && r.active) return &r;
        return nullptr;
    }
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
    v.scene = dump["scene"].get<std::string>();
    v.time = dump["time"].get<double>();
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
        if (b.contains("TimeControl") && b["TimeControl"].is_object())
            v.paused = b["TimeControl"].value("paused", false);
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
            if (sx >= 0 && sy >= 0 && sx <= width && sy <= height)
                v.bodies.push_back({{sx, sy}, o["tag"].get<std::string>()});
        }
    }
    return v;
}

class Fuzzer {
public:
    struct Settings {
        // A `dump` line at the first step boundary at or after every this
        // many frames (0: none), written to at-FRAME.json beside the run.
        long long dumpEvery = 0;
        // Several events of one pointer within a frame: two moves of one
        // finger, a press and release, a let go and a press again.
        bool multi = true;
    };

    Fuzzer(Engine& engine, Runner& runner, Platform platform, uint64_t seed, std::ofstream& out,
           Settings settings)
        : engine_(engine),
          runner_(runner),
          android_(platform == Platform::Android),
          rng_(seed * 0x9E3779B97F4A7C15ull + 7),
          out_(out),
          settings_(settings),
          nextDump_(settings.dumpEvery) {}

    // Plays steps until `frames` frames have run or the run ended.
    void Run(long long frames, FindingSink& findings) {
        while (alive_ && runner_.framesRun() < frames) {
            findings.frame = runner_.framesRun();
            View v = Look();
            const bool arrived = v.scene != scene_;
            scene_ = v.scene;
            if (arrived) arrival_ = v.time;
            if (arrived && v.Shown(kMenuOpen)) {
                Tour(tours_++ == 0 ? 1 : 0.7);
                continue;
            }
            Step(v);
        }
    }
    const std::string& nonFinite() const { return nonFinite_; }
    // One line for the log of a fuzzing session: what this run covered.
    std::string Summary() const {
        std::string s = std::to_string(runner_.framesRun()) + " frames, " +
                        std::to_string(lineNo_ - 1) + " commands, " + std::to_string(dumps_) +
                        " dumps, " + std::to_string(spawns_) + " spawn presses, " +
                        std::to_string(aims_) + " aims of a held gun, " + std::to_string(flings_) +
                        " flings, " + std::to_string(tours_) + " tours of the sandbox, " +
                        std::to_string(multis_) +
                        " frames with several events of one pointer, " +
                        std::to_string(thingMenus_) + " menus on a thing asked for; tools:";
        for (const auto& [name, n] : toolPresses_) s += " " + name + " " + std::to_string(n);
        if (!absent_.empty()) {
            s += "; not found when tried (not in that scene or state, or not in this build):";
            for (const auto& [name, n] : absent_) s += " " + name;
        }
        s += "; most objects:";
        for (const auto& [scene, peak] : peaks_) s += " " + scene + " " + std::to_string(peak);
        return s;
    }

private:
    // The sandbox's menu, found by its buttons' names (each is named after
    // the action it calls): its opener, and the close inside the panel whose
    // other buttons are the category tabs and, deeper, the spawn buttons.
    static constexpr const char* kMenuOpen = "MenuPanelOpen";
    static constexpr const char* kMenuClose = "UnMenuPanel";
    static constexpr const char* kClear = "TakeOutTheTrash";
    static constexpr const char* kFigure = "BananaHuman";
    // The sandbox's tools, pressed by name: time (pause, slow motion, one
    // step while paused), undo, keeping and loading the yard, and the menu a
    // long press or a right click opens on a thing. A build without one of
    // them (or a moment it is hidden) gets no `button` line for it, which
    // would stop the run: the press is skipped and counted as absent.
    static constexpr const char* kTimeTools[] = {"Pause", "SlowMotion", "StepFrame"};
    static constexpr const char* kYardTools[] = {"Undo", "SaveYard", "LoadYard"};
    static constexpr const char* kThingTools[] = {"Freeze", "Unfreeze", "Duplicate", "Delete"};
    // The time keys, pressed only where the script reader knows their names.
    static constexpr const char* kTimeKeys[] = {"P", "Period"};

    int W() const { return engine_.screen().width; }
    int H() const { return engine_.screen().height; }
    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
    int Int(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    // A chance of several events of one pointer in the coming frame.
    bool Multi(double p) {
        if (!settings_.multi || !Chance(p)) return false;
        ++multis_;
        return true;
    }
    Vec2 Anywhere() {
        return {Uniform(0, static_cast<float>(W())), Uniform(0, static_cast<float>(H()))};
    }

    // The state of now, as the next step chooses from it.
    View Look() {
        const std::string text = DumpState(engine_);
        Json dump = Json::parse(text);
        View v = ReadView(dump, W(), H());
        // The walk that names a field that is not a number, only when the
        // text has one (or a name that reads like one).
        for (const char* word : {"\"nan\"", "\"-nan\"", "\"inf\"", "\"-inf\""})
            if (text.find(word) != std::string::npos) {
                FindNonFinite(dump, "dump", v.nonFinite);
                break;
            }
        size_t& peak = peaks_[v.scene];
        peak = std::max(peak, dump["objects"].size());
        if (!v.nonFinite.empty() && nonFinite_.empty())
            nonFinite_ = "frame " + std::to_string(runner_.framesRun()) + ": " + v.nonFinite;
        return v;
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
        if (one.commands.size() == 1 && one.commands[0].kind == ScriptCommand::Button) DumpIfDue();
    }
    // The periodic dump, once its frame has come: the frames a step runs are
    // split so that it lands on the multiple itself (a `button` line's two
    // frames may carry it one frame on).
    void DumpIfDue() {
        const long long now = runner_.framesRun();
        if (settings_.dumpEvery <= 0 || now < nextDump_ || !alive_) return;
        char name[48];
        std::snprintf(name, sizeof name, "dump at-%06lld.json", now);
        Emit(name);
        ++dumps_;
        nextDump_ = (now / settings_.dumpEvery + 1) * settings_.dumpEvery;
    }
    void Frames(long long n) {
        while (n > 0 && alive_) {
            long long run = n;
            if (settings_.dumpEvery > 0)
                run = std::min(n, std::max(1LL, nextDump_ - runner_.framesRun()));
            Emit("frames " + std::to_string(run));
            n -= run;
            DumpIfDue();
        }
    }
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
    // The pointer that drags: the first finger on android, the left button
    // on the desktop.
    Pointer Hand() { return {android_, Int(0, 9), "left"}; }
    void Down(Pointer p, Vec2 at) {
        Emit(p.touch ? "touch " + std::to_string(p.finger) + " began" + At(at)
                     : std::string("mouse down ") + p.button + At(at));
    }
    void Move(Pointer p, Vec2 at) {
        Emit(p.touch ? "touch " + std::to_string(p.finger) + " moved" + At(at)
                     : "mouse move" + At(at));
    }
    void Up(Pointer p, Vec2 at, bool cancel = true) {
        Emit(p.touch ? "touch " + std::to_string(p.finger) +
                           (cancel && Chance(0.1) ? " cancelled" : " ended") + At(at)
                     : std::string("mouse up ") + p.button + At(at));
    }
    // A move to `to` from `from`, now and then by way of a point between
    // within the one frame.
    void MoveTo(Pointer p, Vec2 from, Vec2 to) {
        if (Multi(0.15)) Move(p, from + (to - from) * Uniform(0.2f, 0.8f));
        Move(p, to);
    }

    // A press and release at one point, held for a few frames; now and then
    // both within one frame.
    void Tap(Vec2 at) {
        Pointer p = NewPointer();
        Down(p, at);
        if (!Multi(0.1)) Frames(Int(1, 4));
        Up(p, at);
        Frames(Int(1, 3));
    }

    // Down, a walk of moves (now and then a fling across the screen), up.
    // Within a frame a finger may move twice, and a mouse may be let go and
    // pressed again.
    void Drag(Vec2 from) {
        Pointer p = NewPointer();
        Down(p, from);
        if (Multi(0.1)) Move(p, from + Vec2{Uniform(-8, 8), Uniform(-8, 8)});
        Frames(1);
        Vec2 at = from;
        int steps = Int(2, 40);
        for (int k = 0; k < steps && alive_; ++k) {
            Vec2 to = Chance(0.1) ? Anywhere() : at + Vec2{Uniform(-60, 60), Uniform(-60, 60)};
            MoveTo(p, at, to);
            at = to;
            if (!p.touch && Multi(0.05)) {
                Emit(std::string("mouse up ") + p.button + At(at));
                Emit(std::string("mouse down ") + p.button + At(at));
            }
            Frames(Int(1, 3));
        }
        Up(p, at);
        Frames(1);
    }

    // A body grabbed and thrown: a few long moves, one a frame, and a let go
    // while it flies.
    void Fling(const View& v) {
        if (v.bodies.empty()) return Drag(Anywhere());
        ++flings_;
        Vec2 at = v.bodies[static_cast<size_t>(Int(0, static_cast<int>(v.bodies.size()) - 1))].at;
        Pointer p = Hand();
        Down(p, at);
        Frames(1);
        MoveTo(p, at, at + Vec2{1, 1});
        at = at + Vec2{1, 1};
        Frames(1);
        Vec2 dir{Uniform(-1, 1), Uniform(-1, 1)};
        int steps = Int(2, 6);
        for (int k = 0; k < steps && alive_; ++k) {
            Vec2 to = at + dir * Uniform(60, 400);
            MoveTo(p, at, to);
            at = to;
            Frames(1);
        }
        Up(p, at);
        Frames(Int(1, 30));
    }

    // A gun picked up and aimed: held by the dragging pointer while the
    // joystick it shows is pushed about (a second finger on android, the
    // arrow keys and W, A, S, D on the desktop), then let go.
    void Aim(const View& v) {
        std::vector<Vec2> guns;
        for (const Body& b : v.bodies)
            if (b.tag == "Gun") guns.push_back(b.at);
        if (guns.empty()) return Fling(v);
        std::shuffle(guns.begin(), guns.end(), rng_);
        // A gun under another body, or one that slips away, is not picked:
        // then the next (three tries).
        Pointer hand = Hand();
        Vec2 at;
        View now;
        for (size_t k = 0; k < std::min<size_t>(guns.size(), 3) && alive_; ++k) {
            if (k > 0) {
                Up(hand, at);
                Frames(1);
            }
            at = guns[k];
            Down(hand, at);
            Frames(1);
            at = at + Vec2{2, 0};
            Move(hand, at);  // on android a finger picks once it moves
            Frames(2);
            now = Look();
            if (!now.sticks.empty()) break;
        }
        if (!now.sticks.empty()) ++aims_;
        Rect stick = now.sticks.empty() ? Rect{} : now.sticks.front();
        Vec2 mid{stick.x + stick.w / 2, stick.y + stick.h / 2};
        float reach = std::max(stick.w, 40.f) / 2;
        int steps = Int(10, 50);
        Pointer second{true, hand.finger == 9 ? 0 : hand.finger + 1, "left"};
        if (android_) {
            Down(second, mid);
            Frames(1);
        }
        Vec2 knob = mid;
        for (int k = 0; k < steps && alive_; ++k) {
            if (android_) {
                float a = Uniform(0, 6.2832f), d = Uniform(0, 1.5f) * reach;
                Vec2 to = mid + Vec2{std::cos(a) * d, std::sin(a) * d};
                MoveTo(second, knob, to);
                knob = to;
            } else {
                const char* key = kKeyNames[Int(0, kSteeringKeyCount - 1)];
                Emit(std::string(Chance(0.6) ? "key down " : "key up ") + key);
            }
            if (Chance(0.3)) {
                Vec2 to = at + Vec2{Uniform(-30, 30), Uniform(-30, 30)};
                MoveTo(hand, at, to);
                at = to;
            }
            Frames(Int(1, 6));
        }
        if (android_) {
            Up(second, knob);
        } else {
            for (int k = 0; k < kSteeringKeyCount; ++k) Emit(std::string("key up ") + kKeyNames[k]);
        }
        if (Chance(0.7)) Frames(Int(1, 3));
        Up(hand, at);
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
            if (Multi(0.1)) finger(a, -1, d * (1 + grow) / 2, "moved");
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
    // either order; now and then a tap within one frame, and with several
    // events a frame, a tap and a press again.
    void Keys() {
        const int ka = Int(0, kSteeringKeyCount - 1);
        int kb = Int(0, kSteeringKeyCount - 1);
        const char* a = kKeyNames[ka];
        Emit(std::string("key down ") + a);
        const bool tapped = Chance(0.3);
        if (tapped) Emit(std::string("key up ") + a);
        // A key let go and held again within the frame is three of its
        // events.
        if (tapped && kb == ka && !Multi(1)) kb = (kb + 1) % kSteeringKeyCount;
        const char* b = kKeyNames[kb];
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
        Vec2 at = mid;
        int steps = Int(2, 40);
        for (int k = 0; k < steps && alive_; ++k) {
            float a = Uniform(0, 6.2832f), d = Uniform(0, 1.5f) * r.w / 2;
            Vec2 to = mid + Vec2{std::cos(a) * d, std::sin(a) * d};
            MoveTo(p, at, to);
            at = to;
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
            // The time buttons: a run is paused now and then, long enough
            // for flings to carry things while it is, and runs again.
            {"Pause", 0.2},   {"SlowMotion", 0.3},      {"StepFrame", 0.5},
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

    // The sandbox's video card covers the screen from 10 s after the scene
    // woke until its X is pressed or 5 s have passed; a press meant to land
    // waits it out (the card is no object of the dump, and its X lies where
    // the Home button is).
    void WaitOutCard() {
        for (int k = 0; k < 3 && alive_; ++k) {
            const double t = Look().time - arrival_;
            if (t < 9.5 || t > 15.6) return;
            Frames(static_cast<long long>((15.6 - t) * 60) + 1);
        }
    }

    // Whether the script reader takes `key down NAME`.
    static bool KnowsKey(const char* name) {
        Script one;
        std::string error;
        return ParseScript(std::string("key down ") + name, "fuzz", one, error);
    }

    // A tool's control pressed by its name: through the pointer or as a
    // `button` line when the dump shows it, as a `button` line when only
    // the interface finds it (an element with no rectangle), else not at
    // all. True when it was pressed.
    bool PressTool(const char* name, bool sure = true) {
        View now = Look();
        // The yard's buttons are in the spawn menu: opened for them.
        const bool inMenu = std::string(name) == "SaveYard" || std::string(name) == "LoadYard";
        if (inMenu && !now.Shown(name))
            if (const Rect* open = now.Shown(kMenuOpen)) {
                Press(now, *open, true);
                now = Look();
            }
        if (const Rect* r = now.Shown(name)) {
            Press(now, *r, sure);
        } else if (Vec2 centre; engine_.hooks.findButton &&
                                engine_.hooks.findButton(name, centre)) {
            Emit(std::string("button ") + name);
        } else {
            ++absent_[name];
            return false;
        }
        ++toolPresses_[name];
        return true;
    }

    // A tap of a key that the reader knows: down, held a frame or a few, up.
    void TapKey(const char* name) {
        if (!KnowsKey(name)) {
            ++absent_[std::string("key ") + name];
            return;
        }
        Emit(std::string("key down ") + name);
        if (!Multi(0.1)) Frames(Int(1, 3));
        Emit(std::string("key up ") + name);
        Frames(Int(1, 3));
        ++toolPresses_[std::string("key ") + name];
    }

    // The menu on a thing: a right click with the mouse, a long press of a
    // still finger on a phone (0.5 s and more), now and then the other way
    // round or a press too short or too restless to count; then one of its
    // items when it shows (`item`, or any). False when no menu item was
    // pressed.
    bool ThingMenu(const View& v, const char* item = nullptr) {
        std::vector<Vec2> things;
        for (const Body& b : v.bodies) things.push_back(b.at);
        if (things.empty()) return false;
        ++thingMenus_;
        const Vec2 at = things[static_cast<size_t>(Int(0, static_cast<int>(things.size()) - 1))];
        const bool touch = android_ ? !Chance(0.1) : Chance(0.1);
        if (touch) {
            const std::string finger = std::to_string(Int(0, 9));
            Emit("touch " + finger + " began" + At(at));
            // Mostly long enough (30 frames is 0.5 s); a press that moves
            // on the way is a drag instead.
            const int hold = Chance(0.8) ? Int(34, 50) : Int(5, 30);
            if (Chance(0.15)) {
                Frames(hold / 2);
                Emit("touch " + finger + " moved" + At(at + Vec2{Uniform(-40, 40), 30}));
                Frames(hold - hold / 2);
            } else {
                Frames(hold);
            }
            Emit("touch " + finger + " ended" + At(at));
        } else {
            Emit("mouse down right" + At(at));
            Frames(Int(1, 4));
            Emit("mouse up right" + At(at));
        }
        Frames(Int(1, 3));
        View now = Look();
        std::vector<const char*> shown;
        for (const char* name : kThingTools)
            if ((!item || std::string(item) == name) && now.Shown(name)) shown.push_back(name);
        if (shown.empty()) {
            ++absent_[item ? item : "a menu on a thing"];
            return false;
        }
        return PressTool(shown[static_cast<size_t>(Int(0, static_cast<int>(shown.size()) - 1))]);
    }

    // Every tool once or more, in an order that puts each to use: time
    // stopped and stepped, slowed through its scales and back, the time
    // keys, a thing frozen, thawed, copied and deleted through its menu,
    // undone, the yard kept, changed and loaded back, and that undone.
    void ToolRound() {
        if (PressTool("Pause")) {
            Frames(Int(2, 10));
            for (int k = Int(1, 3); k > 0 && alive_; --k) {
                PressTool("StepFrame");
                Frames(Int(1, 4));
            }
            PressTool("Pause");
        }
        for (int k = 0; k < 3 && alive_; ++k) {
            PressTool("SlowMotion");
            Frames(Int(10, 40));
        }
        for (const char* key : kTimeKeys) TapKey(key);
        TapKey("P");
        for (const char* item : kThingTools) {
            WaitOutCard();
            ThingMenu(Look(), item);
            Frames(Int(1, 10));
        }
        PressTool("Undo");
        Frames(Int(1, 5));
        PressTool("SaveYard");
        Frames(Int(5, 20));
        Fling(Look());
        PressTool("LoadYard");
        Frames(Int(5, 20));
        PressTool("Undo");
        Frames(Int(5, 20));
    }

    // A tool pressed at random, as a player tries them: most often while
    // the game plays, and while it is paused a step or the pause ended.
    void Tool(const View& v) {
        if (v.paused) {
            if (Chance(0.5)) PressTool("StepFrame", false);
            if (Chance(0.4)) {
                if (Chance(0.5))
                    TapKey("P");
                else
                    PressTool("Pause", false);
            }
            if (Chance(0.3)) TapKey("Period");
            return;
        }
        switch (Int(0, 5)) {
            case 0:
                PressTool(kTimeTools[Int(0, 2)], false);
                break;
            case 1:
                PressTool(kYardTools[Int(0, 2)], false);
                break;
            case 2:
            case 3:
                ThingMenu(v);
                break;
            case 4:
                TapKey(kTimeKeys[Int(0, 1)]);
                break;
            case 5:  // a right click anywhere: on the ground or a wall it opens nothing
                Emit("mouse down right" + At(Anywhere()));
                Frames(Int(1, 3));
                Emit("mouse up right" + At(Anywhere()));
                Frames(1);
                break;
        }
        Frames(Int(1, 10));
    }

    // One press of a shown control: through the pointer, or as a `button`
    // line where its name finds it. A sure press is one that clicks: never
    // cancelled, never the right button, never under the video card.
    void Press(const View& v, const Rect& r, bool sure = false) {
        if (sure) WaitOutCard();
        if (Chance(0.3) && Unique(v, r.name)) {
            Emit("button " + r.name);
        } else if (sure) {
            Pointer p = Hand();
            Vec2 at = Inside(r);
            Down(p, at);
            Frames(Int(1, 4));
            Up(p, at, false);
            Frames(Int(1, 3));
        } else {
            Tap(Inside(r));
        }
    }

    void PressButton(const View& first, bool burst) {
        const Rect* chosen = PickControl(first, true);
        if (!chosen) return Tap(Anywhere());
        const std::string path = chosen->path;
        int times = burst ? Int(2, 12) : 1;
        for (int k = 0; k < times && alive_; ++k) {
            // A press may have hidden it, or a scene change taken it away.
            View now = k == 0 ? first : Look();
            const Rect* r = Shown(now, path);
            if (!r) break;
            // The `button` command finds the first active object of the
            // name: this one, unless another shown object shares its name.
            Press(now, *r);
            if (burst) Frames(Int(1, 10));
        }
    }

    bool Unique(const View& v, const std::string& name) {
        int n = 0;
        for (const Rect& r : v.buttons) n += r.name == name;
        return n == 1;
    }

    // Everything the spawn menu offers, read from the dump: the menu
    // opened, each category tab pressed in turn, and each spawn button shown
    // on it pressed two or three times (the figure one past the limit), then
    // the menu closed. `share` is the chance that a tab is visited at all.
    void SpawnRound(const View& v, double share) {
        const Rect* open = v.Shown(kMenuOpen);
        if (!open) return;
        Press(v, *open, true);
        View now = Look();
        const Rect* close = now.Shown(kMenuClose);
        if (!close) return;
        const std::string panel = close->path.substr(0, close->path.rfind('/') + 1);
        auto inPanel = [&](const Rect& r, bool deeper) {
            return r.path.compare(0, panel.size(), panel) == 0 &&
                   (r.path.find('/', panel.size()) != std::string::npos) == deeper;
        };
        std::vector<std::string> tabs;
        for (const Rect& r : now.buttons)
            if (inPanel(r, false) && r.name != kMenuClose) tabs.push_back(r.path);
        for (const std::string& tab : tabs) {
            if (!alive_) return;
            if (!Chance(share)) continue;
            const Rect* t = Shown(now, tab);
            if (!t) return;  // the menu went (a scene change, a press that missed)
            Press(now, *t, true);
            now = Look();
            std::vector<std::string> items;
            for (const Rect& r : now.buttons)
                if (r.active && inPanel(r, true)) items.push_back(r.path);
            for (const std::string& item : items) {
                const Rect* r = Shown(now, item);
                if (!r) break;
                const std::string name = r->name;
                int times = name == kFigure ? UIStuff::kRagdollLimit + 1 : Int(2, 3);
                for (int k = 0; k < times && alive_; ++k) {
                    r = Shown(now, item);
                    if (!r) break;
                    Press(now, *r, true);
                    ++spawns_;
                    Frames(Int(0, 3));
                    now = Look();
                }
            }
        }
        if (const Rect* c = now.Shown(kMenuClose)) Press(now, *c, true);
        Frames(Int(1, 20));
    }

    // Each time the run comes into the sandbox: past its curtain, every
    // thing spawned (the first time; most of them after), thrown about, a
    // gun aimed, the view zoomed, everything cleared and spawned again.
    void Tour(double share) {
        Frames(40);
        SpawnRound(Look(), share);
        Frames(Int(20, 60));
        WaitOutCard();
        for (int k = 0; k < 3 && alive_; ++k) Fling(Look());
        WaitOutCard();
        Aim(Look());
        Wheel();
        WaitOutCard();
        Aim(Look());
        WaitOutCard();
        ToolRound();
        WaitOutCard();
        View now = Look();
        if (const Rect* c = now.Shown(kClear)) Press(now, *c, true);
        Frames(Int(5, 20));
        SpawnRound(Look(), 0.7);
        Frames(Int(20, 60));
        Aim(Look());
        Fling(Look());
    }

    void Step(const View& v) {
        // Weights, in the order of the cases below.
        static const std::vector<double> weights = {10, 24, 3, 18, 6, 6, 6, 3, 5, 2,
                                                    3,  12, 3, 1,  1, 4, 5, 4, 6, 2, 6};
        // Paused, most steps go to the time tools, so a pause does not
        // take the rest of the run.
        if (v.paused && Chance(0.5)) return Tool(v);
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
                                                     Int(0, static_cast<int>(v.bodies.size()) - 1))]
                                            .at);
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
                Emit("dump mid.json");
                break;
            case 14:
                // A picture costs a whole drawing: small screens only.
                if (W() * H() <= 1280 * 720) Emit("screenshot mid.png");
                break;
            case 15:
                Keys();
                break;
            case 16:
                if (!v.sticks.empty())
                    Stick(v.sticks[static_cast<size_t>(
                        Int(0, static_cast<int>(v.sticks.size()) - 1))]);
                else
                    Drag(v.bodies.empty() ? Anywhere() : v.bodies.front().at);
                break;
            case 17:
                Fling(v);
                break;
            case 18:
                Aim(v);
                break;
            case 19:  // a part of the menu again: more of some things
                SpawnRound(v, 0.4);
                break;
            case 20:
                Tool(v);
                break;
        }
    }

    Engine& engine_;
    Runner& runner_;
    bool android_;
    std::mt19937_64 rng_;
    std::ofstream& out_;
    Settings settings_;
    int lineNo_ = 1;  // the script file's last line: the first is its heading
    bool alive_ = true;
    std::string scene_;  // the scene of the last look
    int tours_ = 0;
    double arrival_ = 0;  // the game time the run came into the scene
    long long nextDump_;
    int dumps_ = 0, spawns_ = 0, aims_ = 0, flings_ = 0, multis_ = 0, thingMenus_ = 0;
    std::map<std::string, int> toolPresses_;  // by name: presses made
    std::map<std::string, int> absent_;       // by name: presses skipped, the control not there
    std::string nonFinite_;
    std::map<std::string, size_t> peaks_;  // scene: the most objects seen in it
};

// Where two dumps first part: the object (by its path) and the field, with
// both values; empty when they are equal.
std::string FirstDifference(const Json& a, const Json& b, const std::string& where) {
    if (a == b) return "";
    if (a.is_object() && b.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (!b.contains(it.key())) return where + "." + it.key() + " only in the first";
            std::string d = FirstDifference(*it, b[it.key()], where + "." + it.key());
            if (!d.empty()) return d;
        }
        for (auto it = b.begin(); it != b.end(); ++it)
            if (!a.contains(it.key())) return where + "." + it.key() + " only in the second";
    } else if (a.is_array() && b.is_array()) {
        for (size_t k = 0; k < std::min(a.size(), b.size()); ++k) {
            // An object of the dump is named by its path.
            std::string at = a[k].is_object() && a[k].contains("path")
                                 ? where + "[" + a[k]["path"].dump() + "]"
                                 : where + "[" + std::to_string(k) + "]";
            std::string d = FirstDifference(a[k], b[k], at);
            if (!d.empty()) return d;
        }
        return where + ": " + std::to_string(a.size()) + " against " + std::to_string(b.size()) +
               " entries";
    }
    return where + ": " + a.dump() + " against " + b.dump();
}

// `--diff A B`: 0 when the two dumps are equal, 1 with their first
// difference on stdout, 2 when one cannot be read.
int Diff(const std::string& pathA, const std::string& pathB) {
    Json a, b;
    try {
        a = Json::parse(std::ifstream(pathA, std::ios::binary));
        b = Json::parse(std::ifstream(pathB, std::ios::binary));
    } catch (const std::exception& e) {
        std::printf("cannot read %s or %s as a dump\n", Printable(pathA).c_str(),
                    Printable(pathB).c_str());
        return 2;
    }
    std::string d = FirstDifference(a, b, "");
    if (d.empty()) return 0;
    std::printf("%s\n", Printable(d).c_str());
    return 1;
}

// Every value inside `j` (itself included), for a mutation to pick from.
void Values(Json& j, std::vector<Json*>& out) {
    out.push_back(&j);
    if (j.is_object() || j.is_array())
        for (Json& child : j) Values(child, out);
}

// `--mutate-yard FILE --seed N --out DIR`: damaged copies of a yard file,
// one of each kind, DIR/yard-KIND.json: cut short, bytes flipped, numbers
// made huge, values of the wrong type, fields gone, fields unknown, a row
// that no longer exists, a newer version, nesting too deep, nesting deep
// but allowed. Each must load and play or stop the run with one line.
int MutateYard(const std::string& from, uint64_t seed, const std::string& outDir) {
    std::ifstream in(from, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Json yard = Json::parse(text, nullptr, false);
    if (text.empty() || yard.is_discarded() || !yard.is_object()) {
        std::fprintf(stderr, "flopyard_fuzz: %s is no yard to mutate\n", Printable(from).c_str());
        return 2;
    }
    std::filesystem::create_directories(outDir);
    std::mt19937_64 rng(seed * 0x9E3779B97F4A7C15ull + 11);
    auto Int = [&](size_t a, size_t b) { return std::uniform_int_distribution<size_t>(a, b)(rng); };
    auto write = [&](const std::string& kind, const std::string& bytes) {
        std::ofstream(outDir + "/yard-" + kind + ".json", std::ios::binary) << bytes;
    };
    // Some values of a copy changed by `change`, each picked at random.
    auto mutated = [&](int count, const std::function<void(Json&)>& change) {
        Json copy = yard;
        for (int k = 0; k < count; ++k) {
            std::vector<Json*> values;
            Values(copy, values);
            if (values.size() < 2) break;  // nothing inside the yard to change
            change(*values[Int(1, values.size() - 1)]);
        }
        return copy.dump();
    };
    write("cut", text.substr(0, Int(0, text.size() - 1)));
    std::string flipped = text;
    for (size_t k = 0, n = Int(1, 8); k < n; ++k)
        flipped[Int(0, flipped.size() - 1)] ^= static_cast<char>(1u << Int(0, 7));
    write("flipped", flipped);
    static const double huge[] = {1e308, -1e308, 3.5e38, -3.5e38, 1e19, 9.2e18, 1e-320};
    write("huge", mutated(12, [&](Json& v) {
              if (v.is_number() || Int(0, 2) == 0) v = huge[Int(0, std::size(huge) - 1)];
          }));
    // Large, but inside what a yard file may hold: they reach the game.
    static const double large[] = {1e9, -1e9, 3e8, -5e6, 1e5, -1e4, 0, -1};
    write("large", mutated(12, [&](Json& v) {
              if (v.is_number() || Int(0, 3) == 0) v = large[Int(0, std::size(large) - 1)];
          }));
    write("huge-int", mutated(12, [&](Json& v) {
              if (v.is_number() || Int(0, 2) == 0)
                  v = Int(0, 1) ? Json(std::numeric_limits<long long>::min())
                                : Json(std::numeric_limits<unsigned long long>::max());
          }));
    // Text the reader refuses as it reads it: a number past a double.
    std::string overflow = yard.dump();
    if (size_t at = overflow.find(':'); at != std::string::npos) overflow.insert(at + 1, "1e999,\"x\":");
    write("overflow", overflow);
    write("types", mutated(8, [&](Json& v) {
              static const Json others[] = {"text", Json::array(), Json::object(), nullptr, true,
                                            -1, 0.5, Json::array({1, "a"})};
              v = others[Int(0, std::size(others) - 1)];
          }));
    write("gone", mutated(6, [&](Json& v) {
              if (v.is_object() && !v.empty()) v.erase(std::next(v.begin(), static_cast<long>(Int(0, v.size() - 1))));
              else if (v.is_array() && !v.empty()) v.erase(v.begin() + static_cast<long>(Int(0, v.size() - 1)));
          }));
    write("unknown", mutated(10, [&](Json& v) {
              if (v.is_object()) v["unknownField" + std::to_string(Int(0, 99))] = Json::array({1, {{"a", 2}}});
          }));
    {
        Json copy = yard;
        if (copy.contains("things") && copy["things"].is_array())
            for (Json& t : copy["things"])
                if (t.is_object() && Int(0, 1)) t["row"] = "NoSuchThing";
        write("row", copy.dump());
    }
    {
        Json copy = yard;
        copy["version"] = copy.value("version", 1) + 1;
        write("newer", copy.dump());
    }
    auto nested = [&](size_t depth) {
        Json copy = yard;
        std::string deep(depth, '[');
        deep += std::string(depth, ']');
        std::string out = copy.dump();
        out.insert(1, "\"deep\":" + deep + ",");
        return out;
    };
    write("deep", nested(100000));
    write("deep-allowed", nested(50));
    write("empty", "");
    write("array", "[" + text + "]");
    return 0;
}

int Usage() {
    std::fputs(
        "usage: flopyard_fuzz --scene NAME --platform desktop|android --seed N --frames N "
        "--out DIR\n"
        "                     [--dump-every N] [--no-multi] [--yard FILE]\n"
        "       flopyard_fuzz --mutate-yard YARD --seed N --out DIR\n"
        "       flopyard_fuzz --scenes\n"
        "       flopyard_fuzz --diff DUMP DUMP\n",
        stderr);
    return 2;
}

}  // namespace
}  // namespace fy

int main(int argc, char** argv) {
    using namespace fy;
    RegisterAllScenes();
    std::string scene, platformName = "desktop", outDir, yard, mutate;
    long long seed = -1, frames = -1;
    Fuzzer::Settings settings;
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
        } else if (a == "--dump-every") {
            if (!ParseInt(next(), settings.dumpEvery) || settings.dumpEvery < 0) return Usage();
        } else if (a == "--yard") {
            yard = next();
        } else if (a == "--mutate-yard") {
            mutate = next();
        } else if (a == "--no-multi") {
            settings.multi = false;
        } else if (a == "--diff" && k + 2 < argc) {
            return Diff(argv[k + 1], argv[k + 2]);
        } else {
            return Usage();
        }
    }
    if (!mutate.empty()) {
        if (seed < 0 || outDir.empty()) return Usage();
        return MutateYard(mutate, static_cast<uint64_t>(seed), outDir);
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
    // As the binary is given it: a yard file, relative to where it runs.
    options.yard = yard;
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
        engine.app().saveFile = SaveFileFor(options, app);
        if (app.prepare) app.prepare(engine);
        engine.LoadSceneNow(scene);
        Fuzzer fuzzer(engine, runner, options.platform, static_cast<uint64_t>(seed), script,
                      settings);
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
