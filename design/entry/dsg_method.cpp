// Decoding of design method numbers: the hundreds give the operating case,
// the remainder the product group with its class, category and flags.
#include "entry/dsg_method.h"

#include <cctype>
#include <cstring>

#include "beams/qpbe_code.h"
#include "entry/dsg_state.h"
#include "language/qlg_message.h"

namespace dsg_method_detail {

// Turns a method number into an operating case and a remainder, then looks the remainder up in a
// table that gives the product class, the category rule and one extra effect. Results go partly
// through the caller's pointers and partly into dsg_st. The parameter text in dsg_st must be
// filled beforehand, because coil products are checked against it in heating and changeover. The
// 300 numbers share the table rows but have their class and flow mode adjusted at the end.
enum Extra : uint8_t {
    kNone,
    kCoil,          // refused by the coil state in heating and changeover
    kCoilLowflow,
    kCoilZunt,
    kDisplacement,  // cooling only; the remainder picks the variant
    kFlowmode1,
    kLayout85,
    kLayout86,
};

// How the category of a row is found.
enum CategoryRule : uint8_t {
    kFixed,
    kActiveBeam,    // 31, 32 or 30 by the code's family
    kVariant,       // a (variant 0) or b (variant nonzero)
    kCodeHasC,      // b when the code contains "(C", else a
    kCodeHasRW,     // b when the code contains "(RW)", else a
};

// One table line serves up to two remainders. The fields a and b are category numbers, and b
// counts only under the rules that choose between two; kActiveBeam uses neither.
struct Row {
    int16_t r1, r2;       // the remainders of the row (r2 -1: one)
    const char* cls;      // class; for 73 and 74 the one without case300
    const char* cls300;   // class of the 300 numbers, null: as cls
    CategoryRule rule;
    int16_t a, b;
    Extra extra;
};

// The search stops at the first match, so a remainder should stand in one row only. Class names
// are copied with a fixed DSG_CLASS_SIZE bytes, so each literal must be at least that long with
// its terminator.
constexpr Row kRows[] = {
    {11, 15, "NEJ", nullptr, kActiveBeam, 0, 0, kCoil},
    {17, -1, "NEJ", nullptr, kActiveBeam, 0, 0, kCoilLowflow},
    {18, -1, "NEJ", nullptr, kActiveBeam, 0, 0, kCoilZunt},
    {12, 16, "NEJ", nullptr, kFixed, 40, 0, kNone},
    {19, -1, "NEJ", nullptr, kFixed, 41, 0, kNone},
    {21, 22, "MEZ", nullptr, kFixed, 70, 0, kDisplacement},
    {23, 24, "MEZ", nullptr, kFixed, 70, 0, kDisplacement},
    {25, -1, "MEZ", nullptr, kFixed, 71, 0, kNone},
    {31, 81, "MEZ", nullptr, kFixed, 10, 0, kNone},
    {32, 82, "MEZ", nullptr, kFixed, 20, 0, kNone},
    {33, 83, "MEZ", nullptr, kFixed, 50, 0, kNone},
    {34, 84, "MEZ", nullptr, kVariant, 60, 61, kNone},
    {37, 87, "MEZ", nullptr, kCodeHasC, 10, 50, kNone},
    {38, 88, "MEZ", nullptr, kCodeHasRW, 10, 20, kNone},
    {41, 91, "MEZ", nullptr, kFixed, 81, 0, kNone},
    {42, 92, "MEZ", nullptr, kFixed, 82, 0, kNone},
    {43, 93, "MEZ", nullptr, kFixed, 83, 0, kNone},
    {44, 94, "MEZ", nullptr, kFixed, 84, 0, kNone},
    {61, 95, "WUN", nullptr, kVariant, 82, 84, kFlowmode1},
    {62, 96, "WUN", nullptr, kFixed, 20, 0, kFlowmode1},
    {63, 97, "WUN", nullptr, kFixed, 84, 0, kFlowmode1},
    {71, -1, "QEW", nullptr, kFixed, 0, 0, kNone},
    {72, -1, "QEJ", nullptr, kFixed, 0, 0, kNone},
    {73, -1, "QIW", "JIZ", kFixed, 0, 0, kNone},
    {74, -1, "MUZ", "NEK", kFixed, 0, 0, kNone},
    {75, -1, "QUX", nullptr, kFixed, 0, 0, kNone},
    {76, -1, "WOM", nullptr, kFixed, 0, 0, kNone},
    {85, -1, "MEZ", nullptr, kFixed, 101, 0, kLayout85},
    {86, -1, "MEZ", nullptr, kFixed, 102, 0, kLayout86},
    {89, -1, "MEZ", nullptr, kFixed, 90, 0, kCoil},
};

const Row* findRow(int32_t r)
{
    for (const Row& row : kRows)
        if (row.r1 == r || (row.r2 >= 0 && row.r2 == r))
            return &row;
    return nullptr;
}

// Compares the first three characters, raising only the code to upper case, so the family lists
// must be in capitals. "qim-2" matches "QIM", and a code shorter than three characters matches
// nothing.
bool familyIs(const char* code, const char* const* families)
{
    for (const char* const* f = families; *f != nullptr; ++f) {
        int i = 0;
        while (i < 3 && code[i] != '\0' && std::toupper(static_cast<unsigned char>(code[i])) == (*f)[i])
            ++i;
        if (i == 3)
            return true;
    }
    return false;
}

int16_t activeBeamCategory(const char* code)
{
    static const char* const k31[] = {"QIM", "KOY", nullptr};
    static const char* const k32[] = {"QUW", "NIZ", "NOZ", "ZEQ", nullptr};
    if (familyIs(code, k31))
        return 31;
    if (familyIs(code, k32))
        return 32;
    return 30;
}

// For remainder 61, variant 0 gives 82 and any other gives 84. For 37, a code containing "(C"
// gives 50, otherwise 10; unlike the family test, this search is case-sensitive.
int16_t category(const Row& row, int16_t variant, const char* code)
{
    switch (row.rule) {
    case kActiveBeam:
        return activeBeamCategory(code);
    case kVariant:
        return variant != 0 ? row.b : row.a;
    case kCodeHasC:
        return std::strstr(code, "(C") != nullptr ? row.b : row.a;
    case kCodeHasRW:
        return std::strstr(code, "(RW)") != nullptr ? row.b : row.a;
    case kFixed:
        break;
    }
    return row.a;
}

// Whether the coil state of the product allows the case: heating needs a
// product that is not cooling-only, changeover one that is.
bool coilAllows(int16_t opcase)
{
    // Case 0 passes without reading the coil state, so the 300 numbers, which decode to case 0,
    // are not refused here.
    if (opcase == 0)
        return true;
    const uint8_t state = hbn_get_beam_coil_state(dsg_st.params);
    return opcase == 1 ? state != 1 : state == 1;
}

} // namespace dsg_method_detail

// Numbers 111 and 311 both give case 0 and remainder 11, 211 gives case 1 and 411 case 2, again
// with remainder 11. Numbers below 100 give a negative remainder and those from 500 up one of at
// least 300; neither has a table row, so the decoding refuses them.
int32_t dsg_method_remainder(int16_t method, int16_t* opcase)
{
    const int32_t n = method;
    int16_t c = 0;
    int32_t r;
    if (n >= 400 && n <= 499) {
        c = 2;
        r = n - 400;
    } else if (n >= 300 && n <= 399) {
        r = n - 300;
    } else if (n < 200) {
        r = n - 100;
    } else {
        c = 1;
        r = n - 200;
    }
    if (opcase) {
        *opcase = c;
    }
    return r;
}

int16_t dsg_method_decode(HWND parent, int16_t method, int16_t variant, const char* code, char* cls,
                          int16_t* opcase, int16_t* kind, int16_t* category, int16_t* flowmode,
                          int16_t* dispvariant)
{
    namespace md = dsg_method_detail;
    char codebuf[DSG_CODE_SIZE];
    dsg_code_copy(codebuf, code);

    dsg_st.gen2 = 1;
    dsg_st.case300 = method >= 300 && method <= 399 ? 1 : 0;
    const int32_t r = dsg_method_remainder(method, opcase);
    dsg_st.method_unit = static_cast<int16_t>(r);

    // The order of the tests matters: 70 to 79 must be taken before the test for 30 and above, and
    // 19 before the one for below 20. What is left is 20 to 29.
    if (r >= 70 && r <= 79)
        *kind = DSG_KIND_AIRFLOW;
    else if (r == 19)
        *kind = DSG_KIND_PANEL;
    else if (r == 89)
        *kind = DSG_KIND_DIFFUSER_COIL;
    else if (r >= 30)
        *kind = DSG_KIND_DIFFUSER;
    else if (r < 20)
        *kind = DSG_KIND_BEAM;
    else
        *kind = DSG_KIND_DISPLACEMENT;

    *flowmode = 0;
    // The flag is added to those already set, so the record must start fresh for each design.
    if (r != 86)
        dsg_st.layoutflags |= DSG_LAYOUT_PLAIN;

    const md::Row* row = md::findRow(r);
    // The operating case, kind, flow mode and some fields of dsg_st are already written by now, so
    // a caller must not use them after a refusal.
    if (row == nullptr)
        return -3;
    const char* rowcls = dsg_st.case300 == 1 && row->cls300 != nullptr ? row->cls300 : row->cls;
    std::memcpy(cls, rowcls, DSG_CLASS_SIZE);
    *category = md::category(*row, variant, codebuf);

    switch (row->extra) {
    case md::kCoilLowflow:
        dsg_st.lowflow_ok = 1;
        break;
    case md::kCoilZunt:
        dsg_st.zunt_series = 1;
        break;
    case md::kDisplacement:
        // Heating and changeover are both refused here. Without a parent window the refusal is
        // silent and only the return code tells of it.
        if (*opcase != 0) {
            if (parent != nullptr)
                qlg_gwmsg_info(parent, 1982, "No heating case on displacement devices");
            return -3;
        }
        *dispvariant = r == 21 ? 3 : r == 22 ? 1 : r == 23 ? 2 : 4;
        break;
    case md::kFlowmode1:
        *flowmode = 1;
        break;
    case md::kLayout85:
        dsg_st.layoutflags |= DSG_LAYOUT_85;
        break;
    case md::kLayout86:
        dsg_st.layoutflags |= DSG_LAYOUT_86;
        break;
    case md::kCoil:
    case md::kNone:
        break;
    }
    const bool coil = row->extra == md::kCoil || row->extra == md::kCoilLowflow || row->extra == md::kCoilZunt;
    if (coil && !md::coilAllows(*opcase))
        return -3;

    // Method 311 finds class "NEJ" in its row and leaves with "QUN", while 373 keeps "JIZ" and 361
    // keeps "WUN". Flow mode 2 replaces the 1 that rows 61 to 63 set above, so this step must come
    // after the switch.
    if (dsg_st.case300 == 1) {
        if (!(r >= 73 && r <= 75) && !(r >= 61 && r <= 63))
            std::memcpy(cls, "QUN", DSG_CLASS_SIZE);
        *flowmode = 2;
    }
    return 0;
}
