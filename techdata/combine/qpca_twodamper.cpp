// Two-damper products: their adjustment ranges and the damper flow data
// built from the measured combinations of the two positions.
#include "combine/qpca_twodamper.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "acoustics/qpca_flowcorr.h"
#include "acoustics/qpca_lw.h"
#include "base/qpca_ndes.h"
#include "beams/qpbe_airflow.h"
#include "cadadjust/qpca_magicad.h"
#include "combine/qpca_combine.h"
#include "damper/qpca_damper.h"
#include "partext/partext.h"
#include "pressure/qpca_flowkind.h"
#include "recset/qpdrecset.h"

namespace {

enum : int16_t { kAttDuctData = 1650, kAttDamperTable = 1652, kAttPositions = 3693, kAttSounds = 3694 };
// kMaxPositions and kMaxSounds size the read buffers, kMaxFixedRows limits the inner positions
// worked through for a given $F, and kMaxRaises bounds the loop that lifts an airflow until its
// sound is in range.
enum { kMaxPositions = 60, kMaxSounds = 120, kMaxFixedRows = 10, kMaxRaises = 10000 };
// Outer positions are floats, so entries up to 0.05 apart count as the same position.
constexpr float kSameOuter = 0.05f;

#pragma pack(push, 1)
struct PositionEntry {
    float outer, inner, qv, dp;
};
// Three floats and one byte per band. The entries carry no position, so they are matched by index
// alone and must follow the groups of the position table in the same order.
struct SoundEntry {
    float unused, qv, dp;
    uint8_t lw[QPCA_BANDS];
};
#pragma pack(pop)
// Table bytes are read straight into these structs, so a changed field or added padding would
// shift the values; the size checks stop such a build.
static_assert(sizeof(PositionEntry) == 16, "two-damper positions are 16 bytes");
static_assert(sizeof(SoundEntry) == 20, "two-damper sounds are 20 bytes");

template <typename Entry, int N>
std::vector<Entry> readTable(qpdrecsettype* set, int16_t handle, int16_t attribute)
{
    Entry entries[N];
    uint16_t count = 0;
    if (qpdrecset_findatt(set, handle, attribute, &count, entries, sizeof entries) != 1)
        return {};
    // count may exceed the buffer, so it is cut to N before the copy.
    return std::vector<Entry>(entries, entries + (count < N ? count : N));
}

// Entries of the first group: those whose outer position stays within
// 0.05 of the first entry's.
int firstGroupSize(const std::vector<PositionEntry>& positions)
{
    size_t n = 0;
    while (n < positions.size() && fabsf(positions[n].outer - positions[0].outer) <= kSameOuter)
        ++n;
    return static_cast<int>(n);
}

// Compares with the entry before, while firstGroupSize compares with the first one, so entries of
// one outer position must stand together: 50, 50, 100, 100 gives two groups, 50, 100, 50 gives
// three.
int groupCount(const std::vector<PositionEntry>& positions)
{
    int groups = positions.empty() ? 0 : 1;
    for (size_t i = 1; i < positions.size(); ++i)
        if (fabsf(positions[i].outer - positions[i - 1].outer) > kSameOuter)
            ++groups;
    return groups;
}

// Looks at just the two ends of the first group, so it relies on inner positions sorted in either
// direction and on a list that is not empty.
void innerRange(const std::vector<PositionEntry>& positions, float* min, float* max)
{
    const float a = positions[0].inner, b = positions[firstGroupSize(positions) - 1].inner;
    *min = a < b ? a : b;
    *max = a < b ? b : a;
}

// One answer with its key. A failed read is kept too, with valid false, so repeating that key
// gives -1 without another read.
struct LimitsCache {
    std::string cls, code, partext;
    bool valid = false;
    float min = 0.0f, max = 0.0f;
};

// The range of one adjustment from the product's damper table, or else
// from its two-damper position table.
using RangeOf = bool (*)(const std::vector<PositionEntry>&, float*, float*);

bool innerOf(const std::vector<PositionEntry>& positions, float* min, float* max)
{
    innerRange(positions, min, max);
    return true;
}

// Uses the first and last entries of the whole table, so the groups must run in order of outer
// position. A table holding the outer position 50 alone gives the range 50 to 50.
bool outerOf(const std::vector<PositionEntry>& positions, float* min, float* max)
{
    const float a = positions.front().outer, b = positions.back().outer;
    *min = a < b ? a : b;
    *max = a < b ? b : a;
    return true;
}

int16_t readLimits(LimitsCache& cache, RangeOf rangeOf, int16_t handle, const char* cls, const char* code,
                   const char* partext, float* min, float* max)
{
    // Null becomes an empty string, so both give the same key. The handle is not part of the key:
    // a kept answer is returned whichever handle is passed.
    const std::string c(cls ? cls : ""), k(code ? code : ""), t(partext ? partext : "");
    // Keys longer than the stored key fields are read every time.
    const bool cacheable = c.size() <= 3 && k.size() <= 30 && t.size() <= 599;
    if (cacheable && c == cache.cls && k == cache.code && t == cache.partext) {
        if (!cache.valid)
            return -1;
        *min = cache.min;
        *max = cache.max;
        return 0;
    }
    bool valid = false;
    float lo = 0.0f, hi = 0.0f;
    qpbe_scopedset s;
    if (qpdrecset_read_rec(&s.set, handle, c.c_str(), k.c_str(), t.c_str()) > 0 &&
        qpdrecset_adjust(&s.set, handle, k.c_str(), t.c_str()) == 0) {
        float rows[QPCA_MAX_DAMPER_ROWS][3];
        uint16_t count = 0;
        // An ordinary damper table goes first and bypasses rangeOf, so such a product reports the
        // same range for the inner and the outer adjustment.
        if (qpdrecset_findatt(&s.set, handle, kAttDamperTable, &count, rows, sizeof rows) == 1 && count > 0) {
            const int last = std::min<int>(count, QPCA_MAX_DAMPER_ROWS) - 1;
            lo = rows[0][0] < rows[last][0] ? rows[0][0] : rows[last][0];
            hi = rows[0][0] < rows[last][0] ? rows[last][0] : rows[0][0];
            valid = true;
        } else {
            const auto positions = readTable<PositionEntry, kMaxPositions>(&s.set, handle, kAttPositions);
            valid = !positions.empty() && rangeOf(positions, &lo, &hi);
        }
    }
    if (cacheable) {
        cache.cls = c;
        cache.code = k;
        cache.partext = t;
        cache.valid = valid;
        cache.min = lo;
        cache.max = hi;
    }
    if (!valid)
        return -1;
    *min = lo;
    *max = hi;
    return 0;
}

int16_t damperType(const qpca_flowdatatype& fd)
{
    // Keeps the marker of 100: type 24 becomes 20 and 124 becomes 120. Applying it again to 120
    // gives 120, so a repeated call does no harm.
    return static_cast<int16_t>(QPCA_CONN_DAMPER + (fd.duct.type > 100 ? 100 : 0));
}

bool appendRow(qpca_flowdatatype* fd, float pos, float qv, float dp)
{
    if (fd->ndamper >= QPCA_MAX_DAMPER_ROWS)
        return false;
    fd->dampertable[fd->ndamper][0] = pos;
    fd->dampertable[fd->ndamper][1] = qv;
    fd->dampertable[fd->ndamper][2] = dp;
    ++fd->ndamper;
    return true;
}

bool appendPoint(qpca_flowdatatype* fd, const qpca_qvdplwpointtype& p)
{
    if (fd->npoints >= QPCA_MAX_POINTS)
        return false;
    fd->points[fd->npoints++] = p;
    return true;
}

// Every band within 0 to 199 dB, or no sound to be had.
bool soundInRange(const qpca_flowdatatype& fd, float qv, float dp, const qpca_ductsizetype* duct)
{
    // A spectrum that cannot be computed counts as in range; otherwise the raising loop in
    // dampersAtInner would climb to the airflow maximum and fail.
    qpca_lwspectrumtype lw;
    if (qpca_lw_eval(&fd, qv, dp, &lw, duct, 0) != QPCA_LW_DONE)
        return true;
    for (float band : lw.lw)
        if (band < 0.0f || band > 199.0f)
            return false;
    return true;
}

qpca_qvdplwpointtype pointAt(const qpca_flowdatatype& fd, float qv, float x, const qpca_ductsizetype* duct)
{
    qpca_qvdplwpointtype p = {qv, qpca_dp_damperpos(&fd, qv, x), {}};
    qpca_lwspectrumtype lw;
    qpca_lw(&fd, qv, p.dp, &lw, duct);
    memcpy(p.lw, lw.lw, sizeof p.lw);
    return p;
}

// The damper flow data of one inner position x on the record: a damper row
// and two points per outer position (group of the position table).
bool dampersAtInner(qpca_flowdatatype* fd, const std::vector<PositionEntry>& positions,
                    const std::vector<SoundEntry>& sounds, float x)
{
    // fd gains its rows and points while the groups are worked through and stays half filled on
    // failure, so the callers pass a copy.
    qpca_ductsizetype duct;
    qpca_flowdata_ductsize(fd, &duct);
    // Six positions in two groups with twelve sounds give g = 3 and p = 6. Groups are indexed with
    // the size of the first, so a table of 3 + 2 entries is refused below, as 3 * 2 is more than
    // 5.
    const int g = firstGroupSize(positions), groups = groupCount(positions);
    const int p = static_cast<int>(sounds.size()) / groups;
    // A working record holds one group; the record a row and two points per group.
    if (g > QPCA_MAX_DAMPER_ROWS || p > QPCA_MAX_POINTS || static_cast<size_t>(g) * groups > positions.size())
        return false;
    // Set before w is copied from fd, so that the working records already carry the damper types
    // when their pressures are looked up.
    fd->duct.type = damperType(*fd);
    fd->conntype = QPCA_CONN_DAMPER;
    const float q0 = fd->duct.qvmin, qvmax = fd->duct.qvmax;
    for (int group = 0; group < groups; ++group) {
        qpca_flowdatatype w = *fd;
        w.ndamper = static_cast<int16_t>(g);
        for (int j = 0; j < g; ++j) {
            const PositionEntry& e = positions[group * g + j];
            w.dampertable[j][0] = e.inner;
            w.dampertable[j][1] = e.qv;
            w.dampertable[j][2] = e.dp;
        }
        w.npoints = static_cast<int16_t>(p);
        for (int j = 0; j < p; ++j) {
            const SoundEntry& e = sounds[group * p + j];
            qpca_qvdplwpointtype point = {e.qv, e.dp, {}};
            for (int b = 0; b < QPCA_BANDS; ++b)
                point.lw[b] = e.lw[b];
            w.points[j] = point;
        }
        w.nadjpoint = 0;
        if (q0 < 1e-6f)
            return false;
        // The coefficient at x, found from the pressure at the smallest airflow. With q0 = 20 and
        // a quadratic row of 25 Pa at 50, the pressure is 4 Pa and k = 4 / 400 = 0.01.
        const double k = qpca_dp_damperpos(&w, q0, x) / (static_cast<double>(q0) * q0);
        float qa = qpca_qv_at_coefficient(&w, k);
        if (qa < 1e-6f)
            qa = q0;
        // The row is stored before the airflow is raised: it needs just a matching pair of airflow
        // and pressure, while the two points also need a sound in range.
        if (!appendRow(fd, positions[group * g].outer, qa, qpca_dp_damperpos(&w, qa, x)))
            return false;
        int raises = 0;
        while (!soundInRange(w, qa, qpca_dp_damperpos(&w, qa, x), nullptr)) {
            // Steps of about 10 %, rounded to whole numbers but at least 1 so that small airflows
            // still move: 20 goes to 22, and 4 goes to 5 because 4.9 rounds down to 4.
            const float raised = floorf(qa * 1.1f + 0.5f);
            qa = raised > qa + 1.0f ? raised : qa + 1.0f;
            if (qa > qvmax + 0.1f || ++raises >= kMaxRaises)
                return false;
        }
        if (!appendPoint(fd, pointAt(w, qa, x, &duct)) || !appendPoint(fd, pointAt(w, 3.0f * qa, x, &duct)))
            return false;
    }
    return true;
}

void appendName(qpca_flowdatatype* fd, float pos)
{
    char suffix[40];
    snprintf(suffix, sizeof suffix, " (%0.*f)", qpca_damper_ndes(fd->id), pos);
    // One byte is held back for the terminator; a suffix that does not fit is cut short.
    const size_t used = strnlen(fd->name, sizeof fd->name - 1);
    const size_t room = sizeof fd->name - 1 - used;
    const size_t n = strlen(suffix) < room ? strlen(suffix) : room;
    memcpy(fd->name + used, suffix, n);
    fd->name[used + n] = 0;
}

LimitsCache innerCache, outerCache;

} // namespace

int16_t qpca_has_two_dampers(int16_t handle, const char* cls, const char* code, const char* partext)
{
    const char* t = partext ? partext : "";
    qpbe_scopedset s;
    if (!cls || !code || qpdrecset_read_rec(&s.set, handle, cls, code, t) <= 0 ||
        qpdrecset_adjust(&s.set, handle, code, t) != 0)
        return 0;
    qpca_ductdatatype duct;
    if (qpdrecset_findatt(&s.set, handle, kAttDuctData, nullptr, &duct, sizeof duct) != 1)
        return 0;
    const int16_t type = duct.type > 100 ? static_cast<int16_t>(duct.type - 100) : duct.type;
    return type == QPCA_CONN_TWODAMPERS ? 1 : 0;
}

int16_t qpca_read_inner_adjustment_limits(int16_t handle, const char* cls, const char* code, const char* partext,
                                          float* min, float* max)
{
    return readLimits(innerCache, innerOf, handle, cls, code, partext, min, max);
}

int16_t qpca_read_outer_adjustment_limits(int16_t handle, const char* cls, const char* code, const char* partext,
                                          float* min, float* max)
{
    return readLimits(outerCache, outerOf, handle, cls, code, partext, min, max);
}

int16_t qpca_build_two_dampers(int16_t handle, qpdrecsettype* set, const char* partext, qpca_flowdatatype* fd)
{
    const auto positions = readTable<PositionEntry, kMaxPositions>(set, handle, kAttPositions);
    const auto sounds = readTable<SoundEntry, kMaxSounds>(set, handle, kAttSounds);
    if (positions.empty())
        return -1;
    // The work is done on a copy, so fd keeps its content on failure. Rows and points are appended
    // to those fd already holds, so it should arrive with none.
    qpca_flowdatatype out = *fd;
    float outer = 0.0f, inner = 0.0f;
    // $F wins: when it is given, $A is not looked at.
    const bool outerGiven = partext_get_float(partext, "$F", &outer) == 1;
    const bool innerGiven = !outerGiven && partext_get_float(partext, "$A", &inner) == 1;
    if (outerGiven) {
        const int g = firstGroupSize(positions);
        if (g > kMaxFixedRows)
            return -1;
        // Turns the table round. For one inner position, w becomes a damper over the outer
        // positions, is fixed at the given outer position, and its adjustment point becomes the
        // row of that inner position in out.
        for (int i = 0; i < g; ++i) {
            qpca_flowdatatype w = *fd;
            if (!dampersAtInner(&w, positions, sounds, positions[i].inner) ||
                qpca_fix_damper_position(&w, outer) != 0 || w.nadjpoint != 1 ||
                !appendRow(&out, positions[i].inner, w.adjpoint[0], w.adjpoint[1]))
                return -1;
            if (w.npoints == 2 && !(appendPoint(&out, w.points[0]) && appendPoint(&out, w.points[1])))
                return -1;
        }
    } else {
        // With neither position given, the larger end of the inner range is used, and the name
        // gets no suffix.
        float lo = 0.0f;
        if (!innerGiven)
            innerRange(positions, &lo, &inner);
        if (!dampersAtInner(&out, positions, sounds, inner))
            return -1;
    }
    // Needed after the $F branch, where just the working records were converted; after the other
    // branch it changes nothing.
    out.duct.type = damperType(out);
    out.conntype = QPCA_CONN_DAMPER;
    if (outerGiven || innerGiven)
        appendName(&out, outerGiven ? outer : inner);
    qpca_merge_damper_rows(&out, 15.0f, true);
    *fd = out;
    return 0;
}
