// The plug-ins' messages in the user's language: the text read by its number,
// its English default where the language database lacks it.
#pragma once

#include <windows.h>

#include <stdint.h>

// Information box with the plug-in's caption; the button pressed.
int plg_msg_info(HWND owner, int32_t number, const char* english);
// The same, followed by the details formatted printf-style (the values the
// plug-in fills in stay out of the language text).
int plg_msg_infof(HWND owner, int32_t number, const char* english, const char* details, ...);
// Information box of TavApi (qa_msgbox, its caption).
int plg_msg_api(HWND owner, int32_t number, const char* english);
