// xoroshiro128+ seeded through splitmix64.
#include "platform/core/random.h"

namespace fy {

// Turns one 64-bit seed into a repeatable stream of numbers. Seed expands it into two state words,
// NextU32 advances them, and both Range overloads draw from NextU32, so the order of calls is part
// of the result.
static uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

void Random::Seed(uint64_t seed) {
    s_[0] = SplitMix(seed);
    s_[1] = SplitMix(seed);
}

uint32_t Random::NextU32() {
    uint64_t s0 = s_[0], s1 = s_[1];
    uint64_t result = s0 + s1;
    s1 ^= s0;
    s_[0] = ((s0 << 24) | (s0 >> 40)) ^ s1 ^ (s1 << 16);
    s_[1] = (s1 << 37) | (s1 >> 27);
    return static_cast<uint32_t>(result >> 32);
}

int Random::Range(int lo, int hiExclusive) {
    // An empty range returns without a draw, so it leaves the stream where it was.
    if (hiExclusive <= lo) return lo;
    // Widened to 64 bits because hiExclusive - lo can exceed an int.
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(hiExclusive) - lo);
    // Rejection keeps every value equally likely.
    uint32_t limit = UINT32_MAX - UINT32_MAX % span;
    uint32_t r;
    // limit is a multiple of span: for span 10 it is 4294967290, and the six draws from there up
    // are thrown away.
    do r = NextU32(); while (r >= limit);
    return static_cast<int>(lo + static_cast<int64_t>(r % span));
}

float Random::Range(float lo, float hi) {
    // 24 random bits over 2^24 - 1 steps reach both ends exactly.
    float t = static_cast<float>(NextU32() >> 8) / 16777215.f;
    return lo + (hi - lo) * t;
}

}  // namespace fy
