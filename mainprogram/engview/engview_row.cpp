// The engineer view's rows: clearing, method slots, beam flags, sub rows.
#include "engview_row.h"

#include <cstring>
#include <cwchar>

#include "language/qlg_texts.h"

namespace engview_row_detail {

// Case does not matter: "TAVDSG" and "TavDsg" are the same library.
bool same_library(const char* library, const char* name)
{
    return _stricmp(library, name) == 0;
}

void set_label(engview_rowtype& row, int number, const char* english)
{
    qlg_copy_wsz_def(row.label, number, ENGVIEW_LABEL_SIZE, english);
}

} // namespace engview_row_detail

void engview_row_clear(engview_rowtype* row)
{
    // Clearing by bytes requires that the row stays plain data; a member such as std::wstring
    // would be destroyed by it.
    std::memset(static_cast<void*>(row), 0, sizeof *row);
    // 0 is a valid method index, so an empty slot needs -1.
    for (int16_t& s : row->slot)
        s = -1;
    row->notchangeover = 1;
}

int engview_method_slot(const char* library, int number)
{
    namespace d = engview_row_detail;
    // Design numbers outside the three ranges get no slot: 150 is cooling, 250 heating, 450
    // changeover, and 350 gives -1.
    if (d::same_library(library, "TavDsg")) {
        if (number >= 101 && number <= 199)
            return ENGVIEW_SLOT_COOLING;
        if (number >= 201 && number <= 299)
            return ENGVIEW_SLOT_HEATING;
        if (number >= 401 && number <= 499)
            return ENGVIEW_SLOT_CHANGEOVER;
        return -1;
    }
    if (d::same_library(library, "TavDgr")) {
        // The special numbers are tested first and the rest fall through to the plain diagram: 300
        // is the opening curve, 65 radiated, 225 exhaust, 100 plain.
        if (number == 300)
            return ENGVIEW_SLOT_OPENING;
        if (number >= 60 && number <= 69)
            return ENGVIEW_SLOT_RADIATED_DIAGRAM;
        if (number >= 220 && number <= 229)
            return ENGVIEW_SLOT_EXHAUST_DIAGRAM;
        return ENGVIEW_SLOT_DIAGRAM;
    }
    if (d::same_library(library, "TavLwt")) {
        if (number >= 130 && number <= 139)
            return ENGVIEW_SLOT_RADIATED_LW;
        if (number >= 220 && number <= 229)
            return ENGVIEW_SLOT_EXHAUST_LW;
        return ENGVIEW_SLOT_LW;
    }
    if (d::same_library(library, "TavDlw"))
        return ENGVIEW_SLOT_ATTENUATION;
    return -1;
}

void engview_assign_slots(engview_rowtype* row)
{
    for (int i = 0; i < row->nmethods && i < ENGVIEW_METHODS; ++i) {
        const mlib_methodtype& m = row->methods[i];
        const int slot = engview_method_slot(m.library, m.number);
        if (slot < 0)
            continue;
        // When two methods map to the same slot, the later one wins.
        row->slot[slot] = static_cast<int16_t>(i);
        // engview_add_sub_rows reads block.method, so the slots must be assigned before it is
        // called.
        if (slot == ENGVIEW_SLOT_COOLING)
            row->block.method = m.number;
    }
}

void engview_beam_flags(engview_rowtype* row, int coilState, bool lights, int aq)
{
    row->notchangeover = coilState != 1 ? 1 : 0;
    row->electric = coilState == 3 ? 1 : 0;
    row->nocoil = coilState == 0 ? 1 : 0;
    row->hasaq = aq > 0 ? 1 : 0;
    row->type[0] = L'\0';
    const dsg_devicetype& device = row->block.beamrows[0];
    // Without cooling or heating in the first device row the type stays empty. Otherwise coil
    // state 2 with lights gives "C+H+L", and state 1 without lights gives "C".
    if (device.coolflag1 || device.heatflag1) {
        std::wcscpy(row->type, L"C");
        if (coilState == 2 || coilState == 3)
            std::wcscat(row->type, L"+H");
        if (lights)
            std::wcscat(row->type, L"+L");
    }
}

int engview_add_sub_rows(std::vector<engview_rowtype>& rows, size_t main)
{
    namespace d = engview_row_detail;
    if (main >= rows.size())
        return 0;
    // Sub rows from an earlier call are removed first, so calling this again for the same main row
    // does not double them.
    size_t end = main + 1;
    while (end < rows.size() && rows[end].subkind != 0)
        ++end;
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(main + 1), rows.begin() + static_cast<std::ptrdiff_t>(end));
    engview_rowtype& row = rows[main];
    struct Sub {
        int number;
        const char* english;
    };
    Sub subs[2] = {};
    int count = 0;
    // The last two digits decide: method 118 leaves 18 and gets two sub rows. This test comes
    // before the product code, so such a row never gets the "Exhaust" one.
    if (row.block.method % 100 == 18) {
        d::set_label(row, 9362, "Normal");
        subs[0] = {9364, "Boost"};
        subs[1] = {9366, "Min"};
        count = 2;
    } else if (std::strncmp(row.code[0], "NIQ", 3) == 0) {
        d::set_label(row, 9372, "Supply");
        subs[0] = {9374, "Exhaust"};
        count = 1;
    }
    for (int k = 0; k < count; ++k) {
        // Read through rows[main] again and not through row, because an insert may move the
        // vector's storage and leave that reference dangling. The copy is taken after the label is
        // set and shares all data except code, sub kind and label.
        engview_rowtype sub = rows[main];
        std::memset(sub.code, 0, sizeof sub.code);
        sub.subkind = static_cast<int16_t>(k + 1);
        d::set_label(sub, subs[k].number, subs[k].english);
        // With the main row at 4, the first sub row goes to 5 and the second to 6, directly below
        // it and in order of sub kind.
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(main + 1 + k), sub);
    }
    return count;
}
