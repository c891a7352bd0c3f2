// The engine: one Tick() per frame, the current scene, time, random numbers,
// input, the application and the subsystems (physics, drawing, sound) that
// plug into the frame.
//
// Two clocks: real time advances by each frame's own time; game time by
// that times the time scale, and not at all while paused (then a step
// request advances it by exactly one physics step). Physics, game-clock
// sequences and timers, delayed destroys and everything that reads
// deltaTime() run on game time; unscaledDeltaTime() and realTime() are for
// what the player handles.
//
// Order of one frame:
//   1. input: the backend (or the script) has built this frame's snapshot
//      from its raw events through an InputPipeline; both clocks advance;
//   2. start: components created since the last frame run Start;
//   3. fixed steps, while the accumulator holds a step (0.02 s) of game
//      time (paused: none, or exactly one when a step was asked for):
//      pending starts, every FixedUpdate, then each subsystem's FixedStep
//      (the physics steps, delivers contacts and writes poses back); then
//      the share of a step left in the accumulator becomes the drawing
//      poses' blend (draw_poses.h);
//   4. the input stages, always in this order, whatever order the
//      subsystems were installed in: the views above the game (the
//      advertising card and banners) take the pointers that are theirs,
//      then the interface routes what is left to its controls; the game's
//      behaviours see the rest. Then subsystems' PreUpdate, every Update,
//      then timed sequences and repeating timers that are due (those of the
//      game clock not while it stands still);
//   5. every LateUpdate, then subsystems' LateUpdate (animation, particles);
//   6. subsystems' Render;
//   7. end of frame: destructions due (delayed ones by game time), then a
//      pending scene load, which sets time going again at scale 1.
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
    // Time, in seconds of real time: the sum of the frames' own times.
    float realTime() const { return static_cast<float>(realTime_); }
    double realTimeExact() const { return realTime_; }
    double Now(Clock clock) const { return clock == Clock::Real ? realTime_ : time_; }
    // The frame's game time (scaled; 0 while paused), or the physics step
    // inside FixedUpdate.
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime() : static_cast<float>(dt_); }
    float frameDeltaTime() const { return static_cast<float>(dt_); }
    // The frame's own time, whatever the scale or a pause.
    float unscaledDeltaTime() const { return static_cast<float>(realDt_); }
    float fixedDeltaTime() const { return static_cast<float>(config_.project.fixedStep); }
    uint64_t frameCount() const { return frame_; }
    // Physics steps run since the engine was made.
    uint64_t fixedStepCount() const { return fixedSteps_; }

    // The game clock's speed against real time: 1 runs as the frames come,
    // 0.5 at half speed. A negative or non-finite value counts as 1; at
    // most 100.
    void SetTimeScale(float scale);
    float timeScale() const { return timeScale_; }
    // Paused, game time stands still: no physics step, no game-clock
    // sequence, timer or delayed destroy runs.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    // While paused, the next frame runs exactly one physics step and
    // advances game time by it; otherwise nothing.
    void RequestStep();
    bool stepRequested() const { return stepRequested_; }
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
    // Calls `action` after `delay` seconds, then every `period`, counted on
    // `clock`.
    bool InvokeRepeating(Component& owner, const std::string& action, float delay, float period,
                         Clock clock = Clock::Game);
    // A repeating timer's next call, in seconds of its clock: read for the
    // timer of `owner` that calls `action` (false when it has none), and set
    // (false, changing nothing, when it has none). Snapshots of the yard
    // keep a gun's phase through these.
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
    void StepTimers(bool gameFrozen);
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
        Clock clock;
        std::string action;
    };
    std::vector<Timer> timers_;
    double time_ = 0, dt_ = 0, accumulator_ = 0;
    double realTime_ = 0, realDt_ = 0;
    float timeScale_ = 1;
    bool paused_ = false, stepRequested_ = false;
    uint64_t frame_ = 0, fixedSteps_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace fy
