// Sectioned radiant panels: the section object, the water flows of the two
// connection kinds, the range check and the means of the result.
#include "capacity/panel_sections.h"

#include <windows.h>

#include <math.h>
#include <string.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "air/air_moist.h"
#include "base/byte_buffer.h"
#include "capacity/beam_capacity.h"
#include "capacity/dsg_current_product.h"
#include "coil/coil_panel.h"
#include "coil/coil_types.h"
#include "entry/dsg_state.h"
#include "readers/dsg_tdcache.h"
#include "water/qpca_water.h"

namespace panel_sections_detail {

// One section: its panels in series and the values they are evaluated with.
struct SectionRecord {
    int16_t panels;
    float massflow, initial;         // kg/s
    dsg_capacitytype result;
    // Per position in the chain: 0 a supply panel, 1 an exhaust panel, 2 a plain panel, -1 where
    // the layout places none. Evaluating a position that holds -1 fails the section.
    int16_t kinds[PANEL_SECTION_PANELS];
    uint16_t opcase;
    dsg_valuestype values;           // airflows per panel
    dsg_layouttype layout;           // first device count 1
    double room[6];
};

// What an evaluation leaves in its section: the code and the result's
// fields it sets (the rest of the result is cleared).
struct Evaluation {
    int16_t code;
    uint8_t flag;
    float massflow, t_water_out, dp, water, primary;
};

// Changeover counts as heating here, which sets the direction of the outlet search and the sign of
// its limits.
bool heatingCase(int16_t opcase)
{
    return opcase == COIL_HEATING || opcase == COIL_CHANGEOVER;
}

// A negative count adds nothing, so it cannot cancel the panels of another kind.
int layoutPanels(const dsg_layouttype& l)
{
    return std::max(0, int(l.nsupply)) + std::max(0, int(l.nexhaust)) + std::max(0, int(l.nplain));
}

// The panel section calculation object of one call.
class CPanelSections {
public:
    CPanelSections(int16_t opcase, const dsg_valuestype& values, const dsg_layouttype& layout, const double room[6]);
    ~CPanelSections();
    CPanelSections(const CPanelSections&) = delete;
    CPanelSections& operator=(const CPanelSections&) = delete;

    int16_t run(dsg_capacitytype* result);

private:
    int16_t count() const { return static_cast<int16_t>(sections_.nItems()); }
    // The references point into the buffer. The sections are appended in the constructor only, so
    // they stay valid through a calculation.
    SectionRecord& at(int i) { return reinterpret_cast<SectionRecord*>(sections_.data())[i]; }
    void prepare(double total);
    int16_t evaluate(SectionRecord& s, double m);
    int16_t evaluatePanels(SectionRecord& s, double m);
    void findAlike();
    // On return the section holds the evaluation at *flow, also with -3 (held to the minimum flow)
    // and -4 (held to the maximum); connect reads the section's flow from there.
    int16_t flowForDrop(SectionRecord& s, double d, double* flow);
    int16_t connect(dsg_capacitytype* r, double total);
    int16_t pass(dsg_capacitytype* r, double total);
    void collect(dsg_capacitytype* r);

    int16_t opcase_;
    dsg_valuestype values_;
    dsg_layouttype layout_;
    double room_[6];
    float range_[5] = {};            // mass flow per section: min, max; three further values
    CByteBuffer sections_;
    // A section's evaluation depends only on its panels and their kinds and
    // on the flow as a float (the values, layout and room are the object's,
    // fixed for its life), so the bisections' many evaluations at the same
    // flow, and those of sections built alike, are made once: the
    // equal-drop search asks every section at every drop.
    std::vector<int> alike_;         // per section: the first section built alike
    std::unordered_map<uint64_t, Evaluation> evaluated_;  // by (alike section, flow)
    HCURSOR cursor_;
};

// Works from the products in dsg_st, so these must be loaded before the object is made. It stores
// the panels' share of the floor, reads the flow range and appends one cleared record per section;
// prepare fills the records.
CPanelSections::CPanelSections(int16_t opcase, const dsg_valuestype& values, const dsg_layouttype& layout,
                               const double room[6])
    : opcase_(opcase), values_(values), layout_(layout), cursor_(SetCursor(LoadCursor(nullptr, IDC_WAIT)))
{
    memcpy(room_, room, sizeof room_);
    // Plain panels always count towards the area, supply and exhaust panels only with
    // panel_all_counts set. The end of panel_sections_calc counts panels by the same rule.
    const struct {
        const char *code, *params;
        const dsg_pairstype* pairs;
        int16_t devices;
        bool counts;
    } kinds[] = {{dsg_st.code, dsg_st.params, &dsg_st.pairs, layout.nsupply, dsg_st.panel_all_counts != 0},
                 {dsg_st.code2, dsg_st.params2, &dsg_st.pairs2, layout.nexhaust, dsg_st.panel_all_counts != 0},
                 {dsg_st.code3, dsg_st.params3, &dsg_st.pairs3, layout.nplain, true}};
    double area = 0.0;
    for (const auto& k : kinds)
        if (k.counts && k.devices > 0)
            area += coil_panel_kind_area(dsg_st.dbh, k.code, k.params, k.pairs->pairs, k.pairs->count, opcase) *
                    k.devices;
    // A room without length or width stores 0 instead of dividing by zero. Panels of 6 m2 on a 24
    // m2 floor store 0.25.
    const double floor = room[3] * room[4];
    coil_last_value_store(floor > 0.0 ? area / floor : 0.0);
    dsg_beam_data_read(nullptr, dsg_st.code, dsg_st.tdclass, opcase, &range_[0], &range_[1], &range_[2], &range_[3],
                       &range_[4]);
    sections_.setItemSize(sizeof(SectionRecord));
    const int16_t n = values.section_count;
    for (int16_t i = 0; i < n; ++i) {
        SectionRecord s;
        memset(&s, 0, sizeof s);
        sections_.append(&s, sizeof s);
    }
}

CPanelSections::~CPanelSections()
{
    sections_.reset();
    SetCursor(cursor_);
}

// Rebuilds each section from the object's values and layout for one total flow. It runs at the
// start of every pass, and its kinds and counts come out the same each time, which lets the
// evaluations kept from earlier passes be used again.
void CPanelSections::prepare(double total)
{
    const int n = count();
    const int slots = std::min(layoutPanels(layout_), int(PANEL_LAYOUT_SLOTS));
    // The airflows are totals over the devices, so they are split per panel: 60 l/s over 3 supply
    // panels is 20 l/s each. A count of zero or less divides by 1.
    const double d1 = layout_.nsupply > 0 ? layout_.nsupply : 1, d2 = layout_.nexhaust > 0 ? layout_.nexhaust : 1;
    for (int i = 0; i < n; ++i) {
        SectionRecord& s = at(i);
        s.panels = panel_section_count(values_.section_text, static_cast<int16_t>(i));
        for (int p = 0; p < PANEL_SECTION_PANELS; ++p) {
            // The position stays -1 unless a slot names this section and place. With two slots for
            // the same place the first one wins.
            s.kinds[p] = -1;
            for (int j = 0; j < slots; ++j)
                if (layout_.ig[j] == i && layout_.ij[j] == p) {
                    s.kinds[p] = layout_.it[j];
                    break;
                }
        }
        s.opcase = static_cast<uint16_t>(opcase_);
        s.values = values_;
        s.values.qv1 = static_cast<float>(values_.qv1 / d1);
        s.values.qv2 = static_cast<float>(values_.qv2 / d2);
        s.layout = layout_;
        // The airflow was already divided by the supply count, so the step must see a single
        // device.
        s.layout.nsupply = 1;
        memcpy(s.room, room_, sizeof s.room);
        // An equal share of the total, 0.6 kg/s over 3 sections being 0.2 each. Equal flow
        // evaluates at this share; equal drop replaces it with the flow it finds.
        if (values_.panel_connection == 1 || values_.panel_connection == 2)
            s.massflow = s.initial = static_cast<float>(n > 0 ? total / n : 0.0);
    }
    // Compares the panel counts and kinds, so it has to follow the loop that fills them.
    findAlike();
}

// Points each section at the first one with the same panel count and the same kinds in the same
// order. Three sections of which the first and last match give 0, 1, 0.
void CPanelSections::findAlike()
{
    const int n = count();
    alike_.assign(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        const SectionRecord& s = at(i);
        int j = 0;
        // The search stops at i itself when no earlier section matches, so a section can stand for
        // itself.
        while (j < i && !(at(j).panels == s.panels && memcmp(at(j).kinds, s.kinds, sizeof s.kinds) == 0))
            ++j;
        alike_[static_cast<size_t>(i)] = j;
    }
}

// Returns the stored evaluation for this flow or makes and stores a new one. Either way the
// section ends with the same flow, result and code.
int16_t CPanelSections::evaluate(SectionRecord& s, double m)
{
    // evaluatePanels uses the flow only as a float, so two doubles that round to the same float
    // may share one entry.
    const float flow = static_cast<float>(m);
    uint32_t bits = 0;
    memcpy(&bits, &flow, sizeof bits);
    // The index comes from the address, so s must be an element of the section buffer and not a
    // copy.
    const int index = static_cast<int>(&s - &at(0));
    // The upper half is the alike section, the lower half the bits of the flow: section 2 at 0.5
    // kg/s gives 0x000000023F000000.
    const uint64_t key = uint64_t(uint32_t(alike_[static_cast<size_t>(index)])) << 32 | bits;
    const auto found = evaluated_.find(key);
    if (found != evaluated_.end()) {
        const Evaluation& e = found->second;
        memset(&s.result, 0, sizeof s.result);
        s.massflow = flow;
        s.result.flag = e.flag;
        s.result.massflow = e.massflow;
        s.result.t_water_out[1] = e.t_water_out;
        s.result.dp = e.dp;
        s.result.group[1].water = e.water;
        s.result.group[1].primary = e.primary;
        return e.code;
    }
    const int16_t code = evaluatePanels(s, m);
    // Failures are kept as well, so a flow that failed returns its code again without a new
    // calculation.
    evaluated_.emplace(key, Evaluation{code, s.result.flag, s.result.massflow, s.result.t_water_out[1], s.result.dp,
                                       s.result.group[1].water, s.result.group[1].primary});
    return code;
}

// Follows the water through the chain: each panel is rated with the full section flow, and its
// outlet temperature is the inlet of the next. Pressure drops add up, while water and primary
// capacity become means per panel. The first panel with a nonzero code ends the chain and passes
// its code on.
int16_t CPanelSections::evaluatePanels(SectionRecord& s, double m)
{
    memset(&s.result, 0, sizeof s.result);
    s.massflow = static_cast<float>(m);
    // The count comes from free text and can exceed the kinds array: an item of 7 is evaluated as
    // 5 panels.
    const int panels = std::min<int>(std::max<int16_t>(s.panels, 0), PANEL_SECTION_PANELS);
    double inlet = s.values.inlet;
    double water = 0.0, primary = 0.0, dp = 0.0;
    for (int p = 0; p < panels; ++p) {
        dsg_valuestype v = s.values;
        v.massflow_given = 1;
        v.massflow = static_cast<float>(m);
        v.inlet = static_cast<float>(inlet);
        DsgCurrentProduct product;
        switch (s.kinds[p]) {
        case 0:
            // A supply panel keeps the primary airflow only; the other two kinds are rated without
            // any air.
            v.qv2 = 0.0f;
            break;
        case 1:
            v.qv1 = v.qv2 = 0.0f;
            product.select(dsg_st.code2, dsg_st.params2, dsg_st.pairs2);
            break;
        case 2:
            v.qv1 = v.qv2 = 0.0f;
            // Up to 0.5 no other product is selected, and the plain panel is rated with the
            // current one.
            if (dsg_st.panel_value > 0.5f)
                product.select(dsg_st.code3, dsg_st.params3, dsg_st.pairs3);
            break;
        default:
            return -1;
        }
        dsg_capacitytype one = {};
        const int16_t code = beam_capacity_step(static_cast<int16_t>(s.opcase), 1, &v, &s.layout, s.room[0],
                                                s.room[1], s.room[2], s.room[3], s.room[4], s.room[5], &one);
        if (code != 0)
            return code;
        uint8_t laminar = 0;
        // The drop per metre is taken at this panel's own inlet temperature, so it changes along
        // the chain. At 80 Pa/m, 12 m of pipe add 960 Pa.
        const double per_metre =
            qpca_panel_dp_per_meter_Pa(static_cast<float>(m), static_cast<float>(inlet), dsg_st.panel_pipe_d, &laminar);
        dp += per_metre * coil_panel_pipe_length(dsg_st.dbh, dsg_st.code, dsg_st.params, s.opcase);
        // One laminar panel flags the whole section, and collect passes the flag on to the total
        // result.
        if (laminar)
            s.result.flag = 1;
        water += one.group[1].water;
        primary += one.group[1].primary;
        inlet = one.t_water_out[1];
    }
    s.result.massflow = static_cast<float>(m);
    // After the loop this is the last panel's outlet, or the supply temperature when the section
    // has no panels.
    s.result.t_water_out[1] = static_cast<float>(inlet);
    s.result.dp = static_cast<float>(dp);
    if (panels > 0) {
        s.result.group[1].water = static_cast<float>(water / panels);
        s.result.group[1].primary = static_cast<float>(primary / panels);
    }
    return 0;
}

// Bisects the flow until the section's drop meets d, relying on the drop rising with the flow.
// Both ends of the range are tried first, so a drop outside them returns the nearer end and its
// code.
int16_t CPanelSections::flowForDrop(SectionRecord& s, double d, double* flow)
{
    double lo = range_[0], hi = range_[1];
    int16_t code = evaluate(s, lo);
    if (code != 0)
        return code;
    if (d < s.result.dp) {
        *flow = lo;
        return -3;
    }
    if ((code = evaluate(s, hi)) != 0)
        return code;
    if (d > s.result.dp) {
        *flow = hi;
        return -4;
    }
    *flow = hi;
    // Ends within 0.05 of the wanted drop or when the bracket is down to 0.0005 kg/s. A range of
    // 0.02 to 0.15 starts at 0.085 and needs at most nine halvings.
    while (hi - lo > 0.0005) {
        const double mid = (lo + hi) / 2.0;
        if ((code = evaluate(s, mid)) != 0)
            return code;
        *flow = mid;
        if (fabs(s.result.dp - d) <= 0.05)
            break;
        if (d < s.result.dp)
            hi = mid;
        else
            lo = mid;
    }
    return 0;
}

// Shares the total among the sections by the connection kind, then checks
// each section's flow against the range and collects the rows and means.
int16_t CPanelSections::connect(dsg_capacitytype* r, double total)
{
    const int n = count();
    if (values_.panel_connection == 2) {
        // The flow per section; collect leaves it alone because it is above zero.
        r->massflow = static_cast<float>(total / n);
        for (int i = 0; i < n; ++i)
            if (const int16_t code = evaluate(at(i), at(i).massflow))
                return code;
    } else if (values_.panel_connection == 1) {
        // Equal drop: searches for the common pressure drop at which the section flows add up to
        // the total.
        double lo = 1.0, hi = 99999.0;
        while (hi - lo > 0.5) {
            const double d = (lo + hi) / 2.0;
            double sum = 0.0;
            int16_t last = 0;
            for (int i = 0; i < n; ++i) {
                double flow = 0.0;
                last = flowForDrop(at(i), d, &flow);
                if (last == -1)
                    return -1;
                // A section held to an end of its range still has a usable flow, so -3 and -4 do
                // not stop the search.
                if (last != 0 && last != -3 && last != -4)
                    return last;
                sum += flow;
            }
            // last is the code of the last section, so the search stops early only when that
            // section lies inside its range.
            if (last == 0 && fabs(sum - total) < 0.0005)
                break;
            // Too much flow asks for a smaller drop. The first try is 50000; if its sum exceeds
            // the total, the next is 25000.5.
            if (last == -4 || sum > total)
                hi = d;
            else
                lo = d;
        }
    } else {
        return -1;
    }
    int16_t code = 0;
    // Stops at the first section out of range and reports its flow. The margin of 0.0005 kg/s
    // allows for the searches' tolerance: with a maximum of 0.15, a flow of 0.1503 passes and
    // 0.151 gives -4.
    for (int i = 0; i < n && code == 0; ++i) {
        const double m = at(i).massflow;
        if (m < range_[0] - 0.0005 || m > range_[1] + 0.0005) {
            r->failing_flow = static_cast<float>(m);
            code = m < range_[0] ? -3 : -4;
        }
    }
    // Runs for an out-of-range flow too, because the outlet search in run reads the mixed
    // temperature of such passes.
    collect(r);
    return code;
}

// Combines the sections as parallel branches: the outlet is the flow-weighted mix, the drop is the
// largest one, and the capacities are plain means per section. With 0.1 kg/s at 16 degrees and
// 0.05 at 19 the outlet is 17.
void CPanelSections::collect(dsg_capacitytype* r)
{
    const int n = count();
    double water = 0.0, primary = 0.0, flow = 0.0, weighted = 0.0, dp = 0.0;
    r->nrows = 0;
    for (int i = 0; i < n; ++i) {
        const SectionRecord& s = at(i);
        water += s.result.group[1].water;
        primary += s.result.group[1].primary;
        flow += s.massflow;
        weighted += double(s.result.t_water_out[1]) * s.massflow;
        dp = std::max<double>(dp, s.result.dp);
        r->flag |= s.result.flag;
        // Sections beyond the row table get no row but have already been counted in the means, so
        // this test must stay below the sums.
        if (i >= DSG_CAPACITY_ROWS)
            continue;
        dsg_sectionrowtype& row = r->rows[r->nrows++];
        // Also supplies the terminator of row.kinds, since the strncpy below may fill all but the
        // last byte.
        memset(&row, 0, sizeof row);
        row.panels = s.panels;
        row.one = 1;
        row.massflow = s.massflow;
        row.water = s.result.group[1].water;
        row.primary = s.result.group[1].primary;
        row.dp = s.result.dp;
        std::string text;
        for (int p = 0; p < s.panels; ++p) {
            // Positions past the evaluated ones have no stored kind and are shown as "?".
            const int16_t kind = p < PANEL_SECTION_PANELS ? s.kinds[p] : -1;
            if (p > 0)
                text += " - ";
            if (kind == 0)
                text += std::string(dsg_st.code, strnlen(dsg_st.code, 5));
            else if (kind == 1)
                text += std::string(dsg_st.code2, strnlen(dsg_st.code2, 5));
            else if (kind == 2)
                text += std::string(dsg_st.code3, strnlen(dsg_st.code3, 3));
            else
                text += "?";
        }
        strncpy(row.kinds, text.c_str(), sizeof row.kinds - 1);
    }
    r->t_water_out[1] = static_cast<float>(flow > 0.0 ? weighted / flow : 0.0);
    r->group[1].water = static_cast<float>(water / n);
    r->group[1].primary = static_cast<float>(primary / n);
    r->dp = static_cast<float>(dp);
    // Equal drop has set no flow yet, so it gets the mean of the flows found.
    if (!(r->massflow > 0.0f))
        r->massflow = static_cast<float>(flow / n);
}

int16_t CPanelSections::pass(dsg_capacitytype* r, double total)
{
    // collect ORs into the flag and keeps a flow already set, so values of an earlier pass must
    // not remain.
    memset(r, 0, sizeof *r);
    prepare(total);
    return connect(r, total);
}

// With the flow given, a single pass does it. Otherwise the total flow is bisected until the mixed
// outlet meets the target, after both ends of the range have shown that the target lies between
// them.
int16_t CPanelSections::run(dsg_capacitytype* r)
{
    const int n = count();
    if (n <= 0)
        return 0;
    if (values_.panel_connection != 1 && values_.panel_connection != 2)
        return -1;
    if (values_.massflow_given)
        return pass(r, values_.massflow);
    const double target = values_.outlet;
    const bool heating = heatingCase(opcase_);
    values_.massflow_given = 1;
    // The total's limits are those of one section times the count: 3 sections of 0.02 to 0.15 kg/s
    // allow 0.06 to 0.45.
    const double lo0 = n * double(range_[0]), hi0 = n * double(range_[1]);
    int16_t code = pass(r, lo0);
    // The smallest flow changes the water temperature most. If heating still leaves the outlet too
    // warm, or cooling too cold, only a flow below the range could reach the target.
    if (code == 0 && (heating ? r->t_water_out[1] > target + 0.05 : r->t_water_out[1] < target - 0.05))
        return -3;
    if (code != 0 && code != -3 && code != -4)
        return code;
    code = pass(r, hi0);
    // The mirrored case: the largest flow changes the temperature least, and if that is still too
    // much the target needs more than the range allows.
    if (code == 0 && (heating ? r->t_water_out[1] < target - 0.05 : r->t_water_out[1] > target + 0.05))
        return -4;
    if (code != 0 && code != -3 && code != -4)
        return code;
    double lo = lo0, hi = hi0, total = hi0;
    for (int i = 0; i < PANEL_PASSES; ++i) {
        total = (lo + hi) / 2.0;
        code = pass(r, total);
        if (code != 0 && code != -3 && code != -4)
            return code;
        const double out = r->t_water_out[1];
        // Returns the code of this pass, so a settled outlet can still come with -3 or -4 for a
        // section out of range.
        if (fabs(target - out) < 0.05 || hi - lo < 0.0005)
            return code;
        // More flow brings the outlet closer to the inlet. Heating towards 40 with an outlet of 37
        // raises the flow, as does cooling with an outlet above the target.
        const bool below = out < target;
        if (heating == below)
            lo = total;
        else
            hi = total;
    }
    // The passes ran out: the half of the range the total ended in decides which limit is
    // reported.
    return total > (lo0 + hi0) / 2.0 ? -4 : -3;
}

} // namespace panel_sections_detail

// Steps over index dashes and reads the digits up to the next one: index 1 of "3-12-2" gives 12.
int16_t panel_section_count(const char* text, int16_t index)
{
    if (!text || index < 0)
        return 0;
    const char* p = text;
    // The length is bounded by the field's size, so a text that fills it without a terminator is
    // not read past its end.
    const char* end = text + strnlen(text, DSG_VALUES_SECTION_TEXT - 1);
    for (int16_t i = 0; i < index; ++i) {
        p = static_cast<const char*>(memchr(p, '-', static_cast<size_t>(end - p)));
        if (!p)
            return 0;
        ++p;
    }
    int value = 0;
    bool digits = false;
    for (; p < end && *p != '-'; ++p) {
        if (*p < '0' || *p > '9')
            return 0;
        // Capping at every digit keeps a long number from overflowing the int and lets the result
        // fit the int16_t.
        value = std::min(value * 10 + (*p - '0'), 9999);
        digits = true;
    }
    // Tells an empty item from a number: index 1 of "3--2" has no digits and gives 0.
    return digits ? static_cast<int16_t>(value) : 0;
}

int16_t panel_sections_calc(int16_t opcase, const dsg_valuestype* values, const dsg_layouttype* layout,
                            double t_room, double t_device, double rh, double room_length, double room_width,
                            double room_height, dsg_capacitytype* result)
{
    using namespace panel_sections_detail;
    if (!result)
        return -1;
    // Cleared ahead of the other checks, so a call refused with -1 also leaves zeros.
    memset(result, 0, sizeof *result);
    if (!values || !layout || values->section_count > PANEL_LAYOUT_SLOTS)
        return -1;
    int16_t code = 0;
    int in_sections = 0;
    if (values->section_count > 0) {
        // The order matters: the constructor takes the floor from entries 3 and 4, and
        // evaluatePanels hands all six on by position.
        const double room[6] = {t_room, t_device, rh, room_length, room_width, room_height};
        CPanelSections sections(opcase, *values, *layout, room);
        code = sections.run(result);
        // Drops the partial values of a failed calculation, while -3 and -4 keep theirs together
        // with the failing flow.
        if (code == -1 || code == -2)
            memset(result, 0, sizeof *result);
        for (int16_t i = 0; i < values->section_count; ++i)
            in_sections += panel_section_count(values->section_text, i);
    }
    const int held = dsg_st.panel_all_counts ? layoutPanels(*layout) : std::max(0, int(layout->nplain));
    // Replaces the sections' mean primary capacity with that of one supply panel. For "3-3-2" the
    // text names 8 panels, so a layout holding 10 comes here and one holding 8 does not.
    if (in_sections < held && code != -1 && code != -2) {
        const double n1 = layout->nsupply > 0 ? layout->nsupply : 1;
        result->group[1].primary = static_cast<float>(
            air_supply_capacity(t_room, rh, values->qv1 / n1, values->supply1, 0.0, heatingCase(opcase)));
    }
    return code;
}
