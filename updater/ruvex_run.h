// The update manager's run: start-up checks, the status window's message
// loop, and starting a program again afterwards.
#pragma once

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

// The whole program: programfile is its own file name (the internet folder
// is its folder), cmdline the command string, show the start's show state.
// Every start-up failure is told once and gives -1; otherwise the quit
// message's value once the window is gone. The program lock is released and
// the command fields wiped before it returns.
int ruvex_run(HINSTANCE instance, const char* programfile, const char* cmdline, int show);
// Opens the file with the shell's default verb: 0 (also for an empty path),
// or -1 when the shell refuses.
int ruvex_run_program(const char* path);
// Starts the command string's program E again when its canonical path names
// an existing file inside the installation folder: 0 started, -1 refused
// (not told) or refused by the shell.
int ruvex_restart_program(void);

#ifdef __cplusplus
}
#endif
