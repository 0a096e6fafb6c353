// The small records that a drawing-control instance holds: pen and font slots, drawing objects,
// selection entries, lamps, bitmaps, textures and object-snap marks.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "geometry/kernel/gm_model.h"

// One pen: its colour, style and width, and the GDI pen made from them (qd_pen_make).
struct qd_pen {
    uint8_t red, green, blue;
    int32_t style;    // 0 and above: GDI pen style; -1 to -8 solid with end marks, below -8 dotted with end marks
    float width;      // 0 and above: drawing units, scaled by the view; negative: |width| pixels
    float markLength; // length of the end marks of the negative styles
    HPEN gdiPen;      // owned by the slot; null until made
};

// One text font slot (fonts 1 to 100).
struct qd_font_slot {
    uint8_t red, green, blue;
    uint8_t defined; // 1 once the host set it
    float height;    // positive: drawing units; negative: |height| pixels
};

// The font of dimension texts (font 1001).
struct qd_dimension_font {
    uint8_t red, green, blue;
    uint8_t shown; // 1 when its height is above 0.001 in magnitude
    float height;
};

// Object flags.
enum : uint16_t {
    QD_OBJ_SELFHIDE = 0x0001,
    QD_OBJ_NOMOVE = 0x0002,
    QD_OBJ_NOROTATE = 0x0004,
    QD_OBJ_NOCOPY = 0x0008,
    QD_OBJ_NODELETE = 0x0010,
    QD_OBJ_NOPROPERTIES = 0x0020,
    QD_OBJ_NOPICK = 0x0040,
    QD_OBJ_DROP_HIDDEN = 0x0080,
    QD_OBJ_NEVER_HIDDEN = 0x0100,
    QD_OBJ_NO_SHADOW = 0x0200,
    QD_OBJ_HIDDEN = 0x0400,
    QD_OBJ_LIST0 = 0x0800,
};

// One drawing object; the record owns its three models.
struct qd_object {
    uint32_t id;      // 0 is never a host object's id
    uint16_t flags;   // QD_OBJ_ bits
    uint8_t selected; // 1 while the object is in the selection set
    uint8_t mark;     // copied with the record only
    gm_model model;   // the host's model in world coordinates
    gm_model picture; // the display picture
    gm_model shadow;  // hiding faces while objects are hidden against each other
};

// One entry of the selection set.
struct qd_selset_item {
    int32_t id;
    int32_t list;  // 0 or 1
    int32_t index; // record index in that list
};

// One lamp of the rendered picture, in the packed form exchanged with hosts.
#pragma pack(push, 1)
struct qd_lampdata {
    uint8_t enabled;
    uint8_t type;
    float position[3];
    float spotDirection[3];
    float ambient[4];
    float diffuse[4];
    float specular[4];
    float attenuation[3]; // constant, linear, quadratic
    float spotCutoff;     // degrees
    float spotExponent;
};
#pragma pack(pop)
static_assert(sizeof(qd_lampdata) == 94, "a lamp record is 94 packed bytes");
static_assert(offsetof(qd_lampdata, ambient) == 26 && offsetof(qd_lampdata, attenuation) == 74 &&
                  offsetof(qd_lampdata, spotExponent) == 90,
              "lamp record offsets");

// The current material of the rendered picture.
struct qd_material_state {
    float shininess;
    float ambient[4];
    float diffuse[4];
    float specular[4];
    float emission[4];
};

// One entry of the instance's bitmap table; bytes is a malloc block owned by the table.
struct qd_bmp_entry {
    int32_t id; // at least 1
    uint8_t format;
    int32_t byteCount;
    uint8_t* bytes;
};

// One texture of the rendered picture; pixels is a malloc block owned by the table.
struct qd_texture {
    uint32_t id;
    uint16_t width, height;
    double tileWidth, tileHeight;
    uint16_t mapping;
    uint8_t* pixels; // width x height x 4 bytes, red, green, blue, alpha
};

// One object-snap mark.
struct qd_osnap_mark {
    gm_point point;   // world coordinates
    int32_t px, py;   // its window pixel, placed again after every view change
    uint8_t shown;
    uint8_t stacked;  // other marks lie within one pixel of it
    uint8_t duplicate; // lies within one pixel of an earlier mark: never shown or searched
    uint8_t pen;
    uint32_t objectId;
};
