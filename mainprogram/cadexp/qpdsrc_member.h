// A member line of a family source file: product code, plenum code, name and
// parameter items, read into a family member with the product's catalogue
// data (preselection texts, parameter pairs, descriptions).
#pragma once

#include <windows.h>

#include "cadfamily_records.h"

// Shows one message of the source reader to the window's user.
void qpdsrc_show(HWND window, const char* text);
// Shows language text `text` (the English when it is missing) as
// qpdsrc_show, followed after a blank by the name when one is given (the
// value or line the message is about).
void qpdsrc_show_text(HWND window, int text, const char* english, const char* name = nullptr);
// Fills the member from a member line, keeping what the record already
// holds (the code text of a "CODE:" line); names longer than nameLimit
// characters are refused. 0; -1 with its error line shown.
int qpdsrc_member(HWND window, const char* line, cadfamily_member* member, int nameLimit);
