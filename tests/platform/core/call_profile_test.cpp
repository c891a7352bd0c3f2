// The call profile: every call into a component charged to its class, with
// the allocations a counter reports, and nothing charged when detached.
#include "platform/core/call_profile.h"

#include <gtest/gtest.h>

#include "platform/core/engine_all.h"

namespace fy {
namespace {

uint64_t g_allocations = 0;
uint64_t Allocations() {
    return g_allocations;
}

class Stepper : public Behaviour {
public:
    FY_COMPONENT(Stepper)
    void FixedUpdate() override { g_allocations += 2; }
};

class Framer : public Behaviour {
public:
    FY_COMPONENT(Framer)
    void Update() override {}
    void LateUpdate() override {}
};

TEST(CallProfile, ChargesEachCallToItsClassWithItsAllocations) {
    EngineConfig config;
    config.frameTime = 0.02;  // one physics step a frame
    Engine e(config);
    e.LoadSceneNow("t", [](Scene& s) {
        s.CreateObject("a").AddComponent<Stepper>();
        s.CreateObject("b").AddComponent<Stepper>();
        s.CreateObject("c").AddComponent<Framer>();
    });
    e.Tick();  // not profiled
    CallProfile profile;
    profile.allocationCounter = Allocations;
    e.profile = &profile;
    for (int k = 0; k < 10; ++k) e.Tick();
    e.profile = nullptr;
    e.Tick();
    const CallProfile::Entry stepper = profile.Of("Stepper");
    // Two objects, ten frames of one step each, three moments a frame (the
    // ones a class leaves alone are still called).
    EXPECT_EQ(stepper.calls, 60u);
    EXPECT_EQ(stepper.allocations, 40u);
    EXPECT_GE(stepper.seconds, 0);
    EXPECT_EQ(profile.Of("Framer").calls, 30u);
    EXPECT_EQ(profile.Of("Framer").allocations, 0u);
    EXPECT_EQ(profile.Of("Stranger").calls, 0u);
    EXPECT_EQ(profile.Entries().size(), 2u);
    profile.Clear();
    EXPECT_TRUE(profile.Entries().empty());
}

}  // namespace
}  // namespace fy
