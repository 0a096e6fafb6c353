// Operating points of a scripted calculation: the script's pressure,
// airflow, opening and sound-level lists turned into result rows by the
// product's connection type, with the sound-level searches.
#include "script/tavspe_calc.h"

#include "air/air_sound.h"
#include "beams/qpbe_airflow.h"
#include "damper/qpca_damper.h"
#include "pressure/qpca_dprange.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace tavspe_points_detail {

// Turns the lists in tavspe_st into result rows of the working record. tavspe_operating_points
// picks pointsDuct or pointsDamper by connection type, and these choose by the filled lists
// whether rows come from given values, scaled airflows, a spread count or a search for a sound
// level. noPressureRules serves both when no pressure is given. Rows are stored through
// tavspe_row_add, which guards the size of the table. tavspe_rows_sound works on rows already
// made, so it has to come after them. kSearchSteps bounds the three sound-level searches.
constexpr int kSearchSteps = 100;

struct Limits {
    float lo, hi;
};

Limits limitsFor(const tavspe_worktype& w, float x)
{
    Limits l{};
    tavspe_airflow_limits(&w, x, &l.lo, &l.hi);
    return l;
}

bool within(const tavspe_worktype& w, const Limits& l, float q)
{
    return tavspe_airflow_within(&w, l.lo, l.hi, q) != 0;
}

// Levels are rounded to whole numbers, and negative ones become 0 because the row stores them
// unsigned: 34.6 gives 35 and -3.2 gives 0.
void fillSound(tavspe_rowtype* row, const qpca_lwspectrumtype& lw, float nr, float nc)
{
    for (int b = 0; b < 8; ++b)
        row->lw[b] = static_cast<uint8_t>(std::lround(lw.lw[b] < 0.0f ? 0.0f : lw.lw[b]));
    row->nr = nr;
    row->nc = nc;
}

// What a sound-level search found: a trial and its sound.
struct Trial {
    // In the AQ search, a carries the AQ position instead of an opening.
    float q, a, dp, lpa, nr, nc;
    qpca_lwspectrumtype lw;
};

// lpa is passed apart from the trial: a hit within 0.5 reports the level asked for, while the
// maximum-flag case and the AQ search report the level reached.
void foundRow(const Trial& t, float lpa, tavspe_rowtype* row)
{
    *row = tavspe_rowtype{};
    row->a = t.a;
    row->qv = t.q;
    row->dpt = t.dp;
    row->lpa = lpa;
    fillSound(row, t.lw, t.nr, t.nc);
}

// The sound of a trial at its airflow, opening and pressure; false when the
// spectrum fails.
bool trialSound(const tavspe_worktype& w, Trial* t)
{
    return air_sound_of(&w.fd, t->q, t->dp, &t->lpa, &t->nr, &t->nc, &t->lw) == 0;
}

// The airflow at which the product at opening a sounds at level L.
bool airflowSearch(tavspe_worktype* w, float a, float level, tavspe_rowtype* row)
{
    // Bisection that takes the sound to rise with the airflow. Between 100 and 300 the first trial
    // is 200; if that is too loud, the next is 150.
    const Limits full = limitsFor(*w, a);
    float lo = full.lo, hi = full.hi;
    Trial t{};
    t.a = a;
    bool tried = false;
    for (int step = 0; step < kSearchSteps; ++step) {
        t.q = 0.5f * (lo + hi);
        t.dp = qpca_dptot_damperpos(&w->fd, t.q, a);
        if (!trialSound(*w, &t)) {
            lo = full.lo;
            hi = full.hi;
            continue;
        }
        tried = true;
        if (std::fabs(t.lpa - level) < 0.5f) {
            foundRow(t, level, row);
            return true;
        }
        if (level < t.lpa)
            hi = t.q;
        else
            lo = t.q;
        if (hi - lo <= 0.5f)
            break;
    }
    // With the maximum flag a level above what the product reaches takes the
    // last trial.
    if (tavspe_st.lpamax != 0 && tried && level > t.lpa) {
        foundRow(t, t.lpa, row);
        return true;
    }
    return false;
}

// The opening at which the product at airflow q sounds at level L.
bool openingSearch(tavspe_worktype* w, float q, float level, tavspe_rowtype* row)
{
    const qpca_flowdatatype& fd = w->fd;
    // Without a damper table there is no opening to search, and the row index ndamper - 1 below
    // would be negative.
    if (fd.ndamper < 1 || !within(*w, limitsFor(*w, -1.0f), q))
        return false;
    float first = fd.dampertable[0][0];
    float last = fd.dampertable[fd.ndamper - 1][0];
    Trial t{};
    t.q = q;
    bool tried = false;
    // The absolute difference lets the table run from small to large openings or the other way.
    for (int step = 0; step < kSearchSteps && std::fabs(last - first) > 0.05f; ++step) {
        t.a = 0.5f * (first + last);
        t.dp = qpca_dptot_damperpos(&fd, q, t.a);
        if (!trialSound(*w, &t))
            return false;
        tried = true;
        if (std::fabs(t.lpa - level) < 0.5f) {
            foundRow(t, level, row);
            return true;
        }
        // The sound is taken to fall from the first table row to the last, so a level above the
        // trial moves the search towards the first row.
        if (level > t.lpa)
            last = t.a;
        else
            first = t.a;
    }
    if (tavspe_st.lpamax != 0 && tried && level > t.lpa) {
        foundRow(t, t.lpa, row);
        return true;
    }
    return false;
}

// Point i of n, evenly spaced in the logarithm: from 10 to 1000 with n = 3 the points are 10, 100
// and 1000. Needs positive limits and n of at least 2, which readCount ensures for QVCOUNT.
float logPoint(float lo, float hi, int i, int n)
{
    const double a = std::log10(lo), b = std::log10(hi);
    return static_cast<float>(std::pow(10.0, a + (b - a) * i / (n - 1)));
}

// The rules of connection types 10 and 11 when no pressure is given.
int noPressureRules(tavspe_worktype* w)
{
    // The first rule that applies wins: a sound level with the airflow list, the airflow list
    // alone, the lpa list, then the airflow count. Airflows outside the limits are skipped without
    // an error.
    const tavspe_statetype& s = tavspe_st;
    if (s.soundlevel > 0.5f) {
        const qpca_ductdatatype duct = w->fd.duct;
        for (int i = 0; i < s.qv.n; ++i) {
            tavspe_rowtype row{};
            if (s.qv.v[i] >= duct.qvmin && s.qv.v[i] <= duct.qvmax && tavspe_aq_search(w, s.qv.v[i], &row))
                tavspe_row_add(w, &row);
        }
        // Success even when no airflow gave a row; tavspe_operating_points turns an empty table
        // into a failure.
        return 0;
    }
    const Limits l = limitsFor(*w, -1.0f);
    if (s.qv.n > 0) {
        for (int i = 0; i < s.qv.n; ++i) {
            if (!within(*w, l, s.qv.v[i]))
                continue;
            tavspe_rowtype row{};
            row.qv = s.qv.v[i];
            row.dpt = qpca_dptotmin(&w->fd, row.qv);
            row.aq = s.aqnominal;
            tavspe_row_add(w, &row);
        }
        return 0;
    }
    if (s.qvcount == 0) {
        if (s.lpa.n == 0)
            return -1;
        for (int k = 0; k < s.lpa.n; ++k) {
            tavspe_rowtype row{};
            if (airflowSearch(w, 0.0f, s.lpa.v[k], &row))
                tavspe_row_add(w, &row);
        }
        return 0;
    }
    const Limits last = limitsFor(*w, s.damperlast);
    for (int i = 0; i < s.qvcount; ++i) {
        tavspe_rowtype row{};
        row.qv = logPoint(last.lo, last.hi, i, s.qvcount);
        row.dpt = qpca_dptotmin(&w->fd, row.qv);
        row.aq = s.aqnominal;
        tavspe_row_add(w, &row);
    }
    return 0;
}

int pointsDuct(tavspe_worktype* w)
{
    const tavspe_statetype& s = tavspe_st;
    if (s.dpt.n == 0)
        return noPressureRules(w);
    // The airflow is scaled from a single known point, so exactly one must exist.
    if (w->fd.nadjpoint != 1)
        return -1;
    for (int i = 0; i < s.dpt.n; ++i) {
        tavspe_rowtype row{};
        const float ratio = s.dpt.v[i] / w->fd.adjpoint[1];
        // Airflow grows with the square root of pressure: a point of 100 at pressure 50 gives 200
        // at pressure 200. A negative ratio counts as 0, which keeps sqrt from returning NaN.
        row.qv = std::floor(w->fd.adjpoint[0] * std::sqrt(ratio > 0.0f ? ratio : 0.0f) + 0.5f);
        row.dpt = s.dpt.v[i];
        tavspe_row_add(w, &row);
    }
    return 0;
}

// The airflow range of a damper at pressure dp.
Limits rangeAt(const tavspe_worktype& w, float dp)
{
    // The first and last table rows, each an airflow at a pressure, are scaled to dp by the square
    // root: 20 at 25 becomes 40 at 100. Connection type 30, or a product without a table, takes
    // the duct limits unchanged.
    const qpca_flowdatatype& fd = w.fd;
    if (fd.conntype == 30 || fd.ndamper < 1)
        return {fd.duct.qvmin, fd.duct.qvmax};
    // The flow data are packed: their floats are read by value.
    auto at = [dp](float qv, float dpi) { return dpi > 0.0f ? qv * std::sqrt(dp / dpi) : 0.0f; };
    // The lower limit is rounded up and the upper one down, so that whole airflows between them
    // stay inside the range.
    const int n = fd.ndamper - 1;
    return {std::ceil(at(fd.dampertable[0][1], fd.dampertable[0][2])),
            std::floor(at(fd.dampertable[n][1], fd.dampertable[n][2]))};
}

int pointsDamper(tavspe_worktype* w)
{
    // The order of the cases matters, as several lists may be filled at once: sound levels come
    // before plain pairs of a and qv, and listed airflows before a count.
    const tavspe_statetype& s = tavspe_st;
    if (s.lpa.n > 0 && (s.a.n > 0 || s.qv.n > 0)) {
        for (int i = 0; i < (s.a.n > 0 ? s.a.n : s.qv.n); ++i)
            for (int k = 0; k < s.lpa.n; ++k) {
                tavspe_rowtype row{};
                // When both lists are filled, a decides and qv is not used.
                const bool found = s.a.n > 0 ? airflowSearch(w, s.a.v[i], s.lpa.v[k], &row)
                                             : openingSearch(w, s.qv.v[i], s.lpa.v[k], &row);
                if (found)
                    tavspe_row_add(w, &row);
            }
        return 0;
    }
    if (s.a.n > 0 && s.qv.n > 0) {
        for (int i = 0; i < s.a.n; ++i)
            for (int j = 0; j < s.qv.n; ++j) {
                const float dp = qpca_dptot_damperpos(&w->fd, s.qv.v[j], s.a.v[i]);
                // A negative result means no usable pressure for this pair, so it gets no row.
                if (dp < 0.0f)
                    continue;
                tavspe_rowtype row{};
                row.qv = s.qv.v[j];
                row.dpt = dp;
                row.a = s.a.v[i];
                tavspe_row_add(w, &row);
            }
        return 0;
    }
    if (s.a.n == 0 && s.qv.n > 0 && s.dpt.n > 0) {
        for (int j = 0; j < s.qv.n; ++j)
            for (int i = 0; i < s.dpt.n; ++i) {
                tavspe_rowtype row{};
                // Pairs for which no opening is found are left out.
                if (qpca_damper_pos_ptot(&w->fd, s.qv.v[j], s.dpt.v[i], &row.a) != 0)
                    continue;
                row.qv = s.qv.v[j];
                row.dpt = s.dpt.v[i];
                tavspe_row_add(w, &row);
            }
        return 0;
    }
    if (s.qvcount > 0) {
        for (int i = 0; i < s.dpt.n; ++i) {
            const Limits r = rangeAt(*w, s.dpt.v[i]);
            // A pressure without a positive airflow range has no points.
            if (!(r.lo > 0.0f) || !(r.hi >= r.lo))
                continue;
            for (int k = 0; k < s.qvcount; ++k) {
                tavspe_rowtype row{};
                // Rounded to a whole airflow before the opening is looked up, so that row.a
                // belongs to the airflow stored in the row.
                row.qv = std::floor(logPoint(r.lo, r.hi, k, s.qvcount) + 0.5f);
                row.dpt = s.dpt.v[i];
                qpca_damper_pos_ptot(&w->fd, row.qv, row.dpt, &row.a);
                tavspe_row_add(w, &row);
            }
        }
        return 0;
    }
    if (s.a.n == 0 && s.dpt.n == 0)
        return noPressureRules(w);
    return 0;
}

// One trial of the AQ search: the nozzle airflow q split at position aq and
// the sound of the total airflow; false when the split or the sound fails.
bool aqTrial(const tavspe_worktype& w, float q, float aq, Trial* t)
{
    // Both the pressure and the sound belong to the total airflow, so t->q holds the total and not
    // the nozzle airflow q that came in.
    float total = 0.0f, part = 0.0f;
    if (qpbe_get_aq_airflows(w.dbh, w.product.code, w.params, aq, q, &total, &part) != 0)
        return false;
    // The flow data are fetched anew for this aq, as they differ from one AQ position to the next.
    qpca_flowdatatype fd{};
    if (tavspe_flowdata_at(&w, aq, &fd) != 0)
        return false;
    t->q = total;
    t->a = aq;
    t->dp = qpca_dptotmin(&fd, total);
    return air_sound_of(&fd, t->q, t->dp, &t->lpa, &t->nr, &t->nc, &t->lw) == 0;
}

} // namespace tavspe_points_detail

// Looks for the highest AQ position, in steps of 0.1, whose sound is at most 0.5 above the
// script's level, taking the sound to rise with the position. The result is the last trial that
// succeeded; false means that none did.
bool tavspe_aq_search(const tavspe_worktype* w, float q, tavspe_rowtype* row)
{
    namespace pd = tavspe_points_detail;
    const float level = tavspe_st.soundlevel;
    float lo = tavspe_st.aqmin, hi = tavspe_st.aqmax;
    pd::Trial t{};
    bool found = false;
    // Failed trials count too: a beam whose split always fails would
    // otherwise never end the search.
    for (int step = 0; step < pd::kSearchSteps; ++step) {
        // The middle of the range rounded to one decimal: 0 and 1 give floor(5.5) / 10 = 0.5.
        const float trial = std::floor(5.0f * (lo + hi) + 0.5f) / 10.0f;
        pd::Trial candidate{};
        if (!pd::aqTrial(*w, q, trial, &candidate))
            continue;
        t = candidate;
        found = true;
        // Tested after the trial is stored, so the position on which the range closed supplies the
        // result.
        if (hi - lo < 0.05f)
            break;
        const bool loud = t.lpa > level + 0.5f;
        if (hi - lo >= 0.15f) {
            (loud ? hi : lo) = trial;
        } else if (loud) {
            // The range is down to one step, say 0.2 to 0.3, whose middle rounds to 0.3. If 0.3 is
            // too loud the range closes on 0.2, otherwise on 0.3, and one more trial there ends
            // the search.
            hi = lo;
        } else {
            lo = trial;
        }
    }
    if (!found)
        return false;
    pd::foundRow(t, t.lpa, row);
    // Moves the AQ position to its own field, since foundRow put it where the opening belongs.
    row->aq = t.a;
    row->a = 0.0f;
    return true;
}

// Copies the row into the table. When the table is full, further rows are dropped with -1, and
// rowsfull keeps the error line from being written for each of them.
int tavspe_row_add(tavspe_worktype* w, const tavspe_rowtype* row)
{
    if (w->nrows >= TAVSPE_ROWS_MAX) {
        if (!w->rowsfull)
            tavspe_write_error(w, "Too many result rows");
        w->rowsfull = 1;
        return -1;
    }
    w->rows[w->nrows++] = *row;
    return 0;
}

// Returns 0 only when at least one row was made; an unlisted connection type fails.
int tavspe_operating_points(tavspe_worktype* w)
{
    namespace pd = tavspe_points_detail;
    const tavspe_statetype& s = tavspe_st;
    w->nrows = 0;
    // Category 40 without airflows needs no operating point: one row of zeros stands in, so that
    // later steps have a row to fill.
    if (w->category == 40 && s.qv.n == 0 && s.qvcount == 0) {
        const tavspe_rowtype row{};
        return tavspe_row_add(w, &row);
    }
    int result = -1;
    switch (w->fd.conntype) {
    case 10:
    case 11:
        result = pd::pointsDuct(w);
        break;
    case 20:
    case 22:
    case 30:
        result = pd::pointsDamper(w);
        break;
    default:
        break;
    }
    return result == 0 && w->nrows > 0 ? 0 : -1;
}

// Overwrites lpa, nr, nc and the spectrum of each row, including what a search left there. It
// stops at the first failure, with the rows before it already updated.
int tavspe_rows_sound(tavspe_worktype* w)
{
    for (int i = 0; i < w->nrows; ++i) {
        tavspe_rowtype& row = w->rows[i];
        float lpa = 0.0f, nr = 0.0f, nc = 0.0f;
        qpca_lwspectrumtype lw{};
        // With a sound level the AQ position of the row has its own data.
        const bool own = tavspe_st.soundlevel > 0.5f;
        std::unique_ptr<qpca_flowdatatype> fd;
        if (own) {
            fd = std::make_unique<qpca_flowdatatype>();
            // Relies on row.aq, which tavspe_aq_search stored, to fetch the same flow data that
            // the search used.
            if (tavspe_flowdata_at(w, row.aq, fd.get()) != 0)
                return -1;
        }
        if (air_sound_of(own ? fd.get() : &w->fd, row.qv, row.dpt, &lpa, &nr, &nc, &lw) != 0)
            return -1;
        row.lpa = lpa;
        tavspe_points_detail::fillSound(&row, lw, nr, nc);
    }
    return 0;
}
