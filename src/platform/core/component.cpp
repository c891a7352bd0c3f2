// Component helpers and action lookup.
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace fy {

// Null passes through, so an unset reference is reported as null instead of being dereferenced.
GameObject* Describer::ObjectOf(Transform* t) { return t ? &t->gameObject() : nullptr; }
GameObject* Describer::ObjectOf(Component* c) { return c ? &c->gameObject() : nullptr; }

// These accessors follow object_ unchecked, so they work only once the component has joined an
// object, not in its constructor.
Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }
Engine& Component::engine() const { return object_->scene().engine(); }
const std::string& Component::name() const { return object_->name; }

void Component::StartCoroutine(Sequence&& sequence, Clock clock) {
    engine().scheduler().Start(std::move(sequence), object_->id(), clock);
}

bool Component::InvokeRepeating(const std::string& action, float delay, float period,
                                Clock clock) {
    return engine().InvokeRepeating(*this, action, delay, period, clock);
}

namespace {
// Runs a component's Describe for its actions alone: the inherited Field and Reference calls do
// nothing.
class ActionFinder : public Describer {
public:
    explicit ActionFinder(const std::string& n) : name_(n) {}
    std::function<void()> found;

protected:
    // Once one is found the rest are declined, so the first of two actions sharing a name wins.
    bool WantsAction(const char* name) override { return !found && name_ == name; }
    void OnAction(const char*, std::function<void()> call) override { found = std::move(call); }

private:
    const std::string& name_;
};
}  // namespace

// The returned call holds a raw pointer to the component and must not be run after it is
// destroyed.
std::function<void()> FindAction(Component& component, const std::string& name) {
    ActionFinder f(name);
    component.Describe(f);
    return std::move(f.found);
}

}  // namespace fy
