/*
 * Checks how the design state record is initialised, copied and released, and how device codes are
 * copied within bounds. The fixture's tests work on the global dsg_st: each initialises it at the
 * start, and TearDown releases it afterwards, so no room device list is carried into the next
 * test. The copy test also owns a second record, which it initialises before copying into it and
 * releases itself.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>

#include "entry/dsg_state.h"

namespace {

loc_devicetype device(int16_t id, const char* code)
{
    loc_devicetype d{};
    d.id = id;
    std::strcpy(d.code, code);
    return d;
}

class DsgState : public ::testing::Test {
protected:
    // Also runs after a test that has released dsg_st itself, so releasing an already emptied
    // record has to work.
    void TearDown() override { dsg_state_release(&dsg_st); }
};

} // namespace

TEST_F(DsgState, InitGivesTheDefaults)
{
    // Non-zero bytes keep leftover zeros from passing as defaults. The fill stops before locroom,
    // so its list is not given a junk items pointer.
    std::memset(&dsg_st, 0x7F, offsetof(dsg_statetype, locroom));
    dsg_state_init(&dsg_st);
    EXPECT_EQ(dsg_st.dbh, -1);
    EXPECT_EQ(dsg_st.adj_ndes, 1);
    EXPECT_EQ(dsg_st.damper_ndes, 1);
    EXPECT_EQ(dsg_st.qdh, nullptr);
    EXPECT_EQ(dsg_st.kind, 0);
    EXPECT_EQ(dsg_st.layoutflags, 0);
    for (const char* text : {dsg_st.tdclass, dsg_st.code, dsg_st.code2, dsg_st.code3, dsg_st.subcode,
                             dsg_st.accessory_code, dsg_st.params, dsg_st.params2, dsg_st.params3, dsg_st.subparams})
        EXPECT_STREQ(text, "");
    EXPECT_EQ(dsg_st.pairs.count, 0);
    EXPECT_EQ(dsg_st.locroom.devices.count, 0);
    EXPECT_EQ(dsg_st.locroom.devices.itemsize, static_cast<int32_t>(sizeof(loc_devicetype)));
}

TEST_F(DsgState, ReleaseWithoutADrawingReleasesTheRoom)
{
    dsg_state_init(&dsg_st);
    const loc_devicetype d = device(1, "DVA-100");
    ASSERT_EQ(gwarray_append(&dsg_st.locroom.devices, &d), 0);
    std::strcpy(dsg_st.code, "DVA-100");
    dsg_state_release(&dsg_st);
    EXPECT_EQ(dsg_st.locroom.devices.items, nullptr);
    EXPECT_EQ(dsg_st.locroom.devices.count, 0);
    EXPECT_STREQ(dsg_st.code, "");
    // Release leaves 0 here, unlike the -1 that init sets.
    EXPECT_EQ(dsg_st.dbh, 0);
}

TEST_F(DsgState, CopyHasItsOwnRoomDeviceList)
{
    dsg_state_init(&dsg_st);
    std::strcpy(dsg_st.code, "QAB-100");
    std::strcpy(dsg_st.params, "L=1200|C=900");
    dsg_st.category = 31;
    dsg_st.locroom.length = 6.5f;
    const loc_devicetype first = device(1, "QAB-100");
    ASSERT_EQ(gwarray_append(&dsg_st.locroom.devices, &first), 0);

    auto copy = std::make_unique<dsg_statetype>();
    dsg_state_init(copy.get());
    ASSERT_EQ(dsg_state_copy(&dsg_st, copy.get()), 0);
    EXPECT_STREQ(copy->code, "QAB-100");
    EXPECT_STREQ(copy->params, "L=1200|C=900");
    EXPECT_EQ(copy->category, 31);
    EXPECT_FLOAT_EQ(copy->locroom.length, 6.5f);
    ASSERT_EQ(copy->locroom.devices.count, 1);
    EXPECT_NE(copy->locroom.devices.items, dsg_st.locroom.devices.items);

    // Changes to either list leave the other one as it was.
    const loc_devicetype second = device(2, "QAB-200");
    ASSERT_EQ(gwarray_append(&copy->locroom.devices, &second), 0);
    loc_devicetype changed = device(9, "CHANGED");
    ASSERT_EQ(gwarray_set(&dsg_st.locroom.devices, 0, &changed), 0);
    EXPECT_EQ(dsg_st.locroom.devices.count, 1);
    loc_devicetype seen{};
    ASSERT_EQ(gwarray_get(&copy->locroom.devices, 0, &seen), 0);
    EXPECT_EQ(seen.id, 1);
    EXPECT_STREQ(seen.code, "QAB-100");

    // Releasing the source leaves the copy's list readable.
    dsg_state_release(&dsg_st);
    // Index 1 exists in the copy's list alone, so this read cannot be satisfied by the source's
    // entries.
    ASSERT_EQ(gwarray_get(&copy->locroom.devices, 1, &seen), 0);
    EXPECT_STREQ(seen.code, "QAB-200");
    dsg_state_release(copy.get());
}

TEST(DsgCodeCopy, CodesWithoutTheirZeroAreCutTo30Characters)
{
    char source[40];
    std::memset(source, 'A', sizeof source);
    char target[DSG_CODE_SIZE + 1];
    // The byte behind the DSG_CODE_SIZE ones is a guard: it must still hold 'x' after a source of
    // 40 letters without a zero has been cut.
    std::memset(target, 'x', sizeof target);
    dsg_code_copy(target, source);
    EXPECT_EQ(std::strlen(target), 30u);
    EXPECT_EQ(target[DSG_CODE_SIZE], 'x');
    dsg_code_copy(target, nullptr);
    EXPECT_STREQ(target, "");
    dsg_code_copy(target, "QAB");
    EXPECT_STREQ(target, "QAB");
}
