// Main: the body holder. Every physics step it stops each of its bodies and
// turns it toward upright, so that a figure it holds stands still where it
// is put, giving way only slowly (gravity acts within each step).
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fy {

class Rigidbody2D;

class Main : public Behaviour {
public:
    FY_COMPONENT(Main)

    std::vector<Ref<Rigidbody2D>> rigid;  // the bodies held, in the order they are walked

    static constexpr float kUprightForce = 30;  // per second, as a standing ragdoll's

    void Start() override;
    void FixedUpdate() override;
    void Describe(Describer& d) override;

private:
    std::vector<char> reported_;  // per `rigid` entry: its error line is written
};

}  // namespace fy
