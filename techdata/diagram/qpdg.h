// The product diagram window (class "QPDDGR"): the pressure-drop diagram of
// one product size from its flow data, airflow (or face velocity) against
// pressure drop on logarithmic axes, with the product's curve or damper
// lines, sound-level marks or iso-level lines, and the operating point. The
// library keeps one diagram per process.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "database/velda_records.h"
#include "families/qpfm.h"
#include "records/qpca_flowdata.h"
#include "tavqtd_api.h"

// Clears the diagram, registers the window class for the instance (null:
// this library), initialises the family list and stores the arguments, with
// unit factors 1, the drawing size 10,000 x 10,000 and curve resolution 2.
// With a record it notes the record's class and, when no list-box id is
// given, reads the record's diagram data. 0, or the result of that reading.
TAVQTD_CAPI int16_t qpdg_init(HINSTANCE instance, int16_t handle, const qb_record* record, int32_t listid,
                              float qv, float dp);
// The same without record, list and operating point; 0.
TAVQTD_CAPI int16_t qpdg_init_empty(HINSTANCE instance, int16_t handle);
// Reads the diagram data of a technical record: the flow data of its class
// and product code from the flow-data finder, with total pressures and the
// end reflection removed. 0, or -1 when there are none or they are not
// usable (the window then shows only its background).
TAVQTD_CAPI int16_t qpdg_initdiagramdata(const qb_record* record);
// Sets the diagram up from a copy of flow data the caller holds, with the
// axes in l/s (or m/s) and Pa: 0, or -1 when the data are not usable.
TAVQTD_CAPI int16_t qpdg_initdiagramdata_qpd(const char* code, const qpca_flowdatatype* flowdata);
// Reads the family member chosen in the host's list box and its diagram
// data: the negative result of the list or family look-up, 0 when its
// record is missing, else the result of reading the data.
TAVQTD_CAPI int16_t qpdg_update_from_list(HWND dialog);
// Draws the whole diagram into the context (nothing without data).
TAVQTD_CAPI void qpdg_draw_diagram(HDC dc);
// Window procedure of the class "QPDDGR".
TAVQTD_CAPI LRESULT CALLBACK qpdg_diagram_proc(HWND wnd, UINT message, WPARAM wp, LPARAM lp);
// Make and delete the pens and the font for the current drawing size.
TAVQTD_CAPI void qpdg_create_drawing_tools(void);
TAVQTD_CAPI void qpdg_destroy_drawing_tools(void);
// Lays the diagram out for an area of logical units and takes its width and
// height as the drawing size.
TAVQTD_CAPI void qpdg_resize(int32_t left, int32_t top, int32_t right, int32_t bottom);
// The area 0, 0, 10,000, 10,000.
TAVQTD_CAPI void qpdg_resize_default(void);
// The operating point: airflow l/s, pressure Pa.
TAVQTD_CAPI void qpdg_set_operation_point(float qv, float dp);
// Axis units: x 0 l/s, 1 l/h, 2 m3/s, 3 m3/h, 4 cfm, 5 dm3/s; y 0 Pa, 1 kPa,
// 2 inches of water. Other units are ignored.
TAVQTD_CAPI void qpdg_set_xunit(int16_t unit);
TAVQTD_CAPI void qpdg_set_yunit(int16_t unit);
// 1 draws static pressures, anything else total pressures; the mode set.
TAVQTD_CAPI int16_t qpdg_set_dptype(int16_t type);
// The technical database the diagram reads.
TAVQTD_CAPI void qpdg_set_qb(int16_t handle);
// Text after the first sound-level label (cut to 31 characters).
TAVQTD_CAPI void qpdg_set_LpA_label(const char* text);
// Curve resolution, stored as the even number next to it towards zero.
TAVQTD_CAPI void qpdg_setcurveresolution(int16_t resolution);
// Releases the family list and the scale.
TAVQTD_CAPI void qpdg_release(void);

// The diagram's family list, for the host that fills it.
TAVQTD_INTERNAL qpfmtype* qpdg_family(void);
