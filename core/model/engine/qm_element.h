// Elements of a model: the common element head, the per-type descriptor of operations, the type
// switch, the generic operations that dispatch through a descriptor, and the services element
// types share (common attributes, hidden tests, formulas, pens, colours and materials, transforms,
// axis and angle, filter bits, classes and names).
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "base/kestrum_api.h"
#include "database/velda_records.h"
#include "formula/qfncparams.h"
#include "geometry/kernel/gm_cs.h"
#include "geometry/kernel/gm_model.h"
#include "model/engine/qm_model.h"

class CGmPointArray;

// The head every element record starts with; the type's fields follow, and the type's formula
// slots end the record (slot 1 last).
// An element record's formula slots come last: qm_elem_formula counts them
// back from the record's size. Declared alignas(8), they start on an 8-byte
// boundary and so leave no padding behind them in the 32-bit build either,
// where a slot is 8 bytes and a record holding doubles is 8-aligned.
#define QM_FORMULA_SLOTS_LAST(record, slots) \
    static_assert(offsetof(record, slots) + sizeof(record::slots) == sizeof(record), \
                  #record ": the formula slots end the record")

struct qm_elemtype {
    qm_elemtype* next;
    uint16_t type;
    uint32_t id;
    uint16_t pen;          // stored pen (attribute 1104)
    uint16_t cur_pen;      // pen in use, set from pen by reset
    int16_t material;      // material id, 0 none
    uint8_t color[3];
    uint8_t hidden;
    uint8_t member;        // 1 or 2: profile or section of a Skin or Solid
    int8_t pending;        // working counter of placement and picture passes
    uint8_t copy_flags;
    char vis_name[6];      // visibility variable
    uint16_t submode_mask_a;
    uint16_t submode_mask_b;
    gm_model model;        // the element's own nodes while a picture is built
};

// The records whose first own field is the display-flag word (attribute 1105), the Skin among them.
struct qm_flagged_elem {
    qm_elemtype head;
    uint16_t display_flags;
};

// Most points an element hands out through get_points.
constexpr int QM_ELEM_POINTS_MAX = 200;

// Operations of one element type; an empty slot takes the generic operation's fallback.
struct qm_elemdesctype {
    int32_t size;       // record size in bytes, head and formula slots included
    int32_t nformulas;
    qm_elemtype* (*create)();
    void (*free)(qm_elemtype* e);
    void (*copy)(qm_elemtype* target, const qm_elemtype* source);
    int (*point_count)(const qm_elemtype* e);
    int (*get_points)(const qm_elemtype* e, gm_point* points);  // room for QM_ELEM_POINTS_MAX
    void (*get_point_array)(const qm_elemtype* e, CGmPointArray* points);
    void (*reset)(qm_elemtype* e);
    void (*translate)(qm_elemtype* e, const gm_point* v);
    void (*set_point)(qm_elemtype* e, int index, const gm_point* p);
    void (*transform)(qm_elemtype* e, const gm_cs* cs, int into);
    void (*set_point_along)(qm_elemtype* e, int index, const gm_point* planePoint, const gm_point* dir);
    void (*read)(qm_elemtype* e, qb_file_handle file, const qb_record* record);
    int (*precompile)(HWND owner, qm_elemtype* e, const qfnc_paramstype* set);
    int (*calculate)(HWND owner, qm_elemtype* e, qfnc_paramstype* set, pyrrin_datatype* m);
    int (*build)(qm_elemtype* e, gm_model* out, pyrrin_datatype* m);
    int (*resolve_refs)(qm_elemtype* e, pyrrin_datatype* m);
    uint16_t (*filter_flags)(const qm_elemtype* e);
    void (*vis_name_for_mode)(const qm_elemtype* e, int mode, char* buffer, int size);
    int (*shows_in_submode_a)(const qm_elemtype* e, int submode);
    int (*shows_in_submode_b)(const qm_elemtype* e, int submode);
};

// Element types the engine treats by code.
enum : uint16_t {
    QM_ELEM_SKIN = 325,
    QM_ELEM_SOLID = 328,
    QM_ELEM_POINT = 330,
    QM_ELEM_POINTNODE = 331,
    QM_ELEM_CONNECTION = 332,
    QM_ELEM_TAGTEXT = 340,
    QM_ELEM_BITMAP = 341,
    QM_ELEM_POSVECTOR = 400,
    QM_ELEM_DIMTEXT = 401,
    QM_ELEM_COORDPLANE = 402,
};

// The type switch: clears the descriptor, then lets the type's registrar fill it.
KESTRUM_CAPI void qm_elem_type_setup(int type, qm_elemdesctype* desc);
// A registrar asked before the switch (null: none); a descriptor it fills replaces the type's
// own. Only tests use it, to drive the generic operations through a descriptor of their own.
typedef void (*qm_elem_registrar)(int type, qm_elemdesctype* desc);
KESTRUM_CAPI qm_elem_registrar qm_elem_set_test_registrar(qm_elem_registrar registrar);

// Formula slot k (1 to nformulas) of an element whose record has the given size.
KESTRUM_CAPI qfnc_type* qm_elem_formula(qm_elemtype* e, int32_t size, int k);

// Generic operations (see qm_registry.cpp for each fallback).
KESTRUM_CAPI qm_elemtype* qm_elem_alloc(uint16_t type, int32_t size);
KESTRUM_CAPI qm_elemtype* qm_elem_create(uint16_t type);
KESTRUM_CAPI void qm_elem_free(qm_elemtype* e);
KESTRUM_CAPI void qm_elem_read(qm_elemtype* e, qb_file_handle file, const qb_record* record);
KESTRUM_CAPI void qm_elem_reset(qm_elemtype* e);
KESTRUM_CAPI int qm_elem_precompile(HWND owner, qm_elemtype* e, const qfnc_paramstype* set);
KESTRUM_CAPI int qm_elem_calculate(HWND owner, qm_elemtype* e, qfnc_paramstype* set, pyrrin_datatype* m);
KESTRUM_CAPI int qm_elem_build(qm_elemtype* e, gm_model* out, pyrrin_datatype* m);
KESTRUM_CAPI uint16_t qm_elem_filter_flags(const qm_elemtype* e);
KESTRUM_CAPI int qm_elem_resolve_refs(qm_elemtype* e, pyrrin_datatype* m);
KESTRUM_CAPI void qm_elem_vis_name(const qm_elemtype* e, int mode, char* buffer, int size);
KESTRUM_CAPI int qm_elem_point_count(const qm_elemtype* e);
KESTRUM_CAPI void qm_elem_get_points(const qm_elemtype* e, CGmPointArray* points);
// Point index of the element: 0, or -1 with the origin.
KESTRUM_CAPI int qm_elem_get_point(const qm_elemtype* e, int index, gm_point* out);
KESTRUM_CAPI void qm_elem_translate(qm_elemtype* e, const gm_point* v);
KESTRUM_CAPI void qm_elem_set_point(qm_elemtype* e, int index, const gm_point* p);
KESTRUM_CAPI void qm_elem_set_point_along(qm_elemtype* e, int index, const gm_point* planePoint,
                                          const gm_point* dir);
KESTRUM_CAPI void qm_elem_transform(qm_elemtype* e, const gm_cs* cs, int into);
KESTRUM_CAPI qm_elemtype* qm_elem_find(const pyrrin_datatype* m, uint32_t id);

// Element classes: 1 Skin and Solid, 2 position vector, dimension text and coordinate plane, else 0.
KESTRUM_CAPI int qm_elem_class(const qm_elemtype* e);
// Type name for messages; empty for the types that have none.
KESTRUM_CAPI const char* qm_elem_type_name(int type);

// Shared services.
KESTRUM_CAPI void qm_elem_read_common(qm_elemtype* e, qb_file_handle file, const qb_record* record, int withColor);
KESTRUM_CAPI int qm_elem_submode_hidden(int mode, int submodeA, int submodeB, const qm_elemtype* e);
KESTRUM_CAPI int qm_elem_hidden_by_formula(HWND owner, int mode, int submodeA, int submodeB, const qm_elemtype* e,
                                           const qfnc_type* formula, const qfnc_paramstype* set);
KESTRUM_CAPI int qm_elem_hidden_by_variable(int mode, int submodeA, int submodeB, const qm_elemtype* e,
                                            const qfnc_paramstype* set);
// Formula i into target i; an empty formula keeps its target. -1 when any failed, else 0.
KESTRUM_CAPI int qm_elem_eval_formulas(HWND owner, int count, const qfnc_type* first, float* targets,
                                       const qfnc_paramstype* set);
KESTRUM_CAPI void qm_elem_pen_from_formula(HWND owner, qm_elemtype* e, const qfnc_type* formula,
                                           const qfnc_paramstype* set);
KESTRUM_CAPI void qm_elem_pen_from_param(qm_elemtype* e, const char* name, const qfnc_paramstype* set);
// An angle text: a number from -360 to 360 or a parameter name, either with a leading "-". 0 or -1.
KESTRUM_CAPI int qm_elem_parse_angle(const qfnc_paramstype* set, const char* text, float* angle);
KESTRUM_CAPI void qm_elem_apply_color(const qm_elemtype* e, gm_model* out, const pyrrin_datatype* m);
KESTRUM_CAPI void qm_apply_material(gm_model* out, const pyrrin_datatype* m, int16_t materialId);
KESTRUM_CAPI void qm_point_cs(gm_point* p, const gm_cs* cs, int into);
KESTRUM_CAPI void qm_vector_cs(gm_point* v, const gm_cs* cs, int into);
KESTRUM_CAPI void qm_axis_angle_to_vector(const gm_point* axis, float angle, gm_point* out);
KESTRUM_CAPI float qm_vector_to_axis_angle(const gm_point* axis, const gm_point* v);
KESTRUM_CAPI void qm_direction_cs(gm_point* axis, float* angle, const gm_cs* cs, int into);
KESTRUM_CAPI uint16_t qm_filter_bits(uint16_t flags);
KESTRUM_CAPI uint16_t qm_strip_filter_bits(uint16_t flags);
