// The product search view: the group tree, the owner-drawn product list
// with its pictures fetched by a worker thread, the group web page in the
// list's place, and the Find and select-product dialogs.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <string>
#include <vector>

namespace Gdiplus {
class Bitmap;
}

enum {
    PSEL_TREE_ID = 501,
    PSEL_LIST_ID = 502,
    PSEL_FIND_ID = 510,
    PSEL_ROW_HEIGHT = 100,
    PSEL_SEARCH_TEXT_MAX = 80,       // characters of a search text
    PSEL_ITEM_READY = WM_APP + 86,   // to the main window: wParam row, lParam worker
};

// One row of the product list.
struct psel_listitemtype {
    char productid[9];            // catalogue id, at most 8 characters
    wchar_t name[36];             // 1501, else the id
    uint8_t noownname;            // 1 when 1501 is missing
    char code[20];                // 1504
    wchar_t description[81];      // 1535
    wchar_t picturefile[MAX_PATH]; // a downloaded picture, deleted with it; empty otherwise
    Gdiplus::Bitmap* picture;     // owned by the list (or by a worker while it holds it)
};

// Start-up: clears the state, makes the list and its lock. Shut-down: stops
// the worker and waits for it, frees every picture and file, releases the
// list and the lock.
void psel_init();
void psel_release();

// The view's windows in the main window: tree, list (or the group page) and
// the Find button, made when the product search tab is shown and destroyed
// when another view replaces it. The selected group and product survive.
void psel_view_create(HWND owner);
void psel_view_close();
bool psel_view_exists();
// Moves the tree, list and Find button to the main window's layout.
void psel_place_windows(HWND owner);

// Deletes the tree's items and the list's rows, then inserts the catalogue's
// groups from the root down and selects the previously selected group's
// item, else the first one.
void psel_tree_fill();
// The tree's notifications (a changed selection selects its group).
void psel_tree_notify(HWND owner, LPARAM notice);
// Makes the group current: fills the list, starts the worker, shows the
// list or (without products) the group's page; redraws the product tabs.
void psel_group_selected(HWND owner, int32_t group);
// The group page in the list's place: offline "%5.5ld_1_<lang>.html" among
// the data folders (else the not-found page naming it), online the
// group's address.
void psel_show_group_page(HWND owner);

// Stops the worker, clears the list and fills it with the group's products
// of the description database sorted by name without case: the index of
// the product to select (without case), or -1.
int psel_list_fill(int32_t group, const char* selectProduct);
// Makes the list box when missing, adds the rows, selects the remembered
// row (0 when none and the list is not empty) and repaints.
void psel_list_show(HWND owner);
// Stops the worker and waits for it, frees every picture and its file,
// empties the list; the selection becomes -1 (and the group 0 with
// clearGroup).
void psel_list_clear(int clearGroup);
// List notifications: a changed selection becomes the selected index.
void psel_list_notify(HWND owner, int code);
// Rows in the list and a copy of one (its picture is not copied; the
// picture flag tells whether it has one). -1 out of range.
int psel_list_count();
int psel_list_get(int index, psel_listitemtype* out, bool* hasPicture);
// Moves the selection by -1, 0 or +1: the new selection's identifier; -1
// (selection unchanged) when none is selected or the step leaves the list.
int psel_step_product(int direction, char* productid);
// The identifier and code text before, at or after the selection; -1 when
// there is none.
int psel_neighbour_product(int direction, char* productid, char* code);
// Tabs 4, 5 and 6 (previous, current, next product) by the selection; 1 for
// the others.
int psel_product_tab_enabled(int16_t tab);
int32_t psel_get_selected_group();
int psel_get_selected_index();

// Picture worker: started on a non-empty list; a stopped worker never
// stores into a newer list and deletes what it fetched. The main window
// passes PSEL_ITEM_READY here; the row is redrawn when its worker is still
// current.
int psel_start_thumbnails(HWND owner);
void psel_item_ready(WPARAM row, LPARAM worker);
// Workers still running (stopped ones included).
int psel_workers_running();
// The private folder downloaded pictures go into.
const wchar_t* psel_picture_folder();

// Owner-drawn rows of the list (control 502).
void psel_draw_item(const DRAWITEMSTRUCT* item);
void psel_measure_item(MEASUREITEMSTRUCT* item);

// The search text: a text under 81 characters, upper-cased, trailing
// blanks removed and cut at the first "+" after its first character; a
// longer one empties it.
void psel_set_search_text(const char* text);
const wchar_t* psel_search_text();
// The clipboard's text as search text: 0, -1 without text or when it comes
// out empty.
int psel_find_from_clipboard(HWND owner);
// Finds the search text (asked for first with dialog 121 when withDialog):
// a product whose name equals it (without case) by its id, else the text
// itself as id, in the groups; selects it and switches to the product tab,
// 0; -1 when cancelled or after "Product not found".
int psel_find_product(HWND owner, int withDialog);
// Dialog 121: 0 with the upper-cased text (PSEL_SEARCH_TEXT_MAX + 1
// characters), -1 when cancelled.
int psel_find_dialog(HWND owner, wchar_t* text);
// Dialog 210: the products of class "C" of the user's groups that the
// filter flags (1: type 1, 2: type 5) and the application "D" let through;
// 0 with the chosen code (at least 21 bytes), -1 when cancelled.
int psel_select_product_dlg(HWND parent, char* code, int flags);
// The rows dialog 210 offers, each "<id>\1<name>\1<description>", in key
// order.
std::vector<std::wstring> psel_select_product_rows(int flags);

// A bitmap of a "PNG" resource of the module over an opaque light grey
// background; the caller deletes it. Null when the resource is missing.
HBITMAP app_png_resource_bitmap(const wchar_t* name, const wchar_t* type, HMODULE module);
