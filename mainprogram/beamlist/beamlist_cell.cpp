// The cells of the beam list: which value each column shows on the cooling
// and the heating line of a beam and of each design case.
#include "beamlist_cell.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "app_util.h"
#include "language/qlg_texts.h"
#include "units/qa_units.h"

namespace beamlist_cell_detail {

// Converts through the system's ANSI code page. A text that does not fit 256 wide characters with
// its terminator makes the conversion fail, and the result is then empty instead of a cut text.
std::wstring widen_ansi(const char* text)
{
    wchar_t out[256] = L"";
    // A failed conversion may have written part of the text already, so the buffer is emptied
    // again.
    if (MultiByteToWideChar(CP_ACP, 0, text, -1, out, 256) == 0)
        out[0] = L'\0';
    return out;
}

// The unit numbers are the unit properties of kColumns in beamlist_columns.cpp. A cell must format
// with the property its column's header names, such as 12 for airflow and 20 for temperatures, or
// value and unit label would disagree.
std::wstring unit_text(int unit, float value)
{
    wchar_t text[80] = L"";
    unit_set_wsz(text, 80, unit, value, 0);
    return text;
}

// The format must hold exactly two %ls. The two temporary strings live until the end of the
// swprintf statement, so their pointers stay valid during the call.
std::wstring unit_pair(const wchar_t* format, int unit, float first, float second)
{
    wchar_t text[200] = L"";
    std::swprintf(text, 200, format, unit_text(unit, first).c_str(), unit_text(unit, second).c_str());
    return text;
}

// An integer such as beam.quantity becomes a double through the parameter, so the format must hold
// one floating-point conversion even for whole numbers.
std::wstring number(const wchar_t* format, double value)
{
    wchar_t text[80] = L"";
    std::swprintf(text, 80, format, value);
    return text;
}

std::wstring language(int id, const char* text)
{
    wchar_t out[100] = L"";
    qlg_copy_wsz_def(out, id, 100, text);
    return out;
}

// An induction adjustment's position; a front plate (families QON and ZEW)
// stands Normal or Boost, as its design dialog names it.
std::wstring side_text(int value, const char* code)
{
    // The family is compared without regard to upper or lower case. The limit itself belongs to
    // the lower position: 50 is Normal, 51 is Boost.
    if (_strnicmp(code, "QON", 3) == 0 || _strnicmp(code, "ZEW", 3) == 0)
        return value > 50 ? language(7098, "Boost") : language(7097, "Normal");
    // Here too the limits belong to the lower position: 76 gives MAX, 75 and 26 give MID, 25 gives
    // OFF.
    if (value > 75)
        return language(7084, "MAX");
    if (value > 25)
        return language(7082, "MID");
    return language(7080, "OFF");
}

// The first count characters of a narrow text, trailing blanks removed.
std::string leading(const char* text, size_t count)
{
    // strnlen stops at count, so the text needs no terminator within its first count characters.
    std::string s(text, strnlen(text, count));
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// The beam's model: the product code up to the "-" before its sizes, at most
// its first 5 characters, so a code without a type letter ("NUW-1200-300")
// gives its product name and not the start of its length.
std::string model_of(const char* code)
{
    std::string s = leading(code, 5);
    // "NUW-1200-300" arrives here as "NUW-1" and leaves as "NUW". Without a "-" find gives npos
    // and substr keeps all characters.
    s = s.substr(0, s.find('-'));
    // The cut can expose blanks that stood before the "-": "AB -1" becomes "AB " and needs this
    // second trim.
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// What a cell needs of its beam, line and case.
struct CellState {
    // Both references point into the caller's beam, so a state must not outlive the beamlist_cell
    // call that builds it.
    const beamlist_beamtype& beam;
    const dsg_devicetype& d;
    int line;
    // Held at 0 for ordinary beams whatever case the caller passes, so by_case gives them the
    // normal value.
    int dc;
    bool heat;
    // Whether this line, cooling or heating, has a design; any tells whether at least one of the
    // two has.
    bool valid;
    bool any;
    bool coil;
    // The line's coil part holds a design (an electric heater needs none):
    // without it the block's coil values are zeros, which would read as a
    // coil giving nothing, so its cells show "-".
    bool coilDesigned;
    bool electric;
    // Set for codes beginning with "CP"; it blanks the pressure, position, primary air, total
    // capacity and sound cells.
    bool passive;
    std::wstring none;  // "-" when neither line is valid, else empty

    float by_case(float normal, float boost, float minimum) const
    {
        return dc == 0 ? normal : dc == 1 ? boost : minimum;
    }
    // Used as a divisor, so a block without a product count gives 1 and not 0.
    float products() const { return beam.block.layout.nsupply > 0 ? beam.block.layout.nsupply : 1.0f; }
};

// Total or per-product airflow of types 5, 20 and 28.
std::wstring airflow(const CellState& s, bool perProduct, const beamlist_celloptions& options)
{
    if (!s.valid)
        return s.none;
    const dsg_devicetype& d = s.d;
    const float n = perProduct ? s.products() : 1.0f;
    const bool cb = s.beam.casebeam != 0;
    // An ordinary beam keeps this value in every branch; a case beam's minimum pair replaces it
    // with the minimum airflow just below.
    float value = s.heat ? d.bq5 : d.bq1;
    if (cb && s.dc == 2)
        value = s.heat ? d.bc6 : d.bc2;
    const float boost = s.heat ? d.br5 : d.br1;
    // A boost part counts only above 0.5. With bq1 = 40, br1 = 20 and two products the pair is
    // formed from 20 and 10. A case beam shows it on its boost pair only.
    if ((!cb || s.dc == 1) && boost > 0.5f)
        return unit_pair(L"%ls+%ls", 12, value / n, boost / n);
    // Reached by ordinary beams only when they have no boost part, as the branch above returns
    // first. The order is minimum/normal, with "-" where the design holds no minimum.
    if (options.minAirflow && !cb) {
        const bool hasMin = (s.heat ? d.bc5 : d.bc1) != 0;
        const std::wstring minimum = hasMin ? unit_text(12, (s.heat ? d.bc6 : d.bc2) / n) : L"-";
        return minimum + L"/" + unit_text(12, value / n);
    }
    return unit_text(12, value / n);
}

std::wstring opening(const CellState& s, const beamlist_celloptions& options)
{
    // The minimum has its own flag and does not depend on hasaq: a beam can show "20.0/-" as well
    // as "-/65.0".
    const dsg_devicetype& d = s.d;
    const std::wstring value = s.beam.hasaq ? number(L"%0.1f", s.heat ? d.ba5 : d.ba1) : L"-";
    if (!options.minAirflow)
        return value;
    const bool hasMin = (s.heat ? d.bc5 : d.bc1) != 0;
    return (hasMin ? number(L"%0.1f", s.heat ? d.bc8 : d.bc4) : L"-") + L"/" + value;
}

std::wstring cell_text(int type, const CellState& s, const beamlist_celloptions& options)
{
    // The order of the checks in the cases below matters: a line that is not valid gives none
    // first, and only a valid line with an undesigned coil gives "-".
    const beamlist_beamtype& beam = s.beam;
    const ombr_methoddatatype& b = beam.block;
    const dsg_devicetype& d = s.d;
    const dsg_roomdatatype& r = b.room;
    const bool cb = beam.casebeam != 0;
    const bool heat = s.heat;
    const std::wstring& none = s.none;
    switch (type) {
    case 0: {
        // An undesigned beam leaves this cell empty, where most other cells would show "-".
        if (!s.any)
            return L"";
        const std::wstring text = widen_ansi(s.line == 0 ? r.rcd : r.rnm);
        return options.columnWidth > 0 ? beamlist_fit_text(text, options.columnWidth) : text;
    }
    case 1: {
        // Without a design the quotation row's quantity stands in. With one the block's own count
        // is shown, and 4 supply products with 2 of the bsi product read "4+2".
        if (!s.any)
            return number(L"%.0f", beam.quantity);
        std::wstring text = number(L"%.0f", b.layout.nsupply);
        if (d.bsi[0] && d.bsn > 0)
            text += number(L"+%.0f", d.bsn);
        return text;
    }
    case 2: {
        std::wstring text = widen_ansi(model_of(beam.code).c_str());
        if (d.bsi[0])
            text += L"+" + widen_ansi(leading(d.bsi, 3).c_str());
        return text;
    }
    case 3: {
        // A design that took no length from the code keeps the unit's own.
        const float total = s.any && d.blb > 0 ? d.blb : beam.codelength;
        const float effective = s.any ? d.blc : beam.codeactive;
        // A code that gives no active length parses to a default one, which
        // can exceed the beam itself: that is no length of this beam.
        const bool shown = effective > 0 && (total <= 0 || effective <= total);
        // Either side may stay empty while the "/" remains: a total of 1200 with an effective
        // length of 1500 shows the total and nothing after the "/".
        return (total > 0 ? unit_text(18, total) : L"") + L"/" + (shown ? unit_text(18, effective) : L"");
    }
    case 4: {
        if (!s.valid)
            return none;
        const float n = s.products();
        // The airflow total less the part in bq7 or bq3: bq1 = 60 and bq3 = 10 with two products
        // give 25 per product.
        const float q = heat ? d.bq5 - d.bq7 : d.bq1 - d.bq3;
        const float boost = heat ? d.br5 : d.br1;
        if (boost > 0.5f)
            return unit_pair(L"%ls+%ls", 12, q / n, (heat ? d.br5 - d.bq7 : d.br1 - d.bq3) / n);
        return unit_text(12, q / n);
    }
    case 5:
    case 28: return airflow(s, true, options);
    case 20: return airflow(s, false, options);
    case 6: {
        if (s.passive || !s.valid)
            return none;
        const float first = heat ? d.bd6 : d.bd2, second = heat ? d.be6 : d.be2;
        // A case beam has a line pair for each case and shows one value on it; an ordinary beam
        // has to put both values into its single cell.
        if (cb)
            return unit_text(10, s.by_case(first, second, heat ? d.bc7 : d.bc3));
        return second > 0.5f ? unit_pair(L"%ls/%ls", 10, first, second) : unit_text(10, first);
    }
    case 7: {
        if (s.passive || !s.valid)
            return none;
        const float first = heat ? d.bd5 : d.bd1, second = heat ? d.be5 : d.be1;
        // Unlike the total drop above, the boost pair shows both values here, and the minimum
        // comes from bm1 or bm2.
        if (cb)
            return s.dc == 1 ? unit_pair(L"%ls/%ls", 10, first, second)
                             : unit_text(10, s.dc == 0 ? first : heat ? d.bm2 : d.bm1);
        return second > 0.5f ? unit_pair(L"%ls/%ls", 10, first, second) : unit_text(10, first);
    }
    case 8: return s.valid ? opening(s, options) : none;
    case 9:
        if (s.passive || !s.valid)
            return none;
        // A negative bil means no position at all, a negative bir only that there is no second
        // side. The values 100 and 50 give "MAX/MID", or "Boost/Normal" for a front plate.
        if (d.bil < 0)
            return L"-";
        return side_text(d.bil, beam.code) + (d.bir >= 0 ? L"/" + side_text(d.bir, beam.code) : L"");
    case 10:
        if (s.passive || !s.valid)
            return none;
        return unit_text(22, heat ? s.by_case(d.bp5, d.bp8, d.bp9) : s.by_case(d.bp1, d.bp3, d.bp4));
    case 11:
        if (!s.valid || !s.coil)
            return none;
        if (!s.coilDesigned)
            return L"-";
        // bp7 is added in every heating case. It is added once in the total below too, so that
        // Total stays the sum of Primary air and Coil: bp5 = 200, bp6 = 500 and bp7 = 100 show
        // 200, 600 and 800.
        return unit_text(22, heat ? d.bp7 + s.by_case(d.bp6, d.b8p, d.b9p) : s.by_case(d.bp2, d.b3p, d.b4p));
    case 12:
        if (s.passive || !s.valid)
            return none;
        // A beam without a coil passes this check and shows its air capacity as the total. One
        // with an undesigned coil does not, since the sum would lack the coil's share.
        if (s.coil && !s.coilDesigned)
            return L"-";
        return unit_text(22, heat ? d.bp7 + s.by_case(d.bp6 + d.bp5, d.b8p + d.bp8, d.b9p + d.bp9)
                                  : s.by_case(d.bp2 + d.bp1, d.b3p + d.bp3, d.b4p + d.bp4));
    case 13:
        // Electric heating has no water, so its heating line stays blank while the cooling line
        // still shows the water values.
        if (!s.valid || !s.coil || (heat && s.electric))
            return none;
        if (!s.coilDesigned)
            return L"-";
        return unit_text(13, heat ? d.bq6 : d.bq2);
    case 14:
        if (!s.valid || !s.coil || (heat && s.electric))
            return none;
        if (!s.coilDesigned)
            return L"-";
        // The subtraction turns round with the line so that the difference is positive: cooling
        // water of 14 in and 17 out gives 3, heating water of 45 in and 40 out gives 5.
        return unit_text(21, heat ? d.bt6 - s.by_case(d.bt7, d.bt8, d.bt9) : s.by_case(d.bt3, d.bt4, d.bta) - d.bt2);
    case 15:
        if (!s.any)
            return none;
        return unit_text(16, r.rle) + L" x " + unit_text(16, r.rwi) + L" x " + unit_text(16, r.rhe);
    case 16: return s.valid ? unit_text(16, b.layout.iih) : none;
    case 17: {
        if (!s.valid)
            return none;
        const float t = heat ? r.rtw : r.rts;
        // The second value is the first plus a difference, not a stored temperature: 24 with a
        // difference of 2 shows 24 and 26.
        return options.twoValueRoom ? unit_pair(L"%ls / %ls", 20, t, t + (heat ? r.rdw : r.rds)) : unit_text(20, t);
    }
    case 18:
        if (!s.valid)
            return none;
        if ((heat ? d.br5 : d.br1) > 0.5f)
            return unit_pair(L"%ls/%ls", 20, heat ? d.bt5 : d.bt1, heat ? d.bv5 : d.bv1);
        return unit_text(20, heat ? d.bt5 : d.bt1);
    case 19:
        if (!s.valid || !s.coil || (heat && s.electric))
            return none;
        if (!s.coilDesigned)
            return L"-";
        return unit_text(20, heat ? d.bt6 : d.bt2);
    case 21:
        if (!s.valid)
            return none;
        return d.bapflag ? number(L"%0.1f", d.bap) : L"-";
    case 22:
        if (s.passive || !s.valid)
            return none;
        return number(L"%0.0f", heat ? s.by_case(d.bl5, d.bl6, d.bl7) : s.by_case(d.bl1, d.bl2, d.bl3));
    case 23:
        if (!s.valid || !s.coil || (heat && s.electric))
            return none;
        if (!s.coilDesigned)
            return L"-";
        // The stored drop is divided by 1000 before unit property 11 formats it, so 15000 is
        // passed on as 15.
        return unit_text(11, (heat ? d.bd7 : d.bd3) / 1000.0f);
    case 24:
        if (!s.valid || (heat && s.electric))
            return none;
        return unit_text(10, heat ? d.bd8 : d.bd4);
    case 25: return s.valid ? number(L"%0.1f", heat ? d.bc9 : d.bca) : none;
    case 26:
        // A case beam's three line pairs share this column: room code and name on the normal pair,
        // the product code on the boost pair, nothing on the minimum pair.
        if (s.dc == 0)
            return widen_ansi(s.line == 0 ? r.rcd : r.rnm);
        if (s.dc == 1 && s.line == 0)
            return widen_ansi(beam.code);
        return L"";
    case 27:
        if (!cb)
            return L"";
        return s.dc == 0 ? language(7097, "Normal") : s.dc == 1 ? language(7098, "Boost") : language(7099, "Min");
    case 29:
        if (!s.valid)
            return none;
        if (s.dc != 1)
            return L"0.0";
        if (heat && s.electric)
            return none;
        // Maps an opening of 50 to 100 onto 0 to 100: an opening of 75 gives 50.0. The other cases
        // have returned 0.0 above.
        return number(L"%0.1f", ((heat ? d.ba5 : d.ba1) - 50.0f) * 2.0f);
    case 30:
        if (!s.valid)
            return none;
        // The normal case stands at a fixed 50.0; only boost and minimum take their opening from
        // the design.
        return s.dc == 0 ? L"50.0" : number(L"%0.1f", s.dc == 1 ? (heat ? d.ba5 : d.ba1) : (heat ? d.bc9 : d.bca));
    default: return L"";
    }
}

// Columns a case beam shows only on its normal pair (the number only on
// its boost pair).
bool normal_pair_only(int type)
{
    return type == 0 || type == 3 || type == 4 || type == 8;
}

} // namespace beamlist_cell_detail

void beamlist_beam_clear(beamlist_beamtype* beam)
{
    // Zeroing the bytes is right only while the struct holds plain data; a member such as
    // std::wstring would be broken by it.
    std::memset(beam, 0, sizeof *beam);
}

int beamlist_cell_spans(int type, const beamlist_beamtype& beam, int designCase)
{
    const dsg_devicetype& d = beam.block.beamrows[0];
    switch (type) {
    case 1:
    case 3:
    case 15:
    case 27: return 1;
    case 2: return beam.casebeam ? 0 : 1;
    // On the boost pair of a designed case beam the product code is the only text, so it stands
    // between the two lines. On the normal pair both lines are in use.
    case 26: return designCase == 1 && (d.coolflag1 || d.heatflag1) ? 1 : 0;
    default: return 0;
    }
}

std::wstring beamlist_cell(const beamlist_columntype& column, const beamlist_beamtype& beam, int line,
                           int designCase, const beamlist_celloptions& options)
{
    using namespace beamlist_cell_detail;
    const dsg_devicetype& d = beam.block.beamrows[0];
    const int type = column.type;
    // The first line has already given the text, which the drawing puts half a line lower;
    // repeating it here would print it twice.
    if (line == 1 && beamlist_cell_spans(type, beam, designCase))
        return L"";
    if (beam.casebeam && ((normal_pair_only(type) && designCase != 0) || (type == 1 && designCase != 1)))
        return L"";
    const bool valid0 = d.coolflag1 != 0;
    const bool changeover = beam.coilstate == 1;
    // Bit 2 of bcw must agree with the coil: a changeover coil needs it set, any other state needs
    // it clear. With bcw = 3 the heating line is valid for coilstate 1 only.
    const bool valid1 = d.heatflag1 != 0 && ((d.bcw & 2) != 0) == changeover;
    const bool any = valid0 || valid1;
    // The values follow the member order of CellState. Several neighbours are bools, so a swapped
    // pair would compile and show wrong cells.
    const CellState state{beam,
                          d,
                          line,
                          beam.casebeam ? designCase : 0,
                          line == 1,
                          line == 0 ? valid0 : valid1,
                          any,
                          beam.coilstate != 0,
                          line == 0 ? d.coolflag2 != 0 : d.heatflag2 != 0 || beam.coilstate == 3,
                          beam.coilstate == 3,
                          std::strncmp(beam.code, "CP", 2) == 0,
                          any ? L"" : L"-"};
    return cell_text(type, state, options);
}

std::wstring beamlist_fit_text(const std::wstring& text, int width)
{
    HDC dc = GetDC(nullptr);
    // Without a screen context nothing can be measured, and the text is returned uncut.
    if (!dc)
        return text;
    HFONT font = app_select_pixelfont(dc, 25, FW_NORMAL, "Arial");
    auto fits = [dc, width](const std::wstring& t) {
        SIZE size{};
        return GetTextExtentPoint32W(dc, t.c_str(), static_cast<int>(t.size()), &size) && size.cx <= width;
    };
    std::wstring shown = text;
    if (!fits(shown)) {
        std::wstring cut = text;
        // Each round drops one more character: "Meeting" is tried as "Meetin..", then "Meeti..".
        // Once no character is left, ".." is returned even if it is too wide.
        do {
            cut.pop_back();
            shown = cut + L"..";
        } while (!cut.empty() && !fits(shown));
    }
    // Selecting the stock font hands back the one in use, which is then free to be deleted. This
    // has to happen before the context is released.
    if (font)
        DeleteObject(SelectObject(dc, GetStockObject(SYSTEM_FONT)));
    ReleaseDC(nullptr, dc);
    return shown;
}
