// How many of six figures end on their feet: the sandbox scene, headless as
// the command line runs it, six ragdolls spawned from the menu at the one
// spawn point, a given number of frames apart, then left alone for 6 s.
// Swept over both screen shapes, both facings, several spawn intervals and
// a few seeds; a seed other than 0 also shifts each press by up to 3 frames
// either way, as a player's presses never fall exactly in step. A figure
// stands when its chest is within 15 degrees of upright and its head is
// more than 0.5 units above its hips.
//
// Per row: the standing count of each seed and their median; the figures
// whose sensor is on the ground; the fastest part at the end (jitter, in
// units/s); figures with a part faster than 1 unit/s in the last 2 s
// (restless: still tumbling, or twitching in a tangle); figures with a part
// outside the yard (thrown out); and figures that stood on their feet, sensor
// on the ground, within 3 s of appearing.
//
//   build/bench/standing_sweep            the whole sweep
//   build/bench/standing_sweep 1280x720   one screen shape
//   build/bench/standing_sweep -v ...     and each run's figures, a letter
//                                         each (see Letter), ~ for restless
//   build/bench/standing_sweep -s 10 ...  seeds 0..9 instead of 0..4
//   SWEEP_DETAIL=1 ... -v                 and each figure's pose at the end
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/script/script.h"
#include "platform/core/engine_all.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/runtime/modules.h"
#include "platform/runtime/runner.h"
#include "sandbox/ragdoll/balance.h"
#include "sandbox/ragdoll/ground_check.h"
#include "sandbox/spawn/ui_stuff.h"
#include "scenes/register.h"
#include "support/game_config.h"

namespace fy {
namespace {

constexpr int kFigures = 6;
constexpr float kSettle = 6;        // s left alone after the last press
constexpr float kStandBy = 3;       // s after its press a figure must be up by
constexpr float kLate = 2;          // s: the end of the run, when everything should be at rest
constexpr float kRestless = 1;      // units/s: a part faster than this late in the run
constexpr float kYardHalf = 10.4f;  // inner faces of the walls

struct Screen {
    int w, h;
};

struct Outcome {
    int standing = 0, onGround = 0, thrown = 0;
    int restless = 0;  // figures with a part faster than kRestless in the last kLate s
    float fastest = 0;
    int upInTime = 0;  // figures on their feet within kStandBy of appearing
    int warnings = 0;
};

Transform* Child(GameObject& root, const char* name) {
    for (Transform* t : root.transform().Children())
        if (t->gameObject().name == name) return t;
    return nullptr;
}

bool Standing(GameObject& root) {
    const float tilt = std::fabs(std::remainder(root.transform().Rotation(), 360.f));
    Transform* head = Child(root, "Head");
    Transform* hips = Child(root, "Hips");
    if (!head || !hips) return false;
    return tilt < 15 && head->Position().y - hips->Position().y > 0.5f;
}

struct Game {
    MemoryLogSink log;
    Options options;
    std::unique_ptr<Engine> e;

    Game(Screen s, uint64_t seed) {
        options.headless = true;
        options.width = s.w;
        options.height = s.h;
        EngineConfig config = test::GameConfig();
        config.width = s.w;
        config.height = s.h;
        config.seed = seed;
        e = std::make_unique<Engine>(config);
        InstallModules(*e, options);
        e->LoadSceneNow("SampleScene");
    }
    void Play(const std::string& text) {
        Script script;
        std::string error;
        if (!ParseScript(text, "sweep.script", script, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
        Runner runner(*e, options);
        runner.SetScript(std::move(script));
        runner.Run();
    }
    std::vector<GameObject*> Figures() {
        std::vector<GameObject*> out;
        GameObject* ui = e->scene()->Find("UIStuff");
        Transform* trash = ui ? ui->GetComponent<UIStuff>()->Trash.get() : nullptr;
        if (!trash) return out;
        for (Transform* t : trash->Children())
            if (t->gameObject().GetComponent<Balance>()) out.push_back(&t->gameObject());
        return out;
    }
};

struct Lcg {
    uint32_t s;
    explicit Lcg(uint32_t seed) : s(seed * 2654435761u + 12345u) {}
    int Next(int lo, int hi) {
        s = s * 1664525u + 1013904223u;
        return lo + static_cast<int>((s >> 8) % static_cast<uint32_t>(hi - lo + 1));
    }
};

bool g_verbose = false;

// One letter a figure: S standing, s standing with its sensor off the
// ground, L lying on the ground (no part above 1 unit), O over others (limp
// on a figure), U up but bent (tilted or head low, sensor on the ground).
char Letter(GameObject& f) {
    const bool ground = f.GetComponentsInChildren<GroundCheck>().at(0)->iamongroundmf;
    if (Standing(f)) return ground ? 'S' : 's';
    float top = 0;
    for (Rigidbody2D* b : f.GetComponentsInChildren<Rigidbody2D>())
        top = std::max(top, b->position().y);
    if (ground) return 'U';
    return top < 1 ? 'L' : 'O';
}

// Watches the figures under the container every frame: when each first
// stands on its feet with its sensor on the ground, in seconds after it
// appeared.
class StandWatch : public Behaviour {
public:
    FY_COMPONENT(StandWatch)
    Transform* trash = nullptr;
    float lateFrom = 1e9f;  // s of game time: the last seconds of the run begin
    std::vector<float> born, up;
    std::vector<float> lateFastest;  // units/s, the fastest part since lateFrom

    void Update() override {
        size_t k = 0;
        for (Transform* t : trash->Children()) {
            GameObject& f = t->gameObject();
            if (!f.GetComponent<Balance>()) continue;
            if (k >= born.size()) {
                born.push_back(engine().time());
                up.push_back(-1);
                lateFastest.push_back(0);
            }
            if (engine().time() >= lateFrom)
                for (Rigidbody2D* b : f.GetComponentsInChildren<Rigidbody2D>())
                    lateFastest[k] = std::max(lateFastest[k], b->velocity().Magnitude());
            if (up[k] < 0 && Standing(f) &&
                f.GetComponentsInChildren<GroundCheck>().at(0)->iamongroundmf)
                up[k] = engine().time() - born[k];
            ++k;
        }
    }
};

// The presses as a player's script: the menu opened once the curtain takes
// presses, the facing toggled when asked, then six presses.
// `frames` counts the frames it runs.
std::string PressScript(bool facingRight, int interval, uint32_t seed, int& frames) {
    std::string s = "frames 36\nbutton MenuPanelOpen\n";
    frames = 38;
    if (facingRight) {
        s += "button Rechanger\n";
        frames += 2;
    }
    Lcg lcg(seed);
    for (int k = 0; k < kFigures; ++k) {
        // `button` takes two frames; the rest of the interval follows it.
        const int gap = std::max(interval - 2 + (seed ? lcg.Next(-3, 3) : 0), 1);
        s += "button BananaHuman\nframes " + std::to_string(gap) + "\n";
        frames += 2 + gap;
    }
    s += "frames " + std::to_string(static_cast<int>(kSettle * 60)) + "\n";
    frames += static_cast<int>(kSettle * 60);
    return s;
}

Outcome Run(Screen screen, bool facingRight, int interval, uint32_t seed) {
    Game g(screen, seed + 1);
    GameObject* ui = g.e->scene()->Find("UIStuff");
    StandWatch& watch = g.e->scene()->CreateObject("StandWatch").AddComponent<StandWatch>();
    watch.trash = ui->GetComponent<UIStuff>()->Trash.get();
    int frames = 0;
    const std::string script = PressScript(facingRight, interval, seed, frames);
    watch.lateFrom = g.e->time() + static_cast<float>(frames) / 60.f - kLate;
    g.Play(script);
    Outcome o;
    for (float v : watch.lateFastest) o.restless += v > kRestless;
    std::vector<float> up = watch.up;
    up.resize(kFigures, -1);
    std::vector<GameObject*> figs = g.Figures();
    if (static_cast<int>(figs.size()) != kFigures) {
        std::fprintf(stderr, "expected %d figures, found %zu\n", kFigures, figs.size());
        std::exit(1);
    }
    for (GameObject* f : figs) {
        o.standing += Standing(*f);
        o.onGround += f->GetComponentsInChildren<GroundCheck>().at(0)->iamongroundmf;
        bool out = false;
        for (Rigidbody2D* b : f->GetComponentsInChildren<Rigidbody2D>()) {
            o.fastest = std::max(o.fastest, b->velocity().Magnitude());
            const Vec2 p = b->position();
            out = out || std::fabs(p.x) > kYardHalf || p.y < 0 || p.y > 3.5f;
        }
        o.thrown += out;
    }
    if (g_verbose) {
        std::string letters;
        std::string moving;
        for (size_t k = 0; k < figs.size(); ++k) {
            letters += Letter(*figs[k]);
            moving += k < watch.lateFastest.size() && watch.lateFastest[k] > kRestless ? '~' : '.';
        }
        std::printf("  %dx%d %s gap %d seed %u: %s %s\n", screen.w, screen.h,
                    facingRight ? "right" : "left", interval, seed, letters.c_str(),
                    moving.c_str());
        if (std::getenv("SWEEP_DETAIL"))
            for (GameObject* f : figs) {
                Transform* head = Child(*f, "Head");
                Transform* hips = Child(*f, "Hips");
                Transform* shin = Child(*f, "ShinFront");
                float fast = 0;
                for (Rigidbody2D* b : f->GetComponentsInChildren<Rigidbody2D>())
                    fast = std::max(fast, b->velocity().Magnitude());
                std::printf(
                    "    %c tilt %.1f head-hips %.2f head-shin %.2f x %.2f hipsy %.2f fast %.2f\n",
                    Letter(*f),
                    static_cast<double>(std::remainder(f->transform().Rotation(), 360.f)),
                    static_cast<double>(head->Position().y - hips->Position().y),
                    static_cast<double>(head->Position().y - shin->Position().y),
                    static_cast<double>(f->transform().Position().x),
                    static_cast<double>(hips->Position().y), static_cast<double>(fast));
            }
    }
    for (float t : up) o.upInTime += t >= 0 && t <= kStandBy;
    o.warnings = g.log.CountLevel(LogLevel::Warning) + g.log.CountLevel(LogLevel::Error);
    return o;
}

}  // namespace
}  // namespace fy

int main(int argc, char** argv) {
    using namespace fy;
    RegisterAllScenes();
    std::vector<Screen> screens = {{1280, 720}, {720, 1280}};
    int seedCount = 5;
    while (argc > 1 && argv[1][0] == '-') {
        if (std::strcmp(argv[1], "-v") == 0) {
            g_verbose = true;
        } else if (std::strcmp(argv[1], "-s") == 0 && argc > 2) {
            seedCount = std::max(std::atoi(argv[2]), 1);
            --argc;
            ++argv;
        } else {
            std::fprintf(stderr, "usage: standing_sweep [-v] [-s SEEDS] [WxH]\n");
            return 2;
        }
        --argc;
        ++argv;
    }
    if (argc > 1) {
        Screen s{};
        if (std::sscanf(argv[1], "%dx%d", &s.w, &s.h) != 2) {
            std::fprintf(stderr, "usage: standing_sweep [-v] [-s SEEDS] [WxH]\n");
            return 2;
        }
        screens = {s};
    }
    const int intervals[] = {60, 40, 30, 20};  // frames of 1/60 s between presses
    std::vector<uint32_t> seeds;
    for (int k = 0; k < seedCount; ++k) seeds.push_back(static_cast<uint32_t>(k));
    int total = 0, runs = 0, allSix = 0, totalRestless = 0;
    std::printf("%-9s %-5s %4s | %-14s %3s | %6s %6s %6s %6s %6s %5s\n", "screen", "face", "gap",
                "standing", "med", "ground", "fast", "restl", "thrown", "up<3s", "warn");
    for (Screen s : screens) {
        for (bool right : {false, true}) {
            for (int interval : intervals) {
                std::vector<int> counts;
                int ground = 0, thrown = 0, warnings = 0, restless = 0;
                float fastest = 0;
                int upInTime = 0;
                std::string list;
                for (uint32_t seed : seeds) {
                    Outcome o = Run(s, right, interval, seed);
                    counts.push_back(o.standing);
                    list += std::to_string(o.standing);
                    ground += o.onGround;
                    thrown += o.thrown;
                    restless += o.restless;
                    totalRestless += o.restless;
                    warnings += o.warnings;
                    fastest = std::max(fastest, o.fastest);
                    upInTime += o.upInTime;
                    total += o.standing;
                    allSix += o.standing == kFigures;
                    ++runs;
                }
                std::vector<int> sorted = counts;
                std::sort(sorted.begin(), sorted.end());
                std::printf("%4dx%-4d %-5s %4d | %-14s %3d | %6d %6.2f %6d %6d %6d %5d\n", s.w, s.h,
                            right ? "right" : "left", interval, list.c_str(),
                            sorted[sorted.size() / 2], ground, static_cast<double>(fastest),
                            restless, thrown, upInTime, warnings);
                std::fflush(stdout);
            }
        }
    }
    std::printf(
        "standing: %d of %d figures in %d runs (%.2f a run); all six in %d runs; restless %d\n",
        total, runs * kFigures, runs, static_cast<double>(total) / runs, allSix, totalRestless);
    return 0;
}
