// How a dragged figure feels in the sandbox, measured on the game as the
// command line runs it (1280x720, the default camera: 60 pixels a unit, 60
// frames a second). A figure is spawned from the menu and left to stand,
// then one of its parts is pressed and:
//
//   swing   swung round a circle of 3 units for a second at three speeds,
//           let go and left 4 s: how far past its hinge's limits the worst
//           limb is, the moment it is let go and at the end (degrees)
//   hold    carried sideways and then held still for 12 s: the swing of the figure about
//           the grab point and the bob of the grab point, their spread in
//           the last second of each of the first seconds, and the time from
//           which the swing stays within 10 degrees and the bob within 0.1
//           units of where they end
//   lag     carried across the yard at 600 pixels a second, then round a
//           circle at the same speed: the distance from the pointer to the
//           grab point (pixels), its largest and its mean once under way
//   fling   carried upward at 600 pixels a second and let go: the held
//           part's and the figure's speed three frames later, as a share of
//           the pointer's
//
//   build/bench/drag_feel [swing|hold|lag|fling]...   (all four without one)
//   FEEL_JOINT=8,1,1100,3 build/bench/drag_feel ...  other drag joint settings
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
#include "sandbox/handling/drag_player.h"
#include "sandbox/ragdoll/balance.h"
#include "sandbox/spawn/ui_stuff.h"
#include "scenes/register.h"
#include "support/game_config.h"

namespace fy {
namespace {

constexpr float kFps = 60;
constexpr float kPixelsPerUnit = 60;  // 720 pixels over a view 12 units tall

// Counts the faults; the per-step lines are not kept.
class FaultSink : public LogSink {
public:
    FaultSink() { Log::AddSink(this); }
    ~FaultSink() override { Log::RemoveSink(this); }
    void Write(LogLevel level, std::string_view line) override {
        if (level != LogLevel::Info && faults++ < 5)
            std::fprintf(stderr, "  log: %.*s\n", static_cast<int>(line.size()), line.data());
    }
    int faults = 0;
};

struct Game {
    FaultSink log;
    Options options;
    std::unique_ptr<Engine> e;
    std::unique_ptr<ScriptedInput> input;
    GameObject* figure = nullptr;

    Game() {
        options.headless = true;
        options.width = 1280;
        options.height = 720;
        EngineConfig config = test::GameConfig();
        config.width = options.width;
        config.height = options.height;
        e = std::make_unique<Engine>(config);
        InstallModules(*e, options);
        e->LoadSceneNow("SampleScene");
        // No video offer covers the screen in the middle of a measure.
        e->scene()->Destroy(e->scene()->Find("AdsMan"));
        // FEEL_JOINT=frequency,dampingRatio,maxForce,swingDamping tries
        // other settings of the drag joint.
        if (const char* v = std::getenv("FEEL_JOINT")) {
            WheelJoint2D& j = joint();
            std::sscanf(v, "%f,%f,%f,%f", &j.frequency, &j.dampingRatio, &j.maxForce,
                        &j.swingDamping);
        }
        input = std::make_unique<ScriptedInput>(e->app().platform);
        Frames(40);
        UIStuff* ui = e->scene()->Find("UIStuff")->GetComponent<UIStuff>();
        ui->BananaHuman();
        Frames(150);
        figure = &ui->Trash->Children().back()->gameObject();
    }
    void Frame() {
        input->BuildFrame(e->input());
        e->Tick();
        input->AdvanceFrame();
    }
    void Frames(int n) {
        for (int k = 0; k < n; ++k) Frame();
    }
    Camera& camera() { return *Camera::Main(*e->scene()); }
    Vec2 Px(Vec2 world) { return camera().WorldToScreenPoint({world.x, world.y, 0}).xy(); }
    WheelJoint2D& joint() {
        return *e->scene()->Find(DragPlayer::kAnchorName)->GetComponent<WheelJoint2D>();
    }
    Rigidbody2D& Part(const char* name) {
        for (Transform* t : figure->transform().Children())
            if (t->gameObject().name == name) return *t->gameObject().GetComponent<Rigidbody2D>();
        return *figure->GetComponent<Rigidbody2D>();
    }
    Vec2 GrabPoint() {
        Rigidbody2D* held = joint().connectedBody();
        Vec2 a = joint().connectedAnchor();
        return held->transform().TransformPoint({a.x, a.y, 0}).xy();
    }
    Vec2 CentreOfMass() {
        Vec2 sum{};
        float mass = 0;
        for (Rigidbody2D* b : figure->GetComponentsInChildren<Rigidbody2D>()) {
            sum = sum + b->worldCenterOfMass() * b->Mass();
            mass += b->Mass();
        }
        return sum * (1 / mass);
    }
    Vec2 Velocity() {
        Vec2 sum{};
        float mass = 0;
        for (Rigidbody2D* b : figure->GetComponentsInChildren<Rigidbody2D>()) {
            sum = sum + b->velocity() * b->Mass();
            mass += b->Mass();
        }
        return sum * (1 / mass);
    }
    // The worst limb's distance past its hinge's limits, degrees.
    float WorstWinding() {
        float worst = 0;
        for (HingeJoint2D* h : figure->GetComponentsInChildren<HingeJoint2D>()) {
            const float a = h->jointAngle();
            worst = std::max({worst, h->lowerAngle - a, a - h->upperAngle});
        }
        return worst;
    }
    // Presses the part at a point of it that no other part covers.
    bool Press(const char* name, Vec2& pointer) {
        Rigidbody2D& body = Part(name);
        for (float r = 0; r < 0.3f; r += 0.02f)
            for (int k = 0; k < 12; ++k) {
                const float a = static_cast<float>(k) * mathf::Pi / 6;
                const Vec2 p = body.worldCenterOfMass() + Vec2{std::cos(a), std::sin(a)} * r;
                if (Physics2D::Raycast(p, {0, 0}).rigidbody != &body) continue;
                pointer = p;
                input->MouseDown(kMouseLeft, Px(p));
                Frame();
                return joint().connectedBody() == &body;
            }
        return false;
    }
    void MoveTo(Vec2& pointer, Vec2 to, float speed) {
        const int frames =
            std::max(1, static_cast<int>(std::ceil(Distance(pointer, to) / speed * kFps)));
        const Vec2 from = pointer;
        for (int k = 1; k <= frames; ++k) {
            pointer = from + (to - from) * (static_cast<float>(k) / static_cast<float>(frames));
            input->MouseMove(Px(pointer));
            Frame();
        }
    }
    void Release(Vec2 pointer) {
        input->MouseUp(kMouseLeft, Px(pointer));
        Frame();
    }
};

const char* const kParts[] = {"Head",         "Chest",     "ForearmFront", "ForearmBack",
                              "UpperArmBack", "ShinFront", "ThighFront"};

void Swing() {
    std::printf("swing: round a circle of 3 units for 1 s, let go, 4 s later\n");
    std::printf("  %-14s %10s %12s %12s %12s\n", "part", "turns/s", "worst held", "let go",
                "4 s later");
    const float turnsPerSecond[] = {1, 2, 3};
    for (const char* part : kParts)
        for (float speed : turnsPerSecond) {
            Game g;
            Vec2 pointer;
            if (!g.Press(part, pointer)) {
                std::printf("  %-14s cannot be pressed\n", part);
                continue;
            }
            const Vec2 centre{0, 4.5f};
            const float radius = 3;
            g.MoveTo(pointer, centre + Vec2{0, -radius}, 6);
            float held = 0;
            const int frames = static_cast<int>(kFps);
            for (int f = 1; f <= frames; ++f) {
                const float a =
                    -mathf::Pi / 2 + 2 * mathf::Pi * speed * static_cast<float>(f) / kFps;
                pointer = centre + Vec2{std::cos(a), std::sin(a)} * radius;
                g.input->MouseMove(g.Px(pointer));
                g.Frame();
                held = std::max(held, g.WorstWinding());
            }
            g.Release(pointer);
            const float letGo = g.WorstWinding();
            g.Frames(static_cast<int>(4 * kFps));
            std::printf("  %-14s %10.0f %12.0f %12.0f %12.0f\n", part, speed, held, letGo,
                        g.WorstWinding());
        }
}

// The figure's hang about the grab point: degrees from straight below it.
float HangAngle(Game& g) {
    const Vec2 d = g.CentreOfMass() - g.GrabPoint();
    return std::atan2(d.x, -d.y) * mathf::Rad2Deg;
}

void Hold() {
    std::printf("hold: carried 8 units sideways at 600 px/s, then held still 12 s\n");
    std::printf("  %-14s %28s %28s %10s\n", "part", "swing spread, s 1/2/5/10 (deg)",
                "bob spread, s 1/2/5/10", "calm at");
    for (const char* part : kParts) {
        Game g;
        Vec2 pointer;
        if (!g.Press(part, pointer)) continue;
        g.MoveTo(pointer, {-4, 5}, 6);
        g.Frames(static_cast<int>(kFps));
        g.MoveTo(pointer, {4, 5}, 600 / kPixelsPerUnit);
        std::vector<float> swing, bob;
        for (int f = 0; f < static_cast<int>(12 * kFps); ++f) {
            g.Frame();
            swing.push_back(HangAngle(g));
            bob.push_back(g.GrabPoint().y - pointer.y);
        }
        const size_t n = swing.size();
        // Where they end: the mean of the last second.
        float swingEnd = 0, bobEnd = 0;
        for (size_t k = n - 60; k < n; ++k) {
            swingEnd += swing[k] / 60;
            bobEnd += bob[k] / 60;
        }
        size_t calm = 0;
        for (size_t k = 0; k < n; ++k)
            if (std::fabs(swing[k] - swingEnd) > 10 || std::fabs(bob[k] - bobEnd) > 0.1f)
                calm = k + 1;
        auto spread = [&](const std::vector<float>& v, int second) {
            float lo = 1e9f, hi = -1e9f;
            for (int k = (second - 1) * 60; k < second * 60; ++k) {
                lo = std::min(lo, v[static_cast<size_t>(k)]);
                hi = std::max(hi, v[static_cast<size_t>(k)]);
            }
            return hi - lo;
        };
        char a[64], b[64];
        std::snprintf(a, sizeof a, "%.0f / %.0f / %.0f / %.0f", spread(swing, 1), spread(swing, 2),
                      spread(swing, 5), spread(swing, 10));
        std::snprintf(b, sizeof b, "%.2f / %.2f / %.2f / %.2f", spread(bob, 1), spread(bob, 2),
                      spread(bob, 5), spread(bob, 10));
        std::printf("  %-14s %28s %28s %8.2f s%s\n", part, a, b, static_cast<float>(calm) / kFps,
                    calm >= n ? " (never)" : "");
    }
}

void Lag() {
    const float speed = 600 / kPixelsPerUnit;  // units/s
    std::printf("lag: pointer to grab point at 600 px/s (pixels)\n");
    std::printf("  %-14s %12s %12s %12s %12s\n", "part", "line, most", "line, mean", "circle, most",
                "circle, mean");
    for (const char* part : kParts) {
        Game g;
        Vec2 pointer;
        if (!g.Press(part, pointer)) continue;
        g.MoveTo(pointer, {-7, 5}, 6);
        g.Frames(static_cast<int>(2 * kFps));
        // Across the yard; the first fifth of a second is the start.
        const int frames = static_cast<int>(14 / speed * kFps);
        float most = 0, sum = 0;
        int counted = 0;
        for (int f = 1; f <= frames; ++f) {
            pointer = Vec2{-7, 5} + Vec2{14, 0} * (static_cast<float>(f) / frames);
            g.input->MouseMove(g.Px(pointer));
            g.Frame();
            const float d = Distance(g.Px(g.GrabPoint()), g.Px(pointer));
            most = std::max(most, d);
            if (f > kFps / 5) {
                sum += d;
                ++counted;
            }
        }
        const float lineMost = most, lineMean = sum / static_cast<float>(counted);
        // Round a circle of 3 units, twice; the first half turn is the start.
        g.MoveTo(pointer, {0, 4}, 6);
        g.Frames(static_cast<int>(2 * kFps));
        const Vec2 centre{0, 7};
        const float radius = 3;
        const int turn = static_cast<int>(2 * mathf::Pi * radius / speed * kFps);
        most = sum = 0;
        counted = 0;
        for (int f = 1; f <= 2 * turn; ++f) {
            const float a = -mathf::Pi / 2 + 2 * mathf::Pi * static_cast<float>(f) / turn;
            pointer = centre + Vec2{std::cos(a), std::sin(a)} * radius;
            g.input->MouseMove(g.Px(pointer));
            g.Frame();
            const float d = Distance(g.Px(g.GrabPoint()), g.Px(pointer));
            if (f > turn / 2) {
                most = std::max(most, d);
                sum += d;
                ++counted;
            }
        }
        std::printf("  %-14s %12.0f %12.0f %12.0f %12.0f\n", part, lineMost, lineMean, most,
                    sum / static_cast<float>(counted));
    }
}

void Fling() {
    const float speed = 600 / kPixelsPerUnit;
    std::printf("fling: let go moving up at 600 px/s; speed 3 frames later / pointer's\n");
    std::printf("  %-14s %12s %12s\n", "part", "held part", "figure");
    for (const char* part : kParts) {
        Game g;
        Vec2 pointer;
        if (!g.Press(part, pointer)) continue;
        g.MoveTo(pointer, {0, 3}, 6);
        g.Frames(static_cast<int>(2 * kFps));
        g.MoveTo(pointer, {0, 7}, speed);
        Rigidbody2D* held = g.joint().connectedBody();
        g.Release(pointer);
        g.Frames(3);
        std::printf("  %-14s %12.2f %12.2f\n", part, held->velocity().y / speed,
                    g.Velocity().y / speed);
    }
}

}  // namespace
}  // namespace fy

int main(int argc, char** argv) {
    fy::RegisterAllScenes();
    std::vector<std::string> what(argv + 1, argv + argc);
    if (what.empty()) what = {"swing", "hold", "lag", "fling"};
    for (const std::string& w : what) {
        if (w == "swing")
            fy::Swing();
        else if (w == "hold")
            fy::Hold();
        else if (w == "lag")
            fy::Lag();
        else if (w == "fling")
            fy::Fling();
        else {
            std::fprintf(stderr, "drag_feel: unknown measure \"%s\"\n", w.c_str());
            return 2;
        }
    }
    return 0;
}
