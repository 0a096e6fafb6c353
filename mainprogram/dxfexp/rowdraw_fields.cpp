// Drawing-data fields and parameter lines of a layout drawing's tags.
#include "rowdraw_fields.h"

#include <cstring>
#include <string.h>
#include <vector>

#include "gwdate.h"

namespace rowdraw_fields_detail {

// Turns the drawing data and parameters held in a row state into the short texts that fill a
// drawing's tags. rowdraw_drawing_field tries a tag name against the plain text fields, then the
// two dates, then the parameter lines, and has rowdraw_parameter_lines build all three lines anew
// whenever one of them is asked for. Fixed-size character arrays pass through bounded, so a field
// filled to its last byte without a terminator is still read within its size.
std::string bounded(const char* text, size_t size)
{
    return std::string(text, strnlen(text, size));
}

std::string dateText(const gwdate& date)
{
    char text[GW_DATE_TEXT_SIZE] = "";
    gwdate_to_str(&date, text, sizeof text);
    return text;
}

} // namespace rowdraw_fields_detail

void rowdraw_parameter_lines(const rowdraw_rowstate& row, int baseCount, std::string lines[kRowdrawParameterLines])
{
    std::vector<std::string> items;
    // A negative baseCount counts as 0; one at or past the end of the list leaves no parameter
    // items.
    for (size_t k = baseCount > 0 ? static_cast<size_t>(baseCount) : 0; k < row.params.size(); ++k) {
        const qa_propar& pair = row.params[k];
        items.push_back(rowdraw_fields_detail::bounded(pair.key, sizeof pair.key) + "=" +
                        rowdraw_fields_detail::bounded(pair.value, sizeof pair.value));
    }
    if (!row.accessories.empty())
        items.push_back("AC=" + row.accessories);
    for (int l = 0; l < kRowdrawParameterLines; ++l)
        lines[l].clear();
    for (const std::string& item : items) {
        for (int l = 0; l < kRowdrawParameterLines; ++l) {
            // The comma counts only on a line that already has text: 12 characters and an item of
            // 17 make 12 + 1 + 17 = 30 and fit, while an item of 18 moves on to the next line.
            // Each item starts again at the first line, so a short later item can stand before a
            // longer earlier one.
            const size_t length = lines[l].size() + (lines[l].empty() ? 0 : 1) + item.size();
            if (length <= kRowdrawParameterLineChars) {
                lines[l] += (lines[l].empty() ? "" : ",") + item;
                break;
            }
        }
    }
}

std::string rowdraw_drawing_field(const std::string& name, const rowdraw_rowstate& row, int baseCount)
{
    namespace d = rowdraw_fields_detail;
    const qa_drawingdata& g = row.drawing;
    struct Text {
        const char* name;
        const char* text;
        size_t size;
    } const texts[] = {{"DR", g.pdr, sizeof g.pdr}, {"CL", g.pcl, sizeof g.pcl}, {"PJ", g.ppj, sizeof g.ppj},
                       {"PR", g.ppr, sizeof g.ppr}, {"DN", g.pdn, sizeof g.pdn}, {"TN", g.ptn, sizeof g.ptn},
                       {"MI", g.pmi, sizeof g.pmi}, {"MO", g.pmo, sizeof g.pmo}, {"MB", g.pmb, sizeof g.pmb}};
    for (const Text& t : texts)
        if (_stricmp(name.c_str(), t.name) == 0)
            return d::bounded(t.text, t.size);
    if (_stricmp(name.c_str(), "DA") == 0)
        return d::dateText(g.pda);
    if (_stricmp(name.c_str(), "MD") == 0)
        return d::dateText(g.pdm);
    static const char* const kLines[kRowdrawParameterLines] = {"PE1", "PE2", "PE3"};
    for (int l = 0; l < kRowdrawParameterLines; ++l) {
        if (_stricmp(name.c_str(), kLines[l]) == 0) {
            std::string lines[kRowdrawParameterLines];
            rowdraw_parameter_lines(row, baseCount, lines);
            return lines[l];
        }
    }
    return std::string();
}
