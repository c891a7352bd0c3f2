// Shortest round-trip float text by exact digit generation: the value and
// the half-gaps to its neighbours are held as integers over a common
// denominator, scaled by a power of ten so that the upper bound lies just
// below one, and digits are produced until the prefix (or the prefix plus
// one in its last place) lies inside the rounding interval. The interval's
// ends count as inside when the float's significand is even, as they read
// back to it under round-half-even.
#include "platform/core/float_text.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace fy {
namespace {

// An unsigned integer of 192 bits in 32-bit limbs, lowest first: room for
// ten times the largest scaled value (below 2^136 for large floats, 2^155
// for the smallest).
struct Big {
    static constexpr int kLimbs = 6;
    uint32_t w[kLimbs] = {};

    static Big Of(uint64_t v) {
        Big b;
        b.w[0] = static_cast<uint32_t>(v);
        b.w[1] = static_cast<uint32_t>(v >> 32);
        return b;
    }
    // v · 2^shift, for v below 2^32 and shift below 160.
    static Big Shifted(uint32_t v, int shift) {
        Big b;
        int limb = shift / 32, bit = shift % 32;
        uint64_t wide = static_cast<uint64_t>(v) << bit;
        b.w[limb] = static_cast<uint32_t>(wide);
        if (limb + 1 < kLimbs) b.w[limb + 1] = static_cast<uint32_t>(wide >> 32);
        return b;
    }
    void Mul(uint32_t k) {
        uint64_t carry = 0;
        for (uint32_t& x : w) {
            uint64_t t = static_cast<uint64_t>(x) * k + carry;
            x = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
    }
    void MulPow10(int n) {
        for (; n >= 9; n -= 9) Mul(1000000000u);
        static constexpr uint32_t kSmall[] = {1,      10,      100,      1000,     10000,
                                              100000, 1000000, 10000000, 100000000};
        if (n > 0) Mul(kSmall[n]);
    }
    void Add(const Big& o) {
        uint64_t carry = 0;
        for (int i = 0; i < kLimbs; ++i) {
            uint64_t t = static_cast<uint64_t>(w[i]) + o.w[i] + carry;
            w[i] = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
    }
    void Sub(const Big& o) {  // o must not exceed *this
        int64_t borrow = 0;
        for (int i = 0; i < kLimbs; ++i) {
            int64_t t = static_cast<int64_t>(w[i]) - o.w[i] - borrow;
            borrow = t < 0;
            w[i] = static_cast<uint32_t>(t);  // modulo 2^32
        }
    }
    // Divides by `d` and returns the remainder.
    uint32_t Div(uint32_t d) {
        uint64_t rem = 0;
        for (int i = kLimbs - 1; i >= 0; --i) {
            uint64_t t = (rem << 32) | w[i];
            w[i] = static_cast<uint32_t>(t / d);
            rem = t % d;
        }
        return static_cast<uint32_t>(rem);
    }
    bool IsZero() const {
        for (uint32_t x : w)
            if (x) return false;
        return true;
    }
    friend int Compare(const Big& a, const Big& b) {
        for (int i = kLimbs - 1; i >= 0; --i)
            if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
        return 0;
    }
    friend Big operator+(Big a, const Big& b) {
        a.Add(b);
        return a;
    }
};

// Decimal digits of an integer, most significant first.
char* WriteInteger(char* out, Big v) {
    char rev[kFloatTextMax];
    int n = 0;
    do rev[n++] = static_cast<char>('0' + v.Div(10));
    while (!v.IsZero());
    while (n) *out++ = rev[--n];
    return out;
}

}  // namespace

char* WriteShortestFloat(char* out, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const bool negative = (bits >> 31) != 0;
    const uint32_t expField = (bits >> 23) & 0xffu, frac = bits & 0x7fffffu;
    if (negative) *out++ = '-';
    if (expField == 0xffu) {
        std::memcpy(out, frac ? "nan" : "inf", 3);
        return out + 3;
    }
    if (expField == 0 && frac == 0) {
        *out++ = '0';
        return out;
    }
    // v = m · 2^e exactly.
    const uint32_t m = expField ? frac | 0x800000u : frac;
    const int e = expField ? static_cast<int>(expField) - 150 : -149;
    // The gap below is half the gap above at a power of two (not the
    // smallest normal, whose lower neighbour is spaced like it).
    const bool unequal = frac == 0 && expField > 1;
    const bool inclusive = (m & 1u) == 0;

    // value = r / s, upper bound (r + mPlus) / s, lower (r - mMinus) / s.
    Big r, s, mPlus, mMinus;
    const int extra = unequal ? 2 : 1;
    if (e >= 0) {
        r = Big::Shifted(m, e + extra);
        s = Big::Of(1u << extra);
        mPlus = Big::Shifted(1, e + extra - 1);
        mMinus = Big::Shifted(1, e);
    } else {
        r = Big::Of(static_cast<uint64_t>(m) << extra);
        s = Big::Shifted(1, extra - e);
        mPlus = Big::Of(unequal ? 2 : 1);
        mMinus = Big::Of(1);
    }

    // Scale by 10^-k so that the upper bound lies in [0.1, 1) (or (0.1, 1]
    // when the bounds are outside): every digit is then a single digit and
    // the first one is not zero. The estimate is off by at most one.
    int k = static_cast<int>(std::ceil(std::log10(std::fabs(static_cast<double>(v)))));
    if (k >= 0) {
        s.MulPow10(k);
    } else {
        r.MulPow10(-k);
        mPlus.MulPow10(-k);
        mMinus.MulPow10(-k);
    }
    for (;;) {
        int c = Compare(r + mPlus, s);
        if (inclusive ? c < 0 : c <= 0) break;
        s.Mul(10);
        ++k;
    }
    for (;;) {
        Big high = r + mPlus;
        high.Mul(10);
        int c = Compare(high, s);
        if (inclusive ? c >= 0 : c > 0) break;
        r.Mul(10);
        mPlus.Mul(10);
        mMinus.Mul(10);
        --k;
    }

    char digits[12];
    int n = 0;
    for (;;) {
        r.Mul(10);
        mPlus.Mul(10);
        mMinus.Mul(10);
        int d = 0;
        while (Compare(r, s) >= 0) {
            r.Sub(s);
            ++d;
        }
        int lowCmp = Compare(r, mMinus);
        int highCmp = Compare(r + mPlus, s);
        bool truncOk = inclusive ? lowCmp <= 0 : lowCmp < 0;
        bool upOk = inclusive ? highCmp >= 0 : highCmp > 0;
        if (!truncOk && !upOk && n < 11) {
            digits[n++] = static_cast<char>('0' + d);
            continue;
        }
        if (truncOk && upOk) {
            // Both read back: the nearer, an exact half to the even digit.
            Big twice = r;
            twice.Mul(2);
            int c = Compare(twice, s);
            upOk = c > 0 || (c == 0 && (d & 1));
        }
        digits[n++] = static_cast<char>('0' + (upOk ? d + 1 : d));
        break;
    }

    // Scientific exponent; fixed when it is not longer.
    const int x = k - 1;
    const int sciLen = n + (n > 1 ? 1 : 0) + 2 + (x >= 100 || x <= -100 ? 3 : 2);
    const int fixedLen = x >= n - 1 ? x + 1 : x >= 0 ? n + 1 : n + 1 - x;
    if (fixedLen <= sciLen) {
        if (x >= n - 1) {
            // A whole number: its exact digits, which are as many.
            if (e >= 0) return WriteInteger(out, Big::Shifted(m, e));
            return WriteInteger(out, Big::Of(m >> -e));
        }
        if (x >= 0) {
            std::memcpy(out, digits, static_cast<size_t>(x + 1));
            out += x + 1;
            *out++ = '.';
            std::memcpy(out, digits + x + 1, static_cast<size_t>(n - x - 1));
            return out + (n - x - 1);
        }
        *out++ = '0';
        *out++ = '.';
        for (int i = 0; i < -x - 1; ++i) *out++ = '0';
        std::memcpy(out, digits, static_cast<size_t>(n));
        return out + n;
    }
    *out++ = digits[0];
    if (n > 1) {
        *out++ = '.';
        std::memcpy(out, digits + 1, static_cast<size_t>(n - 1));
        out += n - 1;
    }
    *out++ = 'e';
    *out++ = x < 0 ? '-' : '+';
    int ax = x < 0 ? -x : x;
    if (ax >= 100) *out++ = static_cast<char>('0' + ax / 100);
    *out++ = static_cast<char>('0' + ax / 10 % 10);
    *out++ = static_cast<char>('0' + ax % 10);
    return out;
}

}  // namespace fy
