// The process's one diagram: what the operations of the diagram window share.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "diagram/qpdg_scale.h"
#include "families/qpfm.h"
#include "records/qpca_flowdata.h"
#include "tavqtd_api.h"

enum { QPDG_CODE_CHARS = 49, QPDG_LABEL_CHARS = 31 };

// How the axes were set up: from a technical record in the chosen units,
// or from flow data a caller handed over, in l/s (or m/s) and Pa.
enum class QpdgSource { None, Record, Copied };

// Pens and the font of one drawing.
struct QpdgTools {
    HPEN red = nullptr, black = nullptr, grey = nullptr, blue = nullptr;
    HFONT font = nullptr;
};

struct QpdgState {
    int16_t qb = -1;       // technical database
    char recclass[4] = {}; // class of the record the diagram was made with
    int32_t listid = 0;    // the host's list box of family members
    qpfmtype family{};
    qpca_flowdatatype flow{};
    char code[QPDG_CODE_CHARS + 1] = {};
    qpdg_scaletype* scale = nullptr; // none while no data is shown
    bool failed = false;             // suppresses painting
    QpdgSource source = QpdgSource::None;
    float opqv = 0, opdp = 0;        // operating point, l/s and Pa
    int16_t xunit = 0, yunit = 0;
    float xfactor = 1, yfactor = 1;
    bool staticpressure = false;
    int32_t width = QPDG_AREA, height = QPDG_AREA; // drawing size, logical units
    int32_t areaLeft = 0, areaTop = 0, areaRight = QPDG_AREA, areaBottom = QPDG_AREA;
    int16_t resolution = 2;
    char lpalabel[QPDG_LABEL_CHARS + 1] = {};
    QpdgTools tools;
};

// The diagram.
TAVQTD_INTERNAL QpdgState& qpdg_state();
// Shows a product's flow data, in the units chosen (from a record) or in l/s
// and Pa (copied): 0, or -1 when they are not usable.
TAVQTD_INTERNAL int16_t qpdg_show_flowdata(const char* code, const qpca_flowdatatype* flowdata, QpdgSource source);
// Sets the scale up again from the held flow data (after a change of units
// or pressure mode): 0, or -1 with painting suppressed.
int16_t qpdg_setup_scale();
// 1 when the flow data are drawn against face velocity.
bool qpdg_velocity_axis(const qpca_flowdatatype& flow);
// The pressure drawn for a pressure at an airflow (l/s; for velocity
// diagrams the velocity): the static-pressure correction of MEZ and QUN data
// in static-pressure mode, else the pressure itself.
TAVQTD_INTERNAL double qpdg_drawn_pressure(const QpdgState& s, double qv, double dp);
// Factors from l/s (or m/s) and Pa to the units of the axes.
double qpdg_xfactor(const QpdgState& s);
double qpdg_yfactor(const QpdgState& s);
// Draws the sound-level marks or iso-level lines.
void qpdg_draw_sound(QpdgState& s, HDC dc);
// Writes a level label in red at a logical point: "%0.0f", with the label
// text after the first label drawn since first was set true.
void qpdg_level_label(QpdgState& s, HDC dc, int x, int y, UINT align, double level, bool* first);
// Registers the window class once for the instance (null: this library).
void qpdg_register_class(HINSTANCE instance);
