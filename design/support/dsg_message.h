// The design module's messages in the user's language: the text read by its
// number, its English default where the language database lacks it, shown
// in the module's information box.
#pragma once

#include <windows.h>

#include <stdint.h>

// Shows the text of the number (english when missing); the button pressed.
int dsg_msg_info(HWND owner, int32_t number, const char* english);
// The same, followed by the details formatted printf-style: the values the
// program fills in (a pressure, a command line) stay out of the language
// text.
int dsg_msg_infof(HWND owner, int32_t number, const char* english, const char* details, ...);
// "Beam power cannot be calculated" with the reason of the capacity
// calculation's code (-1 illegal product data, -3 and -4 out of the lower
// and upper limit; other codes name none).
void dsg_msg_capacity_failed(HWND owner, int16_t code);
