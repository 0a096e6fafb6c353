// Beam flow data built from the beam model, and the beam corrections of the
// flow-data finder.
#include "beams/qpbe_flowbuild.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <memory>
#include <string>

#include "acoustics/qpca_flowcorr.h"
#include "acoustics/qpca_lw.h"
#include "acoustics/qpca_sounddebug.h"
#include "beams/qpbe_airflow.h"
#include "beams/qpbe_beamdata.h"
#include "beams/qpbe_beamtables.h"
#include "beams/qpbe_code.h"
#include "beams/qpbe_codeforms.h"
#include "cadadjust/qpca_round.h"
#include "combine/qpca_combine.h"
#include "damper/qpca_damper.h"
#include "finder/finder_internal.h"
#include "interp/qpca_interp.h"
#include "kfactor/qpca_kfactor.h"
#include "partext/partext.h"
#include "pressure/qpca_dpconv.h"
#include "pressure/qpca_dprange.h"
#include "pressure/qpca_flowkind.h"
#include "searchcode/qpca_searchcode.h"

namespace {

// Builds a beam's flow data (pressure and sound points, damper rows, ranges and name) from the
// beam model and the product's record set, and corrects records that were read instead of built.
// The finder entry sends Zunt Pelmo codes to the two-path build or the sweep and other codes to
// the single build. That build computes the curve first and then applies the AQ opening, the
// airflow limit, the WUK damper and the name suffixes. Pressure is treated as a coefficient times
// airflow squared, so paths are combined through their coefficients. QPBE_FLOWDATA_STORED tells
// the caller to use the stored data instead.
enum : int16_t {
    kAttAdjustPoint = 1651,
    kAttDamperTable = 1652,
    kAttTwoDampers = 3693,
    kAttAqSound = 3672,
    kAttAttenuation = 3679,
    kAttDamperBeamSound = 3680,
};

// Sizes of the local arrays: attenuation() stops collecting at the tenth fitting entry, and
// damperBeamSound() reads ten entries at most.
enum { kMaxAttenuation = 10, kMaxDamperBeamSound = 10 };

#pragma pack(push, 1)
// The layout must match the stored bytes, since the record set copies entries straight into an
// array of this type. A 0 in position, highlength or damper matches any beam.
struct AttenuationEntry {
    int16_t position, lowlength, highlength, damper;
    float aqpos;
    int16_t db[QPCA_BANDS];
};
// Also read straight from the record. The search in damperBeamSound() relies on entries in
// ascending order of aqpos.
struct DamperBeamSound {
    float aqpos;
    int16_t db[QPCA_BANDS];
};
#pragma pack(pop)
static_assert(sizeof(AttenuationEntry) == 28, "attenuation entries are 28 bytes");
static_assert(sizeof(DamperBeamSound) == 20, "damper-beam sound corrections are 20 bytes");

// The values wukSweep() writes to $D, in this order; the sweep ends at the first one that cannot
// be built.
constexpr int kWukSettings[] = {50, 55, 60, 65, 70, 100};

const char* flowText(const char* s)
{
    return s ? s : "";
}

// The record holds eight tables of 40 entries, over 10,000 bytes, so it is kept on the heap. Null
// stands for a failed read, and each caller has to test for it.
std::unique_ptr<qpbe_beamdatatype> readBeamData(int16_t handle, qpdrecsettype* set, const char* code,
                                                const char* partext)
{
    auto bd = std::make_unique<qpbe_beamdatatype>();
    if (qpbe_read_beamdata(handle, set, code, partext, bd.get()) != 0)
        return nullptr;
    return bd;
}

void appendName(qpca_flowdatatype* fd, const std::string& suffix)
{
    // strnlen keeps the search inside the field. A full name is left alone and a long suffix is
    // cut, so the result still ends in a terminator.
    const size_t n = strnlen(fd->name, sizeof fd->name);
    if (n + 1 >= sizeof fd->name)
        return;
    const size_t room = sizeof fd->name - 1 - n;
    memcpy(fd->name + n, suffix.data(), suffix.size() < room ? suffix.size() : room);
    fd->name[n + (suffix.size() < room ? suffix.size() : room)] = 0;
}

void setText(char* out, size_t size, const std::string& value)
{
    // Clearing the whole field first provides the terminator and leaves no old bytes after a
    // shorter text. The size must be at least 1, because size - 1 is unsigned.
    memset(out, 0, size);
    memcpy(out, value.data(), value.size() < size - 1 ? value.size() : size - 1);
}

// The attenuation of the beam (3679) at its AQ position; false when no entry
// fits the beam. Entries past the tenth that fit are not looked at.
bool attenuation(int16_t handle, qpdrecsettype* set, const qpbe_beamdatatype& bd, qpca_lwspectrumtype* out)
{
    AttenuationEntry all[40] = {};
    uint16_t count = 0;
    if (qpdrecset_findatt(set, handle, kAttAttenuation, &count, all, sizeof all) != 1)
        return false;
    AttenuationEntry fit[kMaxAttenuation];
    int n = 0;
    // The limit of 40 keeps the index inside the local array even if the record reports a larger
    // count.
    for (int i = 0; i < count && i < 40 && n < kMaxAttenuation; ++i) {
        const AttenuationEntry& e = all[i];
        const bool length = e.highlength == 0 || (e.lowlength <= bd.activelength && bd.activelength <= e.highlength);
        if ((e.position == 0 || e.position == bd.position) && length && (e.damper == 0 || e.damper == bd.damper))
            fit[n++] = e;
    }
    if (n == 0)
        return false;
    int i = 0;
    // Index 0 means the first entry as it is, n the last one, and anything between interpolates
    // from entry i - 1 to i. With positions 0, 10 and 20 and the beam at 15, i stops at 2. The
    // search expects ascending positions, and a single fitting entry is used at any position.
    if (n > 1 && bd.aqpos > fit[0].aqpos + 0.05f) {
        i = 1;
        while (i < n && !(fit[i].aqpos > bd.aqpos))
            ++i;
    }
    // An interpolated value is cut towards zero, so 3.5 dB becomes 3 and -3.5 becomes -3; the
    // result has to be whole because it is stored in a byte.
    for (int k = 0; k < QPCA_BANDS; ++k) {
        if (i == 0 || i == n)
            out->lw[k] = fit[i == n ? n - 1 : 0].db[k];
        else
            out->lw[k] = truncf(qpca_linlin_interp(fit[i - 1].aqpos, fit[i].aqpos, bd.aqpos, fit[i - 1].db[k],
                                                   fit[i].db[k]));
    }
    return true;
}

void storeAttenuation(qpca_flowdatatype* fd, const qpca_lwspectrumtype& att)
{
    // Each band is kept as its low byte, so a negative correction is stored in two's complement:
    // -3 becomes 253.
    for (int k = 0; k < QPCA_BANDS; ++k)
        fd->soundcorr[k] = static_cast<uint8_t>(static_cast<int>(att.lw[k]) & 0xff);
}

float limitLevel(float v)
{
    return v < 0.0f ? 0.0f : (v > 150.0f ? 150.0f : v);
}

// The damper-beam sound correction (3680) at the AQ position, added to the
// first two points (every point of a nozzle-adjusted beam). Skipped without
// entries or when a beam that is not nozzle-adjusted has not four points.
void damperBeamSound(int16_t handle, qpdrecsettype* set, const char* code, float aqpos, qpca_flowdatatype* fd)
{
    DamperBeamSound e[kMaxDamperBeamSound] = {};
    uint16_t count = 0;
    const bool nozzleadj = qpbe_is_nozzle_adj_beam(code) != 0;
    if (qpdrecset_findatt(set, handle, kAttDamperBeamSound, &count, e, sizeof e) != 1 || count < 1 ||
        (!nozzleadj && fd->npoints != 4))
        return;
    const int n = count < int{kMaxDamperBeamSound} ? int{count} : int{kMaxDamperBeamSound};
    float add[QPCA_BANDS];
    // An index in near means that entry is used unchanged; -1 means interpolation. A match within
    // 0.05 is tried first, then positions outside the table take the nearest end. With a single
    // entry one of these tests applies, so no second entry is needed.
    int near = -1;
    for (int i = 0; i < n && near < 0; ++i)
        if (fabsf(e[i].aqpos - aqpos) <= 0.05f)
            near = i;
    if (near < 0 && aqpos < e[0].aqpos)
        near = 0;
    if (near < 0 && aqpos > e[n - 1].aqpos)
        near = n - 1;
    int hi = 1;
    // The position is now known to lie between the first and last entries, so hi can stop at n - 1
    // and e[hi - 1] and e[hi] enclose it.
    while (near < 0 && hi < n - 1 && e[hi].aqpos < aqpos)
        ++hi;
    for (int k = 0; k < QPCA_BANDS; ++k)
        add[k] = near >= 0 ? e[near].db[k]
                           : qpca_linlin_interp(e[hi - 1].aqpos, e[hi].aqpos, aqpos, e[hi - 1].db[k], e[hi].db[k]);
    // In the four-point layout of damperCurves() points 0 and 1 are the closed curve and 2 and 3
    // the open one, so only the closed curve is changed.
    const int upto = nozzleadj ? fd->npoints : 2;
    for (int i = 0; i < upto && i < QPCA_MAX_POINTS; ++i)
        for (int k = 0; k < QPCA_BANDS; ++k)
            fd->points[i].lw[k] = limitLevel(fd->points[i].lw[k] + add[k]);
}

// A point of the beam at qv and damper position x, its bands rounded above
// prev's.
bool beamPoint(const qpbe_beamdatatype& bd, float qv, float x, const qpca_qvdplwpointtype* prev,
               qpca_qvdplwpointtype* point)
{
    float dp = 0.0f;
    qpca_lwspectrumtype lw;
    // The point is written only after the model succeeds, so a failed call leaves it as it was.
    if (qpbe_beam_dp_lw(&bd, qv, x, &dp, &lw) != 0)
        return false;
    point->qv = qv;
    point->dp = dp;
    qpbe_round_point(&lw, point, prev);
    return true;
}

// The curve of the beam at damper position x from q (stepped up until the
// sound is audible): points first and first + 1, and the airflow and
// pressure of the first.
bool beamCurve(const qpbe_beamdatatype& bd, float q, float x, qpca_flowdatatype* fd, int first, float* qa,
               float* pa)
{
    qpca_lwspectrumtype lw;
    *qa = q;
    // With a limit of three times q, each step is a fifth of q: from 50 l/s the airflow goes 60,
    // 70 and so on, up to 150 at most.
    if (qpbe_beam_step_up(&bd, qa, 3.0f * q, x, pa, &lw) != 0)
        return false;
    // Too little pressure counts as success but stores no points. Callers must therefore test the
    // returned pressure before they store a damper row or an adjustment point.
    if (*pa <= 1e-4f)
        return true;
    qpca_qvdplwpointtype p0, p1;
    p0.qv = *qa;
    p0.dp = *pa;
    qpbe_round_point(&lw, &p0, nullptr);
    // The second point lies at twice the first airflow. Passing p0 makes its rounded bands end
    // above those of the first, so the sound rises along the curve.
    if (!beamPoint(bd, 2.0f * *qa, x, &p0, &p1))
        return false;
    fd->points[first] = p0;
    fd->points[first + 1] = p1;
    fd->npoints = static_cast<int16_t>(first + 2);
    return true;
}

// A row is damper position, airflow and pressure in this order; raising ndamper is left to the
// caller.
void setDamperRow(qpca_flowdatatype* fd, int j, float pos, float qv, float dp)
{
    fd->dampertable[j][0] = pos;
    fd->dampertable[j][1] = qv;
    fd->dampertable[j][2] = dp;
}

// Rule of the damper beams: closed (0) and open (30) curves; the open curve
// never lies within 1 % of the closed one's coefficient.
bool damperCurves(const qpbe_beamdatatype& bd, float q100, qpca_flowdatatype* fd)
{
    float qa = 0.0f, pa = 0.0f, qb = 0.0f, pb = 0.0f;
    if (!beamCurve(bd, q100, 0.0f, fd, 0, &qa, &pa))
        return false;
    if (pa > 1e-4f) {
        setDamperRow(fd, 0, 0.0f, qa, pa);
        fd->ndamper = 1;
    }
    // The coefficient of the closed curve, Pa per (l/s) squared. The caller has already refused a
    // start airflow below 0.005, so the divisor is not zero.
    const double k0 = pa / (static_cast<double>(qa) * qa);
    // The open curve starts from the airflow the closed curve ended its steps at, not from q100,
    // and fills points 2 and 3.
    if (!beamCurve(bd, qa, 30.0f, fd, 2, &qb, &pb))
        return false;
    if (pb > 1e-4f) {
        setDamperRow(fd, 1, 30.0f, qb, pb);
        fd->ndamper = 2;
        // Closed at 100 Pa and 50 l/s gives k0 = 0.04. An open row of 143 Pa at 60 l/s has 0.0397,
        // above 0.0396, so its pressure becomes 0.0396 * 3600 = 142.56 Pa. The open points are
        // moved to the same coefficient, which keeps row and curve consistent.
        if (pb / (static_cast<double>(qb) * qb) > 0.99 * k0) {
            const double k = 0.99 * k0;
            fd->dampertable[1][2] = static_cast<float>(k * qb * qb);
            for (int i = 2; i < 4 && i < fd->npoints; ++i) {
                const double q = fd->points[i].qv;
                fd->points[i].dp = static_cast<float>(k * q * q);
            }
        }
    }
    return true;
}

// The record's id and name for the code.
void nameRecord(qpdrecsettype* set, const char* code, const char* partext, qpca_flowdatatype* fd)
{
    setText(fd->id, sizeof fd->id, code);
    std::string name = code;
    // The code serves as the name unless the set has a name format and the builder yields a text
    // that is not empty.
    if (set->nameformat[0]) {
        char built[QPCA_FIND_NAME_MAX + 1] = {};
        if (qpca_build_searchcode_name("", set->nameformat, partext, built, QPCA_FIND_NAME_MAX) == 0 && built[0])
            name = built;
    }
    setText(fd->name, sizeof fd->name, name + qpbe_ce_name_suffix(code, partext));
}

// The duct data: pressure range from P20 (by the airflow per metre of 3611
// when the beam has it) and the airflow range that goes with it.
void ductRanges(int16_t handle, qpdrecsettype* set, const qpbe_beamdatatype& bd, double p20,
                qpca_flowdatatype* fd)
{
    unsigned char dim[18] = {};
    // This range in Pa stands when the product has no dimension table.
    double pmin = 20.0, pmax = 500.0;
    if (qpdrecset_findatt(set, handle, QTD_ATT_BEAM_DIM, nullptr, dim, sizeof dim) == 1) {
        float vlo = 0.0f, vhi = 0.0f;
        // The two floats lie at byte offsets 10 and 14 of the packed table, which need not be
        // aligned for a float, so they are copied out.
        memcpy(&vlo, dim + 10, sizeof vlo);
        memcpy(&vhi, dim + 14, sizeof vhi);
        const double la = bd.activelength / 1000.0;
        // The table's flow per metre times the active length gives an airflow, and P20 is scaled
        // by its square. With P20 = 40 Pa, 2 m and limits of 10 and 30, the airflows are 20 and 60
        // l/s and the pressures 40 and 360 Pa before rounding.
        pmin = qpca_round_down_1digit(static_cast<float>(floor(p20 * pow(vlo * la / 20.0, 2))));
        pmax = qpca_round_up_1digit(static_cast<float>(ceil(p20 * pow(vhi * la / 20.0, 2))));
    }
    fd->duct.dpmin = static_cast<float>(pmin);
    fd->duct.dpmax = static_cast<float>(pmax);
    // The same square law backwards, from the rounded pressures: with P20 = 20 Pa the default
    // range of 20 to 500 Pa gives 20 to 100 l/s before rounding.
    fd->duct.qvmin = qpca_round_down_1digit(static_cast<float>(floor(20.0 * sqrt(pmin / p20))));
    const float qvmax = qpca_round_up_1digit(static_cast<float>(ceil(20.0 * sqrt(pmax / p20))));
    // The upper airflow limit is kept at 10 l/s or more.
    fd->duct.qvmax = qvmax < 10.0f ? 10.0f : qvmax;
}

bool hasStoredFlowdata(qpdrecsettype* set, int16_t handle)
{
    // The bytes read are thrown away; only whether one of the attributes is found matters.
    unsigned char scratch[1024];
    for (int16_t att : {kAttAdjustPoint, kAttDamperTable, kAttTwoDampers})
        if (qpdrecset_findatt(set, handle, att, nullptr, scratch, sizeof scratch) == 1)
            return true;
    return false;
}

// The WUK damper of the Zunt Pelmo series, set by the number $D: the AQ
// opening of the code reduced to its fixed curve at the WUK setting (or the
// minimum-position opening when the setting is at its minimum), in series
// with the minimum-position opening where the code has one; its minimum
// static pressure is added to the beam's pressures.
int16_t wukCorrection(int16_t handle, const char* code, const char* partext, qpca_flowdatatype* fd)
{
    float d = 0.0f;
    // Without a readable number in $D there is no WUK damper to apply, which is a success that
    // leaves fd unchanged.
    if (partext_get_float(partext, "$D", &d) != 1)
        return 0;
    float min = 0.0f, max = 0.0f;
    qpca_flowdatatype w;
    if (qpbe_aq_opening_limits(handle, code, partext, &min, &max) != 0 ||
        qpbe_read_aq_opening(handle, code, partext, &w) != 0)
        return -1;
    const bool boostform = qpbe_is_boost_form(code);
    const float c = qpbe_boost_within_limits(d, min, max, boostform);
    const bool atmin = c < min + 0.005f;
    // Above the minimum the opening is fixed at the setting here. At the minimum w is left open,
    // to be replaced by the minimum-position opening or fixed at another position below.
    if (!atmin && qpca_fix_damper_position(&w, c) != 0)
        return -1;
    float given = 0.0f;
    const bool egiven = partext_get_float(partext, "$E", &given) == 1;
    float minadj = -1.0f;
    qpca_flowdatatype m;
    if (qpbe_read_minpos_opening(handle, code, partext, &m) == 0) {
        if (m.ndamper < 1 || m.ndamper > QPCA_MAX_DAMPER_ROWS)
            return -1;
        // The rows may run up or down, so the smaller and larger of the two end positions are
        // taken as the limits. A $E outside them, or none, gives the upper one.
        const float a = m.dampertable[0][0], b = m.dampertable[m.ndamper - 1][0];
        const float mmin = a < b ? a : b, mmax = a < b ? b : a;
        const float e = egiven && given >= mmin && given <= mmax ? given : mmax;
        minadj = e;
        if (atmin) {
            w = m;
            if (qpca_fix_damper_position(&w, e) != 0)
                return -1;
        } else {
            const float qw = w.adjpoint[0];
            double kmin = 0.0;
            if (w.nadjpoint < 1 || qw < 1e-6f || qpca_opening_coefficient(&m, e, &kmin) != 0 || kmin <= 0.0)
                return -1;
            const double kw = qpca_dpstmax(&w, qw) / pow(qw, w.dpexponent);
            if (kw <= 0.0)
                return -1;
            // Adding 1 / sqrt(k) adds the airflows both openings pass at the same pressure. With
            // kw and kmin both 0.04 the sum is 5 + 5 = 10 and k = 0.01, so the airflows of w are
            // scaled by sqrt(0.04 / 0.01) = 2.
            const double s = 1.0 / sqrt(kw) + 1.0 / sqrt(kmin);
            const double k = 1.0 / (s * s);
            if (qpca_flowdata_scale_qv(&w, static_cast<float>(sqrt(kw / k))) != 0)
                return -1;
        }
    } else if (atmin) {
        // A boost path at its minimum with no minimum-position opening carries no air. Clearing
        // the counts is the sign twoPathBuild() reads as a closed path, so this still returns 0.
        if (boostform) {
            fd->nadjpoint = 0;
            fd->ndamper = 0;
            fd->npoints = 0;
            return 0;
        }
        // A missing $E counts as 0, and a value outside the opening's limits is replaced by the
        // upper limit.
        const float e = egiven ? given : 0.0f;
        if (qpca_fix_damper_position(&w, e < min || e > max ? max : e) != 0)
            return -1;
    }
    // A duct type above 100 marks total pressures, as set in qpbe_find_beam_flowdata(); the static
    // pressure added below would not fit such a record.
    if (fd->duct.type > 100 || w.duct.type > 100)
        return -1;
    qpca_flowdata_map_dp(fd, [&w](float qv, float dp) { return dp + qpca_dpstmin(&w, qv); });
    sound_debug_dump(fd, minadj, c);
    return 0;
}

// The measured chamber-pressure point ($Q, $P) on a read record of class
// "NEJ" (connection type 10 only).
int16_t measuredPointCorrection(int16_t handle, qpdrecsettype* set, const char* code, const char* partext,
                                qpca_flowdatatype* fd)
{
    if (!qpca_flowdata_is_class(fd, "NEJ"))
        return 0;
    // Products of the class that are not beams have no beam data to correct.
    const auto bd = readBeamData(handle, set, code, partext);
    // Without $Q and $P these fields are 0, so values below 0.5 mean that no measurement was
    // given.
    if (!bd || bd->measuredqv < 0.5f || bd->measureddp < 0.5f)
        return 0;
    if (fd->conntype != QPCA_CONN_POINT || !qpca_flowdata_counts_ok(fd))
        return -1;
    // The correction runs on a copy, so a failure at a later point leaves the record entirely
    // uncorrected.
    qpca_flowdatatype copy = *fd;
    auto corrected = [&](float qv, float dp, float* out) {
        float dpm = 0.0f;
        if (qpca_dp_m(handle, "NEJ", code, partext, nullptr, qv, qv, &dpm) != 0)
            return false;
        // The measured pressure is carried to qv by the square law, and the difference to the
        // calculated one is removed. Measured 50 Pa at 40 l/s gives 200 Pa at 80 l/s; if 180 Pa
        // was calculated there, the point rises by 20 Pa.
        const double r = qv / static_cast<double>(bd->measuredqv);
        *out = static_cast<float>(dp - (dpm - bd->measureddp * r * r));
        return true;
    };
    float p = 0.0f;
    if (copy.nadjpoint == 1) {
        if (!corrected(copy.adjpoint[0], copy.adjpoint[1], &p))
            return -1;
        copy.adjpoint[1] = p;
    }
    for (int i = 0; i < copy.npoints; ++i) {
        if (!corrected(copy.points[i].qv, copy.points[i].dp, &p))
            return -1;
        copy.points[i].dp = p;
    }
    *fd = copy;
    return 0;
}

// Both paths of a Zunt Pelmo beam in one record: the nozzles (the code) with
// the boost path (its boost code) alongside.
int16_t twoPathBuild(int16_t handle, qpdrecsettype* set, const char* code, const char* partext,
                     qpca_flowdatatype* out)
{
    // A boost code is itself the second path, so it cannot be the starting point of a pair.
    if (qpbe_is_boost_form(code))
        return -1;
    qpca_flowdatatype r1, r2;
    if (qpbe_build_beam_flowdata(handle, set, code, partext, &r1) != 0)
        return -1;
    const std::string boostcode = qpbe_boost_code(code);
    qpbe_scopedset boostset;
    if (qpbe_read_beam_set(&boostset.set, handle, boostcode.c_str(), partext) != 0 ||
        qpbe_build_beam_flowdata(handle, &boostset.set, boostcode.c_str(), partext, &r2) != 0 ||
        r1.conntype != QPCA_CONN_POINT)
        return -1;
    // A boost path shut at its minimum has lost its adjustment point (count
    // 0, values left behind): it carries nothing.
    const bool boostopen = r2.nadjpoint == 1;
    const double q2 = boostopen ? r2.adjpoint[0] : 0.0, p2 = boostopen ? r2.adjpoint[1] : 0.0;
    // A boost path with less than 0.5 l/s or 0.05 Pa adds nothing, and the nozzle record is
    // returned unchanged.
    if (q2 >= 0.5 && p2 >= 0.05) {
        const double q1 = r1.adjpoint[0], p1 = r1.adjpoint[1];
        if (q1 < 1e-6 || p1 < 1e-9)
            return -1;
        // Both paths see the same pressure, so their airflows add. Nozzles at 50 l/s and boost at
        // 25 l/s, both at 100 Pa, have c1 = 0.04 and c2 = 0.16. The sum s is 2.5 + 5 = 7.5, which
        // makes g = 1.5 for the total of 75 l/s and r = 1/3 for the boost share of 25.
        const double c1 = p1 / (q1 * q1), c2 = p2 / (q2 * q2);
        const double s = 1.0 / sqrt(c2) + 1.0 / sqrt(c1);
        const double c = 1.0 / (s * s);
        const float g = static_cast<float>(sqrt(c1 / c));
        const double r = sqrt(c / c2);
        // The scaling has to come before the loop, which multiplies the new total airflow of each
        // point by r to get the boost share.
        if (qpca_flowdata_scale_qv(&r1, g) != 0)
            return -1;
        const qpca_ductsizetype duct = {0, r2.duct.size1, r2.duct.size1};
        for (int i = 0; i < r1.npoints; ++i) {
            qpca_lwspectrumtype boost, lw;
            if (qpca_lw(&r2, static_cast<float>(r1.points[i].qv * r), r1.points[i].dp, &boost, &duct) != 0)
                return -1;
            for (int k = 0; k < QPCA_BANDS; ++k)
                lw.lw[k] = r1.points[i].lw[k];
            // The sound of both paths is added as levels on the logarithmic scale, band by band,
            // at the pressure they share.
            qpca_add_log_lw(&lw, &boost);
            for (int k = 0; k < QPCA_BANDS; ++k)
                r1.points[i].lw[k] = lw.lw[k];
        }
        r1.duct.qvmin = qpca_round_down_1digit(r1.duct.qvmin * g);
        r1.duct.qvmax = qpca_round_up_1digit(r1.duct.qvmax * g);
    }
    *out = r1;
    return 0;
}

// Appends one WUK setting's record to the sweep's result; false (result
// unchanged) when a table of the result has no room for it.
bool appendSetting(qpca_flowdatatype* out, const qpca_flowdatatype& r, float s)
{
    qpca_flowdatatype next = *out;
    // A record with an adjustment curve cannot be expressed as damper rows, so it is refused.
    if (r.nadjcurve > 0)
        return false;
    // An adjustment point becomes a single row at position s; a record without one brings its own
    // rows with their own positions.
    const int rows = r.nadjpoint == 1 ? 1 : r.ndamper;
    // All tables are checked before anything is written, so a setting is either added whole or not
    // at all.
    if (next.ndamper + rows > QPCA_MAX_DAMPER_ROWS || next.npoints + r.npoints > QPCA_MAX_POINTS ||
        next.ncorrbyvalue >= QPCA_MAX_CORRECTIONS_BY_VALUE)
        return false;
    if (r.nadjpoint == 1) {
        setDamperRow(&next, next.ndamper++, s, r.adjpoint[0], r.adjpoint[1]);
    } else {
        for (int j = 0; j < r.ndamper; ++j)
            setDamperRow(&next, next.ndamper++, r.dampertable[j][0], r.dampertable[j][1], r.dampertable[j][2]);
    }
    for (int i = 0; i < r.npoints; ++i)
        next.points[next.npoints++] = r.points[i];
    // The attenuation of a setting is filed under its position, because one common correction
    // could not hold a different one for each setting.
    next.corrbyvalue[next.ncorrbyvalue].key = s;
    for (int k = 0; k < QPCA_BANDS; ++k)
        next.corrbyvalue[next.ncorrbyvalue].db[k] = r.soundcorr[k];
    ++next.ncorrbyvalue;
    *out = next;
    return true;
}

// By value: the record's fields are packed, and a conditional that chose
// between two of them would yield a misaligned float reference.
float lower(float a, float b)
{
    return a < b ? a : b;
}

float higher(float a, float b)
{
    return a > b ? a : b;
}

void widenRanges(qpca_flowdatatype* out, const qpca_ductdatatype& d)
{
    // The output must already hold the ranges of a real record: minima starting at 0 would stay at
    // 0.
    out->duct.qvmin = lower(d.qvmin, out->duct.qvmin);
    out->duct.qvmax = higher(d.qvmax, out->duct.qvmax);
    out->duct.dpmin = lower(d.dpmin, out->duct.dpmin);
    out->duct.dpmax = higher(d.dpmax, out->duct.dpmax);
}

// The WUK settings of a Zunt Pelmo beam as damper positions of one record.
int16_t wukSweep(int16_t handle, qpdrecsettype* set, const char* code, const char* partext,
                 qpca_flowdatatype* out)
{
    float bmin = 0.0f, bmax = 0.0f;
    qpbe_get_boost_limits(handle, code, partext, &bmin, &bmax);
    bool first = true;
    for (int setting : kWukSettings) {
        // Only the position stored in the result is limited here. $D receives the plain setting,
        // which wukCorrection() limits itself when the paths are built.
        const float s = qpbe_boost_within_limits(static_cast<float>(setting), bmin, bmax, true);
        char withd[PARTEXT_TEXT_MAX + 1] = {};
        setText(withd, sizeof withd, flowText(partext));
        qpca_flowdatatype r;
        // A failure ends the sweep but keeps the settings already added; only a failure at the
        // first one makes the whole call fail.
        if (partext_set_float(withd, sizeof withd, "$D", setting, 0) != 0 ||
            twoPathBuild(handle, set, code, withd, &r) != 0)
            break;
        if (first) {
            *out = r;
            // The first record supplies id, name and ranges. Its connection becomes the damper
            // kind, and its points and corrections are emptied because appendSetting() adds them
            // again as those of the first setting.
            out->conntype = r.conntype == QPCA_CONN_POINT_NODUCT ? QPCA_CONN_DAMPER_NODUCT : QPCA_CONN_DAMPER;
            out->duct.type = static_cast<int16_t>(out->conntype + (r.duct.type >= 100 ? 100 : 0));
            out->nadjpoint = 0;
            out->ndamper = 0;
            out->npoints = 0;
            out->nsoundcorr = 0;
            memset(out->soundcorr, 0, sizeof out->soundcorr);
            out->ncorrbyvalue = 0;
            first = false;
        }
        // A setting that does not fit fails the sweep, unlike one that does not build.
        if (!appendSetting(out, r, s))
            return -1;
        widenRanges(out, r.duct);
    }
    return first ? -1 : 0;
}

} // namespace

// Puts the AQ opening beside the nozzles as a second path: airflows grow, pressures stay and the
// opening's sound is added. The work is done on a copy, so fd changes only on success.
int16_t qpbe_aq_correction(int16_t handle, const char* code, const char* partext, qpca_flowdatatype* fd)
{
    float min = 0.0f, max = 0.0f;
    qpca_flowdatatype w;
    if (qpbe_aq_opening_limits(handle, code, partext, &min, &max) != 0 ||
        qpbe_read_aq_opening(handle, code, partext, &w) != 0)
        return -1;
    // Without a readable $A the lower limit of the opening is used.
    float pos = 0.0f;
    if (partext_get_float(flowText(partext), "$A", &pos) != 1)
        pos = min;
    qpca_flowdatatype copy = *fd;
    char voj[40];
    snprintf(voj, sizeof voj, "+VOJ(%0.1f)", pos);
    appendName(&copy, voj);
    // An opening this close to 0 passes no air worth counting: only the name suffix is kept.
    if (pos < 0.05f) {
        *fd = copy;
        return 0;
    }
    qpbe_scopedset beam;
    qpdrecsettype& set = beam.set;
    double cn = 0.0, kaq = 0.0;
    const bool coeffs = qpbe_read_beam_set(&set, handle, code, partext) == 0 &&
                        qpbe_nozzle_coeff(&set, handle, code, partext, &cn) == 0 &&
                        qpca_opening_coefficient(&w, pos, &kaq) == 0;
    int16_t result = -1;
    if (coeffs && qpca_flowdata_counts_ok(&copy)) {
        // The airflows at equal pressure are added. With cn = 0.01 and kaq = 0.04 the sum is 5 +
        // 10 = 15, so g = 1.5 and r below is 1/3: 60 l/s through the nozzles become 90 in all, 30
        // of them through the opening.
        const double s = 1.0 / sqrt(kaq) + 1.0 / sqrt(cn);
        const double ct = 1.0 / (s * s);
        const float g = static_cast<float>(sqrt(cn / ct));
        copy.duct.qvmin = qpca_round_down_1digit(copy.duct.qvmin * g);
        copy.duct.qvmax = qpca_round_up_1digit(copy.duct.qvmax * g);
        result = qpca_flowdata_scale_qv(&copy, g);
        // Sound is corrected only for a curve of two or more points; a shorter record gets just
        // its airflows scaled.
        if (result == 0 && copy.npoints > 1) {
            const double r = sqrt(ct / kaq);
            const qpca_ductsizetype duct = {0, 100, 100};
            for (int i = 0; i < copy.npoints && result == 0; ++i) {
                qpca_lwspectrumtype opening, lw;
                if (qpca_lw(&w, static_cast<float>(copy.points[i].qv * r), copy.points[i].dp, &opening, &duct) != 0) {
                    result = -1;
                    break;
                }
                for (int k = 0; k < QPCA_BANDS; ++k)
                    lw.lw[k] = copy.points[i].lw[k];
                qpca_add_log_lw(&lw, &opening);
                for (int k = 0; k < QPCA_BANDS; ++k)
                    copy.points[i].lw[k] = lw.lw[k];
            }
            // Zeros at the start make a product without this attribute add nothing.
            int16_t aq[QPCA_BANDS] = {};
            qpdrecset_findatt(&set, handle, kAttAqSound, nullptr, aq, sizeof aq);
            qpca_lwspectrumtype add;
            for (int k = 0; k < QPCA_BANDS; ++k)
                add.lw[k] = aq[k];
            if (result == 0)
                result = qpca_flowdata_add_lw(&copy, &add);
            // The remainder drops the 100 that marks total pressures, so damper records of both
            // kinds are corrected.
            if (result == 0 && copy.duct.type % 100 == QPCA_CONN_DAMPER)
                damperBeamSound(handle, &set, code, pos, &copy);
        }
    }
    if (result == 0)
        *fd = copy;
    return result;
}

int16_t qpbe_build_beam_flowdata(int16_t handle, qpdrecsettype* set, const char* code, const char* partext,
                                 qpca_flowdatatype* out)
{
    const char* ptext = flowText(partext);
    // A set already adjusted is used as it is, so the caller must pass one adjusted for this same
    // code.
    if (!code || (!set->adjusted && qpdrecset_adjust(set, handle, code, ptext) != 0))
        return -1;
    // This test precedes the clearing of out, so the caller's record is untouched when stored data
    // is to be used.
    if (hasStoredFlowdata(set, handle))
        return QPBE_FLOWDATA_STORED;
    memset(out, 0, sizeof *out);
    memcpy(out->classid, set->cls, 3);
    nameRecord(set, code, ptext, out);
    const auto bd = readBeamData(handle, set, code, ptext);
    float p20 = 0.0f;
    // The pressure at 20 l/s is the reference for the ranges and the start airflow, both of which
    // divide by it; a value near 0 is therefore refused.
    if (!bd || qpbe_beam_dp(bd.get(), 20.0f, &p20) != 0 || p20 < 1e-6f)
        return -1;
    out->nduct = 1;
    qpca_flowdata_read_extra(set, handle, &out->extra);
    ductRanges(handle, set, *bd, p20, out);
    const int16_t type = bd->damper == QPBE_DAMPER ? QPCA_CONN_DAMPER : QPCA_CONN_POINT;
    out->duct.type = type;
    out->conntype = type;
    out->duct.size1 = bd->diameter;
    out->duct.size2 = 0;
    out->dpexponent = 2.0f;
    // The area of one connection times their number, with a count below 1 taken as 1.
    out->connarea = qpca_ductarea_m2(bd->diameter, 0) * (bd->units > 1 ? bd->units : 1);
    qpca_lwspectrumtype att;
    if (attenuation(handle, set, *bd, &att)) {
        storeAttenuation(out, att);
        out->nsoundcorr = 1;
    }
    // The airflow at 100 Pa by the square law, rounded to whole l/s: P20 = 40 Pa gives 31.6, hence
    // 32. It rounds to 0 once P20 passes 160000 Pa, which the next test catches.
    const float q100 = floorf(20.0f * sqrtf(100.0f / p20) + 0.5f);
    if (q100 < 0.005f)
        return -1;
    if (type == QPCA_CONN_DAMPER) {
        if (!damperCurves(*bd, q100, out))
            return -1;
    } else {
        float qa = 0.0f, pa = 0.0f;
        if (!beamCurve(*bd, q100, 0.0f, out, 0, &qa, &pa))
            return -1;
        if (pa > 1e-4f) {
            out->adjpoint[0] = qa;
            out->adjpoint[1] = pa;
            out->nadjpoint = 1;
        }
    }
    // The AQ step multiplies the airflow range, so the fixed limit below has to be set after it or
    // it would be scaled too.
    if (qpbe_has_aq(ptext) && qpbe_aq_correction(handle, code, ptext, out) != 0)
        return -1;
    const float limit = qpbe_get_voj_qv_limit(handle, code, ptext, bd->aqpos);
    if (limit >= 0.5f)
        out->duct.qvmax = limit;
    if (wukCorrection(handle, code, ptext, out) != 0)
        return -1;
    // Added last, so the options follow the CE and VOJ parts of the name.
    appendName(out, qpbe_option_name_suffixes(ptext));
    return 0;
}

int16_t qpbe_zunt_flowdata(int16_t handle, qpdrecsettype* set, const char* code, const char* partext,
                           qpca_flowdatatype* out)
{
    char d[8] = {};
    // "A" in either case asks for all WUK settings in one record; any other $D gives the record of
    // a single setting.
    if (partext_get(flowText(partext), "$D", d, sizeof d) == 1 && _stricmp(d, "A") == 0)
        return wukSweep(handle, set, code, flowText(partext), out);
    return twoPathBuild(handle, set, code, flowText(partext), out);
}

int16_t qpbe_find_beam_flowdata(int16_t handle, qpdrecsettype* set, const char* code, const char* partext,
                                int16_t total, qpca_flowdatatype* out)
{
    // With total at 0 the static pressures of the build are returned as they are.
    if (!total)
        return hbn_is_zunt_pelmo_beam(code) ? qpbe_zunt_flowdata(handle, set, code, partext, out)
                                            : qpbe_build_beam_flowdata(handle, set, code, partext, out);
    // A nozzle-adjusted code in a beam set is read as it is stored, in
    // total pressures, by the finder.
    if (qpbe_is_nozzle_adj_beam(code))
        return QPBE_FLOWDATA_STORED;
    const int16_t result = hbn_is_zunt_pelmo_beam(code) ? qpbe_zunt_flowdata(handle, set, code, partext, out)
                                                        : qpbe_build_beam_flowdata(handle, set, code, partext, out);
    // Failures and the stored status leave here, before the conversion touches a record that was
    // not built.
    if (result != 0)
        return result;
    // The conversion comes last because wukCorrection() refuses records already in total
    // pressures. Adding 100 to the duct type marks them as converted.
    qpca_flowdata_convert_dp(out, 1);
    out->duct.type = static_cast<int16_t>(out->duct.type + 100);
    return 0;
}

int16_t qpbe_after_beam_read(int16_t handle, qpdrecsettype* set, const char* code, const char* partext,
                             bool storedstatic, qpca_flowdatatype* fd)
{
    appendName(fd, qpbe_name_suffixes(code, partext));
    if (storedstatic && fd->nadjpoint == 1) {
        double c = 0.0;
        // Raises a stored pressure that is below what the nozzles alone need. With c = 0.04, k is
        // 5, and 50 l/s need (50 / 5) squared = 100 Pa, so a stored 80 becomes 100 while 120
        // stays. This has to precede the AQ step, which changes the airflow.
        if (qpbe_nozzle_coeff(set, handle, code, partext, &c) == 0 && c > 0.0) {
            const double k = sqrt(1.0 / c);
            const double q = fd->adjpoint[0];
            const double p = (q / k) * (q / k);
            if (k > 0.005 && p > 0.5 && p > fd->adjpoint[1])
                fd->adjpoint[1] = static_cast<float>(p);
        }
    }
    if (qpbe_has_aq(flowText(partext)) && qpbe_aq_correction(handle, code, partext, fd) != 0)
        return -1;
    return measuredPointCorrection(handle, set, code, partext, fd);
}

int16_t qpbe_nozzle_adj_extras(int16_t handle, qpdrecsettype* set, const char* code, const char* partext,
                               qpca_flowdatatype* fd)
{
    // Other beams pass through unchanged with success, so the call can be made for any code.
    if (!qpbe_is_nozzle_adj_beam(code))
        return 0;
    const auto bd = readBeamData(handle, set, code, partext);
    if (!bd)
        return -1;
    // All corrections go into a copy, so a failing AQ step also discards the sound changes made
    // before it.
    qpca_flowdatatype copy = *fd;
    damperBeamSound(handle, set, code, bd->aqpos, &copy);
    qpca_lwspectrumtype att;
    if (attenuation(handle, set, *bd, &att))
        storeAttenuation(&copy, att);
    if (bd->aqflag && qpbe_has_aq(flowText(partext)) && qpbe_aq_correction(handle, code, partext, &copy) != 0)
        return -1;
    *fd = copy;
    return 0;
}
