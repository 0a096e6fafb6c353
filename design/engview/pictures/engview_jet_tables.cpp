// The jet tables of the engineering-view pages.
#include "engview/pictures/engview_jet_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engview/pictures/engview_text.h"
#include "engview/pictures/engview_values.h"
#include "fonts/qa_label.h"
#include "language/qlg_texts.h"
#include "units/qa_units.h"

namespace engview_jet_tables_detail {

// Threshold for the maximum velocity table: a jet, AQ or person column is written only when its
// deciding value is above this, so a zero entry takes no column.
constexpr float kVisible = 0.005f;

struct Cell {
    std::string text;
};

// A table of rows x columns texts drawn with column and row lines.
class Grid {
public:
    // The page metrics are copied here, so engview_values.m must be set before a grid is built; a
    // later change does not reach it. The column list must not be empty, because lines() reads its
    // first element.
    Grid(HDC dc, int y, std::vector<int> columnX, int right)
        : dc_(dc), y_(y), x_(std::move(columnX)), right_(right), m_(engview_values.m)
    {
    }
    void text(int row, int column, const std::string& text) const
    {
        // A column past the last x is dropped silently. The velocity list relies on this: its six
        // columns hold the label and five velocities, and a sixth entry is not drawn. Only the
        // upper end is checked, so callers pass columns from 0 up.
        if (!dc_ || column >= static_cast<int>(x_.size()))
            return;
        engview_label(dc_, x_[column] + m_.text_offset, y_ + m_.text_offset + row * m_.row_height, text.c_str(),
                      "JET_TBT", TA_LEFT | TA_TOP, 0);
    }
    // Column lines over the rows, a line under every row but the last, and
    // the bottom line with the pen asked for.
    void lines(int rows, int columns, const char* bottomPen) const
    {
        if (!dc_)
            return;
        const int bottom = y_ + rows * m_.row_height;
        // Starts at 1, so the table has no line at its left edge; the second test keeps a column
        // count larger than the x list within bounds.
        for (int c = 1; c < columns && c < static_cast<int>(x_.size()); ++c)
            qa_drawline(dc_, short(x_[c]), short(y_), short(x_[c]), short(bottom), "JET_TB1");
        for (int r = 1; r < rows; ++r)
            qa_drawline(dc_, short(x_.front()), short(y_ + r * m_.row_height), short(right_),
                        short(y_ + r * m_.row_height), "JET_TB1");
        qa_drawline(dc_, short(x_.front()), short(bottom), short(right_), short(bottom), bottomPen);
    }

private:
    HDC dc_;
    int y_;
    std::vector<int> x_;
    int right_;
    engview_metricstype m_;
};

// Left edges of the columns when the width is cut into equal units and the first column takes
// firstUnits of them, giving units - firstUnits + 1 columns. From 0 to 700 with 7 units and 2 for
// the first: 0, 200, 300, 400, 500, 600. Each edge is computed from the left, so truncation does
// not add up across the table.
std::vector<int> columnsOf(int left, int right, int units, int firstUnits)
{
    std::vector<int> x;
    const double unit = double(right - left) / units;
    x.push_back(left);
    for (int u = firstUnits; u < units; ++u)
        x.push_back(left + static_cast<int>(u * unit));
    return x;
}

// columnsOf with the first column at least `firstWidth` wide: a label
// column too narrow for its longest label takes the room it needs and the
// other columns share the rest, so no label runs into the values.
std::vector<int> columnsFitting(int left, int right, int units, int firstUnits, int firstWidth)
{
    std::vector<int> x = columnsOf(left, right, units, firstUnits);
    // A list with one column leaves here too, which keeps the divisor below at 1 or more.
    if (x.size() < 2 || left + firstWidth <= x[1])
        return x;
    // With 0 to 700, 7 units, 2 for the first and a needed width of 250, the first column ends at
    // 250 instead of 200 and the other five get 90 each: 250, 340, 430, 520, 610. A width beyond
    // the table is capped at the right edge, where the other columns then collapse.
    const int first = std::min(left + firstWidth, right);
    const double unit = double(right - first) / (units - firstUnits);
    for (size_t c = 1; c < x.size(); ++c)
        x[c] = first + static_cast<int>((c - 1) * unit);
    return x;
}

std::string language(int32_t id, const char* def)
{
    char text[128];
    qlg_copy_def(text, id, sizeof text, def);
    return text;
}

std::string unitText(int property, float value)
{
    char text[ENGVIEW_NUMBER_TEXT_SIZE];
    unit_set_sz(text, property, value, 1);
    return text;
}

std::string velocityText(float value)
{
    char text[ENGVIEW_NUMBER_TEXT_SIZE];
    engview_velocity_text(value, text);
    return text;
}

// The first entry within 0.001 of the velocity, or null when the table has none. The result points
// into the room's own table, so it is valid only as long as the room is.
const loc_velocitytype* entryAt(const loc_roomtype* room, float velocity)
{
    for (int i = 0; i < room->velocity_count && i < LOC_VELOCITIES; ++i)
        if (std::fabs(room->velocity_table[i].velocity - velocity) < 0.001f)
            return &room->velocity_table[i];
    return nullptr;
}

struct MaxColumn {
    const char* head;
    float velocity, aq, isothermal, dt;
    int only_row; // the flag of the one row a single-value column fills; -1 all rows
};

} // namespace engview_jet_tables_detail

int engview_throw_table(HDC dc, const loc_roomtype* room, int y, int x_left, int x_right)
{
    using namespace engview_jet_tables_detail;
    const Grid grid(dc, y, columnsOf(x_left, x_right, 4, 1), x_right);
    grid.text(0, 0, language(20502, "Location"));
    grid.text(1, 0, language(20503, "Throw length"));
    grid.text(2, 0, language(20504, "dt"));
    char head[128];
    std::snprintf(head, sizeof head, "%s (nz)", language(20505, "Near zone").c_str());
    grid.text(0, 1, head);
    const std::string isovel = language(20506, "Isovel");
    const struct {
        float velocity;
        const char* tag;
    } isovels[] = {{0.3f, "iv30"}, {0.2f, "iv20"}};
    for (int i = 0; i < 2; ++i) {
        char v[ENGVIEW_NUMBER_TEXT_SIZE];
        engview_number_text(v, isovels[i].velocity, unit_get_ndes(ENGVIEW_UNIT_VELOCITY), ENGVIEW_UNIT_VELOCITY, 1);
        std::snprintf(head, sizeof head, "%s %s (%s)", isovel.c_str(), v, isovels[i].tag);
        grid.text(0, 2 + i, head);
    }
    // The near zone is kept in the velocity table as the entry with velocity 0.
    const loc_velocitytype* nearZone = entryAt(room, 0.0f);
    const loc_velocitytype* entries[3] = {nearZone, entryAt(room, 0.3f), entryAt(room, 0.2f)};
    for (int c = 0; c < 3; ++c) {
        const loc_velocitytype* e = entries[c];
        if (!e) {
            grid.text(1, 1 + c, "-");
            grid.text(2, 1 + c, "-");
            continue;
        }
        // An isovel that reaches no farther than the near zone is shown as a bound: with a near
        // zone of 1.2 and a throw of 0.9, the cell reads "< 1.2". The c > 0 test keeps the near
        // zone from being compared with itself, which would always give "<".
        if (c > 0 && nearZone && e->throw_m <= nearZone->throw_m)
            grid.text(1, 1 + c, "< " + unitText(ENGVIEW_UNIT_LENGTH, nearZone->throw_m));
        else
            grid.text(1, 1 + c, unitText(ENGVIEW_UNIT_LENGTH, e->throw_m));
        // Differences below 0.5, negative ones included, are shown as "< 0.5" in the user's unit.
        if (e->temp_diff < 0.5f)
            grid.text(2, 1 + c, "< " + unitText(ENGVIEW_UNIT_TEMP_DIFF, 0.5f));
        else
            grid.text(2, 1 + c, unitText(ENGVIEW_UNIT_TEMP_DIFF, e->temp_diff));
    }
    grid.lines(3, 4, "JET_TB1");
    return 3;
}

int engview_velocity_list(HDC dc, const loc_roomtype* room, int y, int x_left, int x_right)
{
    using namespace engview_jet_tables_detail;
    const Grid grid(dc, y, columnsOf(x_left, x_right, 6, 1), x_right);
    grid.text(0, 0, "v");
    grid.text(1, 0, "@d@@T");
    grid.text(2, 0, "S");
    for (int i = 0; i < room->velocity_count && i < LOC_VELOCITIES; ++i) {
        const loc_velocitytype& e = room->velocity_table[i];
        grid.text(0, 1 + i, unitText(ENGVIEW_UNIT_VELOCITY, e.velocity));
        // The table of the velocities the page lists starts without throws:
        // one no jet reached (none simulated, or none that fast) has none to show.
        const bool thrown = e.velocity > 0.01f && e.throw_m > 0.0f;
        grid.text(1, 1 + i, thrown ? unitText(ENGVIEW_UNIT_TEMP_DIFF, e.temp_diff) : "-");
        grid.text(2, 1 + i, thrown ? unitText(ENGVIEW_UNIT_LENGTH, e.throw_m) : "-");
    }
    grid.lines(3, 6, "JET_TB2");
    return 3;
}

// Collects the candidate columns, drops those without a visible velocity, measures the labels of
// the rows asked for, and only then fixes the column positions and draws. The row count returned
// includes the heading and the velocity row, so it is 2 to 5 depending on the flags.
int engview_max_velocities(HDC dc, const loc_roomtype* room, int y, int x_left, int x_right, int flags)
{
    using namespace engview_jet_tables_detail;
    const bool shown = room->show_flag != 0;
    const bool longLabels = (flags & ENGVIEW_MAXV_LONG) != 0;
    // A point whose own AQ velocity is below 0.05 shows that of entry 0: 0.04 at entry 2 with 0.21
    // at entry 0 gives 0.21.
    const auto aqAt = [room](int i) {
        return room->aq_results[i][0] >= 0.05f ? room->aq_results[i][0] : room->aq_results[0][0];
    };
    // A jet result holds velocity, temperature difference and isothermal velocity in that order,
    // while MaxColumn wants the isothermal one first; hence r[2] before r[1].
    const auto column = [room](const char* head, int entry, float aq) {
        const float* r = room->jet_results[entry];
        return MaxColumn{head, r[0], aq, r[2], r[1], -1};
    };
    std::vector<MaxColumn> columns;
    if (shown) {
        columns = {column("v1", 2, aqAt(2)), column("v1@bb", 3, aqAt(3)), column("v2", 4, aqAt(4)),
                   column("v2@bb", 5, aqAt(5)), column("v3", 0, room->aq_results[0][0]),
                   column("v3@bb", 1, room->aq_results[0][0])};
    } else {
        columns = {column("v1", 2, aqAt(2)), column("v1@bb", 3, aqAt(3)), column("v3", 0, room->aq_results[0][0]),
                   column("v3@bb", 1, room->aq_results[0][0])};
    }
    std::vector<MaxColumn> written;
    // The nozzle jet velocity alone decides: a column whose AQ or isothermal value is visible is
    // still dropped when this velocity is not.
    for (const MaxColumn& c : columns)
        if (c.velocity > kVisible)
            written.push_back(c);
    // The column has a value only in the AQ row, so it needs that row's flag as well; without it
    // the column would hold nothing but dashes.
    if ((flags & ENGVIEW_MAXV_AQ) && (flags & ENGVIEW_MAXV_AQ_COLUMN) && room->aq_results[6][0] > kVisible)
        written.push_back(MaxColumn{"v1@bq", 0.0f, room->aq_results[6][0], 0.0f, 0.0f, ENGVIEW_MAXV_AQ});
    // Row flag 0 is the velocity row, so the person's velocity appears there and the other rows
    // show a dash.
    if ((flags & ENGVIEW_MAXV_PERSON) && room->person_velocity > kVisible)
        written.push_back(MaxColumn{"vop", room->person_velocity, 0.0f, 0.0f, 0.0f, 0});

    struct Row {
        int flag;
        int32_t id;
        const char *longLabel, *symbol;
    };
    const Row rows[] = {{0, 20904, "Nozzle jet", "v"},
                        {ENGVIEW_MAXV_AQ, 20906, "AQ diffuser jet", "v-aq"},
                        {ENGVIEW_MAXV_ISOTHERMAL, 20908, "Nozzle jet, isothermal", "v(dt=0)"},
                        {ENGVIEW_MAXV_DT, 20910, "dt (nozzle jet-room air)", "@d@@T"}};
    // Seven units with the first column two of them, else five columns;
    // more columns than these hold share the width rather than being lost
    // past the table's right edge.
    const int firstUnits = shown ? 2 : 1;
    // With show_flag set, six jet columns plus the AQ and person columns make 8, so the width is
    // cut into max(7, 2 + 8) = 10 units. With fewer columns than the minimum layout holds, the
    // spare ones stay empty but keep their lines.
    const int units = std::max(shown ? 7 : 5, firstUnits + static_cast<int>(written.size()));
    std::vector<std::string> labels = {longLabels ? language(20902, "Max. jet velocities")
                                                  : language(20486, "Velocity point")};
    // This test must match the one in the drawing loop below, which takes labels by row number; a
    // difference would shift the labels against their values.
    for (const Row& r : rows)
        if (r.flag == 0 || (flags & r.flag))
            labels.push_back(longLabels ? language(r.id, r.longLabel) : r.symbol);
    int labelWidth = 0;
    for (const std::string& label : labels)
        labelWidth = std::max(labelWidth, engview_label_room(dc, label.c_str(), "JET_TBT"));
    const int margin = 2 * engview_values.m.text_offset;
    const Grid grid(dc, y, columnsFitting(x_left, x_right, units, firstUnits, labelWidth + margin), x_right);
    grid.text(0, 0, labels[0]);
    for (size_t c = 0; c < written.size(); ++c)
        grid.text(0, int(c) + 1, written[c].head);
    int row = 1;
    for (const Row& r : rows) {
        if (r.flag != 0 && !(flags & r.flag))
            continue;
        grid.text(row, 0, labels[static_cast<size_t>(row)]);
        for (size_t c = 0; c < written.size(); ++c) {
            const MaxColumn& col = written[c];
            std::string text;
            if (col.only_row >= 0 && r.flag != col.only_row)
                text = " -";
            else if (r.flag == 0)
                text = velocityText(col.velocity);
            else if (r.flag == ENGVIEW_MAXV_AQ)
                text = velocityText(col.aq);
            else if (r.flag == ENGVIEW_MAXV_ISOTHERMAL)
                text = velocityText(col.isothermal);
            else
                text = unitText(ENGVIEW_UNIT_TEMP_DIFF, col.dt);
            grid.text(row, int(c) + 1, text);
        }
        ++row;
    }
    // By now row counts the heading and the rows written, and units - firstUnits + 1 is the number
    // of columns including the label column, 6 for the 7-unit layout and 5 for the 5-unit one.
    grid.lines(row, units - firstUnits + 1, "JET_TB2");
    return row;
}
