// Resource and control numbers of the engineering tool dialogs.
#pragma once

#define IDD_ETO_USERLIMITS 235
#define IDD_ETO_JETDEBUG 236
#define IDD_ETO_INSTALLATION 237
#define IDD_ETO_ALTITUDE 238

// User limits: row r has its check box at 101 + 10 r, its minimum at
// 102 + 10 r, its maximum at 104 + 10 r and its unit at 105 + 10 r.
#define IDC_ETO_LIMITS_HEAD 91
#define IDC_ETO_LIMITS_MIN 92
#define IDC_ETO_LIMITS_MAX 93
#define IDC_ETO_LIMITS_RESET 201

// Jet debug.
#define IDC_ETO_JET_TEXT 101
#define IDC_ETO_JET_DEVICE_LABEL 102
#define IDC_ETO_JET_JET_LABEL 103
#define IDC_ETO_JET_CASE_LABEL 104
#define IDC_ETO_JET_DEVICE 110
#define IDC_ETO_JET_JET 111
#define IDC_ETO_JET_ISOTHERMAL 112
#define IDC_ETO_JET_NORMAL 120
#define IDC_ETO_JET_MIN 121
#define IDC_ETO_JET_BOOST 122

// Installation and altitude.
#define IDC_ETO_FREEHEIGHT 101
#define IDC_ETO_ATTACHED 102
#define IDC_ETO_ATTACH_LABEL 103
#define IDC_ETO_ATTACH_LENGTH 112
#define IDC_ETO_UNIT 81
#define IDC_ETO_ALTITUDE 101
#define IDC_ETO_ALTITUDE_LABEL 102
#define IDC_ETO_ALTITUDE_NOTE 103
