// The person record as the design preparation leaves it: taken into use when
// new, and for a record in use cleared or kept, seated or left standing.
#include <gtest/gtest.h>

#include <cstring>

#include "services/dsg_view_services.h"

namespace {

// Checks what dsg_person_init and dsg_person_reset leave in a person record. The tests build their
// record with this helper, which sets the three given fields and fills the reserved bytes with
// 0x5A, so that a cleared byte can be told from an untouched one. They then call the service and
// compare the fields.
dsg_persontype personRecord(int16_t status, int16_t placement, int16_t posture)
{
    dsg_persontype p{};
    p.status = status;
    p.hiu = placement;
    p.hpo = posture;
    std::memset(p.reserved, 0x5A, sizeof p.reserved);
    return p;
}

TEST(RoomPersonRecord, InitClearsTheRecordAndTakesItIntoUse)
{
    dsg_persontype p = personRecord(0, 3, 1);
    dsg_person_init(&p);
    const int16_t status = p.status, placement = p.hiu, posture = p.hpo;
    EXPECT_EQ(status, 1);
    EXPECT_EQ(placement, 0);
    EXPECT_EQ(posture, 0);
    for (uint8_t b : p.reserved)
        EXPECT_EQ(b, 0);
}

TEST(RoomPersonRecord, ResetClearsOrKeepsTheRecordAndSeatsAStandingPerson)
{
    struct Case {
        const char* name;
        int keep_standing, keep_record;
        int16_t posture_in;
        int16_t status, placement, posture;
    };
    // With the record kept, posture 1 becomes 0 unless keep_standing is set, and posture 2 stays
    // as it is. With the record cleared, keep_standing saves nothing: status, placement and
    // posture are all expected as 0.
    const Case cases[] = {
        {"beam: cleared, standing kept", 1, 0, 1, 0, 0, 0},
        {"category 40: kept, the standing person sits", 0, 1, 1, 1, 4, 0},
        {"category 40: kept, seated stays seated", 0, 1, 2, 1, 4, 2},
        {"kept and standing kept", 1, 1, 1, 1, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dsg_persontype p = personRecord(1, 4, c.posture_in);
        dsg_person_reset(&p, c.keep_standing, c.keep_record);
        const int16_t status = p.status, placement = p.hiu, posture = p.hpo;
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(placement, c.placement);
        EXPECT_EQ(posture, c.posture);
        EXPECT_EQ(p.reserved[0], c.keep_record ? 0x5A : 0);
    }
}

} // namespace
