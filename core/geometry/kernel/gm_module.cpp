// The kernel's process-wide record: defaults, tolerances and the warning channel.
#include "geometry/kernel/gm_module.h"

#include <windows.h>

#include <cmath>

namespace {

// Keeps the one record of tolerances, defaults and warning settings that the kernel reads, and
// fills it when the library is loaded. The setters write straight into it, and a change of the
// basic tolerances is followed by recomputing the values derived from them. Warnings go through
// the callback in the record or through a box function kept beside it, which a reset of the record
// therefore leaves in place.
gm_module_state g_state{};

void showPlatformBox(const char* text, const char* caption)
{
    MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

gm_warning_box_fnc g_box = showPlatformBox;

void deriveTolerances(gm_module_state& s)
{
    s.pointTolSq = s.pointTol * s.pointTol;
    s.lineTolSq = s.lineTol * s.lineTol;
    s.fourthTolSq = s.fourthTol * s.fourthTol;
    s.angleTolCos = std::cos(s.angleTol);
    s.planeParallelCos = std::cos(GM_PI_2 - s.angleTol);
}

// The library initialises the kernel as it is loaded.
struct ModuleStartup {
    ModuleStartup() { Gm::initSarnelModule(); }
} g_startup;

} // namespace

gm_module_state* gm_module_state_ptr(void)
{
    return &g_state;
}

void Gm::initSarnelModule()
{
    gm_module_state& s = g_state;
    // Clears the whole record first, so whatever is not set below, such as the origin and the
    // callback, is zero or null.
    s = gm_module_state{};
    s.unitX = {1, 0, 0};
    s.unitY = {0, 1, 0};
    s.unitZ = {0, 0, 1};
    s.minusX = {-1, 0, 0};
    s.minusY = {0, -1, 0};
    s.minusZ = {0, 0, -1};
    s.hiddenResolution = 16;
    s.hiddenStepAngle = GM_2PI / 16;
    s.pointTol = 1e-5;
    s.angleTol = 0.0017453292519943279; // 0.1 degree
    s.lineTol = 5e-5;
    s.fourthTol = 1e-5;
    deriveTolerances(s);
    s.hiddenPen = 98;
    s.hiddenValues[0] = 1.0;
    s.hiddenValues[1] = 1.0;
    // Looking down along -Z with Y up: the eye system is the world itself.
    gm_eyeinfo& eye = s.defaultEye;
    // The other components of direction and up are already 0 from the clearing above.
    eye.direction[2] = -1;
    eye.up[1] = 1;
    gm_cs_identity(&eye.system);
}

double gm_equpoint_tolerance(void)
{
    return g_state.pointTol;
}

double gm_equangle_tolerance_rad(void)
{
    return g_state.angleTol;
}

void gm_tolerances_get(gm_tolerances* out)
{
    *out = gm_tolerances{};
    out->point = g_state.pointTol;
    out->angleRad = g_state.angleTol;
    out->line = g_state.lineTol;
    out->fourth = g_state.fourthTol;
}

void gm_tolerances_set(const gm_tolerances* in)
{
    g_state.pointTol = in->point;
    g_state.angleTol = in->angleRad;
    g_state.lineTol = in->line;
    g_state.fourthTol = in->fourth;
    deriveTolerances(g_state);
}

void gm_warningmode_set(uint16_t mode)
{
    g_state.warningMode = mode;
}

gm_warning_callback gm_set_warning_callback_fnc(gm_warning_callback fnc)
{
    g_state.warningCallback = fnc;
    return fnc;
}

void gm_warning(const char* text)
{
    if (g_state.warningCallback) {
        g_state.warningCallback(text);
    } else if (g_state.warningMode != 0) {
        g_box(text, "Sarnel");
    }
}

gm_warning_box_fnc gm_warning_set_box_fnc(gm_warning_box_fnc fnc)
{
    gm_warning_box_fnc previous = g_box;
    // Null puts the platform box back, so the call through g_box in gm_warning needs no test.
    g_box = fnc ? fnc : showPlatformBox;
    return previous;
}

void gm_edgepic_hide_get_default_options(gm_hide_options* out)
{
    out->hiddenLinetype = g_state.hiddenPen;
    out->resolution = g_state.hiddenResolution;
    out->tolerance1 = g_state.hiddenValues[0];
    out->tolerance2 = g_state.hiddenValues[1];
}

void gm_edgepic_hide_set_default_options(const gm_hide_options* in)
{
    const gm_hide_options o = *in; // packed: read the fields through an aligned copy
    g_state.hiddenPen = o.hiddenLinetype;
    g_state.hiddenValues[0] = o.tolerance1;
    g_state.hiddenValues[1] = o.tolerance2;
    // Step angle and resolution change together or not at all: 48 gives 7.5 degrees, while 20
    // leaves both as they were, though the pen and the tolerances above are already taken.
    switch (o.resolution) {
    case 16:
    case 24:
    case 32:
    case 48:
    case 64:
        g_state.hiddenResolution = o.resolution;
        g_state.hiddenStepAngle = GM_2PI / o.resolution;
        break;
    default:
        break;
    }
}
