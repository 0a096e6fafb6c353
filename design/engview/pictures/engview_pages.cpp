// The data pages of the engineering view.
#include "engview/pictures/engview_pages.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "air/air_moist.h"
#include "air/disp_strat.h"
#include "beams/beam_flow_limits.h"
#include "beams/nozzle_table.h"
#include "beams/qpbe_airflow.h"
#include "beams/qpbe_code.h"
#include "capacity/beam_capacity.h"
#include "capacity/dsg_capservice.h"
#include "coil/coil_panel.h"
#include "dialogs/dsg_layout.h"
#include "engview/pictures/engview_boost_values.h"
#include "engview/pictures/engview_jet_tables.h"
#include "engview/pictures/engview_results.h"
#include "engview/pictures/engview_text.h"
#include "engview/pictures/engview_values.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "fonts/qa_label.h"
#include "fonts/qafont.h"
#include "jets/jet_room.h"
#include "language/qlg_texts.h"
#include "params/dsg_codes.h"
#include "readers/dsg_tdcache.h"
#include "support/dsg_support.h"
#include "units/qa_units.h"

namespace engview_pages_detail {

constexpr float kPerAreaFrom = 4.99f;
constexpr int16_t kUnitSystemUs = 4;
// Beams and category 40 give NR/NC in US units; the air devices' pages
// always give the unit level.
constexpr bool kNrNcInUs = true;
constexpr bool kUnitLevelOnly = false;
// Coil states of a beam's parameters.
constexpr uint8_t kNoCoil = 0;
constexpr uint8_t kElectricCoil = 3;
// The operating case in which an electric element heats a beam.
constexpr int16_t kHeatingCase = 1;

std::string lang(int32_t id, const char* def)
{
    char text[256];
    qlg_copy_def(text, id, sizeof text, def);
    return text;
}

std::string unitText(int property, float value)
{
    char text[ENGVIEW_NUMBER_TEXT_SIZE];
    unit_set_sz(text, property, value, 1);
    return text;
}

// The pressure drop of a part, "-" when it has none.
std::string pressureText(float value)
{
    return value > 0.0001f ? unitText(ENGVIEW_UNIT_PRESSURE, value) : "-";
}

// A plain number (an opening, a setting, a share) with its decimals.
std::string fixedText(double value, int decimals)
{
    char text[ENGVIEW_NUMBER_TEXT_SIZE];
    engview_fixed_text(text, sizeof text, value, decimals);
    return text;
}

// "n x" of a total with the per-device value in brackets.
std::string perDevice(int property, float total, float each, int16_t n)
{
    std::string text = unitText(property, total);
    if (n > 1) {
        char head[32];
        std::snprintf(head, sizeof head, "  (%hd x ", n);
        text += head + unitText(property, each) + ")";
    }
    return text;
}

bool perArea()
{
    return engview_values.area >= kPerAreaFrom;
}

// Writes the rows of the two columns and the frame around them.
class Page {
public:
    explicit Page(HDC dc) : dc_(dc), m_(engview_values.m) {}

    void left(const std::string& label, const std::string& value)
    {
        cell(leftRow_++, m_.left_label_x, m_.left_value_x, m_.split_x, label, value);
    }
    void right(const std::string& label, const std::string& value)
    {
        cell(rightRow_++, m_.right_label_x, m_.right_value_x, m_.table_right, label, value);
    }
    // A red note taking a row of its own from the label x: from the value
    // x a note as long as a label and its value runs into the column's edge.
    void rightNote(const std::string& text) { note(rightRow_++, m_.right_label_x, text); }
    void leftNote(const std::string& text) { note(leftRow_++, m_.left_label_x, text); }
    int leftRow() const { return leftRow_; }
    int rightRow() const { return rightRow_; }
    void rightFrom(int row) { rightRow_ = row; }
    int y(int row) const { return m_.table_y + row * m_.row_height; }
    int lastRow() const { return leftRow_ > rightRow_ ? leftRow_ : rightRow_; }

    // Heading on row 0, the position (boost mode) on row 1, the case and
    // the product description on row 2.
    void heading(const std::string& title) const
    {
        if (!dc_)
            return;
        engview_fit_font("JET_TBH", title.c_str(), static_cast<int>(0.75 * m_.table_width));
        engview_label(dc_, m_.split_x, y(0) + m_.text_offset, title.c_str(), "JET_TBH", TA_CENTER | TA_TOP, 0);
        if (dsg_st.zunt_series) {
            static const int32_t ids[3] = {20521, 20522, 20523};
            static const char* const defs[3] = {"Min", "Normal", "Boost"};
            const int p = engview_values.position >= 0 && engview_values.position <= 2 ? engview_values.position : 1;
            engview_label(dc_, m_.left_label_x, y(0) + m_.text_offset, lang(ids[p], defs[p]).c_str(), "JET_TBT_B",
                          TA_LEFT | TA_TOP, 0);
        }
        const std::string caseText = engview_values.exhaust != 0 ? lang(20072, "Exhaust")
                                     : dsg_st.opcase == 0 ? lang(20518, "Cooling")
                                     : dsg_st.opcase == 2 ? lang(20519, "Heating changeover")
                                                          : lang(20520, "Heating");
        engview_label(dc_, m_.left_label_x, y(1) + m_.text_offset, caseText.c_str(), "JET_TBT_B", TA_LEFT | TA_TOP, 0);
        char description[256] = "";
        if (dsg_attr1504_text(dsg_st.dbh, dsg_st.tdclass, dsg_st.code, dsg_st.params, description,
                              sizeof description) == 0)
            dsg_unit_kind_text(dsg_st.tdclass, description, sizeof description);
        if (description[0])
            engview_label(dc_, 1425, y(1) + m_.text_offset, description, "JET_VER", TA_RIGHT | TA_TOP, 0);
    }

    // The frame of rows rows: the outline, the heading line under the
    // first two rows, row lines, and the column divider down to the end of
    // the two columns.
    void frame(int rows, int columnsTo) const
    {
        if (!dc_)
            return;
        qa_drawtable(dc_, short(m_.table_x), short(m_.table_y), short(m_.table_width), short(rows * m_.row_height), 1,
                     1, "JET_TB2", "JET_TB2");
        qa_drawline(dc_, short(m_.table_x), short(y(2)), short(m_.table_right), short(y(2)), "JET_TB2");
        for (int r = 3; r < columnsTo; ++r)
            qa_drawline(dc_, short(m_.table_x), short(y(r)), short(m_.table_right), short(y(r)), "JET_TB1");
        qa_drawline(dc_, short(m_.split_x), short(y(2)), short(m_.split_x), short(y(columnsTo)), "JET_TB1");
        qa_drawline(dc_, short(m_.table_x), short(y(columnsTo)), short(m_.table_right), short(y(columnsTo)), "JET_TB2");
    }

    // "vlim = v" right-aligned at x 1425, on a row or at a text's y.
    void terminalVelocity(int row) const { terminalVelocityAt(y(row) + m_.text_offset); }
    void terminalVelocityAt(int textY) const
    {
        if (!dc_)
            return;
        char v[ENGVIEW_NUMBER_TEXT_SIZE];
        engview_number_text(v, engview_values.terminal_velocity, unit_get_ndes(ENGVIEW_UNIT_VELOCITY),
                            ENGVIEW_UNIT_VELOCITY, 1);
        const std::string text = lang(20488, "vlim =") + " " + v;
        engview_label(dc_, 1425, textY, text.c_str(), "JET_TBT", TA_RIGHT | TA_TOP, 0);
    }

    HDC dc() const { return dc_; }
    const engview_metricstype& metrics() const { return m_; }

private:
    void note(int row, int x, const std::string& text) const
    {
        if (dc_)
            engview_label(dc_, x, y(row) + m_.text_offset, text.c_str(), "JET_TBT", TA_LEFT | TA_TOP, RGB(255, 0, 0));
    }
    // A value without a label that is wider than the value column (a long
    // unit or language text) starts at the label's x instead, so that it
    // ends within its column.
    void cell(int row, int labelX, int valueX, int columnEnd, const std::string& label, const std::string& value)
    {
        if (!dc_)
            return;
        const int ty = y(row) + m_.text_offset;
        engview_label(dc_, labelX, ty, label.c_str(), "JET_TBT", TA_LEFT | TA_TOP, 0);
        const int room = columnEnd - valueX - m_.text_offset;
        const bool wide = label.empty() && qa_label_width(value.c_str(), "JET_TBT", "JET_VER") > room;
        engview_label(dc_, wide ? labelX : valueX, ty, value.c_str(), "JET_TBT", TA_LEFT | TA_TOP, 0);
    }

    HDC dc_;
    engview_metricstype m_;
    int leftRow_ = 2, rightRow_ = 2;
};

// The site's altitude above sea level has a row of its own.
bool altitudeShown(const ombr_methoddatatype* block)
{
    const float altitude = block->layout.ias;
    return altitude > 0.05f;
}

// The room rows of every page.
void roomRows(Page& page, const ombr_methoddatatype* block, bool ceiling, const char* ceilingLabelSpace)
{
    const engview_valuestype& v = engview_values;
    page.left(lang(20452, "Room:") + " " + v.room_text, "");
    page.left(lang(20454, "Room size:"), v.size_text);
    page.left(lang(20455, "Occupied zone:"), v.zone_text);
    const dsg_roomdatatype& r = block->room;
    const float rise = dsg_st.opcase == 0 ? r.rds : r.rdw;
    std::string air = unitText(ENGVIEW_UNIT_TEMPERATURE, v.room_temp);
    if (ceiling && std::fabs(rise) > 0.05f)
        air += " / " + lang(20457, "ceil. =") + ceilingLabelSpace + " " +
               unitText(ENGVIEW_UNIT_TEMPERATURE, v.room_temp + rise);
    page.left(lang(20456, "Room air:"), air + " / " + fixedText(v.humidity, 0) + " %");
    page.left(dsg_st.opcase == 0 ? lang(20458, "Heat gain:") : lang(20460, "Heat loss:"),
              v.heat_load < 0.5f ? "-" : unitText(ENGVIEW_UNIT_POWER, v.heat_load));
    if (altitudeShown(block))
        page.left(lang(20515, "Altitude from sea level:"), unitText(ENGVIEW_UNIT_LENGTH, block->layout.ias));
}

void installationRow(Page& page, const ombr_methoddatatype* block)
{
    const float height = block->layout.iih;
    page.left(lang(20512, "Installation height:"), height > 0.0f ? unitText(ENGVIEW_UNIT_LENGTH, height) : "-");
}

std::string levelText(float level)
{
    char text[ENGVIEW_NUMBER_TEXT_SIZE];
    engview_unit_level_text(level, text);
    return text;
}

std::string roomLevelText()
{
    char text[ENGVIEW_NUMBER_TEXT_SIZE];
    engview_room_level_text(text);
    return text;
}

// The capacity result's group of the page: the normal airflow case, in
// boost mode that of the page's position (the groups are the positions).
int capacityGroup()
{
    if (!dsg_st.zunt_series)
        return 1;
    const int p = engview_values.position;
    return p >= 0 && p <= 2 ? p : 1;
}

// Whether the page has a capacity to show: not on the Min page of a series
// beam designed without a minimum airflow, where the calculation leaves the
// position's group empty and the page's air values are not available.
bool capacityShown(const dsg_valuestype* values)
{
    return !dsg_st.zunt_series || engview_position_has_point(values, capacityGroup()) != 0;
}

// NR/NC (US units, where the page offers them) or the unit level; only one
// device has a row of them.
void unitLevelRow(Page& page, bool nrnc)
{
    const engview_valuestype& v = engview_values;
    if (v.devices > 1)
        return;
    if (nrnc && unit_get_system() == kUnitSystemUs) {
        std::string value = v.nr > 0.0001f ? std::to_string(int(std::lround(v.nr))) + "/" : "-/";
        value += v.nc > 0.0001f ? std::to_string(int(std::lround(v.nc))) : "-";
        page.right(lang(20471, "NR/NC:"), value);
    } else {
        page.right(lang(20470, "Unit sound pressure level:"), levelText(v.unit_level));
    }
}

// The capacity heats a product with an electric heating element by that
// element alone in the heating case: it computes no water side.
bool heatedByElement()
{
    return dsg_st.opcase == kHeatingCase && hbn_get_beam_coil_state(dsg_st.params) == kElectricCoil;
}

// Water rows of beams and category 40 from the capacity result. In the
// heating case a product with an electric heating element has no water
// results; on the beam page the element's power takes the place of the
// inlet water, the category-40 page has no element row and no inlet water
// to show. In any other case (changeover included) such a product's water
// side is computed and shown. A product without a coil has no water: its
// inlet water and water results are "-". Without a capacity to show, the
// rows keep the design's inlet water as the air rows keep its supply air,
// and the results are "-".
void waterRows(Page& page, const dsg_capacitytype& cap, const dsg_valuestype* values, float length_m, bool shown)
{
    const int16_t n = engview_values.devices;
    const uint8_t coil = hbn_get_beam_coil_state(dsg_st.params);
    const bool element = heatedByElement();
    const bool elementRow = element && dsg_st.category != 40;
    const bool waterShown = shown && !element && coil != kNoCoil;
    const auto result = [waterShown](const std::string& text) { return waterShown ? text : std::string("-"); };
    // The element's power stays cleared when its data hold no row for the
    // beam's length: that power is not available.
    if (elementRow)
        page.left(lang(20544, "Electrical power:"),
                  shown && cap.heating_element > 0.0f
                      ? perDevice(ENGVIEW_UNIT_POWER, n * cap.heating_element, cap.heating_element, n)
                      : "-");
    else
        page.left(lang(20478, "Inlet water temperature:"),
                  coil != kNoCoil && !element ? unitText(ENGVIEW_UNIT_TEMPERATURE, values->inlet) : "-");
    page.left(lang(20480, "Outlet water temperature:"),
              result(unitText(ENGVIEW_UNIT_TEMPERATURE, cap.t_water_out[capacityGroup()])));
    page.left(lang(20482, "Water flow:"),
              result(perDevice(ENGVIEW_UNIT_WATER_FLOW, n * cap.massflow, cap.massflow, n)));
    const float water = cap.group[capacityGroup()].water;
    page.left(lang(20481, "Water power:"), result(perDevice(ENGVIEW_UNIT_POWER, n * water, water, n)));
    page.left("", length_m > 0.0f ? result(unitText(ENGVIEW_UNIT_POWER_LENGTH, n * water / (n * length_m))) : "-");
    page.left(lang(20483, "Water pressure drop:"), result(unitText(ENGVIEW_UNIT_WATER_PRESSURE, cap.dp / 1000.0f)));
}

// The side names of the induction row and the adjustment names, by the
// pattern the devices are laid out in.
std::string sideText(const ombr_methoddatatype* block, const dsg_valuestype* values)
{
    const dsg_layouttype& l = block->layout;
    const bool pair = (l.iln == 601 && l.inc < 2) || (l.iln == 602 && l.inr <= 1);
    const std::string a = pair ? lang(20492, "left") : lang(20494, "side");
    const std::string b = pair ? lang(20493, "right") : lang(20495, "middle");
    char na[32], nb[32];
    engview_adjust_name(values->qez1, na, sizeof na);
    engview_adjust_name(values->qez2, nb, sizeof nb);
    if (values->qez_sides < 1)
        return "-";
    // One adjustment for the whole device (a front plate, a coil device's
    // induction) has no sides: its position alone, as the design dialog
    // shows it.
    if (values->qez_sides == 1)
        return na;
    return a + "=" + na + ", " + b + "=" + nb;
}

int16_t mainDevices(const loc_roomtype* room)
{
    return room->main_count;
}

std::string supplyAirflow(float per, float second, int16_t n)
{
    if (per * n < 0.01f)
        return "-";
    std::string text;
    if (n > 1) {
        char head[32];
        std::snprintf(head, sizeof head, " %hd x ", n);
        text = head;
    }
    if (second > 0.5f) {
        const std::string pair = unitText(ENGVIEW_UNIT_AIRFLOW, per) + "+" + unitText(ENGVIEW_UNIT_AIRFLOW, second);
        text += n < 2 ? pair : "(" + pair + ")";
    } else {
        text += unitText(ENGVIEW_UNIT_AIRFLOW, per);
    }
    return text;
}

void totalPowerRow(Page& page, float total)
{
    page.right(dsg_st.opcase == 0 ? lang(20472, "Total cooling power:") : lang(20474, "Total heating power:"),
               total > 0.1f ? unitText(ENGVIEW_UNIT_POWER, total) : "-");
}

// The total power with its power per length (and per area) on the next row.
void totalPowerRows(Page& page, float total, float per_length_m, int16_t n)
{
    totalPowerRow(page, total);
    std::string next = per_length_m > 0.0f && total > 0.1f
                           ? unitText(ENGVIEW_UNIT_POWER_LENGTH, total / (n * per_length_m))
                           : "-";
    if (perArea() && total > 0.1f)
        next += ", " + unitText(ENGVIEW_UNIT_POWER_AREA, total / engview_values.area);
    page.right("", next);
}

std::wstring wideLang(int32_t id, const char* def)
{
    wchar_t text[512];
    qlg_copy_wsz_def(text, id, 512, def);
    return text;
}

// The notes under the jet table of a beam or diffuser page, from the row
// the table ends on: the beam's heat-source note in cooling, the warning of
// the user limits in force and, when asked, "vlim = v". Returns the rows
// they take, so that the frame holds them.
int notesBelowTable(const Page& page, int row, bool heatNote, const dsg_userlimitstype* limits, bool velocity)
{
    const engview_metricstype& m = page.metrics();
    const int half = m.row_height / 2;
    const int top = page.y(row);
    int y = top + m.text_offset;
    if (heatNote) {
        const std::wstring note =
            wideLang(20508, "Heat sources and their location may influence to the velocity and direction of the jet.");
        y += engview_wrap_text(page.dc(), m.left_label_x, y, half, note.c_str(), ENGVIEW_WRAP_WIDTH) * half;
    }
    y = engview_user_limit_warning(limits, m.left_label_x, y);
    if (velocity) {
        page.terminalVelocityAt(y);
        y += m.row_height;
    }
    const int used = y - m.text_offset - top;
    return (used + m.row_height - 1) / m.row_height;
}

// The capacity of the page's design in the given room data; false, with
// the capacity cleared (the calculation clears it), when it cannot be
// computed.
bool capacityIn(const dsg_roomdatatype& room, const ombr_methoddatatype* block, const dsg_valuestype* values,
                dsg_capacitytype& cap)
{
    return beam_capacity_of_row(values, &room, &block->layout, &cap) == 0;
}

// The panel page rates its design with the case's ceiling temperature
// difference set by its entry kind, on a copy: the block keeps what the
// user stored.
dsg_capacitytype panelCapacityOf(const ombr_methoddatatype* block, const dsg_valuestype* values)
{
    dsg_roomdatatype room = block->room;
    dsg_row_adjust_offsets(dsg_st.opcase, &room, values->inlet);
    dsg_capacitytype cap;
    capacityIn(room, block, values, cap);
    return cap;
}

float deviceLength()
{
    return dsg_st.beam_len > 0 ? dsg_st.beam_len / 1000.0f : 0.0f;
}

// What the supply diffuser's jets do to a passive beam's air power: the
// product's step factor at their throw in per cent of the beam's length;
// 1 while they reach nowhere.
float cat40AirFactor(const loc_roomtype* room)
{
    const float reach = room->jet_max[2];
    if (!(reach > 0.001f) || dsg_st.beam_len <= 0)
        return 1.0f;
    return dsg_attr1661(dsg_st.code, dsg_st.tdclass, reach * 1000.0f / dsg_st.beam_len * 100.0f);
}

// A passive beam's perforated ceiling: its height, open share and hole size.
void perforatedCeilingRow(Page& page, const dsg_valuestype* values)
{
    if (values->voj_count == 0)
        return;
    const std::string share = " / " + fixedText(values->voj[2] * 100.0f, 0) + " % / ";
    char hole[ENGVIEW_NUMBER_TEXT_SIZE];
    engview_number_text(hole, values->voj[0], 1, ENGVIEW_UNIT_LENGTH_MM, 1);
    page.left(lang(20514, "Perforated ceiling:"), unitText(ENGVIEW_UNIT_LENGTH, values->voj[1]) + share + hole);
}

// The jets' shortest throw: the shortest path after which a jet has left
// its ceiling, as the room's jet simulation found it.
void shortestThrowRow(Page& page)
{
    const float throwLength = static_cast<float>(jet_room_shortest_drop());
    page.right("L@bd@@:", throwLength > 0.01f ? unitText(ENGVIEW_UNIT_LENGTH, throwLength) : "-");
}

// Category 40 sets the case's ceiling temperature difference by its entry
// kind in the block itself, and rates its capacity at the room's cooling
// humidity in either case. Returns whether the capacity was computed; the
// result stays cleared when it was not.
bool cat40CapacityOf(ombr_methoddatatype* block, const dsg_valuestype* values, dsg_capacitytype& cap)
{
    dsg_row_adjust_offsets(dsg_st.opcase, &block->room, values->inlet);
    dsg_roomdatatype room = block->room;
    room.rrw = room.rrs;
    return capacityIn(room, block, values, cap);
}

// The left column of beams and category 40: room, the perforated ceiling
// (category 40), installation and water, with the capacity's results when
// the page has them to show.
void roomAndWaterColumn(Page& page, const ombr_methoddatatype* block, const dsg_valuestype* values,
                        const dsg_capacitytype& cap, bool shown, const char* ceilingSpace)
{
    roomRows(page, block, true, ceilingSpace);
    if (dsg_st.category == 40)
        perforatedCeilingRow(page, values);
    installationRow(page, block);
    waterRows(page, cap, values, deviceLength(), shown);
}

// Boost mode: the static and WUK pressure, the total pressure drop and the
// chamber pressures of the page's position, named as the design dialog
// names its chambers: the nozzles' first row (chamber 1) blows at Min and
// Normal, the boost row (chamber 2) joins it at Boost.
void boostPressureRows(Page& page)
{
    const engview_valuestype& v = engview_values;
    const bool drop = v.pressure1 > 0.0001f;
    char number[ENGVIEW_NUMBER_TEXT_SIZE];
    engview_number_text(number, v.static1, unit_get_ndes(ENGVIEW_UNIT_PRESSURE), ENGVIEW_UNIT_PRESSURE, 0);
    const std::string both = std::string("@dp@bst@@=") + number + " @dp@bwuk@@=" + unitText(ENGVIEW_UNIT_PRESSURE, v.static1);
    page.right(lang(20467, "Static / WUK pressure:"), drop ? both : "-");
    page.right(lang(20466, "Total pressure drop:"), drop ? unitText(ENGVIEW_UNIT_PRESSURE, v.pressure1) : "-");
    if (v.position == 2)
        page.right(lang(9358, "Chamber 1") + " / " + lang(9360, "Chamber 2"),
                   pressureText(v.chamber[1]) + " / " + pressureText(v.chamber[2]));
    else
        page.right(lang(20537, "Chamber 1 pressure"), pressureText(v.chamber[v.position == 0 ? 0 : 1]));
}

// A value of the design that is set: not the -999 of one not given.
bool given(float value)
{
    return std::fabs(value + 999.0f) > 0.1f;
}

bool inFamily(const char* family)
{
    return std::strncmp(dsg_st.code, family, 3) == 0;
}

// The adjustment row of a diffuser or an exhaust part: the plenum's
// adjustment when it is given and the diffuser's dampers do not take it,
// else the diffuser's own, labelled by its family: the airflow adjustment
// of the first family, the chambers in use of the second, the plenum
// adjustment of the third (given or not; null for none).
void adjustmentRow(Page& page, float plenum, float diffuser, const char* airflowFamily, const char* chamberFamily,
                   const char* plenumFamily)
{
    if (given(plenum) && !dsg_st.twodampers) {
        page.right(lang(20475, "#Plenum adjustment:"), fixedText(plenum, dsg_st.damper_ndes));
        return;
    }
    if (!given(diffuser))
        return;
    const std::string text = fixedText(diffuser, dsg_st.adj_ndes);
    const std::string label = inFamily(airflowFamily)                      ? lang(20511, "#Airflow adjustment:")
                              : inFamily(chamberFamily)                    ? lang(20489, "#No of chambers in use:")
                              : plenumFamily && inFamily(plenumFamily)     ? lang(20475, "#Plenum adjustment:")
                                                                           : lang(20476, "Diffuser adjustment:");
    page.right(label, text);
}

// The beams of QON and ZEW set their induction by front plates.
bool frontPlates(const dsg_valuestype* values)
{
    return (inFamily("QON") || inFamily("ZEW")) && values->qez_sides > 0;
}

// The room temperatures at the four evaluation heights of a displacement
// design, "T(h) = t" from the left value column in steps of 250, under the
// label in the first column.
void temperatureGradientRow(const Page& page, int row, const ombr_methoddatatype* block, const dsg_valuestype* values)
{
    if (!page.dc())
        return;
    const dsg_roomdatatype& r = block->room;
    disp_profiletype profile{};
    profile.length = r.rle;
    profile.width = r.rwi;
    profile.height = r.rhe;
    profile.eval_height = r.rhz;
    profile.rh = engview_values.humidity;
    profile.t1 = engview_values.room_temp;
    profile.ts = values->supply1;
    profile.qv = values->qv1;
    profile.heating = static_cast<int16_t>(dsg_st.opcase != 0);
    int32_t heights[DISP_PROFILE_POINTS];
    double temps[DISP_PROFILE_POINTS];
    const int n = engview_jet_heights(&profile, &r, block->layout.ias, heights, temps);
    const engview_metricstype& m = page.metrics();
    const int y = page.y(row) + m.text_offset;
    engview_label(page.dc(), m.left_label_x, y, lang(20490, "Temperature gradient").c_str(), "JET_TBT",
                  TA_LEFT | TA_TOP, 0);
    for (int i = 0; i < n; ++i) {
        char height[ENGVIEW_NUMBER_TEXT_SIZE];
        engview_number_text(height, heights[i] / 1000.0f, 2, ENGVIEW_UNIT_LENGTH, 1);
        const std::string text =
            std::string("T(") + height + ") = " + unitText(ENGVIEW_UNIT_TEMPERATURE, static_cast<float>(temps[i]));
        engview_label(page.dc(), m.left_value_x + i * 250, y, text.c_str(), "JET_TBT", TA_LEFT | TA_TOP, 0);
    }
}

// The custom nozzle that the design's calculation mode uses, centred on
// the row above the heading line.
void customNozzleLine(const Page& page, const dsg_valuestype* values)
{
    if (!page.dc() || !nozzle_custom_is_active(values->mode1))
        return;
    wchar_t text[256];
    nozzle_custom_text(text, 256);
    if (!text[0])
        return;
    const engview_metricstype& m = page.metrics();
    qafont_select(page.dc(), "JET_TBT");
    const UINT previous = SetTextAlign(page.dc(), TA_CENTER | TA_TOP);
    TextOutW(page.dc(), m.split_x, page.y(1) + m.text_offset, text, static_cast<int>(std::wcslen(text)));
    SetTextAlign(page.dc(), previous);
}

// The nozzles' part of the row's airflow (l/s, all devices) at the design's
// AQ position; negative when the product's data cannot split it.
float nozzleAirflow(const dsg_valuestype* values)
{
    double nozzle = 0.0, aq = 0.0;
    return beam_airflow_split(values, &nozzle, &aq) == 0 ? static_cast<float>(nozzle) : -1.0f;
}

// The minimum total airflow per device of an AQ beam and the AQ position
// that gives it at the design's total pressure drop. The design values hold
// the minimum for all devices of the row.
std::string minimumAirflowText(const dsg_valuestype* values, int16_t n)
{
    const float perDevice = values->qv_min / n;
    float position = 0.0f;
    std::string text = unitText(ENGVIEW_UNIT_AIRFLOW, perDevice) + " / ";
    if (perDevice > 0.0f && qpbe_get_aq_by_qvdp(dsg_st.dbh, dsg_st.code, dsg_st.params, perDevice,
                                                 values->oppressure1, values->damper_pos, &position) == 0) {
        return text + fixedText(std::floor(10.0 * position + 0.5) / 10.0, 1);
    }
    return text + "-";
}

// The supply airflow rows of a beam: an AQ beam adds the nozzles' share of
// the airflow per device and, on a row of its own that completes the label,
// both airflows per room area; with its minimum switched on, the minimum
// total airflow per device and its AQ position.
void beamAirflowRows(Page& page, const dsg_valuestype* values)
{
    const engview_valuestype& v = engview_values;
    const int16_t n = v.devices;
    const bool aq = !dsg_st.zunt_series && qpbe_has_aq(dsg_st.params) == 1;
    std::string airflow = supplyAirflow(v.airflow1, v.airflow2, n);
    const float nozzle = aq ? nozzleAirflow(values) : -1.0f;
    if (aq && v.airflow2 <= 0.5f && airflow != "-")
        airflow += " / " + (nozzle >= 0.0f ? unitText(ENGVIEW_UNIT_AIRFLOW, nozzle / n) : std::string("-"));
    page.right(lang(20462, "Supply air flow") + (aq ? "" : ":"), airflow);
    if (!aq)
        return;
    const float total = n * (v.airflow1 + v.airflow2);
    std::string perRoomArea = "-";
    if (perArea() && total >= 0.01f)
        perRoomArea = unitText(ENGVIEW_UNIT_AIRFLOW_AREA, total / v.area) + " / " +
                      (nozzle >= 0.0f ? unitText(ENGVIEW_UNIT_AIRFLOW_AREA, nozzle / v.area) : std::string("-"));
    page.right(lang(20546, "total/nozzles") + ":", perRoomArea);
    if (values->aq_search)
        page.right(lang(20548, "Min.tot.afr / AQ pos:"), minimumAirflowText(values, n));
}

// A slot diffuser's heading names its slots in front and behind.
std::string slotHeading(const dsg_valuestype* values)
{
    if (values->split_total == 0)
        return engview_values.code;
    char text[ENGVIEW_PAGE_CODE_SIZE + 64];
    std::snprintf(text, sizeof text, "%s  %s %hd/%hd", engview_values.code, lang(20516, "slots").c_str(),
                  values->split_first, values->split_second);
    return text;
}

// The panels' installation under the installation height: integrated in
// the ceiling, or exposed when they hang more than 5 cm below it; then the
// panels' effective area over the ceiling's, which the page's capacity
// calculation has just worked out, and whether the calculation used it.
void panelInstallationRows(Page& page, const ombr_methoddatatype* block, const dsg_valuestype* values)
{
    const bool exposed = dsg_less_by_005(block->room.rhe, block->layout.iih) != 0;
    page.left("", exposed ? lang(23850, "Exposed installation") : lang(23848, "Ceiling integration installation"));
    const std::string use = values->panel_by_range ? lang(20946, "used in calcualtion")
                                                   : lang(20948, "not used in calculation");
    page.left(lang(20959, "Eff. panel area / ceiling area:"), fixedText(coil_last_value(), 2) + " " + use);
}

// Ceiling-integrated panels of the type without top insulation: a line
// closes the rows above and the warning follows, wrapped. Returns the rows
// it takes, 0 for other panels.
int panelTypeStWarning(const Page& page, const ombr_methoddatatype* block, int row)
{
    if (dsg_panel_has_type_st(block->room.rhe, block->layout.iih) != 1)
        return 0;
    const engview_metricstype& m = page.metrics();
    const int top = page.y(row);
    if (page.dc())
        qa_drawline(page.dc(), short(m.table_x), short(top), short(m.table_right), short(top), "JET_TB2");
    const std::wstring warning =
        wideLang(20509, "Warning: Ceiling integrated without top insulation,\r\npanel power partly delivered above "
                        "suspended ceiling!");
    const int half = m.row_height / 2;
    const int lines = engview_wrap_text(page.dc(), m.left_label_x, top + m.text_offset, half, warning.c_str(),
                                        ENGVIEW_WRAP_WIDTH);
    if (lines < 1)
        return 0;
    // The last line stands as high in its rows as a row's own text does in
    // its row: the frame's line below keeps its margin under it.
    return 1 + ((lines - 1) * half + m.row_height - 1) / m.row_height;
}

// The right column of a panel page's supply panels: airflow, temperature,
// pressures and sound of one supply panel, the air power of all of them
// and the total with the water panels' capacity, the shortest throw and
// the adjustment.
void engview_panel_supply_rows(Page& page, const ombr_methoddatatype* block, const dsg_valuestype* values,
                               float water_capacity)
{
    const engview_valuestype& v = engview_values;
    const int16_t s = block->layout.nsupply > 0 ? block->layout.nsupply : int16_t(1);
    const float airflow = values->qv1;
    page.right(lang(20462, "Supply air flow") + ":",
               airflow <= 0.01f ? "-" : perDevice(ENGVIEW_UNIT_AIRFLOW, airflow, airflow / s, s));
    if (perArea())
        page.right("", unitText(ENGVIEW_UNIT_AIRFLOW_AREA, airflow / v.area));
    page.right(lang(20464, "Supply air temperature:"), unitText(ENGVIEW_UNIT_TEMPERATURE, values->supply1));
    if (dsg_code_in_family_set())
        page.right(lang(20468, "Static pressure drop:"), pressureText(v.static1));
    page.right(lang(20466, "Total pressure drop:"), pressureText(v.pressure1));
    if (s <= 1)
        page.right(lang(20470, "Unit sound pressure level:"), levelText(v.unit_level));
    const float power = airflow > 0.01f ? static_cast<float>(air_row_capacity(&block->room, airflow / s,
                                                                              values->supply1, block->layout.ias,
                                                                              dsg_st.opcase != 0 ? 1 : 0))
                                        : 0.0f;
    page.right(lang(20485, "Air power:"), perDevice(ENGVIEW_UNIT_POWER, s * power, power, s));
    const float total = s * power + water_capacity;
    page.right(dsg_st.opcase == 0 ? lang(20472, "Total cooling power:") : lang(20474, "Total heating power:"),
               total > 0.1f ? unitText(ENGVIEW_UNIT_POWER, total) : "-");
    if (perArea())
        page.right("", total > 0.1f ? unitText(ENGVIEW_UNIT_POWER_AREA, total / v.area) : "-");
    if (dsg_st.opcase == 0)
        shortestThrowRow(page);
    adjustmentRow(page, values->damper_pos, values->outer_pos, "ZEK", "MUQ", nullptr);
}

// The right column's rows of the exhaust panels: the exhaust airflow, the
// pressures and sound of one exhaust panel and its adjustment.
void engview_exhaust_rows(Page& page, const ombr_methoddatatype* block, const dsg_valuestype* values)
{
    const engview_valuestype& v = engview_values;
    const int16_t e = block->layout.nexhaust > 0 ? block->layout.nexhaust : int16_t(1);
    const float airflow = values->qv2;
    page.right(lang(20463, "Exhaust air flow:"),
               airflow <= 0.01f ? "-" : perDevice(ENGVIEW_UNIT_AIRFLOW, airflow, airflow / e, e));
    if (dsg_code_in_family_set())
        page.right(lang(20468, "Static pressure drop:"), pressureText(v.static2));
    page.right(lang(20466, "Total pressure drop:"), pressureText(v.pressure2));
    if (e <= 1)
        page.right(lang(20470, "Unit sound pressure level:"), levelText(v.exhaust_level));
    adjustmentRow(page, values->damper_pos, values->outer_pos2, "ZEK", "MUQ", nullptr);
}

} // namespace engview_pages_detail

void engview_page_beam(ombr_methoddatatype* block, const dsg_valuestype* values, const loc_roomtype* room)
{
    using namespace engview_pages_detail;
    const engview_valuestype& v = engview_values;
    Page page(v.dc);
    page.heading(v.code);
    const int16_t n = v.devices;
    const float length_m = deviceLength();
    customNozzleLine(page, values);
    // A capacity that cannot be computed has no results to show, as the
    // Min position of a series beam without a minimum airflow has none.
    dsg_capacitytype cap{};
    const bool shown = capacityIn(block->room, block, values, cap) && capacityShown(values);
    roomAndWaterColumn(page, block, values, cap, shown, "");

    beamAirflowRows(page, values);
    std::string supply = unitText(ENGVIEW_UNIT_TEMPERATURE, values->supply1);
    if (values->supply2 > 0.5f && !dsg_st.zunt_series)
        supply += " / " + unitText(ENGVIEW_UNIT_TEMPERATURE, values->supply2);
    // A design whose supply air may be off supplies no air temperature then.
    if (dsg_st.lowflow_ok && values->qv1 <= 0.5f)
        supply = "-";
    page.right(lang(20464, "Supply air temperature:"), supply);
    if (dsg_st.zunt_series) {
        boostPressureRows(page);
    } else {
        std::string chamber = unitText(ENGVIEW_UNIT_PRESSURE, v.chamber[0]);
        if (v.chamber[1] > 0.0001f)
            chamber += " / " + unitText(ENGVIEW_UNIT_PRESSURE, v.chamber[1]);
        page.right(lang(20465, "Chamber pressure drop:"), v.pressure1 > 0.0001f ? chamber : "-");
        std::string total = unitText(ENGVIEW_UNIT_PRESSURE, v.pressure1);
        if (v.pressure2 > 0.0001f)
            total += " / " + unitText(ENGVIEW_UNIT_PRESSURE, v.pressure2);
        page.right(lang(20466, "Total pressure drop:"), v.pressure1 > 0.0001f ? total : "-");
    }
    unitLevelRow(page, kNrNcInUs);
    page.right(lang(20469, "Total sound pressure level:"), roomLevelText());
    page.right(lang(20485, "Air power:"),
               shown ? unitText(ENGVIEW_UNIT_POWER, n * cap.group[capacityGroup()].primary) : "-");
    // The total holds a heating element's power as well as the air and water.
    totalPowerRows(page, n * dsg_result_sum_by_pos(&cap, static_cast<int16_t>(capacityGroup())), length_m, n);
    page.right(lang(20499, "D temperature:"), unitText(ENGVIEW_UNIT_TEMPERATURE, v.dew_point));
    page.right(frontPlates(values) ? lang(20500, "Position of the frontplate:") : lang(20491, "Induct:"),
               sideText(block, values));
    if (dsg_st.zunt_series) {
        if (dsg_st.minpos_flag)
            page.right(lang(20524, "WUK opening:"), fixedText(v.boost_adjust, 1));
        else
            page.right(lang(20525, "Min flow / WUK opening:"),
                       "Min=" + fixedText(values->qv_min, 1) + " / WUK=" + fixedText(v.boost_adjust, 1));
    }
    const bool given = !dsg_st.zunt_series && std::fabs(values->damper_pos + 999.0f) > 0.1f &&
                       std::fabs(values->damper_max - values->damper_min) > 0.05f;
    if (!dsg_st.zunt_series)
        page.right(dsg_st.kind == DSG_KIND_DIFFUSER_COIL ? lang(20526, "Nozzle opening:") : lang(20528, "Damper:"),
                   given ? fixedText(values->damper_pos, 1) : "-");
    if (dsg_st.opcase == 0)
        shortestThrowRow(page);

    int flags = dsg_st.opcase == 0 ? 22 : 20;
    const int16_t kind3650 = engview_attr3650_kind();
    if (engview_accessory_aq_check(room, kind3650))
        flags |= ENGVIEW_MAXV_AQ;
    if (kind3650 > 4)
        flags |= ENGVIEW_MAXV_AQ_COLUMN;
    int rows = dsg_st.opcase == 0 ? 21 : 18;
    if (mainDevices(room) <= 1)
        ++rows;
    // A series beam's pressures take three rows where the other beams' take
    // two, and its WUK opening stands where their damper does; it has no
    // row of the minimum total airflow.
    rows += dsg_st.zunt_series ? 1 : (values->aq_search ? 1 : 0);
    if (flags & ENGVIEW_MAXV_AQ)
        ++rows;
    if (dsg_st.opcase != 0 && altitudeShown(block) && mainDevices(room) > 1)
        ++rows;
    const int columnsTo = page.lastRow();
    const int tableEnd = columnsTo + engview_max_velocities(page.dc(), room, page.y(columnsTo), 25, 1475, flags);
    const int notesEnd = tableEnd + notesBelowTable(page, tableEnd, dsg_st.opcase == 0, &block->userlimits, true);
    if (rows < notesEnd)
        rows = notesEnd;
    page.frame(rows, columnsTo);
}

void engview_page_displacement(ombr_methoddatatype* block, const dsg_valuestype* values, const loc_roomtype* room)
{
    using namespace engview_pages_detail;
    const engview_valuestype& v = engview_values;
    Page page(v.dc);
    page.heading(v.code);
    const int16_t n = v.devices;
    // The airflow the displacement design found for the room's load; the
    // design keeps it beside the airflow chosen.
    const float airflow = values->qv1, calculated = values->other1;
    roomRows(page, block, false, "");
    page.left(lang(20510, "Calculated airflow:"), calculated < 0.01f ? "-" : unitText(ENGVIEW_UNIT_AIRFLOW, calculated));
    page.right(lang(20462, "Supply air flow") + ":", airflow <= 0.01f ? "-" : perDevice(ENGVIEW_UNIT_AIRFLOW, airflow, airflow / n, n));
    if (perArea())
        page.right("", unitText(ENGVIEW_UNIT_AIRFLOW_AREA, airflow / v.area));
    page.right(lang(20464, "Supply air temperature:"), unitText(ENGVIEW_UNIT_TEMPERATURE, values->supply1));
    page.right(lang(20466, "Total pressure drop:"), pressureText(v.pressure1));
    unitLevelRow(page, kUnitLevelOnly);
    page.right(lang(20469, "Total sound pressure level:"), roomLevelText());
    // The throw table follows the longer column at once: the page's rows
    // fill its header band exactly.
    const int columnsTo = page.lastRow();
    int tableRows = engview_throw_table(page.dc(), room, page.y(columnsTo), 25, 1475);
    if (dsg_ratio_near_one(airflow, calculated)) {
        const int row = columnsTo + tableRows;
        if (page.dc())
            qa_drawline(page.dc(), 25, short(page.y(row)), 1475, short(page.y(row)), "JET_TB1");
        temperatureGradientRow(page, row, block, values);
        ++tableRows;
    }
    page.frame(columnsTo + tableRows, columnsTo);
}

void engview_page_airflow(ombr_methoddatatype* block, const dsg_valuestype* values)
{
    using namespace engview_pages_detail;
    const engview_valuestype& v = engview_values;
    Page page(v.dc);
    page.heading(v.code);
    const int16_t n = v.devices;
    const float airflow = values->qv1;
    // An exhaust device (a kitchen hood) takes room air out: the air it
    // moves is exhaust air, and it has no supply air temperature.
    const bool exhaust = v.exhaust != 0;
    roomRows(page, block, false, "");
    page.right(exhaust ? lang(20463, "Exhaust air flow:") : lang(20462, "Supply air flow") + ":",
               airflow <= 0.01f ? "-" : perDevice(ENGVIEW_UNIT_AIRFLOW, airflow, airflow / n, n));
    if (!exhaust)
        page.right(lang(20464, "Supply air temperature:"), unitText(ENGVIEW_UNIT_TEMPERATURE, values->supply1));
    page.right(lang(20466, "Total pressure drop:"), pressureText(v.pressure1));
    // The opening the operating point was taken at; a device without a
    // damper has none.
    if (std::fabs(values->damper_pos - DSG_VALUES_UNSET) > 0.1f)
        page.right(lang(22254, "Damper opening") + ":", fixedText(values->damper_pos, dsg_st.damper_ndes) + " %");
    unitLevelRow(page, kUnitLevelOnly);
    page.frame(page.lastRow(), page.lastRow());
}

void engview_page_diffuser(ombr_methoddatatype* block, const dsg_valuestype* values, const loc_roomtype* room)
{
    using namespace engview_pages_detail;
    const engview_valuestype& v = engview_values;
    Page page(v.dc);
    page.heading(slotHeading(values));
    const int16_t n = v.devices;
    const float airflow = n * v.airflow1;
    // An exhaust unit takes room air out: it blows no supply air, so it has
    // no supply temperature, no cooling or heating power and no jet.
    const bool exhaust = v.exhaust != 0;
    roomRows(page, block, false, "");
    installationRow(page, block);
    page.right(exhaust ? lang(20463, "Exhaust air flow:") : lang(20462, "Supply air flow") + ":",
               airflow <= 0.01f ? "-" : perDevice(ENGVIEW_UNIT_AIRFLOW, airflow, v.airflow1, n));
    if (perArea())
        page.right("", unitText(ENGVIEW_UNIT_AIRFLOW_AREA, airflow / v.area));
    if (!exhaust)
        page.right(lang(20464, "Supply air temperature:"), unitText(ENGVIEW_UNIT_TEMPERATURE, values->supply1));
    if (dsg_code_in_family_set())
        page.right(lang(20468, "Static pressure drop:"), pressureText(v.static1));
    page.right(lang(20466, "Total pressure drop:"), pressureText(v.pressure1));
    unitLevelRow(page, kUnitLevelOnly);
    page.right(lang(20469, "Total sound pressure level:"), roomLevelText());
    const float power = exhaust ? 0.0f
                                : static_cast<float>(air_row_capacity(&block->room, v.airflow1, values->supply1,
                                                                      block->layout.ias, dsg_st.opcase != 0 ? 1 : 0));
    engview_power_set(&block->mixing, n, power);
    const float total = n * power;
    if (!exhaust) {
        page.right(dsg_st.opcase == 0 ? lang(20472, "Total cooling power:") : lang(20474, "Total heating power:"),
                   total > 0.1f ? perDevice(ENGVIEW_UNIT_POWER, total, power, n) : "-");
        if (perArea())
            page.right("", total > 0.1f ? unitText(ENGVIEW_UNIT_POWER_AREA, total / v.area) : "-");
    }
    const bool category8x = dsg_st.category >= 81 && dsg_st.category <= 84;
    if (dsg_st.opcase == 0 && !category8x && !exhaust)
        shortestThrowRow(page);
    adjustmentRow(page, values->damper_pos, values->outer_pos, "WEN", "MIZ", "QUM");
    if (given(values->inner_pos))
        page.right(lang(20477, "Angle:"), fixedText(values->inner_pos, 1));
    const bool jetTable = (dsg_st.layoutflags & 0x01) != 0;
    int rows = dsg_st.opcase == 0 && !category8x ? 12 : 11;
    if (n <= 1)
        ++rows;
    if (jetTable)
        rows -= 3;
    if (given(values->inner_pos))
        ++rows;
    if (given(values->damper_pos) || given(values->outer_pos))
        ++rows;
    if (perArea())
        rows += 2;
    if (dsg_code_in_family_set())
        ++rows;
    const int columnsTo = page.lastRow();
    if (exhaust)
        rows = columnsTo;
    int tableEnd = columnsTo;
    if (!jetTable && !exhaust)
        tableEnd += category8x ? engview_velocity_list(page.dc(), room, page.y(columnsTo), 25, 1475)
                               : engview_max_velocities(page.dc(), room, page.y(columnsTo), 25, 1475, ENGVIEW_MAXV_DT);
    const int notesEnd = tableEnd + notesBelowTable(page, tableEnd, false, &block->userlimits, !jetTable && !exhaust);
    if (rows < notesEnd)
        rows = notesEnd;
    page.frame(rows, columnsTo);
}

void engview_page_panel(ombr_methoddatatype* block, const dsg_valuestype* values, const loc_roomtype* room,
                        int picture)
{
    using namespace engview_pages_detail;
    const engview_valuestype& v = engview_values;
    Page page(v.dc);
    const dsg_capacitytype cap = panelCapacityOf(block, values);
    if (picture > 0) {
        const engview_metricstype& m = page.metrics();
        if (!page.dc())
            return;
        const std::string title = lang(20513, "Water connection info");
        engview_fit_font("JET_TBH", title.c_str(), static_cast<int>(0.75 * m.table_width));
        engview_label(page.dc(), m.split_x, page.y(0) + m.text_offset, title.c_str(), "JET_TBH", TA_CENTER | TA_TOP, 0);
        const int fifth = m.table_width / 5;
        const int x[4] = {m.table_x, m.table_x + 2 * fifth, m.table_x + 3 * fifth, m.table_x + 4 * fifth};
        const std::string heads[4] = {lang(20549, "Serial connection"), lang(20950, "Water flow rate"),
                                      lang(20952, "Water pressure drop"), lang(20954, "Panel capacity avg")};
        for (int c = 0; c < 4; ++c)
            engview_label(page.dc(), x[c] + m.text_offset, page.y(2) + m.text_offset, heads[c].c_str(), "JET_TBT", TA_LEFT | TA_TOP, 0);
        for (int r = 0; r < cap.nrows && r < DSG_CAPACITY_ROWS; ++r) {
            const dsg_sectionrowtype& row = cap.rows[r];
            const std::string cells[4] = {row.kinds, unitText(ENGVIEW_UNIT_WATER_FLOW, row.massflow),
                                          unitText(ENGVIEW_UNIT_WATER_PRESSURE, row.dp / 1000.0f),
                                          unitText(ENGVIEW_UNIT_POWER, row.water)};
            for (int c = 0; c < 4; ++c)
                engview_label(page.dc(), x[c] + m.text_offset, page.y(3 + r) + m.text_offset, cells[c].c_str(), "JET_TBT", TA_LEFT | TA_TOP, 0);
        }
        qa_drawtable(page.dc(), short(m.table_x), short(page.y(2)), short(m.table_width), short(m.row_height),
                     short(cap.nrows + 1), 1, "JET_TB1", "JET_TB2");
        return;
    }
    page.heading(v.code);
    roomRows(page, block, true, " ");
    installationRow(page, block);
    panelInstallationRows(page, block, values);
    const bool air = dsg_st.panel_value >= 0.05f;
    const bool supplyPanels = block->layout.nsupply > 0, exhaustPanels = block->layout.nexhaust > 0;
    const int16_t m = dsg_device_count(&block->layout);
    const bool waterLeft = air && (supplyPanels || exhaustPanels);
    const float capacity = cap.group[capacityGroup()].water;
    // The sections give the flow of one water connection: panels in series
    // share theirs, so the water is counted by connection, as the design
    // dialog does; without sections each panel is a connection of its own.
    const int connections = values->section_count > 0 ? values->section_count : m;
    auto water = [&](auto add, auto addNote) {
        if (m < 1) {
            add(lang(20478, "Inlet water temperature:"), "-");
            add(lang(20480, "Outlet water temperature:"), "-");
            add(lang(20482, "Water flow:"), "-");
            add(lang(20958, "Panel capacity:"), "-");
            addNote(lang(20956, "No devices with water connection!"));
            add(lang(20483, "Water pressure drop:"), "-");
        } else {
            add(lang(20478, "Inlet water temperature:"), unitText(ENGVIEW_UNIT_TEMPERATURE, values->inlet));
            add(lang(20480, "Outlet water temperature:"), unitText(ENGVIEW_UNIT_TEMPERATURE, cap.t_water_out[capacityGroup()]));
            add(lang(20482, "Water flow:"), unitText(ENGVIEW_UNIT_WATER_FLOW, connections * cap.massflow));
            std::string total = unitText(ENGVIEW_UNIT_POWER, m * capacity);
            if (m > 1) {
                char head[32];
                std::snprintf(head, sizeof head, "  (%hd x ", m);
                total += head + unitText(ENGVIEW_UNIT_POWER, capacity) + " " + lang(20517, "avg.") + ")";
            }
            add(lang(20958, "Panel capacity:"), total);
            const float panelArea = engview_panel_area();
            std::string per = lang(20545, "panel") + " " +
                              (panelArea > 0.0f ? unitText(ENGVIEW_UNIT_POWER_AREA, capacity / panelArea) : "-");
            if (perArea())
                per += ", " + lang(20547, "floor") + " " + unitText(ENGVIEW_UNIT_POWER_AREA, m * capacity / v.area);
            add("", per);
            add(lang(20483, "Water pressure drop:"), unitText(ENGVIEW_UNIT_WATER_PRESSURE, cap.dp / 1000.0f));
        }
        add(lang(20499, "D temperature:"), unitText(ENGVIEW_UNIT_TEMPERATURE, v.dew_point));
    };
    const int waterFrom = page.leftRow();
    if (waterLeft)
        water([&](const std::string& a, const std::string& b) { page.left(a, b); },
              [&](const std::string& text) { page.leftNote(text); });
    else
        water([&](const std::string& a, const std::string& b) { page.right(a, b); },
              [&](const std::string& text) { page.rightNote(text); });
    const bool supplyRows = supplyPanels && dsg_st.panel_value > 0.05f;
    if (supplyRows)
        engview_panel_supply_rows(page, block, values, m * capacity);
    int exhaustFrom = -1;
    if (exhaustPanels && dsg_st.panel_value > 0.05f) {
        exhaustFrom = page.rightRow();
        engview_exhaust_rows(page, block, values);
    }
    const int columnsTo = page.lastRow();
    int rows = columnsTo;
    if (supplyRows)
        rows += engview_max_velocities(page.dc(), room, page.y(columnsTo), 25, 1475, 5);
    rows += panelTypeStWarning(page, block, rows);
    // "vlim =" takes the frame's last row.
    if (supplyRows)
        page.terminalVelocity(rows++);
    page.frame(rows, columnsTo);
    // Water rows under the room rows are a part of their own, closed off
    // above as the exhaust part is.
    if (waterLeft && page.dc())
        qa_drawline(page.dc(), short(page.metrics().table_x), short(page.y(waterFrom)), short(page.metrics().split_x),
                    short(page.y(waterFrom)), "JET_TB2");
    if (supplyRows && exhaustFrom > 2 && page.dc())
        qa_drawline(page.dc(), short(page.metrics().split_x), short(page.y(exhaustFrom)),
                    short(page.metrics().table_right), short(page.y(exhaustFrom)), "JET_TB2");
}

void engview_page_cat40(ombr_methoddatatype* block, const dsg_valuestype* values, const loc_roomtype* room)
{
    using namespace engview_pages_detail;
    const engview_valuestype& v = engview_values;
    Page page(v.dc);
    std::string title = v.code;
    if (v.accessory_code[0])
        title += std::string(" (") + v.accessory_code + ")";
    page.heading(title);
    const int16_t n = v.devices;
    dsg_capacitytype cap{};
    // Without a computed capacity its results are not available: "-".
    const bool shown = cat40CapacityOf(block, values, cap) && capacityShown(values);
    roomAndWaterColumn(page, block, values, cap, shown, " ");
    const float air = n * v.airflow1;
    page.right(lang(20462, "Supply air flow") + ":", air <= 0.01f ? "-" : perDevice(ENGVIEW_UNIT_AIRFLOW, air, v.airflow1, n));
    if (perArea())
        page.right("", unitText(ENGVIEW_UNIT_AIRFLOW_AREA, air / v.area));
    page.right(lang(20464, "Supply air temperature:"), unitText(ENGVIEW_UNIT_TEMPERATURE, values->supply1));
    // Heated by its element, the air leaves at the temperature the
    // element's data give: without a row of them it is not computed.
    const bool outletShown = shown && (!heatedByElement() || cap.heating_element > 0.0f);
    page.right(lang(20484, "Jet outlet temperature:"),
               outletShown ? unitText(ENGVIEW_UNIT_TEMPERATURE, cap.t_air_out[capacityGroup()]) : "-");
    const float airPower = cap.group[capacityGroup()].primary * cat40AirFactor(room);
    page.right(lang(20485, "Air power:"), shown ? unitText(ENGVIEW_UNIT_POWER, n * airPower) : "-");
    page.right(lang(20466, "Total pressure drop:"), pressureText(v.pressure1));
    unitLevelRow(page, kNrNcInUs);
    page.right(lang(20469, "Total sound pressure level:"), roomLevelText());
    totalPowerRow(page, n * (airPower + cap.group[capacityGroup()].water));
    page.right(lang(20499, "D temperature:"), unitText(ENGVIEW_UNIT_TEMPERATURE, v.dew_point));
    page.right(lang(20491, "Induct:"), sideText(block, values));
    const int columnsTo = page.lastRow();
    const int tableEnd = columnsTo + engview_max_velocities(page.dc(), room, page.y(columnsTo), 25, 1475, 5);
    // "vlim =" takes the frame's last row.
    page.terminalVelocity(tableEnd);
    page.frame(tableEnd + 1, columnsTo);
}

void engview_data_page(ombr_methoddatatype* block, const dsg_valuestype* values, const loc_roomtype* room,
                       int picture)
{
    if (dsg_st.category == 40) {
        engview_page_cat40(block, values, room);
        return;
    }
    switch (dsg_st.kind) {
    case DSG_KIND_BEAM:
    case DSG_KIND_DIFFUSER_COIL:
        engview_page_beam(block, values, room);
        break;
    case DSG_KIND_DISPLACEMENT:
        engview_page_displacement(block, values, room);
        break;
    case DSG_KIND_DIFFUSER:
        engview_page_diffuser(block, values, room);
        break;
    case DSG_KIND_PANEL:
        engview_page_panel(block, values, room, picture);
        break;
    case DSG_KIND_AIRFLOW:
        engview_page_airflow(block, values);
        break;
    default:
        break;
    }
}
