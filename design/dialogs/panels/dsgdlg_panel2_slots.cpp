// The slot count and duct connection of the panel dialog with supply and
// exhaust air (210).
#include "dialogs/panels/dsgdlg_panel2_slots.h"

#include <cstdio>
#include <cstdlib>

#include "dialogs/panels/dsgdlg_panel2_air.h"
#include "entry/dsg_state.h"
#include "formula/qfncparams.h"
#include "gwdlg.h"
#include "language/qlg_texts.h"
#include "params/dsg_codes.h"
#include "product/qpcp_record.h"
#include "varbuf/qa_params.h"
#include "varbuf/qa_propar.h"

namespace dsgdlg_panel2_slots_detail {

// Fills the slot count and duct combos for one side and takes the user's choice back into that
// side's product. Both directions work directly on the global design state through the side's
// code, pairs and parameter text. Filling builds the diameter list from the catalogue and keeps
// it; taking over translates the duct selection with that same list, so the combos must have been
// filled for the side first. The catalogue lookup goes through a replaceable pointer.
int16_t catalogue_diameters(const char* code, const char* slots, calc_valuelisttype* list)
{
    list->count = 0;
    qpcptype product;
    qpcp_init(&product);
    int16_t n = 0;
    if (qpcp_read_fullcode(code, &product, static_cast<short>(qlg_get_language_id())) == 0) {
        qfnc_paramstype params;
        qfncparams_init(&params);
        if (slots != nullptr)
            qfncparams_add_smbv(&params, "S", slots);
        n = calc_value_list_build(&product, "D", 1, &params, list);
        qfncparams_release(&params);
    }
    qpcp_release(&product);
    return n;
}

// The side's product: its code, parameter pairs and parameter text.
struct SideProduct {
    // The pointers lead into the global state, so writing through them changes the design itself;
    // nothing here is owned.
    char* code;
    dsg_pairstype* pairs;
    char* params;
};

SideProduct side_product(int side)
{
    if (side == DSGDLG_PANEL2_EXHAUST)
        return {dsg_st.code2, &dsg_st.pairs2, dsg_st.params2};
    return {dsg_st.code, &dsg_st.pairs, dsg_st.params};
}

// The list of the combo 304 last filled.
calc_valuelisttype diameter_list;

} // namespace dsgdlg_panel2_slots_detail

int16_t (*dsgdlg_panel2_diameters)(const char*, const char*,
                                   calc_valuelisttype*) = dsgdlg_panel2_slots_detail::catalogue_diameters;

void dsgdlg_panel2_diameters_reset(void)
{
    dsgdlg_panel2_diameters = dsgdlg_panel2_slots_detail::catalogue_diameters;
}

void dsgdlg_panel2_fill_slots(HWND dialog, int side, int slots)
{
    using namespace dsgdlg_panel2_slots_detail;
    const SideProduct p = side_product(side);
    char s[QA_PROPAR_VALUE_MAX + 1] = "";
    qa_get_propar(p.pairs->pairs, p.pairs->count, "S", s);
    gwcb_reset(dialog, DSGDLG_PANEL2_SLOT_COUNT_ID);
    if (slots) {
        for (int n = 1; n <= 4; ++n) {
            char text[4];
            std::snprintf(text, sizeof text, "%d", n);
            gwcb_add(dialog, DSGDLG_PANEL2_SLOT_COUNT_ID, text);
        }
        // The leading letter is skipped: "E2" gives 2 and selects index 1. A count outside 1 to 4
        // selects nothing.
        const int count = s[0] != '\0' ? std::atoi(s + 1) : 0;
        gwcb_set_sel(dialog, DSGDLG_PANEL2_SLOT_COUNT_ID, count >= 1 && count <= 4 ? count - 1 : -1);
    }
    gwcb_reset(dialog, DSGDLG_PANEL2_DUCT_ID);
    // The slot value narrows the diameters, so the list depends on the side's stored S; without
    // slots that parameter is left out.
    dsgdlg_panel2_diameters(p.code, slots ? s : nullptr, &diameter_list);
    calc_combo_fill_list(dialog, DSGDLG_PANEL2_DUCT_ID, &diameter_list);
    char d[QA_PROPAR_VALUE_MAX + 1] = "";
    qa_get_propar(p.pairs->pairs, p.pairs->count, "D", d);
    calc_combo_select_code(dialog, DSGDLG_PANEL2_DUCT_ID, d, &diameter_list);
}

int dsgdlg_panel2_slot_params(HWND dialog, int side, int slots)
{
    using namespace dsgdlg_panel2_slots_detail;
    const SideProduct p = side_product(side);
    int result = 0;
    // With nothing selected this is negative, and the stored slot value then stays as it is.
    const int chosen = static_cast<int>(SendDlgItemMessageW(dialog, DSGDLG_PANEL2_SLOT_COUNT_ID, CB_GETCURSEL, 0, 0));
    if (slots && chosen >= 0) {
        char s[8];
        // Index 2 becomes "S3" on the supply side and "E3" on the exhaust side; both are stored
        // under the parameter S.
        std::snprintf(s, sizeof s, "%c%d", side == DSGDLG_PANEL2_EXHAUST ? 'E' : 'S', chosen + 1);
        qa_set_propar(p.pairs->pairs, &p.pairs->count, "S", s);
        if (dsg_code_set_part(p.code, 1, s) != 0)
            result = -1;
    }
    char d[CALC_VALUELIST_CODE_SIZE] = "";
    calc_combo_get_code(dialog, DSGDLG_PANEL2_DUCT_ID, d, &diameter_list);
    if (d[0] != '\0') {
        qa_set_propar(p.pairs->pairs, &p.pairs->count, "D", d);
        if (dsg_code_set_part(p.code, 2, d) != 0)
            result = -1;
    }
    // Must follow both changes, since the text is rewritten from the pairs. It also runs when a
    // code part was refused, so the text matches the pairs even with result -1.
    qa_varbuf_write_params_ex(p.pairs->pairs, nullptr, p.pairs->count, p.params, DSG_PARAMS_SIZE);
    return result;
}
