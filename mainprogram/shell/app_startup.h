// The life of the process: start-up before the main window, the main
// window's creation, the command line, the clean-up of an old shared data
// folder, the message loop and the shut-down.
#pragma once

#include <windows.h>

#include <stdint.h>

int app_init(HINSTANCE instance, const char* commandLine, char* sharedFolder);
int app_create_mainwindow(int showState);
void app_release();
// Keeps the cleaned command line as the argument; one longer than 299
// characters is refused (empty argument, the refused flag set).
void app_parse_cmdline(const char* commandLine);
bool app_cmdline_refused();
// Acts on the argument by posting start-up commands to the window (151,
// 600 or 601), or runs the start-up update check when there is none.
void app_startup_commands(HWND wnd);
// Offers to delete an old shared data folder and its plain files.
void app_shared_folder_cleanup(HWND wnd, const char* path);
// WinMain's steps; the process exit code.
int app_main(HINSTANCE instance, const char* commandLine, int showState);
