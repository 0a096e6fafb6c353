// Preparing an order row for its layout drawing.
#include "rowdraw_row.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <cstring>
#include <memory>

#include "database/cvelda.h"
#include "database/duv_database.h"
#include "designdata/qa_designdata.h"
#include "language/qlg_database.h"
#include "mlib_extentry.h"
#include "mlib_methods.h"
#include "ord_types.h"
#include "psel_commit.h"
#include "psel_panel.h"
#include "psel_product.h"
#include "rowdraw_product.h"

namespace rowdraw_row_detail {

// Tells whether an order row has drawing data and prepares the one shared row state that a layout
// drawing takes its texts from. The row's own data are looked at first, and the product's method
// tabs are searched for the drawing library only when they hold no ppr text. rowdraw_prepare
// gathers product, method data and drawing record before it touches the state, so after a failure
// rowdraw_current_row still gives the row prepared earlier.
constexpr wchar_t kDrawingLibraryW[] = L"TAVDRCONFIG";

rowdraw_rowstate& current()
{
    static rowdraw_rowstate state{};
    return state;
}

// Clears the structure first, so what the reader does not set is zero; a null partext is read as
// an empty text.
void readDrawing(const ord_rowtype* row, qa_drawingdata* drawing)
{
    std::memset(drawing, 0, sizeof *drawing);
    qa_varbuf_read_drawingdata(drawing, row->code[0], row->partext ? row->partext : "");
}

// The method list leaves drawing entries out, so the method tabs' entries
// are read here: the leading METHOD entries of each, as the list reads them.
bool tabNamesDrawingLibrary(CVelda& db)
{
    // The first attribute that cannot be read, or whose name is not METHOD, ends the search, so a
    // METHOD entry behind it is not seen.
    for (int i = 0; i < MLIB_EXT_ATTRIBUTES; ++i) {
        wchar_t entry[PSEL_EXTFIELD_SIZE] = L"";
        if (!db.getWsz(static_cast<short>(2501 + i), entry, sizeof entry, -1))
            return false;
        wchar_t name[PSEL_EXTNAME_MAX + 1] = L"";
        std::wstring library(PSEL_EXTFIELD_SIZE, L'\0');
        if (psel_parse_extentry(entry, name, &library[0], nullptr, nullptr, nullptr) < 0 || _wcsicmp(name, L"METHOD") != 0)
            return false;
        std::wstring packed;
        // Spaces are dropped before TAV is put in front, so "DR CONFIG" also matches as
        // TAVDRCONFIG.
        for (const wchar_t* c = library.c_str(); *c; ++c)
            if (*c != L' ')
                packed += *c;
        if (_wcsicmp((L"TAV" + packed).c_str(), kDrawingLibraryW) == 0)
            return true;
    }
    return false;
}

bool namesDrawingLibrary(const char* code)
{
    char id[PSEL_CODE_TEXT_SIZE] = "";
    // zud_openDOS is tested last, so none of the early returns leaves it without its zud_closeDOS.
    if (duv_gethandle() < 0 || psel_code_product_id(code, id, sizeof id) != 0 || zud_handle() < 0 ||
        zud_openDOS() < 0)
        return false;
    bool named = false;
    {
        // The enclosing block destroys this object before zud_closeDOS is called.
        CVelda db(zud_handle());
        psel_tabtype tabs[PSEL_MAX_PRODUCT_TABS] = {};
        const int ntabs = psel_read_tabs(db, id, tabs);
        for (int i = 0; i < ntabs && !named; ++i) {
            char key[PSEL_RECNAME_SIZE + 8] = "";
            // The number takes at least two digits: record name ABC with number 3 gives ABC_03.
            std::snprintf(key, sizeof key, "%s_%2.2d", tabs[i].recname, tabs[i].number);
            // The product record has to be found first, since tabNamesDrawingLibrary reads the
            // attributes of the record current in db.
            named = tabs[i].kind == PSEL_TAB_METHODS && psel_find_product_rec(db, key, nullptr) &&
                    tabNamesDrawingLibrary(db);
        }
    }
    zud_closeDOS();
    return named;
}

} // namespace rowdraw_row_detail

// Gives 2 for a row with its own ppr text, 1 when only the product names the drawing library, and
// 0 for neither or a null row.
int rowdraw_has_drawing_data(const ord_rowtype* row)
{
    if (!row)
        return 0;
    auto drawing = std::make_unique<qa_drawingdata>();
    rowdraw_row_detail::readDrawing(row, drawing.get());
    if (drawing->ppr[0])
        return 2;
    return rowdraw_row_detail::namesDrawingLibrary(row->code[0]) ? 1 : 0;
}

const rowdraw_rowstate& rowdraw_current_row()
{
    return rowdraw_row_detail::current();
}

int rowdraw_prepare(HWND, qpcexetype* config, const ord_rowtype* row)
{
    if (!config || !row || psel_row_product(row, config) != 0)
        return -1;
    auto block = std::make_unique<ombr_methoddatatype>();
    if (mlib_method_data_from_config(block.get(), config, nullptr) != 0)
        return -1;
    auto drawing = std::make_unique<qa_drawingdata>();
    rowdraw_row_detail::readDrawing(row, drawing.get());
    // A ppr text is required here, so a row that rowdraw_has_drawing_data answers with 1 is not
    // prepared.
    if (!drawing->ppr[0] || rowdraw_load_product(block->productcode) != 0)
        return -1;
    rowdraw_rowstate& state = rowdraw_row_detail::current();
    // Held between 0 and QA_PROPAR_SLOTS because it becomes a pointer offset in the next line.
    const int count = std::max(0, std::min<int>(block->nparams, QA_PROPAR_SLOTS));
    state.params.assign(block->params, block->params + count);
    state.accessories.assign(block->accessories, strnlen(block->accessories, QA_ACCESSORY_SIZE));
    state.drawing = *drawing;
    return 0;
}
