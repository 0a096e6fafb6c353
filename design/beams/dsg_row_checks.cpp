// Small tests of a design row.
#include "beams/dsg_row_checks.h"

#include <string.h>

#include <memory>

#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "readers/dsg_searchcode.h"
#include "views/layout_panel_info.h"

// Answers two independent questions about the current design: how a product's outlet record fits
// two lengths, and whether a panel layout has a single module. Both depend on the shared design
// state, and the displacement test comes before the argument checks, so such devices get 1 even
// with null texts.
int16_t dsg_search_code_check(int16_t handle, const char* cls, const char* code, const char* params, int16_t a,
                              int16_t b)
{
    if (dsg_st.kind == DSG_KIND_DISPLACEMENT)
        return 1;
    if (!cls || !code || !params)
        return 0;
    auto record = std::make_unique<dsg_searchcodetype>();
    if (dsg_searchcode_read(handle, cls, code, params, record.get()) != 0 || record->n3650 <= 0)
        return 0;
    int16_t kind = 0, value = 0;
    memcpy(&kind, record->a3650, sizeof kind);
    memcpy(&value, record->a3650 + 4, sizeof value);
    if (kind != 5)
        return value;
    // With a slot total of 4, lengths 1 and 3 give 2, while 4 and 0 give 1.
    return a > 0 && b > 0 && a + b == value ? 2 : 1;
}

int dsg_is_layout_single(void)
{
    if (dsg_st.category != 101)
        return 0;
    layout_panelinfotype info;
    layout_panel_info(&info);
    return info.length_count == 1 && info.width_count == 1 ? 1 : 0;
}
