// Texts of the DXF writer's numbers, the bytes printf gives for "%ld", "%lx" and "%lf".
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

// A finite value below 2^63 is exactly M * 2^E with a whole M below 2^53. Its whole part and its
// fraction F / 2^k (k = -E) come straight from M; the six decimals are F * 10^6 / 2^k, that is
// F * 15625 / 2^(k - 6), worked out exactly in two 64-bit halves (F * 15625 is below 2^67), and the
// rest beyond them decides the rounding. Larger values, infinities and NaNs go through printf.
size_t fixed6(double value, char* out)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    const uint64_t m = biased ? fraction | (uint64_t{1} << 52) : fraction;
    const int e = biased ? biased - 1075 : -1074;
    if (biased == 0x7FF || e > 10) {
        int n = std::snprintf(out, kRoom, "%lf", value);
        return n > 0 && static_cast<size_t>(n) < kRoom ? static_cast<size_t>(n) : 0;
    }

    uint64_t whole, decimals = 0;
    if (e >= 0) {
        whole = m << e;
    } else {
        const int k = -e;
        whole = k < 64 ? m >> k : 0;
        const uint64_t f = k < 64 ? m & ((uint64_t{1} << k) - 1) : m;
        // F * 15625 as hi * 2^64 + lo.
        const uint64_t lowPart = (f & 0xFFFFFFFFu) * 15625, highPart = (f >> 32) * 15625;
        const uint64_t lo = lowPart + (highPart << 32);
        const uint64_t hi = (highPart >> 32) + (lo < lowPart ? 1 : 0);
        const int s = k - 6;
        bool above = false, half = false;
        if (s <= 0) {
            decimals = lo << -s; // F below 2^6 here: exact, no rest
        } else if (s < 64) {
            decimals = (lo >> s) | (hi << (64 - s));
            const uint64_t rest = lo & ((uint64_t{1} << s) - 1), halfway = uint64_t{1} << (s - 1);
            above = rest > halfway;
            half = rest == halfway;
        } else if (s < 68) {
            decimals = hi >> (s - 64);
            const uint64_t restHi = hi & ((uint64_t{1} << (s - 64)) - 1);
            const uint64_t halfHi = s > 64 ? uint64_t{1} << (s - 65) : 0, halfLo = s > 64 ? 0 : uint64_t{1} << 63;
            above = restHi > halfHi || (restHi == halfHi && lo > halfLo);
            half = restHi == halfHi && lo == halfLo;
        }
        // From s = 68 on the value is below 2^-7 * 10^-6 and rounds to zero.
        if (above || (half && (decimals & 1)))
            ++decimals;
        if (decimals == 1000000) {
            decimals = 0;
            ++whole;
        }
    }

    size_t n = 0;
    if (negative)
        out[n++] = '-';
    n += unsignedDigits(whole, out + n);
    out[n++] = '.';
    for (int k = 5; k >= 0; --k) {
        out[n + static_cast<size_t>(k)] = static_cast<char>('0' + decimals % 10);
        decimals /= 10;
    }
    n += 6;
    out[n] = '\0';
    return n;
}

} // namespace gm_dxf_num
