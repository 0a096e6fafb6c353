// The diagram's page: its size and window mapping, the frame and margins of
// the layout, and the axes' names and ranges of the loaded product.
#pragma once

#include <windows.h>

#include <stdint.h>

// Sets the page size into the state, the mapping mode and window origin of
// the state's device context.
void dgr_page(void);
// Frame, margins and extra scales of the state's axes on a page of that size;
// extrascales 0 picks the family's default.
void dgr_layout(int width, int height, bool lpaoverairflow, int16_t extrascales);
// The x and y names and the y unit text of the state's axes.
void dgr_axes_names(void);
// Title, names and the logarithmic ranges of the loaded product.
void dgr_axes_setup(void);
