// Handling benchmarks: one frame of a full sandbox (one of everything,
// settled) with the plank held and swung round by the mouse.
//
//   BM_HeldBodyFrame   against the same frame with the drag and camera
//                      controllers switched off and the anchor moved to the
//                      pointer in the frame's update by a stand-in, as the
//                      controller's hold moves it. Both engines run side by
//                      side, frame for frame; `ratio` is the mean frame with
//                      the controllers over the mean frame without. The
//                      yards are chaotic (the gun fires, the figure falls,
//                      and a pick made through the screen lands a hair from
//                      one made in world units), so they part after a few
//                      hundred frames: the run is made of short rounds that
//                      build both afresh, and the contact counts say how
//                      alike they stayed.
//   BM_HeldBodyShare   the controllers' own calls (their log lines
//                      included), timed by the engine's call profile, as a
//                      share of the frame they run in: what they add.
//
// Drawn as the headless command line draws (the draw list every frame, no
// pixels).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "platform/core/call_profile.h"
#include "platform/core/engine_all.h"
#include "platform/physics/physics.h"
#include "platform/runtime/modules.h"
#include "platform/runtime/runner.h"
#include "platform/view/renderer.h"
#include "sandbox/handling/drag_player.h"
#include "sandbox/handling/zoom_pan.h"
#include "sandbox/spawn/ui_stuff.h"
#include "scenes/register.h"
#include "support/game_config.h"

namespace fy {
namespace {

using Clock = std::chrono::steady_clock;

// Takes every line and keeps none, as a run without --log does.
struct DiscardSink : LogSink {
    uint64_t lines = 0;
    DiscardSink() { Log::AddSink(this); }
    ~DiscardSink() override { Log::RemoveSink(this); }
    void Write(LogLevel, std::string_view) override { ++lines; }
};

// The anchor moved to the pointer in the frame's update, as the drag
// controller's hold moves it, for the side without the controllers.
class AnchorFollower : public Behaviour {
public:
    FY_COMPONENT(AnchorFollower)
    Transform* anchor = nullptr;
    void Update() override {
        const Vec2 p = engine().input().mousePosition;
        if (Camera* cam = Camera::Main(scene()))
            anchor->SetPosition(cam->ScreenToWorldPoint({p.x, p.y, 0}));
    }
};

const char* const kActions[] = {"BananaHuman", "GunnoObj",   "CarBoi", "VanBoi",
                                "Woodd",       "Knofe",      "Table",  "BananaRealOne",
                                "MusicDropp",  "BasketBalll"};

struct Sandbox {
    std::unique_ptr<Engine> e;
    Ref<Rigidbody2D> plank;
    Vec2 centre;
    int frame = 0;
    bool controllers = true;

    explicit Sandbox(bool withControllers) : controllers(withControllers) {
        RegisterAllScenes();
        e = std::make_unique<Engine>(test::GameConfig());
        Options options;
        options.headless = true;
        InstallModules(*e, options);
        e->Get<Renderer>()->SetDrawOnDemand(true);
        e->LoadSceneNow("SampleScene");
        // The video offer would come up at 10 s and, as it covers the
        // screen, let go of the held body on one side only.
        e->scene()->Destroy(e->scene()->Find("AdsMan"));
        for (int k = 0; k < 60; ++k) e->Tick();
        UIStuff& ui = *e->scene()->Find("UIStuff")->GetComponent<UIStuff>();
        for (const char* a : kActions) {
            FindAction(ui, a)();
            for (int k = 0; k < 20; ++k) e->Tick();
        }
        for (int k = 0; k < 180; ++k) e->Tick();
        for (Transform* t : ui.Trash->Children())
            if (t->gameObject().name.rfind("Wood", 0) == 0)
                plank = t->gameObject().GetComponent<Rigidbody2D>();
        centre = plank->position() + Vec2{0, 3};
        Camera& cam = *Camera::Main(*e->scene());
        GameObject& hands = cam.gameObject();
        if (!controllers) {
            hands.GetComponent<DragPlayer>()->enabled = false;
            hands.GetComponent<ZoomPan>()->enabled = false;
            // The pick the controller makes: whatever the point test finds
            // first at the plank's middle, by that point.
            const RaycastHit2D hit = Physics2D::Raycast(plank->position(), {0, 0});
            WheelJoint2D& joint =
                *e->scene()->Find(DragPlayer::kAnchorName)->GetComponent<WheelJoint2D>();
            const Vec3 local = hit.rigidbody->transform().InverseTransformPoint(
                {plank->position().x, plank->position().y, 0});
            joint.SetConnectedBody(hit.rigidbody);
            joint.SetConnectedAnchor({local.x, local.y});
            joint.SetEnabled(true);
            hands.AddComponent<AnchorFollower>().anchor =
                &e->scene()->Find(DragPlayer::kAnchorName)->transform();
        }
        Press(true);
        e->Tick();
    }

    // The pointer on a circle of 3 units round the plank's start, a turn
    // every two seconds; the first frame presses on the plank.
    void Press(bool first) {
        InputSnapshot& in = e->input();
        Camera& cam = *Camera::Main(*e->scene());
        const float a = static_cast<float>(frame) * mathf::Pi / 60;
        const Vec2 at = first ? plank->position() : centre + Vec2{std::sin(a), -std::cos(a)} * 3;
        in.mousePosition = cam.WorldToScreenPoint({at.x, at.y, 0}).xy();
        in.buttonDown[kMouseLeft] = first;
        in.buttonHeld[kMouseLeft] = true;
    }

    double Frame() {
        Press(false);
        auto t0 = Clock::now();
        e->Tick();
        auto t1 = Clock::now();
        ++frame;
        return std::chrono::duration<double>(t1 - t0).count();
    }
};

// Both sides in one run, frame for frame, in rounds: each round builds both
// yards afresh from the same start and holds the plank for kRoundFrames,
// well before the yards part.
constexpr int kRoundFrames = 150;

void BM_HeldBodyFrame(benchmark::State& state) {
    DiscardSink sink;
    double withTotal = 0, withoutTotal = 0, contactsWith = 0, contactsWithout = 0;
    std::unique_ptr<Sandbox> keptWith, keptWithout;
    for (auto _ : state) {
        auto with = std::make_unique<Sandbox>(true);
        auto without = std::make_unique<Sandbox>(false);
        double round = 0;
        for (int k = 0; k < kRoundFrames; ++k) {
            const double a = with->Frame();
            const double b = without->Frame();
            withTotal += a;
            withoutTotal += b;
            round += a;
            contactsWith += with->e->Get<PhysicsWorld>()->LastContinuousStats().contacts;
            contactsWithout += without->e->Get<PhysicsWorld>()->LastContinuousStats().contacts;
        }
        state.SetIterationTime(round / kRoundFrames);
        keptWith = std::move(with);
        keptWithout = std::move(without);
    }
    Sandbox& with = *keptWith;
    Sandbox& without = *keptWithout;
    const double frames = static_cast<double>(state.iterations()) * kRoundFrames;
    // Alike yards have alike contact counts.
    state.counters["contacts_with"] = contactsWith / frames;
    state.counters["contacts_without"] = contactsWithout / frames;
    state.counters["with_us"] = 1e6 * withTotal / frames;
    state.counters["without_us"] = 1e6 * withoutTotal / frames;
    state.counters["ratio"] = withTotal / withoutTotal;
    // Both sides hold the same body.
    auto held = [](Sandbox& s) {
        return s.e->scene()->Find(DragPlayer::kAnchorName)->GetComponent<WheelJoint2D>();
    };
    state.counters["held"] = held(with)->IsActive() && held(without)->IsActive() &&
                                     held(with)->connectedBody()->gameObject().name ==
                                         held(without)->connectedBody()->gameObject().name
                                 ? 1
                                 : 0;
    state.SetLabel("with the controllers (time), against without (counters)");
}
BENCHMARK(BM_HeldBodyFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);

void BM_HeldBodyShare(benchmark::State& state) {
    DiscardSink sink;
    Sandbox with(true);
    CallProfile profile;
    with.e->profile = &profile;
    double frames = 0;
    for (auto _ : state) {
        const double a = with.Frame();
        frames += a;
        state.SetIterationTime(a);
    }
    with.e->profile = nullptr;
    const double n = static_cast<double>(state.iterations());
    const double controllers = profile.Of("DragPlayer").seconds + profile.Of("ZoomPan").seconds;
    state.counters["frame_us"] = 1e6 * frames / n;
    state.counters["controllers_us"] = 1e6 * controllers / n;
    state.counters["share_pct"] = 100 * controllers / frames;
    state.counters["held"] =
        with.e->scene()->Find(DragPlayer::kAnchorName)->GetComponent<WheelJoint2D>()->IsActive()
            ? 1
            : 0;
}
BENCHMARK(BM_HeldBodyShare)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
}  // namespace fy

BENCHMARK_MAIN();
