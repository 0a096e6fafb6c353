// Formula parameter sets, binding formulas to them and evaluating formulas.
#pragma once

#include <cstddef>

#include "formula/qfnc.h"

enum qfncparam_kind : uint8_t { QFNC_KIND_NUMBER = 0, QFNC_KIND_SYMBOL = 1 };

#pragma pack(push, 1)
// One parameter: an upper-case name, its kind, whether it has a value, and the
// value (a double in the first 8 bytes, or a text of at most 10 bytes).
struct qfncparam_type {
    char name[11];
    uint8_t kind;      // qfncparam_kind
    uint8_t hasValue;  // 1 with a value, 0 without
    unsigned char value[11];
};
#pragma pack(pop)
static_assert(sizeof(qfncparam_type) == 24, "parameter entries are 24 bytes");
static_assert(offsetof(qfncparam_type, kind) == 11 && offsetof(qfncparam_type, value) == 13,
              "parameter entry layout");

// A parameter set: the caller owns the head, the library the entries.
struct qfnc_paramstype {
    int16_t count;            // number of entries
    qfncparam_type* entries;  // heap array of count records, or null
};
typedef qfnc_paramstype qfncparams_type;
#if !defined(_WIN64)
static_assert(sizeof(qfnc_paramstype) == 8, "parameter set head is 8 bytes in the 32-bit build");
#endif

// Life cycle: init empties a fresh head; release and reset free the entries.
KESTRUM_CAPI void KESTRUM_STDCALL qfncparams_init(qfnc_paramstype* set);
KESTRUM_CAPI void KESTRUM_STDCALL qfncparams_release(qfnc_paramstype* set);
KESTRUM_CAPI void KESTRUM_STDCALL qfncparams_reset(qfnc_paramstype* set);

// Appending (names cut to 10 bytes and upper-cased, duplicates accepted).
// 0 appended; -2 when memory ran out or the set is full, the set unchanged.
KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_add_nmb(qfnc_paramstype* set, const char* name);
KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_add_nmbv(qfnc_paramstype* set, const char* name, double value);
KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_add_smb(qfnc_paramstype* set, const char* name);
KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_add_smbv(qfnc_paramstype* set, const char* name, const char* text);
KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_add_par(qfnc_paramstype* set, const qfncparam_type* par);
// The target becomes a copy of the source; empty when memory ran out.
KESTRUM_CAPI void KESTRUM_STDCALL qfncparams_copyfrom(qfnc_paramstype* target, const qfnc_paramstype* source);

// Reading. Lookups by name take the first entry of that name (any case).
// name and text buffers hold 11 bytes. get_nmbv/get_smbv: 1 value, 0 none,
// -1 absent or of the other kind (the output is 0 or empty unless 1).
KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_get_name_at(const qfnc_paramstype* set, int index, char* name);
KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_get_nmbv(const qfnc_paramstype* set, const char* name, double* value);
KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_get_nmbv_at(const qfnc_paramstype* set, int index, double* value);
KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_get_smbv(const qfnc_paramstype* set, const char* name, char* text);
KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_get_smbv_at(const qfnc_paramstype* set, int index, char* text);
// The value as text: numbers with no decimals (or up to `decimals`), symbols as
// stored. 1 given, 0 no value, -1 absent or a number whose text needs more than
// 10 bytes (the text is then empty).
KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_get_value_sz(const qfnc_paramstype* set, const char* name, char* text);
KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_get_value_sz_at(const qfnc_paramstype* set, int index, char* text);
KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_get_value_sz_ndes(const qfnc_paramstype* set, const char* name, char* text, int16_t decimals);
KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_get_value_sz_ndes_at(const qfnc_paramstype* set, int index, char* text, int16_t decimals);

// Writing. A flag of 0 removes the value. 0 done, -1 absent or of the other
// kind; set_value_sz gives -3 for a number text that does not convert (the
// parameter then has no value).
KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_set_nmbv(qfnc_paramstype* set, const char* name, uint8_t flag, double value);
KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_set_nmbv_at(qfnc_paramstype* set, int index, uint8_t flag, double value);
KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_set_smbv(qfnc_paramstype* set, const char* name, uint8_t flag, const char* text);
KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_set_smbv_at(qfnc_paramstype* set, int index, uint8_t flag, const char* text);
KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_set_value_sz(qfnc_paramstype* set, const char* name, uint8_t flag, const char* text);
KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_set_value_sz_at(qfnc_paramstype* set, int index, uint8_t flag, const char* text);

// Orders two parameters: kind, then value presence, then value. -1, 0 or 1.
KESTRUM_CAPI int KESTRUM_STDCALL qfncparam_cmp(const qfncparam_type* a, const qfncparam_type* b);
// -1 name1 absent from set1, 1 name2 absent from set2, else qfncparam_cmp.
KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_cmp(const qfnc_paramstype* set1, const char* name1,
                                                const qfnc_paramstype* set2, const char* name2);

// Binds every variable of the formula to the first parameter of its name.
// 0 bound, -1 a name without parameter ("Unknown parameter").
KESTRUM_CAPI int KESTRUM_STDCALL qfnc_precompile(HWND window, qfnc_type* f, const qfnc_paramstype* set);
// Evaluates a bound formula. 0 value, 1 no value (result 0), -1 error (result
// 0), -2 not bound (result untouched). The set is never written.
KESTRUM_CAPI int KESTRUM_STDCALL qfnc_calc(HWND window, const qfnc_type* f, const qfnc_paramstype* set, double* result);
KESTRUM_CAPI int KESTRUM_STDCALL qfnc_calcf(HWND window, const qfnc_type* f, const qfnc_paramstype* set, float* result);
// Parses, binds and evaluates a text once. 0 value, 1 no value, -1 error.
KESTRUM_CAPI int KESTRUM_STDCALL qfnc_calc_sz(HWND window, const char* text, const qfnc_paramstype* set, double* result);
KESTRUM_CAPI int KESTRUM_STDCALL qfnc_calcf_sz(HWND window, const char* text, const qfnc_paramstype* set, float* result);
