// Membership of an accessory code in a comma-separated accessory list.
#pragma once

#include "ombr_methoddata.h"
#include "tavapi_api.h"

enum {
    QA_ACCESSORY_CODE_MAX = 9, // characters of a listed code that are compared
};

// 1 when one of the listed codes, cut to QA_ACCESSORY_CODE_MAX characters,
// equals code (case counts); else 0, also for a null or empty list or code.
TAVAPI_CAPI int qa_is_accessory_set_sz(const char* list, const char* code);
// The same on the accessory list of a block (0 for a null block).
TAVAPI_CAPI int qa_is_accessory_set(const ombr_methoddatatype* block, const char* code);
