// The beam list's column sets and their headers.
#include "beamlist_columns.h"

#include <cmath>
#include <cwchar>

#include "language/qlg_texts.h"

namespace beamlist_columns_detail {

// A row's position in kColumns is its column type, the number cell_text switches on, so rows can
// be added at the end but not moved.
struct ColumnInfo {
    int text;
    // Rows are parted by "\r\n". A leading break makes an empty first row, which puts the text one
    // row lower, as in "\r\nNozzles".
    const char* header;
    // Relative to the other columns; beamlist_build_set turns the sum of the widths into the page
    // scale.
    int width;
    int unit;
    bool left;
};

// Header text, width, unit property and alignment of every column type.
const ColumnInfo kColumns[BEAMLIST_COLUMN_TYPES] = {
    {7040, "Code\r\n\r\nRoom name", 100, 0, true},
    {7041, "Number\r\n\r\n\r\n\r\npcs", 40, 0, false},
    {7042, "Chilled\r\nbeam\r\nmodel", 60, 0, false},
    {7043, "Length\r\nTotal/Effective", 80, 18, false},
    {7044, "\r\nNozzles", 50, 12, false},
    {7045, "\r\nTotal", 50, 12, false},
    {7046, "Total\r\ndrop", 50, 10, false},
    {7047, "Chamber\r\nstatic", 50, 10, false},
    {7048, "VOJ\r\nopening", 50, 0, false},
    {7049, "QEZ\r\nposition\r\nLeft/Right\r\nor\r\nSide/Middle", 50, 0, false},
    {7050, "Primary\r\nair", 50, 22, false},
    {7051, "Coil", 50, 22, false},
    {7052, "Total", 50, 22, false},
    {7053, "Water\r\nflow\r\nrate", 50, 13, false},
    {7054, "Water\r\ntemperature\r\ndifference", 50, 21, false},
    {7055, "Room\r\nsize\r\nLxWxH", 80, 16, false},
    {7056, "Installation\r\nheight", 50, 16, false},
    {7057, "Room", 50, 20, false},
    {7058, "Supply\r\nair", 50, 20, false},
    {7059, "Water\r\ninlet", 50, 20, false},
    {7060, "Total\r\nairflow\r\nrate", 50, 12, false},
    {7061, "Airflow\r\ndamper", 50, 0, false},
    {7062, "Sound\r\npresussure\r\nlevel\r\nunit\r\ndB(A)", 50, 29, false},
    {7063, "Water\r\nloop\r\npressure\r\ndrop", 50, 11, false},
    {7092, "WUK\r\npressure", 50, 10, false},
    {7094, "Min\r\nopening", 50, 0, false},
    {7039, "Code\r\nRoom name\r\nBeam type", 100, 0, true},
    {7096, "Design\r\ncase", 100, 0, false},
    {7021, "Air flow\r\nrate\r\nper unit", 50, 12, false},
    {7095, "Boost\r\nopening", 50, 0, false},
    {7093, "WUK\r\nopening", 50, 0, false},
};

// A group of a set: its title text (0 none) and column types, -1 ending
// them; a type of 106 is type 6 with "Pressure" put before its header.
struct GroupInfo {
    int title;
    const char* titleText;
    // One place more than a group's columns, so that a full group still has room for the closing
    // -1.
    int types[BEAMLIST_MAX_COLUMNS + 1];
};

// Lies above the real types, 0 to 30, so it cannot be taken for one of them.
enum { PRESSURE_PREFIXED = 106 };

const GroupInfo kFirst1 = {0, "", {0, 1, 2, -1}};
// Case beams begin with type 26, which spreads room and product code over the line pairs, and type
// 27, which names the case.
const GroupInfo kFirst2 = {0, "", {26, 1, 27, -1}};
const GroupInfo kLength = {0, "", {3, -1}};
const GroupInfo kPerUnit = {0, "", {28, -1}};
const GroupInfo kAirflow = {7020, "Air flow rate per unit", {4, 5, -1}};
const GroupInfo kCapacity = {7022, "Max Capacity", {10, 11, 12, -1}};
const GroupInfo kTemperature = {7024, "Temperature", {17, 18, 19, -1}};

struct SetInfo {
    GroupInfo groups[BEAMLIST_MAX_GROUPS];
    // Must equal the number of groups written out. An unwritten group has types of all 0 and no
    // -1, so with a higher count the loop in beamlist_build_set would run past the array.
    int ngroups;
};

// The first index is the print type, the second the set: 0 for ordinary beams, 1 for case beams.
const SetInfo kSets[3][2] = {
    {{{kFirst1, kLength, kAirflow, {0, "", {PRESSURE_PREFIXED, 8, 9, -1}}, kCapacity, {0, "", {13, 14, 15, -1}},
       kTemperature, {0, "", {20, -1}}},
      8},
     {{kFirst2, kPerUnit, {0, "", {PRESSURE_PREFIXED, 24, 30, 9, -1}}, kCapacity, {0, "", {13, 14, 15, -1}},
       kTemperature, {0, "", {20, -1}}},
      7}},
    {{{kFirst1, kLength, kAirflow, {7026, "Pressure", {6, 7, -1}}, {0, "", {8, 9, 13, 14, 15, 16, -1}}, kTemperature,
       {0, "", {20, 21, 22, 23, -1}}},
      7},
     {{kFirst2, kPerUnit, {7026, "Pressure", {6, 24, 7, -1}}, {0, "", {30, 9, 13, 14, 15, 16, -1}}, kTemperature,
       {0, "", {20, 22, 23, -1}}},
      6}},
    {{{kFirst1, kLength, kAirflow, {7026, "Pressure", {6, 7, -1}}, {0, "", {8, 9, -1}}, kCapacity,
       {0, "", {13, 14, 15, 16, -1}}, kTemperature, {0, "", {20, 21, 22, -1}}},
      9},
     {{kFirst2, kPerUnit, {7026, "Pressure", {6, 24, 7, -1}}, {0, "", {30, 9, -1}}, kCapacity,
       {0, "", {13, 14, 15, 16, -1}}, kTemperature, {0, "", {20, 22, -1}}},
      8}},
};

// Writes every field of the column, because the drawing reuses one set for both sections and old
// texts would otherwise remain.
void fill_column(beamlist_columntype* c, int type, bool pressure, bool minAirflow, bool twoValueRoom)
{
    const ColumnInfo& info = kColumns[type];
    c->type = static_cast<int16_t>(type);
    c->unit = static_cast<int16_t>(info.unit);
    c->width = static_cast<int16_t>(info.width);
    c->align = info.left ? BEAMLIST_ALIGN_LEFT : BEAMLIST_ALIGN_CENTRE;
    // A left text begins 5 units inside the column. A centred one is placed by its middle, so a
    // width of 50 gives 25.
    c->offset = static_cast<int16_t>(info.left ? 5 : info.width / 2);
    if (type == 17 && twoValueRoom)
        qlg_copy_wsz_def(c->header, 7064, 200, "Room\r\nOc./Ceil.");
    else
        qlg_copy_wsz_def(c->header, info.text, 200, info.header);
    if (pressure) {
        wchar_t first[200] = L"";
        qlg_copy_wsz_def(first, 7026, 200, "Pressure");
        // The old header is an input of the joined text, so it needs a separate buffer: swprintf
        // must not write over what it reads. "Total\r\ndrop" becomes "Pressure\r\nTotal\r\ndrop".
        wchar_t joined[200] = L"";
        std::swprintf(joined, 200, L"%ls\r\n%ls", first, c->header);
        std::wcscpy(c->header, joined);
    }
    c->second[0] = L'\0';
    // Only the cells of these types put a minimum before their value, so only they get the extra
    // header line.
    if (minAirflow && (type == 5 || type == 8 || type == 20))
        qlg_copy_wsz_def(c->second, 7086, 100, "Min/Max");
}

} // namespace beamlist_columns_detail

void beamlist_build_set(beamlist_settype* set, int printType, int setNumber, bool minAirflow, bool twoValueRoom,
                        int pageWidth)
{
    using namespace beamlist_columns_detail;
    if (printType < 0 || printType > 2)
        printType = 0;
    // Any set number other than 2 gives the set for ordinary beams.
    const SetInfo& info = kSets[printType][setNumber == 2 ? 1 : 0];
    set->ngroups = static_cast<int16_t>(info.ngroups);
    int total = 0;
    for (int g = 0; g < info.ngroups; ++g) {
        beamlist_grouptype& group = set->groups[g];
        const GroupInfo& gi = info.groups[g];
        group.title[0] = L'\0';
        if (gi.title)
            qlg_copy_wsz_def(group.title, gi.title, 200, gi.titleText);
        group.ncolumns = 0;
        for (int i = 0; gi.types[i] >= 0; ++i) {
            const bool pressure = gi.types[i] == PRESSURE_PREFIXED;
            // The prefixed column is stored as plain type 6, so that beamlist_cell, which does not
            // know 106, finds its case.
            fill_column(&group.columns[group.ncolumns], pressure ? 6 : gi.types[i], pressure, minAirflow,
                        twoValueRoom);
            // Summed from the relative widths before any scaling; the scale below depends on the
            // complete sum.
            total += group.columns[group.ncolumns].width;
            ++group.ncolumns;
        }
    }
    // The schedule's set 1 adds up to 1060, so a page width of 2120 gives a scale of 2 and a
    // column of 50 takes 100 units. An empty set gets 1 to avoid dividing by zero.
    set->scale = total > 0 ? static_cast<double>(pageWidth) / total : 1.0;
}

int beamlist_scaled(const beamlist_settype* set, int value)
{
    // Halves round up: 50 at a scale of 1.25 is 62.5 and gives 63. Each column is rounded by
    // itself, so their sum can miss the page width by a few units; the grid therefore draws its
    // last line at the page's right edge and not at the sum.
    return static_cast<int>(std::floor(value * set->scale + 0.5));
}
