// The panel layout from the product parameters.
#include "views/layout_panel_info.h"

#include <stdio.h>
#include <string.h>

#include "entry/dsg_state.h"

namespace layout_panel_info_detail {

bool sameText(const char* a, const char* b)
{
    return _stricmp(a, b) == 0;
}

// The position in the table is the arrangement: "b" gives 1 and "2" gives 4. An unknown value
// gives 0, the same as "A".
int16_t arrangementOf(const char* value)
{
    static const char* const names[] = {"A", "B", "C", "1", "2"};
    for (int16_t k = 0; k < 5; ++k)
        if (sameText(value, names[k]))
            return k;
    return 0;
}

} // namespace layout_panel_info_detail

int layout_panel_info(layout_panelinfotype* info)
{
    namespace d = layout_panel_info_detail;
    if (!info)
        return 0;
    memset(info, 0, sizeof *info);
    const int slots = QA_PROPAR_SLOTS;
    // Held within 0 and the number of slots so that the loop stays inside the array; this limited
    // count is also the result.
    const int count = dsg_st.pairs.count < 0 ? 0 : dsg_st.pairs.count > slots ? slots : dsg_st.pairs.count;
    for (int k = 0; k < count; ++k) {
        char key[QA_PROPAR_KEY_MAX + 1], value[QA_PROPAR_VALUE_MAX + 1];
        // The precision stops the read at the field size, so a key or value that fills its field
        // needs no terminating zero.
        snprintf(key, sizeof key, "%.*s", QA_PROPAR_KEY_MAX, dsg_st.pairs.pairs[k].key);
        snprintf(value, sizeof value, "%.*s", QA_PROPAR_VALUE_MAX, dsg_st.pairs.pairs[k].value);
        // Handled before the number is read, since an arrangement may be a letter and would be
        // skipped below.
        if (d::sameText(key, "S")) {
            info->arrangement = d::arrangementOf(value);
            continue;
        }
        short n = 0;
        if (sscanf(value, "%hd", &n) != 1)
            continue;
        if (d::sameText(key, "L")) {
            info->panel_length = n;
            info->length_count = 1;
        } else if (d::sameText(key, "W")) {
            info->panel_width = n;
            info->width_count = 1;
        } else if (d::sameText(key, "D")) {
            // 12 gives 1200 mm and 2 modules; the division drops a remainder, so 15 gives 1500 mm
            // and also 2. A later pair overwrites what an earlier one set.
            info->panel_length = n * 100;
            info->length_count = static_cast<int16_t>(info->panel_length / 600);
        } else if (d::sameText(key, "DW")) {
            info->panel_width = n * 100;
            info->width_count = static_cast<int16_t>(info->panel_width / 600);
        }
    }
    return count;
}
