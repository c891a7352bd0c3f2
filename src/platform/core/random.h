// Seeded random numbers. The generator and the two range rules are our own,
// not the standard library's distributions, so a seed gives the same game on
// every compiler and library.
#pragma once

#include <cstdint>

namespace fy {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextU32();
    // An integer from lo (inclusive) to hi (exclusive); lo when hi <= lo.
    int Range(int lo, int hiExclusive);
    // A float from lo to hi, both inclusive.
    float Range(float lo, float hi);
    // The generator's whole state, to carry a game's stream across a
    // snapshot of it.
    void GetState(uint64_t& a, uint64_t& b) const { a = s_[0]; b = s_[1]; }
    void SetState(uint64_t a, uint64_t b) { s_[0] = a; s_[1] = b; }

private:
    uint64_t s_[2];
};

}  // namespace fy
