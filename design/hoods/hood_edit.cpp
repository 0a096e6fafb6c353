// hood_group_edit: a new group through the group properties and modules
// dialogs, or an existing group through the modules dialog; each on a copy
// that reaches the caller only with OK.
#include "hoods/hood_edit.h"

#include <cstring>
#include <memory>

#include "hoods/hood_dialogs.h"
#include "hoods/hood_group.h"
#include "hoods/hood_texts.h"
#include "language/qlg_message.h"

// The table is a local static, so it is ready whenever it is first asked for, also while other
// globals are being initialised.
const hood_dialogcalls& hood_dialog_defaults()
{
    static const hood_dialogcalls calls = {hood_props_dialog, hood_modules_dialog};
    return calls;
}

hood_dialogcalls hood_dialog_calls = hood_dialog_defaults();

// Builds a new group from start values, the properties dialog, the division and the modules
// dialog, in that order.
int hood_group_new(HWND parent, const char* code, const qpcptype* product, hood_grouptype* group)
{
    // The caller's group is cleared at once, so an unknown code or a cancel leaves it zeroed and
    // not with its former content.
    std::memset(group, 0, sizeof *group);
    auto work = std::make_unique<hood_grouptype>();
    auto family = std::make_unique<hood_familytype>();
    if (hood_family_code(code, work->family) != 0) {
        qlg_gwmsg_info(parent, 1971, "Unknown hood type!");
        return -1;
    }
    hood_family_build(work->family, product, family.get());
    std::memcpy(work->installation, "0", 2);
    work->exhaust_damper = family->ed ? 1 : 0;
    work->supply_damper = family->sd ? 1 : 0;
    work->exhaust_diameter = 315;
    // Families without ends keep the 0 from the value-initialised record.
    if (family->ends.count > 0) {
        work->ends = family->reversed ? 'N' : '2';
    }
    // Starts at the smallest module length plus 50 per closed end: 1000 with both ends gives 1100.
    work->length = static_cast<int16_t>(family->length.from +
                                        50 * hoodgrp_has_left_end(work->ends, family->reversed) +
                                        50 * hoodgrp_has_right_end(work->ends, family->reversed));
    work->width = family->width.from;
    if (hood_dialog_calls.group(parent, product, family.get(), work.get()) != 0) {
        return -1;
    }
    // Divides after the properties dialog, which can change the dimensions the division reads.
    hood_group_divide(product, family.get(), work.get());
    hood_group_texts_build(product, work.get(), family.get());
    if (hood_dialog_calls.modules(parent, product, family.get(), work.get()) != 0) {
        return -1;
    }
    // Built again because the modules dialog may have changed what the texts are made from.
    hood_group_texts_build(product, work.get(), family.get());
    std::memcpy(group, work.get(), sizeof *group);
    return 0;
}

// Skips the properties dialog and the division, so the existing modules go into the dialog as they
// are stored.
int hood_group_modify(HWND parent, const qpcptype* product, hood_grouptype* group)
{
    auto work = std::make_unique<hood_grouptype>(*group);
    auto family = std::make_unique<hood_familytype>();
    // The family data is not part of the group, so it is built afresh from the stored family code.
    hood_family_build(work->family, product, family.get());
    if (hood_dialog_calls.modules(parent, product, family.get(), work.get()) != 0) {
        return -1;
    }
    hood_group_texts_build(product, work.get(), family.get());
    std::memcpy(group, work.get(), sizeof *group);
    return 0;
}

int WINAPI hood_group_edit(HWND parent, const char* code, const qpcptype* product, hood_grouptype* group)
{
    if (!group) {
        return -1;
    }
    // A null or empty code selects the existing group; otherwise a new one is made and the group's
    // content is replaced.
    return code && code[0] ? hood_group_new(parent, code, product, group) : hood_group_modify(parent, product, group);
}
