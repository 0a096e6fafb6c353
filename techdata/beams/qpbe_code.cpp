// Dimensions and connection of a beam from its code and parameter text.
#include "beams/qpbe_code.h"

#include <stdio.h>
#include <string.h>

#include <initializer_list>

#include "partext/partext.h"
#include "searchcode/qpca_searchcode.h"

namespace {

// Turns a beam's code and parameter text into millimetre dimensions, a connection position, a
// damper flag and a few option flags. The active, passive and Zunt parsers first write defaults to
// their outputs and then overwrite them parameter by parameter, so a -1 can leave a mixture of
// defaults and values already read. Ranges are checked by one helper that leaves its output
// untouched on failure, and tests on the code family decide how the active length follows from the
// length. No state is kept between calls.
constexpr int16_t kDefaultDiameter = 125;
constexpr int16_t kDefaultLength = 1000;
constexpr int16_t kNozzleAdjustedActive = 1345;
constexpr int16_t kZuntDiameter = 160;

// The first character of a parameter into a one-character text; empty
// without the parameter.
void firstCharacter(const char* partext, const char* key, char* out)
{
    char value[PARTEXT_ITEM_MAX + 1];
    out[0] = 0;
    out[1] = 0;
    if (partext_get(partext, key, value, sizeof value) == 1)
        out[0] = value[0];
}

// A whole-number parameter within low .. high; false when it is missing,
// does not read or lies outside.
bool wholeNumberIn(const char* partext, const char* key, int low, int high, int16_t* out)
{
    int16_t n = 0;
    if (partext_get_short(partext, key, &n) != 1 || n < low || n > high)
        return false;
    *out = n;
    return true;
}

// Lets a caller skip an optional parameter that is absent and still fail on one that is there but
// out of range.
bool isPresent(const char* partext, const char* key)
{
    char value[PARTEXT_ITEM_MAX + 1];
    return partext_get(partext, key, value, sizeof value) == 1;
}

// No character is rejected here: anything but a capital L, R or U gives the default position.
int16_t positionOf(char c)
{
    switch (c) {
    case 'L':
        return QPBE_POSITION_LEFT;
    case 'R':
        return QPBE_POSITION_RIGHT;
    case 'U':
        return QPBE_POSITION_UP;
    default:
        return QPBE_POSITION_DEFAULT;
    }
}

// The connection of the E parameter: position, diameter and damper (the
// character tests are case-sensitive). False for a value that is not one
// to three characters.
bool readConnection(const char* partext, int16_t* diameter, int16_t* position, int16_t* damper)
{
    char e[5];
    const int r = partext_get(partext, "E", e, sizeof e);
    // Result -2 goes on to the length test as zero characters and fails there; any other result
    // but 1 keeps the caller's defaults.
    if (r != 1 && r != -2)
        return true;
    const size_t n = r == 1 ? strlen(e) : 0;
    if (n < 1 || n > 3)
        return false;
    *position = positionOf(e[0]);
    // For a one-character value e[1] is the terminator, so "L" alone gives diameter 100, not the
    // default 125. "L4" gives 125 and position 13, since '4' adds 10 to the left code 3.
    switch (e[1]) {
    case '4':
        *diameter = kDefaultDiameter;
        *position = static_cast<int16_t>(*position + 10);
        break;
    case '2':
        *diameter = kDefaultDiameter;
        break;
    case '6':
        *diameter = 160;
        break;
    default:
        *diameter = 100;
        break;
    }
    *damper = n == 3 && e[2] == 'D' ? QPBE_DAMPER : QPBE_NO_DAMPER;
    return true;
}

// Active length of the families with a fixed allowance, or -1.
int fixedAllowance(const char* code)
{
    // The result is the amount in mm to take off the length, not the active length itself; -1
    // tells the caller to read C instead.
    if (qpca_code_family_is(code, {"JEN", "QOK"}))
        return 150;
    if (qpca_code_family_is(code, {"QON", "NOQ"}))
        return 300;
    if (qpca_code_family_is(code, {"ZEW"}))
        return 240;
    if (qpca_code_family_is(code, {"M3Q"}))
        return 200;
    return -1;
}

} // namespace

int16_t qpbe_parse_code(const char* code, const char* partext, char* s, int16_t* diameter, int16_t* position,
                        int16_t* damper, int16_t* length, int16_t* activelength)
{
    s[0] = 0;
    *diameter = kDefaultDiameter;
    *position = QPBE_POSITION_DEFAULT;
    *damper = QPBE_NO_DAMPER;
    *length = kDefaultLength;
    *activelength = kDefaultLength;
    // For these families the parameter text is not read at all: S stays empty and the dimensions
    // are fixed.
    if (qpbe_is_nozzle_adj_beam(code)) {
        *length = 0;
        *damper = QPBE_DAMPER;
        *activelength = kNozzleAdjustedActive;
        return 0;
    }
    firstCharacter(partext, "S", s);
    if (!readConnection(partext, diameter, position, damper))
        return -1;
    // In this branch the diameter read from E is put back to 125 while its position and damper
    // stay, and FD, D, L and C are not read.
    if (qpca_code_family_is(code, {"QUW", "NIZ", "NOZ", "ZEQ"})) {
        *diameter = kDefaultDiameter;
        *activelength = 800;
        // W=1200 gives length 1200 and active length 1000; without W the length stays 1000 and the
        // active length 800.
        if (qpca_code_family_is(code, {"NOZ", "ZEQ"}) && isPresent(partext, "W")) {
            int16_t w = 0;
            if (partext_get_short(partext, "W", &w) != 1)
                return -1;
            *length = w;
            *activelength = static_cast<int16_t>(w - 200);
        }
        return 0;
    }
    char fd[PARTEXT_ITEM_MAX + 1];
    // FD, when present, replaces the damper flag that E gave, in both directions; only a capital Y
    // means a damper.
    if (partext_get(partext, "FD", fd, sizeof fd) == 1)
        *damper = fd[0] == 'Y' ? QPBE_DAMPER : QPBE_NO_DAMPER;
    // D likewise replaces the diameter from E, so it has to be read after it.
    if (isPresent(partext, "D") && !wholeNumberIn(partext, "D", 50, 999, diameter))
        return -1;
    if (!wholeNumberIn(partext, "L", 50, 9999, length))
        return -1;
    const int allowance = fixedAllowance(code);
    // A JEN beam with L=1200 gets 1200 - 150 = 1050, and C is ignored for these families.
    if (allowance >= 0) {
        *activelength = static_cast<int16_t>(*length - allowance);
        return 0;
    }
    return wholeNumberIn(partext, "C", 50, 9999, activelength) ? 0 : -1;
}

int16_t qpbe_parse_code_passive(const char*, const char* partext, int16_t* length, int16_t* width, int16_t* height,
                                int16_t* activelength)
{
    *length = 0;
    *width = 0;
    *height = 0;
    *activelength = 0;
    if (isPresent(partext, "H") && !wholeNumberIn(partext, "H", 50, 9999, height))
        return -1;
    if (!wholeNumberIn(partext, "L", 50, 9999, length) || !wholeNumberIn(partext, "W", 10, 9999, width))
        return -1;
    // A C that is present settles the result: a bad one returns -1 and does not fall back to the
    // value derived from L.
    if (isPresent(partext, "C"))
        return wholeNumberIn(partext, "C", 50, 9999, activelength) ? 0 : -1;
    // L=2400 gives 2200, or 1900 when DT holds anything but "_".
    int active = *length - 200;
    char dt[PARTEXT_ITEM_MAX + 1];
    if (partext_get(partext, "DT", dt, sizeof dt) == 1 && strcmp(dt, "_") != 0)
        active -= 300;
    *activelength = static_cast<int16_t>(active);
    return 0;
}

int16_t qpbe_parse_code_zunt(const char* code, const char* partext, char* s, char* p, int16_t* diameter,
                             int16_t* position, int16_t* damper, int16_t* length, int16_t* activelength,
                             int16_t* dvalue)
{
    s[0] = 0;
    p[0] = 0;
    *diameter = kZuntDiameter;
    *position = QPBE_POSITION_LEFT;
    *damper = QPBE_NO_DAMPER;
    *length = kDefaultLength;
    *activelength = kDefaultLength;
    *dvalue = kDefaultLength;
    firstCharacter(partext, "S", s);
    firstCharacter(partext, "P", p);
    char ld[5];
    const int r = partext_get(partext, "LD", ld, sizeof ld);
    // LD must have exactly three characters although only the first one is used; without LD the
    // left position stays.
    if (r == -2 || (r == 1 && strlen(ld) != 3))
        return -1;
    if (r == 1)
        *position = positionOf(ld[0]);
    if (!wholeNumberIn(partext, "L", 50, 9999, length))
        return -1;
    *activelength = static_cast<int16_t>(*length - (qpca_code_family_is(code, {"QIK"}) ? 300 : 200));
    // D is required here and goes to its own output; the connection diameter stays 160.
    return wholeNumberIn(partext, "D", 50, 9999, dvalue) ? 0 : -1;
}

int16_t qpbe_has_aq(const char* partext)
{
    char value[201];
    const int r = partext_get(partext, "AQ", value, sizeof value);
    if (r != 1)
        return 0;
    for (const char* none : {"N", "NA", "_", "R", "RE"})
        if (_stricmp(value, none) == 0)
            return 0;
    return 1;
}

// Callers must test for a result above 0, because the -1 of a missing BO is non-zero too.
int16_t qpbe_is_boost_available(const char* partext)
{
    char value[PARTEXT_ITEM_MAX + 1];
    if (partext_get(partext, "BO", value, sizeof value) != 1)
        return -1;
    return value[0] == 'Y' || value[0] == 'y' ? 1 : 0;
}

int16_t qpbe_is_nozzle_adj_beam(const char* code)
{
    return qpca_code_family_is(code, {"JOK", "NOJ"}) ? 1 : 0;
}

uint8_t hbn_get_beam_coil_state(const char* partext)
{
    char tc[11];
    const int r = partext_get(partext, "TC", tc, sizeof tc);
    if (r != 1)
        return 2;
    if (_stricmp(tc, "E") == 0 || _stricmp(tc, "G") == 0)
        return 3;
    if (_stricmp(tc, "C") == 0 || _stricmp(tc, "D") == 0)
        return 1;
    if (_stricmp(tc, "N") == 0)
        return 0;
    return 2;
}

int16_t hbn_is_zunt_pelmo_beam(const char* code)
{
    // The null and length tests come first, so a null or very short code gives 0 without reaching
    // the family test.
    return code && strlen(code) >= 3 && qpca_code_family_is(code, {"QIK", "J4W"}) ? 1 : 0;
}

int16_t qpbe_voj_qtdId(const char* code, char* id)
{
    const char* c = code ? code : "";
    // "QON" becomes "AQ/QON", "AQ/QON" stays as it is and a null code gives "AQ/"; snprintf cuts
    // the id to 54 characters and a terminator.
    const char* prefix = strncmp(c, "AQ/", 3) == 0 ? "" : "AQ/";
    snprintf(id, QPBE_VOJ_ID_SIZE, "%s%s", prefix, c);
    return 0;
}
