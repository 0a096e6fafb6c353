/*
 * Runs a diagram request from the caller's block to the finished picture. Both exported entries
 * check the block, open the database, take the block into dgr_state, decode the method into
 * variant and kind, load the product and draw. ombr_entry can also run a sound test or a dialog
 * instead of drawing, and makes up to two pictures; dpl02_diagram makes one with extra scales. The
 * steps pass their results on through dgr_state, so their order matters.
 */
#include "dgr_entry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "dgr_dpdiagram.h"
#include "dgr_lpadiagram.h"
#include "dgr_method.h"
#include "dgr_nozzle.h"
#include "dgr_opening.h"
#include "dgr_page.h"
#include "dgr_styles.h"
#include "dgr_operating.h"
#include "dgr_params.h"
#include "dgr_product.h"
#include "dgr_soundtest.h"
#include "dgr_state.h"
#include "dgr_values.h"
#include "language/qlg_database.h"
#include "plg_block.h"
#include "plg_module.h"
#include "plg_product.h"
#include "units/qa_units.h"
#include "varbuf/qa_params.h"

namespace dgr_entry_detail {

const int16_t kDgrUnitSystemEuro = 1;

// Styles, layout, axes and page, then the picture of the diagram's kind;
// a bare diagram's fonts put back to the page's size afterwards.
void drawPicture(int16_t extrascales)
{
    const bool lpa = dgr_state.lpaoverairflow != 0;
    dgr_styles();
    dgr_layout(1000, lpa ? 750 : 1000, lpa, extrascales);
    dgr_axes_setup();
    dgr_page();
    if (lpa) {
        dgr_draw_lpa_airflow_diagram(dgr_state.dc);
    } else if (dgr_state.openingdiagram) {
        dgr_draw_opening_diagram(dgr_state.dc);
    } else {
        dgr_draw_dp_diagram(dgr_state.dc);
    }
    // The named fonts are the process's: other pictures find them at their
    // page size again.
    if (dgr_state.barefonts > 0.0f) {
        dgr_state.barefonts = 0.0f;
        dgr_styles();
    }
}

// Clears the whole state first, so whatever an entry sets for itself, such as the silencer or the
// throw table, has to be set after this call.
void takeBlock(const ombr_methoddatatype* block)
{
    dgr_state_clear();
    dgr_state.parent = block->parent;
    dgr_state.bare = block->diagramkind;
    dgr_state.charset = zud_handle();
    plg_block_texts(block, dgr_state.code, dgr_state.subcode, dgr_state.params, dgr_state.subparams, DGR_PARAMS_SIZE);
}

} // namespace dgr_entry_detail

int16_t dgr_load_with_retry(ombr_methoddatatype* block)
{
    // Kept because a failed second attempt reports this first result, not its own.
    const int16_t first = dgr_load_product();
    if (first == DGR_OK)
        return DGR_OK;
    const bool mez = std::strcmp(dgr_state.family, "MEZ") == 0;
    if (!mez || (block != nullptr && !dgr_mez_retry_allowed(dgr_state.family, dgr_state.code)))
        return first;
    // The state has to describe QUN before the second load, and it stays that way afterwards.
    // Changing pressure kind 1 to -1 makes dgr_shown_pressure subtract its velocity term instead
    // of adding it. The adjustment flags are cleared once the load has succeeded.
    std::strcpy(dgr_state.family, "QUN");
    dgr_state.lpathreshold = 10;
    if (dgr_state.pressurekind == 1)
        dgr_state.pressurekind = -1;
    if (block != nullptr)
        dgr_prepare_adjustment(block);
    if (dgr_load_product() != DGR_OK)
        return first;
    dgr_state.hasadjustment = 0;
    dgr_state.adjustmentcurves = 0;
    return DGR_OK;
}

extern "C" int16_t WINAPI ombr_entry(ombr_methoddatatype* block)
{
    if (!plg_block_usable(block))
        return DGR_FAILED;
    if (dsg_tavqtd_open() < 0)
        return DGR_FAILED;
    dgr_entry_detail::takeBlock(block);
    dgr_state.silencer = block->silencer;

    // Set before the steps that can fail, so an early return leaves it at 1; just the drawn kinds
    // listed at the end reset it to 0.
    block->editpossible = 1;
    const dgr_method method = dgr_method_decode(block->method);
    dgr_apply_variant(method.variant);
    const int16_t kind = dgr_apply_kind(method.kind);
    if (kind != DGR_OK)
        return kind;

    dgr_read_operating_point(&block->operatingpoint);
    dgr_prepare_adjustment(block);
    block->npictures = dgr_state.boostpictures ? 2 : 1;
    for (int16_t picture = 0; picture < block->npictures; ++picture) {
        dgr_state.picture = picture;
        dgr_state.dc = block->dc[picture];
        if (dgr_state.boostpictures && dgr_boost_point(block, picture) != DGR_OK)
            return DGR_FAILED;
        const int16_t loaded = dgr_load_with_retry(block);
        if (loaded != DGR_OK)
            return loaded;
        if (method.soundtest) {
            char folder[MAX_PATH];
            dgr_module_folder(folder, sizeof folder);
            return dgr_soundtest_run(folder) == DGR_OK ? DGR_OK : DGR_FAILED;
        }
        // An interactive call sets the operating point in a dialog instead
        // of drawing; Cancel leaves the block as it was.
        if (block->interactive) {
            // Stands before the check of the device context, so a dialog call needs none. Whatever
            // the dialog answers other than DGR_OK becomes DGR_FAILED.
            const int16_t answer = dgr_state.openingdiagram ? dgr_pressure_dialog() : dgr_values_dialog();
            if (answer != DGR_OK)
                return DGR_FAILED;
            dgr_write_operating_point(block);
            return DGR_OK;
        }
        if (dgr_state.dc == nullptr)
            return DGR_FAILED;
        dgr_entry_detail::drawPicture(0);
        // With two pictures the size of the last one drawn remains in the block.
        block->picwidth = dgr_state.picwidth;
        block->picheight = dgr_state.picheight;
        dgr_write_operating_point(block);
    }
    if (dgr_state.lpaoverairflow || dgr_state.measurement != 0 || dgr_state.boostpictures)
        block->editpossible = 0;
    return DGR_OK;
}

extern "C" int16_t WINAPI dpl02_diagram(ombr_methoddatatype* block, const float* throwtable, int16_t pairs)
{
    if (!plg_block_usable(block))
        return DGR_FAILED;
    if (dsg_tavqtd_open() < 0)
        return DGR_FAILED;
    dgr_entry_detail::takeBlock(block);
    dgr_state.subparams[0] = '\0';
    dgr_state.dc = block->dc[0];
    dgr_state.throwentry = 1;
    dgr_state.throwpairs = static_cast<int16_t>(std::clamp<int>(pairs, 0, DGR_THROW_PAIRS));
    if (throwtable != nullptr) {
        // Copies the full table whatever pairs says, so the caller must supply room for 102 pairs
        // of two 4-byte floats, 816 bytes, even when fewer are used.
        std::memcpy(dgr_state.throwtable, throwtable, sizeof dgr_state.throwtable);
        dgr_state.throwgiven = 1;
    }
    const dgr_method method = dgr_method_decode(block->method);
    dgr_apply_variant(method.variant);
    const int16_t kind = dgr_apply_kind(method.kind);
    if (kind != DGR_OK)
        return kind;
    if (std::strcmp(dgr_state.family, "QIW") == 0 || std::strcmp(dgr_state.family, "JIZ") == 0)
        dgr_state.lpamax = 70;
    // Without a block the retry for MEZ applies to every product code and prepares no adjustment.
    const int16_t loaded = dgr_load_with_retry(nullptr);
    if (loaded != DGR_OK)
        return loaded;
    if (dgr_state.dc == nullptr)
        return DGR_FAILED;
    // The flags add up to 0x34 with the DM3S scale or 0x38 with M3H; throw pairs add 0x40, giving
    // 0x74 or 0x78.
    int16_t scales = DGR_SCALE_LPA | DGR_SCALE_ROOM | (unit_get_system() == dgr_entry_detail::kDgrUnitSystemEuro ? DGR_SCALE_DM3S : DGR_SCALE_M3H);
    if (dgr_state.throwpairs > 0)
        scales |= DGR_SCALE_THROW;
    dgr_entry_detail::drawPicture(scales);
    // The reported size is fixed here and not taken from dgr_state as in ombr_entry.
    block->picwidth = 800;
    block->picheight = 800;
    return DGR_OK;
}
