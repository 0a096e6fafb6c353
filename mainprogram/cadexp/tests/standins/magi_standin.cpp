// A recording stand-in for the drop entries of TavMagi: each call appends a
// line to the file named by TAV_CADEXP_LOG: the entry, the Revit family
// flag, the product code, the operating point's class, product code and
// valid flag. Built without the Revit entry as the incompatible module.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "ombr_methoddata.h"

namespace {

void record(const char* entry, const ombr_methoddatatype* data, int rfamode)
{
    char path[MAX_PATH] = "";
    if (GetEnvironmentVariableA("TAV_CADEXP_LOG", path, sizeof path) == 0)
        return;
    FILE* f = std::fopen(path, "ab");
    if (!f)
        return;
    int16_t valid = 0;
    std::memcpy(&valid, &data->operatingpoint.airflowflag, sizeof valid);
    std::fprintf(f, "%s|rfa=%d|%.31s|class=%.6s|point=%.31s|valid=%d\n", entry, rfamode, data->productcode,
                 data->operatingpoint.dampercode, data->operatingpoint.code, valid);
    std::fclose(f);
}

} // namespace

extern "C" int WINAPI magidrop_export(ombr_methoddatatype* data, int rfamode)
{
    record("magidrop_export", data, rfamode);
    return 7;
}

#ifndef CADEXP_STANDIN_WITHOUT_REVIT
extern "C" int WINAPI magirevit_export(ombr_methoddatatype* data, int rfamode)
{
    record("magirevit_export", data, rfamode);
    return 7;
}
#endif
