#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "language/qlg_texts.h"
#include "ord_document.h"

namespace ord_pos_text_detail {

// The order language of a row by its plant.
const char* order_language(const ord_rowtype* row)
{
    if (std::strncmp(row->plant, "21", 2) == 0)
        return "F";
    if (std::strncmp(row->plant, "11", 2) == 0)
        return "U";
    return "E";
}

std::wstring reference(const ord_positiontype* pos, const ord_rowtype* row)
{
    wchar_t head[400] = L"";
    qlg_copy_saplng_wsz(head, 5802, 400, order_language(row));
    char number[16];
    std::snprintf(number, sizeof number, "P%hd", static_cast<short>(pos->number));
    wchar_t name[31];
    MultiByteToWideChar(CP_ACP, 0, pos->name, -1, name, 31);
    name[30] = L'\0';
    wchar_t tail[64];
    if (_strnicmp(number, pos->name, 2) == 0)
        std::swprintf(tail, 64, L"\r\n%ls", name);
    else
        std::swprintf(tail, 64, L"\r\nP%hd %ls", static_cast<short>(pos->number), name);
    return std::wstring(head) + tail;
}

} // namespace ord_pos_text_detail

int ord_row_update_pos_text(ord_documenttype* doc, int32_t posIndex, ord_rowtype* row)
{
    if (posIndex < 0) {
        int32_t r;
        if (ord_find_row(doc, row->id, &posIndex, &r) != 0)
            return -1;
    }
    const ord_positiontype* pos = ord_pos_at(doc, posIndex);
    if (!pos)
        return -1;
    const std::wstring ref = ord_pos_text_detail::reference(pos, row);
    const bool holds = std::wcsstr(row->description, ref.c_str()) != nullptr;
    const int16_t mode = row->desctextmode;
    if (mode == 4)
        return 0;
    if ((mode == 6 || mode == 7) && doc->postextmode == 1) {
        if (!holds) {
            std::wcsncpy(row->description, ref.c_str(), 2000);
            row->description[2000] = L'\0';
        }
    } else if (holds) {
        row->description[0] = L'\0';
    }
    return 0;
}

void ord_refresh_pos_texts(ord_documenttype* doc)
{
    for (int32_t p = 0; p < doc->positions.count; ++p) {
        ord_positiontype* pos = ord_pos_at(doc, p);
        for (int32_t r = 0; r < pos->rows.count; ++r)
            ord_row_update_pos_text(doc, p, &ord_pos_rows(pos)[r]);
    }
    ord_pos_refresh(doc);
}
