// "Add to project..." and "Update to project...": the configured product
// becomes an order row of the current position and its plenum, control or
// system a linked sub-product row. A step the document or the user refuses
// undoes what the command did before it.
#include "psel_commit.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>

#include "app_mainwnd.h"
#include "app_menus.h"
#include "app_statusbar.h"
#include "app_util.h"
#include "config/qpcexe_codes.h"
#include "formula/qfncparams.h"
#include "grp_glue.h"
#include "language/qlg_texts.h"
#include "links/qpcexe_subproduct.h"
#include "mlib_host.h"
#include "ord_document.h"
#include "ord_list.h"
#include "ord_prices.h"
#include "ord_row.h"
#include "psel_panel.h"
#include "psel_rowdata.h"
#include "psel_rowtypes.h"
#include "psel_subpieces.h"

namespace psel_commit_detail {

void replace_all(std::wstring& text, const wchar_t* name, const std::wstring& value)
{
    const size_t length = std::wcslen(name);
    for (size_t at = text.find(name); at != std::wstring::npos; at = text.find(name, at + value.size()))
        text.replace(at, length, value);
}

// The status bar says where the row went: "Added to project: P1.1 code".
// An update that changed the pieces says from how many to how many.
void tell_committed(const ord_rowtype* row, int update, int32_t piecesBefore, int32_t piecesAfter)
{
    int32_t pos = -1, index = -1;
    if (ord_find_row(ord_document(), row->id, &pos, &index) != 0)
        return;
    wchar_t said[80] = L"";
    if (update)
        qlg_copy_wsz_def(said, 2215, 80, "Updated in project:");
    else
        qlg_copy_wsz_def(said, 2213, 80, "Added to project:");
    wchar_t code[sizeof row->code[0]] = L"";
    MultiByteToWideChar(CP_ACP, 0, row->code[0], -1, code, static_cast<int>(sizeof row->code[0]));
    code[sizeof row->code[0] - 1] = L'\0';
    wchar_t place[40] = L"";
    std::swprintf(place, 40, L" P%d.%d ", static_cast<int>(pos + 1), static_cast<int>(index + 1));
    std::wstring text = std::wstring(said) + place + code;
    if (update && piecesBefore != piecesAfter) {
        wchar_t pieces[120] = L"";
        qlg_copy_wsz_def(pieces, 26045, 120, "pieces changed from {from} to {to}");
        std::wstring changed = pieces;
        replace_all(changed, L"{from}", std::to_wstring(piecesBefore));
        replace_all(changed, L"{to}", std::to_wstring(piecesAfter));
        text += L"; " + changed;
    }
    app_statusbar_message(text.c_str());
}

// The pieces of the row an add or update makes: the design's device count.
// A design without one leaves a stored row its pieces, which the user set,
// and gives a new row one.
int16_t designed_pieces(const ombr_methoddatatype* block, const ord_rowtype* stored)
{
    if (block->layout.nsupply > 0)
        return block->layout.nsupply;
    return stored && stored->quantity > 0 ? stored->quantity : int16_t{1};
}

bool is_control_kind()
{
    const int16_t kind = psel_config_state().kind;
    return kind == PSEL_SUB_CONTROL || kind == PSEL_SUB_SYSTEM;
}

bool ask(HWND owner, int text, const char* def)
{
    return app_msgbox_kind(owner, text, def, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

// The sub-product row would take more pieces than a row holds: the user is
// told the main row's pieces that keep it within, as the row dialog's
// "Pieces:" field tells its range.
void tell_pieces_limit(HWND owner, int16_t limit)
{
    char name[100] = "";
    qlg_copy_def(name, 2648, sizeof name, "Pieces:");
    char text[160];
    std::snprintf(text, sizeof text, "%s 1 ... %d !", name, static_cast<int>(limit));
    app_msgbox(owner, 0, text);
}

// Removes the item "BNB=..." of a parameter text: a row being added has no
// beam group number yet, and the writer gives it as 0.
void strip_beam_number(ord_rowtype* row)
{
    if (!row->partext)
        return;
    const std::string text = row->partext;
    std::string kept;
    for (size_t at = 0; at <= text.size();) {
        size_t end = text.find('|', at);
        if (end == std::string::npos)
            end = text.size();
        if (text.compare(at, 4, "BNB=") != 0) {
            if (!kept.empty())
                kept += '|';
            kept.append(text, at, end - at);
        }
        at = end + 1;
    }
    ord_row_set_partext(row, kept.c_str());
}

// The pieces of a panel group's rows together, wherever they are.
int32_t group_pieces(ord_documenttype* doc, const char* id)
{
    int32_t pieces = 0;
    for (int32_t p = 0; p < doc->positions.count; ++p) {
        ord_positiontype* pos = ord_pos_at(doc, p);
        for (int32_t r = 0; r < pos->rows.count; ++r) {
            char own[41] = "";
            const ord_rowtype& row = ord_pos_rows(pos)[r];
            if (grp_row_group_id(&row, own, sizeof own) == 0 && _stricmp(own, id) == 0)
                pieces += row.quantity;
        }
    }
    return pieces;
}

// A panel group from the design module: one new row per panel module, its
// pieces the module's from the design. An update first removes the group's
// old rows, and the new rows (with their sub-products) take the place of
// the first of them. Any refusal restores the document as it was. The
// status bar names the group's first row, and the group's pieces when an
// update changed them.
bool add_panel_group(HWND owner, ombr_methoddatatype* block, int update)
{
    ord_documenttype* doc = ord_document();
    auto saved = std::make_unique<ord_documenttype>();
    ord_init(saved.get());
    ord_copy(saved.get(), doc);
    auto restore = [&] {
        ord_copy(doc, saved.get());
        ord_release(saved.get());
        ordlist_regen();
        return false;
    };
    int32_t place = -1, piecesBefore = 0;
    if (update) {
        piecesBefore = group_pieces(doc, block->panelrows[0].pnb);
        const int32_t pos = grp_find_group_position(doc, block->panelrows[0].pnb, &place);
        if (pos >= 0)
            ord_pos_select(doc, pos);
    }
    const int32_t kept = doc->cur.rows.count;
    int32_t first = 0, piecesAfter = 0;
    for (int i = 0; i < block->nmodulerows && i < OMBR_PANEL_ROWS; ++i) {
        psel_rowbuf row;
        if (grp_module_to_row(block, doc, row.get(), i) != 0)
            return restore();
        if (!psel_row_commit(owner, "", 0, 0, -1, -1, row.get(), 0)) {
            if (i > 0)
                app_msgbox(owner, 2226, "Note: Previous product adding will be also canceled");
            return restore();
        }
        if (i == 0)
            first = row->id;
        piecesAfter += row->quantity;
    }
    const int32_t added = doc->cur.rows.count - kept;
    if (place >= 0 && place < kept && ord_rows_fit(doc, place, added))
        ord_cur_move_rows(doc, kept, added, place);
    ord_release(saved.get());
    ord_set_modified();
    psel_rowbuf named;
    if (first > 0 && ord_get_row(doc, first, named.get()) == 0)
        tell_committed(named.get(), update, piecesBefore, piecesAfter);
    return true;
}

} // namespace psel_commit_detail

void psel_add_to_project(HWND owner, int update)
{
    namespace d = psel_commit_detail;
    psel_configstatetype& s = psel_config_state();
    ombr_methoddatatype* block = mlib_selection_method_data();
    if (!block) {
        app_msgbox(owner, 1937, "Product configuration is not completed");
        return;
    }
    if (block->designstate == 2 && mlib_is_design_method()) {
        if (!d::add_panel_group(owner, block, update))
            return;
        ordlist_regen();
        app_refresh(owner);
        psel_panel_title(owner);
        return;
    }
    ord_documenttype* doc = ord_document();
    psel_rowbuf row;
    const bool stored = update && s.editrowid > 0 && ord_get_row(doc, s.editrowid, row.get()) == 0;
    const int16_t piecesBefore = row->quantity;
    psel_row_set_codes(row.get(), &s.config);
    std::snprintf(row->colour, sizeof row->colour, "%s", s.colour);
    row->quantity = d::designed_pieces(block, stored ? row.get() : nullptr);
    char zt[200] = "";
    if (qfncparams_get_smbv(&s.config.params, "ZT", zt) == 1 && std::strcmp(zt, "Y") == 0 && row->etolevel <= 0) {
        row->etolevel = 1;
        row->desctextmode = 4;
    }
    psel_method_data_to_row(block, row.get());
    if (!update)
        d::strip_beam_number(row.get());
    if (!psel_row_commit(owner, s.editproduct, s.editrowid, s.subrowid, s.editpos, s.editrow, row.get(), update))
        return;
    ord_set_modified();
    ordlist_regen();
    app_refresh(owner);
    psel_panel_title(owner);
    d::tell_committed(row.get(), update, piecesBefore, row->quantity);
}

bool psel_row_commit(HWND owner, const char* editProduct, int32_t editRowId, int32_t subRowId, int32_t posIndex,
                     int32_t rowIndex, ord_rowtype* row, int update)
{
    const psel_configstatetype& s = psel_config_state();
    ord_documenttype* doc = ord_document();
    psel_rowbuf edited;
    if (update) {
        if (std::strcmp(s.config.product.productid, editProduct) != 0 &&
            !psel_commit_detail::ask(owner, 2216,
                                     "Product has been changed to different product. Do you want to update product?"))
            return false;
        // The stored row at the given place, or wherever its identifier is.
        int32_t pos = posIndex, index = rowIndex;
        ord_positiontype* at = ord_pos_at(doc, pos);
        if (!at || index < 0 || index >= at->rows.count || ord_pos_rows(at)[index].id != editRowId) {
            if (ord_find_row(doc, editRowId, &pos, &index) != 0)
                return false;
        }
        ord_get_row(doc, editRowId, edited.get());
        row->id = editRowId;
        if (subRowId > 0 && !s.sub.product.productid[0])
            ord_row_remove_subproduct(row, subRowId);
        ord_pos_select(doc, pos);
        ord_row_clear_price(doc, row);
        ord_update_row(doc, row);
        return psel_commit_sub(owner, row, edited.get(), update, pos);
    }
    if (doc->positions.count == 0)
        ord_add_first_position(doc);
    if (!ord_rows_fit(doc, doc->cur.rows.count, 1)) {
        app_msgbox(owner, 1224, "New rows won't fit here");
        return false;
    }
    row->id = ord_new_row_id(doc);
    row->parent = 0;
    row->nsub = 0;
    ord_row_clear_price(doc, row);
    ord_row_update_pos_text(doc, doc->curpos, row);
    ord_cur_append_row(doc, row);
    return psel_commit_sub(owner, row, nullptr, 0, doc->curpos);
}

bool psel_commit_sub(HWND owner, ord_rowtype* row, const ord_rowtype* edited, int update, int32_t posIndex)
{
    namespace d = psel_commit_detail;
    const psel_configstatetype& s = psel_config_state();
    ord_documenttype* doc = ord_document();
    const bool control = d::is_control_kind();
    auto undo = [&] {
        if (update && edited)
            ord_update_row(doc, edited);
        else
            ord_delete_row(doc, row->id);
    };
    int32_t oldPos = -1, oldIndex = -1;
    const int32_t oldSub =
        update && s.subrowid > 0 && ord_find_row(doc, s.subrowid, &oldPos, &oldIndex) == 0 ? s.subrowid : 0;
    if (!s.sub.product.productid[0]) {
        if (!oldSub)
            return true;
        if (!d::ask(owner, control ? 2223 : 2222,
                    control ? "Note: Original control will be removed\r\nfrom product list"
                            : "Note: Original plenum will be removed\r\nfrom product list")) {
            undo();
            return false;
        }
        ord_delete_row(doc, oldSub);
        return true;
    }
    psel_configbuf main, tested;
    bool fits = psel_row_product(row, main.get()) == 0 && qpcexe_copyfrom(tested.get(), &s.sub) == 0;
    if (fits) {
        char name[100] = "";
        const int r = qpcexe_update_subproduct(nullptr, main.get(), tested.get(), name);
        fits = r >= 0 && r != 1;
    }
    if (!fits) {
        const bool ok = oldSub ? d::ask(owner, control ? 2221 : 2220,
                                        control ? "Control is not suitable\r\nit will be removed"
                                                : "Plenum is not suitable\r\nit will be removed")
                               : d::ask(owner, control ? 2219 : 2218,
                                        control ? "Suitable control is not found" : "Suitable plenum is not found");
        if (!ok) {
            undo();
            return false;
        }
        if (oldSub) {
            ord_delete_row(doc, oldSub);
            ord_row_remove_subproduct(row, oldSub);
            ord_update_row(doc, row);
        }
        return true;
    }
    qpcexe_update_codes(tested.get());
    qpcplinktype entry;
    const int16_t count = psel_sub_entry(main.get(), tested->basecode, &entry) == 0 ? entry.c : int16_t{0};
    const int16_t limit = psel_main_pieces_limit(count);
    if (row->quantity > limit) {
        d::tell_pieces_limit(owner, limit);
        undo();
        return false;
    }
    psel_rowbuf sub;
    psel_row_set_codes(sub.get(), tested.get());
    sub->quantity = psel_sub_pieces(row->quantity, count);
    if (count > 0 && (entry.b & 1))
        sub->autosubkind = 12;
    sub->parent = row->id;
    ord_row_clear_price(doc, sub.get());
    if (oldSub) {
        sub->id = oldSub;
        ord_row_update_pos_text(doc, oldPos, sub.get());
        ord_update_row(doc, sub.get());
    } else {
        ord_pos_select(doc, posIndex);
        if (!ord_rows_fit(doc, doc->cur.rows.count, 1)) {
            app_msgbox(owner, 2224, "Note: Main product will be also cancelled");
            undo();
            return false;
        }
        sub->id = ord_new_row_id(doc);
        ord_row_update_pos_text(doc, posIndex, sub.get());
        ord_cur_append_row(doc, sub.get());
    }
    ord_row_add_subproduct(row, sub->id);
    ord_update_row(doc, row);
    return true;
}
