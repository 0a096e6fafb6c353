// The model engine's flat interface for other modules: reading and releasing models, parameters,
// display settings, model data and the warning mode.
//
// Every function is exported by its plain name with the C calling convention, as the database's
// and the drawing control's are. Each function that takes a handle checks it first (not null, first
// word QM_MODEL_MARK) and otherwise returns its failure value at once; outputs marked "cleared
// first" are cleared before that check. Results: 0 success, -1 bad handle, index or argument, -2 out
// of memory, -3 unknown name or unreadable model, -4 model file newer than the engine.
#pragma once

#include <windows.h>

#include <cstdint>

#include "base/kestrum_api.h"

struct pyrrin_datatype;
typedef pyrrin_datatype* qm_handle;
struct gm_model;

#pragma pack(push, 1)
// A material as the interface hands it out; the texture bytes stay the model's.
struct qm_material_out {
    uint16_t id;
    uint32_t texture_number;
    wchar_t name[41];
    uint8_t red, green, blue;
    uint16_t shininess;
    uint16_t transparency;
    float scale_u;
    float scale_v;
    uint16_t mapping;
    const uint8_t* texture;
    uint32_t texture_len;
};
// A lamp.
struct qm_lamp_out {
    uint16_t kind;
    float position[3];
    float colors[3][3];
    float value;
    float angle;
};
// A pen with its line colour.
struct qm_pen_out {
    wchar_t name[41];
    int16_t width;
    uint32_t style;
    uint8_t red, green, blue;
};
#pragma pack(pop)
#if !defined(_WIN64)
static_assert(sizeof(qm_material_out) == 113, "material out record is 113 bytes");
static_assert(sizeof(qm_lamp_out) == 58, "lamp out record is 58 bytes");
static_assert(sizeof(qm_pen_out) == 91, "pen out record is 91 bytes");
#endif

// --- reading and releasing ---
// A new model read from a file; null with *error -1 (cannot open), -2 (no memory), -3 (no header,
// no model file, or sub-models nested too deep: qm_limits.h), -4 (newer version). The 8-bit path
// is converted with the ANSI code page.
KESTRUM_CAPI qm_handle qm_read(HWND owner, const char* path, int16_t* error);
KESTRUM_CAPI qm_handle qm_readw(HWND owner, const wchar_t* path, int16_t* error);
// The same from the bytes of a model file, with the same codes for the same bytes; the bytes stay
// the caller's.
KESTRUM_CAPI qm_handle qm_read_streambuf(HWND owner, const void* bytes, int32_t length, int16_t* error);
// The bytes of a model file in a new buffer (freed with qm_release_streambuf), or null.
KESTRUM_CAPI void* qm_read_to_streambuf(HWND owner, const char* path, int32_t* length);
KESTRUM_CAPI void* qm_read_to_streambufw(HWND owner, const wchar_t* path, int32_t* length);
KESTRUM_CAPI void qm_release_streambuf(void* buffer);
// Frees the model; a bad handle is ignored.
KESTRUM_CAPI void qm_release(qm_handle h);

// --- parameters (setting never recalculates) ---
KESTRUM_CAPI int qm_set_param_value(qm_handle h, const char* name, double value);
KESTRUM_CAPI int qm_set_param_value_at(qm_handle h, int index, double value);
KESTRUM_CAPI int qm_set_param_valuesz(qm_handle h, const char* name, const char* text);
KESTRUM_CAPI int qm_get_nparam(qm_handle h);
// name: 11 bytes.
KESTRUM_CAPI int qm_get_param_name_at(qm_handle h, int index, char* name);
// desc: 40 wide characters / 40 bytes.
KESTRUM_CAPI int qm_get_param_descw_at(qm_handle h, int index, wchar_t* desc);
KESTRUM_CAPI int qm_get_param_desc_at(qm_handle h, int index, char* desc);
// Parameters, then public variables; value cleared first. -1 unknown name or symbol.
KESTRUM_CAPI int qm_get_param_value(qm_handle h, const char* name, double* value);
KESTRUM_CAPI int qm_get_param_value_at(qm_handle h, int index, double* value);
// text: 11 bytes.
KESTRUM_CAPI int qm_get_param_valuesz(qm_handle h, const char* name, char* text);
KESTRUM_CAPI int qm_get_param_valuesz_at(qm_handle h, int index, char* text);
// Range of a numeric parameter without value list; all four cleared first, -1 otherwise.
KESTRUM_CAPI int qm_get_param_value_range(qm_handle h, const char* name, double* min, double* max, double* step,
                                          double* def);
KESTRUM_CAPI int qm_get_npublic_variables(qm_handle h);
// name: 11 bytes; desc: 41 wide characters.
KESTRUM_CAPI int qm_get_public_variable_at(qm_handle h, int index, char* name, wchar_t* desc, double* value);
KESTRUM_CAPI int qm_set_parameter_max_printout_decimal_count(qm_handle h, int16_t count);

// --- recalculation ---
// Recalculates variables, pens and elements and places the elements: 0, -1, -3 on any failure,
// among them a curve of more points than qm_limits.h allows (the values reached so far stay).
KESTRUM_CAPI int qm_update(qm_handle h);
// Every parameter back to its default, then qm_update.
KESTRUM_CAPI int qm_set_params_default(qm_handle h);
// Parameters 0 to n-1 take the values (symbol parameters keep theirs), then qm_update; -1 when n
// exceeds the parameter count (and, for the 16-bit form, 40).
KESTRUM_CAPI int qm_set_params_f(qm_handle h, const float* values, int n);
KESTRUM_CAPI int qm_set_params_h(qm_handle h, const int16_t* values, int n);
// Parameter index to its next / previous allowed value, then qm_update; -1 for a bad index or
// when there is none.
KESTRUM_CAPI int qm_stepnext_param_at(qm_handle h, int index);
KESTRUM_CAPI int qm_stepprev_param_at(qm_handle h, int index);

// --- pictures ---
// Appends the picture of the calculated model to the caller's node model: 0, -1, or -3 with
// nothing appended when the picture passes a bound of qm_limits.h.
KESTRUM_CAPI int qm_create_pic(qm_handle h, gm_model* out);
// The same, numbering the textures of the model and its loaded sub-models from firstTexture + 1
// and the bitmap elements from firstBitmap + 1 when those are above 0.
KESTRUM_CAPI int qm_create_pic_ex(qm_handle h, gm_model* out, int32_t firstTexture, int32_t firstBitmap);

// --- display settings ---
KESTRUM_CAPI uint16_t qm_get_suppported_detail_modes(qm_handle h);
// 0, 1 when the other mode was taken, -1 for bad values.
KESTRUM_CAPI int qm_set_detail_mode(qm_handle h, uint16_t mode, uint16_t submodeA, uint16_t submodeB);
KESTRUM_CAPI int qm_get_detail_mode(qm_handle h, uint16_t* mode, uint16_t* submodeA, uint16_t* submodeB);
// mask cleared first.
KESTRUM_CAPI int qm_get_viewmodes(qm_handle h, uint16_t* mask);
KESTRUM_CAPI int16_t qm_get_hiddenline_mode(qm_handle h);
KESTRUM_CAPI int qm_set_solid_resolution(qm_handle h, uint16_t resolution);
KESTRUM_CAPI int qm_set_material_mode(qm_handle h, uint16_t mode);
KESTRUM_CAPI int qm_get_default_viewpoint(qm_handle h, double* x, double* y, double* z);
KESTRUM_CAPI int qm_set_default_viewpoint(qm_handle h, double x, double y, double z);
// Bad handle: -1000, -1000, 1000, 1000 and -1.
KESTRUM_CAPI int qm_get_plan_limits(qm_handle h, double* xmin, double* ymin, double* xmax, double* ymax);
KESTRUM_CAPI int qm_set_dimtext_mode(qm_handle h, uint16_t mode);
KESTRUM_CAPI int qm_set_dimtext_color(qm_handle h, uint8_t red, uint8_t green, uint8_t blue);
KESTRUM_CAPI int qm_set_dimtext_sidepen(qm_handle h, uint16_t pen);
KESTRUM_CAPI int qm_set_dimtxt_nominal_height(qm_handle h, float height);
KESTRUM_CAPI int qm_set_dimarrow_nominal_length(qm_handle h, float length);
KESTRUM_CAPI int qm_set_rendered_dimtxt_max_decimal_count(qm_handle h, uint16_t count);
// 0.0 for a bad handle; the last two are scaled by the model's dimension scale.
KESTRUM_CAPI float qm_get_dimtxt_nominal_height(qm_handle h);
KESTRUM_CAPI float qm_get_dimarrow_nominal_length(qm_handle h);
KESTRUM_CAPI float qm_get_dimtxt_height(qm_handle h);
KESTRUM_CAPI float qm_get_dimarrow_length(qm_handle h);
KESTRUM_CAPI int qm_set_connectionpoint_pen(qm_handle h, uint16_t pen);

// --- model data ---
// name: 80 bytes, always terminated in the last one; the wide form copies at most
// min(size, 81) - 1 characters.
KESTRUM_CAPI int qm_get_model_name(qm_handle h, char* name);
KESTRUM_CAPI int qm_get_model_namew(qm_handle h, wchar_t* name, int size);
KESTRUM_CAPI int qm_get_model_desc(qm_handle h, char* desc);
KESTRUM_CAPI int qm_get_model_descw(qm_handle h, wchar_t* desc, int size);
KESTRUM_CAPI int qm_material_count(qm_handle h);
// out zeroed first.
KESTRUM_CAPI int qm_material_at(qm_handle h, int index, qm_material_out* out);
// By material id; -1 when no material has it.
KESTRUM_CAPI int qm_material_set_color(qm_handle h, uint16_t id, uint8_t red, uint8_t green, uint8_t blue);
KESTRUM_CAPI int qm_material_set_shininess(qm_handle h, uint16_t id, uint16_t value);
KESTRUM_CAPI int qm_material_set_transparency(qm_handle h, uint16_t id, uint16_t value);
KESTRUM_CAPI int qm_lamp_count(qm_handle h);
// out zeroed first.
KESTRUM_CAPI int qm_lamp_at(qm_handle h, int index, qm_lamp_out* out);
// Only with at least one lamp; else zeros and -1. rgb cleared first.
KESTRUM_CAPI int qm_get_global_ambient_light(qm_handle h, float* rgb);
KESTRUM_CAPI int qm_pen_count(qm_handle h);
// Pens 0 to 14, and 95, 98, 97 (slots 15, 16, 22); out zeroed first.
KESTRUM_CAPI int qm_pen_at(qm_handle h, int pen, qm_pen_out* out);

// --- warning mode (message boxes titled "Pyrrin" when not 0) ---
KESTRUM_CAPI int16_t qm_set_warningmode(int16_t mode);
KESTRUM_CAPI int16_t qm_get_warningmode(void);

// The engine's face for the library's start-up.
class KESTRUM_API Qm {
public:
    static void setWarningMode(int16_t mode);
};
