// The walk over what counts in an object's display picture when it is picked or tested against a
// selection rectangle: the segments of its polylines that are drawn (not in the invisible pen nor in
// the hidden-line pen of the view), its faces, and the boxes of its text lines and references.
// Everything is in view coordinates.
#pragma once

#include "drawing/control/qd_handle.h"

struct qd_picture_visitor {
    // Each returns true to end the walk.
    virtual bool segment(const gm_point& a, const gm_point& b) = 0;
    // corners[0 .. n - 1] of a face; counted[k] is 1 when its edge from corner k is drawn.
    virtual bool face(const gm_point* corners, const uint8_t* counted, int n) = 0;
    // The four corners of a text line's box or a reference's rectangle.
    virtual bool box(const gm_point corners[4]) = 0;

protected:
    ~qd_picture_visitor() = default;
};

// The pen whose lines are hidden lines in this view, which picking leaves out: 98 in hidden-line
// mode 2 and, outside the plan view, in mode 0; otherwise none (-1).
int qd_pick_hidden_pen(const qd_handle_type* h);
// 1 when (x, y) lies inside the polygon of the corners' x and y (even-odd rule).
bool qd_inside_polygon_xy(const gm_point* corners, int n, double x, double y);
// Walks the picture of o. Nodes after a selected-only node with a non-zero pen are skipped while the
// object is not selected (until a selected-only node with pen 0).
void qd_picture_walk(const qd_handle_type* h, const qd_object& o, qd_picture_visitor& visitor);
