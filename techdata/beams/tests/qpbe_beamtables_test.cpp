// Readers of the beam tables, on the sample beams.
#include <gtest/gtest.h>

#include <string.h>

#include "beams/qpbe_beamtables.h"
#include "database/velda_access.h"
#include "db/qtd_blocks.h"
#include "tavqtd_test_support.h"

// The readers return 1 when the table was copied and 0 when the record has none.
TEST(BeamTables, CopyTheStoredTables)
{
    qtdtest::Database db;
    ASSERT_TRUE(db.ok());
    QtdRecord beam(qbfindrec(db.handle(), "NEJ", "JEN/*", 0));
    ASSERT_TRUE(beam);

    unsigned char dim[QPBE_BEAM_DIM_SIZE] = {};
    ASSERT_EQ(qpbe_beamdimdata(db.handle(), beam.get(), dim), 1);
    int16_t firstLength = 0;
    float maxPerMetre = 0;
    // The dimension table is raw bytes, and its float sits at offset 14, which is not aligned for
    // a float. Copying the bytes avoids a misaligned read.
    memcpy(&firstLength, dim + 2, sizeof firstLength);
    memcpy(&maxPerMetre, dim + 14, sizeof maxPerMetre);
    EXPECT_EQ(firstLength, 1200);
    EXPECT_EQ(maxPerMetre, 20.0f);

    float coef[10] = {};
    ASSERT_EQ(qpbe_beamcoolcoef(db.handle(), beam.get(), coef), 1);
    EXPECT_FLOAT_EQ(coef[6], 5.2f);
    // The buffer still holds the cooling values, so 4.0 in place of 5.2 shows that the heating
    // table replaced them.
    ASSERT_EQ(qpbe_beamheatcoef(db.handle(), beam.get(), coef), 1);
    EXPECT_FLOAT_EQ(coef[6], 4.0f);
    float limits[6] = {};
    ASSERT_EQ(qpbe_beamcoollimits(db.handle(), beam.get(), limits), 1);
    EXPECT_FLOAT_EQ(limits[1], 0.2f);
    ASSERT_EQ(qpbe_beamheatlimits(db.handle(), beam.get(), limits), 1);
    EXPECT_FLOAT_EQ(limits[5], 20.0f);

    // A panel is found under the same class but carries no beam tables.
    QtdRecord panel(qbfindrec(db.handle(), "NEJ", "MUQ/S-*", 0));
    ASSERT_TRUE(panel);
    EXPECT_EQ(qpbe_beamdimdata(db.handle(), panel.get(), dim), 0);
    EXPECT_EQ(qpbe_beamcoolcoef(db.handle(), panel.get(), coef), 0);
}
