// Animation clips and the animator that plays them: named states, each
// playing one clip, and transitions fired by triggers (from one state, or
// from any state). The animator samples its clip every frame in its
// per-frame step; a state that was just entered is sampled at once.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/anim/animation_curve.h"
#include "platform/core/component.h"

namespace fy {

// A clip drives float properties of its animator's object or of objects
// beneath it (found by a path of names joined by "/"; empty = the
// animator's own object) through setters, one curve per track.
class AnimationClip {
public:
    using Setter = std::function<void(GameObject&, float)>;
    struct Track {
        std::string path;
        AnimationCurve curve;
        Setter set;
    };

    std::string name;
    float length = 0;  // seconds; 0 = the last key of any track
    bool loop = false;
    std::vector<Track> tracks;

    AnimationClip() = default;
    AnimationClip(std::string n, bool looping = false) : name(std::move(n)), loop(looping) {}

    AnimationClip& AddTrack(std::string path, AnimationCurve curve, Setter set);
    // The alpha of an Image (or any Graphic) on the target; a fully clear
    // graphic stops taking ray casts so it does not block what lies under it.
    AnimationClip& AddGraphicAlpha(std::string path, AnimationCurve curve);
    AnimationClip& AddAnchoredPositionX(std::string path, AnimationCurve curve);
    AnimationClip& AddAnchoredPositionY(std::string path, AnimationCurve curve);
    // Uniform local scale on x and y (z is left alone); a negative x keeps
    // its sign.
    AnimationClip& AddLocalScale(std::string path, AnimationCurve curve);
    AnimationClip& AddLocalRotation(std::string path, AnimationCurve curve);

    float Length() const;
    // Applies every track at time t (wrapped when looping, else held at the
    // ends).
    void Sample(GameObject& root, float t) const;
};

using AnimationClipRef = std::shared_ptr<const AnimationClip>;

class Animator : public Component {
public:
    FY_COMPONENT(Animator)

    // A state plays one clip; the first state added is the default one
    // unless defaultState names another.
    void AddState(const std::string& state, AnimationClipRef clip);
    void AddState(const std::string& state, AnimationClip clip) {
        AddState(state, std::make_shared<const AnimationClip>(std::move(clip)));
    }
    // From `from` ("" = any state, never into itself) to `to` when `trigger`
    // is set.
    void AddTransition(const std::string& from, const std::string& trigger, const std::string& to);

    std::string defaultState;
    // Plays by real time (the frames' own), not game time: for the
    // interface, which a pause or a slow motion must not hold up.
    bool unscaledTime = false;

    // Enters a state from its start. An unknown state is a warning line and
    // nothing happens.
    void Play(const std::string& state);
    // Sets a trigger; it stays set until a transition uses it. A name no
    // transition uses is a warning line and nothing happens.
    void SetTrigger(const std::string& trigger);
    void ResetTrigger(const std::string& trigger);
    bool IsTriggerSet(const std::string& trigger) const { return setTriggers_.count(trigger) > 0; }

    std::string CurrentState() const { return state_; }
    float StateTime() const { return stateTime_; }
    // 0..1 through the current clip (more than 1 past the end of a clip
    // that does not loop).
    float NormalizedTime() const;
    bool HasState(const std::string& state) const { return states_.count(state) > 0; }

    void Awake() override;
    void Update() override;
    void Describe(Describer& d) override;

private:
    struct Transition {
        std::string from, trigger, to;
    };
    void Enter(const std::string& state);
    void SampleNow();
    bool FireTransitions();

    std::map<std::string, AnimationClipRef> states_;
    std::vector<Transition> transitions_;
    std::set<std::string> setTriggers_;
    std::string state_;
    float stateTime_ = 0;
};

}  // namespace fy
