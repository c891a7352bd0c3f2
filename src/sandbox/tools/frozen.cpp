// Frozen: holding a thing still, and letting it go.
#include "sandbox/tools/frozen.h"

#include "platform/core/game_object.h"

namespace fy {

// Freezing stores each body's type as text and turns all but static bodies kinematic; unfreezing
// reads the texts back and removes the component. The vectors `bodies` and `types` are parallel,
// so index k must mean the same body in both. Between the two calls, each physics step stops the
// bodies again.
const char* Frozen::TypeName(Rigidbody2D::BodyType t) {
    switch (t) {
        case Rigidbody2D::BodyType::Kinematic:
            return "Kinematic";
        case Rigidbody2D::BodyType::Static:
            return "Static";
        case Rigidbody2D::BodyType::Dynamic:
            break;
    }
    return "Dynamic";
}

// Any text other than the two tested, an empty one included, reads as Dynamic.
Rigidbody2D::BodyType Frozen::TypeOf(const std::string& name) {
    if (name == "Kinematic") return Rigidbody2D::BodyType::Kinematic;
    if (name == "Static") return Rigidbody2D::BodyType::Static;
    return Rigidbody2D::BodyType::Dynamic;
}

void Frozen::FixedUpdate() {
    for (auto& ref : bodies) {
        Rigidbody2D* body = ref.get();
        if (!body || body->bodyType == Rigidbody2D::BodyType::Static) continue;
        // A later move replaces an earlier one: moving each body to where it
        // is takes back a turn or a push asked for in this step.
        body->SetVelocity({});
        body->SetAngularVelocity(0);
        body->MovePosition(body->position());
        body->MoveRotation(body->rotation());
    }
}

void Frozen::Describe(Describer& d) {
    d.Field("bodies", bodies);
    d.Field("types", types);
}

bool FreezeBodies(GameObject& root, const std::vector<std::string>* types) {
    if (root.GetComponent<Frozen>()) return false;
    std::vector<Rigidbody2D*> found = root.GetComponentsInChildren<Rigidbody2D>();
    Frozen& frozen = root.AddComponent<Frozen>();
    for (size_t k = 0; k < found.size(); ++k) {
        Rigidbody2D* body = found[k];
        frozen.bodies.emplace_back(body);
        // A short list is allowed: with three bodies and two given types, the third records its
        // present type.
        const bool given = types && k < types->size();
        // Recorded before the switch below, which would otherwise make every type read Kinematic.
        frozen.types.push_back(given ? (*types)[k] : Frozen::TypeName(body->bodyType));
        if (body->bodyType == Rigidbody2D::BodyType::Static) continue;
        body->SetVelocity({});
        body->SetAngularVelocity(0);
        body->SetBodyType(Rigidbody2D::BodyType::Kinematic);
    }
    return true;
}

bool UnfreezeBodies(GameObject& root) {
    Frozen* frozen = root.GetComponent<Frozen>();
    if (!frozen) return false;
    for (size_t k = 0; k < frozen->bodies.size(); ++k) {
        Rigidbody2D* body = frozen->bodies[k].get();
        // A body that is gone is skipped but keeps its index, so later bodies still meet their own
        // types.
        if (!body) continue;
        const auto type = k < frozen->types.size() ? Frozen::TypeOf(frozen->types[k])
                                                   : Rigidbody2D::BodyType::Dynamic;
        body->SetBodyType(type);
        if (type == Rigidbody2D::BodyType::Static) continue;
        body->SetVelocity({});
        body->SetAngularVelocity(0);
        body->WakeUp();
    }
    // Comes last, since the loop reads the component's vectors.
    root.RemoveComponent(frozen);
    return true;
}

}  // namespace fy
