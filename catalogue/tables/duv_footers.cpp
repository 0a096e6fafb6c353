// Reading document footers and cutting their columns into lines.
#include "tables/duv_footers.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/duv_text.h"
#include "database/duv_walk.h"
#include "gwstr.h"

namespace {

constexpr short kFirstColumn = 2501;
constexpr size_t kMaxColumnText = 1000;

bool isControl(char c)
{
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and accented
    // letters would end lines.
    return static_cast<unsigned char>(c) < ' ';
}

// The lines of a column text: a control character ends a line, and one
// directly after it belongs to the same break (a CR LF pair).
std::vector<std::string> columnLines(std::string text)
{
    // Has to come before the loop, since a tab is itself a control character and would break the
    // line.
    std::replace(text.begin(), text.end(), '\t', ' ');
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!isControl(text[i])) {
            line += text[i];
            continue;
        }
        lines.push_back(line);
        line.clear();
        // Skips one character at most: two line feeds make one break, but three between A and B
        // give A, an empty line and B.
        if (i + 1 < text.size() && isControl(text[i + 1]))
            ++i;
    }
    // A text that ends in a break gets no empty line after it.
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// Adds to the width and line count already in f, so f must come in zeroed.
void readFooter(qb_file_handle db, const qb_record* rec, duv_footertype& f)
{
    duv::copyBounded(f.key, DUV_FOOTER_KEY_SIZE, duv::keyOf(db, rec));
    for (int c = 0; c < DUV_FOOTER_COLUMNS; ++c) {
        const short id = static_cast<short>(kFirstColumn + c);
        std::string text;
        // The first absent column ends the footer: with 2501 and 2503 but no 2502, only one column
        // is read.
        if (!duv::readText(db, rec, id, &text))
            break;
        const std::vector<std::string> lines = columnLines(text.substr(0, kMaxColumnText));
        int16_t width = 0;
        int16_t count = 0;
        for (size_t k = 0; k < lines.size() && k < DUV_FOOTER_LINES; ++k, ++count) {
            duv::copyBounded(f.lines[c][k], DUV_FOOTER_LINE_SIZE, lines[k]);
            // Measured on the stored copy, so a line that was cut counts with its cut length.
            width = std::max(width, static_cast<int16_t>(std::strlen(f.lines[c][k])));
        }
        f.columnlines[c] = count;
        f.columnwidth[c] = width;
        // Columns 20 and 35 wide give a footer width of 55, with no gap counted between them.
        f.width = static_cast<int16_t>(f.width + width);
        f.nlines = std::max(f.nlines, count);
        f.ncolumns = static_cast<int16_t>(c + 1);
    }
}

} // namespace

void duv_footers_init(gwarray* list)
{
    duv::initList<duv_footertype>(list);
}

int duv_footers_read(gwarray* list)
{
    return duv::readClass<duv_footertype>(list, "F", [](qb_file_handle db, const qb_record* rec, duv_footertype& f) {
        readFooter(db, rec, f);
        return true;
    });
}

int duv_footer_find(const char* code, duv_footertype* out)
{
    // Done before the checks, so out is zeroed on -1 too. As a missing footer also returns 0,
    // callers can tell it by ncolumns being 0.
    if (out)
        std::memset(out, 0, sizeof *out);
    if (!out || !code || std::strlen(code) < 2)
        return -1;
    char key[3] = {code[0], code[1], 0};
    gwstr_upper(key);
    duv::ReadBracket read;
    if (!read.ok())
        return -1;
    const duv::Record rec = duv::findRecord(read.handle(), "F", key);
    if (rec)
        readFooter(read.handle(), rec.get(), *out);
    return 0;
}
