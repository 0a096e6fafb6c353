// Materials of the rendered picture: the default material, surface colours, material nodes and the
// material of line pens. Each sets front and back faces and keeps the instance's current material.
#pragma once

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// Shininess 10, ambient and diffuse (0.5, 0.5, 0.5, 1), specular (1, 1, 1, 1), emission (0, 0, 0, 1).
KESTRUM_CAPI void qd_gl_default_material(qd_handle_type* h);
// The material of a surface-colour node (pen: shine percentage; x, y, z: red, green, blue 0..255),
// or of the highlight colour with the node's shine; alpha goes to the diffuse colour.
KESTRUM_CAPI void qd_gl_surface_colour(qd_handle_type* h, const gm_node* colour, float alpha, int highlight);
// A material node: pen 1 ambient, 2 diffuse, 3 specular, 4 emission (x, y, z; alpha kept),
// 5 shininess x * 128.
KESTRUM_CAPI void qd_gl_material_prop(qd_handle_type* h, const gm_node* node);
// Sets the stored current material again (after lines changed it).
KESTRUM_CAPI void qd_gl_material_apply(const qd_material_state* m);
// Lines of a pen colour: ambient the colour, the rest black, shininess 1.
KESTRUM_CAPI void qd_gl_line_material(uint8_t red, uint8_t green, uint8_t blue);
