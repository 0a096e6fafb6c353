// The completion of a design: the operating-range check, the pictures
// drawn into the call block's device contexts, and the dialog path that
// copies the design dialog's result back into the block.
#pragma once

#include <stdint.h>

#include "coil/dsg_values.h"
#include "ombr_methoddata.h"

// Result codes of the pictures besides 0 and -1.
enum {
    DSG_CEILING_TOO_CLOSE = -19996,
    DSG_WATER_OUT_OF_RANGE = -19997,
};

// 0 when the design passes, -1 when not; which 0 checks the first airflow
// and the supply temperatures, 1 the second airflow (panels only).
int16_t dsg_range_check(const dsg_valuestype* values, const ombr_methoddatatype* block, int16_t which);
// Writes the results into the block and draws the design's pictures into
// its device contexts: 0, -1, -19996, -19997 or -19999.
int16_t dsg_pictures(ombr_methoddatatype* block, const dsg_valuestype* values);
// The viewing direction of the pictures into the design record.
void dsg_view_direction(void);
// The number of pictures of the design: 3 for a Zunt Pelmo beam, 2 for
// panels with devices, else 1.
int16_t dsg_picture_count(const ombr_methoddatatype* block);
// The main code into the block's code fields of the case (both: into both)
// and into its installation record; the operating case into its case word.
void dsg_code_writeback(ombr_methoddatatype* block, int16_t both);
// After the design dialog closed with OK: the results into the block. 1
// when the product code and its parameters were changed, else 0. A zero
// no_view lets the engineering view link the cases.
int16_t dsg_dialog_done(ombr_methoddatatype* block, const dsg_valuestype* values, int16_t no_view);
// The dialogs' preview: the dialog path and the pictures on copies of the
// values and the block (whose device contexts are the preview's). The
// pictures' result, or -1 when the dialog path fails.
int16_t dsg_design_recalc(const dsg_valuestype* values, const ombr_methoddatatype* block);
