/*
 * Splits a method number into a sound test mark, a kind and a variant, and writes what these imply
 * into the shared dgr_state. The variant has to be applied before the kind, because the kind step
 * reads the pressure kind the variant left and may change its sign. The kind step starts from
 * fixed LpA defaults, looks the kind up in a constant table, bends a few kinds by what the product
 * code contains and stores the outcome. The product code must therefore already be in dgr_state by
 * then, and for kind 210 the parameters too.
 */
#include "dgr_method.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "acoustics/qpca_soundbands.h"
#include "dgr_state.h"
#include "plg_ratings.h"
#include "language/qlg_texts.h"
#include "varbuf/qa_varbuf.h"

namespace dgr_method_detail {

enum : unsigned {
    CONV = 1u << 0,
    EXHAUST = 1u << 1,
    BEAM = 1u << 2,
    HOOD = 1u << 3,
    RADIATED = 1u << 4,
    NOROOM = 1u << 5,
    ADJCURVES = 1u << 6,
    BOOST = 1u << 7,
    OPENING = 1u << 8,
};

// One row of the kind table; a zero LpA minimum keeps the defaults, a zero
// target or threshold keeps theirs.
struct KindRow {
    int16_t kind;
    const char* family;
    unsigned flags;
    float lpamin, lpamax, lpastep, target, threshold;
    int16_t diagramkind;
    int32_t sidetext; // language text number, 0 for none
};

const int32_t kAirBorne = 20074;
const int32_t kAirRadiated = 20076;

const KindRow kKinds[] = {
    {0, "MEZ", CONV, 0, 0, 0, 0, 19.5f, 0, 0},
    {10, "QUN", CONV | EXHAUST, 0, 0, 0, 0, 0, 0, 0},
    {20, "QEW", 0, 30, 60, 10, 50, 0, 0, kAirBorne},
    {30, "NEJ", CONV | BEAM, 15, 35, 5, 20, 0, 0, 0},
    {40, "WUJ", 0, 0, 0, 0, 0, 0, 0, 0},
    {50, "QEJ", 0, 0, 0, 0, 0, 0, 0, 0},
    {60, "QEW", RADIATED, 15, 55, 5, 50, 0, 0, kAirRadiated},
    {70, "QUX", 0, 0, 0, 0, 0, 0, 0, 0},
    {80, "WOM", CONV, 0, 0, 0, 0, 0, 0, 0},
    {90, "ZUV", 0, 0, 0, 0, 0, 0, 0, 0},
    {100, "QIW", CONV | HOOD, 25, 55, 5, 0, 0, 0, 0},
    // A kitchen hood's static and total pressure are one figure, its k
    // factor's (as the technical data library has them).
    {110, "JIZ", HOOD | EXHAUST, 25, 55, 5, 0, 0, 0, 0},
    {120, "MEZ", CONV, 15, 35, 5, 20, 0, 0, 0},
    {130, "NEK", CONV | NOROOM, 40, 70, 10, 0, 0, 0, 0},
    {140, "MUZ", CONV | EXHAUST | NOROOM, 40, 70, 10, 0, 0, 0, 0},
    {150, "", NOROOM, 40, 70, 10, 0, 0, 0, 0},
    {160, "WUN", CONV, 0, 0, 0, 0, 0, 1, 0},
    {170, "WUN", CONV | EXHAUST, 0, 0, 0, 0, 0, 2, 0},
    {180, "MEZ", CONV, 0, 0, 0, 0, 19.5f, 0, 0},
    {190, "MEZ", CONV | ADJCURVES, 0, 0, 0, 0, 19.5f, 0, 0},
    {210, "JIZ", 0, 25, 55, 5, 0, 0, 0, 0},
    {220, "QEW", 0, 30, 60, 10, 50, 0, 2, kAirBorne},
    {230, "QEJ", RADIATED, 15, 40, 5, 0, 0, 0, kAirRadiated},
    {300, "NEJ", CONV | BEAM | OPENING, 0, 0, 0, 0, 0, 0, 0},
    {310, "NEJ", CONV | BEAM | BOOST, 15, 35, 5, 20, 0, 0, 0},
    {320, "NEJ", CONV, 0, 0, 0, 0, 19.5f, 0, 0},
};

const KindRow* findKind(int16_t kind)
{
    for (const KindRow& row : kKinds)
        if (row.kind == kind)
            return &row;
    return nullptr;
}

// Kind 150: the second "/"-separated field of the code names the family.
const char* familyOfKind150(const char* code)
{
    const char* slash = std::strchr(code, '/');
    if (slash == nullptr)
        return nullptr;
    // The cast to unsigned char keeps toupper defined for characters above 127. A code that ends
    // right after the slash gives the terminator here, which matches neither letter and so counts
    // as no family.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(slash[1])));
    return letter == 'I' ? "MUZ" : letter == 'J' ? "NEK" : nullptr;
}

// Kind 210: the code becomes its first three characters, "-", the value of
// "H" and "(GE)".
bool codeOfKind210()
{
    char height[DGR_CODE_SIZE] = "";
    if (qa_varbuf_find_sz(dgr_state.params, "H", height, sizeof height) != 1)
        return false;
    char code[DGR_CODE_SIZE];
    // With code "ABCDEF" and an "H" of 300 this gives "ABC-300(GE)". The text is built in a local
    // buffer, so a result that does not fit leaves the state's code as it was.
    const int written = std::snprintf(code, sizeof code, "%.3s-%s(GE)", dgr_state.code, height);
    if (written < 0 || written >= static_cast<int>(sizeof code))
        return false;
    std::strcpy(dgr_state.code, code);
    return true;
}

void setFamily(const char* family)
{
    std::snprintf(dgr_state.family, sizeof dgr_state.family, "%s", family);
}

} // namespace dgr_method_detail

dgr_method dgr_method_decode(int16_t n)
{
    dgr_method m{false, 0, 0};
    if (n > 1000) {
        m.soundtest = true;
        n = static_cast<int16_t>(n - 1000);
    }
    // Integer division drops the last digit: 23 gives kind 20 and variant 3, and 1023 gives the
    // same two with the sound test mark set.
    m.kind = static_cast<int16_t>(n / 10 * 10);
    m.variant = static_cast<int16_t>(n - m.kind);
    return m;
}

void dgr_apply_variant(int16_t variant)
{
    // All three fields are written for each variant, so nothing of an earlier one remains. Variant
    // 4, for example, gives pressure kind 0, measurement 2 and no LpA-over-airflow diagram.
    dgr_state.pressurekind = (variant == 2 || variant == 7) ? 1 : 0;
    dgr_state.measurement = (variant >= 3 && variant <= 5) ? static_cast<int16_t>(variant - 2) : 0;
    dgr_state.lpaoverairflow = (variant == 6 || variant == 7) ? 1 : 0;
}

int16_t dgr_apply_kind(int16_t kind)
{
    using namespace dgr_method_detail;
    // These defaults are written before the lookup, so they are in the state even when the kind
    // turns out to be unknown.
    dgr_state.lpamin = 25;
    dgr_state.lpamax = 40;
    dgr_state.lpastep = 5;
    dgr_state.targetlpa = 30;
    dgr_state.lpathreshold = 10;
    dgr_state.diagramkind = 0;

    const KindRow* row = findKind(kind);
    if (row == nullptr)
        return DGR_UNKNOWN_KIND;
    unsigned flags = row->flags;
    float threshold = row->threshold;
    const char* family = row->family;
    // Only the family and the conversion flag change here; the LpA range, target and side text
    // still come from the row of kind 20.
    if (kind == 20 && std::strstr(dgr_state.code, "(S)") != nullptr) {
        family = "MEZ";
        flags |= CONV;
    } else if (kind == 150) {
        family = familyOfKind150(dgr_state.code);
        if (family == nullptr)
            return DGR_FAILED;
    } else if (kind == 180 && std::strstr(dgr_state.code, "(E)") != nullptr) {
        // The whole row is exchanged, so the LpA settings and diagram kind read further down are
        // those of kind 10 as well. The threshold was copied earlier and needs its own reset, or
        // the 19.5 of kind 180 would survive.
        row = findKind(10);
        flags = row->flags;
        family = row->family;
        threshold = 0;
    } else if (kind == 210 && !codeOfKind210()) {
        return DGR_FAILED;
    }
    setFamily(family);
    dgr_state.conversion = (flags & CONV) ? 1 : 0;
    // The value -1 still counts as nonzero wherever the code only asks for "not 0", and the
    // multiproduct diagram compares absolute values, so 1 and -1 can share one drawing.
    if ((flags & EXHAUST) && dgr_state.pressurekind == 1)
        dgr_state.pressurekind = -1;
    dgr_state.beam = (flags & BEAM) ? 1 : 0;
    dgr_state.hood = (flags & HOOD) ? 1 : 0;
    dgr_state.radiated = (flags & RADIATED) ? 1 : 0;
    dgr_state.adjustmentcurves = (flags & ADJCURVES) ? 1 : 0;
    dgr_state.boostpictures = (flags & BOOST) ? 1 : 0;
    dgr_state.openingdiagram = (flags & OPENING) ? 1 : 0;
    if (flags & NOROOM) {
        dgr_state.noroomattenuation = 1;
        dgr_set_no_room_attenuation(true);
        qpca_setroomdamp(0);
    }
    if (row->lpamin > 0) {
        dgr_state.lpamin = row->lpamin;
        dgr_state.lpamax = row->lpamax;
        dgr_state.lpastep = row->lpastep;
    }
    if (row->target > 0)
        dgr_state.targetlpa = row->target;
    if (threshold > 0)
        dgr_state.lpathreshold = threshold;
    dgr_state.diagramkind = row->diagramkind;
    if (row->sidetext != 0)
        qlg_copy_def(dgr_state.sidetext, row->sidetext, sizeof dgr_state.sidetext,
                     row->sidetext == kAirBorne ? "Air borne sound" : "Air radiated sound");
    return DGR_OK;
}
