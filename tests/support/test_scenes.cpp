// Scenes for the engine's own tests and smoke runs: no game behaviour, just
// objects that exercise every engine moment, timers, sequences, cloning and
// delayed destruction, deterministically.
#include "support/test_scenes.h"

#include "platform/core/engine_all.h"

namespace fy {
namespace {

// Turns its object at a fixed rate and counts the engine moments it sees.
class Spinner : public Behaviour {
public:
    FY_COMPONENT(Spinner)
    float degreesPerSecond = 90;
    int frames = 0;
    int fixedSteps = 0;

    void Update() override {
        ++frames;
        transform().SetLocalRotation(transform().LocalRotation() +
                                     degreesPerSecond * engine().deltaTime());
    }
    void FixedUpdate() override { ++fixedSteps; }
    void Describe(Describer& d) override {
        d.Field("degreesPerSecond", degreesPerSecond);
        d.Field("frames", frames);
        d.Field("fixedSteps", fixedSteps);
    }
};

// Clones a template on a timer; each clone removes itself after a while.
class Spawner : public Behaviour {
public:
    FY_COMPONENT(Spawner)
    TemplateRef Thing;
    int spawned = 0;
    float lifetime = 3;

    void Awake() override { InvokeRepeating("Spawn", 1.0f, 2.0f); }
    void Spawn() {
        if (!Thing) return;
        ++spawned;
        Vec3 at = transform().Position() + Vec3{engine().random().Range(-2.f, 2.f), 0, 0};
        GameObject* g = scene().Instantiate(*Thing, at, 0, &transform());
        g->name += std::to_string(spawned);
        scene().Destroy(g, lifetime);
        LogLine(LogLevel::Info) << "Spawned " << g->name << " at " << at.x;
    }
    void Describe(Describer& d) override {
        d.Field("Thing", Thing);
        d.Field("spawned", spawned);
        d.Field("lifetime", lifetime);
        d.Action("Spawn", this, &Spawner::Spawn);
    }
};

// A timed sequence that walks its object along a path and logs each leg.
class Walker : public Behaviour {
public:
    FY_COMPONENT(Walker)
    int legs = 0;

    void Start() override { StartCoroutine(Walk()); }
    Sequence Walk() {
        for (;;) {
            co_await WaitSeconds{1.5f};
            ++legs;
            transform().SetPosition(transform().Position() + Vec3{1, 0, 0});
            LogLine(LogLevel::Info) << "Walker leg " << legs << " at " << engine().time();
            co_await NextFrame{};
        }
    }
    void Describe(Describer& d) override { d.Field("legs", legs); }
};

// Drops like a stone; enough motion to make the dump interesting.
class Faller : public Behaviour {
public:
    FY_COMPONENT(Faller)
    Vec2 velocity{0, 0};
    void FixedUpdate() override {
        velocity.y -= 9.81f * engine().deltaTime();
        Vec3 p = transform().LocalPosition();
        p += Vec3(velocity * engine().deltaTime());
        transform().SetLocalPosition(p);
    }
    void Describe(Describer& d) override { d.Field("velocity", velocity); }
};

// Sums what the input snapshot held each frame, so that a dump shows whether
// a replay fed the same input as the run it was recorded from.
class InputTally : public Behaviour {
public:
    FY_COMPONENT(InputTally)
    float wheel = 0;  // notches, summed over every frame
    int wheelFrames = 0;
    Vec2 mouse{};  // pixels, the last frame's
    int presses = 0, releases = 0, heldFrames = 0;
    int touchesBegan = 0, touchesEnded = 0, touchFrames = 0;
    Vec2 touchSum{};      // every touch's position, every frame, summed
    Vec2 moveSum{};       // every touch's movement since the frame before, summed
    float frameTime = 0;  // seconds, summed: the recorded frame times

    void Update() override {
        const InputSnapshot& in = engine().input();
        if (in.mouseScrollDelta.y != 0) ++wheelFrames;
        wheel += in.mouseScrollDelta.y;
        mouse = in.mousePosition;
        for (int b = 0; b < 3; ++b) {
            presses += in.buttonDown[b];
            releases += in.buttonUp[b];
            heldFrames += in.buttonHeld[b];
        }
        for (const Touch& t : in.touches) {
            touchesBegan += t.phase == TouchPhase::Began;
            touchesEnded += t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            touchSum += t.position;
            moveSum += t.deltaPosition;
        }
        touchFrames += !in.touches.empty();
        frameTime += engine().deltaTime();
    }
    void Describe(Describer& d) override {
        d.Field("wheel", wheel);
        d.Field("wheelFrames", wheelFrames);
        d.Field("mouse", mouse);
        d.Field("presses", presses);
        d.Field("releases", releases);
        d.Field("heldFrames", heldFrames);
        d.Field("touchesBegan", touchesBegan);
        d.Field("touchesEnded", touchesEnded);
        d.Field("touchFrames", touchFrames);
        d.Field("touchSum", touchSum);
        d.Field("moveSum", moveSum);
        d.Field("frameTime", frameTime);
    }
};

void BuildCoreTestScene(Scene& s) {
    GameObject& cam = s.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetLocalPosition({0, 0, -10});
    cam.AddComponent<Camera>().orthographicSize = 6;

    GameObject& spinner = s.CreateObject("Spinner");
    spinner.AddComponent<Spinner>();
    GameObject& arm = s.CreateObject("Arm", &spinner.transform());
    arm.transform().SetLocalPosition({2, 0, 0});
    arm.transform().SetLocalScale({-1, 1, 1});

    GameObject& spawner = s.CreateObject("Spawner");
    spawner.transform().SetLocalPosition({0, 3, 0});
    auto& sp = spawner.AddComponent<Spawner>();
    sp.Thing = MakeTemplate("Pebble", [](GameObject& root) { root.AddComponent<Faller>(); });

    GameObject& walker = s.CreateObject("Walker");
    walker.transform().SetLocalPosition({-5, -2, 0});
    walker.AddComponent<Walker>();

    s.CreateObject("Input").AddComponent<InputTally>();
}

}  // namespace

namespace test {
void RegisterTestScenes() {
    SceneRegistry::Register("CoreTest", BuildCoreTestScene);
}
}  // namespace test

}  // namespace fy
