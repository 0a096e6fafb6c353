// The product's records in the product description database: its tab
// records, their kinds and titles, the model files and web pages they name.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>

#include "app_language.h"
#include "app_layout.h"
#include "app_settings.h"
#include "app_util.h"
#include "database/cvelda.h"
#include "docs_source.h"
#include "downloads/qa_netsettings.h"
#include "memo/qa_findfile.h"
#include "methodpage.h"
#include "psel_product.h"
#include "mlib_methods.h"
#include "psel_commit.h"
#include "psel_descriptions.h"
#include "psel_panel.h"
#include "psel_model_names.h"
#include "modelview.h"

// Holds the one product record that the views share and fills it from the description database.
// psel_read_product takes name and code from the product's "D" record, then psel_read_tabs walks
// its numbered "P" records for the side tabs. The functions for tab kind, web page and model name
// read from the record on which db stands, so psel_find_product_rec has to succeed before they are
// called. Model names come from the tab record or, when the configuration yields a second name,
// from the configuration. The record starts with method index -1, no method chosen.
psel_producttype& psel_product()
{
    static psel_producttype product = [] {
        psel_producttype p = {};
        p.methods.index = -1;
        return p;
    }();
    return product;
}

namespace psel_tabs_detail {

// Wide text of an attribute with trailing blanks removed; empty when absent.
std::wstring wide_attribute(CVelda& db, short att)
{
    wchar_t text[1024] = L"";
    // The buffer size is passed in bytes, not in characters.
    if (!db.getWsz(att, text, sizeof text, -1))
        return std::wstring();
    std::wstring s = text;
    while (!s.empty() && std::iswspace(s.back()))
        s.pop_back();
    return s;
}

// A record without the attribute is visible; otherwise its letters must include a D in either
// case, so "hd" is shown and "H" is not.
bool visible(CVelda& db)
{
    std::wstring v = wide_attribute(db, 1509);
    if (v.empty())
        return true;
    for (wchar_t& c : v)
        c = static_cast<wchar_t>(std::towupper(c));
    return v.find(L'D') != std::wstring::npos;
}

// Model names and sub-product codes become file names: nothing that could
// leave the data folders or confuse the search.
bool safe_name_part(const std::string& s)
{
    if (s.empty())
        return false;
    // Taken as unsigned char, since isalnum is undefined for negative values. Dots, slashes and
    // colons all fail the test, so neither a path nor an extension can come in through a name.
    for (unsigned char c : s)
        if (!std::isalnum(c) && c != '_' && c != '-')
            return false;
    return true;
}

} // namespace psel_tabs_detail

// False both for a missing record and for a hidden one; notVisible, when given, tells them apart.
// psel_read_tabs needs this to know whether to go on.
bool psel_find_product_rec(CVelda& db, const char* key, bool* notVisible)
{
    if (notVisible)
        *notVisible = false;
    if (!db.fetchEqualRec("P", key))
        return false;
    if (psel_tabs_detail::visible(db))
        return true;
    if (notVisible)
        *notVisible = true;
    return false;
}

// The first letter decides, in either case; only D needs the second: "DI" is a dimensioned tab,
// "DO" an attachment tab. An empty or unknown entry counts as a web page.
int16_t psel_tab_kind(CVelda& db)
{
    std::wstring k = psel_tabs_detail::wide_attribute(db, 1510);
    if (k.empty())
        return PSEL_TAB_WEB;
    switch (std::towupper(k[0])) {
    case L'D':
        if (k.size() > 1 && std::towupper(k[1]) == L'I')
            return PSEL_TAB_DIMENSIONED;
        if (k.size() > 1 && std::towupper(k[1]) == L'O')
            return PSEL_TAB_ATTACHMENTS;
        return PSEL_TAB_WEB;
    case L'H': return PSEL_TAB_HELP;
    case L'M': return PSEL_TAB_METHODS;
    case L'O': return PSEL_TAB_SELECTED;
    case L'P': return PSEL_TAB_PRODUCT;
    case L'Q': return PSEL_TAB_MODEL;
    case L'S': return PSEL_TAB_SEARCH;
    default: return PSEL_TAB_WEB;
    }
}

// Reads records numbered from 01 into tabs, which must have room for PSEL_MAX_PRODUCT_TABS. A
// hidden record is passed over, a missing one ends the list: with 01, 02 hidden, 03 and no 04 the
// count is 2.
int psel_read_tabs(CVelda& db, const char* recname, psel_tabtype* tabs)
{
    int count = 0;
    for (int i = 1; i <= PSEL_MAX_PRODUCT_TABS; ++i) {
        char key[40];
        std::snprintf(key, sizeof key, "%s_%2.2d", recname, i);
        bool hidden = false;
        if (!psel_find_product_rec(db, key, &hidden)) {
            if (hidden)
                continue;
            break;
        }
        psel_tabtype& t = tabs[count++];
        t = psel_tabtype();
        std::snprintf(t.recname, sizeof t.recname, "%s", recname);
        // The number in the record's key, not the place in the array: after a hidden record the
        // two differ, and find_tab_record needs the key.
        t.number = static_cast<int16_t>(i);
        std::wstring title = psel_tabs_detail::wide_attribute(db, 1501);
        if (title.empty())
            title = L"(Noname)";
        std::wcsncpy(t.title[0], title.c_str(), PSEL_TAB_TITLE_SIZE - 1);
        short page = 0;
        if (db.getShort(1123, page))
            t.page = page;
        t.kind = psel_tab_kind(db);
        int16_t rgb[8] = {};
        if (db.getBinary(2601, rgb, sizeof rgb)) {
            t.hascolour = 1;
            t.colour = RGB(rgb[0], rgb[1], rgb[2]);
        }
    }
    return count;
}

// Makes productid the shown product. Everything from the product before is reset ahead of the
// fetch, so when the record is missing the product has its id for a name and no side tabs.
int psel_read_product(CVelda& db, const char* productid)
{
    // The pictures of the last method belong to the product read before.
    methodpage().release();
    psel_producttype& p = psel_product();
    p.methods.count = 0;
    p.methods.index = -1;
    std::snprintf(p.id, sizeof p.id, "%s", productid);
    std::snprintf(p.name, sizeof p.name, "%s", productid);
    p.code[0] = '\0';
    app_tab_state().nsidetabs = 0;
    app_tab_state().cursidetab = 0;
    app_tab_state().reqsidetab = 0;
    if (!db.fetchEqualRec("D", productid)) {
        app_msgbox(nullptr, 1949, "Productdata not found!");
        return -1;
    }
    char text[PSEL_PRODUCT_NAME_SIZE] = "";
    if (db.getSz(1504, text, sizeof text))
        std::snprintf(p.code, sizeof p.code, "%s", text);
    wchar_t name[PSEL_PRODUCT_NAME_SIZE] = L"";
    if (db.getWsz(1501, name, sizeof name, -1) && name[0])
        WideCharToMultiByte(CP_ACP, 0, name, -1, p.name, sizeof p.name, nullptr, nullptr);
    // WideCharToMultiByte leaves the text unterminated when the name does not fit.
    p.name[sizeof p.name - 1] = '\0';
    app_tab_state().nsidetabs = static_cast<int16_t>(psel_read_tabs(db, productid, p.tabs));
    return 0;
}

// Forms the file name from an entry with a ':' and a ']' after it. "[x:ABC;D]" gives the inner
// text "ABC;D", so the name is "ABC" and the flag 'D'; with the complete sub-product "S1" the file
// is "ABC_S1.QMD", otherwise "ABC.QMD". On failure file is empty. It must hold MAX_PATH
// characters.
int psel_model_file_name_of(const wchar_t* entry, const char* subcode, int subcomplete, char* file, char* flag)
{
    namespace d = psel_tabs_detail;
    file[0] = '\0';
    if (flag)
        *flag = '\0';
    if (!entry)
        return -1;
    const wchar_t* colon = std::wcschr(entry, L':');
    const wchar_t* end = colon ? std::wcschr(colon, L']') : nullptr;
    // Also covers an entry without ':' or ']'. The limit applies to the whole inner text, flag
    // included.
    if (!end || end - colon - 1 >= PSEL_MODEL_NAME_SIZE)
        return -1;
    const std::wstring inner(colon + 1, end);
    const size_t semi = inner.find(L';');
    const std::wstring wname = inner.substr(0, semi);
    std::string name;
    for (wchar_t c : wname) {
        // The cast to char below would turn such a character into another one, which might then
        // pass the name test.
        if (c > 0x7f)
            return -1;
        name += static_cast<char>(c);
    }
    if (!d::safe_name_part(name))
        return -1;
    std::string result = name;
    if (subcode && subcode[0] && subcomplete) {
        if (!d::safe_name_part(subcode))
            return -1;
        result += "_";
        result += subcode;
    }
    result += ".QMD";
    std::snprintf(file, MAX_PATH, "%s", result.c_str());
    if (flag && semi != std::wstring::npos && semi + 1 < inner.size() && inner[semi + 1] < 0x80)
        *flag = static_cast<char>(inner[semi + 1]);
    return 0;
}

// Without the attribute the flag is not touched, so callers set it to zero beforehand.
int psel_model_file_name(CVelda& db, const char* subcode, int subcomplete, char* file, char* flag)
{
    wchar_t entry[1024] = L"";
    if (!db.getWsz(2501, entry, sizeof entry, -1)) {
        file[0] = '\0';
        return -1;
    }
    return psel_model_file_name_of(entry, subcode, subcomplete, file, flag);
}

// The tab record names the file unless the configuration yields a second name, which then takes
// precedence. Without a database the configuration's second name is used if there is one, else its
// first.
int psel_tab_model_name(CVelda* db, char* file, char* flag)
{
    char subcode[PSEL_CODE_TEXT_SIZE] = "";
    const int subcomplete = psel_sub_code_text(subcode, sizeof subcode);
    const qpcexetype* sub = subcode[0] && subcomplete ? mlib_selection_sub_config() : nullptr;
    char first[PSEL_ADEVICE_MODEL_NAME_SIZE] = "";
    char second[PSEL_ADEVICE_MODEL_NAME_SIZE] = "";
    const int names = psel_air_device_model_names(mlib_selection_config(), sub, first, second);
    // The sign is tested first: a negative result means failure, yet its bits could look like the
    // flag.
    const bool hasVariant = names >= 0 && (names & PSEL_MODEL_NAME_SECOND);
    if (db && !hasVariant)
        return psel_model_file_name(*db, subcode, subcomplete, file, flag);
    // The record's entry still gives the flag character of the second name.
    if (flag)
        *flag = '\0';
    if (db) {
        char recordfile[MAX_PATH] = "";
        psel_model_file_name(*db, subcode, subcomplete, recordfile, flag);
    }
    const std::string name = hasVariant ? second : first;
    // The part before the four characters of ".qmd": "AB.qmd" has a stem of 2. A name of four
    // characters or fewer gets an empty stem, which safe_name_part refuses.
    const size_t stem = name.size() > 4 ? name.size() - 4 : 0;
    if (names < 0 || !psel_tabs_detail::safe_name_part(name.substr(0, stem)) ||
        _stricmp(name.c_str() + stem, ".qmd") != 0) {
        file[0] = '\0';
        return -1;
    }
    std::snprintf(file, MAX_PATH, "%s", name.c_str());
    return 0;
}

// A page found on this machine goes into address as it is; address must hold PSEL_ADDRESS_SIZE
// characters.
void psel_offline_page(const char* name, char* address)
{
    // The browser's not-found page, told which page was asked for (the part
    // after "#"), so that it can name it.
    if (!qa_findfile(address, name, 0))
        std::snprintf(address, PSEL_ADDRESS_SIZE, "res://ieframe.dll/http_404.htm#%s", name);
}

// Needs the page number of the record on which db stands; without it the address stays empty and
// the result is -1. Offline, the file name is built from record name, page and market code, such
// as "ABC_12_" followed by the code and ".html".
int psel_web_page(CVelda& db, const char* recname, char* address)
{
    address[0] = '\0';
    short page = 0;
    if (!db.getShort(1123, page))
        return -1;
    if (qa_is_net_offline()) {
        char name[100];
        std::snprintf(name, sizeof name, "%s_%d_%s.html", recname, page, app_language_state().marketcode);
        psel_offline_page(name, address);
    } else {
        docs_product_page_url(recname, page, address);
    }
    return 0;
}

// Reads the methods of any product code into the caller's list. The tabs go into a local array, so
// the product now shown keeps its own. The list is emptied first and is therefore valid after a
// failure too.
int psel_read_product_methods(const char* code, mlib_methodlisttype* list)
{
    list->count = 0;
    list->index = -1;
    char id[PSEL_CODE_TEXT_SIZE] = "";
    PselDescriptionScope scope;
    // The order counts: the product id is looked up only once the database is open.
    if (!scope.open() || psel_code_product_id(code, id, sizeof id) != 0)
        return -1;
    CVelda db(zud_handle());
    psel_tabtype tabs[PSEL_MAX_PRODUCT_TABS] = {};
    const int ntabs = psel_read_tabs(db, id, tabs);
    return mlib_read_methods(db, tabs, ntabs, 0, list);
}
