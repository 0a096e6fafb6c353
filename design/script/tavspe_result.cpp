// The result file of the scripted calculation: per product a block of
// tab-separated tables in the script's display units, and error lines.
#include "script/tavspe_calc.h"

#include "pressure/qpca_dpconv.h"
#include "units/qa_units.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace tavspe_result_detail {

// Turns calculated rows into the text of the result file. One table ties each output code to its
// heading, unit property and cell format; the heading, the unit line and the rows are all built by
// walking the script's output list through that table, which keeps them aligned. Row values are
// looked up by code and converted to display units on the way out. Both writers do nothing while
// no result file is open.
enum Format : uint8_t { kUnit, kText, kPos, kLw, kNrNc, kInd };

// One output column as the script names it. The format picks the branch in cell(); the property
// matters for kUnit cells, where it selects both the conversion and the label.
struct Column {
    const char* code;
    const char* header;
    int property;   // unit property of the label and the value; 0: no label
    Format format;
};

// Unit properties of the display values.
enum { kPressure = 10, kAirflow = 12, kWaterflow = 13, kLength = 16, kTemperature = 20, kPower = 22, kSound = 28 };

// The codes are what a script's outputs are matched against. LW8 is one entry but fills eight
// cells, so its heading, its unit entry and its cell text must each hold seven inner tabs, or the
// columns after it shift.
constexpr Column kColumns[] = {
    {"CODE", "Code", 0, kText},
    {"A", "Opening", 0, kPos},
    {"QV", "Qv", kAirflow, kUnit},
    {"QVN", "Qv-Nozzle", kAirflow, kUnit},
    {"QVA", "Qv-Aq", kAirflow, kUnit},
    {"DPT", "dPt", kPressure, kUnit},
    {"DPS", "dPs", kPressure, kUnit},
    {"LW8", "Lw63\tLw125\tLw250\tLw500\tLw1k\tLw2k\tLw4k\tLw8k", 0, kLw},
    {"LPA", "LpA", kSound, kUnit},
    {"NRNC", "NR/NC", 0, kNrNc},
    {"LD", "LD", kLength, kUnit},
    {"L02", "L02", kLength, kUnit},
    {"L025", "L025", kLength, kUnit},
    {"IL02", "IL02", kLength, kUnit},
    {"IL025", "IL025", kLength, kUnit},
    {"QMW", "QMW", kWaterflow, kUnit},
    {"TW1", "Tw1", kTemperature, kUnit},
    {"TW2", "Tw2", kTemperature, kUnit},
    {"TS", "Ts", kTemperature, kUnit},
    {"PW", "PW", kPower, kUnit},
    {"PE", "PE", kPower, kUnit},
    {"PA", "PA", kPower, kUnit},
    {"PT", "PT", kPower, kUnit},
    {"IND", "Ind.", 0, kInd},
    {"LMIN", "Lmin", kLength, kUnit},
    {"BMIN", "Bmin", kLength, kUnit},
    {"AQ", "AqPos", 0, kPos},
};

// The match is exact and case-sensitive. Null means an unknown code, which the callers skip.
const Column* columnOf(const char* code)
{
    for (const Column& c : kColumns)
        if (std::strcmp(c.code, code) == 0)
            return &c;
    return nullptr;
}

std::string number(int property, float value)
{
    // Zero stands for a value that was not calculated or does not apply, so it becomes a dash:
    // 0.0005 gives "-", while -0.5 is still written as a number.
    if (std::fabs(value) <= 0.001f)
        return "-";
    char buf[64];
    unit_set_sz(buf, property, value, 0);
    return buf;
}

// A value of the block's head lines, written even when it is 0.
std::string plain(int property, float value)
{
    char buf[64];
    unit_set_sz(buf, property, value, 0);
    return buf;
}

std::string label(int property)
{
    char buf[UNIT_LABEL_SIZE];
    // Starts as an empty string, so the label is blank if unit_get_label writes nothing.
    buf[0] = '\0';
    unit_get_label(property, buf);
    return buf;
}

// The unit entry of a column; the LpA column shows none.
std::string unitEntry(const Column& c)
{
    if (c.format == kLw)
        return "Hz\tHz\tHz\tHz\tHz\tHz\tHz\tHz";
    return c.format == kUnit && c.property != kSound ? label(c.property) : std::string();
}

// Finds a value through a table of member pointers, so a new plain column needs an entry here as
// well as in kColumns. A code without an entry gives 0, which number() shows as a dash.
float fieldOf(const tavspe_worktype& w, const tavspe_rowtype& r, const char* code)
{
    struct Field {
        const char* code;
        float tavspe_rowtype::*member;
    };
    static constexpr Field kFields[] = {
        {"QV", &tavspe_rowtype::qv},     {"QVN", &tavspe_rowtype::qvn},   {"QVA", &tavspe_rowtype::qva},
        {"DPT", &tavspe_rowtype::dpt},   {"LPA", &tavspe_rowtype::lpa},   {"LD", &tavspe_rowtype::ld},
        {"L02", &tavspe_rowtype::l02},   {"L025", &tavspe_rowtype::l025}, {"IL02", &tavspe_rowtype::il02},
        {"IL025", &tavspe_rowtype::il025}, {"QMW", &tavspe_rowtype::qmw}, {"TW1", &tavspe_rowtype::tw1},
        {"TW2", &tavspe_rowtype::tw2},   {"PW", &tavspe_rowtype::pw},     {"PE", &tavspe_rowtype::pe},
        {"PA", &tavspe_rowtype::pa},     {"PT", &tavspe_rowtype::pt},     {"LMIN", &tavspe_rowtype::lmin},
        {"BMIN", &tavspe_rowtype::bmin}, {"A", &tavspe_rowtype::a},       {"AQ", &tavspe_rowtype::aq},
    };
    // The static pressure is not read from the row but derived from its total pressure at the
    // row's airflow, with the product's flow data.
    if (std::strcmp(code, "DPS") == 0)
        return qpca_dptot_to_dpst(&w.fd, r.qv, r.dpt);
    // The supply temperature belongs to the script, so it is the same in each row.
    if (std::strcmp(code, "TS") == 0)
        return tavspe_st.ts;
    for (const Field& f : kFields)
        if (std::strcmp(f.code, code) == 0)
            return r.*f.member;
    return 0.0f;
}

// Formats that need more than one number, or text, return from the switch; kUnit leaves it and
// goes through the unit conversion. Positions are written as they are, so an opening of 0 reads
// "0.0", not a dash.
std::string cell(const tavspe_worktype& w, const tavspe_rowtype& r, const Column& c)
{
    char buf[96];
    switch (c.format) {
    case kText:
        return w.fd.name;
    case kPos:
        std::snprintf(buf, sizeof buf, "%0.1f", fieldOf(w, r, c.code));
        return buf;
    case kLw:
        std::snprintf(buf, sizeof buf, "%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d", r.lw[0], r.lw[1], r.lw[2], r.lw[3], r.lw[4],
                      r.lw[5], r.lw[6], r.lw[7]);
        return buf;
    case kNrNc:
        std::snprintf(buf, sizeof buf, "%0.0f/%0.0f", r.nr, r.nc);
        return buf;
    case kInd:
        // The bounds lie between the script's settings of 0, 50 and 100 %, which give OFF, MID and
        // MAX; 25 already counts as MID and 75 as MAX.
        return r.ind < 25 ? "OFF" : r.ind < 75 ? "MID" : "MAX";
    case kUnit:
        break;
    }
    return number(c.property, fieldOf(w, r, c.code));
}

} // namespace tavspe_result_detail

void tavspe_write_error(const tavspe_worktype* w, const char* text)
{
    if (tavspe_st.file == nullptr)
        return;
    std::fprintf(tavspe_st.file, "**\tClass: %s\tProduct: %s\tError: %s\t**\n", w->cls, w->product.name, text);
}

// Writes the product lines, the script's conditions, the table and a closing blank line. The rows
// must be final by now, since nothing is calculated here except the static pressure.
void tavspe_write_block(const tavspe_worktype* w)
{
    namespace rd = tavspe_result_detail;
    FILE* f = tavspe_st.file;
    const tavspe_statetype& s = tavspe_st;
    if (f == nullptr)
        return;
    std::fprintf(f, "%s %s\n", w->product.code, w->product.description);
    if (w->product.subcode[0] != '\0')
        std::fprintf(f, "%s %s\n", w->product.subcode, w->product.subdescription);
    const std::string len = rd::label(rd::kLength);
    std::fprintf(f, "Room size:\t%s, %s, %s %s\n", rd::plain(rd::kLength, s.room[0]).c_str(),
                 rd::plain(rd::kLength, s.room[1]).c_str(), rd::plain(rd::kLength, s.room[2]).c_str(), len.c_str());
    std::fprintf(f, "Room air:\t%s %s / %0.0f %%\n", rd::plain(rd::kTemperature, s.tr).c_str(),
                 rd::label(rd::kTemperature).c_str(), s.rhr);
    std::fprintf(f, "Inst. point:\t%s, %s, %s %s\n", rd::plain(rd::kLength, static_cast<float>(s.inst[0])).c_str(),
                 rd::plain(rd::kLength, static_cast<float>(s.inst[1])).c_str(),
                 rd::plain(rd::kLength, static_cast<float>(s.inst[2])).c_str(), len.c_str());
    // Any case other than 0 and 2 is titled as plain heating.
    std::fputs(w->opcase == 0   ? "Cooling calculation results\n"
               : w->opcase == 2 ? "Heating changeover calculation results\n"
                                : "Heating calculation results\n",
               f);
    std::string header, units;
    // Unknown codes are left out here and in the row loop by the same test; both loops must keep
    // it, or cells would slip under the wrong heading. Each entry ends with a tab, the last one
    // too.
    for (int i = 0; i < s.noutputs; ++i)
        if (const rd::Column* c = rd::columnOf(s.outputs[i])) {
            header += std::string(c->header) + "\t";
            units += rd::unitEntry(*c) + "\t";
        }
    std::fprintf(f, "%s\n%s\n", header.c_str(), units.c_str());
    // With no rows the headings are still written, so the block shows that the product was
    // handled.
    for (int r = 0; r < w->nrows; ++r) {
        std::string line;
        for (int i = 0; i < s.noutputs; ++i)
            if (const rd::Column* c = rd::columnOf(s.outputs[i]))
                line += rd::cell(*w, w->rows[r], *c) + "\t";
        std::fprintf(f, "%s\n", line.c_str());
    }
    std::fputs("\n", f);
}
