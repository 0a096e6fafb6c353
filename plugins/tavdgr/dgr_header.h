// What stands around the curves of the pressure-drop diagram: the header
// with the product's name, operating point, ratings and octave bands, the
// frame with its names and grids in the user's units, the operating-point
// mark and the extra scales under and above the frame.
#pragma once

#include <windows.h>

#include <stdint.h>

// Header geometry from the header font: row height K, column width G and
// the left edge M of the 8 G wide header.
struct dgr_headergeometry {
    int k, g, m;
};
dgr_headergeometry dgr_header_geometry(void);

// Stamp, header (not on a bare diagram), frame, grids, extra scales and the
// operating-point mark.
void dgr_header(HDC dc);
// The one-cell title box with the fitted title and the side, nozzle and note
// texts under it.
void dgr_title_box(HDC dc);
// The frame, its names and both grids in the user's units; the extra scales
// too when scales is set. The axes hold the SI ranges again afterwards.
void dgr_frame(HDC dc, bool scales);
void dgr_extra_scales(HDC dc, int y, int16_t bits);
void dgr_eto_stamp(HDC dc, int x, int y);
