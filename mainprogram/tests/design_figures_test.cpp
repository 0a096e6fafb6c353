// One table of the figures a customer reads of a design, view by view, in
// the running main window on the sample data: every designed row of the
// sample quotation and one design of each product family with a design
// method. A design is made as a user makes it: a row of the product's code
// in a new quotation, "Show product data", the design method's page, its
// design dialog (a field typed, "Update results", OK) and "Update to
// project...". Then each view is read as a user reads it: the dialog's
// fields, the method page's text, the order row's design-data text, the
// engineer view's cells, the beam list's table and the technical document's
// text (the method's page built into it). Each figure of each view is held
// to the order row's value within the rounding both show, and the row's
// powers to their flows and temperatures, computed here on their own.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app_layout.h"
#include "app_settings.h"
#include "beamlist_columns.h"
#include "beamlist_table.h"
#include "docs_build.h"
#include "engview_cell.h"
#include "engview_columns.h"
#include "engview_shell.h"
#include "engview_view.h"
#include "listwnd/qlw.h"
#include "mlib_host.h"
#include "mlib_methods.h"
#include "modal_ui_harness.h"
#include "page_texts.h"
#include "method_page.h"
#include "ord_document.h"
#include "product_row.h"
#include "ord_file.h"
#include "ord_list.h"
#include "ord_row.h"
#include "gwarray.h"
#include "product/qpcp_record.h"
#include "psel_catalog.h"
#include "psel_commit.h"
#include "psel_panel.h"
#include "psel_product.h"
#include "psel_view_fixture.h"
#include "qum_damper_table.h"
#include "tav_test_support.h"

namespace {

// The main window's tabs: the product search, the order list and the
// engineer view.
constexpr int16_t kSearchTab = 1, kOrderListTab = 2, kEngineerTab = 3;
// The status bar's "Offline" box.
constexpr int kOfflineCommand = 521;
// The design dialogs' "Update results" button and status line.
constexpr int kUpdateResults = 203, kStatus = 168;
// The heat of water and of air, J/(kg K).
constexpr double kWaterHeat = 4187.0, kAirHeat = 1005.0;

std::string narrow(const std::wstring& w)
{
    std::string out;
    for (wchar_t c : w)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// Where a view shows a figure: the dialog's field, the method page's or
// the engineer view's label (the engineer view's by its column's long
// text), the beam list's column type; for one unit of the row ('E', 'U'
// where the view shows it only for a row of one unit), for all its units
// ('T') or as the row holds it (0), times the factor to the shown unit. Neither id nor label: the view does not show the figure.
struct Place {
    int id;
    const wchar_t* label;
    char scope;
    double factor;
};
constexpr Place kNowhere{0, nullptr, 0, 1.0};
constexpr Place at(int id, char scope = 0, double factor = 1.0)
{
    return {id, nullptr, scope, factor};
}
constexpr Place at(const wchar_t* label, char scope = 0, double factor = 1.0)
{
    return {0, label, scope, factor};
}

// A figure: the order row's design-data key that holds it, for one unit
// ('E') or for the row's units ('T'), and where each view shows it.
struct Figure {
    const char* what;
    const char* key;
    char scope;
    Place dialog, page, engineer, beamlist;
    // The keys instead for a row designed by its duct's pressure (its mode
    // BAS 3 or 8), or null.
    const char* byPressure = nullptr;
};

// The beams' dialog 201 and the beams' views. The row holds the airflow,
// the powers and the water flow of all its beams, the temperatures and the
// pressure drops of one; a two-chamber beam's airflow is that of its two
// chambers (BQ1 and BR1), shown "first+second".
Figure beamAirflow(const char* key)
{
    return {"airflow", key, 'T', at(151), at(L"Supply air flow:"), at(L"Total Primary Air Volume"), at(20)};
}
const Figure kBeamSupply{"supply air", "BT1", 'E', at(102), at(L"Supply air temperature:"),
                         at(L"Primary Air Temp, Cooling"), at(18)};
const Figure kBeamPowers[] = {
    {"air power", "BP1", 'T', at(156), at(L"Air power:"), at(L"Total Primary Air Capacity"), at(10)},
    {"water power", "BP2", 'T', at(157), at(L"Water power:"), at(L"Water cooling capacity"), at(11)},
    {"total power", "BP1+BP2", 'T', at(158), at(L"Total cooling power:"),
     at(L"Total Beam/s Cooling Capacity (Sensible)"), at(12)},
    {"water flow", "BQ2", 'T', at(105), at(L"Water flow:"), at(L"Total Water Mass Flow"), at(13)},
    {"inlet water", "BT2", 'E', at(103), at(L"Inlet water temperature:"), at(L"Chilled Water Temp"), at(19)},
    {"outlet water", "BT3", 'E', at(167), at(L"Outlet water temperature:"), at(L"Chilled Water Return Temp"),
     kNowhere},
    {"water temperature rise", "BT3-BT2", 'E', kNowhere, kNowhere, kNowhere, at(14)},
    {"water pressure drop", "BD3", 'E', at(166, 'E', 0.001), at(L"Water pressure drop:", 'E', 0.001),
     at(L"Chilled Water Pressure Drop", 'E', 0.001), kNowhere},
    {"sound", "BL1", 'E', at(165), at(L"Unit sound pressure level:", 'U'), at(L"Noise Level/NR per beam"), at(22)},
};
const Figure kBeamPressures[] = {
    {"total pressure drop", "BD2", 'E', at(178), at(L"Total pressure drop:"), at(L"Airside Press. Per beam"), at(6)},
    {"chamber pressure", "BD1", 'E', at(177), at(L"Chamber pressure drop:"), at(L"Chamber pressure, Cooling"),
     at(7)},
};
// The nozzle-chamber beam's dialog 207 shows its pressures in fields of its
// own.
const Figure kNozzlePressures[] = {
    {"total pressure drop", "BD2", 'E', at(189), at(L"Total pressure drop:"), at(L"Airside Press. Per beam"), at(6)},
    {"chamber pressure", "BD1", 'E', at(179), kNowhere, at(L"Chamber pressure, Cooling"), at(7)},
};

std::vector<Figure> beamFigures(const char* airflow, bool nozzle)
{
    std::vector<Figure> figures = {beamAirflow(airflow), kBeamSupply};
    figures.insert(figures.end(), std::begin(kBeamPowers), std::end(kBeamPowers));
    if (nozzle)
        figures.insert(figures.end(), std::begin(kNozzlePressures), std::end(kNozzlePressures));
    else
        figures.insert(figures.end(), std::begin(kBeamPressures), std::end(kBeamPressures));
    return figures;
}
const std::vector<Figure> kBeam = beamFigures("BQ1", false);
// The coil device's technical data give its coil no water pressure drop.
std::vector<Figure> coilDeviceFigures()
{
    std::vector<Figure> figures;
    for (const Figure& f : beamFigures("BQ1", false))
        if (std::strcmp(f.key, "BD3") != 0)
            figures.push_back(f);
    return figures;
}
const std::vector<Figure> kCoilDevice = coilDeviceFigures();
// A beam with an AQ opening: its page gives the total airflow and the
// nozzles' share ("Supply air flow" without a colon).
std::vector<Figure> aqBeamFigures()
{
    std::vector<Figure> figures = beamFigures("BQ1", false);
    figures.front().page = at(L"Supply air flow");
    return figures;
}
const std::vector<Figure> kAqBeam = aqBeamFigures();
const std::vector<Figure> kTwoChamberBeam = beamFigures("BQ1+BR1", false);
// A nozzle-chamber beam's normal airflow (BQ1) and boost airflow (BR1):
// the dialog shows the normal one at its Normal position and their total.
// The method page's Normal position divides its airflow between the
// nozzles and the boost path, "nozzles+boost path": the normal airflow, or,
// for a design by the duct's pressure, whose row keeps those two parts as
// BQ1 and BR1, their sum.
std::vector<Figure> nozzleBeamFigures()
{
    std::vector<Figure> figures = beamFigures("BQ1", true);
    figures.front().page = kNowhere;
    figures.insert(figures.begin() + 1, {{"Normal position's airflow", "BQ1", 'T', kNowhere, at(L"Supply air flow:"),
                                          kNowhere, kNowhere, "BQ1+BR1"},
                                         {"total airflow", "BQ1+BR1", 'T', at(153), kNowhere, kNowhere, kNowhere}});
    return figures;
}
const std::vector<Figure> kNozzleBeam = nozzleBeamFigures();
// A passive beam has no primary air: its water figures.
const std::vector<Figure> kPassiveBeam = {
    {"airflow", "BQ1", 'T', at(171), kNowhere, at(L"Total Primary Air Volume"), at(20)},
    kBeamPowers[1], kBeamPowers[3], kBeamPowers[4], kBeamPowers[5], kBeamPowers[6], kBeamPowers[7],
};

// The diffusers and grilles (dialog 206, the slot diffuser's 208): the
// airflow and power of all units, the total pressure drop of one.
const std::vector<Figure> kMixing = {
    {"airflow", "MQS", 'T', at(151), at(L"Supply air flow:"), kNowhere, kNowhere},
    {"supply air", "MTS", 'E', at(102), at(L"Supply air temperature:"), kNowhere, kNowhere},
    {"air power", "MP1", 'T', at(158), at(L"Total cooling power:"), kNowhere, kNowhere},
    {"total pressure drop", "MD1", 'E', at(164), at(L"Total pressure drop:"), kNowhere, kNowhere},
};
// The same units taking air out of the room.
const std::vector<Figure> kExhaust = {
    {"airflow", "MQS", 'T', at(151), at(L"Exhaust air flow:"), kNowhere, kNowhere},
    {"total pressure drop", "MD1", 'E', at(164), at(L"Total pressure drop:"), kNowhere, kNowhere},
};

// The displacement units (dialog 203).
const std::vector<Figure> kDisplacement = {
    {"airflow", "DQS", 'T', at(151), at(L"Supply air flow:"), kNowhere, kNowhere},
    {"supply air", "DTS", 'E', at(102), at(L"Supply air temperature:"), kNowhere, kNowhere},
};

// The airflow devices the beam dialog designs (dampers, the kitchen units):
// the airflow and supply air, and the pressure drop at the operating point
// the dampers' engineer view lists.
const std::vector<Figure> kAirflowDevice = {
    {"airflow", "DQS", 'T', at(151), at(L"Supply air flow:"), at(L"Max air flowrate", 'E'), kNowhere},
    {"supply air", "DTS", 'E', at(102), at(L"Supply air temperature:"), kNowhere, kNowhere},
    {"pressure drop", "ODP", 'E', at(156), at(L"Total pressure drop:"), at(L"Design pressure loss"), kNowhere},
};
const std::vector<Figure> kExhaustDevice = {
    {"airflow", "DQS", 'T', at(151), at(L"Exhaust air flow:"), kNowhere, kNowhere},
    {"pressure drop", "ODP", 'E', at(156), at(L"Total pressure drop:"), kNowhere, kNowhere},
};
// A damper row of the sample: its operating point alone.
const std::vector<Figure> kDamperPoint = {
    {"airflow", "OQV", 'E', kNowhere, kNowhere, at(L"Max air flowrate"), kNowhere},
    {"pressure drop", "ODP", 'E', kNowhere, kNowhere, at(L"Design pressure loss"), kNowhere},
};

// The panels (dialog 209; with air 210): their water and, with air, the
// airflow and pressure drop.
const std::vector<Figure> kPanel = {
    {"power", "PP1", 'T', at(158), at(L"Panel capacity:"), kNowhere, kNowhere},
    {"water flow", "PQ2", 'T', at(164), at(L"Water flow:"), kNowhere, kNowhere},
    {"inlet water", "PT2", 'E', at(103), at(L"Inlet water temperature:"), kNowhere, kNowhere},
    {"outlet water", "PT3", 'E', at(167), at(L"Outlet water temperature:"), kNowhere, kNowhere},
    {"water pressure drop", "PE3", 'E', at(166, 'E', 0.001), at(L"Water pressure drop:", 'E', 0.001), kNowhere,
     kNowhere},
};
const std::vector<Figure> kPanelWithAir = {
    {"airflow", "PQ1", 'T', at(101), at(L"Supply air flow:"), kNowhere, kNowhere},
    {"panel power", "PP1", 'T', at(157), at(L"Panel capacity:"), kNowhere, kNowhere},
    {"outlet water", "PT3", 'E', at(167), at(L"Outlet water temperature:"), kNowhere, kNowhere},
    {"water flow", "PQ2", 'T', kNowhere, at(L"Water flow:"), kNowhere, kNowhere},
    {"total pressure drop", "PD2", 'E', at(134), at(L"Total pressure drop:"), kNowhere, kNowhere},
};

// One design: the product and its design method; a radio button clicked
// first (or 0), a field typed (or 0); the engineer view's kind that lists it
// (-1 none) and whether the beam list does; the word no label of its method
// page begins with (an exhaust unit's page speaks of no supply air).
struct Case {
    const char* what;
    const char* product;
    int16_t method;
    int choose;
    int field;
    const wchar_t* typed;
    int engineer;
    bool beamlist;
    const std::vector<Figure>* figures;
    const wchar_t* otherSide = nullptr;
    // Further inputs, in order: an edit field typed, a combo box's item
    // chosen by its text.
    std::vector<std::pair<int, const wchar_t*>> more = {};
};

// Each family's first size, as a new row of its product gets it: the
// beams, the coil device and the panels, which the water side designs too,
// then the air devices (two lists, so each runs as an entry of its own).
const Case kWaterDesigns[] = {
    {"active beam", "JEN", 111, 0, 105, L"0.080", ENGVIEW_BEAMS, true, &kBeam},
    {"two-chamber beam", "QOK", 111, 120, 101, L"15", ENGVIEW_BEAMS, true, &kTwoChamberBeam},
    {"nozzle-chamber beam", "QIK", 118, 120, 101, L"30", ENGVIEW_BEAMS, true, &kNozzleBeam},
    // Its design as the dialog opens: by the duct's static pressure.
    {"nozzle-chamber beam by pressure", "QIK", 118, 0, 0, nullptr, ENGVIEW_BEAMS, true, &kNozzleBeam},
    {"passive beam", "NUW", 112, 0, 0, nullptr, ENGVIEW_BEAMS, true, &kPassiveBeam},
    {"coil device", "JOK", 189, 0, 101, L"90", ENGVIEW_BEAMS, true, &kCoilDevice},
    // The chamber pressure of an AQ beam given with its airflow: the AQ
    // opening follows.
    {"beam with AQ", "JEN/B-125-2400|FD=N,TC=C,AQ=Y", 111, 0, 101, L"40", ENGVIEW_BEAMS, true, &kAqBeam},
    {"beam with damper", "JEN/B-125-2400|FD=Y,TC=C,AQ=N", 111, 0, 101, L"40", ENGVIEW_BEAMS, true, &kBeam},
    // Two beams side by side: their induction sides face a wall and the
    // other beam.
    {"beams side by side", "JEN", 111, 0, 0, nullptr, ENGVIEW_BEAMS, true, &kBeam, nullptr,
     {{174, L"2"}, {401, L"MID"}, {402, L"MAX"}}},
    {"front plate beam", "QON", 111, 0, 0, nullptr, ENGVIEW_BEAMS, true, &kBeam, nullptr, {{401, L"Boost"}}},
    {"radiant panel", "ZOK", 119, 322, 105, L"0.050", -1, false, &kPanel},
    {"panel with air", "MUQ", 119, 120, 101, L"40", -1, false, &kPanelWithAir},
};
const Case kAirDesigns[] = {
    {"four-way diffuser", "MIJ", 131, 0, 101, L"60", -1, false, &kMixing},
    {"exhaust diffuser", "MIJ", 331, 0, 101, L"60", -1, false, &kExhaust, L"Supply"},
    {"round diffuser", "MIK", 131, 0, 101, L"80", -1, false, &kMixing},
    {"swirl diffuser", "MIZ", 134, 0, 0, nullptr, -1, false, &kMixing},
    {"slot diffuser", "ZOM", 132, 120, 101, L"50", -1, false, &kMixing},
    {"grille", "VEQ", 161, 0, 101, L"80", -1, false, &kMixing},
    {"exhaust grille", "VEQ", 361, 0, 101, L"80", -1, false, &kExhaust, L"Supply"},
    {"displacement unit", "DIX", 121, 0, 101, L"60", -1, false, &kDisplacement},
    {"damper", "QUM", 171, 0, 101, L"150", ENGVIEW_DAMPERS, false, &kAirflowDevice},
    {"iris damper", "QAL", 171, 0, 101, L"60", ENGVIEW_DAMPERS, false, &kAirflowDevice},
    {"double damper", "QEJ", 172, 0, 101, L"60", ENGVIEW_DAMPERS, false, &kAirflowDevice},
    {"kitchen supply unit", "QIW", 173, 0, 101, L"120", -1, false, &kAirflowDevice},
    {"kitchen hood", "MIW", 373, 0, 101, L"200", -1, false, &kExhaustDevice, L"Supply"},
    {"exhaust module", "JIQ", 174, 0, 101, L"100", -1, false, &kExhaustDevice, L"Supply"},
    {"supply module", "JIQ", 374, 0, 101, L"100", -1, false, &kAirflowDevice, L"Exhaust"},
};

// A design-data text's items.
std::map<std::string, std::string> designItems(const char* text)
{
    std::map<std::string, std::string> items;
    const std::string s = text ? text : "";
    for (size_t start = 0; start < s.size();) {
        size_t end = s.find('|', start);
        if (end == std::string::npos)
            end = s.size();
        const std::string item = s.substr(start, end - start);
        const size_t eq = item.find('=');
        if (eq != std::string::npos && !items.count(item.substr(0, eq)))
            items[item.substr(0, eq)] = item.substr(eq + 1);
        start = end + 1;
    }
    return items;
}

// Half a unit of the last decimal a number is written with.
template <typename Char>
double halfLastDecimal(const Char* begin, const Char* end)
{
    const Char* dot = std::find(begin, end, Char('.'));
    const int decimals = dot == end ? 0 : static_cast<int>(end - dot - 1);
    return 0.5 * std::pow(10.0, -decimals);
}

// A number as a view shows it: its value and the rounding it is shown
// with; "n x each" is their product and gives the value of each too, as
// does "total (n x each)".
struct Shown {
    bool ok = false;
    double value = 0.0, half = 0.0;
    int units = 0;
    double each = 0.0, eachHalf = 0.0;
    std::wstring text;
};

const wchar_t* readNumber(const wchar_t* text, double* value, double* half)
{
    while (*text == L' ')
        ++text;
    wchar_t* end = nullptr;
    *value = std::wcstod(text, &end);
    if (end == text)
        return nullptr;
    *half = halfLastDecimal(text, static_cast<const wchar_t*>(end));
    return end;
}

// "n x each" at text: the units and each, where it ends; null when it is
// no such form.
const wchar_t* readUnits(const wchar_t* text, Shown* n)
{
    while (*text == L' ')
        ++text;
    wchar_t* end = nullptr;
    const long units = std::wcstol(text, &end, 10);
    if (end == text || std::wcsncmp(end, L" x ", 3) != 0)
        return nullptr;
    const wchar_t* after = readNumber(end + 3, &n->each, &n->eachHalf);
    if (!after)
        return nullptr;
    n->units = static_cast<int>(units);
    return after;
}

Shown shownNumber(const std::wstring& text)
{
    Shown n;
    n.text = text;
    if (readUnits(text.c_str(), &n)) {
        n.value = n.units * n.each;
        n.half = n.units * n.eachHalf;
        n.ok = true;
        return n;
    }
    const wchar_t* rest = readNumber(text.c_str(), &n.value, &n.half);
    if (!rest)
        return n;
    n.ok = true;
    // "first+second": the two chambers' values together.
    for (const wchar_t* plus = std::wcschr(rest, L'+'); plus && (!std::wcschr(rest, L'(') || plus < std::wcschr(rest, L'('));
         plus = std::wcschr(rest, L'+')) {
        double more = 0.0, moreHalf = 0.0;
        rest = readNumber(plus + 1, &more, &moreHalf);
        if (!rest)
            return n;
        n.value += more;
        n.half += moreHalf;
    }
    if (const wchar_t* open = std::wcschr(rest, L'('))
        readUnits(open + 1, &n);
    return n;
}

using tavtest::PageText;
using tavtest::pageValue;

// Everything one design's views showed.
struct Views {
    std::string code;  // the row's product code
    std::map<std::string, std::string> row;
    int units = 1;
    std::map<int, std::wstring> dialog;
    std::wstring dialogStatus;
    std::vector<PageText> page;
    std::vector<std::wstring> document;  // the texts the document's method page drew
    std::map<std::wstring, std::wstring> engineer;
    std::vector<std::wstring> beamlist;  // the beam's first line's cells
    std::vector<int> beamlistTypes;      // the column type of each cell
    bool refused = false;                // the dialog kept itself open on OK
    bool middleRefused = false;          // the middle of the range it named refused
};

std::vector<std::wstring> splitTabs(const std::string& line)
{
    std::vector<std::wstring> cells;
    std::wstring cell;
    for (char c : line) {
        if (c == '\t') {
            cells.push_back(cell);
            cell.clear();
        } else {
            cell += static_cast<wchar_t>(static_cast<unsigned char>(c));
        }
    }
    cells.push_back(cell);
    return cells;
}

std::string describe(const Views& v)
{
    std::ostringstream out;
    out << "row:";
    for (const auto& item : v.row)
        out << " " << item.first << "=" << item.second;
    out << "\ndialog (" << narrow(v.dialogStatus) << "):";
    for (const auto& item : v.dialog)
        if (!item.second.empty())
            out << " " << item.first << "=\"" << narrow(item.second) << "\"";
    out << "\npage:";
    for (const PageText& t : v.page)
        out << " [" << narrow(t.text) << "]";
    out << "\ndocument:";
    for (const std::wstring& t : v.document)
        out << " [" << narrow(t) << "]";
    out << "\nengineer view:";
    for (const auto& cell : v.engineer)
        out << " " << narrow(cell.first) << "=\"" << narrow(cell.second) << "\"";
    out << "\nbeam list:";
    for (size_t i = 0; i < v.beamlist.size(); ++i)
        out << " " << (i < v.beamlistTypes.size() ? v.beamlistTypes[i] : -1) << "=\"" << narrow(v.beamlist[i])
            << "\"";
    return out.str();
}

// The value of a key, or of keys added and subtracted ("BP1+BP2"), in
// the row, with the rounding of their stored decimals; false when one is
// missing.
bool storedValue(const std::map<std::string, std::string>& row, const std::string& keys, double* value, double* half)
{
    *value = *half = 0.0;
    double sign = 1.0;
    for (size_t at = 0; at < keys.size();) {
        const size_t end = std::min(keys.find('+', at), keys.find('-', at));
        const auto found = row.find(keys.substr(at, end - at));
        if (found == row.end())
            return false;
        const char* text = found->second.c_str();
        *value += sign * std::strtod(text, nullptr);
        *half += halfLastDecimal(text, text + std::strlen(text));
        if (end == std::string::npos)
            break;
        sign = keys[end] == '+' ? 1.0 : -1.0;
        at = end + 1;
    }
    return true;
}

// The text a view shows at a place; "" where it shows nothing.
std::wstring textAt(const Views& v, int view, const Place& p)
{
    switch (view) {
    case 0: {
        const auto found = v.dialog.find(p.id);
        return found == v.dialog.end() ? L"" : found->second;
    }
    case 1: {
        // A value drawn in pieces (a unit label with a subscript) is read
        // whole: the pieces on the label's line after its value.
        std::wstring text = pageValue(v.page, p.label);
        const auto label = std::find_if(v.page.begin(), v.page.end(), [&](const PageText& t) { return t.text == p.label; });
        if (text.size() == 1 && label != v.page.end()) {
            const auto value = std::find_if(label, v.page.end(), [&](const PageText& t) { return t.text == text; });
            for (auto t = value + 1; t != v.page.end() && t->y == value->y && t->text.size() == 1; ++t)
                text += t->text;
        }
        return text;
    }
    case 2: {
        const auto found = v.engineer.find(p.label);
        return found == v.engineer.end() ? L"" : found->second;
    }
    default:
        for (size_t i = 0; i < v.beamlist.size() && i < v.beamlistTypes.size(); ++i)
            if (v.beamlistTypes[i] == p.id)
                return v.beamlist[i];
        return L"";
    }
}

const char* const kViewNames[] = {"the dialog", "the method page", "the engineer view", "the beam list"};

// Every figure of the case as each view that shows it shows it, against
// the order row's value.
void expectFiguresAgree(const Views& v, const std::vector<Figure>& figures, bool engineer, bool beamlist)
{
    const auto mode = v.row.find("BAS");
    const bool byPressure = mode != v.row.end() && (mode->second == "3" || mode->second == "8");
    for (const Figure& f : figures) {
        const char* key = byPressure && f.byPressure ? f.byPressure : f.key;
        double value = 0.0, storedHalf = 0.0;
        if (!storedValue(v.row, key, &value, &storedHalf)) {
            ADD_FAILURE() << f.what << ": the row holds no " << key;
            continue;
        }
        const Place places[] = {f.dialog, f.page, engineer ? f.engineer : kNowhere, beamlist ? f.beamlist : kNowhere};
        for (int view = 0; view < 4; ++view) {
            const Place& p = places[view];
            if ((!p.id && !p.label) || (p.scope == 'U' && v.units > 1))
                continue;
            const std::wstring text = textAt(v, view, p);
            SCOPED_TRACE(std::string(f.what) + " in " + kViewNames[view] + ": \"" + narrow(text) + "\"");
            // "< x": below the lowest level the view tells apart.
            if (text.rfind(L"< ", 0) == 0) {
                const Shown least = shownNumber(text.substr(2));
                EXPECT_TRUE(least.ok && value * p.factor <= least.value + storedHalf) << key << " = " << value;
                continue;
            }
            const Shown n = shownNumber(text);
            if (!n.ok) {
                ADD_FAILURE() << "no number shown";
                continue;
            }
            const char scope = p.scope == 'U' ? 'E' : p.scope ? p.scope : f.scope;
            double expected = value, rounding = storedHalf;
            if (f.scope == 'T' && scope == 'E') {
                expected /= v.units;
                rounding /= v.units;
            } else if (f.scope == 'E' && scope == 'T') {
                expected *= v.units;
                rounding *= v.units;
            }
            expected *= p.factor;
            rounding *= p.factor;
            // "total (n x each)" or "n x each": one unit's value is held too.
            const bool perUnit = scope == 'E' && n.units > 0;
            const double shown = perUnit ? n.each : n.value;
            const double half = perUnit ? n.eachHalf : n.half;
            EXPECT_NEAR(shown, expected, half + rounding + 1e-9)
                << key << " = " << value << " (" << v.units << " units)";
            if (n.units > 0) {
                EXPECT_EQ(n.units, v.units) << "the row's units";
            }

        }
    }
}

// The failures the running test has reported so far.
int failuresSoFar()
{
    return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

// An input of a dialog as a user gives it: an edit field's text typed, or
// the item of a combo box of that text chosen.
void enter(HWND dialog, int id, const wchar_t* text)
{
    HWND item = GetDlgItem(dialog, id);
    wchar_t kind[32] = L"";
    GetClassNameW(item, kind, 32);
    if (_wcsicmp(kind, L"ComboBox") != 0) {
        SetDlgItemTextW(dialog, id, text);
        return;
    }
    const LRESULT at = SendMessageW(item, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    ASSERT_GE(at, 0) << "no item \"" << narrow(text) << "\" in combo box " << id;
    SendMessageW(item, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(item));
}

// The row's powers against the physics they follow: a water power is its
// mass flow's heat at the water's temperature rise, an air power the
// supply air's mass flow's heat at its difference to the room; within what
// the stored rounding of the inputs allows. A panel's outlet given (bit 0
// of its flags clear) is the target of the mass flow's search, which stops
// within 0.05 K of it.
void expectPowersFollowFlows(const std::map<std::string, std::string>& row, const std::vector<Figure>& figures)
{
    const auto airflowFigure = std::find_if(figures.begin(), figures.end(),
                                            [](const Figure& f) { return std::strcmp(f.what, "airflow") == 0; });
    auto value = [&](const char* key, double* out) {
        const auto found = row.find(key);
        if (found == row.end())
            return false;
        *out = std::strtod(found->second.c_str(), nullptr);
        return true;
    };
    const struct {
        const char *power, *flow, *in, *out, *flags;
    } water[] = {{"BP2", "BQ2", "BT2", "BT3", nullptr}, {"PP1", "PQ2", "PT2", "PT3", "PCS"}};
    for (const auto& w : water) {
        double power, flow, in, out, flags = 1.0;
        if (!value(w.power, &power) || !value(w.flow, &flow) || !value(w.in, &in) || !value(w.out, &out))
            continue;
        const double rise = std::fabs(out - in);
        const double searched = w.flags && value(w.flags, &flags) && (std::lround(flags) & 1) == 0 ? 0.05 : 0.0;
        EXPECT_NEAR(power, flow * kWaterHeat * rise, kWaterHeat * (0.0005 * rise + flow * (0.01 + searched)) + 0.005)
            << w.power << " of " << flow << " kg/s warming " << rise << " K";
    }
    const struct {
        const char *power, *supply;
    } air[] = {{"BP1", "BT1"}, {"MP1", "MTS"}};
    for (const auto& a : air) {
        double power, flow, flowHalf, supply, room, humidity, altitude = 0.0;
        const bool shown = std::any_of(figures.begin(), figures.end(),
                                       [&](const Figure& f) { return std::strcmp(f.key, a.power) == 0; });
        if (!shown || airflowFigure == figures.end() || !storedValue(row, airflowFigure->key, &flow, &flowHalf) ||
            !value(a.power, &power) || !value(a.supply, &supply) || !value("RTS", &room) || !value("RRS", &humidity))
            continue;
        value("IAS", &altitude);
        const double difference = room - supply;
        const double expected = flow / 1000.0 * tavtest::moistAirDensity(altitude, supply, humidity) * kAirHeat * difference;
        EXPECT_NEAR(power, expected, std::fabs(expected) * (0.005 / flow + 0.01 / std::fabs(difference)) + 0.005)
            << a.power << " of " << flow << " l/s at " << difference << " K below the room";
    }
}

// A QUM damper row's pressure drop against its own table, computed here on
// its own from the size its code gives (width and height in mm), within
// the stored rounding and 0.5 %.
void expectDamperDropOnItsTable(const std::string& code, const std::map<std::string, std::string>& row)
{
    int width = 0, height = 0;
    if (std::sscanf(code.c_str(), "QUM-%d-%d", &width, &height) != 2 || !row.count("OQV") || !row.count("ODP") ||
        !row.count("OAD"))
        return;
    const double drop = tavtest::qumTableDrop(width, height, std::strtod(row.at("OQV").c_str(), nullptr),
                                              std::strtod(row.at("OAD").c_str(), nullptr));
    ASSERT_GT(drop, 0.0) << "an opening of the table: " << row.at("OAD");
    EXPECT_NEAR(std::strtod(row.at("ODP").c_str(), nullptr), drop, 0.005 + 0.005 * drop) << code;
}

class DesignFiguresTest : public SearchViewTest {
protected:
    void SetUp() override
    {
        SearchViewTest::SetUp();
        // The sample installation works from its local copies: the user's
        // "Offline", as the program starts on it, so no page asks the web
        // for its pictures.
        SendMessageW(wnd_, WM_COMMAND, kOfflineCommand, 0);
        ASSERT_EQ(app_settings().offlinemode, 1);
        SetEnvironmentVariableW(L"TAV_SHOWN_TEXTS", shownFile_.c_str());
    }
    void TearDown() override
    {
        SetEnvironmentVariableW(L"TAV_SHOWN_TEXTS", nullptr);
        showTab(kSearchTab);
        SearchViewTest::TearDown();
    }
    static ord_documenttype* doc() { return ord_document(); }
    void designAndCompare(const Case& c);

    // "Show product data" of row r of the current position in the order
    // list: the row in the product view.
    void showRow(int32_t r)
    {
        showTab(kOrderListTab);
        ASSERT_NE(ordlist_window(), nullptr);
        qlw_unselect_all(ordlist_window());
        qlw_set_select(ordlist_window(), r, 1);
        tavtest::ModalUiHarness harness;
        ordlist_pos_list_cb(ordlist_window(), ORDLIST_CMD_SHOW, 0, 0, nullptr);
        pumpUntil([] { return false; }, 10);
        ASSERT_TRUE(harness.seen().empty()) << narrow(harness.seen()[0].text);
        ASSERT_EQ(psel_config_state().editrowid, ord_pos_rows(&doc()->cur)[r].id);
    }
    // The product's method of the number on its page, opened as a user
    // opens it.
    void showMethods() { tavtest::showMethodsTab(wnd_); }
    int showMethod(int16_t number)
    {
        const int i = tavtest::showMethodPage(wnd_, number);
        if (i < 0)
            ADD_FAILURE() << "the product has no method " << number;
        return i;
    }
    // The design dialog of the page: the script's field typed, "Update
    // results", the fields read, OK (type false: read as it opens,
    // cancelled).
    void design(const Case* c, Views& v, bool mayRefuse = false)
    {
        tavtest::ModalUiHarness harness;
        int dialogs = 0;
        harness.setOnShow([&](HWND dialog) {
            if (dialogs++ > 0)
                return;
            if (!GetDlgItem(dialog, kStatus)) {
                // A message instead of the design dialog.
                for (HWND item = GetWindow(dialog, GW_CHILD); item; item = GetWindow(item, GW_HWNDNEXT)) {
                    wchar_t text[400] = L"";
                    if (GetDlgCtrlID(item) == 0xFFFF && GetWindowTextW(item, text, 400) > 0)
                        v.dialogStatus += text;
                }
                v.refused = true;
                if (!mayRefuse)
                    ADD_FAILURE() << "no design dialog: " << narrow(v.dialogStatus);
                return;
            }
            auto click = [&](int id) {
                SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
            };
            if (c) {
                if (c->choose) {
                    SendDlgItemMessageW(dialog, c->choose, BM_SETCHECK, BST_CHECKED, 0);
                    click(c->choose);
                }
                if (c->field && c->typed) {
                    SetDlgItemTextW(dialog, c->field, c->typed);
                } else if (c->field) {
                    // No text given: a quarter more than the field shows.
                    wchar_t shown[64] = L"";
                    GetDlgItemTextW(dialog, c->field, shown, 64);
                    const double value = std::wcstod(shown, nullptr);
                    if (value > 0.0)
                        SetDlgItemTextW(dialog, c->field, std::to_wstring(std::lround(value * 1.25)).c_str());
                }
                for (const auto& input : c->more)
                    enter(dialog, input.first, input.second);
                click(kUpdateResults);
            }
            auto readFields = [&] {
                for (HWND item = GetWindow(dialog, GW_CHILD); item; item = GetWindow(item, GW_HWNDNEXT)) {
                    wchar_t text[400] = L"";
                    GetWindowTextW(item, text, 400);
                    v.dialog[GetDlgCtrlID(item)] = text;
                }
                v.dialogStatus = v.dialog[kStatus];
            };
            readFields();
            click(c ? IDOK : IDCANCEL);
            // A value the dialog refuses with the range it takes, typed or
            // as it opened: the middle of that range typed instead into the
            // field the dialog puts the cursor in, once per field.
            std::vector<int> retyped;
            while (c && c->field && IsWindow(dialog) && IsWindowVisible(dialog)) {
                wchar_t said[400] = L"";
                GetDlgItemTextW(dialog, kStatus, said, 400);
                const std::wstring status = said;
                const size_t dots = status.find(L" ... ");
                const size_t colon = status.rfind(L':', dots);
                const int refused = GetDlgCtrlID(GetFocus());
                if (dots == std::wstring::npos || colon == std::wstring::npos || GetParent(GetFocus()) != dialog)
                    break;
                if (std::count(retyped.begin(), retyped.end(), refused) > 0) {
                    v.middleRefused = true;
                    break;
                }
                const double low = std::wcstod(status.c_str() + colon + 1, nullptr);
                const double high = std::wcstod(status.c_str() + dots + 5, nullptr);
                wchar_t middle[32];
                std::swprintf(middle, 32, L"%.4g", (low + high) / 2);
                SetDlgItemTextW(dialog, refused, middle);
                retyped.push_back(refused);
                click(kUpdateResults);
                readFields();
                click(IDOK);
            }
            if (IsWindow(dialog) && IsWindowVisible(dialog)) {
                wchar_t said[400] = L"";
                GetDlgItemTextW(dialog, kStatus, said, 400);
                v.dialogStatus = said;
                v.refused = true;
                if (!mayRefuse)
                    ADD_FAILURE() << "OK refused: " << narrow(v.dialogStatus);
                click(IDCANCEL);
            }
        });
        psel_design_data(wnd_);
        EXPECT_GE(dialogs, 1) << "the design dialog";
    }
    // The method of the product view's page drawn again for its block into
    // a metafile: the page's texts.
    std::vector<PageText> pageTexts(int method)
    {
        std::vector<PageText> texts;
        if (method < 0)
            return texts;
        auto block = std::make_unique<ombr_methoddatatype>(psel_config_state().block);
        HDC screen = GetDC(nullptr);
        HDC pictures[2] = {CreateCompatibleDC(screen), CreateCompatibleDC(screen)};
        HBITMAP bitmaps[2] = {CreateCompatibleBitmap(screen, 1500, 1700), CreateCompatibleBitmap(screen, 1500, 1700)};
        ReleaseDC(nullptr, screen);
        HGDIOBJ old[2];
        for (int i = 0; i < 2; ++i)
            old[i] = SelectObject(pictures[i], bitmaps[i]);
        HDC recording = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
        block->dc[0] = recording;
        block->dc[1] = pictures[0];
        block->dc[2] = pictures[1];
        block->parent = wnd_;
        block->interactive = 0;
        {
            tavtest::ModalUiHarness harness;
            mlib_call(&psel_product().methods.entries[method], block.get());
        }
        HENHMETAFILE emf = CloseEnhMetaFile(recording);
        texts = tavtest::pageTexts(emf);
        DeleteEnhMetaFile(emf);
        for (int i = 0; i < 2; ++i) {
            SelectObject(pictures[i], old[i]);
            DeleteObject(bitmaps[i]);
            DeleteDC(pictures[i]);
        }
        return texts;
    }
    // File > "Build document..." with the method's item ticked: the texts
    // its method page drew into the document.
    std::vector<std::wstring> documentTexts(int method)
    {
        std::vector<std::wstring> drawn;
        if (method < 0)
            return drawn;
        const std::wstring title = psel_product().methods.entries[method].title;
        DeleteFileW(shownFile_.c_str());
        {
            tavtest::ModalUiHarness harness({IDOK});
            int dialogs = 0;
            harness.setOnShow([&](HWND dialog) {
                if (dialogs++ > 0)
                    return;
                HWND list = GetDlgItem(dialog, 250);
                SendMessageW(list, LB_SETSEL, FALSE, -1);
                const LRESULT item =
                    SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(title.c_str()));
                EXPECT_GE(item, 0) << narrow(title) << " is no item of the document";
                SendMessageW(list, LB_SETSEL, TRUE, item);
            });
            docs_build_document(wnd_);
            std::string boxes;
            for (const tavtest::ModalSeen& box : harness.seen())
                boxes += " [" + narrow(box.caption) + ": " + narrow(box.text) + "]";
            EXPECT_EQ(dialogs, 1) << "the document's items and no box but it:" << boxes;
        }
        const std::string recorded = tavtest::readFileBytes(shownFile_);
        std::istringstream lines(recorded);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("drawn\t", 0) != 0)
                continue;
            const std::string text = line.substr(6);
            std::wstring wide(text.size() + 1, L'\0');
            const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0],
                                              static_cast<int>(wide.size()));
            wide.resize(static_cast<size_t>(std::max(n, 0)));
            drawn.push_back(wide);
        }
        return drawn;
    }
    // The engineer view of the kind over the current position: the cells of
    // each quotation row's main row by their columns' long texts (the first
    // column of a text where two have it), by the row's identity.
    std::map<int32_t, std::map<std::wstring, std::wstring>> engineerRows(int kind)
    {
        std::map<int32_t, std::map<std::wstring, std::wstring>> rows;
        engview_switch_kind(wnd_, kind);
        {
            tavtest::ModalUiHarness harness;
            showTab(kEngineerTab);
        }
        CEngView& view = engview();
        for (const auto& line : view.rows()) {
            if (line.subkind != 0 || rows.count(line.identity))
                continue;
            std::map<std::wstring, std::wstring>& cells = rows[line.identity];
            for (int right = 0; right < 2; ++right)
                for (int c = 0; c < engview_list_columns(&view.columns(), right); ++c) {
                    const engview_columntype* column = engview_list_column(&view.columns(), right, c);
                    cells.emplace(column->longtext,
                                  engview_cell(&view.columns(), kind, line, right, c, view.tolerance()).text);
                }
        }
        showTab(kSearchTab);
        return rows;
    }
    std::map<std::wstring, std::wstring> engineerCells(int kind, int32_t identity)
    {
        return engineerRows(kind)[identity];
    }
    // The beam list's table (all information): the cells of the first line
    // of the row's beam (its code and airflow) and their column types. The
    // ordinary beams come first, three lines each after the title and the
    // five header rows; the case beams follow under their own headers.
    static void beamlistCells(const ord_rowtype& row, Views& v)
    {
        std::vector<beamlist_beamtype> beams;
        beamlist_collect(doc(), beams);
        const beamlist_settingstype settings{BEAMLIST_ALL_INFORMATION, 0};
        const std::string text = beamlist_text(beams, settings);
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        const double airflow = std::strtod(v.row.count("BQ1") ? v.row.at("BQ1").c_str() : "0", nullptr);
        int ordinary = 0, found = -1;
        bool caseBeam = false;
        for (const beamlist_beamtype& b : beams) {
            if (found < 0 && std::strcmp(b.code, row.code[0]) == 0 &&
                std::fabs(b.block.beamrows[0].bq1 - airflow) < 0.01) {
                found = b.casebeam ? 0 : ordinary;
                caseBeam = b.casebeam != 0;
            }
            ordinary += b.casebeam ? 0 : 1;
        }
        if (found < 0) {
            ADD_FAILURE() << "the beam list lists no " << row.code[0] << ":\n" << text;
            return;
        }
        beamlist_settype set;
        beamlist_build_set(&set, BEAMLIST_ALL_INFORMATION, caseBeam ? 2 : 1, false, beamlist_two_value_room(beams),
                           2600);
        for (int g = 0; g < set.ngroups; ++g)
            for (int c = 0; c < set.groups[g].ncolumns; ++c)
                v.beamlistTypes.push_back(set.groups[g].columns[c].type);
        const size_t first = caseBeam ? 2 + (ordinary ? 5 + 3 * static_cast<size_t>(ordinary) : 0) + 5
                                      : 7 + 3 * static_cast<size_t>(found);
        if (first < lines.size())
            v.beamlist = splitTabs(lines[first]);
        else
            ADD_FAILURE() << "the beam list is too short:\n" << text;
    }
    // Every view of row r of the current position (without document: all
    // but the technical document's).
    void readViews(int32_t r, int16_t methodNumber, int engineer, bool beam, Views& v, bool document = true)
    {
        ord_rowtype row;
        ord_row_init(&row);
        ASSERT_EQ(ord_cur_get_row(doc(), r, &row), 0);
        v.code = row.code[0];
        v.row = designItems(row.partext);
        v.units = std::max(1, std::atoi(v.row.count("INT") ? v.row["INT"].c_str() : "1"));
        if (beam)
            beamlistCells(row, v);
        const int32_t identity = row.id;
        ord_row_release(&row);
        ASSERT_NO_FATAL_FAILURE(showRow(r));
        const int method = showMethod(methodNumber);
        v.page = pageTexts(method);
        if (document)
            v.document = documentTexts(method);
        if (engineer >= 0)
            v.engineer = engineerCells(engineer, identity);
    }

    tavtest::TempDir temp_;
    std::wstring shownFile_ = temp_.file(L"shown.txt");
};

// The dialog's sound is one unit's level and says so, as the method page
// does; the page's total level is the room's.
void expectSoundLabelledPerUnit(const Views& v)
{
    const auto level = v.dialog.find(165);
    if (level == v.dialog.end() || level->second == L"-")
        return;
    EXPECT_EQ(narrow(v.dialog.at(98)), "Unit sound pressure level:");
}

// Every labelled value of the method page is the technical document's:
// its label there is followed by the same text.
void expectDocumentShowsThePage(const Views& v)
{
    for (const PageText& t : v.page) {
        if (t.text.size() < 2 || t.text.back() != L':')
            continue;
        const std::wstring value = pageValue(v.page, t.text);
        if (value.size() < 2)
            continue;
        const auto label = std::find(v.document.begin(), v.document.end(), t.text);
        if (label == v.document.end() || label + 1 == v.document.end())
            ADD_FAILURE() << "the document has no \"" << narrow(t.text) << "\"";
        else
            EXPECT_EQ(narrow(label[1]), narrow(value)) << narrow(t.text);
    }
}

std::wstring lowered(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

// The induction adjustments are named alike in the dialog and on the
// method page: the same sides (left and right, or side and middle; none for
// a single adjustment) at the same positions.
void expectInductionNamedAlike(const Views& v)
{
    const auto dialog = [&](int id) {
        const auto found = v.dialog.find(id);
        return found == v.dialog.end() ? std::wstring() : lowered(found->second);
    };
    if (dialog(401).empty())
        return;
    std::wstring page = pageValue(v.page, L"Induct:");
    if (page.empty())
        page = pageValue(v.page, L"Position of the frontplate:");
    const std::wstring expected = dialog(402).empty()
                                      ? dialog(401)
                                      : dialog(115) + L"=" + dialog(401) + L", " + dialog(116) + L"=" + dialog(402);
    EXPECT_EQ(narrow(lowered(page)), narrow(expected)) << "the page's induction against the dialog's";
    // The engineer view and the beam list give the positions alone.
    const std::wstring positions = dialog(401) + (dialog(402).empty() ? L"" : L"/" + dialog(402));
    if (!v.engineer.empty()) {
        const auto side = [&](const wchar_t* label) {
            const auto found = v.engineer.find(label);
            return found == v.engineer.end() || found->second == L"-" ? std::wstring() : lowered(found->second);
        };
        const std::wstring right = side(L"QEZ Right");
        EXPECT_EQ(narrow(side(L"QEZ left") + (right.empty() ? L"" : L"/" + right)), narrow(positions))
            << "the engineer view's induction against the dialog's";
    }
    for (size_t i = 0; i < v.beamlist.size() && i < v.beamlistTypes.size(); ++i)
        if (v.beamlistTypes[i] == 9)
            EXPECT_EQ(narrow(lowered(v.beamlist[i])), narrow(positions)) << "the beam list's induction";
}

// The beam list's "Length Total/Effective": the unit's length, and an
// effective length no longer than it.
void expectBeamListLength(const Views& v)
{
    for (size_t i = 0; i < v.beamlist.size() && i < v.beamlistTypes.size(); ++i) {
        if (v.beamlistTypes[i] != 3)
            continue;
        const std::wstring& text = v.beamlist[i];
        SCOPED_TRACE("the beam list's length \"" + narrow(text) + "\"");
        const size_t slash = text.find(L'/');
        ASSERT_NE(slash, std::wstring::npos);
        const double total = std::wcstod(text.c_str(), nullptr);
        EXPECT_GT(total, 0.0);
        if (slash + 1 < text.size())
            EXPECT_LE(std::wcstod(text.c_str() + slash + 1, nullptr), total);
    }
}

// A new row of the case's product designed through its page's dialog,
// updated to the project, and every view's figures held to its design.
void DesignFiguresTest::designAndCompare(const Case& c)
{
    SCOPED_TRACE(std::string(c.what) + " " + c.product + " method " + std::to_string(c.method));
    ord_new(doc());
    // A case may name a code of its own, "code|extension": the product's
    // first configuration otherwise.
    ASSERT_EQ(tavtest::appendProductRow(doc(), c.product), 0);

    Views v;
    ASSERT_NO_FATAL_FAILURE(showRow(0));
    if (showMethod(c.method) < 0)
        return;
    design(&c, v);
    {
        tavtest::ModalUiHarness harness({IDOK});
        SendMessageW(GetDlgItem(wnd_, PSEL_UPDATE_ID), BM_CLICK, 0, 0);
        pumpUntil([] { return false; }, 10);
    }
    const std::map<int, std::wstring> dialog = v.dialog;
    const std::wstring status = v.dialogStatus;
    ASSERT_NO_FATAL_FAILURE(readViews(0, c.method, c.engineer, c.beamlist, v));
    v.dialog = dialog;
    v.dialogStatus = status;
    const int failures = failuresSoFar();
    expectFiguresAgree(v, *c.figures, c.engineer >= 0, c.beamlist);
    expectPowersFollowFlows(v.row, *c.figures);
    expectDamperDropOnItsTable(v.code, v.row);
    expectDocumentShowsThePage(v);
    expectInductionNamedAlike(v);
    expectBeamListLength(v);
    if (c.beamlist)
        expectSoundLabelledPerUnit(v);
    if (c.otherSide) {
        for (const PageText& t : v.page)
            EXPECT_NE(t.text.rfind(c.otherSide, 0), 0u) << "the page says \"" << narrow(t.text) << "\"";
    }
    if (failuresSoFar() > failures)
        std::printf("%s %s, what each view showed:\n%s\n", c.what, c.product, describe(v).c_str());
}

class WaterDeviceFiguresTest : public DesignFiguresTest {};
class AirDeviceFiguresTest : public DesignFiguresTest {};

TEST_F(WaterDeviceFiguresTest, EveryDesignShowsTheSameFiguresInEveryView)
{
    for (const Case& c : kWaterDesigns)
        designAndCompare(c);
}

TEST_F(AirDeviceFiguresTest, EveryDesignShowsTheSameFiguresInEveryView)
{
    for (const Case& c : kAirDesigns)
        designAndCompare(c);
}

TEST_F(DesignFiguresTest, EveryDesignedSampleRowShowsTheSameFiguresInEveryView)
{
    const std::wstring sample = tavtest::binPath() + L"\\data\\SAMPLE.TAV";
    {
        tavtest::ModalUiHarness harness;
        ASSERT_EQ(ord_read(wnd_, doc(), narrow(sample).c_str()), 0);
    }
    int designs = 0;
    for (int32_t p = 0; p < doc()->positions.count; ++p) {
        ASSERT_EQ(ord_pos_select(doc(), p), 0);
        for (int32_t r = 0; r < doc()->cur.rows.count; ++r) {
            const ord_rowtype& row = ord_pos_rows(&doc()->cur)[r];
            if (row.kind != ORD_ROW_PRODUCT)
                continue;
            const std::map<std::string, std::string> items = designItems(row.partext);
            const bool beam = std::strncmp(row.code[0], "JEN/", 4) == 0;
            if (!items.count("RLE") && !items.count("ODP"))
                continue;
            const std::string code = row.code[0];
            SCOPED_TRACE("P" + std::to_string(p + 1) + "." + std::to_string(r + 1) + " " + code);
            const bool damper = code.rfind("QUM", 0) == 0;
            const int16_t method = beam ? 111 : damper ? 171 : 131;
            Views v;
            ASSERT_NO_FATAL_FAILURE(
                readViews(r, method, beam ? ENGVIEW_BEAMS : damper ? ENGVIEW_DAMPERS : -1, beam, v));
            if (!damper) {
                ASSERT_NO_FATAL_FAILURE(showRow(r));
                showMethod(method);
                design(nullptr, v);
            }
            const std::vector<Figure>& figures = beam ? kBeam : damper ? kDamperPoint : kMixing;
            const int failures = failuresSoFar();
            expectFiguresAgree(v, figures, beam || damper, beam);
            expectPowersFollowFlows(v.row, figures);
            expectDamperDropOnItsTable(code, v.row);
            expectDocumentShowsThePage(v);
            if (failuresSoFar() > failures)
                std::printf("%s, what each view showed:\n%s\n", code.c_str(), describe(v).c_str());
            ++designs;
        }
    }
    EXPECT_EQ(designs, 5) << "the beam, the diffuser, the damper and the open office's two beams";
}


// The sweep over the whole catalogue, in one main window: every product of
// the catalogue's list added as it first comes and once more with other
// choices (the last value of its first drop-down that offers more than one,
// its first plenum or control in another size, another option and its first
// accessory), each row holding the code chosen; each design method of its
// page run once, in turns on the first row as the dialog opens and on the
// second with a value typed, updated to the project, its dialog's and
// page's figures held to the row's where the tables above give the
// family's; the beams' figures in the engineer view and the beam list then
// held to their rows, each view read once; then the quotation saved and
// opened again without a word, every row as it was.
class WholeCatalogueTest : public DesignFiguresTest {
protected:
    // What a row was made of, to hold the reopened file to.
    struct Made {
        std::string what;
        int32_t id = 0;
        std::string code[4];
        std::string sub;  // the linked plenum's or control's code, "" none
        std::string partext;
    };
    static std::string productsOfTheCatalogue();
    // Row r of the current position.
    static const ord_rowtype& row(int32_t r) { return ord_pos_rows(&doc()->cur)[r]; }
    static int32_t rows() { return doc()->cur.rows.count; }
    // The code of the row linked to row r as its plenum or control.
    static std::string subCode(const ord_rowtype& main)
    {
        for (int32_t r = 0; r < rows(); ++r)
            if (main.nsub > 0 && row(r).id == main.sub[0])
                return row(r).code[0];
        return "";
    }
    // The row "Add to project" made of the panel's configuration: its
    // index, -1 when none came. The row carries the configuration's code
    // and accessories, and its plenum or control row the sub-product's.
    int32_t add(const std::string& what)
    {
        const int32_t before = rows();
        const auto chosen = std::make_unique<ord_rowtype>(), chosenSub = std::make_unique<ord_rowtype>();
        psel_row_set_codes(chosen.get(), &psel_config_state().config);
        psel_row_set_codes(chosenSub.get(), &psel_config_state().sub);
        const std::string subId = psel_config_state().sub.product.productid;
        tavtest::ModalUiHarness harness({IDOK});
        SendMessageW(GetDlgItem(wnd_, PSEL_ADD_ID), BM_CLICK, 0, 0);
        pumpUntil([] { return false; }, 10);
        for (const tavtest::ModalSeen& box : harness.seen())
            ADD_FAILURE() << what << ": Add to project asked \"" << narrow(box.caption) << ": " << narrow(box.text)
                          << "\"";
        if (rows() == before) {
            ADD_FAILURE() << what << ": no row added";
            return -1;
        }
        int32_t added = before;
        for (int32_t r = before; r < rows(); ++r)
            if (row(r).parent == 0)
                added = r;
        for (int i = 0; i < 4; ++i)
            EXPECT_STREQ(row(added).code[i], chosen->code[i]) << what << ": code part " << i;
        if (!subId.empty()) {
            const std::string sub = subCode(row(added));
            EXPECT_EQ(sub.rfind(subId, 0), 0u) << what << ": the plenum or control row " << sub;
            for (int32_t r = before; r < rows(); ++r)
                if (row(added).nsub > 0 && row(r).id == row(added).sub[0])
                    for (int i = 1; i < 4; ++i)
                        EXPECT_STREQ(row(r).code[i], chosenSub->code[i]) << what << ": " << sub << " code part " << i;
        }
        return added;
    }
    // Other choices than the first: the last value of the first drop-down
    // with more than one, the first plenum or control the panel offers and
    // the first accessory its dialog offers. What was chosen, in words.
    std::string otherChoices();
    // Row r's method designed in its dialog, typed (or as it opens), then
    // "Update to project...": the dialog's fields and status into v, and
    // the method's index in the product's list (-1 when it was not shown).
    int designRow(int32_t r, int16_t method, const Case* typed, Views& v);
};

// In a dialog of drop-downs first..first+count-1: the last value of the
// first enabled one that offers more than one, and its change told; what
// was chosen, in words ("" none).
std::string chooseLastValue(HWND dialog, int first, int count, const char* what)
{
    for (int id = first; id < first + count; ++id) {
        HWND combo = GetDlgItem(dialog, id);
        if (!combo || !IsWindowVisible(combo) || !IsWindowEnabled(combo))
            continue;
        const LRESULT values = SendMessageW(combo, CB_GETCOUNT, 0, 0);
        if (values < 2 || SendMessageW(combo, CB_GETCURSEL, 0, 0) == values - 1)
            continue;
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(values - 1), 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
        return std::string(" ") + what + " " + std::to_string(id - first + 1) + " value " + std::to_string(values);
    }
    return "";
}

// In the accessories dialog: another option and the first accessory not
// chosen yet.
std::string chooseOptions(HWND dialog)
{
    std::string chosen = chooseLastValue(dialog, 201, 10, "option");
    HWND list = GetDlgItem(dialog, 250);
    const LRESULT count = list ? SendMessageW(list, LB_GETCOUNT, 0, 0) : 0;
    for (LRESULT i = 0; i < count; ++i)
        if (!SendMessageW(list, LB_GETSEL, static_cast<WPARAM>(i), 0)) {
            SendMessageW(list, LB_SETSEL, TRUE, i);
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(250, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
            return chosen + " accessory " + std::to_string(i + 1);
        }
    return chosen;
}

std::string WholeCatalogueTest::otherChoices()
{
    std::string chosen;
    {
        tavtest::ModalUiHarness harness({IDOK});
        chosen += chooseLastValue(wnd_, PSEL_PARAM_COMBO_ID, PSEL_PANEL_PARAMS, "drop-down");
    }
    // The first plenum or control offered, of another size, with other
    // options of its own.
    HWND subButton = GetDlgItem(wnd_, PSEL_SUBPRODUCT_ID);
    if (subButton && IsWindowEnabled(subButton)) {
        tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK});
        int dialogs = 0;
        harness.setOnShow([&](HWND dialog) {
            if (dialogs++ == 1) {
                chosen += chooseOptions(dialog);
                return;
            }
            if (dialogs > 1)
                return;
            HWND combo = GetDlgItem(dialog, 101);
            SendMessageW(combo, CB_SETCURSEL, 1, 0);
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(101, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
            chosen += chooseLastValue(dialog, 201, 4, "its drop-down");
            HWND options = GetDlgItem(dialog, 210);
            if (options && IsWindowEnabled(options))
                SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(210, BN_CLICKED), reinterpret_cast<LPARAM>(options));
        });
        SendMessageW(subButton, BM_CLICK, 0, 0);
        chosen += std::string(" sub-product ") + psel_config_state().sub.product.productid;
    }
    HWND accButton = GetDlgItem(wnd_, PSEL_ACCESSORIES_ID);
    if (accButton && IsWindowEnabled(accButton)) {
        tavtest::ModalUiHarness harness({IDOK});
        harness.setOnShow([&](HWND dialog) { chosen += chooseOptions(dialog); });
        SendMessageW(accButton, BM_CLICK, 0, 0);
    }
    pumpUntil([] { return false; }, 10);
    return chosen;
}

int WholeCatalogueTest::designRow(int32_t r, int16_t method, const Case* typed, Views& v)
{
    // The product view edits the row already after its first design.
    if (psel_config_state().editrowid != row(r).id)
        showRow(r);
    if (HasFatalFailure())
        return -1;
    const int shown = showMethod(method);
    if (shown < 0)
        return -1;
    // As it opens, an airflow device has no airflow yet: OK may be refused
    // with the range it needs; a method without data for the configuration
    // says so instead of opening its dialog.
    design(typed, v, true);
    if (v.refused)
        return shown;
    tavtest::ModalUiHarness harness({IDOK});
    SendMessageW(GetDlgItem(wnd_, PSEL_UPDATE_ID), BM_CLICK, 0, 0);
    pumpUntil([] { return false; }, 10);
    return shown;
}

// The ids of the catalogue's products, joined by " ".
std::string WholeCatalogueTest::productsOfTheCatalogue()
{
    std::string ids;
    const gwarray& list = psel_catalog().products;
    auto product = std::make_unique<qpcptype>();
    for (int32_t i = 0; i < list.count; ++i)
        if (gwarray_get(&list, i, product.get()) == 0)
            ids += std::string(ids.empty() ? "" : " ") + product->productid;
    return ids;
}

TEST_F(WholeCatalogueTest, EveryProductIsKeptAndShowsTheSameFiguresInEveryView)
{
    ord_new(doc());
    std::istringstream ids(productsOfTheCatalogue());
    std::vector<Made> made;
    int products = 0, designs = 0;
    // The beam rows designed by a cooling method the tables above name, by
    // their identity: their engineer view's and beam list's figures are read
    // once, over the whole quotation, at the end.
    std::map<int32_t, const std::vector<Figure>*> beamDesigns;
    for (std::string id; ids >> id;) {
        ++products;
        SCOPED_TRACE(id);
        show(id.c_str());
        if (HasFatalFailure())
            return;
        const int32_t first = add(id + " as it first comes");
        show(id.c_str());
        const std::string other = otherChoices();
        const int32_t second = add(id + other);
        std::printf("%s:%s\n", id.c_str(), other.c_str());
        if (first < 0 || second < 0)
            continue;
        showMethods();
        const mlib_methodlisttype methods = psel_product().methods;
        int designMethods = 0;
        for (int m = 0; m < methods.count; ++m)
            designMethods += std::wcsncmp(methods.entries[m].title, L"Design", 6) == 0;
        for (int m = 0; m < methods.count; ++m) {
            const int16_t method = methods.entries[m].number;
            if (std::wcsncmp(methods.entries[m].title, L"Design", 6) != 0)
                continue;
            // The family's figures and the value typed where the tables
            // above name the product and method (their first case).
            const Case* known = nullptr;
            for (const Case& c : kWaterDesigns)
                known = !known && c.method == method && id == c.product ? &c : known;
            for (const Case& c : kAirDesigns)
                known = !known && c.method == method && id == c.product ? &c : known;
            const Case opened{"as the dialog opens", "", method, 0, 0, nullptr, -1, false, nullptr};
            const Case typed{"typed", "", method, known ? known->choose : 0, known ? known->field : 101,
                             known ? known->typed : nullptr, -1, false, nullptr};
            // A product's only design method gets both rounds.
            const int rounds = designMethods == 1 ? 2 : 1;
            for (int round = 0; round < rounds; ++round) {
                // One design per method: the passes take turns over the
                // catalogue's design methods, the first configuration as the
                // dialog opens, then the other choices with a value typed.
                const bool opens = rounds == 2 ? round == 0 : designs++ % 2 == 0;
                const int32_t r = opens ? first : second;
                const Case& c = opens ? opened : typed;
                const std::string what = id + " method " + std::to_string(method) + " " + c.what;
                SCOPED_TRACE(what);
                Views v;
                const int shown = designRow(r, method, &c, v);
                if (HasFatalFailure())
                    return;
                if (v.refused) {
                    // Refused, with the reason: the range a value needs, the
                    // method's message, or why its calculation fails on the
                    // product's data.
                    const std::wstring& said = v.dialogStatus;
                    EXPECT_TRUE(said.find(L" ... ") != std::wstring::npos ||
                                (!v.dialog.count(kStatus) && !said.empty()) ||
                                (said.find(L"cannot be calculated (") != std::wstring::npos && said.back() == L')'))
                        << "refused without saying why: \"" << narrow(said) << "\"\n"
                        << describe(v);
                    EXPECT_FALSE(v.middleRefused) << "the middle of its own range refused: \"" << narrow(said) << "\"";
                    continue;
                }
                v.code = row(r).code[0];
                v.row = designItems(row(r).partext);
                v.units = std::max(1, std::atoi(v.row.count("INT") ? v.row["INT"].c_str() : "1"));
                // The page as the product view shows it after the update;
                // the other views are held family by family above.
                v.page = pageTexts(shown);
                EXPECT_FALSE(v.row.empty()) << "the row holds no design";
                const int failures = failuresSoFar();
                if (known) {
                    expectFiguresAgree(v, *known->figures, false, false);
                    expectPowersFollowFlows(v.row, *known->figures);
                    if (known->engineer == ENGVIEW_BEAMS && known->beamlist)
                        beamDesigns[row(r).id] = known->figures;
                }
                if (failuresSoFar() > failures)
                    std::printf("%s, what each view showed:\n%s\n", what.c_str(), describe(v).c_str());
            }
        }
        for (int32_t r : {first, second}) {
            Made m;
            m.what = id + (r == first ? " as it first comes" : other);
            m.id = row(r).id;
            for (int i = 0; i < 4; ++i)
                m.code[i] = row(r).code[i];
            m.sub = subCode(row(r));
            m.partext = row(r).partext ? row(r).partext : "";
            made.push_back(m);
        }
    }
    EXPECT_GE(products, 30);

    // The engineer view and the beam list, each read once: every beam row's
    // design there as its row holds it.
    EXPECT_FALSE(beamDesigns.empty()) << "no beam row designed by a method the tables above name";
    const auto engineer = engineerRows(ENGVIEW_BEAMS);
    for (const auto& designed : beamDesigns) {
        for (int32_t r = 0; r < rows(); ++r) {
            if (row(r).id != designed.first)
                continue;
            SCOPED_TRACE(std::string(row(r).code[0]) + " in the engineer view and the beam list");
            Views v;
            v.code = row(r).code[0];
            v.row = designItems(row(r).partext);
            v.units = std::max(1, std::atoi(v.row.count("INT") ? v.row["INT"].c_str() : "1"));
            const auto cells = engineer.find(designed.first);
            if (cells != engineer.end())
                v.engineer = cells->second;
            beamlistCells(row(r), v);
            std::vector<Figure> figures = *designed.second;
            for (Figure& f : figures)
                f.dialog = f.page = kNowhere;
            const int failures = failuresSoFar();
            expectFiguresAgree(v, figures, true, true);
            expectBeamListLength(v);
            if (failuresSoFar() > failures)
                std::printf("%s, what each view showed:\n%s\n", v.code.c_str(), describe(v).c_str());
        }
    }

    // Opening the engineer view checks every row again and stores what its
    // check works out: a design it stores must keep the dialog's figures, up
    // to the last digits of the searches' own tolerances.
    for (Made& m : made) {
        for (int32_t r = 0; r < rows(); ++r) {
            if (row(r).id != m.id)
                continue;
            SCOPED_TRACE(m.what + ", checked by the engineer view");
            const std::string checked = row(r).partext ? row(r).partext : "";
            const auto before = designItems(m.partext.c_str());
            const auto after = designItems(checked.c_str());
            for (const auto& item : before) {
                const auto kept = after.find(item.first);
                if (kept == after.end())
                    continue;
                char* end = nullptr;
                const double was = std::strtod(item.second.c_str(), &end);
                if (end == item.second.c_str() || *end)
                    continue;
                const double now = std::strtod(kept->second.c_str(), nullptr);
                EXPECT_LE(std::fabs(now - was), 0.05 + 0.002 * std::fabs(was))
                    << item.first << " was " << item.second << " in the dialog's design, " << kept->second
                    << " after the engineer view's check";
            }
            m.partext = checked;
        }
    }

    // Saved and opened again: no word, and every row as it was made.
    const std::string path = narrow(temp_.file(L"sweep.tav"));
    {
        tavtest::ModalUiHarness harness({IDOK});
        ASSERT_EQ(ord_save(wnd_, doc(), path.c_str()), 0);
    }
    ord_new(doc());
    {
        tavtest::ModalUiHarness harness({IDOK});
        ASSERT_EQ(ord_read(wnd_, doc(), path.c_str()), 0);
        for (const tavtest::ModalSeen& box : harness.seen())
            ADD_FAILURE() << "the saved quotation reopens with \"" << narrow(box.caption) << ": " << narrow(box.text)
                          << "\"";
    }
    for (const Made& m : made) {
        SCOPED_TRACE(m.what);
        int32_t found = -1;
        for (int32_t r = 0; r < rows(); ++r)
            if (row(r).id == m.id)
                found = r;
        if (found < 0) {
            ADD_FAILURE() << "the row is gone";
            continue;
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(row(found).code[i], m.code[i]) << "code part " << i;
        EXPECT_EQ(subCode(row(found)), m.sub) << "the plenum or control";
        EXPECT_EQ(row(found).partext ? row(found).partext : "", m.partext) << "the design";
    }
}
} // namespace
