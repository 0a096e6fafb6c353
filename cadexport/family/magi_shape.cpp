/*
 * Works out int16 shape arrays by fixed rules for each shape type. The damper and grille rules
 * read numbers from a product code through one shared field parser and change the caller's array
 * in place, but only once their checks have passed. The plenum rule merges two shapes in
 * zero-padded local copies and writes the output only when the pair fits. No state is kept between
 * calls.
 */
#include "family/magi_shape.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/cadfamily_records.h"

namespace magi_shape_detail {

// Field n (0 first) of the "-"-separated code as an int16; false when it is
// missing or not a whole number.
bool codeField(const char* code, int n, int16_t* value)
{
    if (!code)
        return false;
    const char* p = code;
    for (int i = 0; i < n; ++i) {
        p = std::strchr(p, '-');
        if (!p)
            return false;
        ++p;
    }
    const char* end = std::strchr(p, '-');
    const std::string text = end ? std::string(p, end) : std::string(p);
    if (text.empty() || text.size() > 6)
        return false;
    char* stop = nullptr;
    // At most 6 characters reach strtol, so the result fits a 32-bit long and the int16 range
    // check sees the true value.
    const long v = std::strtol(text.c_str(), &stop, 10);
    if (*stop != '\0' || v < -32768 || v > 32767)
        return false;
    *value = static_cast<int16_t>(v);
    return true;
}

} // namespace magi_shape_detail

bool magi_damper_shape(const char* code, int16_t* shape, int16_t* count)
{
    if (*count < 2)
        return false;
    if (shape[0] == 140 || shape[0] == 150)
        return true;
    if (shape[0] != 141 && shape[0] != 151)
        return false;
    int16_t first = 0, second = 0;
    if (!magi_shape_detail::codeField(code, 1, &first) || !magi_shape_detail::codeField(code, 2, &second))
        return false;
    // Both fields are parsed before the first write, so a refusal leaves the shape whole. The
    // second value stays as it was: {141, 7} with DMP-600-300 becomes {141, 7, 600, 300}.
    shape[2] = first;
    shape[3] = second;
    *count = 4;
    return true;
}

bool magi_grille_shape(const char* code, int16_t* shape, int16_t* count)
{
    if (*count < 1 || shape[0] != 109)
        return false;
    int16_t first = 0, second = 0;
    if (!magi_shape_detail::codeField(code, 1, &first) || !magi_shape_detail::codeField(code, 2, &second))
        return false;
    // The fields are added to what is there: {109, 10, 20, 0} with fields 200 and 100 gives {109,
    // 210, 120, 5}. Indexes 1 to 3 are read even for a count of 1, so the caller must have set
    // them.
    shape[1] = static_cast<int16_t>(shape[1] + first);
    shape[2] = static_cast<int16_t>(shape[2] + second);
    if (shape[3] == 0)
        shape[3] = 5;
    *count = 4;
    return true;
}

int magi_plenum_shape(const int16_t* plenum, int plenumcount, const int16_t* member, int membercount,
                      int16_t duct1, int16_t chosen, int16_t* out)
{
    plenumcount = std::clamp(plenumcount, 0, static_cast<int>(CADFAMILY_SHAPE_MAX));
    membercount = std::clamp(membercount, 0, static_cast<int>(CADFAMILY_SHAPE_MAX));
    // Values past a shape's count read as 0.
    int16_t p[CADFAMILY_SHAPE_MAX] = {};
    int16_t m[CADFAMILY_SHAPE_MAX] = {};
    std::copy(plenum, plenum + plenumcount, p);
    std::copy(member, member + membercount, m);
    if (plenumcount < 1 || membercount < 1)
        return 0;
    if (p[0] == 116) {
        if (plenumcount < 7)
            return 0;
        if (plenumcount < 8 || p[7] <= 0)
            p[7] = 20;
        if (m[0] == 101 || m[0] == 112) {
            if (p[4] <= 0)
                p[4] = m[1];
            p[5] = m[2];
            // The source index depends on the member type: the fifth value of a 101, the fourth of
            // a 112.
            p[8] = m[0] == 101 ? m[4] : m[3];
        } else if (m[0] == 103) {
            p[0] = 117;
            p[4] = m[1];
            p[5] = m[3];
            p[7] = m[4];
            p[8] = m[5];
        } else {
            return 0;
        }
        std::copy(p, p + 9, out);
        return 9;
    }
    if (p[0] == 107) {
        if (plenumcount <= 5 || m[0] != 109)
            return 0;
        if (plenumcount < 7 || p[6] <= 0)
            p[6] = duct1;
        if (plenumcount < 8 || p[7] <= 0)
            p[7] = chosen;
        if (plenumcount < 9 || p[8] <= 0)
            p[8] = 20;
        if (membercount >= 4) {
            p[9] = m[1];
            p[10] = m[2];
            p[11] = m[3];
        } else {
            // Copies p[6] and p[7] after their defaults are filled in, so this has to stay below
            // those checks.
            p[9] = p[6];
            p[10] = p[7];
            p[11] = 5;
        }
        const int n = std::max(plenumcount, 12);
        std::copy(p, p + n, out);
        return n;
    }
    return 0;
}
