// Resource numbers of the quick-selection dialogs.
#pragma once

#define IDD_QSEL_FAMILY 301
#define IDD_QSEL_BEAMS 305
#define IDD_QSEL_BEAMS_ADJUSTABLE 306
#define IDD_QSEL_DESIGNDATA 310
