// Length-sized families: the direct build of a stored length, the search of
// the stored lengths and the interpolation between two of them.
#include "sizes/qpca_lengthsized.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "beams/qpbe_airflow.h"
#include "cadadjust/qpca_round.h"
#include "finder/finder_internal.h"
#include "interp/qpca_interp.h"
#include "partext/partext.h"
#include "pressure/qpca_flowkind.h"
#include "searchcode/qpca_searchcode.h"
#include "sizes/qpca_lengthoffset.h"

namespace {

// Builds the flow data of products whose code carries a length. Both entry points first try the
// records of the wanted length itself; failing that, they collect the lengths that can be built,
// in ascending order, pick two and interpolate. Units read their records into a set of their own
// under a derived code, while silencers and plenums readjust the caller's set from length to
// length. The interpolation works on the coefficient k = dp / qv², from which airflows are
// recovered at given pressures.
enum : int16_t { kAttUnitLayout = 1312, kAttLengthMin = 1327, kAttLengthMax = 1328 };
enum { kUnitField = 1, kSilencerField = 2, kPlenumField = 1 };

// Empty fields are kept, so positions stay true: "A--3" gives "A", "" and "3". There is at least
// one field, even for an empty code.
std::vector<std::string> fields(const std::string& code)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t dash = code.find('-', start);
        out.push_back(code.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
        if (dash == std::string::npos)
            return out;
        start = dash + 1;
    }
}

// The reverse of fields: splitting a code and joining it again gives the same text.
std::string joined(const std::vector<std::string>& parts)
{
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i)
        out += (i ? "-" : "") + parts[i];
    return out;
}

// The whole number of the field, 0 when it holds none or 10 or less.
int lengthOf(const std::string& code, int field)
{
    const std::vector<std::string> parts = fields(code);
    // The field must begin with a digit, which rules out signs and words; atoi then stops at the
    // first other character, so "125X" counts as 125.
    if (field >= static_cast<int>(parts.size()) || parts[field].empty() ||
        !std::isdigit(static_cast<unsigned char>(parts[field][0])))
        return 0;
    const int length = atoi(parts[field].c_str());
    return length > 10 ? length : 0;
}

// A code that lacks the field comes back unchanged.
std::string withLength(const std::string& code, int field, int length)
{
    std::vector<std::string> parts = fields(code);
    if (field < static_cast<int>(parts.size()))
        parts[field] = std::to_string(length);
    return joined(parts);
}

void setText(char* out, size_t size, const std::string& text)
{
    // The whole field is cleared first, and at most size - 1 bytes are copied, so the text ends in
    // a zero even when it is cut.
    memset(out, 0, size);
    memcpy(out, text.data(), text.size() < size - 1 ? text.size() : size - 1);
}

float findFloat(qpdrecsettype* set, int16_t handle, int16_t attribute, float otherwise)
{
    float value = 0.0f;
    return qpdrecset_findatt(set, handle, attribute, nullptr, &value, sizeof value) == 1 ? value : otherwise;
}

// One length with its flow data; choosePair relies on lists of these being in ascending order of
// length.
struct Sized {
    int length;
    qpca_flowdatatype fd;
};

// The two stored lengths the wanted length is taken between: the first
// two below the first, the last two above the last, else the ones around it.
bool choosePair(const std::vector<Sized>& list, int wanted, const Sized** a, const Sized** b)
{
    if (list.size() < 2)
        return false;
    // With 1000, 1200 and 1500 stored, 1300 gives the pair 1200 and 1500, 1200 gives 1000 and
    // 1200, 800 gives the first pair and 1600 the last. Outside the stored range the caller thus
    // extrapolates from the nearest two.
    size_t i = 1;
    if (wanted >= list.back().length)
        i = list.size() - 1;
    else if (wanted > list.front().length)
        while (i < list.size() - 1 && list[i].length < wanted)
            ++i;
    *a = &list[i - 1];
    *b = &list[i];
    return true;
}

// Fills out from the set adjusted to code, in the pressure form asked for
// without converting the stored pressures.
int16_t readStored(int16_t handle, qpdrecsettype* set, const std::string& code, const char* partext, int16_t total,
                   qpca_flowdatatype* out)
{
    memset(out, 0, sizeof *out);
    // This changes the set itself, so after a run through several lengths it stands at the last
    // one tried.
    if (qpdrecset_adjust(set, handle, code.c_str(), partext) != 0)
        return -1;
    memcpy(out->classid, set->cls, 3);
    int sign = 0;
    return qpca_flowdata_read_stored(set, handle, code, "", code.c_str(), partext, total, out, &sign);
}

// Airflow range, adjustment airflows and point airflows multiplied by f.
void scaleAirflows(qpca_flowdatatype* fd, float f)
{
    fd->duct.qvmin = fd->duct.qvmin * f;
    fd->duct.qvmax = fd->duct.qvmax * f;
    // Of the adjustment data just the form that belongs to the connection type is scaled.
    // Pressures keep their values, and the loops are bounded by the array sizes as well as by the
    // stored counts.
    switch (fd->conntype) {
    case QPCA_CONN_POINT:
    case QPCA_CONN_POINT_NODUCT:
        fd->adjpoint[0] = fd->adjpoint[0] * f;
        break;
    case QPCA_CONN_CURVE:
        for (int i = 0; i < fd->nadjcurve && i < QPCA_MAX_CURVE_POINTS; ++i)
            fd->adjcurve[i][0] = fd->adjcurve[i][0] * f;
        break;
    case QPCA_CONN_DAMPER:
    case QPCA_CONN_DAMPER_NODUCT:
        for (int i = 0; i < fd->ndamper && i < QPCA_MAX_DAMPER_ROWS; ++i)
            fd->dampertable[i][1] = fd->dampertable[i][1] * f;
        break;
    default:
        break;
    }
    for (int i = 0; i < fd->npoints && i < QPCA_MAX_POINTS; ++i)
        fd->points[i].qv = fd->points[i].qv * f;
}

// The code of the records of a unit of layout type t.
std::string unitRecordCode(const std::string& code, int type, const char* partext)
{
    std::vector<std::string> parts = fields(code);
    if (type < 1 || type > 5)
        return code;
    // The third field gives way to the suffix chosen by type: "A-1200-X" with type 2 becomes
    // "A-1200-N".
    if (parts.size() > 2)
        parts.erase(parts.begin() + 2);
    char value[PARTEXT_ITEM_MAX + 1] = {};
    std::string suffix;
    switch (type) {
    case 1:
        // GS equal to "N" in either case gives "0"; another value, or no GS at all, gives "2".
        suffix = partext_get(partext, "GS", value, sizeof value) == 1 && _stricmp(value, "N") == 0 ? "0" : "2";
        break;
    case 2:
        suffix = "N";
        break;
    case 3:
        if (partext_get(partext, "NZ", value, sizeof value) == 1)
            suffix = value;
        break;
    case 4:
        suffix = "Y";
        break;
    default:
        if (partext_get(partext, "SD", value, sizeof value) == 1)
            suffix = value;
        break;
    }
    std::string out = joined(parts);
    // Types 3 and 5 take the suffix from the parameters, so without the parameter the code ends
    // after the remaining fields.
    return suffix.empty() ? out : out + "-" + suffix;
}

int16_t unitDirect(int16_t handle, const std::string& code, int type, const char* partext, int16_t total,
                   qpca_flowdatatype* out)
{
    const std::string records = unitRecordCode(code, type, partext);
    // The records go into a local set, so the caller's set keeps the product it was read for.
    qpbe_scopedset s;
    if (qpdrecset_read_rec(&s.set, handle, "QIW", records.c_str(), partext) <= 0 ||
        readStored(handle, &s.set, records, partext, total, out) != 0)
        return -1;
    char sides[4] = {};
    // The test of sides[0] is needed because strchr also finds the terminating zero and would take
    // an empty value for a match.
    const bool two = partext_get(partext, "S", sides, sizeof sides) == 1 && sides[0] && strchr("2BCM", sides[0]);
    int16_t connections = 1;
    // A missing number of connections, or one below 1, counts as one, so the area is not
    // multiplied by zero.
    if (partext_get_short(partext, "SC", &connections) != 1 || connections < 1)
        connections = 1;
    out->direction = 0;
    out->connarea = out->connarea * connections;
    // The airflows double for the values of S listed above; the connection area follows SC alone.
    scaleAirflows(out, two ? 2.0f : 1.0f);
    return 0;
}

// The layout type of the unit codes from the two values of 1312.
int unitLayout(qpdrecsettype* set, int16_t handle)
{
    float values[2] = {};
    uint16_t count = 0;
    if (qpdrecset_findatt(set, handle, kAttUnitLayout, &count, values, sizeof values) != 1 || count < 1)
        return 0;
    // The values are stored as floats, so they are compared with a tolerance.
    auto is = [](float v, int n) { return fabsf(v - n) <= 0.1f; };
    if (is(values[0], 1))
        return 1;
    if (is(values[0], 3))
        return 5;
    // The second value chooses among three layouts: 2 with 0, 1 or 2 gives type 2, 3 or 4. A first
    // value of 2 without a second one gives 0, for no layout.
    if (is(values[0], 2) && count > 1)
        for (int g = 0; g <= 2; ++g)
            if (is(values[1], g))
                return 2 + g;
    return 0;
}

// The result of an interpolation named for the product.
int16_t interpolated(const std::vector<Sized>& list, int wanted, const std::string& code, const char* cls,
                     qpca_flowdatatype* out)
{
    const Sized *a = nullptr, *b = nullptr;
    // The pair is set only when choosePair succeeds, and the order of the two tests keeps the null
    // pointers from being used.
    if (!choosePair(list, wanted, &a, &b) ||
        qpca_interpolate_sizes(&a->fd, static_cast<float>(a->length), &b->fd, static_cast<float>(b->length),
                               static_cast<float>(wanted), out) != 0)
        return -1;
    // Names and class are written after the interpolation because it replaces the whole of out.
    setText(out->id, sizeof out->id, code);
    setText(out->name, sizeof out->name, code);
    memset(out->classid, 0, sizeof out->classid);
    memcpy(out->classid, cls, 3);
    return 0;
}

// Bands of a group of points at a pressure: logarithmic in pressure,
// extended beyond the group's ends.
float bandAt(const qpca_flowdatatype& fd, int first, int n, int band, float dp)
{
    std::vector<float> pressures, levels;
    // Takes n consecutive points from first on, which is one curve's share of the table.
    for (int i = first; i < first + n; ++i) {
        // The record is packed: its fields are copied, never referred to.
        pressures.push_back(+fd.points[i].dp);
        levels.push_back(+fd.points[i].lw[band]);
    }
    return qpca_loglin_interp_array(pressures.data(), levels.data(), n, dp);
}

void interpolatePoints(const qpca_flowdatatype& A, const qpca_flowdatatype& B, float a, float b, float c,
                       const std::vector<double>& ks, qpca_flowdatatype* R)
{
    // There is one coefficient per curve, and the stored points are split evenly among the curves
    // in the same order. With 12 points and 3 damper rows, row 1 owns points 4 to 7.
    const int nk = static_cast<int>(ks.size());
    const bool enough = A.conntype == QPCA_CONN_DAMPER
                            ? A.npoints >= 4 && B.npoints >= 4 && A.npoints == B.npoints
                            : A.npoints >= 2 && B.npoints >= 2;
    // Leaving here is no error: the result was zeroed before, so it simply has no points while its
    // adjustment data stands.
    if (!enough || 2 * nk > QPCA_MAX_POINTS)
        return;
    const int n = A.npoints / nk;
    const int nB = B.npoints / nk;
    if (n < 2 || nB < 2)
        return;
    for (int i = 0; i < nk; ++i) {
        for (int j = 0; j < 2; ++j) {
            // Every curve gets two points, at the pressures 30 and 200, whatever pressures were
            // stored.
            const float dp = j == 0 ? 30.0f : 200.0f;
            // The airflow follows from k = dp / qv²: with k = 0.003 a pressure of 30 gives the
            // square root of 10000, which is 100.
            qpca_qvdplwpointtype p = {static_cast<float>(sqrt(dp / ks[i])), dp, {}};
            for (int band = 0; band < QPCA_BANDS; ++band) {
                // Both sizes are read at the same pressure first and then interpolated in length,
                // so their stored points need not lie at equal pressures.
                const float la = bandAt(A, n * i, n, band, dp), lb = bandAt(B, nB * i, nB, band, dp);
                const float l = qpca_linlin_interp(a, b, c, la, lb);
                // The level is held between 3 and 99 and then rounded to a whole number, halves
                // upward: 41.5 gives 42.
                p.lw[band] = floorf(std::min(99.0f, std::max(3.0f, l)) + 0.5f);
            }
            R->points[2 * i + j] = p;
        }
    }
    R->npoints = static_cast<int16_t>(2 * nk);
}

} // namespace

// The result is built in a local record and copied at the very end, so R is untouched after a
// failure and may be the same record as A or B.
int16_t qpca_interpolate_sizes(const qpca_flowdatatype* A, float a, const qpca_flowdatatype* B, float b, float c,
                               qpca_flowdatatype* R)
{
    if (A->direction != B->direction || A->conntype != B->conntype)
        return -1;
    qpca_flowdatatype r;
    memset(&r, 0, sizeof r);
    memcpy(r.classid, A->classid, sizeof r.classid);
    r.duct = A->duct;
    // The limits are rounded outward, minima down and maxima up, so that rounding does not narrow
    // the range.
    r.duct.qvmin = qpca_round_down_1digit(qpca_linlog_interp(a, b, c, A->duct.qvmin, B->duct.qvmin));
    r.duct.qvmax = qpca_round_up_1digit(qpca_linlog_interp(a, b, c, A->duct.qvmax, B->duct.qvmax));
    r.duct.dpmin = qpca_round_down_1digit(qpca_linlog_interp(a, b, c, A->duct.dpmin, B->duct.dpmin));
    r.duct.dpmax = qpca_round_up_1digit(qpca_linlog_interp(a, b, c, A->duct.dpmax, B->duct.dpmax));
    r.nduct = 1;
    r.connarea = A->connarea;
    r.conntype = A->conntype;
    r.noduct = A->noduct;
    r.dpexponent = A->dpexponent;
    r.direction = A->direction;
    // For an airflow of 100 and a pressure of 30 the coefficient is 30 / 10000 = 0.003. Callers
    // must rule out a zero airflow first.
    auto coefficient = [](float qv, float dp) { return dp / (static_cast<double>(qv) * qv); };
    auto between = [&](double ka, double kb) {
        return static_cast<double>(qpca_linlog_interp(a, b, c, static_cast<float>(ka), static_cast<float>(kb)));
    };
    std::vector<double> ks;
    if (A->conntype == QPCA_CONN_POINT) {
        const float qa = A->adjpoint[0], pa = A->adjpoint[1], qb = B->adjpoint[0], pb = B->adjpoint[1];
        // Tested before a coefficient is formed, because a zero airflow would divide by zero and a
        // zero pressure would leave k at 0.
        if (A->nadjpoint < 1 || B->nadjpoint < 1 || qa < 0.001f || pa < 0.001f || qb < 0.001f || pb < 0.001f)
            return -1;
        const double k = between(coefficient(qa, pa), coefficient(qb, pb));
        // The pressure of A is kept and the airflow fitted to the interpolated coefficient.
        r.adjpoint[0] = static_cast<float>(sqrt(pa / k));
        r.adjpoint[1] = pa;
        r.nadjpoint = 1;
        // Formed again from the airflow as stored in float, so the points lie on the same curve as
        // the adjustment point.
        ks.push_back(coefficient(r.adjpoint[0], pa));
    } else if (A->conntype == QPCA_CONN_DAMPER) {
        const int n = A->ndamper;
        // Row i of one size is interpolated with row i of the other, so both need the same number
        // of rows.
        if (n < 2 || n != B->ndamper || n > QPCA_MAX_DAMPER_ROWS)
            return -1;
        // The whole of both tables is checked before the first row is worked out; one value near
        // zero refuses the pair.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < 3; ++j)
                if (A->dampertable[i][j] < 0.001f || B->dampertable[i][j] < 0.001f)
                    return -1;
        for (int i = 0; i < n; ++i) {
            const double k = between(coefficient(A->dampertable[i][1], A->dampertable[i][2]),
                                     coefficient(B->dampertable[i][1], B->dampertable[i][2]));
            // The first column and the pressure come from A; only the airflow is interpolated, by
            // way of k.
            r.dampertable[i][0] = A->dampertable[i][0];
            r.dampertable[i][1] = static_cast<float>(sqrt(A->dampertable[i][2] / k));
            r.dampertable[i][2] = A->dampertable[i][2];
            ks.push_back(k);
        }
        r.ndamper = static_cast<int16_t>(n);
    } else {
        // Other connection types, curves among them, are not interpolated.
        return -1;
    }
    interpolatePoints(*A, *B, a, b, c, ks, &r);
    *R = r;
    return 0;
}

int16_t qpca_unit_flowdata(int16_t handle, qpdrecsettype* set, const char* code, const char* partext,
                           int16_t total, qpca_flowdatatype* out)
{
    const int type = unitLayout(set, handle);
    if (type == 0)
        return -1;
    const int offset = qpca_length_offset(set, handle, partext);
    int wanted = lengthOf(code, kUnitField);
    // The limit applies to the length in the code, before the offset is added.
    if (wanted < 100)
        return -1;
    std::string lookup = code;
    if (offset != 0) {
        // With an offset of 50 a code for 1250 looks for the records of 1300, and the
        // interpolation aims at 1300 too.
        wanted += offset;
        lookup = withLength(code, kUnitField, wanted);
    }
    if (unitDirect(handle, lookup, type, partext, total, out) == 0) {
        // The result carries the code that was asked for, not the one with the offset in it.
        setText(out->id, sizeof out->id, code);
        setText(out->name, sizeof out->name, code);
        return 0;
    }
    std::vector<Sized> list;
    // Tries the 21 lengths from 1000 to 3000 in steps of 100 and keeps those that can be built.
    // The rising loop gives the order choosePair needs.
    for (int length = 1000; length <= 3000; length += 100) {
        Sized sized = {length, {}};
        if (unitDirect(handle, withLength(lookup, kUnitField, length), type, partext, total, &sized.fd) == 0)
            list.push_back(sized);
    }
    return interpolated(list, wanted, code, "QIW", out);
}

int16_t qpca_series_flowdata(int16_t handle, qpdrecsettype* set, const char* code, const char* partext,
                             int16_t total, bool plenum, qpca_flowdatatype* out)
{
    const std::string product(code);
    // A length that has its own record is used as it is, without looking at the limits below.
    if (readStored(handle, set, product, partext, total, out) == 0) {
        if (plenum)
            qpca_flowdata_conditional_corr(set, handle, partext, 0, out);
        return 0;
    }
    const int field = plenum ? kPlenumField : kSilencerField;
    const int wanted = lengthOf(product, field);
    if (wanted == 0)
        return -1;
    const float smallest = findFloat(set, handle, kAttLengthMin, 100.0f);
    const float largest = findFloat(set, handle, kAttLengthMax, 50000.0f);
    // The limits themselves are refused: with 100 and 50000, whole lengths from 101 to 49999 pass.
    // Stored lengths equal to a limit may still serve as neighbours further down.
    if (wanted < smallest + 0.5f || wanted > largest - 0.5f)
        return -1;
    // The stored lengths are those of the record ids, found before any
    // record is built.
    std::set<int> stored;
    for (int32_t i = 0; i < set->records.count; ++i) {
        qpdrecitemtype item;
        if (gwarray_get(&set->records, i, &item) == 0) {
            // The id may fill its field without a terminator, so its length is bounded. The
            // std::set drops lengths met twice and sorts the rest for choosePair.
            const int length = lengthOf(std::string(item.id, strnlen(item.id, sizeof item.id)), field);
            if (length >= smallest && length <= largest)
                stored.insert(length);
        }
    }
    std::vector<Sized> list;
    for (int length : stored) {
        Sized sized = {length, {}};
        // A length whose flow data cannot be read is left out; the interpolation then uses the
        // remaining ones.
        if (readStored(handle, set, withLength(product, field, length), partext, total, &sized.fd) == 0)
            list.push_back(sized);
    }
    char cls[4] = {};
    // The product's own class is kept for building the name, since the result itself gets the
    // class "WOM".
    memcpy(cls, set->cls, 3);
    if (interpolated(list, wanted, product, "WOM", out) != 0)
        return -1;
    if (set->nameformat[0]) {
        char name[sizeof out->name] = {};
        // If no name can be built, the product code set by interpolated stays as the name.
        if (qpca_build_searchcode_name(cls, set->nameformat, partext, name, sizeof name - 1) == 0)
            setText(out->name, sizeof out->name, name);
    }
    // The loop above left the set adjusted to the last stored length. It is brought back to the
    // product asked for before the correction reads it.
    if (qpdrecset_adjust(set, handle, code, partext) != 0)
        return -1;
    qpca_flowdata_conditional_corr(set, handle, partext, 0, out);
    return 0;
}
