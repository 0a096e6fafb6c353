/*
 * Switches the shell to the language named in the settings and keeps what depends on it, such as
 * two fonts and the app_languagetype record. app_set_language drives the sequence; text 10 of the
 * chosen language leads to both the market code and the code-page file, so the language must be
 * set before these are read. An opened database must be closed again by the matching call.
 */
#include "app_language.h"

#include <cstring>
#include <string>

#include "app_mainwnd.h"
#include "app_menus.h"
#include "app_provisional.h"
#include "ord_commands.h"
#include "ord_list.h"
#include "app_settings.h"
#include "app_util.h"
#include "base/wsz.h"
#include "database/cvelda.h"
#include "gwmsg.h"
#include "language/qlg_database.h"
#include "language/qlg_texts.h"

namespace app_language_detail {

// Owned here. app_release_fonts deletes them at each language switch, so handles got from
// app_gui_font or app_pixel_font must not be kept across one.
HFONT g_pixelfont = nullptr;
HFONT g_guifont = nullptr;

void delete_font(HFONT& font)
{
    if (font)
        DeleteObject(font);
    font = nullptr;
}

// Finds a data file, telling the user when it is missing.
bool find_reported(const char* name, char* out, int32_t size)
{
    if (app_findfile(name, out, size) == 0)
        return true;
    gwmsg_infof(nullptr, "Cannot find file\r\n%s", name);
    return false;
}

// Text 1916 holds each language's own name in that language.
const int32_t kLanguageNameText = 1916;

} // namespace app_language_detail

app_languagetype& app_language_state()
{
    // Usable defaults before the first language switch.
    static app_languagetype state = {"TAV_UK.ZUD", "UK", "", "Color setup", L"Pos:", L"Dgrp:"};
    return state;
}

void app_market_code(const char* text10, char* out)
{
    std::string text = text10 ? text10 : "";
    const size_t first = text.find('_');
    std::string market = "UK";
    if (first != std::string::npos) {
        // "TAV_FI_2" has its separators at 3 and 6, so 2 characters from 4 on give "FI"; without a
        // separator the code stays "UK".
        const size_t second = text.find('_', first + 1);
        market = text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    }
    app_copy_text(out, APP_MARKET_SIZE, market.c_str());
}

void app_textdb_end()
{
    // Without an open level the call does nothing; otherwise each of the two databases is closed
    // once and the level dropped.
    if (app_textdb_depth() <= 0)
        return;
    qlg_closeDOS();
    zud_closeDOS();
    app_textdb_drop_level();
}

void app_release_fonts()
{
    app_language_detail::delete_font(app_language_detail::g_pixelfont);
    app_language_detail::delete_font(app_language_detail::g_guifont);
}

HFONT app_gui_font()
{
    return app_language_detail::g_guifont;
}

HFONT app_pixel_font()
{
    return app_language_detail::g_pixelfont;
}

int app_set_language()
{
    namespace d = app_language_detail;
    app_settingstype& s = app_settings();
    app_languagetype& lang = app_language_state();
    app_release_fonts();
    d::g_pixelfont = app_select_pixelfont(nullptr, s.pixelfontheight, FW_NORMAL, "Arial");

    psel_catalog_set_language(qlg_set_language(s.language));
    qlg_copy_def(lang.colorsetup, 1106, APP_COLORSETUP_SIZE, "Color setup");
    char text10[33];
    qlg_copy_def(text10, 10, sizeof text10, "TAV_UK");
    app_market_code(text10, lang.marketcode);
    app_copy_text(lang.codepagefile, APP_CODEPAGE_FILE_SIZE, (std::string(text10) + ".ZUD").c_str());
    qlg_copy_def(s.fontcodepage, 12, APP_CODEPAGE_NAME_SIZE, "ANSI");
    qlg_copy_def(s.charsetname, 14, APP_CODEPAGE_NAME_SIZE, "ANSI");

    int16_t bx, by;
    app_base_units(&bx, &by);
    // With a base height of 16 this asks for 96 / 5 = 19.
    d::g_guifont = app_select_pixelfont(nullptr, 6 * by / 5, FW_BOLD, "Arial");

    char ddq[MAX_PATH], zud[MAX_PATH];
    // A failure from here on returns with the fonts and the language already switched, but the
    // menu texts and buttons not yet renewed.
    if (!d::find_reported("TAVQCQ.DDQ", ddq, sizeof ddq) || !d::find_reported(lang.codepagefile, zud, sizeof zud))
        return -1;
    if (zud_init(ddq, zud) != 0)
        return -1;

    app_textdb_begin();
    app_set_menu_texts(app_mainwnd());
    ordlist_load_texts();
    engview_load_texts();
    docs_load_web_language();
    char ok[65], cancel[65], yes[65], no[65];
    // Read without defaults: the buttons change only when all four texts exist, so two languages
    // do not mix.
    if (qlg_copy(ok, 2001, sizeof ok) && qlg_copy(cancel, 2002, sizeof cancel) && qlg_copy(yes, 2003, sizeof yes) &&
        qlg_copy(no, 2004, sizeof no))
        gwmsgbox_set_buttons(ok, cancel, yes, no);
    app_textdb_end();
    return 0;
}

void docs_load_web_language()
{
    app_languagetype& lang = app_language_state();
    // Cleared first, so that a failure leaves no code of the former language.
    lang.webcode[0] = '\0';
    const char* message = "Web page language code couldn't be read!";
    if (zud_handle() < 0 || zud_openDOS() < 0) {
        app_msgbox(nullptr, 1958, message);
        return;
    }
    {
        // The inner block ends the CVelda object before the database is closed.
        CVelda db(zud_handle());
        if (db.fetchEqualRec("0", "0"))
            db.getSz(1536, lang.webcode, APP_WEBCODE_SIZE);
    }
    zud_closeDOS();
    if (lang.webcode[0] == '\0')
        app_msgbox(nullptr, 1958, message);
}

std::wstring app_language_display_name(const char* language)
{
    const std::string key = language ? language : "";
    std::wstring shown(key.begin(), key.end());
    const int16_t handle = qlg_openDOS();
    if (handle < 0)
        return shown;
    {
        CVelda db(handle);
        char stored[QLG_NAME_SIZE];
        short id = 0;
        // Record "0" lists the language keys. The number of the field that matches, compared
        // without regard to case, then picks the same field of text 1916. An id of 0 means no
        // match, and the key itself is returned.
        if (db.fetchEqualRec("0", 0ul))
            for (short l = QLG_LANGUAGE_FIRST; l <= QLG_LANGUAGE_LAST && id == 0; ++l)
                if (db.getSz(l, stored, sizeof stored) && _stricmp(stored, key.c_str()) == 0)
                    id = l;
        CWsz name;
        if (id != 0 &&
            db.fetchEqualRec("S", static_cast<unsigned long>(app_language_detail::kLanguageNameText)) &&
            db.getWsz(id, name, -1) && name.len() > 0)
            shown = name.wsz();
    }
    qlg_closeDOS();
    return shown;
}
