// The boxes of pictures with their dimension texts, from which the extents of a drawing are made.
//
// A dimension line in a picture is a polyline start node (1001) with pen 95 followed by its second
// point, whose pen is the dimension style. While dimension texts are shown (font 1001 with a height
// above 0), its text is laid out like the drawing lays it out, the text's width estimated as
// 0.6 x height per character, and the text's box widens the picture's box.
#pragma once

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// Grows the box (min, max) by the model's box and its dimension texts. While *first is set the
// first contribution replaces the box and clears *first.
KESTRUM_CAPI void qd_model_box_dimtext(const qd_handle_type* h, const gm_model* model, gm_point* min, gm_point* max,
                                       int* first);
// The same for a picture in view coordinates: line pictures as they are, a rendered picture (world
// coordinates) transformed into the view first.
KESTRUM_CAPI void qd_picture_box_view(const qd_handle_type* h, const gm_model* picture, gm_point* min, gm_point* max,
                                      int* first);
// Grows the drawing box by one picture, so that an added object is seen by zooming without a full
// regeneration.
KESTRUM_CAPI void qd_extents_add_model(qd_handle_type* h, const gm_model* picture);
