/*
 * Lets the user set a product's operating point in a modal dialog of coupled rows, each with
 * labels, an edit and a scroll bar, and a pressure alone in a smaller dialog. dgr_values_setup
 * chooses the template and fills the rows from dgr_state. dgr_values_proc turns an edit or scroll
 * message into a row value and then runs that row's coupling, which recalculates the dependent
 * rows. Some couplings rewrite the parameter text and reload the product, so dgr_state changes
 * while the dialog is open. Row values stay in the model's units and are converted only for
 * showing.
 */
#include "dgr_values.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <initializer_list>

#include <commctrl.h>

#include "base/qpca_ndes.h"
#include "damper/qpca_damper.h"
#include "dgr_params.h"
#include "dgr_product.h"
#include "dgr_state.h"
#include "gwdlg.h"
#include "hint/qa_tooltip.h"
#include "language/qlg_dialog.h"
#include "language/qlg_texts.h"
#include "plg_dpdata.h"
#include "pressure/qpca_dpconv.h"
#include "pressure/qpca_dprange.h"
#include "units/qa_units.h"

dgr_valuesstatetype dgr_values;

namespace dgr_values_detail {

enum : int32_t {
    kUnitPressure = 10,
    kUnitAirflow = 12,
    kUnitVelocity = 19,
};

// The order is fixed by dgr_slider_init: minimum label, maximum label, name label, edit, scroll
// bar. Velocity and adjustment share their label numbers, but not those of the edit and the scroll
// bar, by which rowOf looks a row up.
const int16_t kAirflowIds[5] = {202, 203, 200, 150, 100};
const int16_t kVelocityIds[5] = {210, 211, 209, 154, 104};
const int16_t kPressureIds[5] = {207, 208, 206, 152, 102};
const int16_t kPositionIds[5] = {204, 205, 201, 151, 101};
const int16_t kAdjustmentIds[5] = {210, 211, 209, 153, 103};

const float kNoPosition = -999.0f;

// The opening diagram's pressure row and its limits.
dgr_slidertype pressureRow;
// Does for dgr_pressure_proc what dgr_values.busy does for the main dialog.
int16_t pressureBusy;

// A unit property of 0 marks a row without a unit, such as a damper position, which is shown as
// stored. The last argument of unit_trans selects the direction: 0 towards the shown unit, 1 back.
float shownOf(const dgr_slidertype* row, float si)
{
    return row->unitproperty != 0 ? unit_trans(row->unitproperty, si, 0) : si;
}

float siOf(const dgr_slidertype* row, float shown)
{
    return row->unitproperty != 0 ? unit_trans(row->unitproperty, shown, 1) : shown;
}

// A reversed row has its minimum above its maximum. Clamping has to go through lowOf and highOf,
// since std::clamp requires ordered bounds.
float lowOf(const dgr_slidertype* row)
{
    return std::fmin(row->minimum, row->maximum);
}

float highOf(const dgr_slidertype* row)
{
    return std::fmax(row->minimum, row->maximum);
}

// Scroll bars count whole steps of the last shown decimal: with one decimal, 12.34 becomes
// floor(123.4 + 0.5) = 123.
int scaled(const dgr_slidertype* row, float shown)
{
    return static_cast<int>(std::floor(std::pow(10.0, row->decimals) * shown + 0.5));
}

// Scroll positions of a row: sorted ends, a reversed row counted from the other end.
void scrollRange(const dgr_slidertype* row, int* lo, int* hi)
{
    const int a = scaled(row, shownOf(row, row->minimum));
    const int b = scaled(row, shownOf(row, row->maximum));
    *lo = std::min(a, b);
    *hi = std::max(a, b);
}

// Mirrors a reversed row so that its minimum sits at the start of the bar. With a minimum of 90
// and a maximum of 0, the value 90 gets position 0 + 90 - 90 = 0.
int scrollOf(const dgr_slidertype* row, float si)
{
    int lo, hi;
    scrollRange(row, &lo, &hi);
    const int p = scaled(row, shownOf(row, si));
    return row->reversed ? lo + hi - p : p;
}

float shownFromScroll(const dgr_slidertype* row, int p)
{
    int lo, hi;
    scrollRange(row, &lo, &hi);
    // Mirroring with the same sum undoes scrollOf, so both must keep using scrollRange.
    if (row->reversed)
        p = lo + hi - p;
    return static_cast<float>(p / std::pow(10.0, row->decimals));
}

bool warns(const dgr_slidertype* row)
{
    return row->warnthreshold > 0 && row->value > row->warnthreshold;
}

void destroyTooltips(void)
{
    for (dgr_slidertype* row : {&dgr_values.airflow, &dgr_values.velocity, &dgr_values.pressure,
                                &dgr_values.position, &dgr_values.adjustment}) {
        if (row->tooltip != nullptr) {
            DestroyWindow(row->tooltip);
            row->tooltip = nullptr;
        }
    }
}

void clearState(void)
{
    // The windows go first, because the memset wipes the only handles to them.
    destroyTooltips();
    std::memset(&dgr_values, 0, sizeof dgr_values);
}

// Template 1 of a product with has-adjustment shows the adjustment in the
// position row's controls.
bool adjustmentInPositionRow(void)
{
    return dgr_values.dialog == 1 && dgr_state.hasadjustment;
}

const wchar_t* text(int32_t number, const char* fallback, wchar_t* buffer, int32_t size)
{
    return qlg_copy_wsz_def(buffer, number, size, fallback);
}

// Compares the first three characters of the product code, not the family field of the state.
bool isFamily(const char* a, const char* b)
{
    return std::strncmp(dgr_state.code, a, 3) == 0 || std::strncmp(dgr_state.code, b, 3) == 0;
}

bool staticDiagram(void)
{
    // Total pressure is stored as 1 or -1, so only 0 may be tested for.
    return dgr_state.pressurekind == 0;
}

bool adjustmentCurves(void)
{
    return dgr_state.adjustmentcurves != 0;
}

// The pressure the product gives at the airflow and position, in the row's kind.
float pressureAt(float airflow, float position)
{
    // The curves are evaluated in total pressure; the static value is derived from it at the same
    // airflow.
    const float total = qpca_dptot_damperpos(&dgr_state.flowdata, airflow, position);
    return staticDiagram() ? qpca_dptot_to_dpst(&dgr_state.flowdata, airflow, total) : total;
}

int16_t positionFor(float airflow, float pressure, float* position)
{
    return staticDiagram() ? qpca_damper_pos_pst(&dgr_state.flowdata, airflow, pressure, position)
                           : qpca_damper_pos_ptot(&dgr_state.flowdata, airflow, pressure, position);
}

// Replaces flow data, limits and curve model in dgr_state by those of the given position. The
// position is cut to a whole number, so 45.7 loads 45. Code that probes other positions has to
// come back to the row's own one afterwards.
bool reloadAt(float position)
{
    dgr_set_param_b(static_cast<int16_t>(position));
    return dgr_load_product() == DGR_OK;
}

void renewAirflowRange(void)
{
    dgr_slider_set_range(&dgr_values.airflow, dgr_state.qvmin, dgr_state.qvmax);
}

void setVelocityFromAirflow(HWND dialog)
{
    dgr_slidertype& v = dgr_values.velocity;
    if (!v.active || dgr_state.outletarea < 1e-8f)
        return;
    // The factor 1000 fits l/s over m² to m/s: an airflow of 100 through an area of 0.02 gives 100
    // / 20 = 5. Areas near 0 were turned away above, before the division.
    const float area = dgr_state.outletarea * 1000;
    dgr_slider_set_range(&v, dgr_values.airflow.minimum / area, dgr_values.airflow.maximum / area);
    v.value = std::clamp(dgr_values.airflow.value / area, lowOf(&v), highOf(&v));
    dgr_slider_show(dialog, &v, DGR_SHOW_ALL);
}

// The row a coupled position works on: the adjustment row with two dampers.
dgr_slidertype& positionRow(void)
{
    return dgr_state.twodampers && dgr_values.adjustment.active ? dgr_values.adjustment : dgr_values.position;
}

void airflowChanged(HWND dialog)
{
    // The position comes first, as a raised lower limit can move it and the pressure is then
    // calculated from the moved value.
    dgr_limit_position(dialog);
    if (dgr_values.pressure.active)
        dgr_pressure_from_position(dialog, 0);
    setVelocityFromAirflow(dialog);
    dgr_slider_show(dialog, &dgr_values.position, DGR_SHOW_ALL);
}

void positionChanged(HWND dialog)
{
    // In these cases the changed row feeds a product parameter, so the product has to be loaded
    // again; otherwise the pressure can be recalculated directly.
    if (dgr_state.twodampers || adjustmentInPositionRow())
        dgr_after_position_change(dialog);
    else if (dgr_values.pressure.active)
        dgr_pressure_from_position(dialog, 1);
}

void pressureChanged(HWND dialog)
{
    dgr_position_from_pressure(dialog);
}

// Does the work of airflowChanged without going through it, since that would write the velocity
// row again, including the edit the user is typing in.
void velocityChanged(HWND dialog)
{
    dgr_slidertype& q = dgr_values.airflow;
    const float airflow = dgr_values.velocity.value * dgr_state.outletarea * 1000;
    q.value = std::clamp(airflow, lowOf(&q), highOf(&q));
    dgr_slider_show(dialog, &q, DGR_SHOW_ALL);
    if (dgr_values.pressureceiling > 0.5f)
        dgr_limit_position(dialog);
    if (dgr_values.pressure.active)
        dgr_pressure_from_position(dialog, 0);
}

// The row behind an edit or a scroll bar, and the coupling that follows it.
struct RowOfControl {
    dgr_slidertype* row;
    void (*coupled)(HWND);
};

// Rows and couplings are matched by index, so the two arrays must keep the same order. Inactive
// rows are passed over because their control numbers are still 0.
RowOfControl rowOf(int id, bool edit)
{
    dgr_slidertype* rows[] = {&dgr_values.airflow, &dgr_values.position, &dgr_values.adjustment,
                              &dgr_values.pressure, &dgr_values.velocity};
    void (*couplings[])(HWND) = {airflowChanged, positionChanged, dgr_after_position_change, pressureChanged,
                                 velocityChanged};
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        if (rows[i]->active && (edit ? rows[i]->edit : rows[i]->scroll) == id)
            return {rows[i], couplings[i]};
    }
    return {nullptr, nullptr};
}

// The new scroll position of a scroll message; -1 for one that moves nothing.
int scrollTarget(HWND bar, const dgr_slidertype* row, WPARAM wparam)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(bar, SB_CTL, &info);
    // Arrow and page clicks move by the same step. The result may lie outside the bar's range; the
    // caller deals with that.
    const int step = dgr_slider_page(row);
    switch (LOWORD(wparam)) {
    case SB_LINELEFT:
    case SB_PAGELEFT:
        return info.nPos - step;
    case SB_LINERIGHT:
    case SB_PAGERIGHT:
        return info.nPos + step;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // The tracking position is read from SCROLLINFO because the message itself carries only 16
        // bits of it.
        return info.nTrackPos;
    default:
        return -1;
    }
}

// Both dialogs open alike: the title and Cancel in the language, centred at
// the cursor, every active row shown whole, the focus on OK.
void openDialog(HWND dialog, std::initializer_list<dgr_slidertype*> rows)
{
    qlg_setdlgname_wsz(dialog, 20002);
    qlg_setdlgitemname_wsz(dialog, IDCANCEL, 2002);
    gwwnd_center_at_cursor(dialog);
    for (dgr_slidertype* row : rows) {
        if (row->active)
            dgr_slider_show(dialog, row, DGR_SHOW_ALL);
    }
    gwdlg_set_focus(dialog, IDOK);
}

// The row's range in its shown unit as its minimum and maximum labels show
// it.
void shownRange(const dgr_slidertype* row, float* lo, float* hi)
{
    const double scale = std::pow(10.0, row->decimals);
    // Rounds the limits as the labels do, so that a number copied from a label is not refused:
    // with one decimal a maximum of 12.34 is shown, and accepted, as 12.3.
    const auto labelled = [scale](float shown) {
        return static_cast<float>(std::floor(shown * scale + 0.5) / scale);
    };
    const float a = labelled(shownOf(row, row->minimum));
    const float b = labelled(shownOf(row, row->maximum));
    *lo = std::fmin(a, b);
    *hi = std::fmax(a, b);
}

// True when the row's edit holds the number the row took, as the row shows
// it: what OK writes is what the user sees. A text that is no number, or
// that the row's range cut (the slider follows typing only to its ends),
// is told with the row's name and range, and the edit takes the focus.
bool editReads(HWND dialog, const dgr_slidertype* row)
{
    // A row whose edit does not exist in the chosen template has nothing to check.
    if (!row->active || GetDlgItem(dialog, row->edit) == nullptr)
        return true;
    const double scale = std::pow(10.0, row->decimals);
    double typed = 0;
    // Both numbers are compared in steps of the last shown decimal: with one decimal, a typed
    // 12.34 and a row value of 12.3 both give 123 and agree.
    if (gwdlg_get_double(dialog, row->edit, &typed, -DBL_MAX, DBL_MAX, 0) == 0 &&
        std::floor(typed * scale + 0.5) == std::floor(shownOf(row, row->value) * scale + 0.5))
        return true;
    float lo = 0, hi = 0;
    shownRange(row, &lo, &hi);
    char name[sizeof row->name / sizeof row->name[0] + 2] = "";
    // Two bytes are held back so that the colon still fits behind the name.
    WideCharToMultiByte(CP_ACP, 0, row->name, -1, name, sizeof name - 2, nullptr, nullptr);
    std::strcat(name, ":");
    float within = 0;
    // The number read here is dropped; the call is made for its message and its result. It takes
    // limits in the model's unit, so the rounded labels are converted back.
    if (row->unitproperty != 0)
        return unit_get_edit_named(dialog, row->edit, name, row->unitproperty, &within, siOf(row, lo),
                                   siOf(row, hi)) == 0;
    return gwdlg_get_float_named(dialog, row->edit, name, &within, lo, hi) == 0;
}

// OK ends the dialog only when every row's edit reads; Cancel always.
bool endsDialog(HWND dialog, int id, std::initializer_list<const dgr_slidertype*> rows)
{
    if (id != IDOK && id != IDCANCEL)
        return false;
    if (id == IDOK) {
        for (const dgr_slidertype* row : rows) {
            // Returning true marks the message as handled while the dialog stays open for a
            // correction.
            if (!editReads(dialog, row))
                return true;
        }
    }
    EndDialog(dialog, id);
    return true;
}

} // namespace dgr_values_detail

// The row must have been zeroed before: tooltip handle and warning fields are not set here, and a
// leftover handle would be taken for a live window.
void dgr_slider_init(dgr_slidertype* row, const int16_t ids[5], const wchar_t* name, float minimum, float maximum,
                     float value, int16_t decimals, int32_t unitproperty)
{
    row->active = 1;
    row->minlabel = ids[0];
    row->maxlabel = ids[1];
    row->namelabel = ids[2];
    row->edit = ids[3];
    row->scroll = ids[4];
    std::wcsncpy(row->name, name, 199);
    // wcsncpy leaves a name of 199 or more characters without a terminator.
    row->name[199] = L'\0';
    // Decided here once. dgr_slider_set_range does not renew it, so a later range has to run in
    // the same direction.
    row->reversed = minimum > maximum;
    row->minimum = minimum;
    row->maximum = maximum;
    row->decimals = decimals;
    row->unitproperty = unitproperty;
    row->value = std::clamp(value, dgr_values_detail::lowOf(row), dgr_values_detail::highOf(row));
}

int dgr_slider_page(const dgr_slidertype* row)
{
    int lo, hi;
    dgr_values_detail::scrollRange(row, &lo, &hi);
    const int span = hi - lo;
    // The step grows with the range: 50 to 400 without decimals spans 350 and moves by 10, while 0
    // to 90 with one decimal spans 900 and moves by 10, which is 1.0 shown.
    return span > 1000 ? 100 : span > 100 ? 10 : 1;
}

void dgr_slider_show(HWND dialog, dgr_slidertype* row, int parts)
{
    using namespace dgr_values_detail;
    if (!row->active)
        return;
    wchar_t buf[400];
    if (parts & DGR_SHOW_RANGE) {
        std::swprintf(buf, 64, L"%0.*f", row->decimals, shownOf(row, row->minimum));
        gwdlg_set_textw(dialog, row->minlabel, buf);
        std::swprintf(buf, 64, L"%0.*f", row->decimals, shownOf(row, row->maximum));
        gwdlg_set_textw(dialog, row->maxlabel, buf);
        // New limits move the ends of the bar, so the bar is always set along with the labels.
        parts |= DGR_SHOW_SCROLL;
    }
    if (parts & DGR_SHOW_NAME) {
        wchar_t unit[64] = L"";
        if (row->unitproperty != 0)
            unit_get_label_wsz(row->unitproperty, unit, 64);
        std::swprintf(buf, 400, L"%ls= %0.*f %ls", row->name, row->decimals, shownOf(row, row->value), unit);
        const bool warning = warns(row);
        if (warning) {
            std::wcsncat(buf, L" ", 2);
            std::wcsncat(buf, row->warncaption, 80);
        }
        gwdlg_set_textw(dialog, row->namelabel, buf);
        if (row->warnthreshold > 0) {
            // Created at the first showing, when the label exists, and kept for later ones. Only
            // its text changes then; an empty text keeps the tip from appearing while the value is
            // within the limit.
            if (row->tooltip == nullptr) {
                row->tooltip = qa_create_control_tooltip_window();
                if (row->tooltip != nullptr)
                    qa_attach_control_to_tooltip_window(row->tooltip, dialog, row->namelabel, row->warntext);
            }
            if (row->tooltip != nullptr) {
                TOOLINFOW info{};
                info.cbSize = sizeof info;
                info.hwnd = dialog;
                info.uFlags = TTF_IDISHWND;
                info.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(dialog, row->namelabel));
                info.lpszText = warning ? row->warntext : const_cast<wchar_t*>(L"");
                SendMessageW(row->tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
            }
        }
        // The repaint makes Windows ask for the label's colour again, which is how it turns red or
        // back.
        InvalidateRect(GetDlgItem(dialog, row->namelabel), nullptr, TRUE);
    }
    // dgr_values_proc leaves this part out for the row being typed in; rewriting the edit would
    // disturb the text after each key.
    if (parts & DGR_SHOW_EDIT)
        gwdlg_set_float(dialog, row->edit, shownOf(row, row->value), 0, row->decimals);
    if (parts & DGR_SHOW_SCROLL) {
        HWND bar = GetDlgItem(dialog, row->scroll);
        if (bar != nullptr) {
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_ALL;
            scrollRange(row, &info.nMin, &info.nMax);
            info.nPage = 1;
            info.nPos = scrollOf(row, row->value);
            info.nTrackPos = info.nPos;
            info.nMax += 1; // the page of 1 takes one step of the range
            SetScrollInfo(bar, SB_CTL, &info, TRUE);
        }
    }
}

void dgr_slider_set(HWND dialog, dgr_slidertype* row, float shown, int parts)
{
    using namespace dgr_values_detail;
    // The conversion comes before the clamp because the limits are in the model's unit. A number
    // beyond the range ends up on the nearer limit.
    row->value = std::clamp(siOf(row, shown), lowOf(row), highOf(row));
    dgr_slider_show(dialog, row, parts);
}

// Nothing is redrawn here; the caller shows the row once value and range are both final.
void dgr_slider_set_range(dgr_slidertype* row, float minimum, float maximum)
{
    using namespace dgr_values_detail;
    row->minimum = minimum;
    row->maximum = maximum;
    row->value = std::clamp(row->value, lowOf(row), highOf(row));
}

// Sets the pressure limits for the current airflow. With adjustment curves each position has its
// own flow data, so only the pressures reachable at both ends of the position row are allowed: 20
// to 180 at one end and 35 to 240 at the other give 35 to 180.
void dgr_pressure_range(void)
{
    using namespace dgr_values_detail;
    dgr_slidertype& p = dgr_values.pressure;
    const float q = dgr_values.airflow.value;
    // Reads the flow data anew at each call, so its result depends on which position was loaded
    // last.
    auto range = [q](float* lo, float* hi) {
        *lo = *hi = 0;
        if (staticDiagram())
            qpca_minmaxdpst(&dgr_state.flowdata, q, lo, hi);
        else
            qpca_minmaxdptot(&dgr_state.flowdata, q, lo, hi);
    };
    float lo, hi;
    if (adjustmentCurves() && dgr_state.hasadjustment) {
        const dgr_slidertype& pos = dgr_values.position;
        float lo1 = 0, hi1 = 0, lo2 = 0, hi2 = 0;
        if (reloadAt(lowOf(&pos)))
            range(&lo1, &hi1);
        if (reloadAt(highOf(&pos)))
            range(&lo2, &hi2);
        lo = std::fmax(lo1, lo2);
        hi = std::fmin(hi1, hi2);
        // The probes above left an end position loaded; this brings back the one the row shows.
        reloadAt(pos.value);
    } else {
        range(&lo, &hi);
    }
    // A ceiling of 0 means none, and it can only lower the upper limit.
    if (dgr_values.pressureceiling > 0.5f)
        hi = std::fmin(hi, dgr_values.pressureceiling);
    dgr_slider_set_range(&p, lo, hi);
}

// Recalculates the pressure row from airflow and position. renewairflow matters only with
// adjustment curves, where the reload may have changed the airflow limits; callers that have
// already renewed them pass 0.
void dgr_pressure_from_position(HWND dialog, int renewairflow)
{
    using namespace dgr_values_detail;
    const dgr_slidertype& pos = positionRow();
    if (adjustmentCurves()) {
        // Reloads by the position row even when positionRow gives the adjustment row, since $B
        // belongs to the former.
        if (!reloadAt(dgr_values.position.value))
            return;
        if (renewairflow) {
            renewAirflowRange();
            dgr_slider_show(dialog, &dgr_values.airflow, DGR_SHOW_ALL);
        }
    }
    if (!dgr_values.pressure.active)
        return;
    const float p = pressureAt(dgr_values.airflow.value, pos.value);
    dgr_pressure_range();
    dgr_slidertype& row = dgr_values.pressure;
    // The clamp has to follow dgr_pressure_range, or it would use the limits of the previous
    // airflow or position.
    row.value = std::clamp(p, lowOf(&row), highOf(&row));
    dgr_slider_show(dialog, &row, DGR_SHOW_ALL);
}

void dgr_position_from_pressure(HWND dialog)
{
    using namespace dgr_values_detail;
    const float q = dgr_values.airflow.value;
    const float wanted = dgr_values.pressure.value;
    dgr_slidertype& pos = positionRow();
    if (adjustmentCurves() && dgr_state.hasadjustment) {
        // Each position has its own curves, so the position is searched by halving the range over
        // whole numbers. Pressure is taken to fall as the position rises: between 0 and 90 the
        // first try is 45, and if more pressure is wanted the next is 22.
        float lo = lowOf(&pos), hi = highOf(&pos), m = hi;
        // The round count ends the search where the bounds stop moving: between 44 and 45 the
        // middle is 44 again, so lo would stay at 44 for ever.
        for (int rounds = static_cast<int>(hi - lo) + 1; rounds > 0 && hi - lo >= 1; --rounds) {
            m = std::floor((lo + hi) / 2);
            if (!reloadAt(m)) {
                // When a position cannot be loaded, the search gives up and takes the upper end of
                // the row.
                m = highOf(&pos);
                break;
            }
            const float p = pressureAt(q, m);
            // A hit within 0.5 is close enough and saves further reloads.
            if (std::fabs(p - wanted) <= 0.5f)
                break;
            if (wanted > p)
                hi = m;
            else
                lo = m;
        }
        pos.value = std::clamp(m, lowOf(&pos), highOf(&pos));
    } else {
        float found = 0;
        const int16_t code = positionFor(q, wanted, &found);
        // Pressures beyond the closed or open end still give a usable position, clamped to the
        // row's limit below. Any other code leaves the row unchanged.
        if (code != QPCA_DAMPER_FOUND && code != QPCA_DAMPER_ABOVE_CLOSED && code != QPCA_DAMPER_BELOW_OPEN)
            return;
        pos.value = std::clamp(found, lowOf(&pos), highOf(&pos));
    }
    dgr_slider_show(dialog, &pos, DGR_SHOW_ALL);
}

// Raises the lower limit of the position so that the pressure stays under the ceiling at the
// current airflow. Without a ceiling it does nothing.
void dgr_limit_position(HWND dialog)
{
    using namespace dgr_values_detail;
    dgr_slidertype& pos = dgr_values.position;
    if (!pos.active || dgr_values.pressureceiling < 0.5f)
        return;
    float found = 0;
    const int16_t code = positionFor(dgr_values.airflow.value, dgr_values.pressureceiling, &found);
    if (code != QPCA_DAMPER_FOUND && code != QPCA_DAMPER_ABOVE_CLOSED && code != QPCA_DAMPER_BELOW_OPEN)
        return;
    // Starts from the product's own minimum and not from the row's present one, so the limit can
    // go down again: with a minimum of 0, a found 22.5 gives 22.5, and a later 10 gives 10.
    const float minimum = std::fmax(found, dgr_values.positionminimum);
    pos.minimum = minimum;
    if (pos.value < minimum)
        pos.value = minimum;
    dgr_slider_show(dialog, &pos, DGR_SHOW_ALL);
}

void dgr_after_position_change(HWND dialog)
{
    using namespace dgr_values_detail;
    // Two dampers mark the adjustment parameter as set too, but their $A is
    // the inner damper of the position row: asked first.
    if (adjustmentInPositionRow() || dgr_state.twodampers)
        dgr_set_param_a(dgr_values.position.value);
    else if (dgr_state.hasadjustment || dgr_state.adjustmentparamset)
        dgr_set_param_a(dgr_values.adjustment.value);
    // With the adjustment in the position row, that row's value is not a $B and must not be
    // written as one.
    if (adjustmentCurves() && !adjustmentInPositionRow())
        dgr_set_param_b(static_cast<int16_t>(dgr_values.position.value));
    // Loads with the parameters just written. If that fails, the rows keep their previous ranges
    // and values.
    if (dgr_load_product() != DGR_OK)
        return;
    renewAirflowRange();
    dgr_slider_show(dialog, &dgr_values.airflow, DGR_SHOW_ALL);
    dgr_pressure_from_position(dialog, 0);
}

// Prepares all rows for the loaded product; dgr_state must hold its data and operating point.
// Templates 1 and 3 go without a pressure row, as does 6, while 2, 4, 5 and 7 have one. Template 4
// also carries an adjustment row; 5, 6 and 7 are chosen only for family QEW on an airflow axis.
void dgr_values_setup(void)
{
    using namespace dgr_values_detail;
    clearState();
    dgr_valuesstatetype& v = dgr_values;
    const bool qew = std::strcmp(dgr_state.family, "QEW") == 0;
    // Only this family gets a pressure ceiling; for the others it stays 0, which switches
    // dgr_limit_position off.
    if (qew)
        v.pressureceiling = dgr_state.dpmax;
    const bool velocity = qew && !dgr_state.velocityaxis;
    wchar_t name[200];

    // Airflow.
    const bool over = dgr_state.velocityaxis != 0;
    // On a velocity axis this row itself holds the velocity, with one decimal and its own unit, so
    // no separate velocity row is made.
    dgr_slider_init(&v.airflow, kAirflowIds, over ? text(20008, "v", name, 200) : text(20004, "qv", name, 200),
                    dgr_state.qvmin, dgr_state.qvmax, dgr_state.airflow,
                    static_cast<int16_t>(over ? 1 : unit_get_ndes(kUnitAirflow)), over ? kUnitVelocity : kUnitAirflow);
    const qpca_extravaluestype& extra = dgr_state.flowdata.extra;
    if (extra.value0 > 0.5f && extra.value3 != 0) {
        // The added 0.49 keeps the warning away from values that round to the recommended one:
        // with 100 recommended, 100.4 is still silent and 100.5 warns.
        v.airflow.warnthreshold = extra.value0 + 0.49f;
        text(20030, "Warning", v.airflow.warncaption, 80);
        text(20032, "Airflow is over recommended filter airflow", v.airflow.warntext, 200);
    }

    const int16_t type = dgr_state.curvetype;
    const bool positioned = type != DPDATA_REFERENCE && type != DPDATA_REFERENCE_SIZED;
    if (!positioned) {
        if (dgr_state.hasadjustment) {
            v.dialog = 1;
            dgr_slider_init(&v.position, kPositionIds, text(20016, "Aq pos", name, 200), dgr_state.adjustmentrange[0],
                            dgr_state.adjustmentrange[1], dgr_state.adjustment, 1, 0);
        } else {
            v.dialog = velocity ? 6 : 3;
        }
    } else {
        // Kept apart from the raised minimum below, because dgr_limit_position goes back to it at
        // every change of airflow.
        v.positionminimum = dgr_state.damperrange[0];
        float minimum = dgr_state.damperrange[0];
        if (v.pressureceiling > 0.5f) {
            float found = 0;
            const int16_t code = positionFor(dgr_state.airflow, v.pressureceiling, &found);
            // Only an exact find raises the starting minimum; at the other codes the product's own
            // limit stands.
            if (code == QPCA_DAMPER_FOUND && found > minimum)
                minimum = found;
        }
        const float maximum = dgr_state.damperrange[1];
        const int16_t decimals = adjustmentCurves() ? 0 : 1;
        if (dgr_state.hasadjustment) {
            v.dialog = 4;
            dgr_slider_init(&v.adjustment, kAdjustmentIds, text(20016, "Aq pos", name, 200),
                            dgr_state.adjustmentrange[0], dgr_state.adjustmentrange[1], dgr_state.adjustment, 1, 0);
            dgr_slider_init(&v.position, kPositionIds,
                            adjustmentCurves() ? text(20006, "a", name, 200) : text(20018, "Damper pos", name, 200),
                            minimum, maximum, dgr_state.damper, decimals, 0);
        } else if (dgr_state.adjustmentparamset) {
            v.dialog = 4;
            const bool zek = isFamily("ZEK", "WEN");
            const bool muq = isFamily("MUQ", "MIZ");
            dgr_slider_init(&v.adjustment, kAdjustmentIds,
                            zek   ? text(20013, "Airflow adjustment", name, 200)
                            : muq ? text(20015, "No of chambers in use", name, 200)
                                  : text(20014, "Opening", name, 200),
                            dgr_state.adjustmentrange[0], dgr_state.adjustmentrange[1], dgr_state.adjustment,
                            qpca_adj_ndes(dgr_state.code), 0);
            dgr_slider_init(&v.position, kPositionIds,
                            zek   ? text(20017, "ZAV adjustment", name, 200)
                            : muq ? text(20019, "Max airflow preset", name, 200)
                                  : text(20018, "Damper pos", name, 200),
                            minimum, maximum, dgr_state.damper, qpca_damper_ndes(dgr_state.code), 0);
        } else if (dpdata.nrows < 2) {
            v.dialog = velocity ? 7 : 1;
            // For this curve type the position row carries a pressure, so it takes the pressure
            // unit; dgr_values_dialog writes it back to both damper and pressure.
            if (type == DPDATA_RANGE) {
                dgr_slider_init(&v.position, kPositionIds,
                                staticDiagram() ? text(20012, "dpst", name, 200) : text(20010, "dptot", name, 200),
                                minimum, maximum, dgr_state.pressure,
                                static_cast<int16_t>(unit_get_ndes(kUnitPressure)), kUnitPressure);
            } else {
                dgr_slider_init(&v.position, kPositionIds, text(20006, "a", name, 200), minimum, maximum,
                                dgr_state.damper, decimals, 0);
            }
        } else {
            v.dialog = velocity ? 5 : 2;
            dgr_slider_init(&v.position, kPositionIds, text(20006, "a", name, 200), minimum, maximum,
                            dgr_state.damper, decimals, 0);
        }
        if (v.dialog == 2 || v.dialog == 4 || v.dialog == 5 || v.dialog == 7) {
            // dgr_state.pressure is static, so a total-pressure row needs it converted at the
            // current airflow.
            const float p = staticDiagram() ? dgr_state.pressure
                                            : qpca_dpst_to_dptot(&dgr_state.flowdata, dgr_state.airflow,
                                                                 dgr_state.pressure);
            // The wide limits of 0 to 1e8 only keep the starting value from being cut;
            // dgr_pressure_range sets the real ones straight after.
            dgr_slider_init(&v.pressure, kPressureIds,
                            staticDiagram() ? text(20012, "dpst", name, 200) : text(20010, "dptot", name, 200), 0,
                            1e8f, p, static_cast<int16_t>(unit_get_ndes(kUnitPressure)), kUnitPressure);
            dgr_pressure_range();
        }
    }
    if (velocity && dgr_state.outletarea > 1e-8f) {
        const float area = dgr_state.outletarea * 1000;
        dgr_slider_init(&v.velocity, kVelocityIds, text(20008, "v", name, 200), dgr_state.qvmin / area,
                        dgr_state.qvmax / area, dgr_state.airflow / area, 1, kUnitVelocity);
    }
}

// Runs the dialog and copies the rows to dgr_state on OK. Any other answer, including a dialog
// that did not open, gives DGR_FAILED and copies no row.
int16_t dgr_values_dialog(void)
{
    using namespace dgr_values_detail;
    dgr_values_setup();
    const INT_PTR answer = gwdlg_modalw(dgr_state.parent, dgr_values.dialog, dgr_values_proc);
    destroyTooltips();
    if (answer != IDOK)
        return DGR_FAILED;
    const dgr_valuesstatetype& v = dgr_values;
    dgr_state.airflow = v.airflow.value;
    dgr_state.airflowset = 1;
    // The adjustment case is asked first: there the position row is active too, but its value is
    // no damper position.
    if (adjustmentInPositionRow()) {
        dgr_state.adjustment = v.position.value;
    } else if (v.position.active) {
        dgr_state.damper = v.position.value;
        dgr_state.damperset = 1;
        if (dgr_state.curvetype == DPDATA_RANGE) {
            dgr_state.pressure = v.position.value;
            dgr_state.pressureset = 1;
        }
    }
    if (v.adjustment.active)
        dgr_state.adjustment = v.adjustment.value;
    if (v.pressure.active) {
        // The reverse of the conversion in dgr_values_setup, made at the airflow the user chose
        // and not at the one the dialog began with.
        dgr_state.pressure = staticDiagram() ? v.pressure.value
                                             : qpca_dptot_to_dpst(&dgr_state.flowdata, v.airflow.value,
                                                                  v.pressure.value);
        dgr_state.pressureset = 1;
    }
    return DGR_OK;
}

INT_PTR CALLBACK dgr_values_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    using namespace dgr_values_detail;
    // Setting an edit sends EN_CHANGE back at once. Without this guard every value written by a
    // coupling would start that row's own coupling in turn.
    if (dgr_values.busy)
        return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        dgr_values.busy = 1;
        openDialog(dialog, {&dgr_values.airflow, &dgr_values.velocity, &dgr_values.pressure, &dgr_values.position,
                            &dgr_values.adjustment});
        dgr_values.busy = 0;
        // FALSE tells Windows to leave the focus alone, which openDialog has already put on OK.
        return FALSE;
    case WM_COMMAND: {
        const int id = LOWORD(wparam);
        if (endsDialog(dialog, id,
                       {&dgr_values.airflow, &dgr_values.velocity, &dgr_values.pressure, &dgr_values.position,
                        &dgr_values.adjustment}))
            return TRUE;
        if (HIWORD(wparam) != EN_CHANGE)
            return FALSE;
        const RowOfControl target = rowOf(id, true);
        float typed = 0;
        // The wide limits let a number outside the row's range through, so the slider can follow
        // it to its end; editReads objects to it at OK. Text that is no number changes nothing.
        if (target.row == nullptr || gwdlg_get_float(dialog, id, &typed, -1e8f, 1e8f, 0) != 0)
            return FALSE;
        dgr_values.busy = 1;
        dgr_slider_set(dialog, target.row, typed, DGR_SHOW_NAME | DGR_SHOW_SCROLL);
        target.coupled(dialog);
        dgr_values.busy = 0;
        return TRUE;
    }
    case WM_HSCROLL:
    case WM_VSCROLL: {
        const RowOfControl target = rowOf(GetDlgCtrlID(reinterpret_cast<HWND>(lparam)), false);
        if (target.row == nullptr)
            return FALSE;
        const int p = scrollTarget(reinterpret_cast<HWND>(lparam), target.row, wparam);
        // -1 is also a real position for a row that reaches below 0, so it counts as no movement
        // only when the thumb is not being dragged.
        if (p == -1 && LOWORD(wparam) != SB_THUMBTRACK)
            return FALSE;
        dgr_values.busy = 1;
        dgr_slider_set(dialog, target.row, shownFromScroll(target.row, p),
                       DGR_SHOW_NAME | DGR_SHOW_EDIT | DGR_SHOW_SCROLL);
        target.coupled(dialog);
        dgr_values.busy = 0;
        return TRUE;
    }
    case WM_CTLCOLORSTATIC: {
        const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lparam));
        for (const dgr_slidertype* row : {&dgr_values.airflow, &dgr_values.velocity, &dgr_values.pressure,
                                          &dgr_values.position, &dgr_values.adjustment}) {
            if (row->active && row->namelabel == id && warns(row)) {
                HDC dc = reinterpret_cast<HDC>(wparam);
                SetTextColor(dc, RGB(255, 0, 0));
                SetBkMode(dc, TRANSPARENT);
                // A dialog procedure returns the brush for this message directly; the dialog's
                // face colour keeps the red label's background unchanged.
                return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
            }
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}

// Asks for one pressure between 60 and 200, total or static by the diagram's kind. Template 10 has
// this single row, and no product is reloaded.
int16_t dgr_pressure_dialog(void)
{
    using namespace dgr_values_detail;
    std::memset(&pressureRow, 0, sizeof pressureRow);
    pressureBusy = 0;
    const bool total = !staticDiagram();
    wchar_t name[200];
    const int16_t ids[5] = {202, 203, 200, 150, 100};
    dgr_slider_init(&pressureRow, ids, total ? text(20010, "dptot", name, 200) : text(20012, "dpst", name, 200), 60,
                    200, total ? dgr_state.totalpressure : dgr_state.pressure,
                    static_cast<int16_t>(unit_get_ndes(kUnitPressure)), kUnitPressure);
    if (gwdlg_modalw(dgr_state.parent, 10, dgr_pressure_proc) != IDOK)
        return DGR_FAILED;
    if (total) {
        dgr_state.totalpressure = pressureRow.value;
        dgr_state.totalpressureset = 1;
        // Only one of the two pressures may be marked as given, so setting one withdraws the
        // other.
        dgr_state.pressureset = 0;
    } else {
        dgr_state.pressure = pressureRow.value;
        dgr_state.pressureset = 1;
        dgr_state.totalpressureset = 0;
    }
    return DGR_OK;
}

INT_PTR CALLBACK dgr_pressure_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    using namespace dgr_values_detail;
    dgr_slidertype& row = pressureRow;
    if (pressureBusy)
        return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        openDialog(dialog, {&row});
        return FALSE;
    case WM_COMMAND: {
        const int id = LOWORD(wparam);
        if (endsDialog(dialog, id, {&row}))
            return TRUE;
        float typed = 0;
        // Unlike the main dialog, a number outside the limits is ignored while typing and the row
        // keeps its last value; the difference is then reported at OK.
        if (id != row.edit || HIWORD(wparam) != EN_CHANGE ||
            gwdlg_get_float(dialog, id, &typed, shownOf(&row, row.minimum), shownOf(&row, row.maximum), 0) != 0)
            return FALSE;
        pressureBusy = 1;
        dgr_slider_set(dialog, &row, typed, DGR_SHOW_NAME | DGR_SHOW_SCROLL);
        pressureBusy = 0;
        return TRUE;
    }
    case WM_HSCROLL:
    case WM_VSCROLL: {
        if (GetDlgCtrlID(reinterpret_cast<HWND>(lparam)) != row.scroll)
            return FALSE;
        const int p = scrollTarget(reinterpret_cast<HWND>(lparam), &row, wparam);
        // The range begins well above 0, so 0 and below can be refused together with the -1 for no
        // movement.
        if (p <= 0)
            return FALSE;
        // A step may carry the value one step past either limit.
        pressureBusy = 1;
        row.value = siOf(&row, shownFromScroll(&row, p));
        dgr_slider_show(dialog, &row, DGR_SHOW_NAME | DGR_SHOW_EDIT | DGR_SHOW_SCROLL);
        pressureBusy = 0;
        return TRUE;
    }
    default:
        return FALSE;
    }
}
