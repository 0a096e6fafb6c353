// The clipboard export of the engineer view.
#include "engview_export.h"

#include "app_util.h"
#include "engview_cell.h"
#include "engview_view.h"
#include "gwclip.h"

namespace engview_export_detail {

// Appends a piece, after a tab only when the line already holds text.
void append_after_text(std::wstring& line, const wchar_t* piece)
{
    if (!line.empty())
        line += L'\t';
    line += piece;
}

} // namespace engview_export_detail

// The tab-separated text is built in two passes over the same columns: groups and headers first,
// side by side, then the cells row by row.
std::wstring engview_export_text(const engview_columnsettype& set, int kind, const std::vector<engview_rowtype>& rows,
                                 const engview_selectiontype& sel, float tolerance)
{
    namespace d = engview_export_detail;
    std::wstring groups, headers;
    for (int c = 0; c < set.columns; ++c) {
        const engview_columntype& col = set.column[c];
        const bool right = c >= set.leftcolumns;
        const bool first = c == 0 || c == set.leftcolumns || set.column[c - 1].group != col.group;
        // Group numbers start at 1 in each part, and the right part's groups are stored after the
        // left ones. With leftgroups 3, group 2 on the right gives index 4.
        const int g = (right ? set.leftgroups : 0) + col.group - 1;
        d::append_after_text(groups, first && g >= 0 && g < set.groups ? set.group[g].shorttext : L"");
        d::append_after_text(headers, col.shorttext);
    }
    std::wstring text = groups + L"\r\n" + headers;
    for (size_t r : sel.records) {
        // The record past the rows has no data, so rows[r] must not be read for it.
        if (r >= rows.size())
            continue;
        text += L"\r\n";
        for (int c = 0; c < set.columns; ++c) {
            const bool right = c >= set.leftcolumns;
            if (c > 0)
                text += L'\t';
            // Cells are asked by part and by the column within that part. With leftcolumns 3,
            // column 5 becomes part 1, column 2.
            text += engview_cell(&set, kind, rows[r], right ? 1 : 0, right ? c - set.leftcolumns : c, tolerance).text;
        }
    }
    return text;
}

int engview_export_clipboard(HWND owner, const engview_selectiontype& sel)
{
    const CEngView& v = engview();
    const std::wstring text = engview_export_text(v.columns(), v.kind(), engview().rows(), sel, v.tolerance());
    // A nonzero result leaves before the message, so success is reported after the text is on the
    // clipboard.
    if (gwclip_put_textw(owner, text.c_str()) != 0)
        return -1;
    app_msgbox(owner, 9264, "Selected rows copied succesfully to clipboard!");
    return 0;
}
