// Finding host objects by id and filing their records back into the list their flags name.
//
// A host object lives in list 0 when its flag 0x0800 is set and in list 1 otherwise. Records are
// passed by value: a copy shares the models of the record it was taken from, so whoever changes a
// copy files it back before the list changes again.
#pragma once

#include <cstdint>

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// The list (0 or 1) that a host object's flags name.
KESTRUM_CAPI int qd_object_list_of(const qd_object* o);
// Looks the id up in list 1 from its last record to its first, then in list 0 likewise; the first
// match wins. Returns the record's index within its own list and copies the record to out (when
// not null); -1 when no host object has the id.
KESTRUM_CAPI int qd_object_find_by_id(qd_handle_type* h, uint32_t id, qd_object* out);
// The same as a pointer into the list (valid until the list next grows or shrinks), with the list
// and the index written when not null; null when no host object has the id.
KESTRUM_CAPI qd_object* qd_object_at_id(qd_handle_type* h, uint32_t id, int* list, int* index);
// The start of an operation that changes a host object: null for a bad handle (after its warning);
// otherwise the view tools end and the object with the id is looked up as qd_object_at_id does (null
// when there is none).
KESTRUM_CAPI qd_object* qd_object_for_change(qd_handle_type* h, int32_t id, int* list, int* index);
// Writes a host object's record back over the record at (list, index). When the record's flags name
// the other list it moves there: appended at its end and taken out of the old list, the selection
// following it. 0; -2 when the other list cannot grow (the record then stays in its list, its flag
// 0x0800 as before); -1 for a list other than 0 or 1 or an index outside it.
KESTRUM_CAPI int qd_object_store(qd_handle_type* h, int list, int index, const qd_object* record);
