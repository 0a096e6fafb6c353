// Resource ids of the export dialogs.
#pragma once

#define IDD_IDA_SETTINGS 550
#define IDC_IDA_DP1 101
#define IDC_IDA_DP2 102
#define IDC_IDA_DP3 103
#define IDC_IDA_T1 111
#define IDC_IDA_T2 112
#define IDC_IDA_T3 113
#define IDC_IDA_QMW 121
// Cooling and heating stay consecutive: CheckRadioButton takes the two as the ends of an id range
// and clears the others in it.
#define IDC_IDA_COOLING 141
#define IDC_IDA_HEATING 142
#define IDC_IDA_DP1_UNIT 79
#define IDC_IDA_DP2_UNIT 81
#define IDC_IDA_DP3_UNIT 83
#define IDC_IDA_T1_UNIT 85
#define IDC_IDA_T2_UNIT 87
#define IDC_IDA_T3_UNIT 89
#define IDC_IDA_QMW_UNIT 91
