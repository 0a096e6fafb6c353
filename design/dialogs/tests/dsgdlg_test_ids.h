// Resource ids of the design dialog framework's test dialog; its controls
// carry the ids every design dialog gives them.
#pragma once

#define IDD_DSGDLG_TEST 2890
#define IDC_DSGTEST_AIRFLOW_LABEL 102
#define IDC_DSGTEST_AIRFLOW2_LABEL 302
#define IDC_DSGTEST_SOUND 401
#define IDC_DSGTEST_SOUND_LABEL 402
#define IDC_DSGTEST_ADJUST 403
#define IDC_DSGTEST_ADJUST_LABEL 404
#define IDC_DSGTEST_SLIDER 410
#define IDC_DSGTEST_TABS 420
#define IDC_DSGTEST_EXTRA 430
#define IDD_DSGDLG_NOZZLE_TEST 2891
