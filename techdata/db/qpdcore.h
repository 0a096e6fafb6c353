// The core settings record of the technical data library: the definition
// file of the technical database and the attribute ids of the product
// readers.
#pragma once

#include <stdint.h>

#include "tavqtd_api.h"

// Field sizes of the core settings record.
enum { QPDCORE_DDQ_NAME_SIZE = 300, QPDCORE_MARKET_AREA_SIZE = 40 };

// The record (one instance, zero-filled by qpdcore_init).
struct qpdcoretype {
    char ddqname[QPDCORE_DDQ_NAME_SIZE];       // full path of the definition file
    char marketarea[QPDCORE_MARKET_AREA_SIZE]; // empty; nothing fills it
    int16_t pcodeattid;                        // 0, or the attribute of a record's product code
    int16_t pdescattid;                        // 0, or the attribute of a record's description
};

// Zero-fills the record and stores the definition file path (cut to 299
// characters). The first two arguments are not used.
TAVQTD_CAPI void qpdcore_init(const char* unused1, const char* unused2, const char* ddqpath);
// The stored definition file path; valid while the library is loaded.
TAVQTD_CAPI const char* qpdcore_ddqFilename(void);
// The market-area text (always empty).
TAVQTD_CAPI const char* qpdcore_marketArea(void);
// The product-code and description attribute ids (always 0).
TAVQTD_CAPI int16_t qpdcore_pcodeAttId(void);
TAVQTD_CAPI int16_t qpdcore_pdescAttId(void);
// Kept for old callers: they change nothing.
TAVQTD_CAPI void qpdcore_set_user_lng(int32_t value);
TAVQTD_CAPI void qpdcore_set_market_area(const char* value);
