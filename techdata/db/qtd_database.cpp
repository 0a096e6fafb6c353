// The technical database of the process: one handle, opened by the first
// module that asks, and a nesting count of quick reads.
#include "qtd_database.h"

#include <windows.h>

#include <initializer_list>

#include "database/velda_access.h"
#include "db/qpdcore.h"
#include "gwmsg.h"
#include "searchcode/qpca_searchcode.h"

namespace {

int16_t gHandle = -1; // negative: not open
int16_t gNesting = 0; // qtd_beginread calls not yet ended

// A null path and a directory both count as missing.
bool fileExists(const char* path)
{
    const DWORD attributes = path ? GetFileAttributesA(path) : INVALID_FILE_ATTRIBUTES;
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

int16_t qtd_open_database(const char* ddqpath, const char* datapath)
{
    if (gHandle >= 0)
        return gHandle;
    // The definition file is checked first, so when both are missing only that one is reported.
    for (const char* path : {ddqpath, datapath}) {
        if (!fileExists(path)) {
            gwmsg_infof(nullptr, "File not found\r\n%s", path ? path : "");
            return -1;
        }
    }
    // Must come before the open: qpdf_open_database takes the definition path from the core
    // record, not from an argument.
    qpdcore_init(nullptr, nullptr, ddqpath);
    gNesting = 0;
    gHandle = qpdf_open_database(datapath, 0);
    return gHandle;
}

int16_t qtd_gethandle(void)
{
    return gHandle;
}

int16_t qtd_beginread(void)
{
    // Unmatched ends can leave the count below 0; it restarts here so that they do not cancel
    // later begins.
    if (gNesting < 0)
        gNesting = 0;
    if (gHandle < 0) {
        MessageBoxA(nullptr, "Technical database not initialized!", "", MB_OK | MB_ICONWARNING | MB_TASKMODAL);
        return -1;
    }
    // Only a read that finds the file closed starts the engine's quick read. On failure the count
    // is unchanged, so a failed begin must not be paired with an end.
    if (!qbfileisopen(gHandle) && qbbeginquickread(gHandle) != 0)
        return -1;
    ++gNesting;
    return gHandle;
}

int16_t qtd_endread(void)
{
    // Counted down even when the database is closed; opening and beginning a read put it right.
    --gNesting;
    if (gHandle < 0)
        return gHandle;
    if (qbfileisopen(gHandle) && gNesting <= 0)
        return qbendquick(gHandle);
    return 0;
}

int16_t qtd_close(void)
{
    if (gHandle < 0)
        return gHandle;
    qbclosedatabase(gHandle);
    qpca_forget_pyrrin_formats();
    gHandle = -1;
    gNesting = 0;
    return 0;
}

int16_t qpdf_open_database(const char* datapath, int16_t create)
{
    if (!create && !fileExists(datapath))
        return -1;
    return qbopendatabase(qpdcore_ddqFilename(), datapath, create);
}
