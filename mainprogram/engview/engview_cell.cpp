// The cells of the engineer view: the value each column shows for a row and
// when, then the error marks, colours and tooltips over all of them.
#include "engview_cell.h"

#include <cstdio>
#include <cstring>

#include "app_codetext.h"
#include "engview_cells.h"
#include "language/qlg_texts.h"

namespace engview_cell_detail {

// What a column shows for a row: nothing, or the cell text and the tooltip
// text (with unit labels), and a colour.
struct Value {
    // Stays false in a default Value(), which is how the column functions below say "nothing
    // here"; engview_cell then puts a dash or an empty text in its place.
    bool shown = false;
    std::wstring cell;
    std::wstring tip;
    bool hascolour = false;
    unsigned long colour = 0;
};

// Turns each byte into one wide character without any code page conversion. The step through
// unsigned char keeps bytes from 0x80 up in the range 0x80 to 0xFF, where a signed char would be
// sign-extended to a wrong character.
std::wstring widen(const char* text)
{
    std::wstring out;
    for (const char* p = text; *p; ++p)
        out += static_cast<wchar_t>(static_cast<unsigned char>(*p));
    return out;
}

// The format must take exactly one double: "%0.1f" with 12.34 gives "12.3". Text beyond 63
// characters is cut off.
std::wstring format_number(const char* format, double value)
{
    char text[64] = "";
    std::snprintf(text, sizeof text, format, value);
    return widen(text);
}

// Marks the value as shown even when the text is empty, so an empty room name gives an empty cell
// and not the dash of a hidden one.
Value plain(const std::wstring& text)
{
    Value v;
    v.shown = true;
    v.cell = v.tip = text;
    return v;
}

// Formats the value twice because only the tooltip carries the unit label.
Value unit_value(int unit, float value)
{
    Value v;
    v.shown = true;
    v.cell = engview_unit_value(unit, value, false);
    v.tip = engview_unit_value(unit, value, true);
    return v;
}

Value unit_pair(const wchar_t* separator, int unit, float first, float second)
{
    Value v;
    v.shown = true;
    v.cell = engview_unit_pair(separator, unit, first, second, false);
    v.tip = engview_unit_pair(separator, unit, first, second, true);
    return v;
}

Value number(const char* format, float value)
{
    return plain(format_number(format, value));
}

// Colours only a shown value, so a hidden cell keeps its dash uncoloured. Like red_if it
// overwrites a colour set earlier; when both are nested, the outer call wins.
Value blue_if(Value v, bool marked)
{
    if (v.shown && marked) {
        v.hascolour = true;
        v.colour = ENGVIEW_BLUE;
    }
    return v;
}

Value red_if(Value v, bool off)
{
    if (v.shown && off) {
        v.hascolour = true;
        v.colour = ENGVIEW_RED;
    }
    return v;
}

bool room_defined(const ombr_methoddatatype& b)
{
    return b.room.status > 0;
}

// The product code cell: code, a blank and the sub-row label. The tooltip
// names the whole product: the further code parts follow the code, with the
// row's colour in place of the colour parameter.
Value code_value(const engview_rowtype& row)
{
    static_assert(sizeof row.code[0] == ORD_CODE_SIZE, "code parts are order-row code parts");
    ord_codeblocktype block{};
    // The parts are copied as fixed-size blocks, the first into code and the next three into
    // subcode; the assertion above keeps the copy length equal to the size of a row's code part.
    std::memcpy(block.code, row.code[0], ORD_CODE_SIZE);
    for (int i = 0; i < 3; ++i)
        std::memcpy(block.subcode[i], row.code[i + 1], ORD_CODE_SIZE);
    char full[4 * ORD_CODE_SIZE + 110] = "";
    // A nonzero result falls back to the first code part alone, so the tooltip still names the
    // product. The colour is set after this step and so applies to either text.
    if (ord_code_text(&block, full, sizeof full, 0, 1) != 0)
        std::snprintf(full, sizeof full, "%.*s", ORD_CODE_SIZE, row.code[0]);
    ord_set_colour_param(full, sizeof full, row.colour);
    // The cell keeps the short code; only the tooltip is replaced by the full text. The sub-row
    // label is then added to both.
    Value v = plain(widen(row.code[0]));
    v.tip = widen(full);
    if (row.label[0]) {
        v.cell += std::wstring(L" ") + row.label;
        v.tip += std::wstring(L" ") + row.label;
    }
    return v;
}

// Product notes of a beam: "ETO Product" when the row is marked ETO or has
// user limits; tooltips add the nozzle text and the user-limits note.
void add_beam_notes(const engview_rowtype& row, Value& v)
{
    const ombr_methoddatatype& b = row.block;
    const dsg_devicetype& d = b.beamrows[0];
    // Either of the two fields being 6 marks the row as ETO. Without that mark and without user
    // limits the function leaves early, so the nozzle text below is not shown either, even if the
    // block holds one.
    const bool eto = d.bas == 6 || d.baw == 6;
    const bool limits = b.userlimits.uss != 0 || b.userlimits.usw != 0;
    if (!eto && !limits)
        return;
    wchar_t note[80] = L"";
    qlg_copy_wsz_def(note, 23878, 80, "ETO Product");
    v.cell += std::wstring(L" ") + note;
    v.tip += std::wstring(L"\r\n") + note;
    if (d.cnbflag && d.cnb[0]) {
        wchar_t label[80] = L"";
        std::wstring nozzle;
        // A filled cni selects the custom form: cnb "A", cni "B", cnc 12 and cnd 3.5 give "Custom
        // nozzle: A (B) / 12 pcs / 3.5 mm". Otherwise only cnb follows the standard label.
        if (d.cni[0]) {
            wchar_t pcs[20] = L"";
            qlg_copy_wsz_def(label, 24612, 80, "Custom nozzle:");
            qlg_copy_wsz_def(pcs, 24614, 20, "pcs");
            nozzle = std::wstring(label) + L" " + widen(d.cnb) + L" (" + widen(d.cni) + L") / " +
                     std::to_wstring(d.cnc) + L" " + pcs + L" / " + format_number("%0.1f", d.cnd) + L" mm";
        } else {
            qlg_copy_wsz_def(label, 24610, 80, "Standard nozzle:");
            nozzle = std::wstring(label) + L" " + widen(d.cnb);
        }
        v.tip += L"\r\n -" + nozzle;
    }
    if (limits) {
        wchar_t text[80] = L"";
        qlg_copy_wsz_def(text, 23880, 80, "User limits in use");
        v.tip += std::wstring(L"\r\n -") + text;
    }
}

// The left columns both kinds share: room code, room name, quantity.
Value room_and_quantity(const engview_rowtype& row, int column)
{
    const ombr_methoddatatype& b = row.block;
    // Sub rows leave these columns blank, as they would only repeat the main row. On a main row
    // the room texts also need a defined room, while the quantity is shown regardless.
    if (row.subkind != 0)
        return Value();
    switch (column) {
    case 0: return room_defined(b) ? plain(widen(b.room.rcd)) : Value();
    case 1: return room_defined(b) ? plain(widen(b.room.rnm)) : Value();
    case 2: return plain(std::to_wstring(row.quantity));
    default: return Value();
    }
}

Value beam_left(const engview_rowtype& row, int column)
{
    switch (column) {
    case 3: {
        Value v = code_value(row);
        add_beam_notes(row, v);
        return v;
    }
    case 4: return row.subkind == 0 ? plain(row.type) : Value();
    default: return room_and_quantity(row, column);
    }
}

Value damper_left(const engview_rowtype& row, int column)
{
    switch (column) {
    case 3: return code_value(row);
    case 4: {
        const dsg_silencerdatatype& s = row.block.silencer;
        // Needs a main row, a silencer name and the flag that engview_build_row sets whenever a
        // name is present; a row filled in another way must set the flag too.
        if (row.subkind != 0 || !s.sid[0] || !s.value)
            return Value();
        Value v = plain(s.sid);
        wchar_t label[80] = L"";
        // A height below 1 means a round silencer, whose width field is the diameter: sdw 200 and
        // sdh 0 give "Diameter: 200", while 400 and 200 give "Width x height: 400 x 200". The
        // length follows in both cases.
        if (s.sdh < 1) {
            qlg_copy_wsz_def(label, 9544, 80, "Diameter:");
            v.tip += std::wstring(L"\r\n") + label + L" " + std::to_wstring(s.sdw);
        } else {
            qlg_copy_wsz_def(label, 9542, 80, "Width x height:");
            v.tip += std::wstring(L"\r\n") + label + L" " + std::to_wstring(s.sdw) + L" x " + std::to_wstring(s.sdh);
        }
        qlg_copy_wsz_def(label, 9546, 80, "Length:");
        v.tip += std::wstring(L"\r\n") + label + L" " + std::to_wstring(s.sdl);
        return v;
    }
    default: return room_and_quantity(row, column);
    }
}

Value damper_right(const engview_rowtype& row, int column)
{
    const dsg_airdatatype& a = row.block.air;
    const bool main = row.subkind == 0;
    // Main rows show the supply side, the "Exhaust" sub row the extract side.
    const bool e = !main;
    if (column <= 2) {
        // The side is chosen before indexing, so flag, value and unit share the column number as
        // index. Each of the three columns has its own flag and is hidden when that is zero.
        const int16_t flags[3] = {e ? a.edpflag : a.odpflag, e ? a.eqmflag : a.oqmflag, e ? a.eqvflag : a.oqvflag};
        const float values[3] = {e ? a.edp : a.odp, e ? a.eqm : a.oqm, e ? a.eqv : a.oqv};
        const int units[3] = {10, 12, 12};
        return flags[column] ? unit_value(units[column], values[column]) : Value();
    }
    if (column <= 13) {
        // One flag per side governs columns 3 to 13 together. Columns 6 to 13 read the level array
        // from index 0 to 7, so moving a column means changing the offset 6 as well.
        if (!(e ? a.elbflag : a.olbflag))
            return Value();
        if (column == 3)
            return unit_value(26, e ? a.elb : a.olb);
        if (column == 4)
            return number("%0.0f", e ? a.ern : a.orn);
        if (column == 5)
            return number("%0.0f", e ? a.ecn : a.ocn);
        return number("%3.0f", e ? a.el[column - 6] : a.ol[column - 6]);
    }
    if (column <= 24) {
        // These columns have no extract-side counterpart and stay hidden on sub rows. Columns 17
        // to 24 read oroom[0] to oroom[7].
        if (!main || !a.olrflag)
            return Value();
        if (column == 14)
            return unit_value(26, a.olr);
        if (column == 15)
            return number("%0.0f", a.orr);
        if (column == 16)
            return number("%0.0f", a.ocr);
        return number("%3.0f", a.oroom[column - 17]);
    }
    if (column == 25 && main && room_defined(row.block))
        return plain(widen(row.block.room.rnt));
    return Value();
}

// A room temperature with its entry: "%s / %s" of the temperature and the
// temperature plus the entry's value when the entry is flagged.
Value room_temperature(float t, int16_t mode, float value)
{
    // The value is an offset, not a second temperature: t 24 and value 2 show "24 / 26" in mode 2,
    // before unit formatting. In other modes t stands alone.
    return mode == 2 ? unit_pair(L" / ", 20, t, t + value) : unit_value(20, t);
}

Value beam_right(const engview_rowtype& row, int column, float tolerance)
{
    const ombr_methoddatatype& b = row.block;
    const dsg_roomdatatype& r = b.room;
    const dsg_devicetype& d = b.beamrows[0];
    const int method = b.method;
    const bool main = row.subkind == 0;
    const bool room = room_defined(b);
    const bool cool = d.coolflag1 != 0, heat = d.heatflag1 != 0;
    const bool cw = d.coolflag2 != 0, hw = d.heatflag2 != 0;
    const bool coil = !row.nocoil, notElectric = !row.electric;
    const bool caseRow = engview_is_case_row(method);
    // For a case row this is the sub kind, which must stay within 0 to 2 because it indexes
    // required[] below; for other methods it is 0 on main and sub rows alike.
    const int dc = engview_design_case(method, row.subkind);
    const int coolSplit = engview_boost_split(method, row.subkind, d.br1);
    const int heatSplit = engview_boost_split(method, row.subkind, d.br5);
    const bool coolTwo = engview_two_value_form(method, d.br1);
    const bool marked = d.bsw != 0;
    const float required[3] = {r.rqr, r.rq2, r.rq3};
    // Picks the value of the design case: 0 the first, 1 the second, anything else the third. Rows
    // without cases always get the first.
    auto byCase = [dc](float a, float bb, float c) { return dc == 0 ? a : dc == 1 ? bb : c; };
    // The tolerance check uses the total although a split of 1 prints the parts: with 30+10
    // against a required 40 the cell stays uncoloured, where comparing 30 alone at 10 percent
    // would turn it red. No check is made without a defined room.
    auto airflow = [&](int split, float q, float boost, float second) {
        const float shown = split == 0 ? q : split == 1 ? q + boost : second;
        Value v = split == 1 ? unit_pair(L"+", 12, q, boost) : unit_value(12, shown);
        return red_if(v, room && engview_airflow_off(required[dc], shown, tolerance));
    };
    // Case rows show their own value even when it is zero. Other rows show a pair in the two-value
    // form, or a single value that is hidden up to 0.005.
    auto pressure = [&](float first, float second, float third, bool two) {
        if (caseRow)
            return unit_value(10, byCase(first, second, third));
        if (two)
            return unit_pair(L" / ", 10, first, second);
        return first > 0.005f ? unit_value(10, first) : Value();
    };
    // Only case 0 hides a level of 0.005 or less; cases 1 and 2 show whatever is stored.
    auto level = [&](float l1, float l2, float l3) {
        if (dc == 0 && !(l1 > 0.005f))
            return Value();
        return unit_value(26, byCase(l1, l2, l3));
    };
    auto chamber = [&](int split, float first, float second, float third) {
        if (split == 0)
            return first > 0.005f ? unit_value(10, first) : Value();
        return split == 1 ? unit_pair(L" / ", 10, first, second) : unit_value(10, third);
    };
    // The case numbers are positions in the right list. The column set given to engview_cell and
    // the ranges in heating_column count the same way, so inserting a column means renumbering all
    // of them together.
    switch (column) {
    case 0: return room && main ? unit_value(16, r.rwi) : Value();
    case 1: return room && main ? unit_value(16, r.rle) : Value();
    case 2: return room && main ? unit_value(16, r.rhe) : Value();
    // Shown on sub rows too, since each design case has its own requirement.
    case 3: return room ? unit_value(12, required[dc]) : Value();
    case 4: return room && cool && main ? room_temperature(r.rts, r.rcs, r.rds) : Value();
    case 5: return cool ? airflow(coolSplit, d.bq1, d.br1, d.bc2) : Value();
    case 6: return !cool ? Value() : coolTwo ? unit_pair(L" / ", 20, d.bt1, d.bv1) : unit_value(20, d.bt1);
    case 7: return cool ? unit_value(22, byCase(d.bp1, d.bp3, d.bp4)) : Value();
    case 8: return cool ? blue_if(pressure(d.bd2, d.be2, d.bc3, coolTwo), marked) : Value();
    case 9: return cool ? blue_if(level(d.bl1, d.bl2, d.bl3), marked) : Value();
    case 10: return cw && coil && main ? unit_value(20, d.bt2) : Value();
    case 11: return cw && coil && main ? unit_value(13, d.bq2) : Value();
    case 12: return cw && coil ? unit_value(20, byCase(d.bt3, d.bt4, d.bta)) : Value();
    // The stored value is divided by 1000 before unit formatting, so 12500 is passed on as 12.5;
    // column 26 does the same for heating.
    case 13: return cw && coil && main ? unit_value(11, d.bd3 / 1000.0f) : Value();
    case 14: return cw && coil ? unit_value(22, byCase(d.bp2, d.b3p, d.b4p)) : Value();
    case 15: return room && cool && main ? unit_value(22, r.rpc) : Value();
    case 16: {
        if (!cool)
            return Value();
        // Adds the two parts of the same design case. The total is compared with the room's
        // requirement without any tolerance: 300 + 450 = 750 is red against 800, while exactly 800
        // is not.
        const float sum = byCase(d.bp2 + d.bp1, d.b3p + d.bp3, d.b4p + d.bp4);
        return red_if(unit_value(22, sum), room && sum < r.rpc);
    }
    case 17: return room && heat && main ? room_temperature(r.rtw, r.rcw, r.rdw) : Value();
    case 18: return heat ? airflow(coolSplit, d.bq5, d.br5, d.bc6) : Value();
    case 19: return !heat ? Value() : coolTwo ? unit_pair(L" / ", 20, d.bt5, d.bv5) : unit_value(20, d.bt5);
    case 20: return heat ? unit_value(22, byCase(d.bp5, d.bp8, d.bp9)) : Value();
    case 21: return heat ? blue_if(pressure(d.bd6, d.be6, d.bc7, coolTwo), marked) : Value();
    case 22: return heat ? blue_if(level(d.bl5, d.bl6, d.bl7), marked) : Value();
    case 23: return hw && coil && notElectric && main ? unit_value(20, d.bt6) : Value();
    case 24: return hw && coil && notElectric && main ? unit_value(13, d.bq6) : Value();
    case 25: return hw && coil && notElectric ? unit_value(20, byCase(d.bt7, d.bt8, d.bt9)) : Value();
    case 26: return hw && coil && notElectric && main ? unit_value(11, d.bd7 / 1000.0f) : Value();
    case 27:
        // An electric row has no separate water cells but still shows its heating here, which is
        // why hw is not required. The bp7 share is added in all three cases, as in the total of
        // column 29.
        return hw || (row.electric && heat) ? unit_value(22, byCase(d.bp7 + d.bp6, d.bp7 + d.b8p, d.bp7 + d.b9p))
                                            : Value();
    case 28: return room && heat && main ? unit_value(22, r.rph) : Value();
    case 29: {
        if (!heat)
            return Value();
        const float sum = byCase(d.bp6 + d.bp5 + d.bp7, d.b8p + d.bp8 + d.bp7, d.b9p + d.bp9 + d.bp7);
        return red_if(unit_value(22, sum), room && sum < r.rph);
    }
    case 30: return cool && caseRow ? unit_value(10, d.bd4) : Value();
    case 31: return cool ? blue_if(chamber(coolSplit, d.bd1, d.be1, d.bm1), marked) : Value();
    case 32: return cool && row.hasaq ? blue_if(number("%0.1f", d.ba1), marked) : Value();
    case 33:
        if (!cool && !heat)
            return Value();
        // A case row shows a fixed text on the main row and a stored value on its sub rows. Other
        // rows need bapflag, and methods ending in 89 drop the decimal: 63.4 shows as "63".
        if (caseRow)
            return row.subkind == 0 ? plain(L"50.0") : number("%0.1f", row.subkind == 1 ? d.ba1 : d.bca);
        return d.bapflag ? number(method % 100 == 89 ? "%0.0f" : "%0.1f", d.bap) : Value();
    // Case rows are left out here because column 5 already shows bc2 on their sub row of kind 2.
    case 34: return cool && d.bc1 && !caseRow ? unit_value(12, d.bc2) : Value();
    case 35: return cool && d.bc1 && !caseRow ? number("%0.1f", d.bc4) : Value();
    // A negative position means there is none and hides the cell; 0 is a real position and shows
    // text.
    case 36: return (cool || heat) && d.bil >= 0 ? plain(engview_side_text(d.bil, row.code[0])) : Value();
    case 37: return (cool || heat) && d.bir >= 0 ? plain(engview_side_text(d.bir, row.code[0])) : Value();
    case 38: return heat && caseRow ? unit_value(10, d.bd8) : Value();
    case 39: return heat ? blue_if(chamber(heatSplit, d.bd5, d.be5, d.bm2), marked) : Value();
    case 40: return heat && row.hasaq ? blue_if(number("%0.1f", d.ba5), marked) : Value();
    case 41: return heat && d.bc5 && !caseRow ? unit_value(12, d.bc6) : Value();
    case 42: return heat && d.bc5 && !caseRow ? number("%0.1f", d.bc8) : Value();
    case 43: return room && main ? plain(widen(r.rnt)) : Value();
    default: return Value();
    }
}

// Heating cells of the beams' right list, whose tooltips tell a changeover beam.
bool heating_column(int column)
{
    return (column >= 17 && column <= 29) || (column >= 39 && column <= 43);
}

} // namespace engview_cell_detail

const wchar_t* engview_row_errors(const engview_rowtype& row)
{
    // Points into the row itself, so the result is valid only as long as the row is neither moved
    // nor destroyed.
    return row.block.result;
}

engview_celltype engview_cell(const engview_columnsettype* set, int kind, const engview_rowtype& row, int right,
                              int column, float tolerance)
{
    namespace d = engview_cell_detail;
    engview_celltype cell;
    const engview_columntype* col = engview_list_column(set, right, column);
    // Leaves before any value is read, so the column functions see only numbers the set knows.
    if (!col)
        return cell;
    d::Value v;
    if (kind == ENGVIEW_BEAMS)
        v = right ? d::beam_right(row, column, tolerance) : d::beam_left(row, column);
    else
        v = right ? d::damper_right(row, column) : d::damper_left(row, column);
    // The key depends on the sub kind, so the same column can be editable on a main row and not on
    // its sub row. It also serves to look up errors.
    const char* key = engview_column_key(col, row.subkind);
    const bool editable = key[0] != '\0';
    std::wstring message;
    // An error replaces value, colour and tooltip, and returns before the grey rule and the pen
    // mark. A cell without a key cannot match, so errors appear only in editable cells.
    if (engview_error_message(engview_row_errors(row), key, &message)) {
        cell.text = L"ERR";
        cell.tooltip = message;
        cell.hascolour = true;
        cell.colour = ENGVIEW_RED;
        return cell;
    }
    const bool grey = row.subkind != 0 && !editable;
    if (v.shown) {
        cell.text = v.cell;
    } else {
        // The dash marks a missing value in the right list; greyed cells and the left list stay
        // empty. The "-" tooltip is turned into an empty one by engview_tooltip, which may still
        // add the pen mark or changeover note.
        cell.text = right && !grey ? L"-" : L"";
        v.tip = L"-";
    }
    // Grey comes first, so a red or blue value on a sub row loses its colour when the cell is not
    // editable there.
    if (grey) {
        cell.hascolour = true;
        cell.colour = ENGVIEW_GREY;
    } else if (v.hascolour) {
        cell.hascolour = true;
        cell.colour = v.colour;
    }
    const bool changeover = kind == ENGVIEW_BEAMS && right && d::heating_column(column) && row.notchangeover == 0;
    cell.tooltip = engview_tooltip(v.tip, editable, changeover);
    return cell;
}
