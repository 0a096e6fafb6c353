// The process-wide catalogue handle and the nesting depth of its reads.
#include "database/duv_database.h"

#include <windows.h>

#include <initializer_list>

#include "database/velda_access.h"
#include "gwmsg.h"

namespace {

// Used only on the host's user-interface thread.
short handle = -1;
// Begins that succeeded and are not yet ended, reads and updates together.
short depth = 0;

bool fileExists(const char* path)
{
    const DWORD attributes = path ? GetFileAttributesA(path) : INVALID_FILE_ATTRIBUTES;
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

short begin(short (*beginQuick)(qb_file_handle))
{
    // An end without its begin takes the depth below zero; starting from 0 again makes this begin
    // count as the outermost.
    if (depth < 0)
        depth = 0;
    if (handle < 0) {
        MessageBoxA(nullptr, "Technical database not initialized!", nullptr, MB_OK | MB_ICONWARNING | MB_TASKMODAL);
        return -1;
    }
    // The engine is asked only when the data file is closed; an inner begin just adds to the
    // depth.
    if (!qbfileisopen(handle) && beginQuick(handle) != 0)
        return -1;
    // Counted only after the engine agreed, so a caller that got -1 must not call the end.
    ++depth;
    return handle;
}

short end()
{
    --depth;
    if (handle < 0)
        return handle;
    if (qbfileisopen(handle) && depth < 1)
        return qbendquick(handle);
    return qbfileisopen(handle);
}

} // namespace

short duv_open_database(const char* dictionary, const char* data)
{
    if (handle >= 0)
        return handle;
    // Both files are checked before the engine is called; a null path counts as missing and is
    // shown as an empty name.
    for (const char* path : {dictionary, data}) {
        if (!fileExists(path)) {
            gwmsg_infof(nullptr, "File not found\r\n%s", path ? path : "");
            return -1;
        }
    }
    depth = 0;
    // A failed open leaves the handle negative, so a later call tries again.
    handle = qbopendatabase(dictionary, data, 0);
    return handle;
}

short duv_beginread(void)
{
    return begin(qbbeginquickread);
}

short duv_beginupdate(void)
{
    return begin(qbbeginquickupdate);
}

short duv_endread(void)
{
    return end();
}

short duv_endupdate(void)
{
    return end();
}

short duv_close(void)
{
    if (handle < 0)
        return handle;
    qbclosedatabase(handle);
    handle = -1;
    // Reads still open are forgotten along with the handle.
    depth = 0;
    return 0;
}

short duv_gethandle(void)
{
    return handle;
}
