// Coil calculation preparation.
#include "coil/coil_prepare.h"

#include <math.h>
#include <string.h>

#include <algorithm>

#include "beams/nozzle_table.h"
#include "beams/qpbe_code.h"
#include "coil/coil_solve.h"
#include "coil/coil_table.h"
#include "coil/coil_techdata.h"
#include "dialogs/dsg_layout.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "jet/jet_outlet_data.h"
#include "params/dsg_partext.h"
#include "readers/dsg_recset.h"

// Turns the design record and the user's values into a calculation record ready for the solver.
// coil_calc_prepare picks the code and chamber, looks up the coil data and lets coil_calc_setup
// fill the record; flags, QEZ coefficients and corrections are then laid over that result, so the
// order matters. The correction readers keep their last attribute data in one-entry caches at file
// level, keyed by fields of the global design record, until coil_prepare_caches_clear empties
// them.
int coil_layout_fit_default(const dsg_layouttype* layout, double room_length, double room_width)
{
    return layout_fit_check(layout, static_cast<float>(room_length), static_cast<float>(room_width));
}

// May be null; coil_room_geometry_factor then goes on as if the layout could not be built.
int (*coil_layout_fit_check)(const dsg_layouttype* layout, double room_length, double room_width) =
    coil_layout_fit_default;

namespace coil_prepare_detail {

// Zero rows means no data, and that answer is cached as well.
struct geometry_cache {
    char code[COIL_CODE_SIZE] = {};
    int16_t rows = 0;
    float table[10][3] = {};
};

// The defaults are the answer for a code without regime data; has_regime in the solver rejects
// them, which switches the regime off.
struct regime_cache {
    char code[COIL_CODE_SIZE] = {};
    char params[COIL_PARAMS_SIZE] = {};
    double low = 0.0, high = 0.0, factor = 1.0;
};

geometry_cache geometry;
regime_cache regime;

// An empty cache code never matches, so the first call and the first call after a clear always
// read the data.
bool same(const char* a, const char* b, size_t n)
{
    return a[0] && strncmp(a, b, n) == 0;
}

// The QEZ value (mm) of the beam at a position (percent); false when the
// code's QEZ data give none.
bool qez_width(const char* code, int16_t position, double* out)
{
    return jet_beam_outlet_width(code, position, out) == 0;
}

} // namespace coil_prepare_detail

void coil_code_select(const dsg_valuestype* values, int16_t mode, char* code, double* chamber)
{
    // The first chamber is the default result; code and pressure are replaced together further
    // down.
    dsg_code_copy(code, dsg_st.code);
    *chamber = values ? values->chamber1 : 0.0;
    if (mode != 1 || !dsg_st.twochamber || !values) {
        return;
    }
    const char first = dsg_st.beam_side[0], second = dsg_st.beam_side[1];
    // With a second side letter the higher letter decides; without one the larger airflow does,
    // and a tie keeps the first chamber.
    const bool use_second = second ? second > first : values->qv2 > values->qv1;
    if (!use_second) {
        return;
    }
    char second_code[DSG_CODE_SIZE] = {};
    if (strlen(dsg_st.code) >= 3) {
        // Inserts a '2' after the third character, so "ABCDEF" becomes "ABC2DEF". The zeroed
        // buffer and the reduced copy length keep the last byte as terminator.
        memcpy(second_code, dsg_st.code, 3);
        second_code[3] = '2';
        strncpy(second_code + 4, dsg_st.code + 3, DSG_CODE_SIZE - 5);
    }
    dsg_code_copy(code, second_code);
    *chamber = values->chamber2;
}

void coil_qez_tables_apply(const char* code, const dsg_valuestype* values, int16_t rows, float (*table)[8],
                           coil_calctype* rec)
{
    namespace d = coil_prepare_detail;
    if (!code || !values || !rec) {
        return;
    }
    double w1 = 0.0, w2 = 0.0;
    // Both positions must yield a width; one failure discards the pair.
    const bool found = d::qez_width(code, values->qez1, &w1) && d::qez_width(code, values->qez2, &w2);
    coil_curveblocktype& b = rec->block;
    if (b.valid && found) {
        // Set before the row check below, so a curve block gets its QEZ value even when it has no
        // induction rows.
        b.qez_value = static_cast<float>((w1 + w2) / 2.0);
    }
    const int16_t count = b.valid ? b.ninduction : rows;
    if (count <= 0) {
        return;
    }
    int kind = 0;
    double value = 0.0;
    if (found) {
        const bool p1 = values->qez1 > 0, p2 = values->qez2 > 0;
        // Counts the positions above 0: 2 for both sides, 1 for one side, 0 for none.
        kind = p1 && p2 ? 2 : (p1 || p2) ? 1 : 0;
        // With one side set, only that side's width counts. For widths of 12 and 4 mm with only
        // the first position above 0, the lookup uses 12, while the curve's qez_value above is the
        // mean, 8.
        value = kind == 1 ? (p1 ? w1 : w2) : (w1 + w2) / 2.0;
    }
    const float x = static_cast<float>(value);
    if (b.valid) {
        b.qez_ratio = coil_table_value(&b.induction[0][0], count, 4, 1, x);
    } else if ((kind == 1 || kind == 2) && table) {
        // Each row holds two sets of three coefficients: columns 1 to 3 for both sides set, 5 to 7
        // for one side.
        const int first = kind == 2 ? 1 : 5;
        float* rowsp = &table[0][0];
        const int16_t n = static_cast<int16_t>(std::min<int>(count, COIL_QEZ_ROWS));
        // These three replace what coil_calc_setup took from the coil data, so this step has to
        // run after it.
        rec->induction = coil_table_value(rowsp, n, 8, first, x);
        rec->fc_coef = coil_table_value(rowsp, n, 8, first + 1, x);
        rec->k = coil_table_value(rowsp, n, 8, first + 2, x);
    }
}

// Interpolates the factor over the height left above the installed beam, measured in beam widths,
// in one of two columns chosen by the layout test.
double coil_room_geometry_factor(int16_t handle, const coil_layouttype* layout, double room_length,
                                 double room_width, double room_height)
{
    namespace d = coil_prepare_detail;
    if (!d::same(d::geometry.code, dsg_st.code, COIL_CODE_SIZE)) {
        d::geometry = d::geometry_cache();
        DsgRecordSet set;
        if (set.open(handle, dsg_st.tdclass, dsg_st.code, dsg_st.params) == 0) {
            uint16_t n = 0;
            if (qpdrecset_findatt(set.get(), handle, 3674, &n, d::geometry.table, sizeof d::geometry.table) == 1) {
                // The table has room for ten rows; a larger reported count is cut to that.
                d::geometry.rows = static_cast<int16_t>(n > 10 ? 10 : n);
            }
        }
        // Stored even when the read failed, so a code without data is not looked up again on every
        // call.
        strncpy(d::geometry.code, dsg_st.code, COIL_CODE_SIZE - 1);
    }
    const int16_t rows = d::geometry.rows;
    if (rows < 1) {
        return 1.0;
    }
    const double install = layout ? layout->install_height : 0.0;
    // Example: room 2.7 m, installed at 2.4 m, beam 100 mm high and 400 mm wide gives (2700 - 2400
    // - 100) / 400 = 0.5.
    const double x = dsg_st.beam_w > 0
                         ? (room_height * 1000.0 - install * 1000.0 - dsg_st.beam_h) / dsg_st.beam_w
                         : 0.0;
    const int fit = coil_layout_fit_check && layout && layout->layout
                        ? coil_layout_fit_check(layout->layout, room_length, room_width)
                        : -1;
    // Only a test result of 0 selects column 2; a missing or failed layout (-1) shares column 1
    // with a passed test.
    const int column = fit != 0 ? 1 : 2;
    const float(*t)[3] = d::geometry.table;
    // Outside the table the end values are held, not extrapolated.
    if (rows == 1 || x <= t[0][0]) {
        return t[0][column];
    }
    if (x >= t[rows - 1][0]) {
        return t[rows - 1][column];
    }
    int i = 1;
    // Relies on rows ascending in column 0; it stops at the first row not below x.
    while (i < rows - 1 && t[i][0] < x) {
        ++i;
    }
    const double span = t[i][0] - t[i - 1][0];
    // Two rows with the same x would divide by zero below, so the upper row's value is taken.
    if (!(span > 0.0)) {
        return t[i][column];
    }
    // Example: rows (0.5, 0.8) and (1.0, 1.0) at x = 0.7 give 0.8 + 0.4 x 0.2 = 0.88.
    return t[i - 1][column] + (x - t[i - 1][0]) / span * (t[i][column] - t[i - 1][column]);
}

double coil_sk_factor(const char* partext)
{
    const int16_t sk = dsg_sk_value(partext ? partext : "");
    // Tested from the largest step down, so values in between take the step below: 250 gives 1.3.
    if (sk > 299) {
        return 1.4;
    }
    if (sk > 199) {
        return 1.3;
    }
    if (sk > 99) {
        return 1.2;
    }
    return 1.0;
}

void coil_regime_read(int16_t handle, double* low, double* high, double* factor)
{
    namespace d = coil_prepare_detail;
    if (!d::same(d::regime.code, dsg_st.code, COIL_CODE_SIZE) ||
        strncmp(d::regime.params, dsg_st.params, COIL_PARAMS_SIZE) != 0) {
        d::regime = d::regime_cache();
        DsgRecordSet set;
        float f[3] = {};
        uint16_t n = 0;
        // All three numbers must be finite; otherwise none is taken and the defaults stay.
        if (set.open(handle, dsg_st.tdclass, dsg_st.code, dsg_st.params) == 0 &&
            qpdrecset_findatt(set.get(), handle, 3676, &n, f, sizeof f) == 1 && isfinite(f[0]) &&
            isfinite(f[1]) && isfinite(f[2])) {
            d::regime.low = f[0];
            d::regime.high = f[1];
            d::regime.factor = f[2];
        }
        strncpy(d::regime.code, dsg_st.code, COIL_CODE_SIZE - 1);
        strncpy(d::regime.params, dsg_st.params, COIL_PARAMS_SIZE - 1);
    }
    *low = d::regime.low;
    *high = d::regime.high;
    *factor = d::regime.factor;
}

void coil_prepare_caches_clear(void)
{
    coil_prepare_detail::geometry = coil_prepare_detail::geometry_cache();
    coil_prepare_detail::regime = coil_prepare_detail::regime_cache();
}

int coil_calc_prepare(int16_t handle, double t_room, double t_device, double t_supply, double rh, double primary_qv,
                      int16_t opcase, int16_t mode, const dsg_valuestype* values, const coil_layouttype* layout,
                      double room_length, double room_width, double room_height, double induction_factor,
                      coil_calctype* rec)
{
    if (!rec || !values) {
        return -1;
    }
    // Later steps fill only the fields of their own case, so the rest must start at zero.
    memset(rec, 0, sizeof *rec);
    char code[DSG_CODE_SIZE];
    double chamber = 0.0;
    coil_code_select(values, mode, code, &chamber);
    coil_techdatatype* entry = coil_techdata_lookup(handle, code);
    if (!entry) {
        return -1;
    }
    const int16_t boost = values->boost > 0 && qpbe_is_boost_available(dsg_st.params) == 1 ? 1 : 0;
    // At least one device, because the airflow is divided by this count.
    const int16_t devices = layout && layout->devices > 0 ? layout->devices : 1;
    if (coil_calc_setup(opcase, boost, t_room, t_device, t_supply, rh, primary_qv / devices, entry, rec) != 0) {
        return -1;
    }
    rec->chamber = chamber;
    rec->altitude = layout ? layout->altitude : 0.0f;
    // A custom nozzle moves the coil away from its measured range: the
    // water solution may search a wider one.
    if (nozzle_custom_is_active(values->mode1) && !values->massflow_given) {
        // A measured range of 0.02 to 0.10 kg/s becomes 0.01 to 0.15. A mass flow given by the
        // user leaves the range alone.
        rec->massflow_min *= 0.5;
        rec->massflow_max *= 1.5;
    }
    const bool panel = dsg_st.kind == DSG_KIND_PANEL;
    if (panel) {
        rec->flags = COIL_PANEL;
        if (values->panel_by_range) {
            rec->flags |= COIL_BY_RANGE;
        }
        // Set when more than 5 cm remain between installation height and ceiling; coil_panel_power
        // then uses the panel's second pair of curves.
        if (layout && room_height - 0.05 > layout->install_height) {
            rec->flags |= COIL_PANEL_ALTERNATIVE;
        }
    } else {
        if (dsg_st.method_unit == 17 && (opcase == COIL_HEATING || primary_qv < 0.5)) {
            rec->flags |= COIL_SECONDARY_ONLY;
        }
        if (entry->nsecondary > 0) {
            // Changeover takes the heating pair here, although its QEZ tables below are the
            // cooling ones, in line with the cooling model coil_calc_setup gives it.
            const float* pair = opcase == COIL_COOLING ? entry->coolsec : entry->heatsec;
            rec->sec_count = entry->nsecondary;
            rec->sec_coef = pair[0];
            rec->sec_exp = pair[1];
        }
        if (opcase == COIL_HEATING) {
            coil_qez_tables_apply(code, values, entry->nqez_heat, entry->qez_heat, rec);
        } else {
            coil_qez_tables_apply(code, values, entry->nqez_cool, entry->qez_cool, rec);
        }
    }
    // Placed after the QEZ tables so that a factor from the caller wins over the table's k.
    if (induction_factor > 0.00001) {
        rec->k = induction_factor;
    }
    // Neutral values are needed because the record was zeroed, and a factor of 0 would make the
    // formula power 0.
    rec->geometry_factor = rec->sk_factor = rec->regime_factor = 1.0;
    rec->regime_low = rec->regime_high = 0.0;
    if (values->category40) {
        rec->geometry_factor = coil_room_geometry_factor(handle, layout, room_length, room_width, room_height);
        rec->sk_factor = coil_sk_factor(dsg_st.params);
        coil_regime_read(handle, &rec->regime_low, &rec->regime_high, &rec->regime_factor);
    }
    return 0;
}
