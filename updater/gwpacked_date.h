// The packed date that dates an update: year high byte, year low byte,
// month, day.
#pragma once

#include <cstdint>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct gwpacked_date {
    uint8_t yearhigh; // year / 256
    uint8_t yearlow;  // year % 256
    uint8_t month;    // 1 to 12
    uint8_t day;      // 1 to 31
} gwpacked_date;
static_assert(sizeof(gwpacked_date) == 4, "the packed date is four bytes");

// Today's local date.
void gwpacked_date_today(gwpacked_date* out);
// "dd.mm.yyyy" (the year blank-padded to four characters), an empty text for
// the all-zero date; cut to fit size bytes. Returns out.
char* gwpacked_date_to_str(const gwpacked_date* date, char* out, int32_t size);

#ifdef __cplusplus
}
#endif
