// "JETDEBUG.TXT" and the jet debug table's texts.
#include "jets/jet_trace.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "entry/dsg_entry.h"
#include "entry/dsg_state.h"
#include "eto/eto_jetdebug.h"
#include "gwmsg.h"
#include "gwstate.h"
#include "memo/qa_findfile.h"

namespace jet_trace_detail {

// The search for the trace file, made once per loaded module, and whether
// the file was opened since.
struct TraceState {
    bool searched = false;
    bool found = false;
    // Filled by the search in jet_trace_after_measure and meaningful only while found is set.
    char path[320] = {};
    bool opened = false;
};

TraceState& traceState()
{
    static TraceState state;
    return state;
}

// Formats into a fixed buffer and appends the result. One call yields at most 511 characters, so
// long texts must be built from several calls.
void appendf(std::string& out, const char* format, ...)
{
    char small[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    // vsnprintf returns the length the whole text would have had. At 600 only the 511 characters
    // really in the buffer are appended; a negative value, an encoding error, appends nothing.
    if (n > 0)
        out.append(small, static_cast<size_t>(n < static_cast<int>(sizeof small) ? n : sizeof small - 1));
}

// The arrays lie level by level with dir_count of them each, so level 2 with four directions
// starts at index 8. Null when the path has no arrays or too few for the level.
const gwarray* firstArrayOfLevel(const jet_pathtype* path, int level)
{
    const int idx = level * path->dir_count;
    if (!path->arrays.items || idx < 0 || idx >= path->arrays.count)
        return nullptr;
    return static_cast<const gwarray*>(path->arrays.items) + idx;
}

// The block of one velocity level: the jet's start values, the column line
// and one row per point. wide selects the file's spaced key texts.
void levelBlock(std::string& out, const jet_outlettype* o, const jet_pathtype* path, int level, int16_t jet,
                bool file)
{
    // The clamp protects the per-jet array lookups only; the JetIndex line still prints the index
    // as it was given.
    const int j = jet >= 0 && jet < JET_MAX_JETS ? jet : 0;
    appendf(out, file ? "JetIndex       = %hd\r\n" : "JetIndex = %hd\r\n", jet);
    appendf(out, file ? "VelocityZone   = %0.2f\r\n" : "VelocityZone = %0.2f\r\n", path->levels[level]);
    appendf(out,
            file ? "Initial qv     = %0.2lf l/s (inludes induction airflow)\r\n"
                 : "Initial qv = %0.2lf l/s (inludes induction airflow)\r\n",
            o->qv0[j] * 1000.0);
    appendf(out, file ? "Outlet area    = %0.4lf m2\r\n" : "Outlet area = %0.4lf m2\r\n", o->area[j]);
    appendf(out, file ? "Initial angle  = %0.1lf deg\r\n" : "Initial angle = %0.1lf deg\r\n", o->blow_angle);
    appendf(out, file ? "Induction coeff= %0.4lf\r\n" : "Induction coeff = %0.4lf\r\n", o->induction[j]);
    appendf(out, file ? "Initial c-coeff= %0.4lf\r\n" : "Initial c-coeff = %0.4lf\r\n", o->c0[j]);
    out += "\r\n";
    // The column names must keep the order of the values in the row format below, as both are
    // plain tab-separated text.
    out += "i\ts[m]\tx[m]\tz[m]\tqv[l/s]\tv[m/s]\tthick\tgr[m/s]\tsts\tdT[C]\tm\tc\tkc\tks\tki\r\n";
    // A level without an array still gets its start values and column line, just no rows. Of a
    // level's directions only the first is listed.
    const gwarray* a = firstArrayOfLevel(path, level);
    if (!a)
        return;
    const jet_pointtype* pts = static_cast<const jet_pointtype*>(a->items);
    for (int32_t i = 0; i < a->count; ++i) {
        const jet_pointtype& p = pts[i];
        appendf(out,
                "%d\t%0.2lf\t%0.2lf\t%0.2lf\t%0.2lf\t%0.4lf\t%0.4lf\t%0.4lf\t%d\t%0.4lf\t%0.2lf\t%0.2lf\t%0.2lf\t%0.2lf\t%0.2lf"
                "\r\n",
                static_cast<int>(i), p.s, p.x, p.z, p.q * 1000.0, p.v, p.thick, p.gr, static_cast<int>(p.phase),
                p.dt_neg, p.m, p.c, p.kc, p.ks, p.ki);
    }
}

std::string fileText(const jet_spacetype* sp, const jet_outlettype* o, const jet_pathtype* path, int16_t jet)
{
    std::string out;
    // Device data are written with jet 0 only, so the blocks of jets 1 and up follow under the
    // header of their device.
    if (jet == 0) {
        // The extra zeroed byte ends the string even when the code fills all JET_CODE_SIZE
        // characters.
        char code[JET_CODE_SIZE + 1] = {};
        std::memcpy(code, o->code, JET_CODE_SIZE);
        appendf(out, "\r\n\t\t---- NEW %s ----\r\n\r\n", code);
        out += "= ROOM DATA =\n";
        // The room sizes come from the design state, while the temperatures and device spacing
        // below come from the jet's own space.
        const loc_roomtype& room = dsg_st.locroom;
        appendf(out, "WIDTH    : %0.1f\r\n", room.width);
        appendf(out, "LENGTH   : %0.1f\r\n", room.length);
        appendf(out, "HEIGHT   : %0.1f\r\n", room.height);
        appendf(out, "OCCU H   : %0.1f\r\n", room.zone_height);
        appendf(out, "RTEMP    : %0.1f\r\n", sp->room_temp);
        appendf(out, "STEMP    : %0.1f\r\n", sp->supply_temp);
        appendf(out, "QV       : %0.1f\r\n", sp->qv);
        appendf(out, "DIFF W   : %0.1f\r\n", sp->diff_w);
        appendf(out, "DIFF L   : %0.1f\r\n", sp->diff_l);
        appendf(out, "#DIFF W  : %d\r\n", static_cast<int>(sp->n_diff_w));
        appendf(out, "#DIFF L  : %d\r\n", static_cast<int>(sp->n_diff_l));
        appendf(out, "OPPO STS : %d\r\n", static_cast<int>(sp->opposite));
        out += "\r\n= DEVICE DATA =\r\n";
        appendf(out, "INST H: %0.1f\r\n", o->install_h);
        appendf(out, "TEMP  : %0.1f\r\n\r\n", o->supply_temp);
    }
    for (int level = 0; level < path->level_count && level < JET_MAX_LEVELS; ++level) {
        levelBlock(out, o, path, level, jet, true);
        out += "\r\n\r\n";
    }
    return out;
}

} // namespace jet_trace_detail

void jet_trace_file(const jet_spacetype* space, const jet_outlettype* outlet, const jet_pathtype* path,
                    const char* file, int16_t jet)
{
    using namespace jet_trace_detail;
    if (!space || !outlet || !path || !file || !file[0])
        return;
    TraceState& state = traceState();
    const bool first = !state.opened;
    // Set before the file is opened, so a failed first attempt counts as well: the message appears
    // once at most, and later calls append instead of emptying the file.
    state.opened = true;
    // Binary mode keeps the line ends exactly as the text builder wrote them. The file is opened
    // and closed for each jet, so the text written so far is on disk between calls.
    FILE* f = std::fopen(file, first ? "wb+" : "ab+");
    if (!f) {
        if (first && dsg_interactive())
            gwmsg_info(gwst.mainwnd, "Couldn't create jetdebug file. You probably don't have writing permissions to "
                                     "current folder!");
        return;
    }
    const std::string text = fileText(space, outlet, path, jet);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

std::string jet_trace_table_text(const jet_spacetype* space, const jet_outlettype* outlet, const jet_pathtype* path,
                                 int16_t jet)
{
    using namespace jet_trace_detail;
    std::string out;
    // An empty string stands for missing input, which jet_trace_table relies on.
    if (!space || !outlet || !path)
        return out;
    // Positions are held in mm and printed in m: 2700 becomes 2.70.
    appendf(out, "Device position: X=%0.2lf, Y=%0.2lf, Z=%0.2lf m (Origo in room center)\r\n",
            outlet->position[0] / 1000.0, outlet->position[1] / 1000.0, outlet->position[2] / 1000.0);
    out += space->opposite == 1 ? "Opposite status : JET\r\n" : "Opposite status : WALL\r\n";
    appendf(out, "Blow temperature: %0.1f C", outlet->supply_temp);
    for (int level = 0; level < path->level_count && level < JET_MAX_LEVELS; ++level) {
        out += "\r\n\r\n";
        levelBlock(out, outlet, path, level, jet, false);
    }
    return out;
}

void jet_trace_table(const jet_spacetype* space, const jet_outlettype* outlet, const jet_pathtype* path, int16_t jet,
                     int16_t device_no)
{
    const std::string text = jet_trace_table_text(space, outlet, path, jet);
    // This also guards the next lines: the text is empty whenever outlet is null, so outlet can be
    // read from here on.
    if (text.empty())
        return;
    // Supply and room air less than 0.05 degrees apart count as isothermal: 24.00 against 24.04
    // does, against 24.10 does not.
    const int16_t isothermal = std::fabs(outlet->supply_temp - outlet->room_temp) < 0.05 ? 1 : 0;
    jet_debug_table_add(jet, text.c_str(), device_no, isothermal);
}

void jet_trace_after_measure(const jet_spacetype* space, const jet_outlettype* outlet, const jet_pathtype* path,
                             int16_t jet, int16_t device_no)
{
    using namespace jet_trace_detail;
    TraceState& state = traceState();
    if (!state.searched) {
        // Marked before the result is known, so an unsuccessful search is not repeated either. A
        // trace file created afterwards is noticed only after jet_trace_restart.
        state.searched = true;
        state.found = qa_findfile(state.path, "JETDEBUG.TXT", 0) == 1;
    }
    if (state.found)
        jet_trace_file(space, outlet, path, state.path, jet);
    // The device number tested is the outlet's own; the argument device_no is only passed on to
    // the table.
    if (dsg_st.eto_beam && outlet && outlet->device_no == 0)
        jet_trace_table(space, outlet, path, jet, device_no);
}

void jet_trace_restart(void)
{
    // Clearing the whole state brings back both effects: the next measured jet searches again, and
    // the next opening empties the file.
    jet_trace_detail::traceState() = {};
}
