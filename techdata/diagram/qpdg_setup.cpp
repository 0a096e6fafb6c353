// The diagram's state and set-up: initialisation, the data of a product,
// units, pressure mode and the scale made from them.
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <cmath>

#include "acoustics/qpca_endref.h"
#include "database/velda_access.h"
#include "diagram/qpdg.h"
#include "diagram/qpdg_finder.h"
#include "diagram/qpdg_state.h"
#include "records/qpdf_records.h"

namespace {

// A shown unit: the factor turns l/s or Pa into it, the title names it on the axis. 100 l/s times
// 3.6 is shown as 360 m3/h.
struct Unit {
    float factor;
    const char* title;
};
// The position in the table is the unit number that qpdg_set_xunit takes, so the order must stay.
// The first entry also titles the airflow axis of copied data.
const Unit kXUnits[] = {{1.0f, "qv [l/s]"}, {3600.0f, "qv [l/h]"}, {0.001f, "qv [m3/s]"},
                        {3.6f, "qv [m3/h]"}, {2.118644f, "qv [cfm]"}, {1.0f, "qv [dm3/s]"}};
const Unit kYUnits[] = {{1.0f, "[Pa]"}, {0.001f, "[kPa]"}, {0.0040146308f, "[\"WC]"}};
const char kVelocityTitle[] = "v [m/s]";

// The one state that all functions here share, so there is one diagram at a time.
QpdgState gState;

void releaseScale(QpdgState& s)
{
    qpdg_scale_release(s.scale);
    // Set to null so that drawing and resizing see that there is no scale, and a second release
    // does nothing.
    s.scale = nullptr;
}

// Label decimals and field width for a range: a decimal for each power of
// ten below 1 that the minimum does not exceed, a character for each power
// of ten from 10 on that the maximum exceeds.
void labelFormat(double min, double max, int16_t* width, int16_t* decimals)
{
    // A range from 0.05 to 3000 gives 2 decimals and 3 powers of ten, so a width of 3 + 2 + 3 = 8.
    // The limits lie just below the powers so that a rounded 1 or 10 still counts as such.
    int d = 0;
    for (double limit = 0.9999; d < 8 && min <= limit; limit /= 10)
        ++d;
    int w = 3 + d;
    int powers = 0;
    for (double limit = 9.9999; powers < 10 && max > limit; limit *= 10)
        ++powers;
    *width = static_cast<int16_t>(w + powers);
    *decimals = static_cast<int16_t>(d);
}

bool usable(const qpca_flowdatatype& flow)
{
    const qpca_ductdatatype duct = flow.duct;
    // Logarithmic axes need minima above 0 and maxima above the minima; NaN fails these tests as
    // well.
    return flow.nduct > 0 && duct.qvmin > 0 && duct.dpmin > 0 && duct.qvmin < duct.qvmax && duct.dpmin < duct.dpmax;
}

// Cuts the text to chars characters and ends it with a zero, so the field must hold chars + 1.
// Null gives an empty text.
void copyText(char* field, size_t chars, const char* text)
{
    const size_t n = text ? strnlen(text, chars) : 0;
    if (n)
        memcpy(field, text, n);
    field[n] = 0;
}

void clear(QpdgState& s)
{
    // Everything the state owns is freed before it is overwritten, as its handles and pointers
    // would be lost otherwise. The family is set up again last, because the assignment resets it
    // too.
    qpdg_destroy_drawing_tools();
    qpfm_release(&s.family);
    releaseScale(s);
    gState = QpdgState{};
    qpfm_init(&s.family);
}

} // namespace

QpdgState& qpdg_state()
{
    return gState;
}

// For these connection types the x values are velocities, which is why no airflow unit applies to
// them.
bool qpdg_velocity_axis(const qpca_flowdatatype& flow)
{
    const int16_t type = flow.conntype;
    return type == 11 || type == 22;
}

double qpdg_xfactor(const QpdgState& s)
{
    // Chosen units count only for data from a record; copied data is drawn as it is.
    return s.source == QpdgSource::Record && !qpdg_velocity_axis(s.flow) ? s.xfactor : 1.0;
}

double qpdg_yfactor(const QpdgState& s)
{
    return s.source == QpdgSource::Record ? s.yfactor : 1.0;
}

double qpdg_drawn_pressure(const QpdgState& s, double qv, double dp)
{
    // With total pressures chosen, or for a class other than the two below, the pressure is drawn
    // unchanged.
    if (!s.staticpressure)
        return dp;
    const bool supply = strcmp(s.flow.classid, "MEZ") == 0;
    if (!supply && strcmp(s.flow.classid, "QUN") != 0)
        return dp;
    double v = qv;
    // Without a duct qv is already taken as a velocity; otherwise it is divided by the connection
    // area, which must not be practically 0.
    if (!s.flow.noduct) {
        const float area = s.flow.connarea;
        if (area < 1e-9f)
            return dp;
        v = qv / 1000.0 / area;
    }
    // A velocity of 5 gives 0.6 · 25 = 15, so a dp of 50 becomes 35 for MEZ and 65 for QUN.
    const double dynamic = 0.6 * v * v;
    return supply ? dp - dynamic : dp + dynamic;
}

int16_t qpdg_setup_scale()
{
    QpdgState& s = gState;
    releaseScale(s);
    // Set before the first check, so that each early return leaves the diagram marked as not
    // drawable; it is cleared only at the end.
    s.failed = true;
    if (s.source == QpdgSource::None || !usable(s.flow))
        return -1;
    const qpca_ductdatatype duct = s.flow.duct;
    const bool velocity = qpdg_velocity_axis(s.flow);
    char ytitle[QPDG_TITLE_SIZE];
    const char* xtitle;
    double xf = 1, yf = 1;
    int16_t xwidth, xdecimals, ywidth, ydecimals;
    // Copied data has fixed titles and label fields; data from a record follows the chosen units,
    // pressure mode and range.
    if (s.source == QpdgSource::Copied) {
        xtitle = velocity ? kVelocityTitle : kXUnits[0].title;
        strcpy(ytitle, "dpt [Pa]");
        xwidth = 5;
        ywidth = 3;
        xdecimals = velocity ? 1 : 0;
        ydecimals = 0;
    } else {
        xf = velocity ? 1.0 : s.xfactor;
        yf = s.yfactor;
        xtitle = velocity ? kVelocityTitle : kXUnits[s.xunit].title;
        snprintf(ytitle, sizeof ytitle, "%s%s", s.staticpressure ? "dpst " : "dpt ", kYUnits[s.yunit].title);
        labelFormat(duct.qvmin * xf, duct.qvmax * xf, &xwidth, &xdecimals);
        labelFormat(duct.dpmin * yf, duct.dpmax * yf, &ywidth, &ydecimals);
    }
    // The ranges are converted here, so the scale works in shown units and drawing has to divide
    // its limits by the same factors. Both axes are logarithmic and need no step.
    s.scale = qpdg_scale_create(true, true, static_cast<float>(duct.qvmin * xf), static_cast<float>(duct.dpmin * yf),
                                static_cast<float>(duct.qvmax * xf), static_cast<float>(duct.dpmax * yf), 0, 0,
                                xwidth, xdecimals, ywidth, ydecimals, xtitle, ytitle, s.code);
    if (!s.scale)
        return -1;
    // A new scale has the default area; this applies the one last set by qpdg_resize.
    qpdg_scale_layout(s.scale, s.areaLeft, s.areaTop, s.areaRight, s.areaBottom);
    s.failed = false;
    return 0;
}

int16_t qpdg_init(HINSTANCE instance, int16_t handle, const qb_record* record, int32_t listid, float qv, float dp)
{
    QpdgState& s = gState;
    // Comes before anything is stored, since it resets the whole state, units and area included.
    clear(s);
    qpdg_register_class(instance);
    s.qb = handle;
    s.listid = listid;
    s.opqv = qv;
    s.opdp = dp;
    if (!record)
        return 0;
    char classid[8] = {};
    if (qbgetID(handle, record, classid, nullptr) == 0)
        copyText(s.recclass, 3, classid);
    // With a list id other than 0 the product data is not loaded here, and the result is 0.
    return listid == 0 ? qpdg_initdiagramdata(record) : 0;
}

int16_t qpdg_init_empty(HINSTANCE instance, int16_t handle)
{
    qpdg_init(instance, handle, nullptr, 0, 0, 0);
    return 0;
}

int16_t qpdg_show_flowdata(const char* code, const qpca_flowdatatype* flowdata, QpdgSource source)
{
    QpdgState& s = gState;
    releaseScale(s);
    s.source = source;
    copyText(s.code, QPDG_CODE_CHARS, code);
    // Null gives zeroed flow data, which qpdg_setup_scale refuses with -1, so the earlier
    // product's diagram disappears.
    s.flow = flowdata ? *flowdata : qpca_flowdatatype{};
    return qpdg_setup_scale();
}

int16_t qpdg_initdiagramdata(const qb_record* record)
{
    char classid[8] = {};
    char code[QPDG_CODE_CHARS + 1] = {};
    if (!record || qbgetID(gState.qb, record, classid, nullptr) != 0 ||
        qpdf_copyproductcode(gState.qb, record, code, sizeof code) < 0)
        return qpdg_show_flowdata("", nullptr, QpdgSource::Record);
    qpca_flowdatatype flow;
    // When nothing is found, flow is zero-filled and skips this step; the call below then reports
    // -1.
    if (qpdg_find_flowdata(gState.qb, classid, code, &flow) == 0)
        qpca_check_end_reflection(&flow);
    return qpdg_show_flowdata(code, &flow, QpdgSource::Record);
}

int16_t qpdg_initdiagramdata_qpd(const char* code, const qpca_flowdatatype* flowdata)
{
    return qpdg_show_flowdata(code, flowdata, QpdgSource::Copied);
}

void qpdg_set_operation_point(float qv, float dp)
{
    // Kept in the unit of the flow data and converted only when drawn, so the scale need not be
    // made again.
    gState.opqv = qv;
    gState.opdp = dp;
}

void qpdg_set_xunit(int16_t unit)
{
    if (unit < 0 || unit >= static_cast<int16_t>(std::size(kXUnits)))
        return;
    gState.xunit = unit;
    gState.xfactor = kXUnits[unit].factor;
    // The scale holds its limits, title and label format in the shown unit, so a new unit needs a
    // new scale.
    if (gState.source == QpdgSource::Record)
        qpdg_setup_scale();
}

void qpdg_set_yunit(int16_t unit)
{
    if (unit < 0 || unit >= static_cast<int16_t>(std::size(kYUnits)))
        return;
    gState.yunit = unit;
    gState.yfactor = kYUnits[unit].factor;
    if (gState.source == QpdgSource::Record)
        qpdg_setup_scale();
}

int16_t qpdg_set_dptype(int16_t type)
{
    // 1 chooses static pressures, any other value total ones. The y title depends on it, so the
    // scale is made again.
    gState.staticpressure = type == 1;
    if (gState.source == QpdgSource::Record)
        qpdg_setup_scale();
    return gState.staticpressure ? 1 : 0;
}

void qpdg_set_qb(int16_t handle)
{
    gState.qb = handle;
}

void qpdg_set_LpA_label(const char* text)
{
    copyText(gState.lpalabel, QPDG_LABEL_CHARS, text);
}

void qpdg_setcurveresolution(int16_t resolution)
{
    // Rounds an odd number towards 0 to an even one: 5 becomes 4.
    gState.resolution = static_cast<int16_t>(resolution - resolution % 2);
}

void qpdg_resize(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    QpdgState& s = gState;
    // The layout is tried first, so a refused area leaves the stored one as it was. Without a
    // scale the area is only stored, for qpdg_setup_scale to use.
    if (s.scale && !qpdg_scale_layout(s.scale, left, top, right, bottom))
        return;
    s.areaLeft = left;
    s.areaTop = top;
    s.areaRight = right;
    s.areaBottom = bottom;
    // Width and height set the sizes of pens, font and circles; tools already made keep theirs
    // until they are created again.
    s.width = right - left;
    s.height = bottom - top;
}

void qpdg_resize_default(void)
{
    qpdg_resize(0, 0, QPDG_AREA, QPDG_AREA);
}

void qpdg_release(void)
{
    qpfm_release(&gState.family);
    releaseScale(gState);
    // Keeps qpdg_draw_diagram from drawing until a scale is set up again. The drawing tools are
    // not freed here but by qpdg_destroy_drawing_tools.
    gState.failed = true;
}

qpfmtype* qpdg_family(void)
{
    // The family stays owned by the state: qpdg_init and qpdg_release free its contents, so
    // callers must not.
    return &gState.family;
}
