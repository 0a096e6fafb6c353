// The DXF export settings, their working copy and the dialog procedure of dialogs 320 and 322.
#include "dxfexp_settings.h"

#include "language/qlg_texts.h"

namespace dxfexp_settings_detail {

// Keeps the export settings for the run and lets the user edit them in a modal dialog. The dialog
// function copies the settings into a working record and passes its address to the dialog
// procedure, which stores it in the window. Setup fills the controls from that copy, each click
// changes the copy, and only OK writes it back. One procedure serves both dialogs; the copy's
// dialog number decides which controls are filled.
constexpr int kFirstView = 110;
constexpr int kSimplified = 120;
constexpr int kWriteFile = 130;
constexpr int kToAutoCad = 131;
constexpr int kSelectedRow = 150;
constexpr int kEntirePosition = 151;
constexpr int kViewGroup = 101;
constexpr int kTargetGroup = 102;
constexpr int kScopeGroup = 103;

// The dialog's working copy, and whether one of the procedure's own handlers runs: the check and
// radio notifications its own calls cause are then ignored.
struct Working {
    dxfexp_settings copy;
    bool busy;
};

// Item 0 stands for the dialog itself and sets its caption.
void setText(HWND dialog, int item, int32_t number, const char* english)
{
    wchar_t text[200];
    qlg_copy_wsz_def(text, number, 200, english);
    if (item == 0)
        SetWindowTextW(dialog, text);
    else
        SetDlgItemTextW(dialog, item, text);
}

// "Entire position" always writes files: the AutoCAD choice is reset and disabled.
void showScope(HWND dialog, Working& w)
{
    const bool entire = w.copy.scope == 1;
    if (entire)
        w.copy.target = 0;
    // Going back to the selected row enables the button again, but the target stays at the file,
    // as the AutoCAD choice was overwritten.
    EnableWindow(GetDlgItem(dialog, kToAutoCad), !entire);
    CheckRadioButton(dialog, kWriteFile, kToAutoCad, w.copy.target ? kToAutoCad : kWriteFile);
}

void setUp(HWND dialog, Working& w)
{
    setText(dialog, 0, 3572, "Export to DXF");
    setText(dialog, IDOK, 2001, "OK");
    setText(dialog, IDCANCEL, 2002, "Cancel");
    setText(dialog, kTargetGroup, 3590, "Target");
    setText(dialog, kWriteFile, 3592, "Write dxf file");
    setText(dialog, kToAutoCad, 3593, "Export to AutoCAD/LT and activate insertion");
    if (w.copy.dialog == kDxfexpProductDialog) {
        setText(dialog, kViewGroup, 3574, "View");
        static const char* const kViews[] = {"3d model", "Top view", "Left view", "Right view", "Front view",
                                             "Back view"};
        // The text numbers go up in twos: view 0 uses 3576 and view 5 uses 3586. The button
        // numbers go up by one.
        for (int i = 0; i < 6; ++i)
            setText(dialog, kFirstView + i, 3576 + 2 * i, kViews[i]);
        setText(dialog, kSimplified, 3588, "Simplified presentation for efficient cad use");
        // A view outside 0 to 5 checks the 3-D button, since the sum below must name one of the
        // six buttons.
        const int view = w.copy.view >= 0 && w.copy.view <= 5 ? w.copy.view : 0;
        CheckRadioButton(dialog, kFirstView, kFirstView + 5, kFirstView + view);
        CheckDlgButton(dialog, kSimplified, w.copy.simplified ? BST_CHECKED : BST_UNCHECKED);
    } else {
        setText(dialog, kScopeGroup, 3595, "Export");
        setText(dialog, kSelectedRow, 3596, "Selected row");
        setText(dialog, kEntirePosition, 3597, "Entire position");
        CheckRadioButton(dialog, kSelectedRow, kEntirePosition, w.copy.scope ? kEntirePosition : kSelectedRow);
    }
    showScope(dialog, w);
}

void command(HWND dialog, Working& w, int id)
{
    // The button number gives the view directly: 113 - 110 is view 3, the right view.
    if (id >= kFirstView && id <= kFirstView + 5)
        w.copy.view = static_cast<int16_t>(id - kFirstView);
    else if (id == kSimplified)
        w.copy.simplified = IsDlgButtonChecked(dialog, kSimplified) == BST_CHECKED ? 1 : 0;
    else if (id == kWriteFile || id == kToAutoCad)
        w.copy.target = id == kToAutoCad ? 1 : 0;
    else if (id == kSelectedRow || id == kEntirePosition) {
        w.copy.scope = id == kEntirePosition ? 1 : 0;
        // The scope decides whether AutoCAD may be chosen, so the target buttons are brought up to
        // date at once.
        showScope(dialog, w);
    } else if (id == IDOK || id == IDCANCEL)
        EndDialog(dialog, id);
}

} // namespace dxfexp_settings_detail

dxfexp_settings& dxfexp_current_settings()
{
    static dxfexp_settings settings{};
    return settings;
}

INT_PTR CALLBACK dxfexp_dialog_proc(HWND dialog, UINT message, WPARAM wp, LPARAM lp)
{
    // The pointer is null until WM_INITDIALOG has stored it, and messages can arrive before that;
    // the WM_COMMAND branch therefore tests it.
    auto* w = reinterpret_cast<dxfexp_settings_detail::Working*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (message == WM_INITDIALOG) {
        w = reinterpret_cast<dxfexp_settings_detail::Working*>(lp);
        SetWindowLongPtrW(dialog, DWLP_USER, lp);
        // Filling the controls can send WM_COMMAND back into this procedure; the flag keeps those
        // from changing the copy.
        w->busy = true;
        dxfexp_settings_detail::setUp(dialog, *w);
        w->busy = false;
        return TRUE;
    }
    if (message == WM_COMMAND && w && !w->busy) {
        w->busy = true;
        dxfexp_settings_detail::command(dialog, *w, LOWORD(wp));
        w->busy = false;
        return TRUE;
    }
    if (message == WM_CLOSE) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

INT_PTR dxfexp_settings_dialog(HWND owner, int dialog)
{
    // The copy may live on the stack because DialogBoxParamW returns only after the dialog has
    // ended.
    dxfexp_settings_detail::Working w{dxfexp_current_settings(), false};
    w.copy.dialog = static_cast<int16_t>(dialog);
    const INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(dialog), owner,
                                           dxfexp_dialog_proc, reinterpret_cast<LPARAM>(&w));
    if (result == IDOK)
        dxfexp_current_settings() = w.copy;
    // A dialog that could not be shown returns neither button and is reported as cancelled, with
    // the settings unchanged.
    return result == IDOK ? IDOK : IDCANCEL;
}
