// Resource and control numbers of the design tools' dialogs.
#pragma once

#define IDD_SILENCER_FIELD 355
#define IDD_SILENCER_LIST 560
#define IDD_SILENCER 561

// Silencer list.
#define IDC_SILLIST_GROUP 36
#define IDC_SILLIST_LIST 180
#define IDM_SILLIST_INSERT 502
#define IDM_SILLIST_DELETE 503
#define IDM_SILLIST_EDIT 504

// Silencer: edits, check box, radio buttons and the damper list.
#define IDC_SIL_ID 101
#define IDC_SIL_SIZE 102
#define IDC_SIL_HEIGHT 103
#define IDC_SIL_LENGTH 104
#define IDC_SIL_BAND0 110
#define IDC_SIL_ACCEPTONLY 120
#define IDC_SIL_RANGE0 121
#define IDC_SIL_CIRCULAR 130
#define IDC_SIL_RECTANGULAR 131
#define IDC_SIL_DAMPERS 250
// Its group boxes and labels.
#define IDC_SIL_GENERAL 40
#define IDC_SIL_ATTENUATION 41
#define IDC_SIL_COMPATIBLE 42
#define IDC_SIL_AUTHORISED 43
#define IDC_SIL_ID_LABEL 50
#define IDC_SIL_SHAPE_LABEL 51
#define IDC_SIL_SIZE_LABEL 52
#define IDC_SIL_LENGTH_LABEL 53
#define IDC_SIL_RANGE1_LABEL 54
#define IDC_SIL_RANGE2_LABEL 55

// Edit field.
#define IDC_SILFIELD_COMBO 101
#define IDC_SILFIELD_EDITLIST 201
