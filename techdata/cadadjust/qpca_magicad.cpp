// Flow data adjusted for a CAD program's family database.
#include "cadadjust/qpca_magicad.h"

#include <math.h>

#include <vector>

#include "acoustics/qpca_lw.h"
#include "pressure/qpca_flowkind.h"

namespace {

constexpr float kMagicadTolerance = 11.0f;
// Lies just above the floor of 1 dB that qpca_adjust_for_magicad sets, so a band at the floor does
// not count as audible.
constexpr float kAudible = 1.1f;
constexpr float kRangeMargin = 5.0f;

// A run of points: a new group begins where a point's pressure is lower
// than the previous point's.
struct Group {
    int first;
    int last;
};

// Pressures 20, 50, 30, 80 give the groups 0-1 and 2-3; equal pressures stay together. Groups
// carry no row number, so callers match them to damper rows by order alone.
std::vector<Group> pointGroups(const qpca_flowdatatype* fd)
{
    std::vector<Group> groups;
    for (int i = 0; i < fd->npoints; ++i) {
        if (i == 0 || fd->points[i].dp < fd->points[i - 1].dp)
            groups.push_back({i, i});
        else
            groups.back().last = i;
    }
    return groups;
}

// The k in dp = k * qv^n; makePoint uses the same law the other way round to get a pressure from
// an airflow.
double coefficient(const qpca_flowdatatype* fd, float qv, float dp)
{
    return dp / qpca_flowdata_qvpow(fd, qv);
}

bool audible(const qpca_lwspectrumtype& lw)
{
    for (float band : lw.lw)
        if (band < kAudible)
            return false;
    return true;
}

// A point on the pressure law k from the airflow start towards target.
bool makePoint(const qpca_flowdatatype* fd, double k, float start, float target, qpca_qvdplwpointtype* point)
{
    // The step is negative when searching down from qvmax. From 100 towards 60 it is -4, so 100,
    // 96 and so on down to 60 are tried.
    const float step = (target - start) / 10.0f;
    float qv = start;
    for (int n = 0;; ++n) {
        // Ends the search when the step is too small to ever pass the target, such as zero.
        if (n > 100)
            return false;
        qpca_lwspectrumtype lw;
        const float dp = static_cast<float>(k * qpca_flowdata_qvpow(fd, qv));
        const bool found = qpca_lw_eval(fd, qv, dp, &lw, nullptr, 0) == QPCA_LW_DONE && audible(lw);
        const float next = qv + step;
        // The allowance absorbs rounding in the added steps so that the target itself is still
        // tried.
        const bool passes = step >= 0 ? next > target + 1e-4f : next < target - 1e-4f;
        // If no airflow was audible, the last one before passing the target is used anyway.
        if (found || passes) {
            if (qpca_lw_eval(fd, qv, dp, &lw, nullptr, 1) != QPCA_LW_DONE)
                return false;
            point->qv = qv;
            point->dp = dp;
            for (int b = 0; b < QPCA_BANDS; ++b)
                point->lw[b] = lw.lw[b];
            return true;
        }
        qv = next;
    }
}

} // namespace

void qpca_merge_damper_rows(qpca_flowdatatype* fd, float tolerance, bool keeptwo)
{
    if (fd->conntype != QPCA_CONN_DAMPER || !qpca_flowdata_counts_ok(fd) || fd->ndamper < 2)
        return;
    // Removing rows shifts the table, while the point groups keep their old order until the end;
    // this map leads from a current row back to its group.
    std::vector<int> place(fd->ndamper); // each row's place before merging
    for (int i = 0; i < fd->ndamper; ++i)
        place[i] = i;
    std::vector<bool> dropGroup(fd->ndamper, false);
    // Going upwards from the last pair, a row that moves into a freed place is compared again with
    // the one above it. Coefficients 1.00, 0.95 and 0.90 at 11 % thus end as the single row 0.90.
    for (int i = fd->ndamper - 2; i >= 0; --i) {
        if (keeptwo && fd->ndamper < 3)
            break;
        const double ki = coefficient(fd, fd->dampertable[i][1], fd->dampertable[i][2]);
        const double kn = coefficient(fd, fd->dampertable[i + 1][1], fd->dampertable[i + 1][2]);
        if (!(fabs(ki - kn) < tolerance / 100.0 * ki))
            continue;
        // The first row survives while more than two are left: with 1.00, 0.95 and 0.50 the middle
        // row goes.
        const int row = i == 0 && fd->ndamper > 2 ? 1 : i;
        dropGroup[place[row]] = true;
        for (int j = row; j + 1 < fd->ndamper; ++j) {
            for (int c = 0; c < 3; ++c)
                fd->dampertable[j][c] = fd->dampertable[j + 1][c];
            place[j] = place[j + 1];
        }
        --fd->ndamper;
    }
    if (fd->ndamper == 1) {
        fd->conntype = QPCA_CONN_POINT;
        fd->duct.type = static_cast<int16_t>(QPCA_CONN_POINT + (qpca_flowdata_total(fd) ? 100 : 0));
        fd->adjpoint[0] = fd->dampertable[0][1];
        fd->adjpoint[1] = fd->dampertable[0][2];
        fd->nadjpoint = 1;
        fd->ndamper = 0;
    }
    const std::vector<Group> groups = pointGroups(fd);
    int kept = 0;
    // Groups beyond the original row count are kept. Copying in place works because kept never
    // runs ahead of i.
    for (size_t g = 0; g < groups.size(); ++g) {
        if (g < dropGroup.size() && dropGroup[g])
            continue;
        for (int i = groups[g].first; i <= groups[g].last; ++i)
            fd->points[kept++] = fd->points[i];
    }
    fd->npoints = static_cast<int16_t>(kept);
}

int16_t qpca_extend_point_groups(qpca_flowdatatype* fd)
{
    if (!qpca_flowdata_counts_ok(fd))
        return -1;
    // Insertions go into a copy, so fd keeps the indices the groups refer to, and a failure leaves
    // it unchanged.
    std::vector<qpca_qvdplwpointtype> points(fd->points, fd->points + fd->npoints);
    const std::vector<Group> groups = pointGroups(fd);
    const float qvmin = fd->duct.qvmin;
    const float qvmax = fd->duct.qvmax;
    bool added = false;
    // Working from the last group back, and at each group's end before its start, keeps the
    // positions still to be used valid.
    for (size_t g = groups.size(); g-- > 0;) {
        const qpca_qvdplwpointtype& first = fd->points[groups[g].first];
        const qpca_qvdplwpointtype& last = fd->points[groups[g].last];
        // A group may list its airflows in falling order, so its ends are sorted first.
        const float a = first.qv < last.qv ? first.qv : last.qv;
        const float b = first.qv < last.qv ? last.qv : first.qv;
        const double k = coefficient(fd, first.qv, first.dp);
        qpca_qvdplwpointtype point;
        // With b = 60 and qvmax = 100 the search runs from 100 towards 80; with qvmax = 65 no
        // point is added.
        if (qvmax > b + kRangeMargin) {
            if (points.size() >= QPCA_MAX_POINTS || !makePoint(fd, k, qvmax, (b + qvmax) / 2.0f, &point))
                return -1;
            points.insert(points.begin() + groups[g].last + 1, point);
            added = true;
        }
        if (qvmin < a - kRangeMargin) {
            if (points.size() >= QPCA_MAX_POINTS || !makePoint(fd, k, qvmin, (qvmin + a) / 2.0f, &point))
                return -1;
            points.insert(points.begin() + groups[g].first, point);
            added = true;
        }
    }
    if (added) {
        for (size_t i = 0; i < points.size(); ++i)
            fd->points[i] = points[i];
        fd->npoints = static_cast<int16_t>(points.size());
    }
    return 0;
}

int16_t qpca_adjust_for_magicad(qpca_flowdatatype* fd)
{
    if (!qpca_flowdata_counts_ok(fd))
        return -1;
    // All steps work on a copy, so a failed extension leaves the caller's record as it was.
    qpca_flowdatatype copy = *fd;
    for (int i = 0; i < copy.npoints; ++i)
        for (int b = 0; b < QPCA_BANDS; ++b)
            if (copy.points[i].lw[b] < 1.0f)
                copy.points[i].lw[b] = 1.0f;
    // Merging comes first: dropped groups need no extension and make room in the limited point
    // list.
    qpca_merge_damper_rows(&copy, kMagicadTolerance, false);
    if (qpca_extend_point_groups(&copy) != 0)
        return -1;
    *fd = copy;
    return 0;
}
