// Object-snap marks: made from the snap nodes of the objects' models, and placed again after every
// view change.
#pragma once

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// Computes every mark's pixel and clears its shown, stacked and duplicate flags; then a mark that
// is not a duplicate is stacked when later marks lie within one pixel of it, and those become
// duplicates. Clears the instance's marks-stale flag.
KESTRUM_CAPI void qd_osnap_project(qd_handle_type* h);

// Empties the marks and clears the a-mark-is-shown flag.
KESTRUM_CAPI void qd_osnap_clear(qd_handle_type* h);
// Empties the marks; then, with snapping on, a mark for every node of the models of lists 0 and 1
// (objects neither hidden nor unpickable, in list order) whose type lies in 1101 to 1929 and is one
// of the snap node types: its point, the low byte of its pen and the object's id. Then
// qd_osnap_project.
KESTRUM_CAPI void qd_osnap_rebuild(qd_handle_type* h);
