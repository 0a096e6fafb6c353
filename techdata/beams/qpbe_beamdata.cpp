// The beam data record and the beam's pressure and sound model.
#include "beams/qpbe_beamdata.h"

#include <math.h>
#include <string.h>

#include "beams/qpbe_airflow.h"
#include "beams/qpbe_code.h"
#include "beams/qpbe_codeforms.h"
#include "interp/qpca_interp.h"
#include "kfactor/qpca_kfactor.h"
#include "partext/partext.h"

namespace {

// Loads the tables and settings of a beam into one record, then computes pressure and band sound
// levels from it. qpbe_read_beamdata must succeed before the other functions use the record.
// Pressure starts from the connection loss or the nozzle pressure, whichever is larger, then
// passes the damper or AQ rule and last the length factor. Sound adds two velocity tables, the
// damper's share and a length correction. The calculations don't change the record, but a measured
// point makes them look up data again through the stored handle, code and parameter text.
enum : int16_t {
    kAttConnections = 1122,
    kAttSoundA = 3660,
    kAttNozzles = 3661,
    kAttSoundB = 3662,
    kAttLoss = 3664,
    kAttDamperSound = 3665,
    kAttDamperFactor = 3666,
    kAttSoundCorr = 3667,
    kAttLengthFactor = 3668,
    kAttAqFactor = 3681,
};

constexpr double kPi = 3.1415926535;
// The step-up moves by a tenth of its span, so about ten steps reach a higher limit. The cap ends
// the loop when start and limit are equal and the step is 0.
constexpr int kMaxSteps = 100;

// A missing attribute gives an empty table, not an error. The clamp keeps later loops inside the
// array when the record counts more entries than fit: capacity 1 and count 3 give 1.
template <typename T>
int16_t readTable(qpdrecsettype* set, int16_t handle, int16_t attribute, T* table, int capacity)
{
    uint16_t count = 0;
    if (qpdrecset_findatt(set, handle, attribute, &count, table, static_cast<int>(sizeof(T)) * capacity) != 1)
        return 0;
    return static_cast<int16_t>(count < capacity ? count : capacity);
}

// 0 in an entry's field matches any value.
bool fits(int16_t field, int16_t value)
{
    return field == 0 || field == value;
}

// Entries chosen by length: a containing entry (hi = lo = its index), or the
// nearest entry below (largest upper length under the length) and above
// (smallest lower length over it); -1 where there is none.
struct LengthBracket {
    int lo = -1;
    int hi = -1;
    bool complete() const { return lo >= 0 && hi >= 0; }
};

// For entries 600 to 900 and 1200 to 1500, length 1000 gives the first as lo and the second as hi,
// while 800 gives the first as both. Where ranges overlap, the first containing entry in stored
// order wins.
template <typename T, typename Match>
LengthBracket bracketByLength(const T* table, int n, int length, Match match)
{
    LengthBracket b;
    for (int i = 0; i < n; ++i) {
        const T& e = table[i];
        if (!match(e))
            continue;
        if (e.lowlength <= length && length <= e.highlength) {
            b.lo = b.hi = i;
            return b;
        }
        if (e.highlength < length && (b.lo < 0 || e.highlength > table[b.lo].highlength))
            b.lo = i;
        if (e.lowlength > length && (b.hi < 0 || e.lowlength < table[b.hi].lowlength))
            b.hi = i;
    }
    return b;
}

// Weight of the upper entry of a bracket at the length (0 for a containing
// entry).
template <typename T>
double lengthWeight(const T* table, const LengthBracket& b, int length)
{
    // Callers must pass a complete bracket, since the indices are used unchecked. Between upper
    // length 900 and lower length 1200, length 1000 weighs 100/300 = 0.33.
    if (b.lo == b.hi)
        return 0.0;
    const double x0 = table[b.lo].highlength, x1 = table[b.hi].lowlength;
    return x1 - x0 < 1e-6 ? 0.0 : (length - x0) / (x1 - x0);
}

// Two entries around damper position x and the weight t of the second.
struct PositionBracket {
    int e1 = -1;
    int e2 = -1;
    double t = 0.0;
};

template <typename T>
bool bracketByPosition(const T* table, int n, const qpbe_beamdatatype* bd, float x, PositionBracket* out)
{
    int e1 = -1, e2 = -1;
    bool ascending = true;
    for (int i = 0; i < n; ++i) {
        const T& e = table[i];
        if (!fits(e.diameter, bd->diameter) || !fits(e.position, bd->position))
            continue;
        if (e1 < 0) {
            e1 = i;
            continue;
        }
        if (e2 < 0) {
            e2 = i;
            // The first two matching entries set the direction for the whole scan, so matching
            // entries must run steadily up or down.
            ascending = table[e1].x < table[e2].x;
        } else {
            e1 = e2;
            e2 = i;
        }
        if (ascending ? table[e2].x >= x : table[e2].x <= x)
            break;
    }
    if (e1 < 0 || e2 < 0 || fabs(static_cast<double>(table[e2].x) - table[e1].x) < 1.0)
        return false;
    out->e1 = e1;
    out->e2 = e2;
    // For x = 25 in a table of 10, 20, 30 the pair is 20 and 30 and t is 0.5. Past the end the
    // last pair stays, so x = 40 gives t = 2 and the callers extrapolate.
    out->t = fabs((x - table[e1].x) / static_cast<double>(table[e2].x - table[e1].x));
    return true;
}

// Diameter 125, one unit and qv 20 give 0.02 / 0.01227 = 1.63. Without a diameter or units the
// velocity is 0 instead of a division by zero.
double connectionVelocity(const qpbe_beamdatatype* bd, float qv)
{
    const double d = bd->diameter / 1000.0;
    const double area = bd->units * kPi * d * d / 4.0;
    return area > 0.0 ? qv / 1000.0 / area : 0.0;
}

// Damper rule: p (1 + F), F of f0 La + f1 between the entries around x.
bool damperRule(const qpbe_beamdatatype* bd, float x, double p, double* out)
{
    PositionBracket b;
    if (bd->ndamperfactor < 2 || !bracketByPosition(bd->damperfactor, bd->ndamperfactor, bd, x, &b))
        return false;
    const qpbe_factorentrytype& e1 = bd->damperfactor[b.e1];
    const qpbe_factorentrytype& e2 = bd->damperfactor[b.e2];
    const double h1 = e1.f0 * static_cast<double>(bd->activelength) + e1.f1;
    const double h2 = e2.f0 * static_cast<double>(bd->activelength) + e2.f1;
    // Values 0.2 and 0.6 with t = 0.5 give F = 0.4, which raises a pressure of 50 to 70. A
    // negative F leaves p as it is.
    const double f = h1 + (h2 - h1) * b.t;
    *out = f >= 0.0 ? p * (1.0 + f) : p;
    return true;
}

// AQ rule: p F, F of f0 e^(f1 s) between the entries around x.
bool aqRule(const qpbe_beamdatatype* bd, float x, double s, double p, double* out)
{
    PositionBracket b;
    if (bd->naqfactor < 2 || !bracketByPosition(bd->aqfactor, bd->naqfactor, bd, x, &b))
        return false;
    const qpbe_factorentrytype& e1 = bd->aqfactor[b.e1];
    const qpbe_factorentrytype& e2 = bd->aqfactor[b.e2];
    const double g1 = e1.f0 * exp(e1.f1 * s);
    const double g2 = e2.f0 * exp(e2.f1 * s);
    // F multiplies p itself here, so 0.4 turns 50 into 20, where the damper rule would give 70.
    const double f = g1 + (g2 - g1) * b.t;
    *out = f >= 0.0 ? p * f : p;
    return true;
}

double damperAndAq(const qpbe_beamdatatype* bd, float x, double p)
{
    if (bd->damper != QPBE_DAMPER)
        return p;
    // Scales the AQ position so that aqmax becomes 15: position 3 of 30 gives s = 1.5.
    const double s = bd->aqmax > 1e-6f ? bd->aqpos / static_cast<double>(bd->aqmax) * 15.0 : 0.0;
    double out = p;
    if (bd->aqflag && s >= 0.05 && s <= 2.0) {
        double pd = 0.0, pa = 0.0;
        // The blend runs from the damper rule at 0 to the AQ rule at s = 2. 0.13333334 is 2/15, so
        // for aqmax 30 it ends at position 4, where the AQ rule alone takes over. If either rule
        // has no entries, p stays unchanged.
        if (damperRule(bd, x, p, &pd) && aqRule(bd, x, 2.0, p, &pa))
            out = qpca_linlin_interp(0.0f, bd->aqmax * 0.13333334f, bd->aqpos, static_cast<float>(pd),
                                     static_cast<float>(pa));
    } else if (bd->aqflag && s > 2.0) {
        aqRule(bd, x, s, p, &out);
    } else {
        damperRule(bd, x, p, &out);
    }
    return out;
}

double lengthFactor(const qpbe_beamdatatype* bd, double p)
{
    const LengthBracket b =
        bracketByLength(bd->lengthfactor, bd->nlengthfactor, bd->activelength, [bd](const qpbe_lengthfactortype& e) {
            return fits(e.diameter, bd->diameter) && fits(e.position, bd->position) && fits(e.damper, bd->damper);
        });
    // Lengths outside the table aren't extrapolated; the pressure passes unscaled.
    if (!b.complete())
        return p;
    const double w = lengthWeight(bd->lengthfactor, b, bd->activelength);
    return p * (bd->lengthfactor[b.lo].factor * (1.0 - w) + bd->lengthfactor[b.hi].factor * w);
}

// Rules 1, 2 and 4 (and 3 when withDamper): the chamber pressure.
bool chamberPressure(const qpbe_beamdatatype* bd, float qv, float x, bool withDamper, double* out)
{
    const double v = connectionVelocity(bd, qv);
    double p = 0.0;
    if (!bd->series) {
        int i = 0;
        // The first matching entry counts, so specific entries must stand before those with 0
        // fields. Having none is an error, unlike a missing length factor.
        while (i < bd->nloss && !(fits(bd->loss[i].diameter, bd->diameter) &&
                                  fits(bd->loss[i].position, bd->position) && fits(bd->loss[i].damper, bd->damper)))
            ++i;
        if (i == bd->nloss)
            return false;
        p = bd->loss[i].a * pow(bd->activelength / 1000.0, static_cast<double>(bd->loss[i].b)) * 0.5 * 1.2 * v * v;
    }
    // The nozzle pressure replaces a smaller loss: qv 24 with nozzlek 12 gives 4. For a series
    // beam, which skips the loss table, it is the only source of pressure.
    if (bd->nozzlek > 0.005) {
        const double pn = (qv / bd->nozzlek) * (qv / bd->nozzlek);
        if (pn > 0.5 && pn > p)
            p = pn;
    }
    if (withDamper)
        p = damperAndAq(bd, x, p);
    *out = lengthFactor(bd, p);
    return true;
}

// Measured chamber-pressure point: p less the difference between the
// beam's nozzle pressure and the pressure the measured point gives at qv.
double measuredPoint(const qpbe_beamdatatype* bd, float qv, double p)
{
    if (bd->measuredqv < 0.5f || bd->measureddp < 0.5f)
        return p;
    float dpm = 0.0f;
    if (qpca_dp_m(bd->handle, "NEJ", bd->code, bd->partext, nullptr, qv, qv, &dpm) != 0)
        return p;
    // Pressure grows with the square of airflow: a measured 40 at 20 becomes 90 at 30. If the
    // nozzle data give 100 there, p drops by 10.
    const double r = qv / static_cast<double>(bd->measuredqv);
    return p - (dpm - bd->measureddp * r * r);
}

// Velocity term a + b log10(v) of one band of a sound entry.
double velocityLevel(const qpbe_soundentrytype& e, int band, double v)
{
    return v > 1e-6 ? e.ab[band][0] + e.ab[band][1] * log10(v) : e.ab[band][0];
}

// Band levels of sound table A or B at velocity v; false when the table has
// no entry for the beam.
bool soundTable(const qpbe_beamdatatype* bd, const qpbe_soundentrytype* table, int n, int ls, double v,
                double out[QPCA_BANDS])
{
    LengthBracket b = bracketByLength(table, n, ls, [bd](const qpbe_soundentrytype& e) {
        return fits(e.diameter, bd->diameter) && fits(e.position, bd->position);
    });
    // Beyond the table's lengths the nearest entry stands in for both ends, but only if a sound
    // length was given.
    if (!b.complete()) {
        if (bd->soundlength < 1 || (b.lo < 0 && b.hi < 0))
            return false;
        b.lo = b.hi = b.hi >= 0 ? b.hi : b.lo;
    }
    const double w = lengthWeight(table, b, ls);
    for (int k = 0; k < QPCA_BANDS; ++k)
        out[k] = velocityLevel(table[b.lo], k, v) * (1.0 - w) + velocityLevel(table[b.hi], k, v) * w;
    return true;
}

// The first four bands are stored levels; later ones are linear in the active length. Band 5 with
// ab[1] = {0.01, -10} and length 2400 gives 14.
double damperSoundBand(const qpbe_dampersoundtype& e, int band, int la)
{
    return band < 4 ? e.db[band] : e.ab[band - 4][0] * static_cast<double>(la) + e.ab[band - 4][1];
}

void soundCorrection(const qpbe_beamdatatype* bd, double lw[QPCA_BANDS])
{
    const LengthBracket b =
        bracketByLength(bd->soundcorr, bd->nsoundcorr, bd->activelength, [bd](const qpbe_soundcorrtype& e) {
            return fits(e.diameter, bd->diameter) && fits(e.position, bd->position) && fits(e.damper, bd->damper);
        });
    if (!b.complete())
        return;
    const double w = lengthWeight(bd->soundcorr, b, bd->activelength);
    for (int k = 0; k < QPCA_BANDS; ++k)
        lw[k] += bd->soundcorr[b.lo].db[k] * (1.0 - w) + bd->soundcorr[b.hi].db[k] * w;
}

bool spectrum(const qpbe_beamdatatype* bd, float qv, float x, qpca_lwspectrumtype* out)
{
    const qpbe_nozzlestype& nz = bd->nozzles;
    if (bd->nnozzles < 1)
        return false;
    const int ls = bd->soundlength > 0 ? bd->soundlength : bd->activelength;
    const double pitch = nz.pitch / 1000.0 < 1e-6 ? 0.025 : nz.pitch / 1000.0;
    // Only whole pitches count: length 2400, offset 100 and pitch 30 give 76 nozzles per row. An
    // offset beyond the length makes the count negative, which the area test below rejects.
    const double count = nz.rows * floor((ls / 1000.0 - nz.offset / 1000.0) / pitch);
    const double area = count * kPi * (nz.diameter / 1000.0) * (nz.diameter / 1000.0) / 4.0;
    if (area < 1e-9)
        return false;
    const double vnoz = qv / 1000.0 / area;
    double la[QPCA_BANDS], lb[QPCA_BANDS];
    if (!soundTable(bd, bd->sounda, bd->nsounda, ls, connectionVelocity(bd, qv), la) ||
        !soundTable(bd, bd->soundb, bd->nsoundb, ls, vnoz, lb))
        return false;
    double lw[QPCA_BANDS];
    for (int k = 0; k < QPCA_BANDS; ++k)
        lw[k] = la[k] + lb[k];
    if (bd->damper == QPBE_DAMPER) {
        PositionBracket b;
        // A beam with a damper needs two usable positions. This failure clears the output, while
        // the earlier ones leave it unwritten, so callers must go by the result.
        if (!bracketByPosition(bd->dampersound, bd->ndampersound, bd, x, &b)) {
            memset(out, 0, sizeof *out);
            return false;
        }
        for (int k = 0; k < QPCA_BANDS; ++k) {
            const double b1 = damperSoundBand(bd->dampersound[b.e1], k, bd->activelength);
            const double b2 = damperSoundBand(bd->dampersound[b.e2], k, bd->activelength);
            lw[k] += b1 + (b2 - b1) * b.t;
        }
    }
    soundCorrection(bd, lw);
    // The floor of 1.0 marks an inaudible band; qpbe_beam_step_up tests against 1.1 for that
    // reason.
    for (int k = 0; k < QPCA_BANDS; ++k)
        out->lw[k] = lw[k] < 1.0 ? 1.0f : static_cast<float>(lw[k]);
    return true;
}

} // namespace

int16_t qpbe_read_beamdata(int16_t handle, qpdrecsettype* set, const char* code, const char* partext,
                           qpbe_beamdatatype* bd)
{
    // Zero means absent throughout the model, and the zeroed last bytes terminate the code and
    // parameter text, which are copied with one byte less than their size.
    memset(bd, 0, sizeof *bd);
    const char* text = partext ? partext : "";
    if (!code || (!set->adjusted && qpdrecset_adjust(set, handle, code, text) != 0))
        return -1;
    char s[QPBE_CHAR_TEXT_SIZE] = {}, p[QPBE_CHAR_TEXT_SIZE] = {};
    int16_t dvalue = 0;
    if (hbn_is_zunt_pelmo_beam(code)) {
        if (qpbe_parse_code_zunt(code, text, s, p, &bd->diameter, &bd->position, &bd->damper, &bd->length,
                                 &bd->activelength, &dvalue) != 0)
            return -1;
        bd->series = 1;
        // In boost form the active length and the letter come from other parts of the parsed code.
        if (qpbe_is_boost_form(code)) {
            bd->activelength = dvalue;
            s[0] = p[0];
        }
    } else if (qpbe_parse_code(code, text, s, &bd->diameter, &bd->position, &bd->damper, &bd->length,
                               &bd->activelength) != 0) {
        return -1;
    }
    bd->s = s[0];
    bd->nsounda = readTable(set, handle, kAttSoundA, bd->sounda, QPBE_MAX_BEAM_ENTRIES);
    bd->nsoundb = readTable(set, handle, kAttSoundB, bd->soundb, QPBE_MAX_BEAM_ENTRIES);
    bd->ndampersound = readTable(set, handle, kAttDamperSound, bd->dampersound, QPBE_MAX_BEAM_ENTRIES);
    bd->nsoundcorr = readTable(set, handle, kAttSoundCorr, bd->soundcorr, QPBE_MAX_BEAM_ENTRIES);
    bd->nloss = readTable(set, handle, kAttLoss, bd->loss, QPBE_MAX_BEAM_ENTRIES);
    bd->ndamperfactor = readTable(set, handle, kAttDamperFactor, bd->damperfactor, QPBE_MAX_BEAM_ENTRIES);
    bd->naqfactor = readTable(set, handle, kAttAqFactor, bd->aqfactor, QPBE_MAX_BEAM_ENTRIES);
    bd->nlengthfactor = readTable(set, handle, kAttLengthFactor, bd->lengthfactor, QPBE_MAX_BEAM_ENTRIES);
    bd->nnozzles = readTable(set, handle, kAttNozzles, &bd->nozzles, 1);
    // Set before the read, whose result isn't checked; a count left at 0 would make the connection
    // velocity 0.
    bd->units = 1;
    qpdrecset_findatt(set, handle, kAttConnections, nullptr, &bd->units, sizeof bd->units);
    partext_get_short(text, "$L", &bd->soundlength);
    double c = 0.0;
    // Turns c back into the airflow at dp = 1: c = 1/144 gives 12.
    if (qpbe_nozzle_coeff(set, handle, code, text, &c) == 0 && c > 0.0)
        bd->nozzlek = sqrt(1.0 / c);
    if (qpbe_aq_opening_limits(handle, code, text, &bd->aqmin, &bd->aqmax) == 0) {
        bd->aqflag = 1;
        if (partext_get_float(text, "$A", &bd->aqpos) != 1)
            bd->aqpos = bd->aqmin;
    }
    bd->handle = handle;
    strncpy(bd->code, code, sizeof bd->code - 1);
    strncpy(bd->partext, text, sizeof bd->partext - 1);
    partext_get_float(text, "$Q", &bd->measuredqv);
    partext_get_float(text, "$P", &bd->measureddp);
    return 0;
}

// The pressure is written before the sound is tried, so it is valid even when -1 comes from the
// spectrum. A null lw asks for pressure alone.
int16_t qpbe_beam_dp_lw(const qpbe_beamdatatype* bd, float qv, float x, float* dp, qpca_lwspectrumtype* lw)
{
    double p = 0.0;
    if (!chamberPressure(bd, qv, x, true, &p))
        return -1;
    *dp = static_cast<float>(measuredPoint(bd, qv, p));
    if (!lw)
        return 0;
    return spectrum(bd, qv, x, lw) ? 0 : -1;
}

// Leaves out the damper, the AQ rule and the measured point, so it can differ from qpbe_beam_dp_lw
// at the same airflow.
int16_t qpbe_beam_dp(const qpbe_beamdatatype* bd, float qv, float* dp)
{
    double p = 0.0;
    if (!chamberPressure(bd, qv, 0.0f, false, &p))
        return -1;
    *dp = static_cast<float>(p);
    return 0;
}

// Needs a non-null lw, because the bands are read after each step.
int16_t qpbe_beam_step_up(const qpbe_beamdatatype* bd, float* qv, float limit, float x, float* dp,
                          qpca_lwspectrumtype* lw)
{
    const float q0 = *qv;
    float q = q0;
    for (int i = 0; i < kMaxSteps; ++i) {
        if (qpbe_beam_dp_lw(bd, q, x, dp, lw) != 0)
            return -1;
        *qv = q;
        bool audible = true;
        for (int k = 0; k < QPCA_BANDS; ++k)
            audible = audible && lw->lw[k] >= 1.1f;
        if (audible)
            return 0;
        // The step is taken from the start airflow and stays constant: from 20 to a limit of 70 it
        // is 5.
        const float next = q + (limit - q0) / 10.0f;
        // Running out of range is still success: the outputs keep the last airflow tried, even
        // with inaudible bands.
        if (next > limit)
            return 0;
        q = next;
    }
    return -1;
}

void qpbe_round_point(const qpca_lwspectrumtype* lw, qpca_qvdplwpointtype* point, const qpca_qvdplwpointtype* prev)
{
    for (int k = 0; k < QPCA_BANDS; ++k) {
        float band = lw->lw[k] <= 1.5f ? 1.0f : floorf(lw->lw[k] + 0.5f);
        if (prev) {
            const float before = prev->lw[k];
            // Keeps each band rising from point to point: after 32, a level of 31.6 rounds to 32
            // and is raised to 33.
            if (band <= before)
                band = before + 1.0f;
        }
        point->lw[k] = band;
    }
}
