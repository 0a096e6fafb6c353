/*
 * Compares measured sound levels with those of the loaded curve model, line by line, from one
 * tab-separated text file to another. The heading line is copied; each further line gives two
 * operating values and one level per band, from which dpdata_lw computes its own levels. Every
 * input line yields a measured, a computed and a difference row, then an empty line. The product
 * must have been loaded before the run.
 */
#include "dgr_soundtest.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dgr_state.h"
#include "language/qlg_message.h"
#include "plg_dpdata.h"

namespace dgr_soundtest_detail {

enum { COLUMNS = 2 + QPCA_BANDS };

// A field that is missing or not a number keeps the column's value.
void readLine(char* line, float values[COLUMNS])
{
    // The line is cut up in place: each tab becomes a terminator, so strtof cannot read on into
    // the next field.
    line[std::strcspn(line, "\r\n")] = '\0';
    char* field = line;
    for (int column = 0; column < COLUMNS && field != nullptr; ++column) {
        char* tab = std::strchr(field, '\t');
        if (tab != nullptr)
            *tab = '\0';
        char* end = nullptr;
        const float value = std::strtof(field, &end);
        if (end != field)
            values[column] = value;
        field = tab != nullptr ? tab + 1 : nullptr;
    }
}

void writeBands(FILE* out, const float bands[QPCA_BANDS])
{
    for (int b = 0; b < QPCA_BANDS; ++b)
        std::fprintf(out, b + 1 < QPCA_BANDS ? "%0.1f\t" : "%0.1f\n", bands[b]);
}

} // namespace dgr_soundtest_detail

void dgr_module_folder(char* out, int32_t size)
{
    HMODULE self = nullptr;
    // Asking by the address of this function finds the module that contains it, even when that is
    // a DLL inside another program. The reference count is left unchanged, so the handle needs no
    // release.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&dgr_module_folder), &self);
    char path[MAX_PATH] = "";
    GetModuleFileNameA(self, path, MAX_PATH);
    char* slash = std::strrchr(path, '\\');
    if (slash != nullptr)
        slash[1] = '\0';
    std::snprintf(out, static_cast<size_t>(size), "%s", path);
}

int16_t dgr_soundtest_run(const char* folder)
{
    const std::string base(folder);
    FILE* in = std::fopen((base + "lwinput.txt").c_str(), "rt");
    if (in == nullptr)
        return DGR_FAILED;
    FILE* out = std::fopen((base + "lwoutput.txt").c_str(), "w+t");
    if (out == nullptr) {
        std::fclose(in);
        return DGR_FAILED;
    }
    char line[1024];
    if (std::fgets(line, sizeof line, in) != nullptr)
        std::fputs(line, out);
    // Declared outside the loop because readLine keeps the value of an empty field: a column left
    // blank repeats the line above, or 0 on the first.
    float values[dgr_soundtest_detail::COLUMNS] = {};
    while (std::fgets(line, sizeof line, in) != nullptr) {
        dgr_soundtest_detail::readLine(line, values);
        const float* measured = values + 2;
        float computed[QPCA_BANDS];
        dpdata_lw(values[0], values[1], computed);
        float difference[QPCA_BANDS];
        // Positive where the measurement is louder: 52.0 measured and 50.5 computed give 1.5.
        for (int b = 0; b < QPCA_BANDS; ++b)
            difference[b] = measured[b] - computed[b];
        std::fprintf(out, "%0.0f\t%0.0f\t", values[0], values[1]);
        dgr_soundtest_detail::writeBands(out, measured);
        // Two blank columns stand in for the operating values, so the bands stay aligned with the
        // measured row.
        std::fputs("  \t  \t", out);
        dgr_soundtest_detail::writeBands(out, computed);
        std::fputs("  \t  \t", out);
        dgr_soundtest_detail::writeBands(out, difference);
        std::fputs("\n", out);
    }
    std::fclose(in);
    std::fclose(out);
    qlg_gwmsg_info(dgr_state.parent, 26114, "lwoutput.txt generated");
    return DGR_OK;
}
