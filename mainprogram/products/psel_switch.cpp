// The main tab table and the switch between the views; the product view's
// tab pages (web pages, methods, 3-D models), opening a method and the
// refresh of the product area.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "app_layout.h"
#include "app_mainwnd.h"
#include "app_provisional.h"
#include "app_util.h"
#include "database/cvelda.h"
#include "docs_attach.h"
#include "downloads/qa_pyrrin_fetch.h"
#include "language/qlg_database.h"
#include "language/qlg_texts.h"
#include "mlib_host.h"
#include "ord_list.h"
#include "psel_panel.h"
#include "psel_descriptions.h"
#include "psel_product.h"
#include "psel_search.h"
#include "modelview.h"
#include "methodpage.h"
#include "webwnd.h"

namespace psel_switch_detail {

// Fills the view area with one of the main views (help, search, product, selected products,
// engineer) and, in the product and help views, with the page of a side tab. A caller puts the
// wanted tab into reqtab or reqsidetab of the shared tab state and calls app_view_switch or
// psel_show_tab; the current tab is written once the new view is settled. A switch closes the
// windows of the other views, sets view kind and content mode, then lays out and creates its own
// windows. psel_view_refresh later goes by the content mode alone, so mode, side tab and method
// index must be right before it runs.
const int kMainTabs = 7;

// A row of the fixed table from which app_views_init builds the tabs; the index of the row is the
// main tab number used in reqtab and curtab.
struct MainTab {
    int16_t kind;
    const char* recname;
    int32_t text;        // 0: the default only
    // Fallback when the language text is absent; a '|' parts the first title line from the second.
    const char* title;
};
// The order matters: the three product rows have the same kind, and switch_to_product tells them
// apart by index alone. Index 4 steps to the previous product, 5 stays on the present one, 6 steps
// to the next.
const MainTab kMainTable[kMainTabs] = {
    {PSEL_TAB_HELP, "1", 5001, "Help"},
    {PSEL_TAB_SEARCH, "2", 5002, "Product|search"},
    {PSEL_TAB_SELECTED, "3", 5004, "Selected|products"},
    {PSEL_TAB_ENGINEER, "4", 5006, "Engineer|view"},
    {PSEL_TAB_PRODUCT, "5", 1920, "Product"},
    {PSEL_TAB_PRODUCT, "6", 1920, "Product"},
    {PSEL_TAB_PRODUCT, "7", 1920, "Product"},
};

psel_tabtype g_tabs[kMainTabs];
app_tabtitletype g_titles[kMainTabs];
// One buffer for the answers of app_side_tab: the next call overwrites what the last one returned.
app_sidetabtype g_sidetab;

// The layout is worked out again first, since the view rectangle follows from the present state;
// callers therefore set view kind and side tab count before they come here.
void create_web_window(HWND owner)
{
    app_layout(owner);
    const app_layouttype& l = app_layout_record();
    webwnd_create(owner, l.view.x, l.view.y, l.view.cx, l.view.cy);
}

// The key is the record name and the two-digit tab number: "HELP" with number 3 gives "HELP_03".
// On success db stands on that record, and the page and model readers called afterwards take their
// attributes from there.
bool find_tab_record(CVelda& db, const psel_tabtype& tab)
{
    char key[40];
    std::snprintf(key, sizeof key, "%s_%2.2d", tab.recname, tab.number);
    return psel_find_product_rec(db, key, nullptr);
}

// The address is read before anything is closed, so a tab without a page number leaves the present
// view standing.
void show_web_tab(HWND owner, CVelda& db, const psel_tabtype& tab, int16_t index)
{
    app_tabstatetype& t = app_tab_state();
    char address[PSEL_ADDRESS_SIZE] = "";
    if (psel_web_page(db, tab.recname, address) != 0)
        return;
    // The kind decides about the product panel: for a web tab app_view_close_others returns before
    // it destroys the panel, for help it goes on and removes it.
    app_view_close_others(t.viewkind == APP_VIEW_HELP ? PSEL_TAB_HELP : PSEL_TAB_WEB);
    psel_content_mode() = PSEL_MODE_WEB;
    t.cursidetab = index;
    create_web_window(owner);
    webwnd_open_url(address);
    if (t.viewkind == APP_VIEW_PRODUCT)
        EnableWindow(GetDlgItem(owner, PSEL_DESIGNDATA_ID), FALSE);
    InvalidateRect(owner, nullptr, TRUE);
}

// Shows the model named by the record on which db stands. The name is formed first: when that
// fails, neither the windows nor the current side tab change.
void show_model_tab(HWND owner, CVelda& db, int16_t index)
{
    char file[MAX_PATH] = "";
    char flag = '\0';
    if (psel_tab_model_name(&db, file, &flag) != 0)
        return;
    app_view_close_others(PSEL_TAB_MODEL);
    // The flag is the character after the ';' in the record's model entry; 'D' asks for the model
    // with dimensions, anything else for the plain model.
    psel_content_mode() = flag == 'D' ? PSEL_MODE_MODEL_DIMENSIONS : PSEL_MODE_MODEL;
    app_tab_state().cursidetab = index;
    app_layout(owner);
    const app_layouttype& l = app_layout_record();
    modelview_create(owner, l.view.x, l.view.y, l.view.cx, l.view.cy);
    psel_panel_build(owner, 0);
    // The view window exists by now; it is given a model only when the file could be read.
    if (psel_load_model(file, flag) == 0)
        modelview_show(psel_product().model, mlib_selection_config(), mlib_selection_sub_config(), 1);
    InvalidateRect(owner, nullptr, TRUE);
}

// The search window may outlive a layout change: app_view_close_others spares it for this kind, so
// an existing one is moved and its tree refilled rather than created again.
void switch_to_search(HWND owner)
{
    app_tabstatetype& t = app_tab_state();
    app_view_close_others(PSEL_TAB_SEARCH);
    t.viewkind = APP_VIEW_SEARCH;
    psel_content_mode() = PSEL_MODE_SEARCH;
    t.curtab = t.reqtab;
    t.nsidetabs = 0;
    app_layout(owner);
    if (psel_view_exists()) {
        psel_place_windows(owner);
        psel_tree_fill();
    } else {
        psel_view_create(owner);
    }
}

// Set by a search that found a product: its view starts afresh.
bool g_fresh = false;

// Opens the product view on the present product or on its neighbour. psel_step_product settles the
// product id first; when it has none to give, the old view stays, windows and state untouched.
void switch_to_product(HWND owner, CVelda& db)
{
    app_tabstatetype& t = app_tab_state();
    const int direction = t.reqtab == 4 ? -1 : t.reqtab == 6 ? 1 : 0;
    char id[PSEL_CODE_TEXT_SIZE] = "";
    if (psel_step_product(direction, id) < 0)
        return;
    // Back from another view (the search too, when nothing was chosen in it)
    // to the product configured last: its configuration, plenum and the row
    // it came from stay as the user left them. A product chosen in the
    // search, or stepped to, starts afresh.
    const bool back = direction == 0 && !g_fresh &&
                      std::strcmp(psel_config_state().config.product.productid, id) == 0;
    // Used up only here, after a step that succeeded, so a failed switch keeps the request for the
    // next one.
    g_fresh = false;
    if (!back)
        psel_config_load(id);
    app_view_close_others(PSEL_TAB_PRODUCT);
    // Whichever of the three product tabs was asked for, the view tab becomes the current one, so
    // the step tabs act as buttons and can be asked for again.
    t.curtab = t.reqtab = PSEL_VIEW_TAB;
    t.viewkind = APP_VIEW_PRODUCT;
    psel_content_mode() = PSEL_MODE_WEB;
    t.nsidetabs = 0;
    // Sets the side tabs and puts the requested one back to 0, which app_view_switch then shows.
    // Without a product record the count stays 0 and no page is opened.
    psel_read_product(db, id);
    create_web_window(owner);
    psel_panel_build(owner, 1);
}

// The help pages are read into the same tab array as the product's side tabs and replace them;
// switch_to_product reads the product's tabs again on the way back.
void switch_to_help(HWND owner, CVelda& db)
{
    app_tabstatetype& t = app_tab_state();
    psel_producttype& p = psel_product();
    app_view_close_others(PSEL_TAB_HELP);
    t.curtab = t.reqtab;
    t.viewkind = APP_VIEW_HELP;
    psel_content_mode() = PSEL_MODE_WEB;
    p.name[0] = '\0';
    t.cursidetab = t.reqsidetab = 0;
    t.nsidetabs = static_cast<int16_t>(psel_read_tabs(db, "HELP", p.tabs));
    create_web_window(owner);
}

} // namespace psel_switch_detail

// A reference into the shared tab state, so assigning to the result changes the mode that
// psel_view_refresh acts on.
int16_t& psel_content_mode()
{
    return app_tab_state().sidetabkind;
}

// Builds the main tabs and their titles in the current language and empties the product record. It
// can run again later: each tab is reset before it is filled, and a loaded model is released.
void app_views_init()
{
    namespace d = psel_switch_detail;
    for (int i = 0; i < d::kMainTabs; ++i) {
        psel_tabtype& tab = d::g_tabs[i];
        tab = psel_tabtype();
        tab.kind = d::kMainTable[i].kind;
        std::snprintf(tab.recname, sizeof tab.recname, "%s", d::kMainTable[i].recname);
        // Twice the title size, because both lines stand in it until they are parted:
        // "Product|search" becomes "Product" and "search".
        wchar_t text[2 * PSEL_TAB_TITLE_SIZE] = L"";
        if (d::kMainTable[i].text)
            qlg_copy_wsz_def(text, d::kMainTable[i].text, 2 * PSEL_TAB_TITLE_SIZE, d::kMainTable[i].title);
        else
            MultiByteToWideChar(CP_ACP, 0, d::kMainTable[i].title, -1, text, 2 * PSEL_TAB_TITLE_SIZE);
        wchar_t* bar = std::wcschr(text, L'|');
        if (bar)
            *bar = L'\0';
        // wcsncpy does not terminate a text that fills the field; the last character stays zero
        // because the tab was reset above.
        std::wcsncpy(tab.title[0], text, PSEL_TAB_TITLE_SIZE - 1);
        if (bar)
            std::wcsncpy(tab.title[1], bar + 1, PSEL_TAB_TITLE_SIZE - 1);
        d::g_titles[i].kind = tab.kind;
        std::wcscpy(d::g_titles[i].line1, tab.title[0]);
        std::wcscpy(d::g_titles[i].line2, tab.title[1]);
    }
    psel_producttype& p = psel_product();
    // Must come before the record is cleared: the assignment would overwrite the model handle and
    // nothing could release it any more.
    psel_release_model();
    p = psel_producttype();
    // No method chosen; 0 would mean the first entry of the list.
    p.methods.index = -1;
    app_tabstatetype& t = app_tab_state();
    t.ntabs = d::kMainTabs;
    t.nsidetabs = 0;
}

const psel_tabtype* app_tab(int16_t index)
{
    if (index < 0 || index >= psel_switch_detail::kMainTabs)
        return nullptr;
    return &psel_switch_detail::g_tabs[index];
}

const app_tabtitletype* app_tab_title(int16_t index)
{
    if (index < 0 || index >= psel_switch_detail::kMainTabs)
        return nullptr;
    return &psel_switch_detail::g_titles[index];
}

// Null when the index is outside the side tabs now in use. The result is valid until the next
// call, since all calls share one buffer.
const app_sidetabtype* app_side_tab(int16_t index)
{
    if (index < 0 || index >= app_tab_state().nsidetabs || index >= PSEL_MAX_PRODUCT_TABS)
        return nullptr;
    const psel_tabtype& tab = psel_product().tabs[index];
    app_sidetabtype& out = psel_switch_detail::g_sidetab;
    std::wcscpy(out.text, tab.title[0]);
    out.hascolour = tab.hascolour;
    out.colour = tab.colour;
    return &out;
}

// Closes what the coming view does not use; kind names that view. Order list, engineer view,
// search and model window go unless they are the one asked for. Web, product and method pages
// return early and keep both the web window and the panel; help keeps the web window but loses the
// panel; search, order list and engineer view lose both.
void app_view_close_others(int kind)
{
    if (kind != PSEL_TAB_SELECTED)
        ordlist_destroy();
    if (kind != PSEL_TAB_ENGINEER)
        engview_close();
    if (kind != PSEL_TAB_SEARCH)
        psel_view_close();
    if (kind != PSEL_MODE_MODEL && kind != PSEL_MODE_MODEL_DIMENSIONS)
        modelview_close();
    if (kind == PSEL_TAB_WEB || kind == PSEL_TAB_PRODUCT || kind == PSEL_TAB_METHODS)
        return;
    if (kind != PSEL_TAB_HELP && kind != PSEL_TAB_DIMENSIONED && kind != PSEL_TAB_ATTACHMENTS)
        webwnd_close();
    if (kind != PSEL_TAB_METHODS && kind != PSEL_MODE_MODEL && kind != PSEL_MODE_MODEL_DIMENSIONS &&
        kind != PSEL_TAB_DIMENSIONED && kind != PSEL_TAB_ATTACHMENTS)
        psel_panel_destroy();
}

// Switches to the main tab in reqtab. The result is -1 when the tab does not exist or the
// description database cannot be opened, and in both cases nothing has been closed yet.
int app_view_switch(HWND owner)
{
    namespace d = psel_switch_detail;
    app_tabstatetype& t = app_tab_state();
    const psel_tabtype* tab = app_tab(t.reqtab);
    if (!tab || t.reqtab >= t.ntabs)
        return -1;
    // Only the search is left alone when it is already shown. The other tabs are built anew, which
    // the product tabs need in order to step on.
    if (tab->kind == PSEL_TAB_SEARCH && t.reqtab == t.curtab && t.viewkind == APP_VIEW_SEARCH && psel_view_exists())
        return 0;
    // Held to the end of the function, because db works on the handle that this scope opens.
    PselDescriptionScope open;
    if (!open.open())
        return -1;
    CVelda db(zud_handle());
    switch (tab->kind) {
    case PSEL_TAB_SEARCH:
        d::switch_to_search(owner);
        break;
    case PSEL_TAB_PRODUCT:
        d::switch_to_product(owner, db);
        break;
    case PSEL_TAB_SELECTED: {
        app_view_close_others(PSEL_TAB_SELECTED);
        t.curtab = t.reqtab;
        t.viewkind = APP_VIEW_SELECTED;
        // The product's tabs have no page in the order list: none is shown.
        t.nsidetabs = 0;
        psel_content_mode() = PSEL_MODE_ORDERLIST;
        app_layout(owner);
        const app_layouttype& l = app_layout_record();
        ordlist_set_origin(l.view.x, l.view.y);
        ordlist_create(owner, l.view.cx, l.view.cy);
        break;
    }
    case PSEL_TAB_HELP:
        d::switch_to_help(owner, db);
        break;
    case PSEL_TAB_ENGINEER:
        app_view_close_others(PSEL_TAB_ENGINEER);
        t.curtab = t.reqtab;
        t.viewkind = APP_VIEW_ENGINEER;
        // As in the order list, the product's tabs have no page here; the
        // lists take the whole view area, not the product view's left over.
        t.nsidetabs = 0;
        psel_content_mode() = PSEL_MODE_ENGINEER;
        app_layout(owner);
        engview_create(owner);
        break;
    default:
        break;
    }
    // The view has been set up without a page so far; the requested side tab, 0 after a fresh
    // switch, supplies it.
    if ((t.viewkind == APP_VIEW_PRODUCT || t.viewkind == APP_VIEW_HELP) && t.nsidetabs > 0)
        psel_show_tab(owner);
    InvalidateRect(owner, nullptr, TRUE);
    return 0;
}

// Does nothing when the list is already the current tab, so it is not destroyed and created again.
void app_show_selected_products(HWND owner)
{
    app_tabstatetype& t = app_tab_state();
    if (t.curtab == PSEL_SELECTED_TAB)
        return;
    t.reqtab = PSEL_SELECTED_TAB;
    app_view_switch(owner);
}

// Opens the side tab in reqsidetab. Only web and model tabs become the current side tab, and only
// once their page or file name is known; a method tab opens a menu and an attachment tab a popup,
// which leave the page beneath as it is.
void psel_show_tab(HWND owner)
{
    namespace d = psel_switch_detail;
    app_tabstatetype& t = app_tab_state();
    if (t.viewkind != APP_VIEW_PRODUCT && t.viewkind != APP_VIEW_HELP)
        return;
    const int16_t index = t.reqsidetab;
    if (index < 0 || index >= t.nsidetabs || index >= PSEL_MAX_PRODUCT_TABS)
        return;
    PselDescriptionScope open;
    if (!open.open())
        return;
    qlg_openDOS();
    CVelda db(zud_handle());
    // A copy: the tab stays as read even if the product record is filled anew while a menu or
    // popup is open.
    const psel_tabtype tab = psel_product().tabs[index];
    if (d::find_tab_record(db, tab)) {
        switch (tab.kind) {
        case PSEL_TAB_WEB: d::show_web_tab(owner, db, tab, index); break;
        case PSEL_TAB_METHODS: psel_method_menu(owner, db); break;
        case PSEL_TAB_MODEL: d::show_model_tab(owner, db, index); break;
        case PSEL_TAB_DIMENSIONED: app_msgbox(owner, 1948, "Dimensional Pyrrin aren't supported!"); break;
        case PSEL_TAB_ATTACHMENTS: {
            char key[40];
            std::snprintf(key, sizeof key, "%s_%2.2d", tab.recname, tab.number);
            attach_popup(owner, db, key);
            break;
        }
        default: break;
        }
    }
    qlg_closeDOS();
}

// Offers the methods of the tab record on which db stands. The menu returns no choice here: the
// owner gets it as a WM_COMMAND with 700 plus the index, 702 for the third entry, so the method
// list has to stay in place after this returns. At most 30 entries are offered, 700 to 729.
void psel_method_menu(HWND owner, CVelda& db)
{
    psel_producttype& p = psel_product();
    p.methods.count = 0;
    mlib_parse_methods(db, 0, &p.methods);
    if (p.methods.count == 0)
        return;
    HMENU menu = CreatePopupMenu();
    for (int i = 0; i < p.methods.count && i < 30; ++i)
        AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(700 + i), p.methods.entries[i].title);
    POINT at;
    GetCursorPos(&at);
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, at.x, at.y, 0, owner, nullptr);
    DestroyMenu(menu);
}

// Opens a method of the list last read, either in place or as a page of its own. Nothing changes
// when the index is out of range or the method cannot be loaded.
void app_view_method(HWND owner, int index)
{
    psel_producttype& p = psel_product();
    if (index < 0 || index >= p.methods.count)
        return;
    if (!mlib_load(&p.methods.entries[index]))
        return;
    app_tabstatetype& t = app_tab_state();
    // A method run in place borrows mode and method index for one refresh, which runs it; then
    // both are put back with the side tab, and the earlier view is refreshed as changed.
    if (p.methods.entries[index].inplace) {
        const int16_t mode = psel_content_mode();
        const int16_t shown = t.cursidetab;
        const int16_t method = p.methods.index;
        psel_content_mode() = PSEL_MODE_METHOD;
        p.methods.index = static_cast<int16_t>(index);
        psel_view_refresh(0);
        psel_content_mode() = mode;
        t.cursidetab = shown;
        p.methods.index = method;
        t.reqsidetab = t.cursidetab;
        psel_view_refresh(1);
        return;
    }
    app_view_close_others(PSEL_TAB_METHODS);
    psel_content_mode() = PSEL_MODE_METHOD;
    t.cursidetab = t.reqsidetab;
    psel_switch_detail::create_web_window(owner);
    psel_panel_build(owner, 0);
    InvalidateRect(owner, nullptr, TRUE);
    // Set before the refresh, which takes the method to run from this index.
    p.methods.index = static_cast<int16_t>(index);
    psel_view_refresh(0);
}

int psel_method_shown()
{
    return psel_product().methods.index;
}

// Makes the file the product's model, which the product record then owns. The file already loaded,
// compared without regard to case, is kept. The old model is released before the new one is read,
// so after a failure there is none.
int psel_load_model(const char* file, char)
{
    psel_producttype& p = psel_product();
    if (p.model && _stricmp(p.modelfile, file) == 0)
        return 0;
    psel_release_model();
    qm_handle model = qa_read_pyrrin(file, 0);
    if (!model)
        return -1;
    p.model = model;
    std::snprintf(p.modelfile, sizeof p.modelfile, "%s", file);
    return 0;
}

// A negative tab stands for the product's first model tab: with the tabs web, model, model it
// becomes 1. When there is no such tab, or the number is past the last, the file name comes from
// the configuration alone, without the database.
int psel_load_tab_model(int tab)
{
    namespace d = psel_switch_detail;
    const psel_producttype& p = psel_product();
    const int count = app_tab_state().nsidetabs;
    if (tab < 0) {
        for (int i = 0; i < count && tab < 0; ++i)
            if (p.tabs[i].kind == PSEL_TAB_MODEL)
                tab = i;
    }
    char file[MAX_PATH] = "";
    char flag = '\0';
    if (tab < 0 || tab >= count) {
        if (psel_tab_model_name(nullptr, file, &flag) != 0)
            return -1;
        return psel_load_model(file, flag);
    }
    PselDescriptionScope open;
    if (!open.open())
        return -1;
    CVelda db(zud_handle());
    if (!d::find_tab_record(db, p.tabs[tab]) || psel_tab_model_name(&db, file, &flag) != 0)
        return -1;
    return psel_load_model(file, flag);
}

// Handle and file name are cleared together: a name left behind would no longer match a loaded
// model. A second call finds no handle and does nothing.
void psel_release_model()
{
    psel_producttype& p = psel_product();
    if (p.model)
        qm_release(p.model);
    p.model = nullptr;
    p.modelfile[0] = '\0';
}

// Brings the shown method or model up to date with the configuration; in the other modes it only
// notes the sub-product's state.
void psel_view_refresh(int changed)
{
    namespace d = psel_switch_detail;
    psel_producttype& p = psel_product();
    const int16_t complete = static_cast<int16_t>(psel_config_state().subcomplete);
    // A sub-product that became complete or incomplete counts as a change even if the caller
    // reports none, since its code is part of the model file name only while it is complete.
    if (!changed && complete != p.subcomplete)
        changed = 1;
    p.subcomplete = complete;
    switch (psel_content_mode()) {
    case PSEL_MODE_METHOD: {
        if (p.methods.index < 0 || p.methods.index >= p.methods.count)
            break;
        // No data for this configuration: the page gets a message instead of the method's result.
        ombr_methoddatatype* block = mlib_selection_method_data();
        if (!block) {
            wchar_t text[200] = L"";
            qlg_copy_wsz_def(text, 4018, 200, "Selected information is not available for\r\nthis product configuration");
            methodpage().write_error(text);
            break;
        }
        PselDescriptionScope open;
        qlg_openDOS();
        methodpage().run(&p.methods.entries[p.methods.index], block);
        qlg_closeDOS();
        break;
    }
    case PSEL_MODE_MODEL:
    case PSEL_MODE_MODEL_DIMENSIONS:
        // The file name is formed again each time, as the configuration may now call for another
        // model; psel_load_model reads a file only when the name differs.
        psel_load_tab_model(app_tab_state().cursidetab);
        modelview_show(p.model, mlib_selection_config(), mlib_selection_sub_config(), changed);
        break;
    default:
        break;
    }
}

// Writes only while the index points into the list; it is -1 before any method is chosen and after
// a product is read.
void psel_write_method_page()
{
    const psel_producttype& p = psel_product();
    if (p.methods.index >= 0 && p.methods.index < p.methods.count)
        methodpage().write();
}

// Holds for one switch: the next product view that opens loads its configuration anew, even for
// the same product, and clears the mark.
void psel_next_product_fresh()
{
    psel_switch_detail::g_fresh = true;
}
