// The general data export: a command file run through the design module's
// scripted calculation (TavDsg, bound by its decorated names), with the
// pictures of calculation and diagram lines put on an HTML page.
#pragma once

#include <windows.h>

#include <stddef.h>
#include <stdint.h>

#include "cadfamily_records.h"
#include "html_page.h"

enum {
    SPE_LINE_ERROR = -1,
    SPE_LINE_BLANK = 0,
    SPE_LINE_FILETYPE = 1,
    SPE_LINE_CALC = 2,
    SPE_LINE_COMMAND = 3,
    SPE_LINE_QDGRDRAW = 4,
    SPE_PAIRS_MAX = 100,
};

#pragma pack(push, 1)
typedef struct spe_pairtype {
    char key[3];
    char value[11];
} spe_pairtype;

// The product of a calculation line as the scripted calculation reads it.
typedef struct productrecordtype {
    char name[61];
    char code[62];
    char subcode[62];
    char description[81];
    char subdescription[81];
    int16_t nparams;
    spe_pairtype params[SPE_PAIRS_MAX];
    int16_t nsubparams;
    spe_pairtype subparams[SPE_PAIRS_MAX];
} productrecordtype;
#pragma pack(pop)
static_assert(sizeof(spe_pairtype) == 14, "a product record pair is 14 bytes");
static_assert(sizeof(productrecordtype) == 3151, "the product record is 3,151 bytes");
static_assert(offsetof(productrecordtype, code) == 61 && offsetof(productrecordtype, subcode) == 123 &&
                  offsetof(productrecordtype, description) == 185 &&
                  offsetof(productrecordtype, subdescription) == 266 && offsetof(productrecordtype, nparams) == 347 &&
                  offsetof(productrecordtype, nsubparams) == 1749,
              "product record layout");

// The five scripted-calculation entries.
struct spe_exports {
    int16_t(WINAPI* init)(HWND parent, const char* target);
    int16_t(WINAPI* command)(const char* line);
    int16_t(WINAPI* calc)(HDC dc, productrecordtype* product, int16_t* width, int16_t* height);
    int16_t(WINAPI* qdgr_draw)(HDC dc, int16_t* width, int16_t* height);
    void(WINAPI* release)(void);
};

// Loads "tavdsg.dll" from the program folder once and binds its entries: 0;
// -1 with "Desing module not found" or "Not compatible Desing module" (the
// module is then forgotten, so the next command loads it again).
int spe_bind_module(HWND window);
// The bound entries; null before a successful bind.
const spe_exports* spe_module_exports();
void spe_module_release();

// The kind of a command file line (SPE_LINE_*); a valid "FILETYPE:" line
// sets *started.
int spe_line_kind(const char* line, int* started);
// Fills the member from the value of a "CALC:" line (a bare code, a code
// with items, or a whole member line): 0; -1 with its error line shown.
int spe_calc_member(HWND window, const char* line, cadfamily_member* member);
// The product record the calculation is handed for a member.
void spe_product_of(const cadfamily_member& member, productrecordtype* product);

// One picture: 1 written into the page, 0 nothing drawn, -1 no bitmap (or,
// for a calculation, a value that does not read).
int spe_calc_picture(HWND window, const spe_exports& entries, const char* line, const char* picture,
                     HtmlPageFile& page);
int spe_qdgr_picture(const spe_exports& entries, const char* picture, HtmlPageFile& page);

// Runs the command file on the given entries (the bound ones for
// spe_run_source): 0, or -1.
int spe_run_source_with(HWND window, const spe_exports& entries, const char* source, const char* output,
                        HtmlPageFile& page);
int spe_run_source(HWND window, const char* source, const char* output, HtmlPageFile& page);

// The data export command of the order list: the run's result, or -1.
int docs_general_export(HWND window);
