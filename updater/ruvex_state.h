// The update manager's program state: one instance for the process.
#pragma once

#include <windows.h>

#include <cstdint>

#include "gwlockfile.h"
#include "ruvex_cmdline.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    RUVEX_URLPATH_SIZE = 1024,
    RUVEX_FOLDER_SIZE = MAX_PATH
};

typedef struct ruvex_program {
    HWND mainwnd;
    HWND progress;                             // the progress bar, id 300
    char title[64];                            // window title, message caption and HTTP agent
    char internetfolder[RUVEX_FOLDER_SIZE];    // the folder of the program's own file
    char installfolder[RUVEX_FOLDER_SIZE];     // the internet folder's parent
    char UrlPath[RUVEX_URLPATH_SIZE];          // the update server's base address
    ruvex_cmdline cmd;                         // the command string's fields
    int16_t cancel;                            // 1 once the user pressed Cancel
    int16_t restart;                           // 1 once the update closed the main program
    gwlockfile lock;                           // the program lock, <internet folder>\version.lck
} ruvex_program;

// The program state.
ruvex_program* ruvex_state(void);
// Zeroes the state (the command's password and user name too) and clears
// the lock record.
void ruvex_state_clear(void);
// Sets the internet folder to the folder part of the program's own file name
// and the installation folder to the internet folder's parent. -1 when either
// does not fit or the name has no folder part.
int ruvex_state_set_folders(const char* programfile);

#ifdef __cplusplus
}
#endif
