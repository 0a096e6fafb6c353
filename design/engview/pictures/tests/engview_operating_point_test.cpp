// The designed device's operating point as the host and the diagram
// plug-in read it: the bytes of the block's operating-point record from
// offset 37 to 68, by offset rather than by field name.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

#include "engview/pictures/engview_results.h"
#include "engview_beam_row.h"
#include "engview_test_state.h"
#include "entry/dsg_method.h"
#include "ombr_methoddata.h"

namespace {

using EngviewOperatingPoint = engviewtest::DesignStateTest;

// What the record holds after the write-back, read at the record's offsets.
struct Point {
    // The case table fills this struct by position, so a reordered or inserted member shifts every
    // expected value. The defaults stand for a record left at zero.
    std::string code, family;
    int16_t airflow_set = 0;
    float airflow = 0;
    int16_t total_set = 0;
    float total = 0;
    int16_t damper_set = 0;
    float damper = 0, aq = 0;
    uint16_t boost = 0;
    int16_t supply_kind = 0;
};

// Copies the bytes out instead of casting the pointer: fields such as the float at 39 start at odd
// offsets, where a direct read would be misaligned. The caller picks a T as wide as the stored
// field.
template <typename T>
T at(const unsigned char* record, size_t offset)
{
    T value;
    std::memcpy(&value, record + offset, sizeof value);
    return value;
}

// Reads by fixed offset, so a change of the record's packing or field order shows up as a wrong
// value. Bytes 43 to 48, between the airflow and the total, are not compared.
Point pointOf(const ombr_methoddatatype* block)
{
    const auto* r = reinterpret_cast<const unsigned char*>(&block->operatingpoint);
    Point p;
    // The length is capped at the field's 31 bytes, so a code that fills it without a terminator
    // does not run on into the family at 31.
    p.code.assign(reinterpret_cast<const char*>(r), strnlen(reinterpret_cast<const char*>(r), 31));
    p.family.assign(reinterpret_cast<const char*>(r + 31), strnlen(reinterpret_cast<const char*>(r + 31), 6));
    p.airflow_set = at<int16_t>(r, 37);
    p.airflow = at<float>(r, 39);
    p.total_set = at<int16_t>(r, 49);
    p.total = at<float>(r, 51);
    p.damper_set = at<int16_t>(r, 55);
    p.damper = at<float>(r, 57);
    p.aq = at<float>(r, 61);
    p.boost = at<uint16_t>(r, 65);
    p.supply_kind = at<int16_t>(r, 67);
    return p;
}

// Builds the zeroed block both tests start from. Cooling and heating airflows differ, so a result
// shows which one was taken. The first test then overwrites bap and mpp for each case.
std::unique_ptr<ombr_methoddatatype> designedBlock(int16_t units)
{
    auto block = std::make_unique<ombr_methoddatatype>();
    std::memset(block.get(), 0, sizeof *block);
    std::strcpy(block->productcode, "ZXB-1800");
    block->layout.nsupply = units;
    block->modulerow = 0;
    engviewtest::set_beam_row(block->beamrows[0], -999.0f);
    block->displacement.dqs = 90.4f;
    block->displacement.dqw = 70.6f;
    block->mixing.mqs = 45.2f;
    block->mixing.mqw = 35.0f;
    block->mixing.map = 4.0f;
    block->mixing.mpp = -999.0f;
    return block;
}

TEST_F(EngviewOperatingPoint, RecordBytesByDeviceClassAndCase)
{
    struct Case {
        const char* name;
        // boost goes into zunt_series and is not the record's boost field: beams expect 7 there
        // with either setting, while the setting itself shows in total_set and total.
        int16_t kind, opcase, boost, units;
        float bap, angle;
        Point expected;
    };
    // Airflows per unit: floor(q / n + 0.5).
    const Case cases[] = {
        {"beam cooling with BAP", DSG_KIND_BEAM, 0, 0, 2, 2.0f, -999.0f,
         {"ZXB-1800", "WUN", 1, 31.0f, 0, 0.0f, 3, 2.0f, 3.5f, 7, 2}},
        {"beam heating without BAP", DSG_KIND_BEAM, 1, 0, 2, -999.0f, -999.0f,
         {"ZXB-1800", "WUN", 1, 21.0f, 0, 0.0f, 0, 0.0f, 2.5f, 7, 2}},
        {"boost-mode beam cooling", DSG_KIND_BEAM, 0, 1, 1, -999.0f, -999.0f,
         {"ZXB-1800", "WUN", 1, 61.0f, 1, 48.0f, 0, 0.0f, 3.5f, 7, 2}},
        {"boost-mode beam heating", DSG_KIND_DIFFUSER_COIL, 2, 1, 1, 2.0f, -999.0f,
         {"ZXB-1800", "WUN", 1, 41.0f, 1, 38.0f, 3, 2.0f, 2.5f, 7, 2}},
        {"displacement heating, no units counted", DSG_KIND_DISPLACEMENT, 1, 0, 0, 2.0f, -999.0f,
         {"ZXB-1800", "WUN", 1, 71.0f, 0, 0.0f, 0, 0.0f, 0.0f, 0, 2}},
        {"diffuser with a blow angle", DSG_KIND_DIFFUSER, 0, 0, 2, 2.0f, 30.0f,
         {"ZXB-1800", "WUN", 1, 23.0f, 0, 0.0f, 1, 30.0f, 4.0f, 0, 2}},
        {"diffuser without one", DSG_KIND_DIFFUSER, 1, 0, 1, 2.0f, -999.0f,
         {"ZXB-1800", "WUN", 1, 35.0f, 0, 0.0f, 0, 0.0f, 4.0f, 0, 2}},
        {"panel with air", DSG_KIND_PANEL, 0, 0, 1, 2.0f, -999.0f,
         {"ZXB-1800", "WUN", 1, 45.0f, 0, 0.0f, 0, 0.0f, 4.0f, 0, 2}},
    };
    family("WUN");
    dsg_st.flowmode = 2;
    // Just enough for the panel case to be written; the next test shows 0.049 leaving the record
    // alone.
    dsg_st.panel_value = 0.05f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto block = designedBlock(c.units);
        block->beamrows[0].bap = c.bap;
        block->mixing.mpp = c.angle;
        dsg_st.kind = c.kind;
        dsg_st.opcase = c.opcase;
        dsg_st.zunt_series = c.boost;
        engview_supply_values(block.get());
        const Point p = pointOf(block.get()), e = c.expected;
        EXPECT_EQ(p.code, e.code);
        EXPECT_EQ(p.family, e.family);
        EXPECT_EQ(p.airflow_set, e.airflow_set);
        EXPECT_FLOAT_EQ(p.airflow, e.airflow);
        EXPECT_EQ(p.total_set, e.total_set);
        EXPECT_FLOAT_EQ(p.total, e.total);
        EXPECT_EQ(p.damper_set, e.damper_set);
        EXPECT_FLOAT_EQ(p.damper, e.damper);
        EXPECT_FLOAT_EQ(p.aq, e.aq);
        EXPECT_EQ(p.boost, e.boost);
        EXPECT_EQ(p.supply_kind, e.supply_kind);
    }
}

TEST_F(EngviewOperatingPoint, PanelUnderTheAirflowLimitWritesNothing)
{
    dsg_st.kind = DSG_KIND_PANEL;
    dsg_st.panel_value = 0.049f;
    auto block = designedBlock(1);
    // A non-zero fill makes even a written zero visible, which a cleared record would hide.
    std::memset(&block->operatingpoint, 0x5A, sizeof block->operatingpoint);
    engview_supply_values(block.get());
    const auto* r = reinterpret_cast<const unsigned char*>(&block->operatingpoint);
    for (size_t i = 0; i < sizeof block->operatingpoint; ++i)
        ASSERT_EQ(r[i], 0x5A) << i;
}

} // namespace
