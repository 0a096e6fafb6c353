// The HTML download: dialog 460 and the saving of pages, models,
// attachments and thumbnails through the browser library's session.
#include "docs_download.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app_browse.h"
#include "app_dialogs.h"
#include "app_language.h"
#include "app_mainwnd.h"
#include "app_settings.h"
#include "app_util.h"
#include "app_warnlog.h"
#include "config/qpcexe_record.h"
#include "config/qpcexe_setup.h"
#include "database/cvelda.h"
#include "database/duv_database.h"
#include "database/velda.h"
#include "database/velda_access.h"
#include "database/velda_records.h"
#include "docs_attach.h"
#include "docs_source.h"
#include "downloads/qa_download.h"
#include "downloads/qa_netsettings.h"
#include "groups/qpcg_group.h"
#include "groups/qpcga_read.h"
#include "language/qlg_database.h"
#include "language/qlg_dialog.h"
#include "language/qlg_texts.h"
#include "links/qpcp_plenums.h"
#include "memo/qa_findfile.h"
#include "psel_catalog.h"
#include "psel_product.h"
#include "zorbrowser.h"

namespace docs_download_detail {

// Saves product pages, models, attachments, thumbnails and group pages to a folder for use
// offline. The dialog procedure keeps the user's choices in one docs_downloadtype, and
// docs_download_run works through them in a single WebSave session, collecting refused identifiers
// and session errors as lines for the log. Changing the language opens other database files, so
// the product list is filled again each time. For the same reason docs_html_download sets the
// program's language and the shell's read levels again once the dialog has closed.
const char kAllImported[] = "All files imported succesfully!";
const char kNoWebCode[] = "Web page language code couldn't be read!";

// The check boxes must stay a run without gaps: the dialog's start loops from CHECK_HELP to
// CHECK_THUMBNAILS and uses flag_of's result for each without a null test. The product buttons
// must stay below BUTTON_GROUPS_ALL, which decides the list they act on.
enum {
    COMBO_LANGUAGE = 101,
    CHECK_HELP = 110,
    CHECK_STYLES = 111,
    CHECK_MODELS = 112,
    CHECK_ATTACHMENTS = 113,
    CHECK_CONTENT = 114,
    CHECK_THUMBNAILS = 115,
    BUTTON_PRODUCTS_ALL = 120,
    BUTTON_PRODUCTS_NONE = 121,
    BUTTON_GROUPS_ALL = 130,
    BUTTON_GROUPS_NONE = 131,
    BUTTON_DOWNLOAD = 201,
    LIST_PRODUCTS = 250,
    LIST_GROUPS = 251,
};

// Lets a unique_ptr give records back through qbreleaseatt, also when a loop is left early.
struct RecordFree {
    void operator()(qb_record* r) const { qbreleaseatt(r); }
};
using RecordHolder = std::unique_ptr<qb_record, RecordFree>;

// Releases the record on every return path. Copying is barred because two holders would release
// the same contents.
struct ConfigHolder {
    qpcexetype c;
    ConfigHolder() { qpcexe_init(&c); }
    ~ConfigHolder() { qpcexe_release(&c); }
    ConfigHolder(const ConfigHolder&) = delete;
    ConfigHolder& operator=(const ConfigHolder&) = delete;
};

// Owns a string array in the same way, so the functions that fill one through &x.a need no cleanup
// of their own.
struct SzArray {
    gwszarray a;
    SzArray() { gwptrarray_init(&a); }
    ~SzArray() { gwszarray_release(&a); }
    SzArray(const SzArray&) = delete;
    SzArray& operator=(const SzArray&) = delete;
    std::string at(int32_t i) const
    {
        char text[1024] = "";
        gwszarray_get(&a, i, text, sizeof text);
        return text;
    }
};

// One download's working state.
struct Run {
    // Borrowed from the caller, which must keep it alive for the whole run.
    docs_downloadtype* s;
    HWND owner;
    std::vector<std::string> refused;  // identifiers that form no path
};

void copy_text(char* out, size_t size, const char* text)
{
    // A null text becomes an empty one, and a long text is cut to fit with its terminator.
    std::snprintf(out, size, "%s", text ? text : "");
}

// Saves one model file of the current product record: its name lower-cased
// on the model service.
void save_model(const char* subcode, int subcomplete, CVelda& db)
{
    char file[MAX_PATH] = "";
    if (psel_model_file_name(db, subcode, subcomplete, file, nullptr) != 0)
        return;
    for (char* c = file; *c; ++c)
        *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    char address[DOCS_ADDRESS_SIZE] = "";
    if (qa_get_full_pyrrin_URL(file, address) == 0)
        WebSave_download_file(address, "");
}

void save_models(const char* id, CVelda& db)
{
    // The model without a subcode goes first, so it is saved even when the configuration needed
    // for the subcodes cannot be read.
    save_model("", 0, db);
    ConfigHolder config;
    if (duv_gethandle() < 0 || qpcexe_read_product(nullptr, &config.c, id, psel_catalog_language()) != 0)
        return;
    SzArray subs;
    short kind = 0;
    // Zero or a negative result means there are no further models to save.
    if (qpcp_get_possible_plenums_and_controls(nullptr, &config.c.product, &subs.a, &kind) <= 0)
        return;
    for (int32_t i = 0; i < subs.a.count; ++i)
        save_model(subs.at(i).c_str(), 1, db);
}

void save_attachments(CVelda& db, const char* key)
{
    // attach_read refills the list shared with the attachment menu, and attach_url reads from it,
    // so nothing may refill it during this loop.
    const int count = attach_read(db, key);
    for (int i = 0; i < count; ++i) {
        char address[ATTACH_URL_SIZE] = "";
        // Entries with an empty or unconvertible address are passed over.
        if (attach_url(i, address))
            WebSave_download_file(address, "");
    }
}

void save_thumbnail(const Run& run, const char* id)
{
    char address[DOCS_ADDRESS_SIZE] = "";
    docs_thumbnail_url(id, address);
    if (!address[0])
        return;
    char file[MAX_PATH] = "";
    // Starts out as PNG, so "AB" gives "AB_plst.PNG"; the extension is adapted only if the
    // server's content type could be read.
    std::snprintf(file, sizeof file, "%s_plst.PNG", id);
    char type[200] = "";
    if (qa_file_get_content_type(run.owner, address, type, sizeof type) == 0)
        qa_set_image_file_extension_by_contenttype(file, type);
    WebSave_download_file(address, file);
}

// A product's files as chosen; the help pages (pagesOnly) are their pages
// alone, saved whether the product pages' content is chosen or not: their
// own check box asks for them.
void save_product(Run& run, const char* id, bool pagesOnly)
{
    const docs_downloadtype& s = *run.s;
    // The identifier becomes part of file names below, so it is tested before anything is fetched.
    // A refusal is kept for the log and the run goes on with the next product.
    if (!docs_download_safe_id(id)) {
        run.refused.push_back(std::string("Product identifier refused: ") + id);
        return;
    }
    if (s.thumbnails && !pagesOnly)
        save_thumbnail(run, id);
    CVelda db(zud_handle());
    psel_tabtype tabs[PSEL_MAX_PRODUCT_TABS] = {};
    const int ntabs = psel_read_tabs(db, id, tabs);
    for (int i = 0; i < ntabs; ++i) {
        const psel_tabtype& tab = tabs[i];
        if ((s.content || pagesOnly) && (tab.kind == PSEL_TAB_WEB || tab.kind == PSEL_TAB_PRODUCT || tab.kind == PSEL_TAB_HELP)) {
            char address[DOCS_ADDRESS_SIZE] = "";
            docs_product_page_url_in(id, tab.page, s.webcode, address);
            char file[MAX_PATH + 100] = "";
            // With folder "C:\out", identifier "AB", page 2 and file code "xx" this gives
            // "C:\out\AB_2_xx.html".
            std::snprintf(file, sizeof file, "%s\\%s_%d_%s.html", s.folder, id, tab.page, s.filecode);
            WebSave_download_page(address, file);
            continue;
        }
        if (pagesOnly)
            continue;
        char key[PSEL_RECNAME_SIZE + 8] = "";
        // The record key of the tab, with at least two digits: number 3 of "X" gives "X_03".
        std::snprintf(key, sizeof key, "%s_%2.2d", tab.recname, tab.number);
        if (s.models && tab.kind == PSEL_TAB_MODEL) {
            // Only tests that the tab's record exists; save_models itself works from the product
            // identifier.
            if (psel_find_product_rec(db, key, nullptr))
                save_models(id, db);
        } else if (s.attachments && tab.kind == PSEL_TAB_ATTACHMENTS) {
            save_attachments(db, key);
        }
    }
}

void save_group(const docs_downloadtype& s, const char* group)
{
    char address[DOCS_ADDRESS_SIZE] = "";
    docs_group_page_url_in(group, s.webcode, address);
    char file[MAX_PATH + 100] = "";
    // A group has one page, so the number is fixed at 1, in the same name pattern as save_product
    // uses.
    std::snprintf(file, sizeof file, "%s\\%s_1_%s.html", s.folder, group, s.filecode);
    WebSave_download_page(address, file);
}

bool read_web_code(char* out)
{
    // Emptied first, so a missing record or attribute leaves an empty text, which is also what the
    // result reports.
    out[0] = '\0';
    CVelda db(zud_handle());
    if (db.fetchEqualRec("0", "0"))
        db.getSz(1536, out, DOCS_DOWNLOAD_CODE_SIZE);
    return out[0] != '\0';
}

void fill_list(HWND list, const gwszarray& items)
{
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (int32_t i = 0; i < items.count; ++i) {
        char text[200] = "";
        gwszarray_get(&items, i, text, sizeof text);
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
}

void fill_products(HWND dlg)
{
    SzArray ids;
    // The open is paired with its own close. If the database cannot be opened, ids stays empty and
    // the list box is still cleared below, so no products of the previous language remain.
    if (zud_handle() >= 0 && zud_openDOS() >= 0) {
        docs_download_product_ids(&ids.a);
        zud_closeDOS();
    }
    fill_list(GetDlgItem(dlg, LIST_PRODUCTS), ids.a);
}

void selected(HWND list, gwszarray* out)
{
    gwszarray_reset(out);
    const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // LB_GETSEL answers above zero for a selected item, 0 for others and a negative value on
        // error.
        if (SendMessageA(list, LB_GETSEL, i, 0) <= 0)
            continue;
        char text[200] = "";
        // LB_GETTEXT takes no buffer size, so the length is asked first; a text of 200 or more
        // characters would not fit with its terminator and is left out.
        if (SendMessageA(list, LB_GETTEXTLEN, i, 0) < static_cast<LRESULT>(sizeof text)) {
            SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            gwszarray_append(out, text);
        }
    }
}

void fill_languages(HWND dlg, docs_downloadtype* s)
{
    HWND combo = GetDlgItem(dlg, COMBO_LANGUAGE);
    SzArray names;
    qlg_get_all_languages(&names.a);
    int chosen = -1;
    // The list shows the languages' own names; each item keeps its key's
    // place in the language list, which the choice is read back from.
    for (int32_t i = 0; i < names.a.count; ++i) {
        const std::string name = names.at(i);
        const std::wstring shown = app_language_display_name(name.c_str());
        const LRESULT at = SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
        SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(i));
        if (chosen < 0 && _stricmp(name.c_str(), s->language) == 0)
            chosen = static_cast<int>(i);
    }
    // When the stored language is not in the list, the first one is taken and written back to s,
    // so that the databases opened next match it.
    if (chosen < 0 && names.a.count > 0) {
        chosen = 0;
        copy_text(s->language, sizeof s->language, names.at(0).c_str());
    }
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
}

// The key of the language chosen in the list; empty when none is.
std::string chosen_language(HWND dlg)
{
    const LRESULT at = SendDlgItemMessageW(dlg, COMBO_LANGUAGE, CB_GETCURSEL, 0, 0);
    if (at < 0)
        return std::string();
    // The item data is a position in the language list, not in the combo box. The list is read
    // afresh here, and the range test covers the case that it has become shorter.
    const LRESULT place = SendDlgItemMessageW(dlg, COMBO_LANGUAGE, CB_GETITEMDATA, static_cast<WPARAM>(at), 0);
    SzArray names;
    qlg_get_all_languages(&names.a);
    return place >= 0 && place < names.a.count ? names.at(static_cast<int32_t>(place)) : std::string();
}

void set_texts(HWND dlg)
{
    qlg_setdlgname_wsz(dlg, 6302);
    // One row per control: its id, the number of its text in the language database and the wording
    // to fall back on.
    static const struct {
        int id;
        int text;
        const char* def;
    } kTexts[] = {
        {32, 6304, "LANGUAGE"}, {31, 6306, "PRODUCTS"}, {33, 6308, "GROUPS"},
        {CHECK_HELP, 6310, "Download HELP pages"}, {CHECK_STYLES, 6312, "Download related style sheets"},
        {CHECK_CONTENT, 6350, "Download HTML page content"}, {CHECK_MODELS, 6352, "Download Pyrrins"},
        {CHECK_ATTACHMENTS, 6354, "Download attachments"}, {CHECK_THUMBNAILS, 6356, "Download thumbnails"},
        {BUTTON_PRODUCTS_ALL, 6316, "&Select All"}, {BUTTON_GROUPS_ALL, 6316, "&Select All"},
        {BUTTON_PRODUCTS_NONE, 6318, "&Unselect All"}, {BUTTON_GROUPS_NONE, 6318, "&Unselect All"},
        {BUTTON_DOWNLOAD, 6314, "&Download content..."}, {IDCANCEL, 2005, "&Close"},
    };
    for (const auto& t : kTexts)
        app_dlg_item_text(dlg, t.id, t.text, t.def);
}

// Joins each check box to its field. The null for any other id is how the dialog procedure tells
// check boxes from buttons.
int16_t* flag_of(docs_downloadtype* s, int id)
{
    switch (id) {
    case CHECK_HELP: return &s->help;
    case CHECK_STYLES: return &s->styles;
    case CHECK_MODELS: return &s->models;
    case CHECK_ATTACHMENTS: return &s->attachments;
    case CHECK_CONTENT: return &s->content;
    case CHECK_THUMBNAILS: return &s->thumbnails;
    default: return nullptr;
    }
}

void download(HWND dlg, docs_downloadtype* s)
{
    // Both lists are read at the moment of the download, as the dialog does not follow each change
    // of selection. selected empties its array first, so a second download does not add to the
    // first.
    selected(GetDlgItem(dlg, LIST_PRODUCTS), &s->products);
    selected(GetDlgItem(dlg, LIST_GROUPS), &s->groups);
    char title[200];
    qlg_copy_def(title, 6340, sizeof title, "Select download path");
    // Leaving the folder choice ends the download before any session is started.
    if (app_browse_folder(dlg, s->folder, sizeof s->folder, title) != 0)
        return;
    std::vector<std::string> lines;
    if (docs_download_run(dlg, s, &lines) == 0)
        app_warning_log(dlg, lines, 0);
}

INT_PTR CALLBACK download_dialog_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null until WM_INITDIALOG has stored the pointer, as a dialog gets some messages before that
    // one.
    docs_downloadtype* s = reinterpret_cast<docs_downloadtype*>(GetWindowLongPtrW(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        s = reinterpret_cast<docs_downloadtype*>(lp);
        SetWindowLongPtrW(dlg, DWLP_USER, lp);
        set_texts(dlg);
        fill_languages(dlg, s);
        // The order matters: fill_languages may replace s->language, this call opens the databases
        // of that language, and fill_products reads its identifiers from them.
        docs_download_open_language(s);
        fill_products(dlg);
        SzArray groups;
        docs_download_group_numbers(&groups.a, psel_catalog_language());
        fill_list(GetDlgItem(dlg, LIST_GROUPS), groups.a);
        for (int id = CHECK_HELP; id <= CHECK_THUMBNAILS; ++id)
            CheckDlgButton(dlg, id, *flag_of(s, id) ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        if (id == COMBO_LANGUAGE) {
            // Other combo box notifications are taken as handled without any work, so only a real
            // change reopens the databases.
            if (HIWORD(wp) == CBN_SELCHANGE) {
                copy_text(s->language, sizeof s->language, chosen_language(dlg).c_str());
                docs_download_open_language(s);
                fill_products(dlg);
            }
            return TRUE;
        }
        // The field follows the box at each click, so the download needs no reading of check
        // boxes.
        if (int16_t* flag = flag_of(s, id)) {
            *flag = IsDlgButtonChecked(dlg, id) == BST_CHECKED ? 1 : 0;
            return TRUE;
        }
        switch (id) {
        case BUTTON_PRODUCTS_ALL:
        case BUTTON_PRODUCTS_NONE:
        case BUTTON_GROUPS_ALL:
        case BUTTON_GROUPS_NONE: {
            // Ids 120 and 121 lie below 130 and act on the products, 130 and 131 on the groups.
            const int list = id < BUTTON_GROUPS_ALL ? LIST_PRODUCTS : LIST_GROUPS;
            const BOOL on = id == BUTTON_PRODUCTS_ALL || id == BUTTON_GROUPS_ALL;
            // Item -1 makes LB_SETSEL apply to every line of a list with multiple selection.
            SendDlgItemMessageA(dlg, list, LB_SETSEL, on, -1);
            return TRUE;
        }
        case BUTTON_DOWNLOAD: download(dlg, s); return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        default: break;
        }
        break;
    }
    default:
        break;
    }
    return FALSE;
}

} // namespace docs_download_detail

DocsDownloadState::DocsDownloadState() : s_()
{
    docs_download_detail::copy_text(s_.folder, sizeof s_.folder, app_settings().offlinefolder);
    docs_download_detail::copy_text(s_.language, sizeof s_.language, app_settings().language);
    // Page content is the one kind of file chosen from the start; the other check boxes begin at
    // zero through s_().
    s_.content = 1;
    gwptrarray_init(&s_.products);
    gwptrarray_init(&s_.groups);
}

DocsDownloadState::~DocsDownloadState()
{
    gwszarray_release(&s_.products);
    gwszarray_release(&s_.groups);
}

int docs_download_open_language(docs_downloadtype* s)
{
    // Must come before text 10 is read, because that text belongs to the language and also names
    // the .ZUD file to look for.
    qlg_set_language(s->language);
    char text10[33];
    qlg_copy_def(text10, 10, sizeof text10, "TAV_UK");
    char code[APP_MARKET_SIZE];
    app_market_code(text10, code);
    docs_download_detail::copy_text(s->filecode, sizeof s->filecode, code);
    char ddq[MAX_PATH] = "", zud[MAX_PATH] = "";
    // On -1 the language and s->filecode have already changed; only the opening of the database
    // files did not succeed.
    if (!qa_findfile(ddq, "TAVQCQ.DDQ", 0) || !qa_findfile(zud, (std::string(text10) + ".ZUD").c_str(), 0))
        return -1;
    return zud_init(ddq, zud) == 0 ? 0 : -1;
}

void docs_download_product_ids(gwszarray* list)
{
    const qb_file_handle db = zud_handle();
    // The step asks for the next member while the current record is still held, and only then does
    // reset release the old one.
    for (docs_download_detail::RecordHolder rec(qbfirstmember(db, "D")); rec;
         rec.reset(qbnextmember(db, rec.get()))) {
        char objectId[256] = "";
        char text[256] = "";
        // A record whose identifier cannot be read or turned into text is passed over. Results are
        // appended, so the caller starts with an empty list.
        if (qbgetID(db, rec.get(), nullptr, objectId) == 0 && qbobjIDtosz(db, objectId, text) == 0)
            gwszarray_append(list, text);
    }
}

void docs_download_group_numbers(gwszarray* list, short language)
{
    gwarray groups;
    qpcga_init(&groups);
    qpcga_read(&groups, language, 0, nullptr, 0);
    for (int32_t i = 0; i < groups.count; ++i) {
        qpcgtype g;
        gwarray_get(&groups, i, &g);
        // Only groups that have subgroups are offered.
        if (!qpcga_has_subgroups(&groups, g.number))
            continue;
        char text[16];
        // Pads to five digits: 42 becomes "00042".
        std::snprintf(text, sizeof text, "%5.5ld", static_cast<long>(g.number));
        gwszarray_append(list, text);
    }
    qpcga_release(&groups);
}

bool docs_download_safe_id(const char* id)
{
    // Two dots are refused anywhere, so "A..B" fails as well as "..\x"; a single dot is accepted.
    if (!id || !id[0] || std::strstr(id, ".."))
        return false;
    for (const char* c = id; *c; ++c)
        if (*c == '\\' || *c == '/' || *c == ':' || static_cast<unsigned char>(*c) < 32 || *c == 127)
            return false;
    return true;
}

int docs_download_run(HWND owner, docs_downloadtype* s, std::vector<std::string>* lines)
{
    namespace d = docs_download_detail;
    lines->clear();
    // The database is opened as the last test, so a return of -1 leaves nothing to close.
    if (!s->folder[0] || zud_handle() < 0 || zud_openDOS() < 0)
        return -1;
    HCURSOR cursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // A missing code is reported but does not stop the run; the page addresses are then built with
    // an empty one.
    if (!d::read_web_code(s->webcode))
        app_msgbox(owner, 1958, d::kNoWebCode);
    d::Run run{s, owner, {}};
    if (WebSave_init("Arvela TAV Design", s->folder, "") == 0) {
        d::SzArray none;
        for (int32_t i = 0; i < s->products.count; ++i) {
            char id[200] = "";
            gwszarray_get(&s->products, i, id, sizeof id);
            // save_product tests the identifier itself, while the group loop below has to do so
            // before it calls save_group.
            d::save_product(run, id, false);
        }
        for (int32_t i = 0; i < s->groups.count; ++i) {
            char group[200] = "";
            gwszarray_get(&s->groups, i, group, sizeof group);
            if (docs_download_safe_id(group))
                d::save_group(*s, group);
            else
                run.refused.push_back(std::string("Group number refused: ") + group);
        }
        // The help pages go through the product path under the identifier "HELP", with pagesOnly
        // keeping models, attachments and thumbnails out.
        if (s->help)
            d::save_product(run, "HELP", true);
        if (s->styles)
            WebSave_download_styles();
    }
    // Closed only after the last save, since save_product reads tabs and records while it runs.
    zud_closeDOS();
    SetCursor(cursor);
    d::SzArray errors;
    // Fetched before the session is released, and also when WebSave_init failed, so that its
    // errors can reach the log.
    WebSave_get_errors(&errors.a);
    WebSave_release();
    *lines = run.refused;
    for (int32_t i = 0; i < errors.a.count; ++i)
        lines->push_back(errors.at(i));
    // The success line appears only if there were neither refusals nor errors, so the log always
    // has something to show.
    if (lines->empty())
        lines->push_back(d::kAllImported);
    return 0;
}

void docs_html_download(HWND owner)
{
    // Lives on this stack frame while the modal dialog runs, which is what keeps the pointer in
    // DWLP_USER good.
    DocsDownloadState state;
    DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(460), owner,
                    docs_download_detail::download_dialog_proc, reinterpret_cast<LPARAM>(&state.get()));
    app_set_language();
    // Opening a language's database anew closed the read levels the shell
    // holds open; they are opened again so that its closing stays balanced.
    for (int i = 0; i < app_textdb_depth(); ++i)
        zud_openDOS();
}
