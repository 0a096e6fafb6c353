// The multiproduct diagram: a source file naming up to ten products and the
// axis ranges, drawn by the diagram plug-in TavDgr into one picture shown on
// an HTML page.
#pragma once

#include <windows.h>

#include <stddef.h>
#include <stdint.h>

enum {
    MPD_PRODUCTS_MAX = 10,
    MPD_CODE_SIZE = 22,
    MPD_TEXT_SIZE = 21,
    MPD_PARAMS_SIZE = 600,
    MPD_TITLE_SIZE = 31,
    MPD_ERRORS_MAX = 6,
    MPD_PICTURE_SIZE = 1000,
};

// The request TavDgr's multiproduct diagram reads (its layout is TavDgr's;
// restated here since the program does not include the plug-in's headers).
#pragma pack(push, 1)
typedef struct multiproduct_entrytype {
    int16_t number;
    char code[MPD_CODE_SIZE];
    char text[MPD_TEXT_SIZE];
    char params[MPD_PARAMS_SIZE];  // name=value items joined by "|"
} multiproduct_entrytype;

typedef struct multiproduct_diagramtype {
    HDC dc;
    HWND owner;
    char title[MPD_TITLE_SIZE];
    float lpamin, lpamax, lpastep;
    uint8_t airflowgiven;
    float qvmin, qvmax;
    uint8_t pressuregiven;
    float dpmin, dpmax;
    int16_t count;
    multiproduct_entrytype products[MPD_PRODUCTS_MAX];
} multiproduct_diagramtype;
#pragma pack(pop)
static_assert(sizeof(multiproduct_entrytype) == 645, "a product entry is 645 bytes");
static_assert(offsetof(multiproduct_diagramtype, title) == 2 * sizeof(void*) &&
                  offsetof(multiproduct_diagramtype, count) == 2 * sizeof(void*) + 61 &&
                  sizeof(multiproduct_diagramtype) == 2 * sizeof(void*) + 63 + 10 * 645,
              "the multiproduct request's layout");

// Fills the request from the source file: 0; -1 after its message (a file
// that cannot be opened, an eleventh product, too many errors).
int mpd_read_source(HWND window, const char* source, multiproduct_diagramtype* request);
// Appends the product of a "PRODUCT:" value (number, text, product code,
// parameter items): 0; -1 when the value does not read.
int mpd_add_product(const char* value, multiproduct_diagramtype* request);
// Draws the request through TavDgr: its result; -1 when TavDgr cannot be
// loaded; -2 after "Cannot find methodfunction!" when it has no entry.
int mpd_call_diagram(HWND window, multiproduct_diagramtype* request);
// Draws the request on a white 1000 x 1000 picture and writes the page;
// shown receives the page (or, when no page could be opened, the picture)
// to show (HTML_PATH_SIZE bytes). 0; the diagram's result; -1 when no picture
// could be made.
int mpd_draw(HWND window, multiproduct_diagramtype* request, char* shown);
// The order list's multiproduct diagram command: 0 when done or cancelled,
// -1 on failure.
int docs_multiproduct_diagram(HWND window);
