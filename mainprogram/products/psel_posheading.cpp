#include "psel_posheading.h"

#include <cwchar>

#include "ord_document.h"

// The list shows no delivery groups, so the heading is always the current
// position's.
int psel_pos_heading(HWND, int32_t rowIndex, int flag, wchar_t* out, int size)
{
    const ord_documenttype* doc = ord_document();
    if (flag || rowIndex < 0 || rowIndex > doc->cur.rows.count || !out || size <= 0)
        return -1;
    wchar_t name[sizeof doc->cur.name] = L"";
    MultiByteToWideChar(CP_ACP, 0, doc->cur.name, -1, name, static_cast<int>(sizeof doc->cur.name));
    std::swprintf(out, static_cast<size_t>(size), L"P%hd: %ls", static_cast<short>(doc->curpos + 1), name);
    return 0;
}
