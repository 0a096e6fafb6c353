// Message boxes of the module: the platform's box with the library caption,
// or the library's own dialog built from an in-memory template.
#include "gwmsg.h"

#include "gwdlg.h"
#include "gwmem.h"
#include "gwshown.h"
#include "gwstate.h"
#include "gwstr.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <vector>

namespace {

// Shows message boxes either through MessageBoxA or, when gwst.owndialog is 1, through a modal
// dialog whose template is assembled in a memory block. The question and information helpers only
// choose flags and end in gwmsgbox. For the dialog, the flags become a button list, the header and
// items are written at rising offsets, and the button ids go into gwst, where the dialog procedure
// finds them. The button texts in gwst serve both ways: the dialog takes them into its template,
// and a hook on the thread writes them onto system boxes.
constexpr int kButtonAtom = 0x80;
constexpr int kStaticAtom = 0x82;
constexpr int kMaxTitle = 2000;

// Converts an ANSI text to UTF-16, cut to at most max characters.
std::vector<wchar_t> wideText(const char* text, int max)
{
    std::vector<wchar_t> wide;
    if (text && *text) {
        // Length -1 makes the count include the terminator, which is dropped below; callers add
        // their own. A failed conversion gives 0 and leaves the result empty.
        const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
        if (n > 0) {
            wide.resize(static_cast<size_t>(n));
            MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), n);
            wide.pop_back();
        }
    }
    if (static_cast<int>(wide.size()) > max)
        wide.resize(static_cast<size_t>(std::max(max, 0)));
    return wide;
}

// Writes 16-bit words and texts into a template buffer, refusing to pass its
// end.
class TemplateWriter {
public:
    TemplateWriter(void* buf, int offset, int size) : p_(static_cast<unsigned char*>(buf)), at_(offset), size_(size) {}
    // word and dword write without a check, so callers must first test the whole fixed part here.
    bool fits(int bytes) const { return at_ >= 0 && at_ + bytes <= size_; }
    void word(int value)
    {
        const uint16_t v = static_cast<uint16_t>(value);
        std::memcpy(p_ + at_, &v, 2);
        at_ += 2;
    }
    void dword(DWORD value)
    {
        std::memcpy(p_ + at_, &value, 4);
        at_ += 4;
    }
    // Writes the title, cut so that `reserve` bytes still fit after it.
    bool text(const char* title, int maxChars, int reserve)
    {
        // Characters that fit beside the terminator. With size 100, offset 24 and reserve 2 this
        // is 74 / 2 - 1 = 36: the text ends at 96, the terminator at 98, and 2 bytes remain.
        const int room = (size_ - at_ - reserve) / 2 - 1;
        if (room < 0)
            return false;
        for (wchar_t c : wideText(title, std::min(maxChars, room)))
            word(c);
        word(0);
        return true;
    }
    int offset() const { return at_; }

private:
    unsigned char* p_;
    int at_;
    int size_;
};

struct DialogButtons {
    int count;
    int ids[3];
};

DialogButtons buttonsFor(UINT flags)
{
    // The button choice is a number, not a set of bits: MB_OKCANCEL is 1, MB_YESNOCANCEL 3 and
    // MB_YESNO 4. The value 3 must be tested first, because it also contains the bit of
    // MB_OKCANCEL.
    if ((flags & 3) == 3)
        return {3, {IDYES, IDNO, IDCANCEL}};
    if (flags & MB_YESNO)
        return {2, {IDYES, IDNO, 0}};
    if (flags & MB_OKCANCEL)
        return {2, {IDOK, IDCANCEL, 0}};
    return {1, {IDOK, 0, 0}};
}

const char* buttonText(int id)
{
    switch (id) {
    case IDCANCEL:
        return gwst.buttontexts[GW_BUTTON_CANCEL];
    case IDYES:
        return gwst.buttontexts[GW_BUTTON_YES];
    case IDNO:
        return gwst.buttontexts[GW_BUTTON_NO];
    default:
        return gwst.buttontexts[GW_BUTTON_OK];
    }
}

INT_PTR CALLBACK messageDialogProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        gwwnd_center(dlg);
        const WPARAM font = reinterpret_cast<WPARAM>(GetStockObject(ANSI_VAR_FONT));
        SendDlgItemMessageW(dlg, GW_MSGDLG_TEXT_ID, WM_SETFONT, font, 0);
        // The ids come from gwst because the dialog is started without a parameter of its own.
        for (int i = 0; i < gwst.nbuttons; ++i)
            SendDlgItemMessageW(dlg, gwst.buttonids[i], WM_SETFONT, font, 0);
        return TRUE;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        // Esc and the caption's close button also arrive here as IDCANCEL.
        if (id == IDOK || id == IDCANCEL || id == IDYES || id == IDNO)
            EndDialog(dlg, id);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// Gives the focus back to the window that had it, or to the fallback.
void restoreFocus(HWND remembered, HWND fallback)
{
    // The fallback counts only when no focus was remembered; if the remembered window is gone by
    // now, the focus stays where it is.
    HWND target = remembered ? remembered : fallback;
    if (target && GetFocus() != target && IsWindow(target))
        SetFocus(target);
}

void storeButtonText(int which, const char* text)
{
    if (!text)
        return;
    gwstr_ncpy_trim(gwst.buttontexts[which], text, GW_BUTTON_TEXT_SIZE - 1);
}

// The system draws its message boxes with buttons in the system's language;
// every box of the thread, whichever module shows it, gets the host's texts.
LRESULT CALLBACK buttonTextHook(int code, WPARAM wp, LPARAM lp)
{
    // At activation the box's buttons already exist, so their texts can be replaced before the
    // user sees them.
    if (code == HCBT_ACTIVATE) {
        HWND box = reinterpret_cast<HWND>(wp);
        if (gwmsgbox_is_system_box(box))
            for (int id : {IDOK, IDCANCEL, IDYES, IDNO})
                if (HWND button = GetDlgItem(box, id)) {
                    std::vector<wchar_t> text = wideText(buttonText(id), GW_BUTTON_TEXT_SIZE);
                    // wideText returns no terminator, and SetWindowTextW needs one.
                    text.push_back(L'\0');
                    SetWindowTextW(button, text.data());
                }
    }
    return CallNextHookEx(gwst.buttonhook, code, wp, lp);
}

} // namespace

// A system box is a dialog of the system's window library (which some
// systems record as no module at all): the program's own dialogs, whose OK
// may read otherwise, belong to their modules.
int gwmsgbox_is_system_box(HWND wnd)
{
    wchar_t cls[16] = L"";
    GetClassNameW(wnd, cls, 16);
    const HINSTANCE owner = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(wnd, GWLP_HINSTANCE));
    return std::wcscmp(cls, L"#32770") == 0 && (!owner || owner == GetModuleHandleW(L"user32.dll")) ? 1 : 0;
}

int gwdlgtemplate_init(void* buf, DWORD style, int items, int x, int y, int width, int height,
                       const char* title, int size)
{
    TemplateWriter w(buf, 0, size);
    // 18 bytes of fixed header, then one word each for menu, class and an empty title. The item
    // count written below must match the items added afterwards.
    if (!buf || !w.fits(18 + 6))
        return -1;
    w.dword(style);
    w.dword(0);
    w.word(items);
    w.word(x);
    w.word(y);
    w.word(width);
    w.word(height);
    w.word(0); // no menu
    w.word(0); // default class
    w.text(title, kMaxTitle, 0);
    return w.offset();
}

int gwdlgtemplate_add_item(void* buf, int offset, int atom, int id, DWORD style, int x, int y, int width,
                           int height, const char* title, int size)
{
    // Each item must start on a 4-byte boundary, so offset 62 becomes 64. This counts from buf,
    // which must itself be aligned. An offset of -1 would round to 0, which is why the test below
    // looks at the unrounded offset.
    const int aligned = (offset + 3) & ~3;
    TemplateWriter w(buf, aligned, size);
    // Fixed part, class, an empty title and the creation-data size.
    if (!buf || offset < 0 || !w.fits(18 + 4 + 2 + 2))
        return -1;
    w.dword(style);
    w.dword(0);
    w.word(x);
    w.word(y);
    w.word(width);
    w.word(height);
    w.word(id);
    // 0xFFFF announces that the next word is a class atom and not the start of a class name.
    w.word(0xFFFF);
    w.word(atom);
    // Keeps 2 bytes back for the creation-data word that follows.
    w.text(title, kMaxTitle, 2);
    w.word(0); // no creation data
    return w.offset();
}

int gwmsgbox_template(void* buf, int size, const char* text, UINT flags)
{
    const DialogButtons buttons = buttonsFor(flags);
    int width = buttons.count < 3 ? 120 : 44 * buttons.count + 4;
    const int longest = gwstr_max_line_len(text);
    // About 3 dialog units per character plus margins, up to 200: a longest line of 40 gives 3 *
    // 40 + 24 = 144, wider than the 136 that three buttons need.
    if (longest > 32)
        width = std::min(std::max(width, 3 * longest + 24), 200);

    // One item more than the buttons, for the message text.
    int at = gwdlgtemplate_init(buf, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, buttons.count + 1, 10, 15,
                                width, 62, gwst.caption, size);
    if (at < 0)
        return -1;
    // Room kept for the buttons so that only the message is cut.
    int buttonBytes = 0;
    // Worst case per button: 3 bytes of alignment, 26 fixed bytes and 2 per character, so "OK"
    // counts 33.
    for (int i = 0; i < buttons.count; ++i)
        buttonBytes += 3 + 26 + 2 * static_cast<int>(std::strlen(buttonText(buttons.ids[i])));
    // The smaller size makes the text item stop early enough for the buttons. A failure returns
    // -1, which skips the loop below and becomes the result.
    at = gwdlgtemplate_add_item(buf, at, kStaticAtom, GW_MSGDLG_TEXT_ID, WS_CHILD | WS_VISIBLE | SS_LEFT, 6, 8,
                                width - 12, 32, text, size - buttonBytes);
    // Half the width of a row of one, two or three buttons, each 40 wide with gaps of 4. Two
    // buttons take 84, so at width 120 they start at 60 - 42 = 18 and end at 102, which centres
    // them.
    const int offsets[] = {20, 42, 64};
    int x = width / 2 - offsets[buttons.count - 1];
    for (int i = 0; i < buttons.count && at >= 0; ++i, x += 44)
        at = gwdlgtemplate_add_item(buf, at, kButtonAtom, buttons.ids[i],
                                    WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, x, 44, 40, 12,
                                    buttonText(buttons.ids[i]), size);
    return at;
}

int gwmsgbox_dialog(HWND owner, const char* text, UINT flags)
{
    void* buf = gwGmalloc(GW_DLGTEMPLATE_SIZE, 0);
    if (!buf)
        return IDCANCEL;
    if (gwmsgbox_template(buf, GW_DLGTEMPLATE_SIZE, text, flags) < 0) {
        gwGfree(buf);
        return IDCANCEL;
    }
    const DialogButtons buttons = buttonsFor(flags);
    gwshown_record("caption", gwst.caption);
    gwshown_record("box", text);
    for (int i = 0; i < buttons.count; ++i)
        gwshown_record("button", buttonText(buttons.ids[i]));
    // Must be set before the dialog starts, since WM_INITDIALOG reads both while the call below is
    // still running.
    gwst.nbuttons = buttons.count;
    std::copy(buttons.ids, buttons.ids + 3, gwst.buttonids);
    HWND remembered = GetFocus();
    const INT_PTR result = DialogBoxIndirectParamW(gwst.instance, static_cast<LPCDLGTEMPLATEW>(buf), owner,
                                                   messageDialogProc, 0);
    gwGfree(buf);
    restoreFocus(remembered, owner);
    // A dialog that could not be created gives 0 or -1, which counts as Cancel.
    return result > 0 ? static_cast<int>(result) : IDCANCEL;
}

int gwmsgbox(HWND owner, const char* text, UINT flags)
{
    if (gwst.owndialog == 1)
        return gwmsgbox_dialog(owner, text, flags);
    HWND remembered = GetFocus();
    const int result = MessageBoxA(owner, text ? text : "", gwst.caption, flags | (owner ? 0 : MB_TASKMODAL));
    // Without a remembered focus nothing is moved; the owner is no fallback here, unlike in
    // gwmsgbox_dialog.
    if (remembered)
        restoreFocus(remembered, nullptr);
    return result;
}

int gwmsg_info(HWND owner, const char* text)
{
    return gwmsgbox(owner, text, MB_ICONINFORMATION);
}

int gwmsg_infof(HWND owner, const char* format, ...)
{
    char text[512];
    // Keeps the text valid when format is null.
    text[0] = 0;
    if (format) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
    }
    return gwmsg_info(owner, text);
}

int gwmsg_okcancel(HWND owner, const char* text)
{
    return gwmsgbox(owner, text, MB_OKCANCEL | MB_ICONQUESTION);
}

int gwmsg_yesno(HWND owner, const char* text)
{
    return gwmsgbox(owner, text, MB_YESNO | MB_ICONQUESTION);
}

int gwmsg_yesnocancel(HWND owner, const char* text)
{
    return gwmsgbox(owner, text, MB_YESNOCANCEL | MB_ICONQUESTION);
}

void gwmsgbox_set_buttons(const char* ok, const char* cancel, const char* yes, const char* no)
{
    storeButtonText(GW_BUTTON_OK, ok);
    storeButtonText(GW_BUTTON_CANCEL, cancel);
    storeButtonText(GW_BUTTON_YES, yes);
    storeButtonText(GW_BUTTON_NO, no);
    // Installed once; later calls only change the texts, which the hook reads anew at each
    // activation. It covers the thread that made the first call.
    if (!gwst.buttonhook)
        gwst.buttonhook = SetWindowsHookExW(WH_CBT, buttonTextHook, nullptr, GetCurrentThreadId());
}

void gwmsgbox_release_buttons(void)
{
    if (gwst.buttonhook)
        UnhookWindowsHookEx(gwst.buttonhook);
    // Cleared so that a later gwmsgbox_set_buttons installs the hook again.
    gwst.buttonhook = nullptr;
}
