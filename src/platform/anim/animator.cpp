// Animation clips and the animator's states and triggers.
#include "platform/anim/animator.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace fy {
namespace {

// Follows the path one name at a time through direct children only: "a/b" finds a under root, then
// b under a. Among siblings with the same name the first one wins, and a part that matches nothing
// ends the walk with null.
GameObject* FindPath(GameObject& root, const std::string& path) {
    GameObject* at = &root;
    size_t start = 0;
    while (at && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        GameObject* next = nullptr;
        for (Transform* ch : at->transform().Children())
            if (ch->gameObject().name == part) {
                next = &ch->gameObject();
                break;
            }
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return at;
}

}  // namespace

AnimationClip& AnimationClip::AddTrack(std::string path, AnimationCurve curve, Setter set) {
    tracks.push_back({std::move(path), std::move(curve), std::move(set)});
    return *this;
}

AnimationClip& AnimationClip::AddGraphicAlpha(std::string path, AnimationCurve curve) {
    return AddTrack(std::move(path), std::move(curve), [](GameObject& g, float a) {
        if (Graphic* gr = g.GetComponent<Graphic>()) {
            gr->color.a = a;
            // Written on every sample, so a value set elsewhere lasts only until the clip is
            // sampled again.
            gr->raycastTarget = a > 0.001f;
        }
    });
}

AnimationClip& AnimationClip::AddAnchoredPositionX(std::string path, AnimationCurve curve) {
    return AddTrack(std::move(path), std::move(curve), [](GameObject& g, float x) {
        if (RectTransform* r = g.GetComponent<RectTransform>()) r->anchoredPosition.x = x;
    });
}

AnimationClip& AnimationClip::AddAnchoredPositionY(std::string path, AnimationCurve curve) {
    return AddTrack(std::move(path), std::move(curve), [](GameObject& g, float y) {
        if (RectTransform* r = g.GetComponent<RectTransform>()) r->anchoredPosition.y = y;
    });
}

AnimationClip& AnimationClip::AddLocalScale(std::string path, AnimationCurve curve) {
    return AddTrack(std::move(path), std::move(curve), [](GameObject& g, float s) {
        Vec3 old = g.transform().LocalScale();
        // The sign comes from the object's current scale: a mirrored x of -1 sampled at 1.5
        // becomes -1.5, while y becomes 1.5.
        g.transform().SetLocalScale({old.x < 0 ? -s : s, s, old.z});
    });
}

AnimationClip& AnimationClip::AddLocalRotation(std::string path, AnimationCurve curve) {
    return AddTrack(std::move(path), std::move(curve),
                    [](GameObject& g, float deg) { g.transform().SetLocalRotation(deg); });
}

float AnimationClip::Length() const {
    // A set length wins even when keys run past it. Otherwise tracks ending at 0.5 and 1.2 give
    // 1.2, and a clip without tracks gives 0.
    if (length > 0) return length;
    float end = 0;
    for (const Track& t : tracks) end = std::max(end, t.curve.EndTime());
    return end;
}

void AnimationClip::Sample(GameObject& root, float t) const {
    float len = Length();
    // A 1 s loop sampled at 2.5 reads its curves at 0.5. The length check keeps fmod from dividing
    // by zero, which would give NaN.
    if (loop && len > 0) t = std::fmod(t, len);
    for (const Track& track : tracks) {
        // Looked up afresh on each sample, so objects may be added or renamed while the clip
        // plays; a track whose target is absent is skipped silently.
        GameObject* target = track.path.empty() ? &root : FindPath(root, track.path);
        if (target && track.set) track.set(*target, track.curve.Evaluate(t));
    }
}

void Animator::AddState(const std::string& state, AnimationClipRef clip) {
    if (states_.empty() && defaultState.empty()) defaultState = state;
    // Adding a name again replaces its clip.
    states_[state] = std::move(clip);
}

void Animator::AddTransition(const std::string& from, const std::string& trigger,
                             const std::string& to) {
    transitions_.push_back({from, trigger, to});
}

void Animator::Play(const std::string& state) {
    if (!HasState(state)) {
        LogLine(LogLevel::Warning)
            << "Animator on " << name() << ": no state named \"" << state << "\"";
        return;
    }
    // Playing the current state restarts it. Triggers already set stay set.
    Enter(state);
}

void Animator::SetTrigger(const std::string& trigger) {
    bool known = false;
    // The current state is not considered here: a trigger used only from another state is accepted
    // and waits.
    for (const Transition& t : transitions_) known = known || t.trigger == trigger;
    if (!known) {
        LogLine(LogLevel::Warning)
            << "Animator on " << name() << ": no trigger named \"" << trigger << "\"";
        return;
    }
    setTriggers_.insert(trigger);
    // Tried at once, so a usable transition does not wait for the next Update; otherwise Update
    // tries again each frame.
    FireTransitions();
}

void Animator::ResetTrigger(const std::string& trigger) {
    setTriggers_.erase(trigger);
}

float Animator::NormalizedTime() const {
    auto it = states_.find(state_);
    if (it == states_.end() || !it->second) return 0;
    float len = it->second->Length();
    // stateTime_ is not wrapped, so 2.5 s into a 1 s loop gives 2.5. A clip of no length counts as
    // finished.
    return len > 0 ? stateTime_ / len : 1.f;
}

void Animator::Enter(const std::string& state) {
    state_ = state;
    stateTime_ = 0;
    // Must come last, as it reads the state and time set above.
    SampleNow();
}

void Animator::SampleNow() {
    auto it = states_.find(state_);
    if (it != states_.end() && it->second) it->second->Sample(gameObject(), stateTime_);
}

// Transitions are tried in the order they were added and at most one fires per call, so earlier
// ones take precedence.
bool Animator::FireTransitions() {
    for (const Transition& t : transitions_) {
        if (!setTriggers_.count(t.trigger)) continue;
        // Only an any-state transition is barred from re-entering the current state; one that
        // names the same state at both ends restarts it.
        bool fromHere = t.from.empty() ? t.to != state_ : t.from == state_;
        if (!fromHere || !HasState(t.to)) continue;
        // Used up by this one step: with a to b and b to c both on "go", a single "go" stops at b.
        setTriggers_.erase(t.trigger);
        Enter(t.to);
        return true;
    }
    return false;
}

void Animator::Awake() {
    // A state entered before this call is kept.
    if (state_.empty() && HasState(defaultState)) Enter(defaultState);
}

void Animator::Update() {
    if (state_.empty()) {
        // Covers a default state that was added only after Awake.
        if (HasState(defaultState)) Enter(defaultState);
        return;
    }
    // The new state was just sampled at time 0; returning keeps this frame's delta from being
    // added to it.
    if (FireTransitions()) return;
    stateTime_ += unscaledTime ? engine().unscaledDeltaTime() : engine().deltaTime();
    SampleNow();
}

void Animator::Describe(Describer& d) {
    d.Field("state", state_);
    d.Field("stateTime", stateTime_);
}

}  // namespace fy
