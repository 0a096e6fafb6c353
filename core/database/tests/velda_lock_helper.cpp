// Test helper: holds a data file open for updating, as a program in quick
// update does, until told to stop.
//   velda_lock_helper FILE READY-EVENT QUIT-EVENT
// Exit code 0 after a clean run, 1 when the file could not be opened.
#include <windows.h>

#include "database/qb_file.h"

int wmain(int argc, wchar_t** argv)
{
    if (argc != 4)
        return 2;
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2]);
    HANDLE quit = OpenEventW(SYNCHRONIZE, FALSE, argv[3]);
    if (!ready || !quit)
        return 2;
    ddq_handle d = ddq_createdatabase("*.*", 1024, 10, 1, 1, 10, 0);
    qb_file_handle h = qb_setup_file(d, argv[1], 1024, 10, 1, 1, 10, 2, 0, true);
    qb_file* f = qb_file_from_handle(h);
    if (!f || qb_read_file_header(f, 1) != 0)
        return 1;
    SetEvent(ready);
    WaitForSingleObject(quit, 30000);
    qb_release_file(h);
    return 0;
}
