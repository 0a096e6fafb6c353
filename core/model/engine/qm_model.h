// The model record behind a model handle and its item records: parameter descriptions, variables,
// materials, lamps, pens, sub-model items and font styles, with the record's life cycle.
//
// These records live inside the engine; only the out records of qm_api.h cross module borders.
#pragma once

#include <cstdint>

#include "base/byte_buffer.h"
#include "base/kestrum_api.h"
#include "formula/qfncparams.h"
#include "geometry/kernel/gm_model.h"

struct qm_elemtype;
class QmElementIndex;

// The mark of a live model record; the handle check compares the first word with it.
constexpr uint32_t QM_MODEL_MARK = 123456789;
// Newest model file version the engine reads.
constexpr int32_t QM_FILE_VERSION_MAX = 2019080;
constexpr int QM_PEN_SLOTS = 26;
constexpr int QM_LAMPS = 5;
constexpr int QM_PARAMS_MAX = 500;

// A 4-byte value of a parameter: an f32 number, or a symbol of at most 3 characters and NUL.
union qm_value4 {
    float f;
    char s[4];
};
static_assert(sizeof(qm_value4) == 4, "value-list items are 4 bytes");

// One model parameter, in file order.
struct qm_paramdesc {
    char name[11];
    wchar_t desc[41];
    uint8_t kind;        // 1 symbol, else number
    uint8_t value_type;  // 1 integer, 2 Boolean, 3 angle, 4 float, else real or distance
    uint8_t list_kind;   // 0 range, 1 table list, 2 ordered list
    uint8_t instance;
    qdarray values;      // qm_value4 items
    qm_value4 min;
    qm_value4 max;
    qm_value4 def;
    float step;
};

// A condition formula and the value formula it selects.
struct qm_formula_pair {
    qfnc_type condition;
    qfnc_type value;
};

// One variable, in number order.
struct qm_variable {
    char name[11];
    wchar_t desc[41];
    uint8_t value_type;
    uint8_t table_flag;  // 1: the value comes from table by the current table row
    uint8_t public_flag;
    uint8_t instance;
    float value;         // from the last calculation
    qdarray table;       // f32 items
    qdarray pairs;       // qm_formula_pair items
};

struct qm_material {
    uint16_t id;
    uint32_t texture_number;
    wchar_t name[41];
    uint8_t color[3];
    uint16_t shininess;
    uint16_t transparency;
    uint8_t exact_color;
    float scale_u;
    float scale_v;
    uint16_t mapping;
    uint8_t* texture;     // owned copy of a PNG or BMP picture, or null
    uint32_t texture_len;
};

struct qm_lamp {
    uint16_t kind;
    float position[3];
    float colors[3][3];   // colours 1 to 3, red, green, blue each
    float value;
    float angle;
};

struct qm_pen {
    wchar_t name[41];
    int16_t width;          // negative: pixels
    uint32_t style;
    uint16_t arrow_start;
    uint16_t arrow_end;
    uint8_t color[3];
    uint8_t line_color[3];  // the colour the interface reports
    float stored_arrow;
    float arrow;
    qfnc_type formula;
};

struct qm_fontstyle {
    uint32_t id;
    wchar_t style_name[41];
    wchar_t face_name[41];
    float size;
    uint8_t color[3];
};

// The model record. Field order and meaning follow the model file; see qm_model.cpp for defaults.
struct pyrrin_datatype {
    uint32_t mark;
    int32_t file_version;
    qfnc_paramstype params;   // parameters, then variables, then "$D"
    qm_elemtype* elements;
    int32_t next_element_id;
    int16_t table_row;
    uint16_t material_mode;   // 1: colours only, no textures
    wchar_t name[81];
    wchar_t short_text[31];
    wchar_t desc[81];
    char code[11];
    uint32_t header_value;
    uint16_t supported_detail_modes;  // bit 1 mode 1, bit 2 mode 2
    uint16_t view_modes;
    float plan_limits[4];     // x min, y min, x max, y max
    float height_limits[2];
    double viewpoint[3];
    uint16_t hiddenline_mode;
    uint16_t dimtext_mode;
    float dimtext_height;
    float dimarrow_length;
    uint16_t dim_sidepen;
    float dim_scale;
    float dim_size3;
    uint8_t dimtext_color[3];
    uint16_t connection_pen;
    uint16_t display_switch[3];
    double tolerance;
    uint16_t solid_resolution;
    float display_size[3];    // 1333, 1312 and the connection-point size 1313
    uint16_t rendered_decimals;
    uint16_t printout_decimals;
    uint16_t const_switch[2];
    uint16_t detail_mode;
    uint16_t submode_a;
    uint16_t submode_b;
    int16_t lamp_count;
    qm_lamp lamps[QM_LAMPS];
    float ambient[3];
    qm_pen pens[QM_PEN_SLOTS];
    qdarray materials;        // qm_material
    qdarray submodels;        // qm_submodel
    qdarray paramdescs;       // qm_paramdesc
    qdarray variables;        // qm_variable
    qdarray fontstyles;       // qm_fontstyle
    QmElementIndex* element_index;  // set while an index of the elements by id lives
};

// One sub-model of a model; the embedded record is valid when holds_model is 1.
struct qm_submodel {
    uint32_t id;
    wchar_t name[81];
    uint8_t holds_model;
    uint16_t extra;
    void* stream;
    uint32_t stream_len;
    gm_model geometry;
    pyrrin_datatype model;
};

// What qm_model_collect_bitmaps gathers for one bitmap element.
struct qm_bitmap_info {
    uint32_t number;
    uint16_t value;
    uint32_t length;
    const uint8_t* image;
    uint16_t zero;
};

// Life cycle. init gives a zeroed record its fresh state; clear empties it for reading again;
// release frees everything it owns (not the record's own memory).
KESTRUM_CAPI void qm_model_init(pyrrin_datatype* m);
KESTRUM_CAPI void qm_model_set_defaults(pyrrin_datatype* m);
KESTRUM_CAPI void qm_model_clear(pyrrin_datatype* m);
KESTRUM_CAPI void qm_model_release(pyrrin_datatype* m);
// The default pen of slot 0 to 25 (pen number slot + 1).
KESTRUM_CAPI void qm_pen_default(int slot, qm_pen* pen);

// Index of the first material with the id, copied out when out is not null; -1 when none.
KESTRUM_CAPI int16_t qm_material_find(const pyrrin_datatype* m, uint16_t id, qm_material* out);
// Encodes the material's texture as PNG into buffer: 1, -1 when the bytes do not decode or encode,
// 0 without texture bytes.
KESTRUM_CAPI int qm_material_png(const qm_material* material, CByteBuffer* buffer);

// Numbering and collecting over the model and, recursively, its loaded sub-models.
KESTRUM_CAPI void qm_model_number_textures(pyrrin_datatype* m, uint32_t* counter);
KESTRUM_CAPI void qm_model_number_bitmaps(pyrrin_datatype* m, uint32_t* counter);
KESTRUM_CAPI uint32_t qm_model_next_texture_number(const pyrrin_datatype* m);
// Append copies (texture bytes stay the model's) to an array of qm_material / qm_bitmap_info;
// 0 or -2 (the items collected so far stay).
KESTRUM_CAPI int qm_model_collect_materials(const pyrrin_datatype* m, qdarray* out);
KESTRUM_CAPI int qm_model_collect_bitmaps(const pyrrin_datatype* m, qdarray* out);

// The default value of a parameter: its default field without a value list, else the first item
// (0 for an empty list).
KESTRUM_CAPI qm_value4 qm_paramdesc_default(const qm_paramdesc* p);
// Frees what the item owns.
KESTRUM_CAPI void qm_paramdesc_release(qm_paramdesc* p);
KESTRUM_CAPI void qm_variable_release(qm_variable* v);
KESTRUM_CAPI void qm_material_release(qm_material* mat);

// Font styles.
KESTRUM_CAPI void qm_fontstyle_list_init(qdarray* list);
KESTRUM_CAPI int qm_fontstyle_add_default(qdarray* list);
// Index of the first style with the id, copied out when out is not null; -1 when none.
KESTRUM_CAPI int qm_fontstyle_find(const pyrrin_datatype* m, uint32_t id, qm_fontstyle* out);
