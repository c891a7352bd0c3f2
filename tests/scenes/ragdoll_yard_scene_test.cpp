// The scene "RagdollYard" as a smoke run: seconds of it in landscape and
// portrait with no error or warning, the figure still standing at the end.
#include <gtest/gtest.h>

#include <cmath>

#include "sandbox/ragdoll/balance.h"
#include "support/headless_game.h"

namespace fy {
namespace {

TEST(RagdollYardScene, RunsTenSecondsInLandscapeAndPortraitWithoutAnErrorOrWarning) {
    struct Size {
        int w, h;
    };
    for (Size size : {Size{1280, 720}, Size{720, 1280}}) {
        test::HeadlessGame g("RagdollYard", size.w, size.h);
        EXPECT_EQ(g.Play("frames 600\n"), 0);
        EXPECT_EQ(g.log.CountLevel(LogLevel::Error), 0);
        EXPECT_EQ(g.log.CountLevel(LogLevel::Warning), 0);
        GameObject* figure = g.scene().Find("RagdollBananaright(Clone)");
        ASSERT_NE(figure, nullptr);
        EXPECT_LT(std::fabs(std::remainder(figure->transform().Rotation(), 360.f)), 2);
        EXPECT_EQ(figure->GetComponent<Balance>()->force, 30);
    }
}

}  // namespace
}  // namespace fy
