// Buttons and their click lists.
#include "platform/ui/button.h"

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"

namespace fy {

// Turns pointer events into clicks and calls what was bound to them. A press sets held_, dragging
// moves only pressed_, and a release over the button calls Click, which plays a sound and then
// invokes onClick. The click list holds actions bound by name and two sets of subscribers, one
// called before the actions and one after. A name is looked up once, when it is bound, so a wrong
// one is logged and refused then and not at the click.
bool ButtonClicked::AddAction(Component* target, const std::string& actionName) {
    const char* where = owner_ ? owner_->name().c_str() : "(button)";
    if (!target) {
        LogLine(LogLevel::Error) << where << ": Button cannot bind \"" << actionName
                                 << "\": it has no target";
        return false;
    }
    std::function<void()> call = FindAction(*target, actionName);
    if (!call) {
        LogLine(LogLevel::Error) << where << ": Button cannot bind \"" << actionName
                                 << "\": " << target->ClassName() << " on " << target->name()
                                 << " has no action of that name";
        return false;
    }
    actions_.push_back({Ref<GameObject>(&target->gameObject()), actionName, std::move(call)});
    return true;
}

int ButtonClicked::Subscribe(std::function<void()> f) {
    // Both subscriber lists draw from this one counter, so an id alone tells Unsubscribe which
    // entry is meant.
    int id = nextId_++;
    subscribers_.push_back({id, std::move(f)});
    return id;
}

int ButtonClicked::SubscribeBefore(std::function<void()> f) {
    int id = nextId_++;
    before_.push_back({id, std::move(f)});
    return id;
}

void ButtonClicked::Unsubscribe(int id) {
    for (auto* list : {&before_, &subscribers_})
        for (size_t k = 0; k < list->size(); ++k)
            if ((*list)[k].id == id) {
                list->erase(list->begin() + static_cast<long>(k));
                // The erase shifts the entries, and an id occurs once, so the search ends here. An
                // unknown id changes nothing.
                return;
            }
}

void ButtonClicked::RemoveAll() {
    // The id counter is not reset, so an id from before the clearing cannot remove a later
    // subscriber.
    actions_.clear();
    subscribers_.clear();
    before_.clear();
}

void ButtonClicked::Invoke() {
    // Copies: a handler may bind, subscribe or unsubscribe while we call.
    std::vector<Action> actions = actions_;
    std::vector<Subscriber> subscribers = subscribers_;
    if (!before_.empty()) {
        std::vector<Subscriber> before = before_;
        for (const Subscriber& s : before)
            if (s.call) s.call();
    }
    for (const Action& a : actions)
        if (a.owner) a.call();
    for (const Subscriber& s : subscribers)
        if (s.call) s.call();
}

Button::Button() {
    onClick.owner_ = this;
}

void Button::Awake() {
    ApplyTint();
}

void Button::SetInteractable(bool value) {
    interactable = value;
    // Clearing held_ drops a press in progress, so its release no longer clicks.
    if (!interactable) held_ = pressed_ = false;
    ApplyTint();
}

void Button::ApplyTint() {
    Graphic* g = GetComponent<Graphic>();
    if (!g) return;
    // Disabled wins over pressed.
    g->SetTint(!interactable ? disabledColor : pressed_ ? pressedColor : normalColor);
}

void Button::Update() {
    // Repeating this picks up a change to interactable or a colour that did not go through
    // SetInteractable.
    ApplyTint();
}

void Button::OnActiveChanged(bool active) {
    if (!active) held_ = pressed_ = false;
    ApplyTint();
}

void Button::Click() {
    if (!interactable) return;
    ++clicks_;
    const EventSystem* events = clickSound ? nullptr : engine().Get<EventSystem>();
    // The button's own sound comes first, then the event system's. With neither, this is the
    // button's empty clip and nothing plays.
    const AudioClipRef& sound = clickSound ? clickSound : events ? events->clickSound() : clickSound;
    if (sound)
        if (AudioSystem* audio = engine().Get<AudioSystem>()) audio->Play(sound, clickVolume);
    onClick.Invoke();
}

void Button::OnPointerDown(const PointerEvent& e) {
    if (!interactable) return;
    held_ = true;
    pressed_ = true;
    // Drag and release must carry this id. A second pointer that presses takes the button over,
    // and the first one's release is then ignored.
    pressPointer_ = e.pointerId;
    ApplyTint();
}

void Button::OnPointerDrag(const PointerEvent& e) {
    if (!held_ || e.pointerId != pressPointer_) return;
    // held_ stays set when the pointer slides off, so sliding back shows the press again.
    pressed_ = e.overTarget;
    ApplyTint();
}

void Button::OnPointerUp(const PointerEvent& e, bool cancelled) {
    if (!held_ || e.pointerId != pressPointer_) return;
    // The press is cleared before Click, so handlers see a released button.
    held_ = pressed_ = false;
    ApplyTint();
    if (!cancelled && e.overTarget) Click();
}

void Button::Describe(Describer& d) {
    d.Field("interactable", interactable);
    d.Field("normalColor", normalColor);
    d.Field("pressedColor", pressedColor);
    d.Field("disabledColor", disabledColor);
}

}  // namespace fy
