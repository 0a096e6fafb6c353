// Beam groups in the quotation: rows of one position whose design data carry
// a beam number, beams joined by coupling parts, turned into the modules of
// the method call block that the design module's group editor works on.
#include "grp_glue.h"

#include <cstdio>
#include <cstring>

#include "app_util.h"
#include "grp_module_product.h"
#include "mlib_host.h"
#include "ord_document.h"
#include "psel_commit.h"
#include "psel_panel.h"
#include "psel_rowtypes.h"
#include "designdata/qa_designdata.h"
#include "varbuf/qa_varbuf.h"

namespace grp_beamgroup_detail {

// The first row of the position with that beam number, or -1.
int32_t find_member(const ord_rowtype* rows, int32_t count, int16_t number, int* kind)
{
    for (int32_t r = 0; r < count; ++r)
        if (grp_row_beam_number(&rows[r], kind) == number)
            return r;
    return -1;
}

// The panel group identifier of a parameter text ("PNB").
bool group_id_of(const char* text, char* id, size_t size)
{
    for (const char* p = text; (p = std::strstr(p, "PNB=")) != nullptr; p += 4) {
        if (p != text && p[-1] != '|')
            continue;
        const char* end = std::strchr(p + 4, '|');
        const size_t n = end ? static_cast<size_t>(end - (p + 4)) : std::strlen(p + 4);
        if (n == 0 || n >= size)
            return false;
        std::memcpy(id, p + 4, n);
        id[n] = '\0';
        return true;
    }
    return false;
}

} // namespace grp_beamgroup_detail

int16_t grp_row_beam_number(const ord_rowtype* row, int* kind)
{
    int16_t number = 0;
    if (!row->partext || qa_varbuf_find_sho(row->partext, "BNB", &number) != 1 || number <= 0)
        number = 0;
    if (kind)
        *kind = number <= 0 ? GRP_NOT_MEMBER
                            : (std::strncmp(row->code[0], "WIZ", 3) == 0 ? GRP_COUPLING : GRP_BEAM);
    return number;
}

int grp_row_group_id(const ord_rowtype* row, char* id, size_t size)
{
    return row->partext && grp_beamgroup_detail::group_id_of(row->partext, id, size) ? 0 : 1;
}

int32_t grp_find_group_position(ord_documenttype* doc, const char* id, int32_t* place)
{
    int32_t last = -1, first = -1;
    for (int32_t p = 0; p < doc->positions.count; ++p) {
        ord_positiontype* pos = ord_pos_at(doc, p);
        // From the last row back: the first row of the group is met last.
        for (int32_t r = pos->rows.count - 1; r >= 0; --r) {
            char own[41] = "";
            const ord_rowtype& row = ord_pos_rows(pos)[r];
            if (grp_row_group_id(&row, own, sizeof own) == 0 && _stricmp(own, id) == 0) {
                ord_delete_row(doc, row.id);
                last = p;
                first = r;
            }
        }
    }
    if (place)
        *place = first;
    return last;
}

int mlib_beam_module_product(dsg_devicetype* module, const ord_rowtype* row)
{
    return grp_module_product_of(module, row);
}

int grp_beam_group_to_block(ombr_methoddatatype* block, int32_t posIndex, int32_t rowIndex)
{
    namespace d = grp_beamgroup_detail;
    ord_positiontype* pos = ord_pos_at(ord_document(), posIndex);
    if (!pos || rowIndex < 0 || rowIndex >= pos->rows.count)
        return -1;
    const ord_rowtype* rows = ord_pos_rows(pos);
    const int32_t count = pos->rows.count;
    int kind = GRP_NOT_MEMBER;
    int32_t start = rowIndex;
    grp_row_beam_number(&rows[start], &kind);
    if (kind != GRP_BEAM) {
        start = -1;
        for (int32_t r = 0; r < count && start < 0; ++r)
            if (grp_row_beam_number(&rows[r], &kind) > 0 && kind == GRP_BEAM)
                start = r;
    }
    if (start < 0 || mlib_product_method_data(block, &rows[start]) != 0)
        return -1;
    block->nmodulerows = 0;
    int beams = 0;
    bool lastCoupling = false, changed = false, incomplete = false;
    for (int16_t number = 1; number <= OMBR_BEAM_ROWS && !incomplete; ++number) {
        const int32_t r = d::find_member(rows, count, number, &kind);
        // The group editor may put a coupling part before the first beam,
        // so the first beam may be number 2, but not a later one.
        if (number == 2 && beams == 0 && (r < 0 || kind != GRP_BEAM)) {
            incomplete = true;
            break;
        }
        if (r < 0)
            continue;
        const bool coupling = kind == GRP_COUPLING;
        if (coupling && lastCoupling) {
            incomplete = true;
            break;
        }
        lastCoupling = coupling;
        if (!coupling)
            ++beams;
        const int module = block->nmodulerows;
        const char* text = rows[r].partext ? rows[r].partext : "";
        // A beam whose row holds no design of its own (only its number)
        // cannot become a module, and the group is as good as missing one.
        if (!qa_varbuf_beam_module_to_designdata(block, module == 0, beams == 1 && !coupling ? 1 : 0,
                                                 coupling ? rows[r].code[0] : "", coupling ? "" : rows[r].code[0],
                                                 text)) {
            incomplete = true;
            break;
        }
        int16_t state = 0;
        if (qa_varbuf_find_sho(text, "MST", &state) == 1 && (state & 5))
            changed = true;
        mlib_beam_module_product(&block->beamrows[module], &rows[r]);
    }
    if (incomplete) {
        app_msgbox(block->parent, 4074, "Beam module(s) is missing,\r\ncommand aborted!");
        return -1;
    }
    block->designstate = 1;
    std::snprintf(block->posname, sizeof block->posname, "%s", pos->name);
    if (changed)
        app_msgbox(block->parent, 4075,
                   "Product data have been changed after modulation somodulation data can be incorrect!");
    return 0;
}
