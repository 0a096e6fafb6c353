// The attenuation table: its rows from the product's flow data, and its
// drawing into the picture.
#pragma once

#include <stdint.h>

#include "records/qpca_flowdata.h"

// Rows from the single spectrum, else from the positioned rows (at most
// DLW_MAX_ROWS); the number of rows.
int16_t dlw_rows_from_flowdata(const qpca_flowdatatype* fd);
// Loads the state's product: 0, -1 or -19998.
int16_t dlw_load_product(void);
// Page set-up and the table, when there are rows; sets the picture size.
void dlw_draw_table(void);
