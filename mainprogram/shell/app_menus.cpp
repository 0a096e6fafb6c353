/*
 * Puts language texts into the window's menu bar, greys and checks its items from the current
 * program state, and composes the window title. Text changes all go through one helper, which
 * takes an item by command number or by position. The state comes from the document, settings, tab
 * and web view records and is read afresh on each update, so app_refresh has to run again after a
 * change. The version name is kept here between its reading and the title's use of it.
 */
#include "app_menus.h"

#include <cstdio>
#include <string>

#include "app_language.h"
#include "app_mainwnd.h"
#include "app_provisional.h"
#include "app_settings.h"
#include "app_statusbar.h"
#include "env/qa_appenv.h"
#include "language/qlg_texts.h"
#include "ord_document.h"
#include "webwnd.h"

namespace app_menus_detail {

// Holds up to 100 characters and the terminator; empty means the title shows no version.
wchar_t g_versionname[101] = L"";

void set_item_text(HMENU menu, UINT item, BOOL byPosition, int text)
{
    wchar_t wide[201];
    // A missing or empty text leaves the item with the wording it already has.
    if (!menu || !qlg_copy_wsz(wide, text, 201) || wide[0] == L'\0')
        return;
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    // With MIIM_STRING alone, the item's command number, state and sub-menu stay as they are.
    info.fMask = MIIM_STRING;
    info.dwTypeData = wide;
    SetMenuItemInfoW(menu, item, byPosition, &info);
}

void enable(HMENU menu, UINT command, bool on)
{
    EnableMenuItem(menu, command, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

std::wstring widen(const char* text)
{
    wchar_t wide[MAX_PATH + 100];
    MultiByteToWideChar(CP_ACP, 0, text ? text : "", -1, wide, MAX_PATH + 100);
    // A text too long for the buffer is converted without a terminator, so the last element is set
    // here.
    wide[MAX_PATH + 99] = L'\0';
    return wide;
}

} // namespace app_menus_detail

void app_menu_text(HMENU menu, UINT command, int text)
{
    app_menus_detail::set_item_text(menu, command, FALSE, text);
}

void app_menu_popup_text(HMENU menu, int position, int text)
{
    app_menus_detail::set_item_text(menu, static_cast<UINT>(position), TRUE, text);
}

void app_menu_subpopup_text(HMENU menu, int top, int position, int text)
{
    // A null menu or a missing sub-menu arrives as null, which the helper ignores.
    app_menus_detail::set_item_text(menu ? GetSubMenu(menu, top) : nullptr, static_cast<UINT>(position), TRUE, text);
}

void app_set_menu_texts(HWND owner)
{
    // The metrics, views and captions come before the menu check, so they are set even for a
    // window without a menu.
    app_init_tab_metrics();
    app_views_init();
    app_languagetype& lang = app_language_state();
    qlg_copy_wsz_def(lang.poscaption, 3904, APP_CAPTION_SIZE, "Pos:");
    qlg_copy_wsz_def(lang.dgrpcaption, 3910, APP_CAPTION_SIZE, "Dgrp:");
    HMENU menu = owner ? GetMenu(owner) : nullptr;
    if (!menu)
        return;
    for (int i = 0; i < 5; ++i)
        app_menu_popup_text(menu, i, 1001 + i);
    app_menu_text(menu, 126, 1086);
    app_menu_subpopup_text(menu, 1, 4, 1024);
    app_menu_subpopup_text(menu, 0, 12, 1020);
    // Commands 110 to 114 take texts 1080 to 1084: 112 gives 112 - 110 + 1080 = 1082.
    for (UINT c = 110; c <= 114; ++c)
        app_menu_text(menu, c, static_cast<int>(c) - 110 + 1080);
    const struct {
        UINT command;
        int text;
    } items[] = {{116, 1016}, {117, 1017}, {118, 1018}, {128, 1025}, {122, 1022}, {123, 1023}, {131, 1031},
                 {132, 1032}, {133, 1033}, {141, 1041}, {142, 1042}, {151, 1051}, {199, 1099}};
    for (const auto& item : items)
        app_menu_text(menu, item.command, item.text);
    // On a later call the item is already gone and DeleteMenu merely fails.
    DeleteMenu(menu, 152, MF_BYCOMMAND);
    if (qa_get_adminmode())
        app_menu_text(menu, 155, 1054);
}

void app_update_menus(HWND owner)
{
    namespace d = app_menus_detail;
    HMENU menu = owner ? GetMenu(owner) : nullptr;
    if (!menu)
        return;
    const ord_documenttype* doc = ord_document();
    const int16_t state = doc->state;
    const bool locked = doc->sharedlock != 0;
    const bool web = webwnd_exists();
    d::enable(menu, 111, true);
    d::enable(menu, 112, !locked);
    d::enable(menu, 110, !locked);
    d::enable(menu, 113, state > 0);
    d::enable(menu, 114, state > 0);
    d::enable(menu, 126, state > 0 && !locked);
    d::enable(menu, 117, app_tab_state().viewkind == APP_VIEW_PRODUCT);
    d::enable(menu, 122, web);
    d::enable(menu, 123, web);
    d::enable(menu, 116, web);
    // The entry is addressed by position, as a sub-menu has no command number for enable() to
    // find.
    if (HMENU edit = GetSubMenu(menu, 1))
        EnableMenuItem(edit, 4, MF_BYPOSITION | (web && app_ie_version_at_least(7) ? MF_ENABLED : MF_GRAYED));
    const int zoomCommand = app_zoom_to_command(app_settings().zoom);
    // Each item is set or cleared, so the mark of an earlier zoom goes away.
    for (UINT c = 180; c <= 185; ++c)
        CheckMenuItem(menu, c, MF_BYCOMMAND | (static_cast<int>(c) == zoomCommand ? MF_CHECKED : MF_UNCHECKED));
    // The box means online, the reverse of the stored flag. Without a menu this is not reached.
    CheckDlgButton(owner, SBAR_ONLINE_CHECK_ID, app_settings().offlinemode ? BST_UNCHECKED : BST_CHECKED);
}

void app_set_title(HWND owner)
{
    namespace d = app_menus_detail;
    const app_settingstype& s = app_settings();
    const ord_documenttype* doc = ord_document();
    std::wstring title = s.wtitle;
    if (d::g_versionname[0] != L'\0')
        title += std::wstring(L" ") + d::g_versionname;
    // A shared document is titled by project and partner name, even when it has a file name too.
    if (doc->sharedlock) {
        wchar_t shared[100];
        qlg_copy_wsz_def(shared, 4918, 100, "Shared Document");
        title += std::wstring(L" - ") + shared + L" - " + doc->header.projectname + L" / " +
                 doc->partners[ORD_SOLD_TO].name[0];
    } else if (doc->filename[0] != '\0') {
        title += L" - " + d::widen(doc->filename);
    }
    if (doc->settings.s1165 != 0 && doc->settings.w2538[0] != L'\0') {
        wchar_t marine[100];
        qlg_copy_wsz_def(marine, 10034, 100, "Marine purchase ID:");
        title += std::wstring(L" (") + marine + L" " + doc->settings.w2538 + L")";
    }
    if (owner)
        SetWindowTextW(owner, title.c_str());
}

void app_refresh(HWND owner)
{
    app_set_title(owner);
    app_update_menus(owner);
    app_update_statusbar(owner);
}

void app_read_version_name()
{
    namespace d = app_menus_detail;
    // Cleared first, so a missing file leaves no name from an earlier reading.
    d::g_versionname[0] = L'\0';
    char path[MAX_PATH];
    if (app_findfile("tavtest.dat", path, sizeof path) != 0)
        return;
    const std::wstring file = d::widen(path);
    GetPrivateProfileStringW(L"VERSION", L"VersionName", L"", d::g_versionname, 101, file.c_str());
}

const wchar_t* app_version_name()
{
    // Points into the shared buffer: the caller must not free it, and a new reading changes its
    // contents.
    return app_menus_detail::g_versionname;
}
