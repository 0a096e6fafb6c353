/*
 * Turns one method call into a table picture, sharing the global lwt_state with the row and
 * drawing code. ombr_entry clears that state, copies the product's codes and parameters into it,
 * lets lwt_apply_kind choose family and flags, and adjusts $A and $C before lwt_load_product
 * fetches the flow data, builds the rows and draws them. A failed load may be repeated once under
 * another family. The order matters because later steps read what earlier ones left in lwt_state,
 * and the picture size reaches the block only on success.
 */
#include "lwt_entry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "beams/qpbe_code.h"
#include "combine/qpca_twodamper.h"
#include "db/qtd_database.h"
#include "fonts/qafont.h"
#include "fonts/qapen.h"
#include "language/qlg_database.h"
#include "language/qlg_message.h"
#include "language/qlg_texts.h"
#include "lwt_draw.h"
#include "lwt_model.h"
#include "lwt_rows.h"
#include "lwt_state.h"
#include "plg_dpdata.h"
#include "plg_block.h"
#include "plg_module.h"
#include "plg_nozzle.h"
#include "plg_product.h"
#include "varbuf/qa_varbuf.h"

lwt_statetype lwt_state;

namespace lwt_entry_detail {

// Bits for KindRow::flags. CONV, HOOD, MEZTABLE, QEWTABLE and RADIATED become 0 or 1 fields of
// lwt_state; EXHAUST sets pressurekind to -1, which makes lwt_shown_pressure subtract the velocity
// part instead of adding it.
enum : unsigned {
    CONV = 1u << 0,
    EXHAUST = 1u << 1,
    HOOD = 1u << 2,
    MEZTABLE = 1u << 3,
    QEWTABLE = 1u << 4,
    RADIATED = 1u << 5,
    BEAM = 1u << 6,
};

// What a kind stands for: variant is handed on to plg_find_flowdata, and a sidetext of 0 leaves
// the side text alone.
struct KindRow {
    int16_t kind;
    const char* family;
    unsigned flags;
    int16_t variant;
    int32_t sidetext;
};

// Kind numbers must stay unique, because the search in lwt_apply_kind runs to the end and the last
// match would win. Numbers absent here, such as 15, give -3.
const KindRow kKinds[] = {
    {0, "MEZ", CONV, 0, 0},
    {1, "QUN", CONV | EXHAUST, 0, 0},
    {2, "QEW", QEWTABLE, 0, 20074},
    {3, "NEJ", CONV | BEAM, 0, 0},
    {4, "WUJ", 0, 0, 0},
    {5, "QEJ", 0, 0, 0},
    {7, "QUX", 0, 0, 0},
    {8, "WOM", CONV, 0, 0},
    {9, "ZUV", 0, 0, 0},
    {10, "QIW", CONV | HOOD, 0, 0},
    {11, "JIZ", CONV | HOOD | EXHAUST, 0, 0},
    {12, "MEZ", CONV | MEZTABLE, 0, 0},
    {13, "QEW", QEWTABLE | RADIATED, 0, 20076},
    {14, "QEJ", RADIATED, 0, 20076},
    {16, "WUN", CONV, 1, 0},
    {17, "WUN", CONV, 2, 0},
    {18, "MEZ", CONV, 0, 0},
    {22, "QEW", QEWTABLE, 2, 20074},
};

const int16_t kRadiatedPoints = 1656;
const int16_t kAttributeNote = 1504;
const int16_t kAirflowList = 1304;
const int16_t kPressureList = 1305;

// lwt_draw_table selects these fonts and pens by name, so this has to run before lwt_load_product.
void createFontsAndPens()
{
    qafont_check("LWTA_TBH", "Arial", "", 50, 0, 0, 0, 0, 0);
    qafont_check("LWTA_TBT", "Arial", "", 25, 0, 0, 0, 0, 0);
    qafont_check("LWTA_TIX", "Arial", "", 15, 0, 0, 0, 0, 0);
    qafont_check("LWTA_VER", "Arial", "", 20, 0, 0, 0, 0, 0);
    qapen_check("LWTA_TB1", PS_SOLID, 2, 0, 0, 0);
    qapen_check("LWTA_TB2", PS_SOLID, 4, 0, 0, 0);
}

// $A and $C of a beam from the block's record, or the record reset to this
// product with boost setting 1.
void beamParameters(dsg_operatingpointtype& record)
{
    int16_t boost;
    // The record's fields serve as raw storage here: the first bytes of operatingflag hold a
    // 16-bit boost and those of aqposition a float, hence memcpy rather than assignment.
    std::memcpy(&boost, &record.operatingflag, sizeof boost);
    if (std::strcmp(record.code, lwt_state.code) == 0) {
        float adjustment;
        std::memcpy(&adjustment, &record.aqposition, sizeof adjustment);
        // An adjustment of 0.05 or less counts as not set and leaves $A as it came in the
        // parameters: 0.04 is ignored, 0.06 is written.
        if (qpbe_has_aq(lwt_state.params) && adjustment > 0.05f)
            qa_varbuf_write_flo(lwt_state.params, "$A", adjustment, 1, LWT_PARAMS_SIZE);
    } else {
        // The record belongs to another product, so its boost becomes 1 and its code and
        // adjustment are emptied; plainAdjustment, which may read aqposition later, then finds 0
        // rather than the other product's value.
        boost = 1;
        std::memcpy(&record.operatingflag, &boost, sizeof boost);
        record.code[0] = '\0';
        const float zero = 0;
        std::memcpy(&record.aqposition, &zero, sizeof zero);
    }
    // A negative answer or a negative boost leaves $C untouched. boostwritten later makes
    // referenceRows add the targets 50, 60 and 70.
    if (qpbe_is_boost_available(lwt_state.params) >= 0 && boost >= 0) {
        qa_varbuf_write_sho(lwt_state.params, "$C", boost, LWT_PARAMS_SIZE);
        lwt_state.boostwritten = 1;
    }
}

// $A of a plain product with a sub-product or two dampers.
void plainAdjustment(const dsg_operatingpointtype& record)
{
    if ((lwt_state.subcode[0] == '\0' && !lwt_state.twodampers) || std::strncmp(lwt_state.code, "JUZ", 3) == 0)
        return;
    float lo = 0, hi = 0;
    // Without limits there is nothing to check the value against, so $A stays as it is.
    if (qpca_read_inner_adjustment_limits(qtd_gethandle(), lwt_state.family, lwt_state.code, lwt_state.params, &lo,
                                          &hi) != 0)
        return;
    float value;
    std::memcpy(&value, lwt_state.twodampers ? &record.damper : &record.aqposition, sizeof value);
    // Anything outside the limits goes to the upper one, even a value that is too low: with limits
    // 0 and 50 both -5 and 60 become 50, while 50.005 passes within the tolerance.
    if (value < lo - 0.01f || value > hi + 0.01f)
        value = hi;
    qa_varbuf_write_flo(lwt_state.params, "$A", value, 1, LWT_PARAMS_SIZE);
}

void readList(qpdrecsettype& set, int16_t handle, int16_t attribute, float* values, int16_t* count)
{
    uint16_t length = 0;
    *count = 0;
    // The buffer size goes in as bytes, but length is used as a number of floats and capped at the
    // array size. Count stays 0 unless the attribute is found, and a 0 in either list makes
    // lwt_table_rows work from the curve points instead.
    if (qpdrecset_findatt(&set, handle, attribute, &length, values, LWT_LIST_SIZE * sizeof(float)) == 1)
        *count = static_cast<int16_t>(std::min<int>(length, LWT_LIST_SIZE));
}

} // namespace lwt_entry_detail

int16_t lwt_apply_kind(int16_t kind)
{
    using namespace lwt_entry_detail;
    if (kind == 6) {
        qlg_gwmsg_info(nullptr, 26109, "Outdoorgrille under construction");
        return -1;
    }
    // Needs lwt_state.code filled in. The caller's own kind keeps its value, as the parameter is a
    // copy.
    if (kind == 18 && std::strstr(lwt_state.code, "(E)") != nullptr)
        kind = 1;
    const KindRow* row = nullptr;
    for (const KindRow& candidate : kKinds)
        if (candidate.kind == kind)
            row = &candidate;
    if (row == nullptr)
        return -3;
    unsigned flags = row->flags;
    const char* family = row->family;
    // Family and flags are replaced here, but variant and side text still come from the row of
    // kind 2.
    if (kind == 2 && std::strstr(lwt_state.code, "(S)") != nullptr) {
        family = "MEZ";
        flags = CONV;
    }
    std::snprintf(lwt_state.family, sizeof lwt_state.family, "%s", family);
    lwt_state.conversion = (flags & CONV) ? 1 : 0;
    lwt_state.hood = (flags & HOOD) ? 1 : 0;
    lwt_state.meztable = (flags & MEZTABLE) ? 1 : 0;
    lwt_state.qewtable = (flags & QEWTABLE) ? 1 : 0;
    lwt_state.radiated = (flags & RADIATED) ? 1 : 0;
    // pressurekind is written for exhaust kinds alone, so the caller must have set its normal
    // value of 1 before.
    if (flags & EXHAUST)
        lwt_state.pressurekind = -1;
    lwt_state.variant = row->variant;
    if (row->sidetext != 0)
        qlg_copy_def(lwt_state.sidetext, row->sidetext, sizeof lwt_state.sidetext,
                     row->sidetext == 20074 ? "Air borne sound" : "Air radiated sound");
    return 0;
}

int16_t lwt_load_product(void)
{
    using namespace lwt_entry_detail;
    const int16_t handle = qtd_gethandle();
    // The set found here is read again below for the note and the two lists, so it has to live
    // until the end of the function.
    qpbe_scopedset records;
    auto fd = std::make_unique<qpca_flowdatatype>();
    const int16_t found = plg_find_flowdata(records, handle, lwt_state.family, lwt_state.code, lwt_state.subcode,
                                            lwt_state.params, lwt_state.subparams, lwt_state.variant, fd.get());
    if (found != 0)
        return found;
    uint16_t length = 0;
    if (lwt_state.radiated) {
        std::vector<qpca_qvdplwpointtype> points(QPCA_MAX_POINTS);
        if (qpdrecset_findatt(&records.set, handle, kRadiatedPoints, &length, points.data(),
                              static_cast<int>(points.size() * sizeof points[0])) != 1)
            return -1;
    }
    plg_table_title(lwt_state.title, sizeof lwt_state.title, fd->name, lwt_state.code, lwt_state.family,
                    fd->direction);
    // A product with direction 1 subtracts the velocity part too; a value already at -1 or 0 is
    // left alone.
    if (fd->direction == 1 && lwt_state.pressurekind == 1)
        lwt_state.pressurekind = -1;
    plg_text_attribute(records.set, handle, kAttributeNote, lwt_state.note, sizeof lwt_state.note);
    lwt_state.outletarea = fd->connarea;
    // Without a duct the airflow values are treated as velocities, which changes the heading, the
    // unit and the formula in lwt_shown_pressure.
    lwt_state.velocity = fd->noduct != 0;
    // The first point decides for the whole table: a 0 in its lowest or highest band hides that
    // band in every row.
    lwt_state.show63 = fd->npoints > 0 && fd->points[0].lw[0] != 0;
    lwt_state.show8k = fd->npoints > 0 && fd->points[0].lw[QPCA_BANDS - 1] != 0;
    readList(records.set, handle, kAirflowList, lwt_state.airflows, &lwt_state.nairflows);
    readList(records.set, handle, kPressureList, lwt_state.pressures, &lwt_state.npressures);
    plg_side_text(lwt_state.sidetext, sizeof lwt_state.sidetext, lwt_state.family, fd->direction);
    lwtdp_load(fd.get());
    // This reports the problem but returns 0, so ombr_entry neither retries nor fails and the
    // picture size stays 0.
    if (dpdata.notloaded) {
        qlg_qamsg_info(nullptr, 26117, "Erroneous min-max values in\r\nAirDeviceDimData !");
        return 0;
    }
    if (dpdata.npoints < 1)
        return -1;
    // Drawing reads nrows and the row values, so the rows have to be built first.
    lwt_table_rows();
    lwt_draw_table();
    return 0;
}

extern "C" int16_t WINAPI ombr_entry(ombr_methoddatatype* block)
{
    using namespace lwt_entry_detail;
    if (!plg_block_usable(block))
        return -1;
    block->editpossible = 0;
    if (dsg_tavqtd_open() < 0)
        return -1;
    // Clearing comes before any field is filled, so nothing from an earlier call, such as
    // boostwritten or a side text, carries over.
    std::memset(&lwt_state, 0, sizeof lwt_state);
    lwt_state.parent = block->parent;
    lwt_state.dc = block->dc[0];
    lwt_state.charset = zud_handle();
    plg_block_texts(block, lwt_state.code, lwt_state.subcode, lwt_state.params, lwt_state.subparams, LWT_PARAMS_SIZE);
    if (block->method >= 1000) {
        qlg_gwmsg_info(block->parent, 26110, "This method number is not implemented!");
        return -1;
    }
    lwt_state.pressurekind = 1;
    // The last digit of the method is dropped: 34 and 39 both give kind 3.
    const int16_t kind = static_cast<int16_t>(block->method / 10);
    const int16_t decided = lwt_apply_kind(kind);
    if (decided != 0)
        return decided;
    if (kind == 3)
        beamParameters(block->operatingpoint);
    // This depends on family and parameters, so it follows lwt_apply_kind and beamParameters;
    // plainAdjustment in turn needs the answer to pick between damper and aqposition.
    lwt_state.twodampers = qpca_has_two_dampers(qtd_gethandle(), lwt_state.family, lwt_state.code, lwt_state.params);
    createFontsAndPens();
    plainAdjustment(block->operatingpoint);
    plg_nozzle_parameters(block, lwt_state.code, lwt_state.params, LWT_PARAMS_SIZE, lwt_state.nozzletext,
                          sizeof lwt_state.nozzletext);
    // The check stands this late, so without a device context the operating point of a beam may
    // already have been reset.
    if (lwt_state.dc == nullptr)
        return -1;
    int16_t result = lwt_load_product();
    // The second try uses family QUN with the velocity part subtracted. The damper test and the
    // limits of $A depend on the family and are therefore repeated, while conversion and variant
    // stay as the kind set them.
    if (result != 0 && dgr_mez_retry_allowed(lwt_state.family, lwt_state.code)) {
        std::strcpy(lwt_state.family, "QUN");
        if (lwt_state.pressurekind == 1)
            lwt_state.pressurekind = -1;
        lwt_state.twodampers =
            qpca_has_two_dampers(qtd_gethandle(), lwt_state.family, lwt_state.code, lwt_state.params);
        plainAdjustment(block->operatingpoint);
        result = lwt_load_product();
    }
    if (result != 0)
        return result;
    block->picwidth = lwt_state.picwidth;
    block->picheight = lwt_state.picheight;
    return 0;
}
