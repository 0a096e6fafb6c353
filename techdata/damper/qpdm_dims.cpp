// Damper dimensions, free openings and the scaling of per-area flow data.
#include "damper/qpdm_dims.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <initializer_list>

#include "cadadjust/qpca_round.h"
#include "partext/partext.h"
#include "partext/qpca_condition.h"
#include "pressure/qpca_dpconv.h"
#include "pressure/qpca_flowkind.h"
#include "records/qpdf_records.h"

namespace {

// Reads a product's dimensions from its parameter text, takes off the frame reductions found in
// the record set and turns the remaining opening into an area. That area then scales data stored
// per unit of free area, either bare k values or a whole flow data record. Both scalings go
// through the same opening and use 1000 x the area as their factor, so they stay consistent with
// each other.
enum : int16_t { kAttWidthAllowances = 3713, kAttHeightAllowances = 3714, kAttFrameReduction = 3677 };
enum { kMaxAllowances = 10 };

#pragma pack(push, 1)
// The condition may fill all 30 bytes without a terminator, so it must be copied before use as a
// string.
struct AllowanceItem {
    char condition[30];
    int16_t reduction;
};
#pragma pack(pop)
static_assert(sizeof(AllowanceItem) == 32, "allowances are 32 bytes");

// A parameter read as "%hd" reads it: leading digits count.
bool readShort(const char* partext, const char* key, int16_t* out)
{
    char value[PARTEXT_ITEM_MAX + 1];
    return partext_get(partext, key, value, sizeof value) == 1 && sscanf(value, "%hd", out) == 1;
}

// The reduction of the first allowance whose condition holds; 0 without.
int16_t holdingReduction(const AllowanceItem* items, uint16_t count, const char* partext)
{
    // The count comes from the record set; the second bound keeps the index inside the fixed
    // array.
    for (uint16_t i = 0; i < count && i < kMaxAllowances; ++i) {
        // The extra zeroed byte ends a condition that fills its whole field.
        char condition[sizeof items[i].condition + 1] = {};
        memcpy(condition, items[i].condition, sizeof items[i].condition);
        if (qpca_check_par_condition(condition, partext, 0) == 1)
            return items[i].reduction;
    }
    return 0;
}

// Taking the array by reference keeps its size, so sizeof items is the room of all ten items. A
// failed lookup gives count 0, which keeps callers away from unfilled items.
uint16_t readAllowances(qpdrecsettype* set, int16_t handle, int16_t attribute, AllowanceItem (&items)[kMaxAllowances])
{
    uint16_t count = 0;
    return qpdrecset_findatt(set, handle, attribute, &count, items, sizeof items) == 1 ? count : 0;
}

} // namespace

int16_t qpdm_parse_code(const char* partext, int16_t* width, int16_t* height, int16_t* diameter)
{
    *width = 0;
    *height = 0;
    *diameter = 0;
    const char* text = partext ? partext : "";
    char w[PARTEXT_ITEM_MAX + 1];
    // Only the presence of W decides here: a W that is present but unreadable fails below and does
    // not fall back to L.
    const char* widthKey = partext_get(text, "W", w, sizeof w) == 1 ? "W" : "L";
    int16_t wv = 0, hv = 0, dv = 0;
    // Read into locals so that a readable width with an unreadable height still leaves all three
    // outputs 0.
    if (!readShort(text, widthKey, &wv) || !readShort(text, "H", &hv))
        return -1;
    *width = wv;
    *height = hv;
    if (readShort(text, "D", &dv))
        *diameter = dv;
    return 0;
}

int16_t qpdm_free_opening(int16_t handle, qpdrecsettype* set, const char* partext, int16_t* width, int16_t* height,
                          int16_t* diameter)
{
    if (qpdm_parse_code(partext, width, height, diameter) != 0)
        return -1;
    AllowanceItem widths[kMaxAllowances], heights[kMaxAllowances];
    const uint16_t nwidths = readAllowances(set, handle, kAttWidthAllowances, widths);
    const uint16_t nheights = readAllowances(set, handle, kAttHeightAllowances, heights);
    int16_t widthReduction = 0, heightReduction = 0;
    // An item in either list rules out the frame reduction, even when no condition holds; the
    // reductions are then 0.
    if (nwidths > 0 || nheights > 0) {
        widthReduction = holdingReduction(widths, nwidths, partext);
        heightReduction = holdingReduction(heights, nheights, partext);
    } else {
        int16_t frame[2] = {};
        if (qpdrecset_findatt(set, handle, kAttFrameReduction, nullptr, frame, sizeof frame) == 1) {
            widthReduction = frame[0];
            heightReduction = frame[1];
        }
    }
    *width = static_cast<int16_t>(*width - widthReduction);
    // Diameter 0 means a rectangular product and must stay 0.
    if (*diameter > 0)
        *diameter = static_cast<int16_t>(*diameter - widthReduction);
    *height = static_cast<int16_t>(*height - heightReduction);
    return 0;
}

double qpdm_opening_area(int16_t width, int16_t height, int16_t diameter)
{
    // A diameter wins over width and height; without one, 200 x 100 mm gives 0.02 m².
    if (diameter > 0)
        return qpca_ductarea_m2(diameter, 0);
    return width > 0 && height > 0 ? qpca_ductarea_m2(width, height) : 0.0;
}

bool qpdm_is_per_area(qpdrecsettype* set, int16_t handle)
{
    qpca_ductdatatype duct{};
    return qpdrecset_findatt(set, handle, QTD_ATT_DUCT_DATA, nullptr, &duct, sizeof duct) == 1 && duct.size1 == 1 &&
           duct.size2 == 1;
}

int16_t qpca_aqvdpm_kv_to_k(int16_t handle, qpdrecsettype* set, const char* cls, const char* partext,
                            int16_t single, float* k, int16_t count, float (*pairs)[2])
{
    bool perAreaClass = false;
    // Only the first three characters count, so longer class names starting with these match too.
    for (const char* c : {"QEW", "QEJ", "ZUV"})
        perAreaClass = perAreaClass || (cls && strncmp(cls, c, 3) == 0);
    if (!perAreaClass || !set || !qpdm_is_per_area(set, handle))
        return 0;
    int16_t width, height, diameter;
    // A free opening of 200 x 100 mm gives 1000 x 0.02 = 20, so k 1.5 becomes 30. An unreadable
    // opening gives 0, and the values become 0 while the result is still 1.
    const double x = qpdm_free_opening(handle, set, partext, &width, &height, &diameter) == 0
                         ? 1000.0 * qpdm_opening_area(width, height, diameter)
                         : 0.0;
    if (single) {
        if (k)
            *k = static_cast<float>(*k * x);
    } else {
        for (int i = 0; pairs && i < count; ++i)
            pairs[i][1] = static_cast<float>(pairs[i][1] * x);
    }
    return 1;
}

int16_t qpdm_scale_per_area(qpdrecsettype* set, int16_t handle, const char* partext, qpca_flowdatatype* fd)
{
    int16_t width, height, diameter;
    // Both this check and the area check come before the first write, which keeps the record
    // unchanged on failure.
    if (!qpca_flowdata_counts_ok(fd) || qpdm_free_opening(handle, set, partext, &width, &height, &diameter) != 0)
        return -1;
    const double area = qpdm_opening_area(width, height, diameter);
    if (!(area > 0.0))
        return -1;

    // The connection type must change first, because the duct type is built from the new value; an
    // offset of 100 is kept, so 122 becomes 120.
    fd->conntype = fd->conntype == QPCA_CONN_DAMPER_NODUCT ? QPCA_CONN_DAMPER : QPCA_CONN_POINT;
    fd->duct.type = static_cast<int16_t>(fd->conntype + (fd->duct.type >= 100 ? 100 : 0));
    fd->noduct = 0;
    fd->duct.size1 = diameter > 0 ? diameter : width;
    fd->duct.size2 = diameter > 0 ? 0 : height;
    fd->connarea = static_cast<float>(area);

    const float factor = static_cast<float>(1000.0 * area);
    if (fd->ndamper > 0) {
        // Only the airflow column scales; positions and pressures hold for any size.
        for (int i = 0; i < fd->ndamper; ++i)
            fd->dampertable[i][1] *= factor;
    } else if (fd->nadjpoint > 0) {
        fd->adjpoint[0] *= factor;
    }
    for (int i = 0; i < fd->npoints; ++i)
        fd->points[i].qv *= factor;
    // The minimum is rounded down and the maximum up, so rounding never narrows the airflow range.
    fd->duct.qvmin = qpca_round_down_1digit(fd->duct.qvmin * factor);
    fd->duct.qvmax = qpca_round_up_1digit(fd->duct.qvmax * factor);

    // With slope 3 and 0.1 m² the gain is 10 x log10(0.1) = -10 dB, so a band of 50 becomes 40.
    const double gain = fd->soundslope / 3.0 * 10.0 * log10(area);
    for (int i = 0; i < fd->npoints; ++i) {
        for (int b = 0; b < QPCA_BANDS; ++b) {
            const float band = fd->points[i].lw[b];
            // An outermost band at 0 or below is left as it is; the lower limit would otherwise
            // raise it to 3.
            if ((b == 0 || b == QPCA_BANDS - 1) && band <= 0.0f)
                continue;
            const double level = floor(band + gain + 0.5);
            fd->points[i].lw[b] = static_cast<float>(level < 3.0 ? 3.0 : level > 99.0 ? 99.0 : level);
        }
    }
    // The size correction is now in the bands, so a remaining slope could apply it twice.
    fd->soundslope = 0.0f;
    return 0;
}
