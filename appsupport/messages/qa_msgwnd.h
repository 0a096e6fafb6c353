// Message windows of their own: a message with a check box, and a message
// that closes itself after some seconds, modal or modeless. Each window keeps
// its own message, seconds and countdown.
#pragma once

#include <windows.h>

#include "tavapi_api.h"

enum {
    QA_CHECKTEXT_MAX = 299,     // characters of a check-box text
    QA_COUNTDOWN_TEXT_SIZE = 80, // the countdown's language text
    QA_COUNTDOWN_TEXT_NUMBER = 4118,
    QA_OK_TEXT_NUMBER = 2001,
};

// The message with a check box (dialog 381), modally: 1 when the box was
// ticked as the user closed the window, else 0; -1 when the window could not
// be had.
TAVAPI_CAPI int qa_chkmsgbox(HWND owner, const wchar_t* message, const wchar_t* checkText);
// The message (dialog 382), modally, closing itself after seconds (0: no
// timer, no countdown); 0, or -1 when the window could not be had.
TAVAPI_CAPI int qa_timedmsgbox(HWND owner, const wchar_t* message, int seconds);
// The same as a modeless window (dialog 383 when tall is not 0, else 382),
// shown and returned at once; null when it could not be made.
TAVAPI_CAPI HWND qa_modeless_timedmsgbox(HWND owner, const wchar_t* message, int seconds, int tall);
