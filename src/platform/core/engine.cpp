// The frame loop and the engine's registries.
#include "platform/core/engine.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/log.h"

namespace fy {
namespace {

// One per thread. Engine's constructor puts itself here and keeps the one before in previous_, and
// the destructor puts that one back, so engines on a thread must end in the reverse of the order
// they were made.
thread_local Engine* g_current = nullptr;

// The table is built on first use, so a scene can register during static initialisation, whichever
// source file is initialised first.
std::map<std::string, SceneBuilder>& SceneTable() {
    static std::map<std::string, SceneBuilder> t;
    return t;
}

// The settings that name the layers now: the running engine's, or the
// engine's own defaults between engines.
const ProjectSettings& CurrentProject() {
    // Static because LayerToName hands out a reference into the settings, which must outlive the
    // call.
    static const ProjectSettings defaults;
    return g_current ? g_current->project() : defaults;
}

}  // namespace

void SceneRegistry::Register(const std::string& name, SceneBuilder builder) {
    // Registering a name again replaces its builder.
    SceneTable()[name] = std::move(builder);
}

const SceneBuilder* SceneRegistry::Find(const std::string& name) {
    auto it = SceneTable().find(name);
    return it == SceneTable().end() ? nullptr : &it->second;
}

// In alphabetical order, which is the map's, and not in the order of registration.
std::vector<std::string> SceneRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [k, v] : SceneTable()) out.push_back(k);
    return out;
}

int Layers::NameToLayer(const std::string& name) {
    return CurrentProject().LayerIndex(name);
}

const std::string& Layers::LayerToName(int layer) {
    return CurrentProject().LayerName(layer);
}

int Layers::Count() {
    return CurrentProject().LayerCount();
}

// random_ reads its seed from config_, so config_ must stay declared before it in the class.
Engine::Engine(EngineConfig config) : config_(std::move(config)), random_(config_.seed) {
    previous_ = g_current;
    g_current = this;
    std::vector<std::string>& layers = config_.project.layers;
    if (layers.size() > static_cast<size_t>(ProjectSettings::kMaxLayers)) {
        LogLine(LogLevel::Error) << "Project settings name " << layers.size()
                                 << " layers; the engine keeps the first "
                                 << ProjectSettings::kMaxLayers;
        layers.resize(ProjectSettings::kMaxLayers);
    }
    // Written as a negated comparison so that NaN is caught as well as zero and negatives. With a
    // step of 0 the accumulator loop in Tick would never end.
    if (!(config_.project.fixedStep > 0)) {
        LogLine(LogLevel::Error) << "Project settings: a physics step of "
                                 << config_.project.fixedStep << " s; the engine steps 0.02 s";
        config_.project.fixedStep = 0.02;
    }
    app_.platform = config_.platform;
    app_.screen.width = config_.width;
    app_.screen.height = config_.height;
    input_.mousePresent = true;
}

// Subsystems hear of the unloading while the objects still exist, and are themselves destroyed
// only after the scene, the sequences and the timers are gone.
Engine::~Engine() {
    if (scene_) {
        for (auto& s : subsystems_) s->OnSceneUnloading(*scene_);
        scene_->DestroyAllNow();
        scene_.reset();
    }
    scheduler_.EndAll();
    timers_.clear();
    subsystems_.clear();
    g_current = previous_;
}

Engine* Engine::Current() {
    return g_current;
}

void Engine::AddSubsystem(std::unique_ptr<Subsystem> s) {
    subsystems_.push_back(std::move(s));
    // A subsystem added after a scene was loaded still gets its OnSceneLoaded.
    if (scene_) subsystems_.back()->OnSceneLoaded(*scene_);
}

void Engine::LoadScene(const std::string& name) {
    // Only the name is kept: a second request in the same frame replaces the first, and an unknown
    // name is reported when the frame ends.
    pendingScene_ = name;
    hasPendingScene_ = true;
}

bool Engine::LoadSceneNow(const std::string& name) {
    const SceneBuilder* b = SceneRegistry::Find(name);
    if (!b) {
        LogLine(LogLevel::Error) << "Scene '" << name
                                 << "' couldn't be loaded: no scene has that name";
        return false;
    }
    // A copy, so the builder stays whole even if the scene it builds registers the same name
    // again.
    SceneBuilder builder = *b;
    SwitchScene(name, builder);
    return true;
}

void Engine::LoadSceneNow(const std::string& name, const SceneBuilder& builder) {
    SwitchScene(name, builder);
}

void Engine::SwitchScene(const std::string& name, const SceneBuilder& builder) {
    Engine* outer = g_current;
    // Code run while the old scene goes and the new one is built finds this engine through
    // Current() and Layers, even when another engine's frame made the call.
    g_current = this;
    if (scene_) {
        for (auto& s : subsystems_) s->OnSceneUnloading(*scene_);
        scene_->DestroyAllNow();
        scene_.reset();
    }
    timers_.clear();
    scene_ = std::make_unique<Scene>(*this, name);
    // Subsystems get the new scene while it is still empty, before the builder fills it.
    for (auto& s : subsystems_) s->OnSceneLoaded(*scene_);
    scene_->BeginBuild();
    if (builder) builder(*scene_);
    scene_->EndBuild();
    g_current = outer ? outer : this;
}

// Timers are only emptied here, not erased: a timer's own call may destroy objects while
// StepTimers walks the list by index. StepTimers erases the empty ones after its walk.
void Engine::ObjectDestroyed(GameObject& object) {
    scheduler_.EndOwnedBy(object.id());
    for (auto& t : timers_)
        if (t.owner == object.id()) t.call = nullptr;
}

void Engine::ComponentRemoved(Component& component) {
    for (auto& t : timers_)
        if (t.component == &component) t.call = nullptr;
}

void Engine::NotifyLayerChanged(GameObject& object) {
    for (auto& s : subsystems_) s->OnLayerChanged(object);
}

// The first call is due `delay` seconds from now and later ones follow by `period`: at time 10, a
// delay of 0.5 and a period of 2 give 10.5, 12.5, 14.5. A period of zero or less gives a single
// call. Asking twice for one action makes two timers.
bool Engine::InvokeRepeating(Component& owner, const std::string& action, float delay,
                             float period) {
    auto call = FindAction(owner, action);
    if (!call) {
        LogLine(LogLevel::Error) << owner.ClassName() << " on " << owner.name()
                                 << " has no action named \"" << action << "\" to invoke";
        return false;
    }
    timers_.push_back(
        {owner.gameObject().id(), &owner, std::move(call), time_ + delay, period, action});
    return true;
}

// With several timers for one action, the earliest added that still runs answers. `next` is left
// alone on false.
bool Engine::TimerNext(const Component& owner, const std::string& action, double& next) const {
    for (const Timer& t : timers_)
        if (t.component == &owner && t.call && t.action == action &&
            ObjectRegistry::Resolve(t.owner)) {
            next = t.next;
            return true;
        }
    return false;
}

std::vector<std::string> Engine::TimerActions(const Component& owner) const {
    std::vector<std::string> out;
    for (const Timer& t : timers_)
        if (t.component == &owner && t.call && ObjectRegistry::Resolve(t.owner))
            out.push_back(t.action);
    return out;
}

bool Engine::SetTimerNext(const Component& owner, const std::string& action, double next) {
    for (Timer& t : timers_)
        if (t.component == &owner && t.call && t.action == action &&
            ObjectRegistry::Resolve(t.owner)) {
            t.next = next;
            return true;
        }
    return false;
}

// Calls missed in a long frame are made up: with a period of 0.25 and `next` at 10.25, a frame
// reaching 11 makes four calls. The guard stops at 1000 per timer and frame, and the rest wait for
// the next frame. The size is read afresh each round, so a timer added by a call is looked at in
// the same pass.
void Engine::StepTimers() {
    for (size_t k = 0; k < timers_.size(); ++k) {
        // Index access throughout: a call may add timers.
        for (int guard = 0; guard < 1000 && timers_[k].call; ++guard) {
            if (!ObjectRegistry::Resolve(timers_[k].owner)) {
                timers_[k].call = nullptr;
                break;
            }
            if (time_ + 1e-9 < timers_[k].next) break;
            // A copy, because the call may add timers and move the list, or end its own timer,
            // while it runs.
            auto call = timers_[k].call;
            // Moved on before the call and counted from the due time, not from now, so late frames
            // cause no drift. A single call is already over when it runs.
            if (timers_[k].period > 0)
                timers_[k].next += timers_[k].period;
            else
                timers_[k].call = nullptr;
            call();
        }
    }
    timers_.erase(
        std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return !t.call; }),
        timers_.end());
}

void Engine::RunFixedStep() {
    // Makes deltaTime() return the physics step until the flag is cleared.
    inFixedStep_ = true;
    // Again before each step, since an earlier step of this frame may have created components.
    scene_->RunPendingStarts();
    if (CallProfile* p = profile)
        scene_->ForEachLiveComponent([p](Component& c) { p->Time(c, [&c] { c.FixedUpdate(); }); });
    else
        scene_->ForEachLiveComponent([](Component& c) { c.FixedUpdate(); });
    for (auto& s : subsystems_) s->FixedStep(fixedDeltaTime());
    inFixedStep_ = false;
}

void Engine::Tick(double frameTime) {
    Engine* outer = g_current;
    g_current = this;
    dt_ = std::isfinite(frameTime) ? std::max(frameTime, 0.0) : 0.0;
    time_ += dt_;
    ++frame_;
    if (scene_) {
        scene_->RunPendingStarts();
        accumulator_ += dt_;
        // The small tolerance keeps 0.02 s frames from losing a step to
        // rounding.
        const double step = config_.project.fixedStep;
        // With frames of 1/60 s and a step of 0.02 s, the first frame runs no step and the second,
        // at 0.0333, runs one and leaves 0.0133, a blend of about 0.67. There is no upper limit: a
        // frame of 1 s runs 50 steps.
        while (accumulator_ + 1e-9 >= step) {
            accumulator_ -= step;
            RunFixedStep();
        }
        // Drawing blends each body between its last two steps by how far
        // this frame's time has run into the next one.
        drawPoses_.SetFraction(static_cast<float>(accumulator_ / step));
        for (InputStage stage : {InputStage::Overlay, InputStage::Interface})
            for (auto& s : subsystems_)
                if (s->inputStage() == stage) s->TakeInput(input_);
        for (auto& s : subsystems_) s->PreUpdate();
        if (CallProfile* p = profile)
            scene_->ForEachLiveComponent([p](Component& c) { p->Time(c, [&c] { c.Update(); }); });
        else
            scene_->ForEachLiveComponent([](Component& c) { c.Update(); });
        scheduler_.Step(time_, frame_);
        StepTimers();
        if (CallProfile* p = profile)
            scene_->ForEachLiveComponent(
                [p](Component& c) { p->Time(c, [&c] { c.LateUpdate(); }); });
        else
            scene_->ForEachLiveComponent([](Component& c) { c.LateUpdate(); });
        for (auto& s : subsystems_) s->LateUpdate();
        for (auto& s : subsystems_) s->Render();
        scene_->ProcessDestroys(time_);
    }
    // Outside the scene check, so an engine with no scene yet can get its first one this way.
    if (hasPendingScene_) {
        // Cleared, and the name copied, before loading: a builder that calls LoadScene itself then
        // leaves a new request for the next frame.
        hasPendingScene_ = false;
        std::string name = pendingScene_;
        LoadSceneNow(name);
    }
    Log::Flush();
    g_current = outer ? outer : this;
}

}  // namespace fy
