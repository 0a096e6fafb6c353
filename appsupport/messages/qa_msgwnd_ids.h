// Resource and item ids of the message windows (shared by the resource
// script and the code).
#pragma once

#define QA_ICON_INFORMATION 380
#define QA_DLG_CHECKMESSAGE 381
#define QA_DLG_TIMEDMESSAGE 382
#define QA_DLG_TIMEDMESSAGE_TALL 383

#define QA_ITEM_ICON 51
#define QA_ITEM_MESSAGE 61
#define QA_ITEM_COUNTDOWN 62
#define QA_ITEM_CHECK 101

#define QA_TIMER_CLOSE 780
#define QA_TIMER_COUNTDOWN 781
