// Popup menu items from language texts.
#include "dialogs/qa_popup.h"

#include "language/qlg_database.h"
#include "language/qlg_texts.h"

namespace qa_popup_detail {

constexpr int kTextSize = 200;    // a menu text and its zero
constexpr int kPcTextSize = 128;  // the copy-and-print menu's texts

// MF_ENABLED is 0, so an enabled item adds no bits; the two disabling bits are joined before the
// choice is made, since | binds tighter than the conditional.
UINT stateFlags(int enabled)
{
    return enabled ? MF_ENABLED : MF_GRAYED | MF_DISABLED;
}

// Serves items and submenus alike: with MF_POPUP in flags, id carries the submenu's handle and not
// a command number.
BOOL addNarrow(HMENU menu, int32_t number, UINT flags, UINT_PTR id, int enabled, const char* defaultText)
{
    char text[kTextSize];
    qlg_copy_def(text, number, kTextSize, defaultText ? defaultText : "");
    return AppendMenuA(menu, flags | MF_STRING | stateFlags(enabled), id, text);
}

// Tries the language text in wide form and falls back to the ANSI default, so the two paths end in
// different AppendMenu variants.
BOOL addWide(HMENU menu, int32_t number, UINT flags, UINT_PTR id, int enabled, const char* defaultText)
{
    // The size handed over below is in bytes, 400 for these 200 characters, while addNarrow passes
    // its element count.
    wchar_t text[kTextSize];
    // Number 0, a failed lookup and an empty text all fall through to the default.
    if (number != 0 && qlg_copy_wsz(text, number, static_cast<int32_t>(sizeof text)) && text[0])
        return AppendMenuW(menu, flags | MF_STRING | stateFlags(enabled), id, text);
    return AppendMenuA(menu, flags | MF_STRING | stateFlags(enabled), id, defaultText ? defaultText : "");
}

} // namespace qa_popup_detail

BOOL qa_popup_add(HMENU menu, int32_t number, UINT item, int enabled, const char* defaultText)
{
    return qa_popup_detail::addNarrow(menu, number, 0, item, enabled, defaultText);
}

// Once appended, the submenu belongs to the menu and is destroyed with it; if the append fails, it
// stays with the caller.
BOOL qa_popup_add_submenu(HMENU menu, int32_t number, HMENU submenu, int enabled, const char* defaultText)
{
    return qa_popup_detail::addNarrow(menu, number, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), enabled,
                                      defaultText);
}

BOOL qa_popup_add_wsz(HMENU menu, int32_t number, UINT item, int enabled, const char* defaultText)
{
    return qa_popup_detail::addWide(menu, number, 0, item, enabled, defaultText);
}

BOOL qa_popup_add_submenu_wsz(HMENU menu, int32_t number, HMENU submenu, int enabled, const char* defaultText)
{
    return qa_popup_detail::addWide(menu, number, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), enabled,
                                    defaultText);
}

// Blocks until the user has chosen or dismissed the menu. The choice isn't returned but reaches
// the owner as WM_COMMAND, because TPM_RETURNCMD isn't among the flags.
void qa_popup_pc(HWND owner)
{
    using qa_popup_detail::kPcTextSize;
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    char copy[kPcTextSize];
    char print[kPcTextSize];
    // One quick-read bracket for both texts; a closed database has none.
    const bool bracket = qlg_database() != nullptr && qlg_openDOS() >= 0;
    qlg_copy_def(copy, 1070, kPcTextSize, "Copy clipboard");
    qlg_copy_def(print, 1071, kPcTextSize, "Print");
    // Closes only what was opened above; without a bracket the two lookups ran on their own.
    if (bracket)
        qlg_closeDOS();
    AppendMenuA(menu, MF_STRING | MF_ENABLED, QA_POPUP_COPY, copy);
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING | MF_ENABLED, QA_POPUP_PRINT, print);
    // GetCursorPos gives screen coordinates, which is what TrackPopupMenu expects, so no
    // conversion is needed.
    POINT cursor{};
    GetCursorPos(&cursor);
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_LEFTBUTTON, cursor.x, cursor.y, 0, owner, nullptr);
    // The menu is attached to no window, so nothing else would free it; tracking has ended by now.
    DestroyMenu(menu);
}
