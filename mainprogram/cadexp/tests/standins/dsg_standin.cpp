// A recording stand-in for TavDsg's Bentley and IDA entries: each call
// appends a line to the file named by TAV_CADEXP_LOG and answers
// TAV_CADEXP_RESULT (0 when unset); the availability test answers
// TAV_CADEXP_AVAILABLE (0 when unset).
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ombr_methoddata.h"

namespace {

int answer(const char* name)
{
    char text[32] = "";
    return GetEnvironmentVariableA(name, text, sizeof text) > 0 ? std::atoi(text) : 0;
}

void record(const char* line)
{
    char path[MAX_PATH] = "";
    if (GetEnvironmentVariableA("TAV_CADEXP_LOG", path, sizeof path) == 0)
        return;
    if (FILE* f = std::fopen(path, "ab")) {
        std::fprintf(f, "%s\n", line);
        std::fclose(f);
    }
}

} // namespace

extern "C" int WINAPI bentley_export(const ombr_methoddatatype* block, const char* numbers)
{
    char line[256];
    std::snprintf(line, sizeof line, "bentley_export|%.31s|%s", block->productcode, numbers ? numbers : "(null)");
    record(line);
    return answer("TAV_CADEXP_RESULT");
}

extern "C" int WINAPI is_bentley_export_available(const char* numbers, const char* code)
{
    char line[256];
    std::snprintf(line, sizeof line, "is_bentley_export_available|%s|%s", numbers ? numbers : "(null)",
                  code ? code : "(null)");
    record(line);
    return answer("TAV_CADEXP_AVAILABLE");
}

extern "C" int WINAPI ida_information_to_clipboard(ombr_methoddatatype* block)
{
    int16_t method = 0;
    std::memcpy(&method, &block->method, sizeof method);
    char line[256];
    std::snprintf(line, sizeof line, "ida_information_to_clipboard|%.31s|method=%d", block->productcode, method);
    record(line);
    return answer("TAV_CADEXP_RESULT");
}
