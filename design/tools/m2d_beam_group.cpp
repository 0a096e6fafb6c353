// The beam group picture: one family model for the whole group, its
// parameters numbered by module row.
#include "tools/m2d_pictures.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "jets/jet_holders.h"

namespace m2d_beam_group_detail {

// The product of a module row: its cooling code, else its heating code.
const char* rowCode(const dsg_devicetype& row)
{
    // An empty cooling code is the only case that leads to the heating code; if both are empty the
    // row has an empty code and counts as a normal row.
    return row.coolcode[0] ? row.coolcode : row.heatcode;
}

// The match is case-sensitive and looks only at the first three characters.
bool isInfill(const char* code)
{
    return std::strncmp(code, "WIZ", 3) == 0;
}

// Bounds the stored count to the beamrows array, so a negative or oversized nmodulerows cannot
// index outside it.
int rowCount(const ombr_methoddatatype* block)
{
    return std::clamp<int>(block->nmodulerows, 0, OMBR_BEAM_ROWS);
}

// Sets every pair of every row as key + number. An infill row shares the
// count with the row after it, so the two take consecutive numbers.
void setRowParams(qm_handle h, const ombr_methoddatatype* block, int zeroTc)
{
    // c is the number appended to the row's keys; check is false only for the row that follows an
    // infill row which opened a pair. Rows normal, infill, normal, normal get the numbers 2, 3, 4
    // and 6: a normal row skips the number an infill before it would have used.
    int c = 1;
    bool check = true;
    for (int r = 0; r < rowCount(block); ++r) {
        const dsg_devicetype& row = block->beamrows[r];
        const char* code = rowCode(row);
        const bool infill = isInfill(code);
        if (check && !infill)
            ++c;
        const int pairs = std::clamp<int>(row.nparams, 0, QA_PROPAR_SLOTS);
        for (int k = 0; k < pairs; ++k) {
            char key[QA_PROPAR_KEY_MAX + 1] = {}, value[QA_PROPAR_VALUE_MAX + 1] = {};
            // The precision stops the read at the field's limit, so a key or value without a
            // terminator within it is still copied correctly.
            std::snprintf(key, sizeof key, "%.*s", QA_PROPAR_KEY_MAX, row.params[k].key);
            std::snprintf(value, sizeof value, "%.*s", QA_PROPAR_VALUE_MAX, row.params[k].value);
            char name[QA_PROPAR_KEY_MAX + 12];
            std::snprintf(name, sizeof name, "%s%d", key, c);
            qm_set_param_valuesz(h, name, zeroTc && _stricmp(key, "TC") == 0 ? "0" : value);
        }
        ++c;
        check = !(check && infill);
    }
}

} // namespace m2d_beam_group_detail

void WINAPI m2d_beam_group_gm_model(gm_model* model, const ombr_methoddatatype* block, int zeroTc)
{
    if (!model || !block)
        return;
    char name[M2D_NAME_SIZE];
    if (m2d_beam_model_name(block->productcode, name, sizeof name) != 0)
        return;
    M2dModel qm(m2d_open_model(name));
    if (!qm.h)
        return;
    // Defaults are set before the row parameters, which would otherwise be overwritten; the update
    // must follow both so that the picture is made from the new values.
    qm_set_params_default(qm.h);
    m2d_beam_group_detail::setRowParams(qm.h, block, zeroTc);
    qm_update(qm.h);
    qm_create_pic(qm.h, model);
    m2d_model_fix_texts(model);
    m2d_model_set_box_snap_points(model);
}

void WINAPI m2d_beam_group_model(qd_handle_type* qd, const ombr_methoddatatype* block, int zeroTc)
{
    if (!qd || !block)
        return;
    // The summed blb of the rows sets the dimension font's height: a sum of 9000 gives 90 + 50 =
    // 140.
    int32_t size = 0;
    for (int r = 0; r < m2d_beam_group_detail::rowCount(block); ++r)
        size += block->beamrows[r].blb;
    char name[M2D_NAME_SIZE];
    if (m2d_beam_model_name(block->productcode, name, sizeof name) == 0)
        m2d_init_tools(qd, name, size, 0);
    DsgHeldModel picture;
    m2d_beam_group_gm_model(&picture.value, block, zeroTc);
    m2d_qd_show_model(qd, &picture.value);
}

void m2d_beam_group_model_by_code(qd_handle_type* qd, const char* code, const dsg_devicetype* row)
{
    if (!code || !row)
        return;
    auto block = std::make_unique<ombr_methoddatatype>();
    // With everything else zero, only the code and this one row reach the picture.
    std::memset(block.get(), 0, sizeof *block);
    block->beamrows[0] = *row;
    block->nmodulerows = 1;
    std::snprintf(block->productcode, sizeof block->productcode, "%s", code);
    m2d_beam_group_model(qd, block.get(), 1);
}
