// Silencer and damper rows: prepare, limits, apply and the zone
// recalculation.
#include "engview/engview_zone.h"

#include <cmath>
#include <cstring>
#include <cwchar>
#include <memory>

#include "air/air_flowbuf.h"
#include "air/air_point.h"
#include "air/air_sound.h"
#include "db/qtd_database.h"
#include "engview/engview_field.h"
#include "engview/engview_hold.h"
#include "engview/engview_rows.h"
#include "entry/dsg_entry.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "finder/qpca_finder.h"
#include "pressure/qpca_dprange.h"
#include "room/qa_default_room.h"
#include "support/dsg_support.h"
#include "silencers/qpsi.h"
#include "varbuf/qa_params.h"

namespace engview_zone_detail {

// A zone value with its set flag, by value (the air record is packed).
struct Value {
    // The flag is a 16-bit integer and the value a float, both inside the caller's row. They go
    // through memcpy because a packed member may be misaligned, and they are valid only while that
    // row buffer lives.
    void* flag;
    void* value;
    bool set() const
    {
        int16_t f = 0;
        std::memcpy(&f, flag, sizeof f);
        return f >= 1;
    }
    float get() const
    {
        float v = 0.0f;
        std::memcpy(&v, value, sizeof v);
        return v;
    }
    // Leaves the flag alone; a caller that wants the value to count must also call mark.
    void put(float v) const { std::memcpy(value, &v, sizeof v); }
    void mark() const
    {
        const int16_t one = 1;
        std::memcpy(flag, &one, sizeof one);
    }
};

// A view of one air side, so the same code can serve both. Copies point at the same row, and even
// a const Zone writes to it, because put and mark change only what the pointers lead to.
struct Zone {
    const char* qv_key;
    const char* qm_key;
    const char* dp_key;
    Value qv, qm, dp, ad, lb;
    void* bands;   // eight floats
    void* nr;
    void* nc;
};

Zone zone(dsg_airdatatype& a, int16_t side)
{
    // Side 2 selects the E fields; any other number falls through to the O fields.
    if (side == 2)
        return {"EQV", "EQM", "EDP", {&a.eqvflag, &a.eqv}, {&a.eqmflag, &a.eqm}, {&a.edpflag, &a.edp},
                {&a.eadflag, &a.ead}, {&a.elbflag, &a.elb}, a.el, &a.ern, &a.ecn};
    return {"OQV", "OQM", "ODP", {&a.oqvflag, &a.oqv}, {&a.oqmflag, &a.oqm}, {&a.odpflag, &a.odp},
            {&a.oadflag, &a.oad}, {&a.olbflag, &a.olb}, a.ol, &a.orn, &a.ocn};
}

// One entry steers a command through prepare, precheck, write and sideRecalc, so a new command
// mostly needs a table line.
struct Command {
    const char* name;
    int16_t kind;          // 1 numeric, 0 text, -1 nothing to edit
    int unit;
    int16_t side;          // limits of side 1 or 2; 0 none
    int16_t limit;         // 1 airflow, 2 pressure, 3 minimum airflow
    int16_t case_flags;
    int16_t recalc_flags;
    uint8_t mode;
    int text_length;
};

// ODP, for example, is numeric, shows side 1's pressure with pressure limits, recalculates case 4
// and runs in mode 5, where the pressure is given and the setting is sought. The other commands
// use mode 0, which starts from the airflow.
const Command kCommands[] = {
    {"CHECK", -1, 0, 0, 0, 12, 33, 0, 0}, {"RCD", 0, 0, 0, 0, 0, 0, 0, 10},
    {"RNM", 0, 0, 0, 0, 0, 0, 0, 30},     {"RNT", 0, 0, 0, 0, 0, 0, 0, 200},
    {"ODP", 1, 10, 1, 2, 4, 1, 5, 0},     {"EDP", 1, 10, 2, 2, 8, 1, 5, 0},
    {"OQM", 1, 12, 1, 3, 4, 1, 0, 0},     {"EQM", 1, 12, 2, 3, 8, 1, 0, 0},
    {"OQV", 1, 12, 1, 1, 4, 1, 0, 0},     {"EQV", 1, 12, 2, 1, 8, 1, 0, 0},
    {"SILEN", 0, 0, 0, 0, 12, 1, 0, 20},
};

const Command* find(const char* name)
{
    // Ignores letter case; null for an unknown name, which engview_zone_calc answers with -1.
    for (const Command& c : kCommands)
        if (_stricmp(c.name, name) == 0)
            return &c;
    return nullptr;
}

bool is(const char* a, const char* b)
{
    return _stricmp(a, b) == 0;
}

// The design record of a damper row: its product, class and parameters,
// which the flow-data look-ups need. Built and released per row.
class ZoneState {
public:
    // Fills the one shared design record, so two of these objects must not be alive together: the
    // second would overwrite the first, and both would release it. Callers must check built before
    // any look-up.
    explicit ZoneState(ombr_methoddatatype* row)
    {
        if (dsg_tavqtd_open() < 0)
            return;
        engview_hold_read();
        dsg_state_init(&dsg_st);
        dsg_st.dbh = qtd_gethandle();
        char cls[DSG_CLASS_SIZE] = "";
        if (qa_varbuf_write_params(row, dsg_st.params, DSG_PARAMS_SIZE) < 0 ||
            dsg_method_decode(nullptr, row->method, row->layout.imp, row->productcode, cls, &dsg_st.opcase,
                              &dsg_st.kind, &dsg_st.category, &dsg_st.flowmode, &dsg_st.dispvariant) != 0) {
            // The destructor releases only a built state, so a failure after the init has to
            // release here.
            dsg_state_release(&dsg_st);
            return;
        }
        std::memcpy(dsg_st.tdclass, cls, DSG_CLASS_SIZE);
        dsg_code_copy(dsg_st.code, row->productcode);
        // Set last, so an early return leaves the object marked as not built.
        built_ = true;
    }
    ~ZoneState()
    {
        if (built_)
            dsg_state_release(&dsg_st);
    }
    // A copy would release the shared record a second time.
    ZoneState(const ZoneState&) = delete;
    ZoneState& operator=(const ZoneState&) = delete;
    bool built() const { return built_; }

private:
    bool built_ = false;
};

int16_t flowdata(int16_t side, qpca_flowdatatype* fd)
{
    // Needs a built ZoneState, since the handle, class, product code and parameters come from the
    // shared record. Any failure of the search becomes -1.
    return qpca_find_flowdata(dsg_st.dbh, dsg_st.tdclass, dsg_st.code, "", dsg_st.params, "", 0, side, fd) == 0 ? 0
                                                                                                            : -1;
}

int16_t airflowLimits(int16_t side, float* lo, float* hi)
{
    *lo = 1.0f;
    *hi = 9999.0f;
    // The wide range set above stays in place when the look-up fails. Otherwise the limits are
    // rounded outwards to whole numbers: 12.4 to 87.2 becomes 12 to 88.
    auto fd = std::make_unique<qpca_flowdatatype>();
    if (flowdata(side, fd.get()) != 0)
        return -1;
    *lo = std::floor(fd->duct.qvmin);
    *hi = std::ceil(fd->duct.qvmax);
    return 0;
}

// The side's airflow: the airflow when set, else the minimum airflow.
bool sideAirflow(const Zone& z, float* q)
{
    // With neither flag set the caller's number is left untouched.
    if (z.qv.set())
        *q = z.qv.get();
    else if (z.qm.set())
        *q = z.qm.get();
    else
        return false;
    return true;
}

int16_t pressureLimits(ombr_methoddatatype* row, int16_t side, float* lo, float* hi)
{
    *lo = 1.0f;
    *hi = 9999.0f;
    float q = 0.0f;
    // The pressure range depends on the airflow. Without a usable one the wide range is returned
    // as a success, so the user is not held to limits that cannot be worked out.
    if (!sideAirflow(zone(row->air, side), &q) || !(q > 0.005f))
        return 0;
    auto fd = std::make_unique<qpca_flowdatatype>();
    if (flowdata(side, fd.get()) != 0)
        return -1;
    float a = 0.0f, b = 0.0f;
    // When no range is found for this airflow the wide one stays, and the result is still 0.
    if (qpca_minmaxdptot(fd.get(), q, &a, &b) == 0) {
        *lo = a;
        *hi = b;
    }
    return 0;
}

void rowMsg(ombr_methoddatatype* row, const char* key, int32_t number, const char* text)
{
    engview_msg_add(row, key, "", number, text);
}

// The last check of both airflows: the minimum airflow at most 80 % of
// the airflow, within a thousandth.
void minimumCheck(ombr_methoddatatype* row, const Zone& z, int16_t side)
{
    if (!z.qm.set() || !z.qv.set())
        return;
    float lo = 1.0f, hi = 9999.0f;
    airflowLimits(side, &lo, &hi);
    // Replaces the upper catalogue limit by 80 % of the airflow, rounded up. An airflow of 101
    // gives 80.8, so 81, and the tolerance accepts up to about 81.08.
    hi = std::ceil(0.8f * z.qv.get());
    const float qm = z.qm.get();
    if (qm < 0.999f * lo || qm > 1.001f * hi)
        rowMsg(row, z.qm_key, 9340, "Value is out of range");
}

// Recalculates one side on a built ZoneState: range check, silencer, flow data, operating point,
// then sound. Problems are reported as row messages where there is a text for them, and results
// not reached keep their former values.
int16_t sideRecalc(ombr_methoddatatype* row, int16_t side)
{
    const Zone z = zone(row->air, side);
    const uint8_t mode = engview_fd.mode_override;
    float q = 0.0f;
    const bool has_q = sideAirflow(z, &q);
    float lo = 0.0f, hi = 0.0f;
    if (mode == 5) {
        if (!z.dp.set())
            return -1;
        // The result can be ignored, as a failed look-up still leaves 1 to 9999 in the limits.
        pressureLimits(row, side, &lo, &hi);
        if (z.dp.get() < lo || z.dp.get() > hi) {
            rowMsg(row, z.dp_key, 9340, "Value is out of range");
            return -1;
        }
    } else {
        if (!has_q)
            return -1;
        airflowLimits(side, &lo, &hi);
        if (q < lo || q > hi) {
            // The message goes to the field the airflow was taken from, so the host marks the
            // right one.
            rowMsg(row, z.qv.set() ? z.qv_key : z.qm_key, 9340, "Value is out of range");
            return -1;
        }
    }
    qpsi_silencertype silencer;
    std::memset(&silencer, 0, sizeof silencer);
    // One character longer than the row's id and zero-filled, so an id that fills its field is
    // still terminated.
    wchar_t id[QPSI_ID_CHARS + 1] = L"";
    std::wmemcpy(id, row->silencer.sid, QPSI_ID_CHARS);
    // A blank id is no error: the calculation goes on with the zeroed silencer. Only an id that is
    // filled in but not found is refused.
    if (id[0] != L'\0' && qpsi_find_silencer(id, &silencer) < 0) {
        rowMsg(row, "SILEN", 9540, "Invalid silencer selected!");
        return -1;
    }
    int16_t rc = air_flowdata_load_silencer(mode, side, &silencer) == 0 ? 0 : -1;
    // Asked only after a successful load; it takes no argument and so depends on what was set up
    // before.
    if (rc == 0 && !air_silencer_fits()) {
        rowMsg(row, "SILEN", 9540, "Invalid silencer selected!");
        rc = -1;
    }
    if (rc == 0) {
        const float unset = DSG_VALUES_UNSET;
        float qv = q, aq = unset, setting = z.ad.get(), dp = z.dp.get();
        // In mode 0 a setting whose flag is not set is passed as unset, so that a leftover number
        // in the row is not taken for an input.
        if (mode == 0 && !z.ad.set())
            setting = unset;
        rc = air_point_calc(&qv, &aq, &setting, &dp, nullptr, nullptr) == 0 ? 0 : -1;
        if (rc == 0) {
            // The pressure is stored and marked in both modes. The setting is stored only in mode
            // 5, where it is a result; in mode 0 it was an input.
            z.dp.put(dp);
            z.dp.mark();
            if (mode == 5)
                z.ad.put(setting);
            float lpa = 0.0f, nr = 0.0f, nc = 0.0f;
            qpca_lwspectrumtype lw{};
            // A failed sound calculation does not fail the side: the point stays stored and the
            // row keeps its earlier sound values.
            if (air_sound_calc(qv, dp, &lpa, &nr, &nc, &lw) == 0) {
                z.lb.put(lpa);
                z.lb.mark();
                std::memcpy(z.bands, lw.lw, sizeof lw.lw);
                std::memcpy(z.nr, &nr, sizeof nr);
                std::memcpy(z.nc, &nc, sizeof nc);
            }
            // Runs for side 1 only and after the first set has been stored, because it reuses the
            // same variables for its results.
            if (side == 1 && air_sound_second_set(qv, dp, &lpa, &nr, &nc, &lw) == 0) {
                dsg_airdatatype& a = row->air;
                a.olr = lpa;
                a.olrflag = 1;
                std::memcpy(a.oroom, lw.lw, sizeof lw.lw);
                a.orr = nr;
                a.ocr = nc;
            }
        }
    }
    // Also reached when the silencer or the point failed, but not after the early returns above.
    minimumCheck(row, z, side);
    return rc;
}

int16_t prepare(const gwarray* rows, const Command& c, const wchar_t* caption)
{
    auto row = std::make_unique<ombr_methoddatatype>();
    // With several rows the dialog shows the values of the last one.
    if (gwarray_get(rows, rows->count - 1, row.get()) != 0)
        return -1;
    engview_fieldtype& fd = engview_fd;
    engview_label_copy(caption);
    fd.water_override = fd.mode2_override = ENGVIEW_NO_OVERRIDE;
    fd.mode_override = c.mode;
    // CHECK has kind -1 and opens no dialog; it is stored as numeric.
    fd.kind = c.kind < 0 ? 1 : c.kind;
    fd.unit_property = c.unit;
    fd.decimals = 2;
    fd.text_length = c.text_length;
    fd.minimum = 1.0f;
    fd.maximum = 9999.0f;
    fd.case_flags = c.case_flags;
    fd.recalc_flags = c.recalc_flags;
    // The dialog opens on what the row holds: OK without a change keeps it.
    if (c.kind == 0)
        engview_room_text_show(row.get(), c.name);
    if (c.side != 0) {
        const Zone z = zone(row->air, c.side);
        // The limit number picks the value to show: 2 the pressure, 3 the minimum airflow,
        // otherwise the airflow. An unset value leaves the descriptor's number as it was.
        const Value& shown = c.limit == 2 ? z.dp : c.limit == 3 ? z.qm : z.qv;
        if (shown.set())
            fd.value = shown.get();
    }
    // Several rows have no common limits, so the dialog keeps 1 to 9999 and sideRecalc checks each
    // row later.
    if (rows->count > 1)
        fd.field_flags |= ENGVIEW_FIELD_SEVERAL_ROWS;
    else if (c.side != 0) {
        ZoneState state(row.get());
        if (!state.built())
            return -1;
        float lo = 1.0f, hi = 9999.0f;
        const int16_t rc = c.limit == 2 ? pressureLimits(row.get(), c.side, &lo, &hi)
                                        : airflowLimits(c.side, &lo, &hi);
        if (rc != 0)
            return -1;
        const Zone z = zone(row->air, c.side);
        // Same bound as in minimumCheck, so the dialog and the later check agree: an airflow of 99
        // gives 79.2, rounded up to 80.
        if (c.limit == 3 && z.qv.set())
            hi = std::ceil(0.8f * z.qv.get());
        fd.minimum = lo;
        fd.maximum = hi;
    }
    return 0;
}

int16_t precheck(const gwarray* rows, const Command& c, gwarray* messages)
{
    // Refuses a single row before the dialog opens. With several rows write makes the same test
    // per row, so one row without airflow does not stop the rest.
    if (rows->count != 1 || (engview_fd.recalc_flags & ENGVIEW_RECALC_CHECK_EVERY_ROW) || is(c.name, "SILEN"))
        return 0;
    auto row = std::make_unique<ombr_methoddatatype>();
    if (gwarray_get(rows, 0, row.get()) != 0)
        return -2;
    const Zone z = zone(row->air, c.case_flags == 8 ? 2 : 1);
    if ((c.case_flags == 4 || c.case_flags == 8) && !z.qm.set() && !z.qv.set()) {
        engview_row_text_add(row.get(), messages, 9354, engview_text_9354);
        return -2;
    }
    return 0;
}

// A silencer is offered for one row when its product list holds the
// row's product (context: the product's flow data).
bool listsTheProduct(const qpsi_silencertype* silencer, const void* flowdata)
{
    return dsg_product_in_list(static_cast<const qpca_flowdatatype*>(flowdata), silencer) != 0;
}

// The silencers offered: the user silencers, with one row only those
// listing the row's product; the dialog opens also while there are none,
// as the user may add one there. 0 with the choice in the descriptor's
// text, 1 without the list of user silencers or when the user cancelled.
int16_t selectSilencer(HWND parent, const gwarray* rows)
{
    if (qpsi_get_silencers_pointer() == nullptr)
        return 1;
    auto row = std::make_unique<ombr_methoddatatype>();
    gwarray_get(rows, rows->count - 1, row.get());
    auto fd = std::make_unique<qpca_flowdatatype>();
    // Stays false for several rows or when the flow data is not found; the dialog then gets no
    // filter.
    bool filter = false;
    if (rows->count == 1) {
        // The state lives only in this block, so the shared record is released before the dialog
        // opens. The flow data is a separate buffer and stays valid as the filter's context.
        ZoneState state(row.get());
        filter = state.built() && flowdata(1, fd.get()) == 0;
        if (filter)
            dsg_damper_duct(fd.get(), dsg_st.params);
    }
    qpsi_silencertype chosen;
    std::memset(&chosen, 0, sizeof chosen);
    wchar_t id[QPSI_ID_CHARS + 1] = L"";
    std::wmemcpy(id, row->silencer.sid, QPSI_ID_CHARS);
    // The result is not tested: a blank or unknown id must not keep the dialog from opening.
    qpsi_find_silencer(id, &chosen);
    const int rc = engview_dialogs.silencer(parent, engview_fd.label, filter ? listsTheProduct : nullptr, fd.get(),
                                            &chosen);
    if (rc != 0)
        return 1;
    // The id travels to write through the descriptor's text, where the silencer is looked up again
    // for each row.
    std::wcsncpy(engview_fd.text, chosen.id, ENGVIEW_TEXT_SIZE - 1);
    return 0;
}

// Writes the value into the row; false when the row is skipped.
bool write(ombr_methoddatatype* row, const Command& c, gwarray* messages)
{
    engview_fieldtype& fd = engview_fd;
    // Exactly 4 or 8 means a single-side number. CHECK and SILEN carry 12 and pass on to the code
    // below.
    if (c.case_flags == 4 || c.case_flags == 8) {
        const Zone z = zone(row->air, c.case_flags == 8 ? 2 : 1);
        if (!z.qm.set() && !z.qv.set()) {
            engview_row_text_add(row, messages, 9354, engview_text_9354);
            return false;
        }
        const Value& v = is(c.name, z.qv_key) ? z.qv : is(c.name, z.qm_key) ? z.qm : z.dp;
        v.put(fd.value);
        // The pressure's flag is not raised here. sideRecalc raises it after a successful point,
        // and its mode 5 turns away a pressure whose flag is not set.
        if (&v != &z.dp)
            v.mark();
        return true;
    }
    if (engview_room_text_store(row, c.name))
        return true;
    if (is(c.name, "SILEN")) {
        qpsi_silencertype s;
        std::memset(&s, 0, sizeof s);
        qpsi_find_silencer(fd.text, &s);
        std::memset(row->silencer.sid, 0, sizeof row->silencer.sid);
        std::wmemcpy(row->silencer.sid, s.id, QPSI_ID_CHARS);
        // The value tells whether an id was stored: 1 with a silencer, 0 when the id is blank.
        row->silencer.value = s.id[0] != L'\0' ? 1 : 0;
    }
    return true;
}

} // namespace engview_zone_detail

// Builds and releases the shared design record for this one call, so it must not be used while
// another ZoneState is alive. If the state cannot be built, the limits are not written.
int16_t engview_zone_airflow_limits(ombr_methoddatatype* row, int16_t side, float* lo, float* hi)
{
    engview_zone_detail::ZoneState state(row);
    if (!state.built())
        return -1;
    return engview_zone_detail::airflowLimits(side, lo, hi);
}

int16_t engview_zone_pressure_limits(ombr_methoddatatype* row, int16_t side, float* lo, float* hi)
{
    engview_zone_detail::ZoneState state(row);
    if (!state.built())
        return -1;
    return engview_zone_detail::pressureLimits(row, side, lo, hi);
}

// Runs one command over the rows: prepare the descriptor, refuse early, ask the user, then write
// and recalculate row by row. Returns 0 when done, 1 when the user cancelled or no silencer list
// exists, -1 for an unknown command or failed preparation, -2 when refused.
int16_t engview_zone_calc(HWND parent, gwarray* rows, const char* command, const wchar_t* caption,
                          gwarray* messages)
{
    namespace d = engview_zone_detail;
    const d::Command* c = d::find(command);
    if (c == nullptr || d::prepare(rows, *c, caption) != 0)
        return -1;
    if (d::precheck(rows, *c, messages) != 0)
        return -2;
    if (d::is(c->name, "SILEN")) {
        if (d::selectSilencer(parent, rows) != 0)
            return 1;
    } else if (!d::is(c->name, "CHECK")) {
        // The dialog edits a copy, so cancelling leaves the descriptor as prepare filled it.
        engview_fieldtype working = engview_fd;
        if (engview_dialogs.edit(parent, &working) != 0)
            return 1;
        engview_fd = working;
    }
    // Taken after the dialogs have closed and kept until the function returns, across the whole
    // row loop.
    const EngviewCallHold hold;
    auto row = std::make_unique<ombr_methoddatatype>();
    for (int32_t i = 0; i < rows->count; ++i) {
        if (gwarray_get(rows, i, row.get()) != 0)
            continue;
        // Has to come before write, which may put a room text into this very room.
        if (row->room.status <= 0)
            qa_get_default_room(&row->room);
        // A skipped row is not stored back, so it stays unchanged in the array.
        if (!d::write(row.get(), *c, messages))
            continue;
        const int16_t cf = engview_fd.case_flags;
        if (cf != 0) {
            // Old messages go first because new ones are only appended; otherwise a corrected
            // value would keep its former complaint.
            engview_msg_remove(row.get(), cf);
            d::ZoneState state(row.get());
            if (state.built()) {
                if (cf & ENGVIEW_CASE_SUPPLY)
                    d::sideRecalc(row.get(), 1);
                // The second side is calculated only for product codes starting with NIQ, in any
                // letter case.
                if ((cf & ENGVIEW_CASE_EXTRACT) && _strnicmp(row->productcode, "NIQ", 3) == 0)
                    d::sideRecalc(row.get(), 2);
            }
        }
        // Stored even when a side failed, so the entered value and its messages reach the caller.
        gwarray_set(rows, i, row.get());
    }
    return 0;
}
