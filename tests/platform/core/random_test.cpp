// Random numbers: ranges within their bounds, repeatable from the seed.
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <set>

namespace fy {
namespace {

TEST(Random, RangesHonourTheirBoundsAndSeed) {
    Random r(7), same(7);
    std::set<int> seen;
    for (int k = 0; k < 2000; ++k) {
        int v = r.Range(0, 9);
        EXPECT_EQ(v, same.Range(0, 9));
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 9);
        seen.insert(v);
        float f = r.Range(10.f, 12.f);
        same.Range(10.f, 12.f);
        ASSERT_GE(f, 10.f);
        ASSERT_LE(f, 12.f);
    }
    EXPECT_EQ(seen.size(), 9u);
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(Random(1).Range(2.f, 2.f), 2.f);
}

}  // namespace
}  // namespace fy
