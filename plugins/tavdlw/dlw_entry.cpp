/*
 * Runs one call of the attenuation table method: the method number and product code give a family,
 * the product of that family is loaded, and its table is drawn into the host's picture. The entry
 * fills dlw_state first; loading and drawing then work from that state instead of arguments, so
 * the order of the steps is fixed. The picture size goes back to the host only after drawing, and
 * the earlier exits return a code without touching it.
 */
#include "dlw_entry.h"

#include <cstdio>
#include <cstring>

#include "beams/qpbe_code.h"
#include "combine/qpca_twodamper.h"
#include "db/qtd_database.h"
#include "dlw_state.h"
#include "dlw_table.h"
#include "fonts/qafont.h"
#include "fonts/qapen.h"
#include "language/qlg_database.h"
#include "language/qlg_message.h"
#include "plg_block.h"
#include "plg_module.h"
#include "plg_product.h"
#include "varbuf/qa_varbuf.h"

namespace dlw_entry_detail {

// Families of the method groups n1 to n4 by their tens digit.
const char* const kFamilies[] = {"MEZ", "QUN", "QEW", "NEJ", "WUJ", "QEJ", "", "QUX", "WOM", "ZUV", "QIW", "JIZ"};

void createFontsAndPens()
{
    // The table takes its row height from DLWT_TBT, so its 25 also decides the picture height.
    qafont_check("DLWT_TBH", "Arial", "", 50, 0, 0, 0, 0, 0);
    qafont_check("DLWT_TBT", "Arial", "", 25, 0, 0, 0, 0, 0);
    qafont_check("DLWT_TIX", "Arial", "", 15, 0, 0, 0, 0, 0);
    qafont_check("DLWT_VER", "Arial", "", 20, 0, 0, 0, 0, 0);
    qapen_check("DLWT_TB1", PS_SOLID, 2, 0, 0, 0);
    qapen_check("DLWT_TB2", PS_SOLID, 4, 0, 0, 0);
}

// The beam parameters of methods 31 to 34 and 191 from a record of this
// product.
void writeBeamParameters(int16_t method, float adjustment)
{
    const int16_t handle = qtd_gethandle();
    if (qpbe_has_aq(dlw_state.params) && adjustment > 0.05f)
        qa_varbuf_write_flo(dlw_state.params, "$A", adjustment, 1, DLW_PARAMS_SIZE);
    float lo = 0, hi = 0;
    // The upper limit is cut to a whole number, not rounded: 7.5 is written as 7.
    if (method == 191 &&
        qpca_read_outer_adjustment_limits(handle, dlw_state.family, dlw_state.code, dlw_state.params, &lo, &hi) == 0)
        qa_varbuf_write_sho(dlw_state.params, "$B", static_cast<int16_t>(hi), DLW_PARAMS_SIZE);
}

} // namespace dlw_entry_detail

const char* dlw_method_family(int16_t method, const char* code, int16_t* result)
{
    *result = 0;
    // 181 and 191 have tens of 18 and 19, beyond the table, so they are answered before the range
    // check.
    if (method == 181)
        return std::strstr(code, "(E)") != nullptr ? "QUN" : "MEZ";
    if (method == 191)
        return "MEZ";
    const int tens = method / 10;
    const int units = method % 10;
    // 114 gives tens 11 and units 4, hence "JIZ"; 115 fails on its units. 65 also ends here with
    // -3, since only 61 to 64 reach the next test.
    if (method < 1 || units < 1 || units > 4 || tens > 11) {
        *result = -3;
        return nullptr;
    }
    if (tens == 6) {
        *result = -1;
        return nullptr;
    }
    return dlw_entry_detail::kFamilies[tens];
}

extern "C" int16_t WINAPI ombr_entry(ombr_methoddatatype* block)
{
    if (!plg_block_usable(block))
        return -1;
    block->editpossible = 0;
    if (dsg_tavqtd_open() < 0)
        return -1;
    std::memset(&dlw_state, 0, sizeof dlw_state);
    dlw_state.parent = block->parent;
    dlw_state.dc = block->dc[0];
    dlw_state.charset = zud_handle();
    plg_block_texts(block, dlw_state.code, dlw_state.subcode, dlw_state.params, dlw_state.subparams, DLW_PARAMS_SIZE);

    int16_t result = 0;
    const char* family = dlw_method_family(block->method, dlw_state.code, &result);
    if (result == -1)
        qlg_gwmsg_info(nullptr, 26109, "Outdoorgrille under construction");
    if (family == nullptr)
        return result;
    std::snprintf(dlw_state.family, sizeof dlw_state.family, "%s", family);

    dsg_operatingpointtype& record = block->operatingpoint;
    // A stored adjustment counts only for the product it was stored with; for another code it is
    // reset to 0. The value is copied as the bytes of a float.
    if (std::strcmp(record.code, dlw_state.code) != 0) {
        const float zero = 0;
        std::memcpy(&record.aqposition, &zero, sizeof zero);
    } else if ((block->method >= 31 && block->method <= 34) || block->method == 191) {
        float adjustment;
        std::memcpy(&adjustment, &record.aqposition, sizeof adjustment);
        dlw_entry_detail::writeBeamParameters(block->method, adjustment);
    }
    dlw_entry_detail::createFontsAndPens();

    const int16_t first = dlw_load_product();
    // If the second attempt as "QUN" fails too, the host gets the code of the first attempt.
    if (first != 0) {
        if (!dgr_mez_retry_allowed(dlw_state.family, dlw_state.code))
            return first;
        std::strcpy(dlw_state.family, "QUN");
        if (dlw_load_product() != 0)
            return first;
    }
    // Tested after loading, so a product error is reported ahead of a missing picture.
    if (dlw_state.dc == nullptr)
        return -1;
    dlw_draw_table();
    block->picwidth = dlw_state.picwidth;
    block->picheight = dlw_state.picheight;
    return 0;
}
