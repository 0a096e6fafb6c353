// Resource and control ids of the update manager.
#pragma once

#define RUVEX_IDI_MAIN 9
#define RUVEX_IDD_TIMED 111
#define RUVEX_IDC_TIMED_TEXT 100
#define RUVEX_IDC_PHASE 100
#define RUVEX_IDC_HINT 101
#define RUVEX_IDC_FILES 102
#define RUVEX_IDC_PROGRESS 300
#define RUVEX_CMD_UPDATE 121
#define RUVEX_CMD_CANCEL 2
#define RUVEX_CMD_QUIT 999
#define RUVEX_IDD_AUTH 120
#define RUVEX_IDC_AUTH_USER 103
#define RUVEX_IDC_AUTH_PASSWORD 104
