// The packed date, formatted as the gw library formats its dates.
#include "gwpacked_date.h"

#include <windows.h>

#include "gwdate.h"

// Splits the local year into two bytes and joins them again before gwdate_to_str formats the date:
// 2024 is stored as 7 and 232, and 7 * 256 + 232 gives 2024 back.
void gwpacked_date_today(gwpacked_date* out)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    out->yearhigh = static_cast<uint8_t>(now.wYear >> 8);
    out->yearlow = static_cast<uint8_t>(now.wYear & 0xFF);
    out->month = static_cast<uint8_t>(now.wMonth);
    out->day = static_cast<uint8_t>(now.wDay);
}

char* gwpacked_date_to_str(const gwpacked_date* date, char* out, int32_t size)
{
    gwdate unpacked;
    unpacked.day = date->day;
    unpacked.month = date->month;
    unpacked.year = static_cast<uint16_t>(date->yearhigh * 256 + date->yearlow);
    return gwdate_to_str(&unpacked, out, size);
}
