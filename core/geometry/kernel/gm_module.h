// The geometry kernel's process-wide state: tolerances, constant directions, defaults and warnings.
#pragma once

#include <cstddef>
#include <cstdint>

#include "geometry/kernel/gm_cs.h"

// The kernel's eye: view direction, up vector and the eye's coordinate system.
struct gm_eyeinfo {
    double direction[3]; // unit direction in which the viewer looks
    double up[3];        // unit up vector, perpendicular to the direction
    gm_cs system;        // origin 0, Y = up, Z = -direction, X = Y x Z
};
static_assert(sizeof(gm_eyeinfo) == 22 * sizeof(double), "the eye is 22 doubles");

// Tolerances exchanged with callers; the last four doubles are reserved and read back as 0.
struct gm_tolerances {
    double point;   // two points closer than this are one point
    double angleRad; // two directions closer than this are parallel
    double line;    // distance tolerance of line and contour tests
    double fourth;  // margin of the hidden-line bounding boxes
    double reserved[4];
};
static_assert(sizeof(gm_tolerances) == 64, "eight doubles");

typedef void (*gm_warning_callback)(const char* text);

// The record that every kernel function reads; see Gm::initSarnelModule for its defaults.
struct gm_module_state {
    uint16_t warningMode; // non-zero: warnings without a callback go to a message box
    gm_point origin;
    gm_point unitX, unitY, unitZ;
    gm_point minusX, minusY, minusZ;
    uint16_t hiddenResolution; // segments per circle of hidden-line removal
    double hiddenStepAngle;    // 2 pi / hiddenResolution
    double pointTol;
    double pointTolSq;
    double angleTol;          // radians
    double angleTolCos;       // cos(angleTol)
    double planeParallelCos;  // cos(pi/2 - angleTol): below it a line is parallel to a plane
    double lineTol;
    double lineTolSq;
    double fourthTol;
    double fourthTolSq;
    uint16_t hiddenPen;
    double hiddenValues[2];
    gm_eyeinfo defaultEye;
    gm_warning_callback warningCallback;
};

// The kernel's record; the kernel functions read it at each call. Valid for the life of the process.
KESTRUM_CAPI gm_module_state* gm_module_state_ptr(void);

namespace Gm {
// Resets the whole record to its defaults: tolerances 1e-5, 0.1 degree, 5e-5, 1e-5,
// warnings off and no callback. The library calls it when it is loaded.
KESTRUM_API void initSarnelModule();
} // namespace Gm

KESTRUM_CAPI double gm_equpoint_tolerance(void);
KESTRUM_CAPI double gm_equangle_tolerance_rad(void);
// Zeroes all eight doubles of out, then fills the four tolerances.
KESTRUM_CAPI void gm_tolerances_get(gm_tolerances* out);
// Takes the first four doubles unchecked and recomputes the derived values.
KESTRUM_CAPI void gm_tolerances_set(const gm_tolerances* in);
KESTRUM_CAPI void gm_warningmode_set(uint16_t mode);
// Registers the warning callback (null removes it); returns the value given.
KESTRUM_CAPI gm_warning_callback gm_set_warning_callback_fnc(gm_warning_callback fnc);
// Reports a problem: to the callback when one is registered, else to a message box
// captioned "Sarnel" while the warning mode is on, else nowhere.
KESTRUM_CAPI void gm_warning(const char* text);

// Hidden-line options, passed by address; packed.
#pragma pack(push, 1)
struct gm_hide_options {
    uint16_t hiddenLinetype; // pen of hidden pieces; 99 removes them
    uint16_t resolution;     // points per full circle: 16, 24, 32, 48 or 64
    double tolerance1;       // gap cut from a visible piece where a hidden one begins
    double tolerance2;       // shortest piece kept
};
#pragma pack(pop)
static_assert(sizeof(gm_hide_options) == 20, "two 16-bit values and two doubles, packed");
static_assert(offsetof(gm_hide_options, resolution) == 2 && offsetof(gm_hide_options, tolerance1) == 4 &&
                  offsetof(gm_hide_options, tolerance2) == 12,
              "packed: linetype, resolution, two tolerances");

// Copies the module's default hidden-line options into out.
KESTRUM_CAPI void gm_edgepic_hide_get_default_options(gm_hide_options* out);
// Takes the linetype and both tolerances as the module's defaults; the resolution (and with it the
// arc step 2 pi / resolution) only when it is 16, 24, 32, 48 or 64, else the previous one stays.
KESTRUM_CAPI void gm_edgepic_hide_set_default_options(const gm_hide_options* in);

// Shows the warning box; replaceable so that tests never wait on a window.
typedef void (*gm_warning_box_fnc)(const char* text, const char* caption);
// Installs the function that shows the box (null: the platform's message box); returns the previous one.
KESTRUM_CAPI gm_warning_box_fnc gm_warning_set_box_fnc(gm_warning_box_fnc fnc);
