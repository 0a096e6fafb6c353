// The engine's entry: prepare, pre-check, dialog and apply.
#include "engview/engview_calc.h"

#include <cstring>
#include <cwchar>
#include <memory>

#include "dialogs/dsgdlg_small.h"
#include "engview/engview_command.h"
#include "engview/engview_field.h"
#include "engview/engview_hold.h"
#include "engview/engview_zone.h"
#include "entry/dsg_state.h"
#include "prepare/dsg_product_memo.h"
#include "tools/silencer_dialogs.h"

engview_fieldtype engview_fd;

engview_dialogstype engview_dialogs = {engview_edit_dialog, dsgdlg_optimize_dlg, silencer_field_pick};

void engview_dialogs_reset(void)
{
    engview_dialogs = {engview_edit_dialog, dsgdlg_optimize_dlg, silencer_field_pick};
}

namespace engview_calc_detail {

bool is(const char* a, const char* b)
{
    return _stricmp(a, b) == 0;
}

// The design record the caller may be working on is kept aside while the
// engine builds its own per row, and put back afterwards.
class HeldDesignRecord {
public:
    HeldDesignRecord() : held_(std::make_unique<dsg_statetype>())
    {
        if (dsg_state_copy(&dsg_st, held_.get()) != 0)
            held_.reset();
        else
            dsg_st.qdh = nullptr;  // the drawing stays the held record's
    }
    ~HeldDesignRecord()
    {
        if (!held_)
            return;
        dsg_state_release(&dsg_st);
        dsg_state_copy(held_.get(), &dsg_st);
        room_release(&held_->locroom);
    }
    HeldDesignRecord(const HeldDesignRecord&) = delete;
    HeldDesignRecord& operator=(const HeldDesignRecord&) = delete;

private:
    std::unique_ptr<dsg_statetype> held_;
};

// The dialog gave back what it was opened on.
bool unchanged(const engview_fieldtype& opened, const engview_fieldtype& closed)
{
    return opened.value == closed.value && opened.value2 == closed.value2 &&
           opened.near_ceiling_mode == closed.near_ceiling_mode && std::wcscmp(opened.text, closed.text) == 0;
}

int16_t roomDevices(HWND parent, gwarray* rows, const char* command, const wchar_t* caption, gwarray* messages)
{
    int16_t rc = engview_prepare(rows, command, caption);
    if (rc != 0)
        return rc;
    if (engview_precheck(rows, command, messages) != 0)
        return -2;
    engview_fieldtype& fd = engview_fd;
    if (fd.recalc_flags & 0x10) {
        int variable = 0;
        if (engview_dialogs.optimise(parent, 31, &variable) != 0)
            return 1;
        fd.opt_variable = static_cast<int16_t>(variable);
        fd.interactive = 1;
    } else if (!is(command, "CHECK") && !is(command, "BSWLC") && !is(command, "BSWLH") && !is(command, "BSWU")) {
        engview_fieldtype working = fd;
        if (engview_dialogs.edit(parent, &working) != 0)
            return 1;
        // The one row opened the dialog on its own value: OK on it as shown
        // leaves the row as it is, without a recalculation.
        if (rows->count == 1 && unchanged(fd, working))
            return 0;
        fd = working;
        fd.interactive = 1;
    }
    const EngviewCallHold hold;
    return engview_apply(rows, command, messages);
}

} // namespace engview_calc_detail

extern "C" int16_t WINAPI engview_calc(HWND parent, gwarray* rows, const char* command, const wchar_t* caption,
                                       int16_t mode, gwarray* messages)
{
    if (rows == nullptr || messages == nullptr || rows->count < 1 ||
        rows->itemsize != static_cast<int32_t>(sizeof(ombr_methoddatatype)) || (mode != 0 && mode != 1))
        return -2;
    if (command == nullptr)
        return -1;
    std::memset(&engview_fd, 0, sizeof engview_fd);
    engview_calc_detail::HeldDesignRecord held;
    // Rows of one product share its technical records through the call.
    const DsgProductMemoScope products;
    if (mode == 1)
        return engview_zone_calc(parent, rows, command, caption, messages);
    return engview_calc_detail::roomDevices(parent, rows, command, caption, messages);
}

int16_t dsg_engview_row_command(ombr_methoddatatype* block, const char* command)
{
    if (block == nullptr)
        return -1;
    gwarray rows;
    gwarray_init(&rows, sizeof(ombr_methoddatatype));
    gwszarray messages;
    gwptrarray_init(&messages);
    int16_t rc = gwarray_append(&rows, block) == 0 ? 0 : -1;
    if (rc == 0)
        rc = engview_calc(block->parent, &rows, command, L"", 0, &messages);
    if (rc == 0)
        gwarray_get(&rows, 0, block);
    gwarray_release(&rows);
    gwszarray_release(&messages);
    return rc;
}
