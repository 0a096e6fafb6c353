// The sound trace of the Zunt Pelmo WUK damper correction.
#include "acoustics/qpca_sounddebug.h"

#include <stdio.h>
#include <string.h>
#include <windows.h>

namespace {

// Writes flow-data records as text to a trace file beside the library's module, if that file
// exists at the first call. sound_debug_dump keeps one trace object for the process, and its state
// decides between doing nothing, emptying the file and appending. The printed k is dp / qv2
// whatever exponent the record carries: 400 Pa at 20 l/s shows 1, and an airflow of 0 shows 0.
double coefficient(float qv, float dp)
{
    return qv > 0.0f ? dp / (static_cast<double>(qv) * qv) : 0.0;
}

void writeTrace(FILE* f, const qpca_flowdatatype* fd, float minadj, float adj)
{
    // One byte longer than the field, so an id that fills it completely still ends in a zero.
    char id[sizeof fd->id + 1] = {};
    memcpy(id, fd->id, sizeof fd->id);
    fprintf(f, "ID: %s\n", id);
    fprintf(f, "MIN-adj:%0.1f, Adj:%0.1f\n", minadj, adj);
    fprintf(f, "--------------------------\n");
    fprintf(f, "Qv-dp points:\n");
    if (fd->nadjpoint > 0) {
        const float qv = fd->adjpoint[0], dp = fd->adjpoint[1];
        fprintf(f, "Qv: %0.1f\tdp: %0.1f\tk: %0.4f\n", qv, dp, coefficient(qv, dp));
    }
    // The second bound keeps a count larger than the table from reading past its rows.
    for (int i = 0; i < fd->ndamper && i < QPCA_MAX_DAMPER_ROWS; ++i) {
        const float a = fd->dampertable[i][0], qv = fd->dampertable[i][1], dp = fd->dampertable[i][2];
        fprintf(f, "a: %0.1f\tQv: %0.1f\tdp: %0.1f\tk=%0.4f\n", a, qv, dp, coefficient(qv, dp));
    }
    fprintf(f, "Lw points:\n");
    for (int i = 0; i < fd->npoints && i < QPCA_MAX_POINTS; ++i) {
        const qpca_qvdplwpointtype p = fd->points[i];
        fprintf(f, "Qv: %0.1f\tdp: %0.1f\tk: %0.4f\tlw: ", p.qv, p.dp, coefficient(p.qv, p.dp));
        for (float band : p.lw)
            fprintf(f, "%2.2f,", band);
        fprintf(f, "\n");
    }
    fprintf(f, "\n\n");
}

// The folder of the module this code lives in.
std::string moduleFolder()
{
    // Looking the module up by an address inside it finds the library rather than the host
    // program. The reference count is left unchanged, so there is no handle to free.
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(&moduleFolder), &module))
        return std::string();
    char path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameA(module, path, MAX_PATH);
    // A return value equal to the buffer size means the path was cut off.
    if (n == 0 || n >= MAX_PATH)
        return std::string();
    std::string folder(path, n);
    const size_t slash = folder.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : folder.substr(0, slash);
}

} // namespace

void qpca_soundtrace::dump(const qpca_flowdatatype* fd, float minadj, float adj)
{
    // The answer sticks: a file created after the first call does not switch tracing on.
    if (state_ == 0)
        state_ = GetFileAttributesA(path_.c_str()) != INVALID_FILE_ATTRIBUTES ? 1 : -1;
    if (state_ < 0 || !fd)
        return;
    FILE* f = fopen(path_.c_str(), state_ == 1 ? "w" : "a");
    if (!f)
        return;
    // Set only after a successful open, so a failed first attempt still empties the file next
    // time.
    state_ = 2;
    writeTrace(f, fd, minadj, adj);
    fclose(f);
}

void sound_debug_dump(const qpca_flowdatatype* fd, float minadj, float adj)
{
    static qpca_soundtrace trace([] {
        char path[MAX_PATH] = {};
        snprintf(path, sizeof path, "%s\\%s", moduleFolder().c_str(), "ZuntSoundDebug.txt");
        return std::string(path);
    }());
    trace.dump(fd, minadj, adj);
}
