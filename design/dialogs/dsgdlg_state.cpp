// The design dialogs' dispatcher and shared state.
#include "dialogs/dsgdlg_state.h"

#include <cstring>
#include <string>
#include <vector>

#include "dialogs/dsg_dlgcore.h"
#include "dialogs/diffusers/dsgdlg_mixing.h"
#include "dialogs/dsgdlg_beam.h"
#include "dialogs/dsgdlg_displ.h"
#include "dialogs/dsgdlg_nozzle.h"
#include "dialogs/dsgdlg_twin.h"
#include "dialogs/panels/dsgdlg_panel.h"
#include "dialogs/panels/dsgdlg_panel2.h"
#include "entry/dsg_state.h"
#include "language/qlg_texts.h"
#include "readers/dsg_tdcache.h"
#include "location/locwnd.h"

// Runs a design dialog on a working copy and either commits or undoes it. Opening clears the one
// module-wide record, copies the caller's values, layout and block records into it, and hands it
// to the opener chosen by the design record's kind and flags. Result 0 writes the record back to
// the caller; any other result puts the design record back from a snapshot taken just before the
// opener ran. Both paths release the record, so pointers into it must not outlive the call, and
// since opening clears it, calls must not nest.
static_assert(sizeof(ombr_methoddatatype) == DSGDLG_BLOCK_COPY_SIZE + OMBR_HANDLE_GROWTH, "method call block");

dsgdlg_statetype dsgdlg_state;

namespace dsgdlg_state_detail {

constexpr dsgdlg_openerstype kOpeners = {dsgdlg_beam_opener,      dsgdlg_beam_aq_opener,   dsgdlg_beam_nozzle_opener,
                                         dsgdlg_mixing_dlg_open,  dsgdlg_mixing2_dlg_open, dsgdlg_displ_opener,
                                         dsgdlg_panel_opener,     dsgdlg_panel2_opener};

// What a cancel puts back into the design record: besides the category
// code, what the dialog's recalculations and product changes wrote into it.
struct DesignSnapshot {
    dsg_layouttype layout;
    char code[DSG_CODE_SIZE];
    char params[DSG_PARAMS_SIZE];
    dsg_pairstype pairs;

    void take()
    {
        layout = dsg_st.layout;
        std::memcpy(code, dsg_st.code, sizeof code);
        std::memcpy(params, dsg_st.params, sizeof params);
        pairs = dsg_st.pairs;
    }
    void restore() const
    {
        dsg_st.layout = layout;
        std::memcpy(dsg_st.code, code, sizeof code);
        std::memcpy(dsg_st.params, params, sizeof params);
        dsg_st.pairs = pairs;
    }
};

// Tested at store time on the category the design record holds then, not on the saved one. If the
// dialog opened with 60 and left 61, 61 stays; if it left a code outside these four, the saved
// category comes back.
bool keeps_category_variant(int16_t category)
{
    return category == 60 || category == 61 || category == 82 || category == 84;
}

} // namespace dsgdlg_state_detail

dsgdlg_openerstype dsgdlg_openers = dsgdlg_state_detail::kOpeners;

void dsgdlg_openers_reset(void)
{
    dsgdlg_openers = dsgdlg_state_detail::kOpeners;
}

// The kind decides first, then for kinds other than 2, 3 and 6 the flags, with zunt_series winning
// over twochamber when both are set. For kind 6 a panel_value of 0.04 gives panel_209, and 0.05 or
// more gives panel_210.
dsgdlg_openertype dsgdlg_choose_opener(void)
{
    switch (dsg_st.kind) {
    case 6:
        return dsg_st.panel_value < 0.05f ? dsgdlg_openers.panel_209 : dsgdlg_openers.panel_210;
    case 2:
        return dsgdlg_openers.displacement_203;
    case 3:
        return dsg_st.gen2 ? dsgdlg_openers.mixing_206_208 : dsgdlg_openers.mixing_202_205;
    default:
        if (dsg_st.zunt_series)
            return dsgdlg_openers.nozzle_207;
        if (dsg_st.twochamber)
            return dsgdlg_openers.two_chamber_204;
        return dsgdlg_openers.beam_201;
    }
}

void dsgdlg_state_clear(dsgdlg_statetype* state)
{
    // This overwrites the tooltip handle and the picture array without freeing them, so the record
    // must own nothing here: new, or released before.
    std::memset(state, 0, sizeof *state);
    state->selected_panel = -1;
    qlg_copy_wsz_def(state->optimum_text, 20820, sizeof state->optimum_text, "Optimal value not found");
    gwarray_init(&state->pictures, DSGDLG_PICTURE_ITEM_SIZE);
}

void dsgdlg_state_release(dsgdlg_statetype* state)
{
    // The tooltip and the pictures go before the zero-fill, which would lose their handles.
    // Afterwards selected_panel is 0 rather than -1 and the array has no item size, so the record
    // needs dsgdlg_state_clear before it is used again.
    if (state->tooltip != nullptr)
        DestroyWindow(state->tooltip);
    gwarray_release(&state->pictures);
    std::memset(state, 0, sizeof *state);
}

int dsgdlg_state_copy(const dsgdlg_statetype* source, dsgdlg_statetype* target)
{
    // The target's own array is set aside because the structure assignment copies the source's
    // array header too; without this both records would own the same items and release them twice.
    gwarray pictures = target->pictures;
    *target = *source;
    target->tooltip = nullptr;
    target->pictures = pictures;
    gwarray_reset(&target->pictures);
    return gwarray_append_array(&target->pictures, &source->pictures) == 0 ? 0 : -1;
}

void dsgdlg_state_supply_limits(void)
{
    dsgdlg_statetype& s = dsgdlg_state;
    // Ranges are left as they are for this panel kind, which means zero when called from
    // dsgdlg_open.
    if (dsg_st.kind == 6 && dsg_st.panel_value < 0.05f)
        return;
    // Operating case 0 takes the room's rts as the reference temperature, any other case rtw, so
    // the room must be in the shared record before this runs.
    const float room = dsg_st.opcase == 0 ? s.room.rts : s.room.rtw;
    dsg_supply_temp_limits(nullptr, dsg_st.code, dsg_st.tdclass, dsg_st.kind, dsg_st.opcase, room,
                           &s.supply_range[0], &s.supply_range[1]);
    if (dsg_st.twochamber)
        dsg_supply_temp_limits_alt(nullptr, dsg_st.code, dsg_st.tdclass, dsg_st.kind, dsg_st.opcase, room,
                                   &s.supply_range2[0], &s.supply_range2[1]);
}

void dsgdlg_state_store(dsg_valuestype* values, dsg_layouttype* layout, ombr_methoddatatype* block)
{
    const dsgdlg_statetype& s = dsgdlg_state;
    block->room = s.room;
    *values = s.values;
    *layout = s.layout;
    block->casedata = s.casedata;
    block->person = s.person;
    block->userlimits = s.userlimits;
    dsg_st.viewmode = s.layout.ivp;
    if (!dsgdlg_state_detail::keeps_category_variant(dsg_st.category))
        dsg_st.category = s.saved_category;
}

int16_t dsgdlg_open(dsg_valuestype* values, dsg_layouttype* layout, ombr_methoddatatype* block)
{
    using namespace dsgdlg_state_detail;
    dsgdlg_statetype& s = dsgdlg_state;
    dsgdlg_state_clear(&s);
    s.room = block->room;
    s.casedata = block->casedata;
    s.values = *values;
    s.layout = *layout;
    s.person = block->person;
    s.userlimits = block->userlimits;
    s.saved_category = dsg_st.category;
    // Copies at most 31 characters; the zero-fill before it supplies the terminator for a longer
    // code.
    std::strncpy(s.code, dsg_st.code, DSGDLG_CODE_SIZE - 1);
    s.search_check = dsg_dlgcore_hooks.search_code_check(values);
    s.block = block;
    locwnd_picture_list(&s.pictures);
    dsg_dlgcore_hooks.room_dims(block);
    dsgdlg_state_supply_limits();

    std::vector<uint8_t> block_copy;
    // The block is copied as raw bytes only with the ETO flag. Without it the vector stays empty,
    // which the cancel path uses as the sign that there is nothing to put back.
    if (dsg_st.eto_beam)
        block_copy.assign(reinterpret_cast<const uint8_t*>(block),
                          reinterpret_cast<const uint8_t*>(block) + sizeof *block);
    DesignSnapshot snapshot;
    snapshot.take();

    const int16_t result = dsgdlg_choose_opener()(&s, block->parent);
    if (result != 0) {
        // The snapshot does not hold the category, so it is restored separately from the value
        // saved at open.
        dsg_st.category = s.saved_category;
        snapshot.restore();
        if (!block_copy.empty())
            std::memcpy(block, block_copy.data(), block_copy.size());
    } else {
        dsgdlg_state_store(values, layout, block);
    }
    // Unhooked on both paths before the record is released, so that no handler set during the
    // dialog stays registered once its state is gone.
    locwnd_set_rowmove_handler(nullptr);
    dsgdlg_state_release(&s);
    return result;
}
