// Components and behaviours. A component belongs to one scene object and is
// called by the engine at the moments of the frame (see engine.h for the
// order). Behaviours are the game's own components; they publish their fields
// and name their public actions through Describe.
#pragma once

#include <functional>
#include <string>

#include "platform/core/describe.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace fy {

class Engine;
class GameObject;
class Scene;
class Transform;
class Sequence;

// What a contact callback learns. The physics layer fills it; the other side
// is the object of the other collider's body (or of the collider itself when
// it has no body).
struct Collision {
    Ref<GameObject> gameObject;      // the other body's object
    Ref<GameObject> colliderObject;  // the other collider's own object
    Ref<GameObject> thisColliderObject;
    Vec2 point{};
    Vec2 normal{};
    Vec2 relativeVelocity{};
    // At an enter, the total push the solver gave the contact along its
    // normal in the step it began (kg·units/s): how hard the two struck.
    // 0 for triggers and at an exit.
    float normalImpulse = 0;
};

class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual const char* ClassName() const = 0;
    virtual bool IsBehaviour() const { return false; }
    // True for the components that draw (the renderer asks every component
    // of every object each frame; a type test there cost more than drawing).
    virtual bool IsDrawComponent() const { return false; }
    // The same, kept when the component joined its object: no call.
    bool draws() const { return draws_; }

    // Engine moments.
    virtual void Awake() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnDestroy() {}
    // Called when the object's active-in-hierarchy state flips after awake.
    virtual void OnActiveChanged(bool active) { (void)active; }

    virtual void Describe(Describer& d) { (void)d; }
    // State the fields do not show but a snapshot must carry (a fuse's time
    // left, a sequence's place): listed to the same kind of Describer, which
    // may read or write it. Neither the dump nor the inspector asks for it.
    virtual void DescribeState(Describer& d) { (void)d; }

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;
    Engine& engine() const;
    const std::string& name() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent() const;

    // Runs a timed sequence owned by this component's object.
    void StartCoroutine(Sequence&& sequence);
    // Calls the public action `action` after `delay` seconds, then every
    // `period` seconds, while the object lives. An unknown name is an error.
    bool InvokeRepeating(const std::string& action, float delay, float period);

    bool enabled = true;

private:
    friend class GameObject;
    friend class Scene;
    GameObject* object_ = nullptr;
    bool draws_ = false;
    bool awoken_ = false;
    bool started_ = false;
};

class Behaviour : public Component {
public:
    bool IsBehaviour() const override { return true; }
};

// Finds a public action of a component by name; empty when it has none.
std::function<void()> FindAction(Component& component, const std::string& name);

#define FY_COMPONENT(Class) \
    static constexpr const char* kClassName = #Class; \
    const char* ClassName() const override { return kClassName; }

}  // namespace fy
