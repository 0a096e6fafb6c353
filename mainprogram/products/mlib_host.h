// The method library host: the loaded libraries in a cache of 30, the
// host's fields of the method call block, the calls of a library's entry
// "_ombr_entry@4" and the binding of the design module's named exports.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "mlib_methods.h"
#include "ombr_methoddata.h"

enum { MLIB_CACHE_SLOTS = 30 };

// The last call of mlib_call: its library, method number and result (-1
// until the call returned one).
struct mlib_lastcalltype {
    char library[MLIB_LIBNAME_SIZE];
    int16_t number;
    int16_t result;
};
const mlib_lastcalltype& mlib_last_call();
// Forgets the last call: the page it drew is gone and its call block holds
// another product's or row's data, so no method counts as shown.
void mlib_forget_last_call();

// The module of the entry's library, loaded from the program folder when
// it is not cached; "TAVDRCONFIG" is the program itself. Null after "Cannot
// load methodlibrary\r\n<full name>" when the library cannot be loaded or
// its name holds anything but letters and digits. A full cache frees its
// last library whose call is not running to make room.
HMODULE mlib_load(const mlib_methodtype* entry);
// Frees every cached library and empties the cache (shut-down).
void mlib_free_all();
// Libraries cached, and the name in a slot (null past the count).
int mlib_cache_count();
const char* mlib_cache_name(int slot);

// Runs a method for the product view or the order list: fills the host's
// fields of the block (profile, "D", ETO flag, no pictures, no group),
// remembers the call and returns the entry's 16-bit result sign-extended;
// -1 when the library cannot be loaded (or for a drawing method), -2 after
// "Cannot find methodfunction!" when it has no entry.
int mlib_call(const mlib_methodtype* entry, ombr_methoddatatype* block);
// Runs a method for a design row: the same with the block's edit flag 1
// during the call, the library loaded first for every kind, and nothing
// remembered.
int mlib_call_design(const mlib_methodtype* entry, ombr_methoddatatype* block);
// 1 when the last call returned 0 or more, ran in "TAVDSG" below method 500
// and the product view shows a method; else 0.
int mlib_is_design_method();
// 1 when the last call returned 0 and ran a diagram: "TAVDGR" below 1000
// with a last digit 0, 1 or 2, or "TAVDSG" below 500; else 0.
int mlib_has_diagram();

// Fills the product part of a call block from an order row: its product
// read in the catalogue's language, its code parts preselected and
// evaluated without a window. 0; -1 when the product cannot be read.
struct ord_rowtype;
int mlib_product_method_data(ombr_methoddatatype* block, const ord_rowtype* row);

// A named export of the design module TavDsg.DLL of the program folder,
// loaded through the cache; null when the module cannot be loaded (after
// the loader's message; *module null) or lacks the export.
FARPROC mlib_dsg_export(const char* decoratedName, HMODULE* module);
// Beam and panel group editing through "_beam_group_edit@4": its result;
// -1 after "Not compatible dsg module" when the export is missing, or when
// the module cannot be loaded. After 0 the edited modules become the rows
// of position posIndex (grp_block_to_position); with -1 they form a new
// position and the selected products are shown with title, menus and
// status bar refreshed.
int mlib_beam_group_call(ombr_methoddatatype* block, int32_t posIndex);
// The own-silencer list of "_custom_silencer_list_dlg@4": its result; -2
// after "Cannot find methodfunction!", -1 when the module cannot be loaded.
int mlib_custom_silencer_list(HWND parent);
