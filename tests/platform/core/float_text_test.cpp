// The log's own shortest float text, held to the standard library's
// std::to_chars: the same characters for the awkward cases (both notations,
// the switch between them, whole numbers past 2^24, the smallest and
// largest floats, the powers of two whose lower gap is half) and for a
// sweep across every exponent.
#include "platform/core/float_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace fy {
namespace {

std::string Ours(float v) {
    char buf[kFloatTextMax];
    return std::string(buf, WriteShortestFloat(buf, v));
}

float FromBits(uint32_t bits) {
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

TEST(FloatText, KnownTexts) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {0.f, "0"},
        {-0.f, "-0"},
        {1.f, "1"},
        {-2.5f, "-2.5"},
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {123.456f, "123.456"},
        {9.81f, "9.81"},
        {0.02f, "0.02"},
        {0.001f, "0.001"},
        {0.0001f, "1e-04"},   // shorter than 0.0001
        {100000.f, "1e+05"},  // shorter than 100000
        {12345.f, "12345"},
        {16777216.f, "16777216"},
        {123456789.f, "123456792"},  // fixed: a whole number's exact digits
        {9999998976.f, "9999998976"},
        {1e10f, "1e+10"},
        {2e22f, "2e+22"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::min(), "1.1754944e-38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {1.5e-44f, "1.5e-44"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        // A bound of the rounding interval that reads back (even significand).
        {FromBits(0x4e81949cu), "1.087e+09"},
        {FromBits(0x4e81d1a4u), "1.089e+09"},
        // Exactly halfway between two shortest candidates: the even digit.
        {FromBits(0x39800000u), "0.00024414062"},
        {FromBits(0x3e1a0000u), "0.15039062"},
        {FromBits(0x7fc00000u), "nan"},
        {FromBits(0xffc00000u), "-nan"},
    };
    for (const Case& c : cases) EXPECT_EQ(Ours(c.value), c.text);
}

#ifdef __cpp_lib_to_chars
std::string Library(float v) {
    char buf[64];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

TEST(FloatText, MatchesTheStandardLibrary) {
    int mismatches = 0;
    auto check = [&](uint32_t bits) {
        float v = FromBits(bits);
        if (std::isnan(v)) return;
        if (Ours(v) != Library(v) && ++mismatches <= 10)
            ADD_FAILURE() << "bits " << std::hex << bits << ": ours " << Ours(v) << ", library "
                          << Library(v);
    };
    // A stride through every bit pattern, prime so that it meets every
    // exponent and many significands.
    for (uint64_t bits = 0; bits <= 0xffffffffu; bits += 65521) check(static_cast<uint32_t>(bits));
    // Each exponent's edges: the power of two itself (half gap below), its
    // neighbours, and the largest significand.
    for (uint32_t exp = 0; exp < 255; ++exp)
        for (uint32_t frac : {0u, 1u, 2u, 0x400000u, 0x7ffffeu, 0x7fffffu})
            for (uint32_t sign : {0u, 0x80000000u}) check(sign | exp << 23 | frac);
    // Around powers of ten, where the notation and the digit count change.
    for (int p = -45; p <= 38; ++p) {
        float t = std::pow(10.f, static_cast<float>(p));
        uint32_t bits;
        std::memcpy(&bits, &t, sizeof bits);
        for (int d = -3; d <= 3; ++d) check(bits + static_cast<uint32_t>(d));
    }
    EXPECT_EQ(mismatches, 0);
}
#endif

}  // namespace
}  // namespace fy
