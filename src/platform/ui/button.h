// Buttons: a press and a release on the same button is a click, which calls
// the actions bound by name when the scene was built, in order, and then the
// subscribed functions. The button tints the Graphic on its own object to
// show its normal, pressed and disabled looks.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/ui/pointer.h"

namespace fy {

class Graphic;

class ButtonClicked {
public:
    // Binds a public action of `target` by name (see Describe). An unknown
    // name, or no target, is an error line naming the button's object, the
    // class and the name, and binds nothing.
    bool AddAction(Component* target, const std::string& actionName);
    int Subscribe(std::function<void()> f);
    // A function called before the bound actions (the undo history takes
    // its picture of the yard there); Unsubscribe takes it away too.
    int SubscribeBefore(std::function<void()> f);
    void Unsubscribe(int id);
    void RemoveAll();
    // Bound actions in order, then subscribers in order. Actions whose
    // target's object has been destroyed are skipped.
    void Invoke();
    size_t ActionCount() const { return actions_.size(); }
    size_t SubscriberCount() const { return subscribers_.size(); }

private:
    friend class Button;
    struct Action {
        Ref<GameObject> owner;
        std::string name;
        std::function<void()> call;
    };
    struct Subscriber {
        int id;
        std::function<void()> call;
    };
    const Component* owner_ = nullptr;  // the Button, for error lines
    std::vector<Action> actions_;
    std::vector<Subscriber> subscribers_;
    std::vector<Subscriber> before_;
    int nextId_ = 1;
};

class Button : public Component, public PointerHandler {
public:
    FY_COMPONENT(Button)

    Button();

    bool interactable = true;
    Color normalColor = Color::White();
    Color pressedColor{0.72f, 0.72f, 0.72f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    ButtonClicked onClick;
    // Played at each click; when not set, the interface's (EventSystem's
    // click sound), when that is set.
    AudioClipRef clickSound;
    float clickVolume = 0.6f;

    void SetInteractable(bool value);
    bool IsPressed() const { return pressed_; }
    int clickCount() const { return clicks_; }
    // Presses the button from code, as a click would (if interactable).
    void Click();

    void Awake() override;
    void Update() override;
    void OnActiveChanged(bool active) override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e, bool cancelled) override;
    void Describe(Describer& d) override;

private:
    void ApplyTint();
    int pressPointer_ = 0;
    bool held_ = false;     // a pointer pressed this button and is still down
    bool pressed_ = false;  // held and over it: the pressed look
    int clicks_ = 0;
};

}  // namespace fy
