// The two column sets as tables: language text numbers with their English
// defaults, widths, edit keys and unit properties.
#include "engview_columns.h"

#include <cstdio>
#include <cstring>

#include "language/qlg_texts.h"

namespace engview_columns_detail {

// Constant tables describe the two views, and engview_build_columns copies the pair for the asked
// kind into the caller's set, with the texts resolved on the way. The remaining functions only
// read that set. Both lists share one column array split at leftcolumns, so the order of the table
// entries is the order on screen and the left entries must come first. The set must be built
// before the lookups are used, and built again to pick up texts in another language.
struct ColumnDef {
    // Zero means there is no language text and the English one is used as it stands; the same goes
    // for longid.
    int shortid;
    const char* shorttext;
    int longid;
    const char* longtext;
    // Counted within the list, so the right list starts again at 1. The header of a right column
    // is at leftgroups + group - 1: in the beams set group 1 gives index 2, "Room data", and group
    // 6 gives index 7, "Comments".
    int group;  // -1: a group header
    int width;
    // The three keys follow the sub-row kind: key for main rows, key1 for kind 1, key2 for kind 2.
    // An empty one makes the column read-only in those rows.
    const char* key;
    const char* key1;
    const char* key2;
    int unit;
};

// Beams: groups "Room" and "Product" on the left, then the right list.
const ColumnDef kBeamGroups[] = {
    {9002, "Room", 0, "", -1, 30, "", "", "", 0},
    {9004, "Product", 0, "", -1, 30, "", "", "", 0},
    {9006, "Room data", 0, "", -1, 10, "", "", "", 0},
    {9008, "Beam Thermodynamic Data, Cooling", 0, "", -1, 10, "", "", "", 0},
    {9012, "Beam Thermodynamic Data, Heating", 0, "", -1, 10, "", "", "", 0},
    {9010, "Air Comissioning data, Cooling", 0, "", -1, 10, "", "", "", 0},
    {9014, "Air Comissioning data, Heating", 0, "", -1, 10, "", "", "", 0},
    {9016, "Comments", 0, "", -1, 20, "", "", "", 0},
};

// The first five entries form the left list and must agree with the count passed in
// engview_build_columns. The table has 49 entries against a limit of 50, so there is room for one
// more.
const ColumnDef kBeamColumns[] = {
    // left list
    {9040, "Code", 9041, "Chilled Beam Reference No", 1, 10, "RCD", "", "", 0},
    {9042, "Name", 9043, "Level / Area Reference", 1, 20, "RNM", "", "", 0},
    {9044, "Pc", 9045, "Number of Beams", 2, 6, "", "", "", 0},
    {9046, "Code", 9047, "Chilled Beam Type & Size ( Arvela  Short Code)", 2, 20, "", "", "", 0},
    {9048, "Type", 9049, "Cooling (C), Heating (H) and Lights (L)", 2, 6, "", "", "", 0},
    // right list
    {9050, "W", 9051, "Room width", 1, 10, "RWI", "", "", 16},
    {9052, "L", 9053, "Room length", 1, 10, "RLE", "", "", 16},
    {9054, "H", 9055, "Room height", 1, 10, "RHE", "", "", 16},
    {9056, "Qv-req", 9057, "Required Supply air Volume", 1, 10, "RQR", "RQ2", "RQ3", 12},
    {9058, "Tr", 9059, "Room Temp Summer DB", 2, 10, "RTS", "", "", 20},
    {9060, "Qv", 9061, "Total Primary Air Volume", 2, 10, "BQ1", "", "", 12},
    {9062, "Ts", 9063, "Primary Air Temp, Cooling", 2, 10, "BT1", "", "", 20},
    {9064, "Pair", 9065, "Total Primary Air Capacity", 2, 10, "", "", "", 22},
    {9066, "dPtot", 9067, "Airside Press. Per beam", 2, 10, "BD2", "", "", 10},
    {9068, "lPa", 9069, "Noise Level/NR per beam", 2, 10, "", "", "", 26},
    {9070, "Tin", 9071, "Chilled Water Temp", 2, 10, "BT2", "", "", 20},
    {9072, "Qmw", 9073, "Chilled Water Mass Flow per beam", 2, 10, "BQ2", "", "", 13},
    {9074, "Tou", 9075, "Chilled Water Return Temp", 2, 10, "BT3", "", "", 20},
    {9076, "dPwater", 9077, "Chilled Water Pressure Drop", 2, 10, "", "", "", 11},
    {9078, "Pwater", 9079, "Water cooling capacity", 2, 10, "", "", "", 22},
    {9080, "Preq", 9081, "Room Cooling requirement (Sensible)", 2, 10, "RPC", "", "", 22},
    {9082, "Ptot", 9083, "Total Beam/s Cooling Capacity (Sensible)", 2, 10, "", "", "", 22},
    {9058, "Tr", 9059, "Room Temp Winter DB", 3, 10, "RTW", "", "", 20},
    {9060, "Qv", 9061, "Primary Air Volume per beam in heating", 3, 10, "BQ5", "", "", 12},
    {9062, "Ts", 9063, "Primary Air Temp, Heating", 3, 10, "BT5", "", "", 20},
    {9064, "Pair", 9065, "Primary Air Capacity", 3, 10, "", "", "", 22},
    {9066, "dPtot", 9067, "Airside Press. Per beam", 3, 10, "BD6", "", "", 10},
    {9068, "lPa", 9069, "Noise Level/NR per beam", 3, 10, "", "", "", 26},
    {9070, "Tin", 9071, "LPHW Water Temp", 3, 10, "BT6", "", "", 20},
    {9072, "Qmw", 9073, "LPHW Mass Flow per beam", 3, 10, "BQ6", "", "", 13},
    {9074, "Tou", 9075, "LPHW Return Temp", 3, 10, "BT7", "", "", 20},
    {9076, "dPwater", 9077, "LPHWPressure Drop", 3, 10, "", "", "", 11},
    {9078, "Pwater", 9079, "Water/Electrical Heating Capacity", 3, 10, "", "", "", 22},
    {9080, "Preq", 9081, "Room Heating Capacity requirement", 3, 10, "RPH", "", "", 22},
    {9082, "Ptot", 9083, "Total Beam Heating Capacity", 3, 10, "", "", "", 22},
    {9100, "Pst_unit", 9102, "Static pressure drop, Cooling", 4, 10, "BD4", "", "", 10},
    {9084, "dpChamber", 9085, "Chamber pressure, Cooling", 4, 10, "BD1", "", "", 10},
    {9086, "VOJ", 9087, "VOJ position, Cooling", 4, 10, "BA1", "", "", 0},
    {9098, "Adj", 9099, "Nozzle/Damper adjustment", 4, 10, "BAP", "BOOST", "MIN", 0},
    {9096, "Qv2", 9097, "Qv2, Cooling", 4, 10, "BC2", "", "", 12},
    {9094, "VOJ2", 9095, "VOJ2 position, Cooling", 4, 10, "BC4", "", "", 0},
    {9088, "QEZ-L", 9089, "QEZ left", 4, 10, "BIL", "", "", 0},
    {9090, "QEZ-R", 9091, "QEZ Right", 4, 10, "BIR", "", "", 0},
    {9100, "Pst_unit", 9102, "Static pressure drop, Heating", 5, 10, "BD8", "", "", 10},
    {9084, "dpChamber", 9085, "Chamber pressure, Heating", 5, 10, "BD5", "", "", 10},
    {9086, "VOJ", 9087, "VOJ position (Min/Max), Heating", 5, 10, "BA5", "", "", 0},
    {9096, "Qv2", 9097, "Qv2, Cooling", 5, 10, "BC6", "", "", 12},
    {9094, "VOJ2", 9095, "VOJ2 position, Cooling", 5, 10, "BC8", "", "", 0},
    {0, "", 9093, "Comments", 6, 40, "RNT", "", "", 0},
};

// The first header belongs to the left list and the other four to the right one.
const ColumnDef kDamperGroups[] = {
    {9504, "General information", 0, "", -1, 30, "", "", "", 0},
    {9504, "Design information", 0, "", -1, 30, "", "", "", 0},
    {9506, "Air borne", 0, "", -1, 30, "", "", "", 0},
    {9508, "Air radiated", 0, "", -1, 30, "", "", "", 0},
    {9016, "Comments", 0, "", -1, 20, "", "", "", 0},
};

// Main rows hold the supply side and sub rows of kind 1 the exhaust side, hence pairs such as
// "ODP" and "EDP" in one column. The frequency columns have no text number, so their captions are
// the same in every language.
const ColumnDef kDamperColumns[] = {
    // left list
    {9040, "Code", 9041, "Product Reference No", 1, 10, "RCD", "", "", 0},
    {9042, "Name", 9043, "Level / Area Reference", 1, 20, "RNM", "", "", 0},
    {9044, "Pc", 9045, "Quantity per room", 1, 6, "", "", "", 0},
    {9046, "Code", 9047, "Product Type & Size ( Arvela  Short Code)", 1, 20, "", "", "", 0},
    {9510, "Custom silencer", 9511, "Custom silencer", 1, 20, "SILEN", "", "", 0},
    // right list
    {9512, "dPA_unit", 9513, "Design pressure loss", 1, 10, "ODP", "EDP", "", 10},
    {9514, "qvMin", 9515, "Min air flowrate", 1, 10, "OQM", "EQM", "", 12},
    {9516, "qvMax", 9517, "Max air flowrate", 1, 10, "OQV", "EQV", "", 12},
    {9518, "dB(A)_unit", 9519, "Sound pressure level", 2, 5, "", "", "", 26},
    {9520, "NR", 9521, "Noise Rating", 2, 3, "", "", "", 0},
    {9522, "NC", 9523, "Noise Criteria", 2, 3, "", "", "", 0},
    {0, "63", 0, "63 Hz", 2, 2, "", "", "", 0},
    {0, "125", 0, "125 Hz", 2, 2, "", "", "", 0},
    {0, "250", 0, "250 Hz", 2, 2, "", "", "", 0},
    {0, "500", 0, "500 Hz", 2, 2, "", "", "", 0},
    {0, "1k", 0, "1k Hz", 2, 2, "", "", "", 0},
    {0, "2k", 0, "2k Hz", 2, 2, "", "", "", 0},
    {0, "4k", 0, "4k Hz", 2, 2, "", "", "", 0},
    {0, "8k", 0, "8k Hz", 2, 2, "", "", "", 0},
    {9518, "dB(A)_unit", 9519, "Sound pressure level", 3, 5, "", "", "", 26},
    {9520, "NR", 9521, "Noise Rating", 3, 3, "", "", "", 0},
    {9522, "NC", 9523, "Noise Criteria", 3, 3, "", "", "", 0},
    {0, "63", 0, "63 Hz", 3, 3, "", "", "", 0},
    {0, "125", 0, "125 Hz", 3, 3, "", "", "", 0},
    {0, "250", 0, "250 Hz", 3, 3, "", "", "", 0},
    {0, "500", 0, "500 Hz", 3, 3, "", "", "", 0},
    {0, "1k", 0, "1k Hz", 3, 3, "", "", "", 0},
    {0, "2k", 0, "2k Hz", 3, 3, "", "", "", 0},
    {0, "4k", 0, "4k Hz", 3, 3, "", "", "", 0},
    {0, "8k", 0, "8k Hz", 3, 3, "", "", "", 0},
    {0, "", 9093, "Comments", 4, 40, "RNT", "", "", 0},
};

// The size counts characters, terminator included: 41 leaves room for 40. Longer English texts are
// cut, and the result of the copy loop is terminated even for an empty text.
void copy_text(wchar_t* out, int id, int size, const char* english)
{
    if (id > 0) {
        // The language texts take the buffer's size in bytes.
        qlg_copy_wsz_def(out, id, size * static_cast<int>(sizeof(wchar_t)), english);
        return;
    }
    int i = 0;
    // The cast to unsigned char keeps a byte above 127 from being sign-extended into a wrong wide
    // character.
    for (; english[i] && i < size - 1; ++i)
        out[i] = static_cast<unsigned char>(english[i]);
    out[i] = L'\0';
}

void fill(engview_columntype& c, const ColumnDef& d)
{
    c = engview_columntype();
    c.width = static_cast<int16_t>(d.width);
    c.group = static_cast<int16_t>(d.group);
    copy_text(c.shorttext, d.shortid, ENGVIEW_SHORT_SIZE, d.shorttext);
    copy_text(c.longtext, d.longid, ENGVIEW_LONG_SIZE, d.longtext);
    // The order here fixes the meaning of the index in engview_columntype::key, which
    // engview_column_key uses directly as the sub-row kind.
    const char* keys[3] = {d.key, d.key1, d.key2};
    // Keys are cut at 7 characters to fit the 8-byte field; the longest in the tables, such as
    // "SILEN", have 5.
    for (int k = 0; k < 3; ++k)
        std::snprintf(c.key[k], ENGVIEW_KEY_SIZE, "%s", keys[k]);
    c.unit = static_cast<int16_t>(d.unit);
}

// G and C are deduced from the tables, so the totals follow when an entry is added. The two left
// counts are not deduced and have to be kept in step by hand.
template <size_t G, size_t C>
void fill_set(engview_columnsettype* set, const ColumnDef (&groups)[G], const ColumnDef (&columns)[C], int leftGroups,
              int leftColumns)
{
    // Checked at compile time, so a table that outgrows the fixed arrays stops the build instead
    // of writing past them.
    static_assert(G <= ENGVIEW_MAX_GROUPS && C <= ENGVIEW_MAX_COLUMNS, "the set fits the view's records");
    for (size_t i = 0; i < G; ++i)
        fill(set->group[i], groups[i]);
    for (size_t i = 0; i < C; ++i)
        fill(set->column[i], columns[i]);
    set->leftgroups = static_cast<int16_t>(leftGroups);
    set->leftcolumns = static_cast<int16_t>(leftColumns);
    set->groups = static_cast<int16_t>(G);
    set->columns = static_cast<int16_t>(C);
}

} // namespace engview_columns_detail

int engview_build_columns(engview_columnsettype* set, int kind)
{
    namespace d = engview_columns_detail;
    *set = engview_columnsettype();
    // The last two arguments are the left list's groups and columns. Adding a left column means
    // raising the second one, otherwise the last left column moves to the right list.
    if (kind == ENGVIEW_BEAMS)
        d::fill_set(set, d::kBeamGroups, d::kBeamColumns, 2, 5);
    else if (kind == ENGVIEW_DAMPERS)
        d::fill_set(set, d::kDamperGroups, d::kDamperColumns, 1, 5);
    else
        return -1;
    return 0;
}

// With the beams set this gives 5 on the left and 49 - 5 = 44 on the right; a set left empty by an
// unknown kind gives 0 for both.
int engview_list_columns(const engview_columnsettype* set, int right)
{
    return right ? set->columns - set->leftcolumns : set->leftcolumns;
}

// Index 0 of the right beams list is column[5], "W". The pointer leads into the caller's set, so
// it is valid only as long as the set is and shows new contents once the set is rebuilt.
const engview_columntype* engview_list_column(const engview_columnsettype* set, int right, int index)
{
    if (index < 0 || index >= engview_list_columns(set, right))
        return nullptr;
    return &set->column[right ? set->leftcolumns + index : index];
}

// An unknown kind gives an empty string, not null, so callers can test the first character
// directly.
const char* engview_column_key(const engview_columntype* column, int subkind)
{
    return subkind >= 0 && subkind <= 2 ? column->key[subkind] : "";
}
