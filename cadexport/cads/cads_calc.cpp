/*
 * Turns a product's flow data record into the numbers of a CADS row. Velocity data must first go
 * through the airflow conversion, which changes the record in place; the k calculation refuses the
 * two velocity types. The damper positions found with the k values are then fed to the sound
 * bisection, which works out pressure, sound power spectrum and A-weighted level anew for each
 * trial airflow. Attenuation and spectrum correction are read straight from the record and need no
 * position.
 */
#include "cads/cads_calc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "acoustics/qpca_lw.h"
#include "acoustics/qpca_soundbands.h"
#include "base/cadexp_techdb.h"
#include "damper/qpca_damper.h"
#include "plg_bisect.h"
#include "pressure/qpca_dprange.h"

namespace cads_calc_detail {

// A-weighting of the octave bands 63 Hz to 8 kHz (IEC 61672-1).
const double kAWeights[QPCA_BANDS] = {-26.2, -16.1, -8.6, -3.2, 0.0, 1.2, 1.0, -1.1};

// Bands add as powers, not as decibels: two bands of 50 dB after weighting give 53 dB.
double aLevel(const float* lw)
{
    double sum = 0;
    for (int b = 0; b < QPCA_BANDS; ++b)
        sum += std::pow(10.0, (lw[b] + kAWeights[b]) / 10.0);
    return 10.0 * std::log10(sum);
}

// A pressure of 0 or less gives k 0, which the row code treats as no value.
float kOf(float qv, float dp)
{
    return dp > 0 ? qv / std::sqrt(dp) : 0.0f;
}

} // namespace cads_calc_detail

std::string cads_join_values(const int16_t* values, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        // The longest value, "-32768", takes 7 bytes with its end.
        char item[8];
        std::snprintf(item, sizeof item, "%hd", values[i]);
        text += (i ? ";" : "") + std::string(item);
    }
    return text;
}

std::string cads_number(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%0.*f", decimals, value);
    std::string s(text);
    const size_t dot = s.find('.');
    if (dot != std::string::npos)
        s[dot] = ',';
    return s;
}

void cads_to_airflows(qpca_flowdatatype* fd)
{
    // The new type is neither 22 nor 11, so a second call on the same record changes nothing.
    const int16_t type = fd->conntype;
    if (type != 22 && type != 11)
        return;
    // Sizes are in mm, areas in m2. A second size below 1 means a round connection: size 100 gives
    // 0.007854 m2 and factor 7.854, so a velocity of 2 becomes 15.7; 200x100 gives factor 20.
    const double d1 = fd->duct.size1 / 1000.0, d2 = fd->duct.size2 / 1000.0;
    const double area = fd->duct.size2 < 1 ? d1 * d1 * 0.785398163375 : d1 * d2;
    const float factor = static_cast<float>(area * 1000.0);
    const int16_t to = type == 22 ? 20 : 10;
    // The duct type drops by the same step as the curve type: 2 for type 22, 1 for type 11.
    fd->duct.type = static_cast<int16_t>(fd->duct.type - (type - to));
    fd->conntype = to;
    // Column 1 of a damper row is its airflow; position (0) and pressure (2) do not depend on the
    // area and stay.
    for (int r = 0; r < fd->ndamper && r < QPCA_MAX_DAMPER_ROWS; ++r)
        fd->dampertable[r][1] *= factor;
    if (fd->nadjpoint > 0)
        fd->adjpoint[0] *= factor;
    for (int i = 0; i < fd->npoints && i < QPCA_MAX_POINTS; ++i)
        fd->points[i].qv *= factor;
    // The limits are packed fields: rounded through values of their own.
    float lower = fd->duct.qvmin * factor, upper = fd->duct.qvmax * factor;
    cadexp_round_flow_limits(&lower, &upper);
    fd->duct.qvmin = lower;
    fd->duct.qvmax = upper;
}

std::string cads_connection_size(const qpca_flowdatatype* fd)
{
    char text[32];
    const int16_t d1 = fd->duct.size1, d2 = fd->duct.size2;
    if (d2 <= 0)
        std::snprintf(text, sizeof text, "%hd", d1);
    else
        std::snprintf(text, sizeof text, "%hdx%hd", d1, d2);
    return text;
}

int cads_k_values(const qpca_flowdatatype* fd, cads_k* k)
{
    using cads_calc_detail::kOf;
    *k = cads_k{};
    // Velocities would give a k per unit area, so unconverted data is refused.
    if (fd->conntype == 22 || fd->conntype == 11)
        return -1;
    const int rows = std::min<int>(fd->ndamper, QPCA_MAX_DAMPER_ROWS);
    if (rows > 0) {
        // Rows of the packed record are read as values.
        const float first[3] = {fd->dampertable[0][0], fd->dampertable[0][1], fd->dampertable[0][2]};
        const float last[3] = {fd->dampertable[rows - 1][0], fd->dampertable[rows - 1][1],
                               fd->dampertable[rows - 1][2]};
        k->kmin = kOf(first[1], first[2]);
        k->posmin = first[0];
        k->kmax = kOf(last[1], last[2]);
        k->posmax = last[0];
        // Both values are divisors below; without them the minimum and maximum stand and the
        // middle k stays 0.
        if (first[2] <= 0 || last[1] <= 0)
            return 0;
        // The middle point is the one whose dp/qv^2 lies nearest the geometric mean of the first
        // and last rows. g scales the first row to 100. First row 10 at 100 Pa (k 1) and last row
        // 40 at 100 Pa (k 4): g is 100, the last row scales to 6.25, the target is ln 25, and that
        // is a point with k 2.
        const double g = 100.0 * first[1] * first[1] / first[2];
        const double target = (std::log(last[2] / (static_cast<double>(last[1]) * last[1]) * g) + std::log(100.0)) / 2;
        double best = 9999.9;
        int nearest = -1;
        for (int i = 0; i < fd->npoints && i < QPCA_MAX_POINTS; ++i) {
            const double qv = fd->points[i].qv, dp = fd->points[i].dp;
            if (qv <= 0 || dp <= 0)
                continue;
            const double distance = std::fabs(std::log(dp / (qv * qv) * g) - target);
            if (distance < best) {
                best = distance;
                nearest = i;
            }
        }
        if (nearest >= 0) {
            const float qv = fd->points[nearest].qv, dp = fd->points[nearest].dp;
            k->kmid = kOf(qv, dp);
            float pos = 0;
            qpca_damper_pos(fd, qv, dp, &pos);
            k->posmid = pos;
            // A middle k that coincides with an end adds nothing; 0 makes its sound columns "0".
            if (std::fabs(k->kmid - k->kmin) < 0.01f || std::fabs(k->kmid - k->kmax) < 0.01f) {
                k->kmid = 0;
            }
        }
        return 0;
    }
    // Without damper rows the reference point fills the maximum alone; minimum and middle stay 0.
    if (fd->nadjpoint > 0) {
        k->kmax = kOf(fd->adjpoint[0], fd->adjpoint[1]);
        return 0;
    }
    return -1;
}

float cads_lpa_at(const qpca_flowdatatype* fd, float position, float airflow)
{
    // The position counts for curve type 20 only; other types use the minimum total pressure at
    // the airflow.
    const float dptot = fd->conntype == 20 ? qpca_dptot_damperpos(fd, airflow, position) : qpca_dptotmin(fd, airflow);
    const int16_t d1 = fd->duct.size1, d2 = fd->duct.size2;
    const qpca_ductsizetype duct = d2 > 0 ? qpca_ductsizetype{1, d1, d2} : qpca_ductsizetype{0, d1, d1};
    qpca_lwspectrumtype lw{};
    qpca_lw_ptot(fd, airflow, dptot, &lw, &duct);
    return qpca_LpA(&lw);
}

float cads_sound_airflow(const qpca_flowdatatype* fd, float position, float level, int* evaluations, float* lo,
                         float* hi)
{
    if (evaluations)
        *evaluations = 0;
    if (fd->npoints < 1)
        return 0;
    // Limits of 10 and 100 search from 1 to 1000; if each step halves that, 14 evaluations bring
    // it below 0.1. Limits of 0 skip the loop and return 0.
    float low = fd->duct.qvmin / 10, high = fd->duct.qvmax * 10;
    float q = low + (high - low) / 2;
    int n = 0;
    // The count limit ends the search even where neighbouring float values lie more than 0.1
    // apart, as they do for very large airflows.
    while (n < 60 && high - low >= 0.1f) {
        q = bisect_step(0, level - cads_lpa_at(fd, position, q), &low, &high, q);
        ++n;
    }
    if (evaluations)
        *evaluations = n;
    if (lo)
        *lo = low;
    if (hi)
        *hi = high;
    return q;
}

std::string cads_attenuation(const qpca_flowdatatype* fd)
{
    int16_t values[QPCA_BANDS] = {};
    const uint8_t* bands = nullptr;
    if (fd->nsoundcorr > 0)
        bands = fd->soundcorr;
    else if (fd->ncorrbyvalue > 0)
        bands = fd->corrbyvalue[std::min<int>(fd->ncorrbyvalue, QPCA_MAX_CORRECTIONS_BY_VALUE) - 1].db;
    // Without correction data bands is null, the loop does not run and the zeros stand.
    for (int b = 0; bands && b < QPCA_BANDS; ++b)
        values[b] = bands[b];
    return cads_join_values(values, QPCA_BANDS);
}

std::string cads_spectrum_correction(const qpca_flowdatatype* fd)
{
    double sums[QPCA_BANDS] = {};
    const int n = std::min<int>(fd->npoints, QPCA_MAX_POINTS);
    for (int i = 0; i < n; ++i) {
        float lw[QPCA_BANDS];
        for (int b = 0; b < QPCA_BANDS; ++b)
            lw[b] = fd->points[i].lw[b];
        const double la = cads_calc_detail::aLevel(lw);
        for (int b = 0; b < QPCA_BANDS; ++b) {
            // The replacement applies to the difference only; the A-weighted level above uses the
            // stored first band. A second band of 50 makes the first count as 58.
            const double band = b == 0 && lw[0] < 0.1f ? lw[1] + 8.0 : lw[b];
            sums[b] += band - la;
        }
    }
    int16_t values[QPCA_BANDS] = {};
    // Floor after adding 0.5 also rounds negative means to the nearest: -2.6 gives -3 and -2.5
    // gives -2, where a plain cast would cut towards 0.
    for (int b = 0; n > 0 && b < QPCA_BANDS; ++b)
        values[b] = static_cast<int16_t>(std::floor(sums[b] / n + 0.5));
    return cads_join_values(values, QPCA_BANDS);
}
