// The engine: one Tick() per frame, the current scene, time, random numbers,
// input, the application and the subsystems (physics, drawing, sound) that
// plug into the frame.
//
// Order of one frame:
//   1. input: the backend (or the script) has built this frame's snapshot
//      from its raw events through an InputPipeline;
//   2. start: components created since the last frame run Start;
//   3. fixed steps, while the accumulator holds a step (0.02 s): pending
//      starts, every FixedUpdate, then each subsystem's FixedStep (the
//      physics steps, delivers contacts and writes poses back); then the
//      share of a step left in the accumulator becomes the drawing poses'
//      blend (draw_poses.h);
//   4. the input stages, always in this order, whatever order the
//      subsystems were installed in: the views above the game (the
//      advertising card and banners) take the pointers that are theirs,
//      then the interface routes what is left to its controls; the game's
//      behaviours see the rest. Then subsystems' PreUpdate, every Update,
//      then timed sequences and repeating timers that are due;
//   5. every LateUpdate, then subsystems' LateUpdate (animation, particles);
//   6. subsystems' Render;
//   7. end of frame: destructions due, then a pending scene load.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/application.h"
#include "platform/core/project_settings.h"
#include "platform/core/call_profile.h"
#include "platform/core/draw_poses.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/sequence.h"
#include "platform/input/input.h"

namespace fy {

// Who sees a frame's pointers first: the engine runs the stages in the
// order they are listed here.
enum class InputStage {
    None,       // takes no input of its own
    Overlay,    // views above the game: advertisements
    Interface,  // the interface's event system
};

class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual InputStage inputStage() const { return InputStage::None; }
    // The subsystem's turn at the frame's input, in its stage; it may take
    // pointers out of what later stages and the game see.
    virtual void TakeInput(InputSnapshot& input) { (void)input; }
    virtual void OnSceneLoaded(Scene&) {}
    virtual void OnSceneUnloading(Scene&) {}
    virtual void FixedStep(float dt) { (void)dt; }
    virtual void PreUpdate() {}
    virtual void LateUpdate() {}
    virtual void Render() {}
    virtual void OnLayerChanged(GameObject&) {}
};

using SceneBuilder = std::function<void(Scene&)>;

// Services that presentation modules provide to the runner and to tools.
struct EngineHooks {
    // Writes a PNG of the last drawn frame; false with the reason.
    std::function<bool(const std::string& path, std::string& reason)> screenshot;
    // Screen centre of the first active button object with this name.
    std::function<bool(const std::string& name, Vec2& centre)> findButton;
    // The screen rectangle an interface element covers as drawn (its
    // corners' bounding box, pixels from the lower left); false for an
    // object that is not an interface element.
    std::function<bool(const GameObject& object, Vec2& min, Vec2& size)> screenRect;
};

// Scenes by name, each built by code.
class SceneRegistry {
public:
    static void Register(const std::string& name, SceneBuilder builder);
    static const SceneBuilder* Find(const std::string& name);
    static std::vector<std::string> Names();
};

// Physics layers by name, as the project settings of the engine whose frame
// runs name them (the engine's own layers when there is none). Index 0 is
// "Default".
class Layers {
public:
    static constexpr int kMaxLayers = ProjectSettings::kMaxLayers;
    static int NameToLayer(const std::string& name);  // -1 when unknown
    static const std::string& LayerToName(int layer);
    static int Count();
};

struct EngineConfig {
    // The frame time of Tick() called without one: tests and tools that
    // drive the engine by hand. The run loop always passes its own.
    double frameTime = 1.0 / 60.0;
    uint64_t seed = 1;
    Platform platform = Platform::Desktop;
    int width = 1280, height = 720;
    // The game's layers, collision pairs, gravity, step and iterations.
    ProjectSettings project{};
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine whose frame is running (one per thread; the newest one).
    static Engine* Current();

    // One frame that advances game time by exactly `frameTime` seconds (a
    // negative or non-finite value counts as 0). The caller owns the frame
    // time: the run loop passes the script's or the measured one.
    void Tick(double frameTime);
    // One frame of the configured frame time (EngineConfig::frameTime).
    void Tick() { Tick(config_.frameTime); }

    // Time, in seconds of game time.
    float time() const { return static_cast<float>(time_); }
    double timeExact() const { return time_; }
    // The frame time, or the physics step inside FixedUpdate.
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime() : static_cast<float>(dt_); }
    float frameDeltaTime() const { return static_cast<float>(dt_); }
    float fixedDeltaTime() const { return static_cast<float>(config_.project.fixedStep); }
    uint64_t frameCount() const { return frame_; }
    // The game time run into the next physics step (0 to one step): a yard
    // saved and loaded elsewhere steps on the same frames with it.
    double StepPhase() const { return accumulator_; }
    void SetStepPhase(double seconds) {
        if (std::isfinite(seconds)) accumulator_ = std::clamp(seconds, 0.0, fixedDeltaTime() * 1.0);
    }
    // The frame time of later Tick() calls without one.
    void SetFrameTime(double dt) { config_.frameTime = dt; }
    const EngineConfig& config() const { return config_; }
    const ProjectSettings& project() const { return config_.project; }

    Random& random() { return random_; }
    InputSnapshot& input() { return input_; }
    Application& app() { return app_; }
    ScreenInfo& screen() { return app_.screen; }

    Scene* scene() const { return scene_.get(); }
    // Replaces the current scene at the end of this frame.
    void LoadScene(const std::string& name);
    // Replaces it now (start-up and tests). False, with an error line, for
    // an unknown name.
    bool LoadSceneNow(const std::string& name);
    // Builds an unnamed scene from a function (tests).
    void LoadSceneNow(const std::string& name, const SceneBuilder& builder);

    Scheduler& scheduler() { return scheduler_; }
    // Where bodies are drawn between physics steps: the physics records its
    // steps there, drawing reads it.
    DrawPoses& drawPoses() { return drawPoses_; }
    const DrawPoses& drawPoses() const { return drawPoses_; }
    EngineHooks hooks;
    // When set, every call into a component's FixedUpdate, Update,
    // LateUpdate and contact callbacks is timed into it (not owned).
    CallProfile* profile = nullptr;
    bool InvokeRepeating(Component& owner, const std::string& action, float delay, float period);
    // A repeating timer's next call, in game seconds: read for the timer of
    // `owner` that calls `action` (false when it has none), and set (false,
    // changing nothing, when it has none). Snapshots of the yard keep a
    // gun's phase through these.
    bool TimerNext(const Component& owner, const std::string& action, double& next) const;
    // The actions of `owner`'s running timers, in the order they were set.
    std::vector<std::string> TimerActions(const Component& owner) const;
    bool SetTimerNext(const Component& owner, const std::string& action, double next);

    void AddSubsystem(std::unique_ptr<Subsystem> s);
    template <class T>
    T* Get() const {
        for (auto& s : subsystems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Subsystem>>& subsystems() const { return subsystems_; }

    // Called by a scene as it destroys an object, before its components go.
    void ObjectDestroyed(GameObject& object);
    // Called by a scene as a component leaves its object: its timers end.
    void ComponentRemoved(Component& component);
    void NotifyLayerChanged(GameObject& object);

private:
    void RunFixedStep();
    void StepTimers();
    void SwitchScene(const std::string& name, const SceneBuilder& builder);

    EngineConfig config_;
    Engine* previous_ = nullptr;
    Random random_;
    InputSnapshot input_;
    Application app_;
    std::unique_ptr<Scene> scene_;
    std::string pendingScene_;
    bool hasPendingScene_ = false;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    Scheduler scheduler_;
    DrawPoses drawPoses_;
    struct Timer {
        ObjectId owner;
        Component* component;
        std::function<void()> call;
        double next;
        double period;
        std::string action;
    };
    std::vector<Timer> timers_;
    double time_ = 0, dt_ = 0, accumulator_ = 0;
    uint64_t frame_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace fy
