// Formula grilles: free area, pressure, airflow and sound power from the
// nominal size, and the flow data built from them.
#include "grilles/qpca_grille.h"

#include <math.h>
#include <string.h>

#include <string>

#include "acoustics/qpca_lw.h"
#include "cadadjust/qpca_round.h"
#include "partext/partext.h"
#include "pressure/qpca_dpconv.h"
#include "pressure/qpca_flowkind.h"

namespace {

// Computes grille flow data from formula coefficients stored in the product's record set. The set
// is adjusted to the code first, then the geometry, flow and sound blocks for the wanted direction
// are read into a Grille. Its free area has to be set before its formulas are used, since they
// divide by it. Two operating points, a working range and an adjustment point are then sampled
// from those formulas. The separate free-area function needs just the geometry block.
enum : int16_t {
    kAttConnections = 1122,
    kAttGeometry = 3658,
    kAttCoeffSupply = 3640,
    kAttCoeffExhaust = 3641,
    kAttSoundSupply = 3642,
    kAttSoundExhaust = 3643,
};

#pragma pack(push, 1)
struct Coefficients {
    float c0, c1;
};
struct SoundFormula {
    uint8_t kind;
    float s1, s2, s3, s4;
    float offset[QPCA_BANDS];
};
#pragma pack(pop)
static_assert(sizeof(Coefficients) == 8, "flow coefficients are 8 bytes");
// 1 + 4 x 4 + 8 x 4 = 49; without the packing, padding after kind would shift every float read
// from the record.
static_assert(sizeof(SoundFormula) == 49, "sound formulas are 49 bytes");

// The formulas of one direction of a grille.
struct Grille {
    qpca_grillegeometrytype geometry;
    Coefficients coeff;
    SoundFormula sound;
    double area = 0.0;

    int kind() const { return sound.kind; }
    // For 100 l/s through 0.05 m², v is 2 m/s; with c1 = 3, kind 1 gives 12 Pa, while the other
    // branch with c0 = 1.5 gives 3 x 3² = 27 Pa.
    double pressure(double qv) const
    {
        const double v = qv / 1000.0 / area;
        return kind() == 1 ? coeff.c1 * v * v : coeff.c1 * (coeff.c0 * v) * (coeff.c0 * v);
    }
    // Inverse of pressure(); the two must be changed together.
    double airflow(double dp) const
    {
        const double q = sqrt(dp / coeff.c1) * area * 1000.0;
        return kind() == 1 ? q : q / coeff.c0;
    }
    qpca_lwspectrumtype lw(double qv) const
    {
        const SoundFormula& s = sound;
        // log is the natural logarithm and log10 the decimal one; the stored coefficients fit this
        // mix, so the calls are not interchangeable.
        const double d = kind() == 1
                             ? log(3.6 * qv * s.s4 / area) * s.s1 - s.s3 + log10(area / s.s4) * (s.s2 * 10.0)
                             : log(qv / (1000.0 * area)) * s.s1 + log(area) * s.s2 + s.s3;
        qpca_lwspectrumtype out;
        for (int b = 0; b < QPCA_BANDS; ++b)
            out.lw[b] = static_cast<float>(s.offset[b] + d);
        return out;
    }
};

template <typename T>
bool readBlock(qpdrecsettype* set, int16_t handle, int16_t attribute, T* out)
{
    // Clearing first lets callers that ignore the result work with zeros instead of stale bytes.
    memset(out, 0, sizeof *out);
    return qpdrecset_findatt(set, handle, attribute, nullptr, out, sizeof *out) == 1;
}

bool adjusted(qpdrecsettype* set, int16_t handle, const char* code, const char* partext)
{
    return set->adjusted || qpdrecset_adjust(set, handle, code, partext) == 0;
}

float bandOf(float level)
{
    return level > 1.5f ? floorf(level + 0.5f) : 1.0f;
}

void copyText(char* out, size_t size, const std::string& text)
{
    const size_t n = text.size() < size - 1 ? text.size() : size - 1;
    memset(out, 0, size);
    memcpy(out, text.data(), n);
}

} // namespace

// With w = 500, t = 200, g = 20, a = 5 and blades 0, ten blades take 10 x 500 x 5 = 25000 mm²,
// leaving 0.075 m². The result can be zero or negative, so callers check it.
double qpca_grille_area(int kind, const qpca_grillegeometrytype* geometry, double l, double h)
{
    const double w = l - geometry->x0, t = h - geometry->y0;
    if (kind == 2)
        return w * t / 1e6;
    if (kind != 1)
        return 0.0;
    // A pitch near zero counts as one blade, which also avoids dividing by it.
    const bool pitched = geometry->g > 0.001f;
    double r;
    if (geometry->blades == 0)
        r = (pitched ? floor(t / geometry->g) : 1.0) * w * geometry->a;
    else
        r = (pitched ? floor(w / geometry->g) : 1.0) * t * geometry->a;
    return (w * t - r) / 1e6;
}

int16_t qpca_grille_flowdata(int16_t handle, qpdrecsettype* set, const char* code, const char* partext,
                             const char* name, int16_t direction, qpca_flowdatatype* fd)
{
    memset(fd, 0, sizeof *fd);
    const bool exhaust = direction == 2;
    memcpy(fd->classid, exhaust ? "QUN" : "MEZ", 3);
    fd->direction = exhaust ? 1 : 0;
    copyText(fd->id, sizeof fd->id, code);
    copyText(fd->name, sizeof fd->name, name && name[0] ? name : std::string(fd->id));
    if (!adjusted(set, handle, code, partext))
        return -1;
    Grille g;
    // The read results are ignored: a missing sound block gives kind 0 and so no area, and missing
    // coefficients give c1 = 0, both rejected below. Missing geometry passes as a frame and blades
    // that take no space.
    readBlock(set, handle, kAttGeometry, &g.geometry);
    readBlock(set, handle, exhaust ? kAttCoeffExhaust : kAttCoeffSupply, &g.coeff);
    readBlock(set, handle, exhaust ? kAttSoundExhaust : kAttSoundSupply, &g.sound);

    int16_t l = 0, h = 0;
    const int hfound = partext_get_short(partext, "H", &h);
    if (partext_get_short(partext, "L", &l) != 1 || (hfound != 1 && hfound != 0))
        return -1;
    g.area = qpca_grille_area(g.kind(), &g.geometry, l, h);
    // The negated comparisons also reject NaN.
    if (!(g.area > 0.0) || !(g.coeff.c1 > 0.0f) || (g.kind() == 2 && !(g.coeff.c0 > 0.0f)))
        return -1;

    fd->duct.type = QPCA_CONN_POINT;
    fd->duct.size1 = l;
    fd->duct.size2 = h;
    fd->duct.dpmin = strstr(code, "VEQ") ? 1.0f : 5.0f;
    fd->duct.dpmax = 100.0f;
    fd->nduct = 1;
    const double q30 = g.airflow(30.0);
    if (!(q30 > 0.0))
        return -1;
    // Pressure follows the square of airflow, so the limits scale from the airflow at 30 Pa: with
    // q30 = 300 and dpmin = 5, 122.5 is floored to 122 before the rounding.
    fd->duct.qvmin = qpca_round_down_1digit(static_cast<float>(floor(sqrt(fd->duct.dpmin / 30.0) * q30)));
    fd->duct.qvmax = qpca_round_up_1digit(static_cast<float>(ceil(sqrt(100.0 / 30.0) * q30)));
    fd->conntype = QPCA_CONN_POINT;
    fd->dpexponent = 2.0f;
    int16_t connections = 1;
    qpdrecset_findatt(set, handle, kAttConnections, nullptr, &connections, sizeof connections);
    fd->connarea = qpca_ductarea_m2(l, h) * connections;

    // Airflow at 100 Pa, as 30 x 10/3 = 100; q30 = 300 gives 548 l/s.
    const double first = floor(sqrt(10.0 / 3.0) * q30 + 0.5);
    double q = first;
    auto audible = [&](double qv) {
        const qpca_lwspectrumtype lw = g.lw(qv);
        for (float band : lw.lw)
            if (band < 1.1f)
                return false;
        return true;
    };
    // Raises the airflow in steps of 20 % until all bands reach 1.1 dB, but not beyond three times
    // the start, so q may still have quiet bands.
    while (!audible(q) && q + 0.2 * first <= 3.0 * first)
        q += 0.2 * first;

    const double p = g.pressure(q);
    if (p > 0.0001) {
        fd->adjpoint[0] = static_cast<float>(q);
        fd->adjpoint[1] = static_cast<float>(p);
        fd->nadjpoint = 1;
    }
    qpca_qvdplwpointtype p1 = {static_cast<float>(q), static_cast<float>(p), {}};
    qpca_qvdplwpointtype p2 = {static_cast<float>(2.0 * q), static_cast<float>(g.pressure(2.0 * q)), {}};
    const qpca_lwspectrumtype lw1 = g.lw(q), lw2 = g.lw(2.0 * q);
    for (int b = 0; b < QPCA_BANDS; ++b) {
        p1.lw[b] = bandOf(lw1.lw[b]);
        p2.lw[b] = bandOf(lw2.lw[b]);
        // Keeps every band rising between the points even when both were raised to the floor of 1:
        // they become 1 and 2.
        if (p2.lw[b] <= p1.lw[b])
            p2.lw[b] = p1.lw[b] + 1.0f;
    }
    fd->points[0] = p1;
    fd->points[1] = p2;
    fd->npoints = 2;
    return 0;
}

float qpca_grille_free_area(int16_t handle, qpdrecsettype* set, const char* code, const char* partext)
{
    qpca_grillegeometrytype geometry;
    int16_t w = 0, h = 0;
    // The order matters: the set is adjusted before the block is read, and geometry is
    // uninitialised until readBlock clears it.
    if (!adjusted(set, handle, code, partext) || !readBlock(set, handle, kAttGeometry, &geometry) ||
        partext_get_short(partext, "W", &w) != 1 || partext_get_short(partext, "H", &h) != 1)
        return 0.0f;
    const double area = qpca_grille_area(1, &geometry, w, h);
    return area > 0.0 ? static_cast<float>(area) : 0.0f;
}
