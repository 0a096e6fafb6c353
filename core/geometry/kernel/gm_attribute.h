// Attribute and marker nodes of node models: colours, materials, textures, filters, layers,
// self-hide mode, snap points, connection points and external references.
#pragma once

#include <cstdint>

#include "geometry/kernel/gm_model.h"

// Builders return the result of their last append (0, or -2 with the model emptied).

// 1990: reflectance percent in the pen field, red, green, blue (0 to 255) as doubles.
KESTRUM_CAPI int gm_surface_color_rgb(gm_model* m, uint16_t percent, short red, short green, short blue);
// 1992: property kind (1 ambient, 2 diffuse, 3 specular, 4 emission, 5 shininess, 6 transparency).
KESTRUM_CAPI int gm_material_prop(gm_model* m, uint16_t kind, double a, double b, double c);
// 1993 with the texture identifier, then 1991 with info in the high byte of the pen field.
KESTRUM_CAPI int gm_texture_ref(gm_model* m, uint32_t textureId, uint8_t info, short a, short b, short c);
// 1991 with the low bytes of low and high as the pen field's low and high byte.
KESTRUM_API int gm_texture_info(gm_model* m, short low, short high, short a, short b, short c);
// 1995: filter bits, 0 ends the filtered stretch.
KESTRUM_CAPI int gm_filter(gm_model* m, uint16_t bits);
// 1996.
KESTRUM_CAPI int gm_layer_nmb(gm_model* m, uint16_t layer);
// 2620 with the unit direction, (0, 0, -1) when direction is null.
KESTRUM_CAPI int gm_selfhide_mode(gm_model* m, uint16_t mode, const gm_point* direction);

// A node whose type is the snap code (1101 to 1112, not tested).
KESTRUM_CAPI int gm_snap_point(gm_model* m, uint16_t code, const gm_point* p);
// The point of the first node of type code; -1 when there is none.
KESTRUM_CAPI int gm_snap_point_get(const gm_model* m, uint16_t code, gm_point* out);
// 1980 (number, point), 1981 direction, 1982 normal, 1983 (kind; d1, d2, d3).
KESTRUM_CAPI int gm_connection_point(gm_model* m, uint16_t number, const gm_point* point, const gm_point* direction,
                                     const gm_point* normal, uint16_t kind, double d1, double d2, double d3);
// The first connection point with that number; null outputs are skipped. -1 when there is none or
// the run is cut short (the parts found are filled); kind and sizes are 0 without a 1983 node.
KESTRUM_CAPI int gm_connection_point_get(const gm_model* m, uint16_t number, gm_point* point, gm_point* direction,
                                         gm_point* normal, uint16_t* kind, double* d1, double* d2, double* d3);
// 1970 (pen, id), 1971 (pen2, position), 1972 (pen3, X direction of length xLength or unit),
// 1973 (0, normal x X direction of length yLength or unit).
KESTRUM_CAPI int gm_xref(gm_model* m, uint16_t pen, uint32_t id, uint16_t pen2, uint16_t pen3,
                         const gm_point* position, const gm_point* xDirection, const gm_point* normal, double xLength,
                         double yLength);
