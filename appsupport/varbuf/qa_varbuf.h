// The design-data text: items of a key, "=" and a value joined by "|"
// (RCD=101|RNM=Office|RLE=10.00). Writers append one item; finders look one
// key up. Texts are narrow, zero-terminated and owned by the caller; "size"
// and "max" are the sizes in bytes of the caller's buffers.
#pragma once

#include <stdint.h>

#include "gwdate.h"
#include "tavapi_api.h"

enum {
    QA_VARBUF_ITEM_MAX = 299, // characters of an item, key, "=" and value together
};

// Appends key "=" value, with every "=" and "|" of the value turned into a
// blank. 0 when written or when the value is empty (nothing written); -1 for
// an empty key, a key holding "=" or "|", a null text, key or value, a size
// below 1 or a text not terminated within it; -2 when the item is longer
// than QA_VARBUF_ITEM_MAX or does not fit the buffer. The text is unchanged
// unless 0.
TAVAPI_CAPI int qa_varbuf_write_sz(char* text, const char* key, const char* value, int32_t size);
// The number as "%hd", then as qa_varbuf_write_sz.
TAVAPI_CAPI int qa_varbuf_write_sho(char* text, const char* key, int16_t number, int32_t size);
// The number with the given decimals (0 to 20, point as separator), then as
// qa_varbuf_write_sz; -1 for a number that is not finite or decimals out of
// range.
TAVAPI_CAPI int qa_varbuf_write_flo(char* text, const char* key, float number, int32_t decimals, int32_t size);
// The date as "dd.mm.yyyy", then as qa_varbuf_write_sz; the empty date is not
// written (0); -1 for a null date.
TAVAPI_CAPI int qa_varbuf_write_date(char* text, const char* key, const gwdate* date, int32_t size);
// As qa_varbuf_write_flo, but a number below half a unit of its last decimal
// (0.005 with two decimals) is left out with the result 0.
TAVAPI_INTERNAL int qa_varbuf_write_flo_sig(char* text, const char* key, float number, int32_t decimals, int32_t size);

// Copies the value of the first item that begins with the key (case counts)
// and "=" into out (max bytes), without trailing blanks. 1 found; 0 no such
// item; -1 its value is empty, or a null text, key or out, an empty key or
// one holding "=" or "|", or max below 1; -2 the value is longer than max - 1.
// out is empty unless 1.
TAVAPI_CAPI int qa_varbuf_find_sz(const char* text, const char* key, char* out, int32_t max);
// The 16-bit number at the start of the value (after blanks; what follows it
// is ignored). 1 read; -1 the value does not begin with a number in the
// 16-bit range; else the lookup's result. The number is 0 unless 1.
TAVAPI_CAPI int qa_varbuf_find_sho(const char* text, const char* key, int16_t* number);
// As qa_varbuf_find_sho for a float; a value that reads as no finite float
// gives -1.
TAVAPI_CAPI int qa_varbuf_find_flo(const char* text, const char* key, float* number);
// The value read as a date "d.m.yyyy" or "dd.mm.yyyy". 0 read; -1 the value is
// no such date; else the lookup's result when it is 0 or negative. The date is
// unchanged unless read.
TAVAPI_CAPI int qa_varbuf_find_date(const char* text, const char* key, gwdate* date);
