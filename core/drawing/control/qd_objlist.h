// The four object lists of an instance, drawing-object records, object ids, and the bitmap and
// texture tables.
//
// List 0 holds host objects with flag 0x0800, list 1 the other host objects, list 2 the control's
// internal objects and list 3 the feedback objects of the rendered picture. Pointers into a list
// stay valid until the list next grows or shrinks.
#pragma once

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// qdarray_get and qdarray_set on list 0 to 3; -1 for another list.
KESTRUM_CAPI int qd_objlist_get(qd_handle_type* h, int list, int index, qd_object* out);
KESTRUM_CAPI int qd_objlist_set(qd_handle_type* h, int list, int index, const qd_object* object);
// Empties the models of the object at index and removes it from the list; 0 also when the index did
// not exist; -1 for another list.
KESTRUM_CAPI int qd_objlist_delete(qd_handle_type* h, int list, int index);
// The object with the id in lists first to last, searched in that order; when none is found and
// create is set, a new empty object with the id appended to the first list. Null for a first list
// below 0, a last list above 3, an id of 0, or a failed append.
KESTRUM_CAPI qd_object* qd_object_lookup(qd_handle_type* h, int first, int last, uint32_t id, int create);

// Id, flags, selected and mark byte 0, three empty models.
KESTRUM_CAPI void qd_object_init(qd_object* o);
// The same, the three models emptied first.
KESTRUM_CAPI void qd_object_reset(qd_object* o);
KESTRUM_CAPI void qd_object_free_models(qd_object* o);
// Copies the id, flags, selected and mark byte, and replaces the target's models by copies of the
// source's; 0, or -2 when memory runs out (the target's models then empty).
KESTRUM_CAPI int qd_object_copy(qd_object* target, const qd_object* source);
// Empties the models of every object and releases the list (its item size stays).
KESTRUM_CAPI void qd_objlist_free(qdarray* list);

// The next object id: the counter while it is below 0x80000000, then the smallest id from 1 that no
// object of list 0 or 1 carries; -1 after "ERROR: Drawing objectID table is full".
KESTRUM_CAPI int32_t qd_new_object_id(qd_handle_type* h);
// Moves the counter past an id that the host gave itself, so that allocation does not repeat it.
KESTRUM_CAPI void qd_object_id_note(qd_handle_type* h, uint32_t id);

// Index of the bitmap or texture whose first u32 is id, or -1.
KESTRUM_CAPI int qd_bitmap_index(qd_handle_type* h, uint32_t id);
KESTRUM_CAPI int qd_texture_index(qd_handle_type* h, uint32_t id);
// Free the data block of every entry and release the table.
KESTRUM_CAPI void qd_bitmaps_free(qd_handle_type* h);
KESTRUM_CAPI void qd_textures_free(qd_handle_type* h);
