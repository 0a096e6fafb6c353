// The primitive table, which gathers the row every primitive exports (gm_prim_handler.h), and the
// calls through which the generators and the scaling of models reach each primitive's handlers.
#pragma once

#include <cstdint>

#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_module.h"
#include "geometry/primitives/gm_prim_handler.h"

// The row of the primitive whose header code this is, or null when the code heads no primitive.
// Valid for the life of the process.
KESTRUM_CAPI const gm_prim_entry* gm_prim_entry_of(uint16_t header);

// Calls the handler of the given kind (not GM_HANDLER_SCALE) for the primitive whose header is the
// node at *index, which it advances past the primitive. A primitive of fixed run length whose run
// passes the model's end, or that has no handler of this kind, is passed over whole with -1 (a count
// kind: 0) and nothing written; a node that heads no primitive, or a primitive of its own length
// without the handler, is passed over by one node the same way. Otherwise the handler's result.
KESTRUM_CAPI int gm_prim_call(int kind, const gm_model* source, int* index, const gm_gen_args* args);
// The same for the scale handler, which changes the primitive's nodes in place.
KESTRUM_CAPI int gm_prim_call_scale(gm_model* model, int* index, const gm_gen_args* args);

// Checks the table: every row is found by its own header code, no code heads two rows, and the
// names are set. 0 when sound, else the header code of the first faulty row.
KESTRUM_CAPI int gm_prim_table_check(void);
