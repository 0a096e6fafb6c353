// Texts of the DXF writer's numbers, the bytes printf gives for "%ld", "%lx" and "%.Nlf".
#include "geometry/dxf/gm_dxf_number.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace gm_dxf_num {

namespace {

// The digits of a whole number, most significant first, at out; returns their count.
size_t unsignedDigits(uint64_t value, char* out)
{
    char reversed[20];
    size_t n = 0;
    do {
        reversed[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    for (size_t k = 0; k < n; ++k)
        out[k] = reversed[n - 1 - k];
    return n;
}

// The digits of M * 2^e (e above 0) at out, most significant first; returns their count. Worked in
// base 10^9 limbs: the largest double has 309 digits.
size_t wholeDigits(uint64_t m, int e, char* out)
{
    uint32_t limbs[36] = {static_cast<uint32_t>(m % 1000000000), static_cast<uint32_t>(m / 1000000000 % 1000000000),
                          static_cast<uint32_t>(m / 1000000000 / 1000000000)};
    size_t used = 3;
    for (; e > 0; e -= 16) {
        const uint64_t factor = uint64_t{1} << (e < 16 ? e : 16);
        uint64_t carry = 0;
        for (size_t k = 0; k < used; ++k) {
            const uint64_t v = limbs[k] * factor + carry;
            limbs[k] = static_cast<uint32_t>(v % 1000000000);
            carry = v / 1000000000;
        }
        if (carry)
            limbs[used++] = static_cast<uint32_t>(carry);
    }
    while (used > 1 && limbs[used - 1] == 0)
        --used;
    size_t n = unsignedDigits(limbs[used - 1], out);
    for (size_t k = used - 1; k-- > 0;) {
        for (int d = 8; d >= 0; --d) {
            out[n + static_cast<size_t>(d)] = static_cast<char>('0' + limbs[k] % 10);
            limbs[k] /= 10;
        }
        n += 9;
    }
    return n;
}

} // namespace

size_t decimal(long value, char* out)
{
    size_t n = 0;
    uint64_t magnitude = static_cast<uint64_t>(static_cast<int64_t>(value));
    if (value < 0) {
        out[n++] = '-';
        magnitude = 0 - magnitude;
    }
    n += unsignedDigits(magnitude, out + n);
    out[n] = '\0';
    return n;
}

size_t hex(unsigned long value, char* out)
{
    char reversed[2 * sizeof value];
    size_t n = 0;
    do {
        reversed[n++] = "0123456789abcdef"[value & 0xF];
        value >>= 4;
    } while (value);
    for (size_t k = 0; k < n; ++k)
        out[k] = reversed[n - 1 - k];
    out[n] = '\0';
    return n;
}

// A finite value is exactly M * 2^E with a whole M below 2^53. Below 2^63 its whole part and its
// fraction F / 2^k (k = -E) come straight from M; the decimals are F * 10^d / 2^k, that is
// F * 5^d / 2^(k - d), worked out exactly in two 64-bit halves (F * 5^d is below 2^67), and the rest
// beyond them decides the rounding. Larger values are whole numbers. Infinities and NaNs go through
// printf, whose texts for them have no decimal point.
size_t fixed(double value, int decimals, char* out)
{
    static const uint64_t tens[7] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    static const uint64_t fives[7] = {1, 5, 25, 125, 625, 3125, 15625};
    const int d = decimals >= 1 && decimals <= 6 ? decimals : 6;
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    if (biased == 0x7FF) {
        int n = std::snprintf(out, kRoom, "%lf", value);
        return n > 0 && static_cast<size_t>(n) < kRoom ? static_cast<size_t>(n) : 0;
    }
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    const uint64_t m = biased ? fraction | (uint64_t{1} << 52) : fraction;
    const int e = biased ? biased - 1075 : -1074;

    size_t n = 0;
    if (negative)
        out[n++] = '-';
    uint64_t whole = 0, part = 0;
    if (e > 10) {
        n += wholeDigits(m, e, out + n);
    } else if (e >= 0) {
        whole = m << e;
    } else {
        const int k = -e;
        whole = k < 64 ? m >> k : 0;
        const uint64_t f = k < 64 ? m & ((uint64_t{1} << k) - 1) : m;
        // F * 5^d as hi * 2^64 + lo.
        const uint64_t lowPart = (f & 0xFFFFFFFFu) * fives[d], highPart = (f >> 32) * fives[d];
        const uint64_t lo = lowPart + (highPart << 32);
        const uint64_t hi = (highPart >> 32) + (lo < lowPart ? 1 : 0);
        const int s = k - d;
        bool above = false, half = false;
        if (s <= 0) {
            part = lo << -s; // F below 2^d here: exact, no rest
        } else if (s < 64) {
            part = (lo >> s) | (hi << (64 - s));
            const uint64_t rest = lo & ((uint64_t{1} << s) - 1), halfway = uint64_t{1} << (s - 1);
            above = rest > halfway;
            half = rest == halfway;
        } else if (s < 68) {
            part = hi >> (s - 64);
            const uint64_t restHi = hi & ((uint64_t{1} << (s - 64)) - 1);
            const uint64_t halfHi = s > 64 ? uint64_t{1} << (s - 65) : 0, halfLo = s > 64 ? 0 : uint64_t{1} << 63;
            above = restHi > halfHi || (restHi == halfHi && lo > halfLo);
            half = restHi == halfHi && lo == halfLo;
        }
        // From s = 68 on the value is below 2^-7 * 10^-d and rounds to zero.
        if (above || (half && (part & 1)))
            ++part;
        if (part == tens[d]) {
            part = 0;
            ++whole;
        }
    }
    if (e <= 10)
        n += unsignedDigits(whole, out + n);
    out[n++] = '.';
    for (int k = d - 1; k >= 0; --k) {
        out[n + static_cast<size_t>(k)] = static_cast<char>('0' + part % 10);
        part /= 10;
    }
    n += static_cast<size_t>(d);
    out[n] = '\0';
    return n;
}

} // namespace gm_dxf_num
