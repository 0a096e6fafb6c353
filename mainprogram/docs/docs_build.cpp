// Building the technical document of the product view's product.
#include "docs_build.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "app_mainwnd.h"
#include "app_util.h"
#include "database/cvelda.h"
#include "docs_items.h"
#include "docs_load.h"
#include "docs_merge.h"
#include "docs_section.h"
#include "html_page.h"
#include "language/qlg_database.h"
#include "mlib_host.h"
#include "mlib_methods.h"
#include "psel_panel.h"
#include "psel_product.h"
#include "webwnd.h"

namespace docs_build_detail {

// Lets the user pick web pages and methods of the current product, joins them into one document in
// the order of the selection and shows it from a temporary page file. The numbers in the selection
// carry the kind: below 100 they index the product's tabs, from 100 on its methods, so 102 means
// method entry 2. The selection lives in a static vector that docs_build_document clears at each
// start. Once that function has opened the database, every way out must close it again.
std::vector<int16_t>& last_selection()
{
    static std::vector<int16_t> selection;
    return selection;
}

} // namespace docs_build_detail

int docs_sheet_file(char* out)
{
    return html_data_sheet_file(out);
}

int docs_write_sheet(HWND owner, const char* path, const std::wstring& document)
{
    html_page page = html_create_file(path[0] ? path : nullptr);
    if (!page) {
        app_msgbox(owner, 1940, "Can't create temporary product sheet file!");
        return -1;
    }
    page->write(document);
    return 0;
}

void docs_build_document(HWND owner)
{
    std::vector<int16_t>& selection = docs_build_detail::last_selection();
    selection.clear();
    const psel_producttype& product = psel_product();
    if (docs_items_dialog_product(owner, product.id, selection) != 0)
        return;
    ombr_methoddatatype* block = mlib_selection_method_data();
    if (!block || selection.empty())
        return;
    // Opened after the other checks, so the returns above need no matching close, while each
    // return below does.
    if (zud_handle() < 0 || zud_openDOS() < 0)
        return;
    char path[HTML_PATH_SIZE] = "";
    docs_sheet_file(path);
    // Tries the file before the long work of collecting sections, so that a failure shows at once.
    // It is closed again because docs_write_sheet creates it anew.
    std::FILE* probe = path[0] ? std::fopen(path, "wb") : nullptr;
    if (!probe) {
        app_msgbox(owner, 1940, "Can't create temporary product sheet file!");
        zud_closeDOS();
        return;
    }
    std::fclose(probe);
    // Method sections draw against the web window.
    app_layout(owner);
    const app_layouttype& l = app_layout_record();
    webwnd_create(owner, l.view.x, l.view.y, l.view.cx, l.view.cy);
    std::wstring document;
    {
        // The block ends the life of db before zud_closeDOS is called.
        CVelda db(zud_handle());
        psel_tabtype tabs[PSEL_MAX_PRODUCT_TABS] = {};
        const int ntabs = psel_read_tabs(db, product.id, tabs);
        auto methods = std::make_unique<mlib_methodlisttype>();
        bool withMethods = false;
        for (int16_t v : selection)
            withMethods = withMethods || v >= 100;
        if (withMethods)
            mlib_read_methods(db, tabs, ntabs, 1, methods.get());
        // Stays above 0 until a section has really been added, so if the first choice fails, the
        // next one still counts as the first.
        int mode = withMethods ? 2 : 1;
        int group = 0;
        for (int16_t v : selection) {
            bool added = false;
            // A number whose method is not in the list falls to the tab test, where v < ntabs
            // normally rejects it.
            if (v >= 100 && v - 100 < methods->count) {
                const mlib_methodtype& entry = methods->entries[v - 100];
                if (mlib_load(&entry)) {
                    std::wstring section;
                    docs_method_section(&entry, block, group++, section);
                    added = !section.empty() && docs_merge_page(section, document, mode > 0 ? 1 : 0);
                }
            } else if (v >= 0 && v < ntabs && tabs[v].kind == PSEL_TAB_WEB) {
                char key[40];
                // Tab number 3 of record "X" gives the key "X_03".
                std::snprintf(key, sizeof key, "%s_%2.2d", tabs[v].recname, tabs[v].number);
                char address[PSEL_ADDRESS_SIZE] = "";
                if (psel_find_product_rec(db, key, nullptr) && psel_web_page(db, product.id, address) == 0)
                    added = docs_load_page(document, address, mode);
            }
            if (added)
                mode = 0;
        }
    }
    docs_write_sheet(owner, path, document);
    webwnd_open_url(path);
    zud_closeDOS();
}
