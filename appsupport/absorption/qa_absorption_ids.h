// Resource and item numbers of the absorption dialog.
#pragma once

#define QA_DLG_ABSORPTION 205
#define QA_ABS_GROUP 60
#define QA_ABS_COEFF_FIRST 160 // 160 to 167: coefficients of the eight bands
#define QA_ABS_CLASS 190
#define QA_ABS_BAND_FIRST 300  // 300 to 307: band labels
