// Resource numbers of the design dialogs. Their controls carry the numbers
// the dialog routines use directly.
#pragma once

#define IDD_DSGDLG_BEAM 201
#define IDD_DSGDLG_BEAM_AQ 204
#define IDD_DSGDLG_BEAM_NOZZLE 207
#define IDD_DSGDLG_DISPLACEMENT 203
#define IDD_DSGDLG_PANEL 209
#define IDD_DSGDLG_PANEL2 210
#define IDD_DSGDLG_OPTIMIZE4 211
#define IDD_DSGDLG_OPTIMIZE2 212
#define IDD_DSGDLG_MOVEROWS 223
#define IDD_DSGDLG_PERFORATED 231
#define IDD_DSGDLG_PERFORATED_SUPPLY 232
#define IDD_DSGDLG_ROOM 251
#define IDD_DSGDLG_LOCATION 260
#define IDD_DSGDLG_SWAPPANELS 261
