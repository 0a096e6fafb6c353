// Flow data written back to the technical database and found again.
#include <gtest/gtest.h>

#include <string.h>

#include "cadadjust/qpca_writeflow.h"
#include "database/velda_access.h"
#include "finder/qpca_finder.h"
#include "tavqtd_test_support.h"

namespace {

// SRC-* is a damper product (type 20) with two damper rows, two points and corrections by value;
// its 255 is the largest level a stored band can hold. PNT-* is of type 10 with one adjustment
// point and one sound correction, and it has no points, so the writer's removal of 1653 is reached
// too.
const char* const kTable = "[MEZ SRC-*]\n"
                           "1111 = 2\n"
                           "1302 = 2.5\n"
                           "1650 = {20, 200, 0, 20, 100, 5, 80}\n"
                           "1652 = {0, 30, 40.0},\n       {100, 60, 20.0}\n"
                           "1653 = {30, 40.0, 20 21 22 23 24 25 26 255},\n"
                           "       {60, 20.0, 30 30 30 30 30 30 30 30}\n"
                           "1655 = {0, 9 8 7 6 5 4 3 2},\n       {100, 1 1 1 1 1 1 1 1}\n"
                           "[MEZ PNT-*]\n"
                           "1650 = {10, 200, 0, 20, 100, 5, 80}\n"
                           "1651 = {50, 20.0}\n"
                           "1654 = {1 2 3 4 5 6 7 8}\n"
                           "1302 = 2.5\n";

// Writes the flow data into a new record of the id and saves it.
void store(int16_t handle, const char* id, const qpca_flowdatatype& fd)
{
    // The writer gets the address of this pointer because insertions may move the block; saving
    // and releasing must use the pointer as the writer left it.
    qb_record* record = qbcreaterec(handle, "MEZ", id);
    // A fatal assertion in a helper ends only the helper, so the calling test goes on to its own
    // search.
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(qpca_write_dplwdata(handle, &record, &fd), 0);
    EXPECT_EQ(qbsaverec(handle, record), 0);
    qbreleaseatt(record);
}

// Compares raw bytes in two ranges, from noduct up to extra and from nduct to the end. What lies
// before noduct and between extra and nduct is left out, as the two records were found under
// different ids.
void expectSameData(const qpca_flowdatatype& a, const qpca_flowdatatype& b)
{
    EXPECT_EQ(memcmp(&a.noduct, &b.noduct, offsetof(qpca_flowdatatype, extra) - offsetof(qpca_flowdatatype, noduct)),
              0);
    EXPECT_EQ(memcmp(&a.nduct, &b.nduct, sizeof(qpca_flowdatatype) - offsetof(qpca_flowdatatype, nduct)), 0);
}

} // namespace

TEST(FlowDataWriter, WrittenAndFoundAgainUnchanged)
{
    qtdtest::Database db{kTable};
    ASSERT_TRUE(db.ok()) << db.message();
    // Both pressure kinds make the round trip, each written to its own record; the second search
    // asks for the same kind as the first, so the data can be compared byte for byte.
    for (int16_t total : {1, 0}) {
        qpca_flowdatatype found, again;
        ASSERT_EQ(qpca_find_flowdata(db.handle(), "MEZ", "SRC-1", nullptr, "", "", total, 0, &found), 0);
        const char* id = total ? "TOT-*" : "STA-*";
        store(db.handle(), id, found);
        ASSERT_EQ(qpca_find_flowdata(db.handle(), "MEZ", total ? "TOT-1" : "STA-1", nullptr, "", "", total, 0, &again),
                  0);
        // The direction is not part of the flow data written.
        again.direction = found.direction;
        expectSameData(found, again);
        EXPECT_EQ(+again.duct.type, total ? 120 : 20);
    }
}

TEST(FlowDataWriter, AttributesOfTheConnectionType)
{
    qtdtest::Database db{kTable};
    ASSERT_TRUE(db.ok()) << db.message();
    qpca_flowdatatype fd;
    ASSERT_EQ(qpca_find_flowdata(db.handle(), "MEZ", "PNT-1", nullptr, "", "", 1, 0, &fd), 0);
    // Below the limit of 0.01, so the writer must remove the slope; the 3.0 inserted further down
    // gives it something to remove.
    fd.soundslope = 0.005f;
    qb_record* record = qbcreaterec(db.handle(), "MEZ", "OUT-*");
    ASSERT_NE(record, nullptr);
    const float slope = 3.0f;
    ASSERT_EQ(qbinsertatt(db.handle(), &record, 1302, &slope, 1), 0);
    ASSERT_EQ(qpca_write_dplwdata(db.handle(), &record, &fd), 0);
    uint16_t count = 0;
    float values[8];
    EXPECT_EQ(qbcopyatt(db.handle(), record, 1302, &count, values, sizeof values), nullptr); // a slope of 0.005 removes it
    ASSERT_NE(qbcopyatt(db.handle(), record, 1651, &count, values, sizeof values), nullptr);
    // The count is in rows, not floats: one pair of airflow and pressure counts as 1.
    EXPECT_EQ(count, 1);
    // Compared with the data found, not with the 20.0 of the table, because the search asked for
    // total pressures.
    EXPECT_FLOAT_EQ(values[1], +fd.adjpoint[1]);
    EXPECT_EQ(qbcopyatt(db.handle(), record, 1652, &count, values, sizeof values), nullptr);
    EXPECT_EQ(qbcopyatt(db.handle(), record, 1653, &count, values, sizeof values), nullptr); // no points
    unsigned char corr[8];
    ASSERT_NE(qbcopyatt(db.handle(), record, 1654, &count, corr, sizeof corr), nullptr);
    EXPECT_EQ(corr[7], 8);

    qpca_qvdplwpointtype points[2] = {};
    points[0].qv = 10.0f;
    // Bands are cut, not rounded, so 63.9 is stored as 63; 300 does not fit a byte and is held at
    // 255.
    points[0].lw[0] = 63.9f;
    points[1].lw[0] = 300.0f;
    EXPECT_EQ(qpca_write_qvdplwf_points(db.handle(), &record, points, 2), 0);
    qpca_storedpointtype stored[2];
    ASSERT_NE(qbcopyatt(db.handle(), record, 1653, &count, stored, sizeof stored), nullptr);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(stored[0].lw[0], 63);
    EXPECT_EQ(stored[1].lw[0], 255);
    EXPECT_EQ(qpca_write_qvdplwf_points(db.handle(), &record, points, -1), -1);
    qbreleaseatt(record);
}
