// The built-in silencer of a diffuser: the option chosen by a parameter,
// the silencer's flow data merged into the diffuser's, and the diffuser's
// points found again with the silencer in front of it.
#include <math.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "acoustics/qpca_lw.h"
#include "finder/qpca_finder.h"
#include "grilles/qpca_grille.h"
#include "partext/partext.h"
#include "pressure/qpca_dprange.h"

namespace {

// Replaces a diffuser's flow data with that of the diffuser and its chosen silencer together.
// qpca_silencer_option matches the parameter text against the stored options, fetches the
// silencer's own flow data and works on a copy, so the caller's record changes only when every
// step succeeds. The points must be regenerated before the merge: the search needs the diffuser's
// own pressures and adds the silencer's itself, and merged tables would count the silencer twice.
// The regenerated bands stay unattenuated, since the attenuation goes into the corrections
// instead.
enum : int16_t { kAttSilencerOptions = 1658 };
enum { kMaxOptions = 80, kKeyMax = 14, kMaxSearchSteps = 20000, kExaminedBands = 7 };
// Stands for "no upper limit" where a point has no neighbouring row to stay below.
constexpr float kUpperLimit = 1000000.0f;

#pragma pack(push, 1)
// The attribute's bytes are read straight into an array of these, so the layout must match the
// stored one exactly.
struct Option {
    char option[20];
    char silencer[15];
};
#pragma pack(pop)
static_assert(sizeof(Option) == 35, "silencer options are 35 bytes");

// A stored field that fills its whole width has no terminating zero, hence the bounded length.
std::string field(const char* text, size_t size)
{
    return std::string(text, strnlen(text, size));
}

// A point of the diffuser behind the silencer along the coefficient k: the
// diffuser's own pressure p is raised while a band (less the silencer's
// attenuation) is below 0 dB and lowered while one is above 199 dB, within
// the limits of the whole pressure. False when the search turns back,
// meets a limit or does not settle.
struct PointSearch {
    // Both records are only borrowed and must outlive the search.
    const qpca_flowdatatype& diffuser;
    const qpca_flowdatatype& silencer;
    double k;

    bool find(float start, float lower, float upper, qpca_qvdplwpointtype* out, float* last) const
    {
        float p = start;
        int direction = 0;
        for (int step = 0; step < kMaxSearchSteps; ++step) {
            if (!(p > 0.0f))
                return false;
            // Inverts p = k · qv²: with k = 0.005, a pressure of 50 gives an airflow of 100.
            const float qv = static_cast<float>(sqrt(p / k));
            const float m = qpca_dptotmin(&silencer, qv);
            qpca_lwspectrumtype lw;
            // A failed evaluation counts as 0 dB in each band, which sends the search upwards if
            // the silencer attenuates an examined band.
            if (qpca_lw_eval(&diffuser, qv, p, &lw, nullptr, 0) != QPCA_LW_DONE)
                memset(&lw, 0, sizeof lw);
            bool loud = false, quiet = false;
            for (int b = 0; b < kExaminedBands; ++b) {
                loud = loud || lw.lw[b] > 199.0f;
                quiet = quiet || lw.lw[b] - silencer.soundcorr[b] < 0.0f;
            }
            // Only the first kExaminedBands bands decide here, so the clamping below matters for a
            // band after them.
            if (!loud && !quiet) {
                qpca_qvdplwpointtype point = {qv, m + p, {}};
                for (int b = 0; b < QPCA_BANDS; ++b)
                    point.lw[b] = lw.lw[b] < 0.0f ? 0.0f : (lw.lw[b] > 199.0f ? 199.0f : lw.lw[b]);
                *out = point;
                *last = p;
                return true;
            }
            // Too loud wins over too quiet. Having to turn round means that the last step jumped
            // over any fitting pressure, and going on would swing to and fro.
            const int next = loud ? -1 : 1;
            if (direction != 0 && next != direction)
                return false;
            direction = next;
            // Rounding down to a whole number can leave p where it was: rising from 4 gives
            // floor(4.8) = 4, and the check below then ends the search.
            float moved = floorf(loud ? 0.7f * p : 1.2f * p);
            // The limits apply to the whole pressure, so the silencer's share m, taken at the
            // airflow before the move, is subtracted to get the diffuser's part.
            if (!loud && m + moved > upper)
                moved = upper - m;
            if (loud && m + moved < lower)
                moved = lower - m;
            if (fabsf(moved - p) < 0.1f)
                return false;
            p = moved;
        }
        return false;
    }
};

// Two points per damper row (or for the adjustment point) of the diffuser,
// found with the silencer in front of it.
bool regeneratePoints(qpca_flowdatatype* fd, const qpca_flowdatatype& silencer)
{
    std::vector<std::pair<float, float>> rows;
    for (int i = 0; i < fd->ndamper && i < QPCA_MAX_DAMPER_ROWS; ++i)
        rows.emplace_back(+fd->dampertable[i][1], +fd->dampertable[i][2]);
    // The adjustment point stands in only when the damper table is empty.
    if (rows.empty() && fd->nadjpoint > 0)
        rows.emplace_back(+fd->adjpoint[0], +fd->adjpoint[1]);
    if (rows.empty() || rows.size() * 2 > QPCA_MAX_POINTS)
        return false;
    qpca_qvdplwpointtype points[QPCA_MAX_POINTS];
    float previousSecond = 0.0f;
    for (size_t r = 0; r < rows.size(); ++r) {
        const float qv = rows[r].first, dp = rows[r].second;
        if (qv < 0.01f || dp < 0.01f)
            return false;
        // Each row fixes one coefficient, and both of its points lie on that curve. The check
        // above keeps the divisor and k above zero.
        const double k = dp / (static_cast<double>(qv) * qv);
        const float x = qpca_qv_at_coefficient(fd, k);
        if (x < 0.0f)
            return false;
        const PointSearch search = {*fd, silencer, k};
        // A later row's first point may be raised only to a whole pressure at least 1 below the
        // previous row's second point: 350.4 gives 349.
        const float upper = r == 0 ? kUpperLimit : floorf(previousSecond - 1.0f);
        float last = 0.0f, ignored = 0.0f;
        // The second search starts at ten times the pressure found by the first, about 3.2 times
        // its airflow, and may not be lowered to the first point's whole pressure.
        if (!search.find(static_cast<float>(k * x * x), fd->duct.dpmin, upper, &points[2 * r], &last) ||
            !search.find(floorf(10.0f * last), ceilf(points[2 * r].dp + 1.0f), kUpperLimit, &points[2 * r + 1],
                         &ignored))
            return false;
        previousSecond = points[2 * r + 1].dp;
    }
    // Copied only now because the searches evaluate *fd itself, which must stay unchanged until
    // the last row is done.
    memcpy(fd->points, points, sizeof(qpca_qvdplwpointtype) * rows.size() * 2);
    fd->npoints = static_cast<int16_t>(rows.size() * 2);
    return true;
}

uint8_t addBytes(uint8_t a, uint8_t b)
{
    // Saturates instead of wrapping: 200 + 100 gives 255, not 44.
    const int sum = a + b;
    return static_cast<uint8_t>(sum > 255 ? 255 : sum);
}

void mergeSilencer(qpca_flowdatatype* fd, const qpca_flowdatatype& silencer)
{
    // Rounds the summed limit up to a full hundred: 200 + 130 gives 400.
    fd->duct.dpmax = ceilf((fd->duct.dpmax + silencer.duct.dpmax) / 100.0f) * 100.0f;
    // The silencer's pressure at the row's own airflow is cut to tenths before it is added, so
    // 12.37 adds 12.3.
    auto added = [&](float qv, float dp) { return dp + floorf(qpca_dptotmin(&silencer, qv) * 10.0f) / 10.0f; };
    if (fd->nadjpoint > 0)
        fd->adjpoint[1] = added(fd->adjpoint[0], fd->adjpoint[1]);
    for (int i = 0; i < fd->ndamper && i < QPCA_MAX_DAMPER_ROWS; ++i)
        fd->dampertable[i][2] = added(fd->dampertable[i][1], fd->dampertable[i][2]);
    for (int i = 0; i < fd->ncorrbyvalue && i < QPCA_MAX_CORRECTIONS_BY_VALUE; ++i)
        for (int b = 0; b < QPCA_BANDS; ++b)
            fd->corrbyvalue[i].db[b] = addBytes(fd->corrbyvalue[i].db[b], silencer.soundcorr[b]);
    // When there are only corrections by value, each already carries the attenuation, so no
    // general correction is created.
    if (fd->ncorrbyvalue == 0 || fd->nsoundcorr > 0) {
        for (int b = 0; b < QPCA_BANDS; ++b)
            fd->soundcorr[b] = addBytes(fd->soundcorr[b], silencer.soundcorr[b]);
        fd->nsoundcorr = 1;
    }
}

} // namespace

int16_t qpca_silencer_option(int16_t handle, qpdrecsettype* set, const char* partext, int16_t total,
                             qpca_flowdatatype* fd)
{
    Option options[kMaxOptions];
    uint16_t count = 0;
    if (qpdrecset_findatt(set, handle, kAttSilencerOptions, &count, options, sizeof options) != 1 || count < 1)
        return 0;
    const int n = std::min<int>(count, kMaxOptions);
    const std::string first = field(options[0].option, sizeof options[0].option);
    const size_t equals = first.find('=');
    if (equals == std::string::npos)
        return -1;
    // The first option names the parameter for the whole list: "SL=6" makes the key "SL".
    const std::string key = first.substr(0, std::min<size_t>(equals, kKeyMax));
    char value[kKeyMax + 1] = {};
    if (partext_get(partext, key.c_str(), value, sizeof value) != 1 || _stricmp(value, "na") == 0)
        return 0;
    // The first option whose text after "=" equals the value wins, ignoring case; a value without
    // a match is an error, unlike "na" or no value.
    const Option* chosen = nullptr;
    for (int i = 0; i < n && !chosen; ++i) {
        const std::string text = field(options[i].option, sizeof options[i].option);
        const size_t at = text.find('=');
        if (at != std::string::npos && _stricmp(text.c_str() + at + 1, value) == 0)
            chosen = &options[i];
    }
    if (!chosen)
        return -1;
    const std::string code = field(chosen->silencer, sizeof chosen->silencer);
    qpca_flowdatatype silencer;
    if (qpca_find_flowdata(handle, "WUJ", code.c_str(), nullptr, "", "", total, 0, &silencer) != 0)
        return -1;
    qpca_flowdatatype out = *fd;
    if (!regeneratePoints(&out, silencer))
        return -1;
    mergeSilencer(&out, silencer);
    std::string name = field(out.name, sizeof out.name) + ", " + field(chosen->option, sizeof chosen->option);
    // Cut to leave room for the terminating zero that the memset below provides.
    name.resize(name.size() < sizeof out.name - 1 ? name.size() : sizeof out.name - 1);
    memset(out.name, 0, sizeof out.name);
    memcpy(out.name, name.data(), name.size());
    *fd = out;
    return 0;
}
