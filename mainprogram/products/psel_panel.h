// The configuration panel of the product view: the product's configuration
// and its sub-product's (plenum, control or system), the method call block
// made from them, the row being edited, and the panel's controls in the
// main window.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "config/qpcexe_record.h"
#include "gwarray.h"
#include "ombr_methoddata.h"

enum {
    PSEL_PARAM_COMBO_ID = 530,   // 530 + i: code parameter i
    PSEL_PARAM_EDIT_ID = 540,    // 540 + i: "..." of numeric parameter i
    PSEL_PANEL_TITLE_ID = 520,
    PSEL_ACCESSORIES_ID = 581,
    PSEL_SUBPRODUCT_ID = 582,
    PSEL_DESIGNDATA_ID = 583,
    PSEL_ADD_ID = 584,
    PSEL_UPDATE_ID = 585,
    PSEL_EXPORT_ID = 586,
    PSEL_PANEL_PARAMS = 5,       // parameters the main window handles
    PSEL_EDIT_PRODUCT_SIZE = 31,
    PSEL_SYMBOL_SIZE = 11,
};

// Sub-product kinds of the possible list.
enum { PSEL_SUB_CONTROL = 4, PSEL_SUB_SYSTEM = 7 };

// The panel's state. (The search view's state is psel_statetype; this one
// is the configuration's.)
struct psel_configstatetype {
    qpcexetype config;
    qpcexetype sub;
    int16_t subcomplete;
    alignas(8) ombr_methoddatatype block;  // the block is packed; its pointers stay aligned
    char editproduct[PSEL_EDIT_PRODUCT_SIZE];
    int32_t editpos, editrow, editrowid;
    int32_t subrowid, subpos, subrow;
    gwszarray possible;
    int16_t kind;
    int16_t rememberedD, rememberedL;
    char rememberedS[PSEL_SYMBOL_SIZE];
    char colour[11];   // the special colour chosen, empty for none
    wchar_t nosubtext[60];
    int16_t nparams, ncommands;
    bool guard;
    // Set by a product load: the panel built next applies the remembered
    // values. A configuration the user already has (a row shown, or the
    // product found again on coming back from another view) keeps its own.
    bool fresh;
};
psel_configstatetype& psel_config_state();

void psel_state_init();
void psel_state_release();
// The edited row cleared.
void psel_edit_clear();
// Makes a product the configured one: 0; -1 when the catalogue is not open
// or the product cannot be read. A product other than the one the call block
// was last made for starts from a cleared block with the default room.
int psel_config_load(const char* productid);
// 1 when the configuration has a product whose lists could all be built.
int psel_config_complete(const qpcexetype* config);
// Creates the panel's controls (only moves them when they exist and keep is
// 0), destroys them, moves them to the layout. The remembered values go
// into a freshly loaded configuration only.
void psel_panel_build(HWND owner, int keep);
void psel_panel_destroy();
void psel_panel_relayout(HWND owner);
bool psel_panel_exists();
// A changed drop-down (530 to 534), ignored while the panel fills itself.
void psel_param_selected(HWND owner, int id);
// The drop-downs filled again from the configuration (evaluated without a
// window when the panel does not exist), the title and the buttons.
void psel_panel_fill(HWND owner);
// "..." (540 to 544) of a range parameter: its number edited in the
// parameter value dialog and applied.
void psel_param_edit(HWND owner, int id);
// The follow-up rule after drop-down id changed.
void psel_follow_up(HWND owner, int id);
// The remembered "D", "L" and "S" applied where the product accepts them.
void psel_restore_values(HWND owner);
// The sub-product checked against the product (its completeness).
void psel_sub_update();
// Takes over a product a method changed (the method returned 1): the
// block's product selected when it differs, its pairs (millimetres) into
// the parameters, its sub-product read (or the sub-product reset).
void psel_show_method_result(HWND owner, const ombr_methoddatatype* block);
// "Design data..." (583): the method shown runs for the configuration as
// a design row; a changed product and view-tab choice are taken over.
void psel_design_data(HWND owner);
// The parameter titles, from the main window's paint.
void psel_panel_paint_labels(HDC dc);
void psel_panel_paint(HDC dc);
// The configured code in the title (520).
void psel_panel_title(HWND owner);
// The state's call block filled from the two configurations, or null when
// the main configuration is incomplete.
ombr_methoddatatype* mlib_selection_method_data();
// The view-tab record of the call block (products whose code begins
// "QUM", their code parameter "N").
struct psel_viewtabtype {
    char name[4];
    int16_t index;
    char selected[10];
    int16_t count;
    char values[10][10];
};
static_assert(sizeof(psel_viewtabtype) <= sizeof(ombr_methoddatatype::viewtab), "the view-tab record fits the block");
// The product part of a call block from a configuration and its
// sub-product's: 0; -1 when the configuration is incomplete or a value does
// not fit the block.
int mlib_method_data_from_config(ombr_methoddatatype* block, const qpcexetype* config, const qpcexetype* sub);
// The configuration's code items as name-value pairs in millimetres (at
// most QA_PROPAR_SLOTS), the selected accessories' codes joined by ","
// (QA_ACCESSORY_SIZE bytes, or null) and the view-tab record (or null): the
// number of pairs; -1 when a value is longer than the block's 10
// characters (the pair is refused, not cut) or the list is full.
int psel_params_to_list(const qpcexetype* config, qa_propar* pairs, char* accessories, psel_viewtabtype* viewtab);
// The two configurations (for the views).
const qpcexetype* mlib_selection_config();
const qpcexetype* mlib_selection_sub_config();
// The sub-product's code when the main configuration is complete, else
// empty; the sub-product configuration's completeness.
int psel_sub_code_text(char* out, int size);
