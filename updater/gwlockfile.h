// The update lock file "version.lck": a 200-byte file held open by the
// updating process, naming its holder, that others may read but neither take
// over nor delete while it is held.
#pragma once

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    GW_LOCKFILE_NAME_SIZE = 300,  // wide characters of the name, terminator included
    GW_LOCKFILE_CHARS = 100,      // UTF-16 characters of the file (200 bytes)
    GW_LOCKFILE_HOLDER_SIZE = 100 // characters of an out holder, terminator included
};

// One lock: the open handle (INVALID_HANDLE_VALUE when none) and the file.
typedef struct gwlockfile {
    HANDLE handle;
    wchar_t name[GW_LOCKFILE_NAME_SIZE];
} gwlockfile;
static_assert(sizeof(gwlockfile) == sizeof(HANDLE) + GW_LOCKFILE_NAME_SIZE * sizeof(wchar_t),
              "the lock record is the handle and the name");

// Clears the record: no handle, empty name.
void gwlockfile_init(gwlockfile* lock);
// Takes the lock file for this process and writes the holder text into it.
// 0 held; -1 the file could not be created (or its name does not fit the
// record); -2 another process holds it (its holder text, at most 98
// characters, in outholder when not null); -3 it could be opened neither for
// writing nor for reading. With messages set, failures are told to the user.
int gwlockfile_open(HWND owner, gwlockfile* lock, const wchar_t* file, const wchar_t* holder,
                    wchar_t* outholder, int messages);
// gwlockfile_open with ANSI texts: the file name (at most 259 characters,
// else -1), the holder (cut to 109 characters; null for none) and the out
// holder (GW_LOCKFILE_HOLDER_SIZE bytes, at most 99 used).
int gwlockfile_open_ansi(HWND owner, gwlockfile* lock, const char* file, const char* holder, char* outholder,
                         int messages);
// Closes and deletes the held file and clears the record; nothing when the
// record holds no lock.
void gwlockfile_close(gwlockfile* lock);

#ifdef __cplusplus
}
#endif
