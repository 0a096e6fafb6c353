/*
 * Turns shape values and duct sizes into the semicolon-joined symbol text of a CADS member row.
 * Both builders clear the output first, take a shape from the definition or from a lookup by class
 * and code, adjust it, and write the text only at the end, so a false return leaves an empty
 * string. The terminal path settles beam length, plenum and side parameter before it checks the
 * type, while the damper path picks a format by shape type and duct. No state is kept between
 * calls.
 */
#include "cads/cads_symbol.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/cadexp_lookup.h"
#include "base/cadfamily_bounds.h"
#include "beams/qpbe_code.h"
#include "cads/cads_calc.h"
#include "family/magi_shape.h"

namespace cads_symbol_detail {

// Gaps in the ranges are refusals: 108 and 126 have neighbours on both sides that pass, yet they
// give no symbol.
bool symbolType(int16_t type)
{
    return (type >= 101 && type <= 107) || (type >= 109 && type <= 125) || type == 127 || type == 128 ||
           type == 160 || type == 163 || type == 167 || type == 171 || type == 172 || type == 1183;
}

// The value of the member's parameter, empty when it has none.
std::string pairValue(const cadfamily_member& m, const char* name)
{
    for (int i = 0; i < m.pairs.count; ++i)
        if (cadfamily_text(m.pairs.items[i].name) == name)
            return cadfamily_text(m.pairs.items[i].value);
    return "";
}

// A beam's shape takes its length from the code when it differs by more than 5 mm.
void beamLength(const cadfamily_member& m, const char* partext, const qpca_flowdatatype& fd, int16_t* shape)
{
    int16_t length = 0;
    if (fd.conntype != 0) {
        int16_t width = 0, height = 0, active = 0;
        qpbe_parse_code_passive(m.code, partext, &length, &width, &height, &active);
    } else {
        char s[QPBE_CHAR_TEXT_SIZE] = {};
        int16_t diameter = 0, position = 0, damper = 0, active = 0;
        qpbe_parse_code(m.code, partext, s, &diameter, &position, &damper, &length, &active);
        length = static_cast<int16_t>(length - 5);
    }
    // The comparison is strict: a parsed length of 2400 becomes 2395 in the branch above, and a
    // shape of 2400 differs by exactly 5 and stays.
    if (std::abs(shape[1] - length) > 5)
        shape[1] = length;
}

} // namespace cads_symbol_detail

bool cads_terminal_symbol(const char* cls, const cads_shape& def, const cadfamily_member& member,
                          const char* partext, const qpca_flowdatatype& fd, std::string* out)
{
    namespace sd = cads_symbol_detail;
    out->clear();
    int16_t shape[CADFAMILY_SHAPE_MAX] = {};
    int16_t count = static_cast<int16_t>(cadexp_read_shape(cls, member.code, partext, shape, sizeof shape));
    const std::string c = cls;
    // For these three classes the definition is only a fallback, used when the lookup gave no
    // values. The helper then adapts values and count in place to the member's code.
    if (count == 0 && def.count > 0 && (c == "WUN" || c == "MUZ" || c == "NEK")) {
        std::memcpy(shape, def.values, sizeof shape);
        count = def.count;
        if (!magi_grille_shape(member.code, shape, &count))
            return false;
    }
    // Here the precedence is reversed: a definition with values replaces what was looked up, and
    // the looked-up shape survives only when the definition is empty.
    if (c == "NEJ") {
        if (def.count > 0) {
            std::memcpy(shape, def.values, sizeof shape);
            count = def.count;
        }
        // The length is written to shape[1], so a shape holding nothing but its type is left
        // alone.
        if (count > 1 && shape[0] >= 160 && shape[0] <= 166)
            sd::beamLength(member, partext, fd, shape);
    }
    // With a plenum code the combined shape replaces the device's own. When the plenum cannot be
    // read, n stays 0 and the count test below refuses the member instead of writing a symbol
    // without its plenum.
    if (member.plenumcode[0]) {
        int16_t plenum[CADFAMILY_SHAPE_MAX] = {};
        int16_t nplenum = 0;
        int16_t combined[CADFAMILY_SHAPE_MAX] = {};
        int n = 0;
        if (cadexp_read_plenum_shape(member.plenumcode, plenum, &nplenum) > 0) {
            // A duct without a second size passes the first one twice, so size 200 goes in as 200
            // and 200.
            const int16_t d1 = fd.duct.size1, d2 = fd.duct.size2;
            n = magi_plenum_shape(plenum, nplenum, shape, count, d1, d2 != 0 ? d2 : d1, combined);
        }
        std::memcpy(shape, combined, sizeof shape);
        count = static_cast<int16_t>(n);
    }
    if (count < 1)
        return false;
    // Type 120 must state its side in S. T cuts the shape to five values; L and R set the sixth
    // value to 1 and B sets it to 2, which needs seven values. So 120;1;2;3;4;5;6 with L gives
    // 120;1;2;3;4;1;6.
    if (shape[0] == 120) {
        const std::string s = sd::pairValue(member, "S");
        if (s == "T" && count >= 5)
            count = 5;
        else if ((s == "L" || s == "R") && count >= 7)
            shape[5] = 1;
        else if (s == "B" && count >= 7)
            shape[5] = 2;
        else
            return false;
    }
    // Checked this late because the plenum step may have replaced the type in shape[0].
    if (!sd::symbolType(shape[0]))
        return false;
    *out = cads_join_values(shape, count);
    return true;
}

bool cads_damper_symbol(const char* cls, const cads_shape& def, const cadfamily_member& member,
                        const char* partext, const qpca_flowdatatype& fd, std::string* out)
{
    out->clear();
    int16_t shape[CADFAMILY_SHAPE_MAX] = {};
    int16_t count = 0;
    // A definition with values excludes the lookup altogether: if its shape does not fit the
    // member's code, the damper fails and the lookup is not tried.
    if (def.count > 0) {
        std::memcpy(shape, def.values, sizeof shape);
        count = def.count;
        if (!magi_damper_shape(member.code, shape, &count))
            count = 0;
    } else {
        count = static_cast<int16_t>(cadexp_read_shape(cls, member.code, partext, shape, sizeof shape));
    }
    if (count < 1)
        return false;
    const int16_t d1 = fd.duct.size1, d2 = fd.duct.size2;
    const int16_t s1 = shape[1], s2 = shape[2], s3 = shape[3];
    char text[80];
    // These types need only the duct: size 160 with s1 = 50 gives 0;160;160;50, and 600 x 300
    // gives 1;600;600;300;300;50.
    if (shape[0] == 140 || shape[0] == 150) {
        if (d2 <= 0)
            std::snprintf(text, sizeof text, "0;%hd;%hd;%hd", d1, d1, s1);
        else
            std::snprintf(text, sizeof text, "1;%hd;%hd;%hd;%hd;%hd", d1, d1, d2, d2, s1);
    } else if (shape[0] == 141 || shape[0] == 151) {
        // These types also use the damper's own size in s2 and s3. A 600 x 300 damper on a duct of
        // size 160 with s1 = 7 gives 2;600;300;160;7; on a rectangular duct each duct size stands
        // before the matching damper size.
        if (d2 <= 0)
            std::snprintf(text, sizeof text, "2;%hd;%hd;%hd;%hd", s2, s3, d1, s1);
        else
            std::snprintf(text, sizeof text, "1;%hd;%hd;%hd;%hd;%hd", d1, s2, d2, s3, s1);
    } else {
        return false;
    }
    *out = text;
    return true;
}
