// The room plan: the designed room seen from above, painted with plain GDI
// into the location window. Room metres (x along the length, y across the
// width, directions as clock positions) are mapped to pixels by a view
// record made for each paint. Every pen, brush and font made here is
// deleted when its symbol or frame is done.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "gwarray.h"
#include "ombr_methoddata.h"

// The mapping from room metres to pixels of one paint.
typedef struct locwnd_viewtype {
    int32_t left, top, right, bottom;   // drawing area: client less the margin
    int32_t x_origin, y_origin;
    double x_scale, y_scale;            // pixels per metre, always equal
    int32_t margin;
    int16_t symbol_kind;                // device kind every device is drawn with
    uint8_t walls_shown;
    HDC dc;
} locwnd_viewtype;

// What the symbols need to know of the designed product.
typedef struct locplan_producttype {
    int16_t device_class;       // of the design state
    double plan_length;         // m; 0.005 or less: the kind's default size
    double plan_width;          // m
    char code[32];              // product code
    uint8_t has_accessory;      // the design state's accessory code is set
    int16_t kind_number;        // the product's device kind number
    char side_letter;           // first letter of the beam code's side code, 0 none
} locplan_producttype;

enum {
    LOCPLAN_BLACK = RGB(0, 0, 0),
    LOCPLAN_RED = RGB(255, 0, 0),
    LOCPLAN_BLUE = RGB(0, 0, 255),
    LOCPLAN_YELLOW = RGB(255, 242, 0),
    LOCPLAN_LIGHT_BLUE = RGB(160, 210, 255),
    LOCPLAN_MID_BLUE = RGB(80, 170, 255),
    LOCPLAN_WALL_GREY = RGB(220, 220, 220),
    LOCPLAN_BAND_GREY = RGB(240, 240, 240),
};

// Fits a room of length by width metres into the client rectangle (with
// the walls flag one metre of wall band around it; without it, a room that
// would cover the axis legend's corner goes beside or above it): 0; -1 with
// the view unchanged when the client is 4 pixels or less wide or high.
int locplan_view_setup(locwnd_viewtype* view, const RECT* client, double length, double width, int walls,
                       HDC dc);
// The pixel of a room point, and the pixel length of a distance.
POINT locplan_point(const locwnd_viewtype* view, double x, double y);
int locplan_length(const locwnd_viewtype* view, double d);

// Primitives in metres with the device context's current pen and brush.
void locplan_circle(const locwnd_viewtype* view, double x, double y, double radius);
void locplan_rect(const locwnd_viewtype* view, double x0, double y0, double x1, double y1);
void locplan_line(const locwnd_viewtype* view, double x0, double y0, double x1, double y1);
void locplan_polygon(const locwnd_viewtype* view, const double* xy, int n);

// The room and, with the view's walls flag, its walls with their bands and
// the wall entries (m; walls y = 0, x = L, y = W, x = 0 in that order).
void locplan_room_frame(const locwnd_viewtype* view, double length, double width, const double entries[4]);
// The small L/W axis legend with its origin at a pixel.
void locplan_axis_legend(const locwnd_viewtype* view, int px, int py);

// Symbol sizes of a kind for the product: A across the blow direction, B
// along it (m), and the circle radius of kind 2.
void locplan_symbol_size(int16_t kind, const locplan_producttype* product, double* a, double* b);
double locplan_circle_radius(const locplan_producttype* product);
// The end-piece sign of a kind-5 or kind-7 device blowing first to the
// direction: 0 no end piece, +-2 or +-4 (the sign picks the end).
int16_t locplan_end_sign(const locplan_producttype* product, int16_t direction);

// Every placement not skipped (layout_placetype items) with the view's
// symbol kind and its direction arrows.
void locplan_devices(const locwnd_viewtype* view, const gwarray* places, const locplan_producttype* product);
// The person from above at (px, py) m facing (dx, dy), where dx runs along
// plan y and dy along plan x; nothing for a placement of 0. The legs show
// only for a seated person.
void locplan_person_mark(const locwnd_viewtype* view, double px, double py, double dx, double dy,
                         const dsg_persontype* person);
// The index of the first placement not skipped whose drawn symbol holds
// the pixel (borders included), or -1.
int locplan_pick(const locwnd_viewtype* view, const gwarray* places, const locplan_producttype* product, POINT pixel);
