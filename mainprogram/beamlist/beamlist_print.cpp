// The beam list command: settings dialog, clipboard text and preview.
#include "beamlist_print.h"

#include <cstdio>

#include "app_dialogs.h"
#include "beamlist_draw.h"
#include "gwclip.h"
#include "language/qlg_dialog.h"
#include "language/qlg_texts.h"
#include "messages/qa_msgbox.h"
#include "ord_document.h"
#include "drawing/preview/dravel.h"

namespace beamlist_print_detail {

// The three radio ids are consecutive and follow the order of the print type values, because
// settings_proc converts between them by adding or subtracting RADIO_SCHEDULE: id 113 gives type
// 2.
enum { RADIO_SCHEDULE = 111, RADIO_COMMISSIONING = 112, RADIO_ALL = 113, CHECK_MIN_AIRFLOW = 120 };

// Turns a language text into ANSI for the message box. size is the whole buffer, terminator
// included.
void narrow_text(int id, const char* text, char* out, int size)
{
    wchar_t wide[300] = L"";
    qlg_copy_wsz_def(wide, id, 300, text);
    // The length -1 converts the terminator too. A text too long for out makes the call fail, and
    // out then becomes an empty string instead of an unterminated one.
    if (WideCharToMultiByte(CP_ACP, 0, wide, -1, out, size, nullptr, nullptr) == 0)
        out[0] = '\0';
}

// Works on the shared settings through a reference, so OK and Cancel differ only in the code they
// return.
INT_PTR CALLBACK settings_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    beamlist_settingstype& settings = beamlist_settings();
    switch (msg) {
    case WM_INITDIALOG:
        qlg_setdlgname_wsz(dlg, 7202);
        app_dlg_item_text(dlg, 101, 7204, "PRINT TYPE");
        app_dlg_item_text(dlg, 102, 7206, "OPTIONS");
        app_dlg_item_text(dlg, 103, 7208, "NOTE");
        app_dlg_item_text(dlg, RADIO_SCHEDULE, 7210, "Schedule");
        app_dlg_item_text(dlg, RADIO_COMMISSIONING, 7212, "Commissioning");
        app_dlg_item_text(dlg, RADIO_ALL, 7214, "All information");
        app_dlg_item_text(dlg, CHECK_MIN_AIRFLOW, 7216, "Print out with minimum airflow rates");
        app_dlg_item_text(dlg, 130, 7218, "The information is copied to clipboard for futher use in other software");
        app_dlg_item_text(dlg, IDOK, 2001, "OK");
        app_dlg_item_text(dlg, IDCANCEL, 2002, "Cancel");
        // A stored type outside 0 to 2 selects Schedule here, since adding it would name a control
        // outside the radio group. The stored value itself changes only with a click.
        CheckRadioButton(dlg, RADIO_SCHEDULE, RADIO_ALL,
                         RADIO_SCHEDULE + (settings.printtype >= 0 && settings.printtype <= 2 ? settings.printtype : 0));
        CheckDlgButton(dlg, CHECK_MIN_AIRFLOW, settings.minairflow ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case RADIO_SCHEDULE:
        case RADIO_COMMISSIONING:
        case RADIO_ALL:
            settings.printtype = static_cast<int16_t>(LOWORD(wp) - RADIO_SCHEDULE);
            return TRUE;
        case CHECK_MIN_AIRFLOW:
            // The box's state is read after the click and not toggled here, so the control has to
            // toggle itself.
            settings.minairflow = IsDlgButtonChecked(dlg, CHECK_MIN_AIRFLOW) == BST_CHECKED ? 1 : 0;
            return TRUE;
        case IDOK:
        case IDCANCEL: EndDialog(dlg, LOWORD(wp)); return TRUE;
        default: break;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

} // namespace beamlist_print_detail

int beamlist_settings_dialog(HWND owner)
{
    const INT_PTR rc = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(390), owner,
                                       beamlist_print_detail::settings_proc, 0);
    // DialogBoxParamW gives 0 or -1 when the dialog cannot open; both become IDCANCEL, so the
    // command stops as if the user had cancelled.
    return rc == IDOK ? IDOK : IDCANCEL;
}

void beamlist_viewer_texts()
{
    for (int i = 1; i <= 9; ++i) {
        wchar_t text[100] = L"";
        qlg_copy_wsz_def(text, 1700 + i, 100, "");
        dravelEmf_init_stringw(i, text);
    }
}

int beamlist_to_clipboard(HWND owner, const std::vector<beamlist_beamtype>& beams,
                          const beamlist_settingstype& settings)
{
    char folder[MAX_PATH] = "";
    char name[MAX_PATH] = "";
    // GetTempFileNameA with number 0 also creates the file, so it exists from here on, even if the
    // fopen below fails.
    if (GetTempPathA(MAX_PATH, folder) == 0 || GetTempFileNameA(folder, "BEA", 0, name) == 0)
        return -1;
    const std::string text = beamlist_text(beams, settings);
    FILE* f = std::fopen(name, "w");
    bool written = false;
    if (f) {
        written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        // fclose stands first in the condition so that the file is closed after a failed write
        // too. Its result counts because buffered data may reach the disk only then.
        written = std::fclose(f) == 0 && written;
    }
    const int rc = written ? gwclip_put_file(owner, name) : -1;
    // The file goes after gwclip_put_file has returned, and on a failed write as well.
    DeleteFileA(name);
    return rc;
}

int beamlist_show(HWND owner, const std::vector<beamlist_beamtype>& beams)
{
    // A copy, so the drawing and the clipboard text use the same settings.
    const beamlist_settingstype settings = beamlist_settings();
    const beamlist_drawing drawing = beamlist_draw(beams, settings, beamlist_head_of(ord_document()));
    char message[400] = "";
    if (!drawing.emf) {
        beamlist_print_detail::narrow_text(7088, "There is no saved beams with design data\r\nin the sales form",
                                           message, sizeof message);
        qa_msgbox(owner, QA_MSGBOX_INFO, message);
        return -1;
    }
    // The warning does not end the command: clipboard and preview follow once it is closed.
    if (drawing.changed) {
        beamlist_print_detail::narrow_text(7089,
                                           "Warning: some beams product data or count have been changed after "
                                           "calculation design!\r\nResults may be incorrect because of this.",
                                           message, sizeof message);
        qa_msgbox(owner, QA_MSGBOX_INFO, message);
    }
    beamlist_to_clipboard(owner, beams, settings);
    // The preview's texts have to be set before dravelEmf opens it.
    beamlist_viewer_texts();
    // The metafile is not released in this function; it is passed on with DRAVEL_OPT_DELETE.
    return dravelEmf(owner, "Arvela TAV Design", "Arvela TAV Design", drawing.emf,
                     DRAVEL_OPT_DELETE | DRAVEL_OPT_LANDSCAPE | DRAVEL_OPT_COPYMENU, 4, nullptr);
}

void beamlist_print(HWND owner)
{
    if (beamlist_settings_dialog(owner) != IDOK)
        return;
    std::vector<beamlist_beamtype> beams;
    // The beams are read after the dialog, so a cancelled command does not touch the quotation.
    beamlist_collect(ord_document(), beams);
    beamlist_show(owner, beams);
}
