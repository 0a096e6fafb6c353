// The parameters of a catalogue product: reading them with the product,
// and looking them up by name, value code and order-system name.
#pragma once

#include "database/velda_records.h"
#include "gwarray.h"
#include "parameters/qpcpar.h"
#include "product/qpcp_record.h"
#include "tavduv_api.h"

// Characters of the output of qpcp_find_param_name (160 bytes).
enum { QPC_PARAM_TITLE_SIZE = 80 };

// Copies the property table (attribute 2601) of the product record into
// table (at most max entries) and trims each name to 2 characters; the
// number of entries, 0 when no read can begin or the record has none.
TAVDUV_CAPI int qpcp_get_paramprops(const qb_record* product, qpcppropstype* table, int max);
// Reads the property table (at most QPC_MAX_PARAMS entries) and appends to
// params one initialised qpcpartype per entry: its values (attribute
// 2501 + i), its own definition ("P" key ID_NAME) or else the general one
// (key NAME), the descriptions of its symbol values, and the entry's
// separator. The number of entries; -2 when memory runs out.
TAVDUV_CAPI int qpcp_read_params(qb_file_handle db, const qb_record* product, const char* productid, short language,
                                 qpcppropstype* table, gwarray* params);
// out (QPC_PARAM_TITLE_SIZE characters) is set to the name, then to the
// parameter's description (the user's language, else English) when the
// product has it (names compared without case). 0, or -1 when absent.
TAVDUV_CAPI int qpcp_find_param_name(const qpcptype* p, const char* name, wchar_t* out);
// out (QPC_DESCRIPTION_SIZE characters) is set to the code; a number
// parameter answers 0 at once; for a symbol parameter out receives the
// value's description (the user's language, else English). 0, or -1 when
// the parameter or the value is absent.
TAVDUV_CAPI int qpcp_find_param_value_name(const qpcptype* p, const char* name, const char* code, wchar_t* out);
// Copies into out (initialised) the first parameter whose order-system name
// matches without case; 0, or -1 when none does.
TAVDUV_CAPI int qpcp_find_param_by_sap(const qpcptype* p, const char* ordername, qpcpartype* out);
// Removes parameter index with its property entry (later entries move down,
// the freed last entry is zeroed) and frees its values; an index out of
// range does nothing.
TAVDUV_CAPI void qpcp_delete_param(qpcptype* p, int index);
