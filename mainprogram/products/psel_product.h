// The product view: the main tab table, the switch between the views, the
// product's own tabs read from the product description database, the tab
// pages (web pages, methods, 3-D models) and the refresh of the product
// area after the configuration changed.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "mlib_methods.h"
#include "model/engine/qm_api.h"

class CVelda;

enum {
    PSEL_MAX_PRODUCT_TABS = 16,
    PSEL_TAB_TITLE_SIZE = 40,
    PSEL_RECNAME_SIZE = 9,        // record name: at most 8 characters
    PSEL_PRODUCT_NAME_SIZE = 300, // product name: at most 299 characters
    PSEL_CODE_TEXT_SIZE = 30,     // code text: at most 29 characters
    PSEL_MODEL_NAME_SIZE = 30,    // model entry text between ":" and "]": under 30
    PSEL_ADDRESS_SIZE = 600,
    PSEL_VIEW_TAB = 5,            // the product view's own tab
    PSEL_SELECTED_TAB = 2,        // the selected products' tab
};

// Tab kinds (of the main tabs and of the product tabs).
enum {
    PSEL_TAB_WEB = 1,
    PSEL_TAB_SEARCH = 2,
    PSEL_TAB_PRODUCT = 3,
    PSEL_TAB_METHODS = 4,
    PSEL_TAB_SELECTED = 5,
    PSEL_TAB_HELP = 6,
    PSEL_TAB_MODEL = 7,
    PSEL_TAB_DIMENSIONED = 9,
    PSEL_TAB_ATTACHMENTS = 10,
    PSEL_TAB_ENGINEER = 11,
};

// Content modes of the product area.
enum {
    PSEL_MODE_WEB = 1,
    PSEL_MODE_SEARCH = 2,
    PSEL_MODE_METHOD = 4,
    PSEL_MODE_ORDERLIST = 5,
    PSEL_MODE_MODEL = 7,
    PSEL_MODE_MODEL_DIMENSIONS = 8,
    PSEL_MODE_ENGINEER = 11,
};

struct psel_tabtype {
    int16_t kind;
    int16_t page;                            // attribute 1123
    char recname[PSEL_RECNAME_SIZE];         // product identifier (or "HELP")
    int16_t number;                          // of the record "%s_%2.2d"; hidden numbers are skipped
    wchar_t title[2][PSEL_TAB_TITLE_SIZE];   // product tabs use the first line only
    int16_t hascolour;
    COLORREF colour;
};

// What the main window's tab bar draws: a main tab's kind and two title
// lines, a product tab's text and its own colour.
struct app_tabtitletype {
    int16_t kind;
    wchar_t line1[PSEL_TAB_TITLE_SIZE];
    wchar_t line2[PSEL_TAB_TITLE_SIZE];
};
struct app_sidetabtype {
    wchar_t text[PSEL_TAB_TITLE_SIZE];
    int16_t hascolour;
    COLORREF colour;
};
const app_tabtitletype* app_tab_title(int16_t index);
const app_sidetabtype* app_side_tab(int16_t index);

// The product shown and its tabs. The tab counts and indexes themselves are
// the main window's tab state (side tabs).
struct psel_producttype {
    char id[PSEL_CODE_TEXT_SIZE];
    char name[PSEL_PRODUCT_NAME_SIZE];
    char code[PSEL_CODE_TEXT_SIZE];
    psel_tabtype tabs[PSEL_MAX_PRODUCT_TABS];
    mlib_methodlisttype methods;
    qm_handle model;
    char modelfile[MAX_PATH];
    // The sub-product configuration's completeness at the last refresh.
    int16_t subcomplete;
};
psel_producttype& psel_product();

// The main tab table (seven tabs) and the product state cleared.
void app_views_init();
const psel_tabtype* app_tab(int16_t index);
// The content mode of the product area (the tab state's side-tab kind).
int16_t& psel_content_mode();
// Shows the requested tab: 0; -1 when it is outside the table or the
// product description database cannot be opened.
int app_view_switch(HWND owner);
// The next switch to the product view loads its product afresh, as for a
// product the search found; otherwise the product configured last keeps its
// configuration when the view comes back to it.
void psel_next_product_fresh();
// Shows the selected products (the order list) unless they are shown.
void app_show_selected_products(HWND owner);
// Closes what a view of the given kind does not use.
void app_view_close_others(int kind);
// The current product tab's page (help and product views only).
void psel_show_tab(HWND owner);
// Opens method n of the product (commands 700 to 729).
void app_view_method(HWND owner, int index);
// The index of the method shown, -1 when none.
int psel_method_shown();
// Reads a method tab's METHOD entries into the product's list and shows
// them as a pop-up at the cursor (commands 700 + i).
void psel_method_menu(HWND owner, CVelda& db);

// The visible "P" record of that key made current, else false; notVisible
// is set when the record exists but is hidden from this program.
bool psel_find_product_rec(CVelda& db, const char* key, bool* notVisible);
// The kind of the current record from attribute 1510.
int16_t psel_tab_kind(CVelda& db);
// The tabs "%s_%2.2d" of a record name, 1 to 16, up to the first missing
// number, hidden ones skipped: their count.
int psel_read_tabs(CVelda& db, const char* recname, psel_tabtype* tabs);
// Makes a product current and reads its tabs: 0; -1 after "Productdata not
// found!" when its record "D" is missing.
int psel_read_product(CVelda& db, const char* productid);
// The methods of every method tab of a product code's product (its id
// looked up in the catalogue) into the emptied list: the index of the last
// tab whose record was found; -1 when there is none, the product is unknown
// or the description database cannot be opened.
int psel_read_product_methods(const char* code, mlib_methodlisttype* list);
// The model file of the current record's first extension entry: 0, -1 when
// the entry is missing, malformed, too long or names no usable file.
int psel_model_file_name(CVelda& db, const char* subcode, int subcomplete, char* file, char* flag);
// The same from an extension text (for callers that hold it already).
int psel_model_file_name_of(const wchar_t* entry, const char* subcode, int subcomplete, char* file, char* flag);
// The model of a model tab with the current sub-product (no record: the
// air-device variant name).
int psel_tab_model_name(CVelda* db, char* file, char* flag);
// The address (PSEL_ADDRESS_SIZE bytes) of an offline page: the file found
// among the data folders, else "res://ieframe.dll/http_404.htm#<name>".
void psel_offline_page(const char* name, char* address);
// A web-page tab's address (PSEL_ADDRESS_SIZE bytes): 0, -1 without a page
// number.
int psel_web_page(CVelda& db, const char* recname, char* address);
// Loads a model as the current one (the same name keeps it): 0, -1.
int psel_load_model(const char* file, char flag);
int psel_load_tab_model(int tab);
void psel_release_model();
// Refreshes the product area after the configuration changed.
void psel_view_refresh(int changed);
// Writes the method page of the method shown again and opens it.
void psel_write_method_page();
