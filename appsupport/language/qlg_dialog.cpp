/*
 * Puts numbered language texts on dialog items, window titles and message boxes. Each text is
 * fetched into a stack buffer and then handed to the window, in ANSI or wide form. The plain item
 * functions skip the window call when nothing is found, while the _def forms write the text or its
 * default. Titles are put together from the application title, the text and an optional extra, and
 * cut at the end.
 */
#include "language/qlg_dialog.h"

#include <algorithm>
#include <string>

#include "env/qa_appenv.h"
#include "gwdlg.h"
#include "language/qlg_texts.h"

namespace qlg_dialog_detail {

int message(HWND owner, int32_t number, const char* defaultText, UINT flags)
{
    char text[QLG_MESSAGE_SIZE];
    qlg_copy_def(text, number, QLG_MESSAGE_SIZE, defaultText);
    // The focus is noted before the box opens. It is given back only if it has moved and the
    // window still exists, since messages handled while the box is up can destroy it.
    const HWND focus = GetFocus();
    const int pressed = MessageBoxA(owner, text, qa_get_apptitle(), flags | (owner ? 0u : MB_TASKMODAL));
    if (focus && GetFocus() != focus && IsWindow(focus))
        SetFocus(focus);
    return pressed;
}

std::wstring ansi_to_wide(const char* text)
{
    // The length -1 makes the count include the terminator: "Hello" gives 6 and is resized to 5
    // below. A count of 1 is an empty text and 0 a failed conversion.
    const int count = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (count <= 1)
        return std::wstring();
    std::wstring wide(static_cast<size_t>(count), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], count);
    wide.resize(static_cast<size_t>(count - 1));
    return wide;
}

} // namespace qlg_dialog_detail

void qlg_setdlgitemname(HWND dialog, int item, int32_t number)
{
    char text[QLG_ITEM_TEXT_SIZE];
    if (qlg_copy(text, number, QLG_ITEM_TEXT_SIZE) && text[0])
        SetDlgItemTextA(dialog, item, text);
}

void qlg_setdlgitemname_wsz(HWND dialog, int item, int32_t number)
{
    wchar_t text[QLG_ITEM_TEXT_SIZE];
    // The size is in bytes, 400 for these 200 characters; passing the character count would cut
    // texts at 99.
    if (qlg_copy_wsz(text, number, static_cast<int32_t>(sizeof text)) && text[0])
        gwdlg_set_textw(dialog, item, text);
}

void qlg_setdlgitemname_def(HWND dialog, int item, int32_t number, const char* defaultText)
{
    char text[QLG_ITEM_TEXT_SIZE];
    SetDlgItemTextA(dialog, item, qlg_copy_def(text, number, QLG_ITEM_TEXT_SIZE, defaultText));
}

void qlg_setdlgitemname_wsz_def(HWND dialog, int item, int32_t number, const char* defaultText)
{
    wchar_t text[QLG_ITEM_TEXT_SIZE];
    gwdlg_set_textw(dialog, item, qlg_copy_wsz_def(text, number, static_cast<int32_t>(sizeof text), defaultText));
}

void qlg_set_dlgitem_txts(HWND dialog, const int32_t* pairs, int count)
{
    // The count is of pairs, not of array elements: {10, 100, 11, 999} has count 2. Null pairs do
    // nothing.
    for (int i = 0; pairs && i < count; ++i)
        qlg_setdlgitemname(dialog, pairs[2 * i], pairs[2 * i + 1]);
}

void qlg_set_dlgitem_wtxts(HWND dialog, const int32_t* pairs, int count)
{
    for (int i = 0; pairs && i < count; ++i)
        qlg_setdlgitemname_wsz(dialog, pairs[2 * i], pairs[2 * i + 1]);
}

void qlg_setdlgname(HWND window, int32_t number)
{
    std::string title = qa_get_apptitle();
    char text[QLG_TITLE_SIZE];
    if (qlg_copy(text, number, QLG_TITLE_SIZE) && text[0])
        title += std::string(" - ") + text;
    title.resize(std::min<size_t>(title.size(), QLG_TITLE_SIZE - 1));
    SetWindowTextA(window, title.c_str());
}

void qlg_setdlgname_extra_wsz(HWND window, int32_t number, const wchar_t* extra)
{
    std::wstring title = qlg_dialog_detail::ansi_to_wide(qa_get_apptitle());
    wchar_t text[QLG_TITLE_SIZE];
    if (qlg_copy_wsz(text, number, static_cast<int32_t>(sizeof text)) && text[0])
        title += std::wstring(L" - ") + text;
    if (extra)
        title += extra;
    // The cut comes after the extra is appended, so a long title loses the end of the extra first.
    title.resize(std::min<size_t>(title.size(), QLG_TITLE_SIZE - 1));
    SetWindowTextW(window, title.c_str());
}

void qlg_setdlgname_wsz(HWND window, int32_t number)
{
    qlg_setdlgname_extra_wsz(window, number, nullptr);
}

int qlg_okmsg(HWND owner, int32_t number, const char* defaultText)
{
    return qlg_dialog_detail::message(owner, number, defaultText, MB_OK | MB_ICONINFORMATION);
}

int qlg_okcancelmsg(HWND owner, int32_t number, const char* defaultText)
{
    return qlg_dialog_detail::message(owner, number, defaultText, MB_OKCANCEL | MB_ICONQUESTION);
}
