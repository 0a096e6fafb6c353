/*
 * Carries out the main window's commands by number. app_dispatch_command calls run, where a switch
 * takes the single numbers and range tests below it take the blocks of controls and menu entries;
 * most of the work is handed to other modules. The answer of run decides the end: TAIL refreshes
 * menus and status bar and sets the focus, RETURN leaves that out. Cases that change the page put
 * the wanted tab into app_tab_state first and then call app_view_switch, which they share with the
 * settings as common state.
 */
#include "app_mainwnd.h"

#include <winspool.h>

#include <cstring>
#include <string>

#include "app_dialogs.h"
#include "app_doclock.h"
#include "app_profile.h"
#include "app_language.h"
#include "app_menus.h"
#include "app_provisional.h"
#include "beamlist_print.h"
#include "cadexp_balance.h"
#include "cadexp_drivers.h"
#include "cadexp_popup.h"
#include "docs_attach.h"
#include "docs_download.h"
#include "docs_source.h"
#include "dxfexp_commands.h"
#include "ord_commands.h"
#include "ord_list.h"
#include "ord_list_ops.h"
#include "app_statusbar.h"
#include "app_update.h"
#include "app_updsettings.h"
#include "app_settings.h"
#include "app_util.h"
#include "docs_build.h"
#include "engview_rows.h"
#include "grp_glue.h"
#include "psel_commit.h"
#include "psel_product.h"
#include "psel_subdlg.h"
#include "env/qa_appenv.h"
#include "webwnd.h"

namespace app_commands_detail {

enum Ending { TAIL, RETURN };

const int16_t kProductTab = 5;
// The first main tab: Help, with the program's help page.
const int16_t kHelpTab = 0;

// A folder, an empty path or a path that cannot be queried counts as no file.
bool file_exists(const char* path)
{
    DWORD a = GetFileAttributesA(path);
    return path[0] != '\0' && a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The page goes to the system's default printer; without one nothing is
// printed and the user is told so.
bool has_printer()
{
    DWORD length = 0;
    // Without a buffer the call just reports the length it needs; the length stays 0 when there is
    // no default printer.
    GetDefaultPrinterW(nullptr, &length);
    return length != 0;
}

void tail(HWND wnd)
{
    app_update_menus(wnd);
    app_update_statusbar(wnd);
    ordlist_focus();
    engview_focus_list();
}

Ending run(HWND wnd, int cmd, int notify, bool internal)
{
    app_settingstype& s = app_settings();
    switch (cmd) {
    case 110:
    case 111:
        // The clipboard and the engineer rows are emptied only once the check has answered 1, and
        // before the new project is made.
        if (ord_check_unlocked(wnd) == 1) {
            ordlist_clear_clipboard();
            engview_clear_rows();
            if (ord_cmd_new(wnd, 1) == 0) {
                app_statusbar_message_clear();
                app_show_selected_products(wnd);
            }
        }
        return TAIL;
    case 112:
        // Emptied before the open is tried, so both stay empty when ord_cmd_open does not answer
        // 0.
        ordlist_clear_clipboard();
        engview_clear_rows();
        if (ord_cmd_open(wnd, nullptr) == 0) {
            app_statusbar_message_clear();
            app_show_selected_products(wnd);
        }
        return TAIL;
    case 113: ord_cmd_save(wnd, 0); return TAIL;
    case 114: ord_cmd_save(wnd, 1); return TAIL;
    case 116:
        if (webwnd_print(1) == 0 && !has_printer())
            app_msgbox(wnd, 1923, "No printer is installed: the product page was not printed.");
        return TAIL;
    case 117: docs_build_document(wnd); return TAIL;
    case 118: beamlist_print(wnd); return TAIL;
    case 122: webwnd_copy(); return TAIL;
    case 123: webwnd_select_all(); return TAIL;
    case 126: ord_merge_file(wnd); return TAIL;
    case 128: app_own_silencers(wnd); return TAIL;
    case 131: app_profile_dialog(wnd); return TAIL;
    case 132:
        // After an accepted change the profile is written and the model released before the view
        // is switched to tab 0, so the new page does not start with the old model.
        if (docs_source_dialog(wnd) == 0) {
            app_write_user_profile();
            psel_release_model();
            app_tab_state().reqtab = 0;
            app_tab_state().reqsidetab = 0;
            app_view_switch(wnd);
        }
        return TAIL;
    case 133: app_user_info_dialog(wnd); return TAIL;
    case 134: upd_settings_dialog(wnd); return TAIL;
    case 141: app_about(wnd); return TAIL;
    case 142:
        // Where no program takes the help file, the Help tab shows it.
        if (app_open_help(wnd) == 1) {
            app_tab_state().reqtab = kHelpTab;
            app_tab_state().reqsidetab = 0;
            app_view_switch(wnd);
        }
        return TAIL;
    case APP_CMD_UPDATE:
        // The update manager starts only on the answer 1; any other answer leaves the program as
        // it is.
        if (ord_ask_save_changes(wnd, 0) == 1)
            upd_start_manager(wnd, 0);
        return TAIL;
    case 153: app_open_news(wnd, s.newschannel); return TAIL;
    case APP_CMD_REMINDER: {
        std::string file = std::string(s.programfolder) + "\\version.dat";
        // Posted and not called directly: the update then runs as a command of its own, with its
        // question about unsaved changes, after this one has ended.
        if (upd_reminder_check(file.c_str()) == 1)
            PostMessageW(wnd, WM_COMMAND, APP_CMD_UPDATE, 0);
        return TAIL;
    }
    case 155: docs_html_download(wnd); return TAIL;
    case 199:
        if (ord_ask_save_changes(wnd, 1) == 1) {
            // The web window is closed while its main window still exists; DestroyWindow comes
            // last.
            webwnd_close();
            DestroyWindow(wnd);
        }
        return TAIL;
    case 502:
        // These are the list box codes: 1 is a changed selection, 2 a double click. Other codes,
        // such as focus changes, get just the refresh.
        if (notify == 1) {
            psel_list_notify(wnd, notify);
            app_invalidate_product_tabs();
        } else if (notify == 2) {
            // A double click chooses the product anew, also the one selected.
            psel_next_product_fresh();
            app_tab_state().reqtab = kProductTab;
            app_view_switch(wnd);
        }
        return TAIL;
    case 510: psel_find_product(wnd, 1); return TAIL;
    case 521:
        // The web service is set again after the flag has changed, and the model is released
        // before the view is built anew for the other mode.
        s.offlinemode = s.offlinemode ? 0 : 1;
        docs_set_web_service();
        app_write_user_profile();
        psel_release_model();
        app_view_switch(wnd);
        return TAIL;
    case 581: psel_accessories(wnd); return TAIL;
    case 582: psel_sub_product(wnd); return TAIL;
    case 583: psel_design_data(wnd); return TAIL;
    case 584:
    // Passes 0 for command 584 and 1 for 585.
    case 585: psel_add_to_project(wnd, cmd - 584); return TAIL;
    case 586: cadexp_popup(wnd); return TAIL;
    case APP_CMD_SEARCH:
        // Without the internal mark the number is ignored, and nothing is refreshed either.
        if (!internal)
            return RETURN;
        psel_find_product(wnd, 0);
        return TAIL;
    case APP_CMD_OPEN_ARGUMENT:
        if (!internal)
            return RETURN;
        if (!file_exists(s.cmdarg)) {
            app_msgbox_named(wnd, 1927, "File not found", s.cmdarg);
        } else if (ord_cmd_open(wnd, s.cmdarg) == 0) {
            app_show_selected_products(wnd);
            SetFocus(wnd);
        }
        // Cleared whether or not the file was opened, so a repeated command does not open it
        // again. It must come last, as the message and the open both read the path.
        s.cmdarg[0] = '\0';
        return TAIL;
    case 602: dxfexp_product(wnd); return TAIL;
    case 603: cadexp_bentley(wnd); return TAIL;
    case 604: cadexp_magidrop(wnd, 0); return TAIL;
    case 607: cadexp_magidrop(wnd, 1); return TAIL;
    case 605: cadexp_balance_send(wnd); return TAIL;
    case 606: cadexp_ida(wnd); return TAIL;
    case APP_CMD_CLIPBOARD_SEARCH:
        // The search runs only when the clipboard gave something to search for, which is the
        // answer 0.
        if (psel_find_from_clipboard(wnd) == 0)
            psel_find_product(wnd, 0);
        return TAIL;
    case APP_CMD_METHOD_PAGE: psel_write_method_page(); return TAIL;
    default: break;
    }
    if (cmd >= 180 && cmd <= 185) {
        s.zoom = app_zoom_from_command(cmd);
        webwnd_zoom(s.zoom);
        // Refreshed here because RETURN skips the tail; the status bar and the focus stay as they
        // are.
        app_update_menus(wnd);
        return RETURN;
    }
    if (cmd >= 401 && cmd <= 410) {
        // Code 0 is a button click. Returning without the tail also keeps its focus calls from
        // running after each button.
        if (notify == 0)
            ordlist_button(wnd, cmd);
        return RETURN;
    }
    if (cmd >= 530 && cmd <= 534) {
        // Code 1 is a changed selection; the other notifications of these controls are dropped.
        if (notify == 1)
            psel_param_selected(wnd, cmd);
        return RETURN;
    }
    if (cmd >= 540 && cmd <= 544) {
        if (notify == 0)
            psel_param_edit(wnd, cmd);
        return RETURN;
    }
    if (cmd >= 700 && cmd <= 729) {
        // The methods count from 0: command 700 is method 0 and 729 is method 29.
        app_view_method(wnd, cmd - 700);
        return RETURN;
    }
    if (cmd >= 731 && cmd <= 760) {
        // Attachments count from 0 as well: 731 opens number 0 and 760 number 29. Number 730
        // belongs to neither range.
        attach_open(cmd - 731);
        return RETURN;
    }
    // Menu numbers without a handler of their own still refresh menus and
    // status bar.
    if ((cmd >= 115 && cmd <= 150) || cmd == 152)
        return TAIL;
    // Numbers that nothing above takes, such as 151 or 160, end here without a refresh.
    return RETURN;
}

} // namespace app_commands_detail

void app_dispatch_command(HWND wnd, int command, int notify, bool internal)
{
    app_textdb_begin();
    if (app_commands_detail::run(wnd, command, notify, internal) == app_commands_detail::TAIL)
        app_commands_detail::tail(wnd);
}
