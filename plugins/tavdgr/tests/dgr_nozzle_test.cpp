// The beam rows of the call block written at the byte offsets the host
// uses, and what the diagram takes from them: the custom nozzle items and
// text, and the normal and boost points of the boost pictures (sample QIK).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>

#include "beams/qpbe_airflow.h"
#include "beams/qpbe_zunt.h"
#include "db/qtd_database.h"
#include "dgr_nozzle.h"
#include "dgr_state.h"
#include "plg_module.h"
#include "plg_nozzle.h"
#include "plugin_test_support.h"

namespace {

// Offsets of the shipped 32-bit block; behind the window and the three
// device contexts the block lies the handles' growth further on.
template <typename T>
void putAt(ombr_methoddatatype& block, size_t offset32, T value)
{
    std::memcpy(reinterpret_cast<char*>(&block) + offset32 + OMBR_HANDLE_GROWTH, &value, sizeof value);
}

void putText(ombr_methoddatatype& block, size_t offset32, const char* text)
{
    std::strcpy(reinterpret_cast<char*>(&block) + offset32 + OMBR_HANDLE_GROWTH, text);
}

struct Row {
    const char* code;
    int16_t count;
    float adjustment, airflow, boost, second, pressure, evalue;
};

// Where row A (heating side) and row B (cooling side) of the first device
// record lie in the block.
struct RowOffsets {
    size_t code, count, adjustment, airflow, boost, second, pressure, evalue;
};
const RowOffsets kRowA = {12036, 12226, 12230, 12237, 12241, 12245, 12305, 12354};
const RowOffsets kRowB = {12067, 12098, 12102, 12109, 12113, 12117, 12173, 12222};

void putRow(ombr_methoddatatype& b, const RowOffsets& at, const Row& r)
{
    putText(b, at.code, r.code);
    putAt<int16_t>(b, at.count, r.count);
    putAt<float>(b, at.adjustment, r.adjustment);
    putAt<float>(b, at.airflow, r.airflow);
    putAt<float>(b, at.boost, r.boost);
    putAt<float>(b, at.second, r.second);
    putAt<float>(b, at.pressure, r.pressure);
    putAt<float>(b, at.evalue, r.evalue);
}

void putNozzle(ombr_methoddatatype& b, int16_t active, const char* code, const char* name, float diameter,
               int16_t count, float length)
{
    putAt<int16_t>(b, 12532, active);
    putText(b, 12534, code);
    putText(b, 12539, name);
    putAt<float>(b, 12548, diameter);
    putAt<int16_t>(b, 12552, count);
    putAt<float>(b, 12554, length);
}

TEST(DgrBeamRow, TheProductsRowIsFoundByModeCountAndCode)
{
    const struct {
        int16_t mode;
        int16_t countA, countB;
        const char* codeA;
        const char* codeB;
        bool found;
        float airflow;  // 11 for row A, 22 for row B
    } cases[] = {
        {1, 1, 1, "JEN-2400", "JEN-2400", true, 11},   // heating mode: row A first
        {0, 1, 1, "JEN-2400", "JEN-2400", true, 22},   // cooling: row A is not read
        {2, 1, 1, "jen-2400", "OTHER", true, 11},      // the code without case
        {1, 0, 1, "JEN-2400", "JEN-2400", true, 22},   // row A without devices
        {1, 1, 1, "OTHER", "JEN-2400", true, 22},
        {1, 1, 0, "OTHER", "JEN-2400", false, 0},
        {0, 1, 1, "JEN-2400", "OTHER", false, 0},
    };
    for (const auto& c : cases) {
        auto block = std::make_unique<ombr_methoddatatype>();
        std::memset(block.get(), 0, sizeof *block);
        putAt<int16_t>(*block, 22, c.mode);
        putRow(*block, kRowA, {c.codeA, c.countA, 0, 11, 0, 0, 0, 0});
        putRow(*block, kRowB, {c.codeB, c.countB, 0, 22, 0, 0, 0, 0});
        plg_beamrow row{};
        EXPECT_EQ(plg_beam_row(block.get(), "JEN-2400", &row), c.found) << c.mode << c.codeA << c.codeB;
        if (c.found) {
            EXPECT_FLOAT_EQ(row.airflow, c.airflow) << c.mode << c.codeA << c.codeB;
        }
    }
}

class DgrNozzle : public ::testing::Test {
protected:
    void SetUp() override
    {
        plgtest::useSampleData();
        ASSERT_GE(dsg_tavqtd_open(), 0);
        dgr_state_clear();
        std::memset(block.get(), 0, sizeof *block);
        std::strcpy(dgr_state.code, "JEN-2400");
        std::strcpy(dgr_state.params, "|S=A");
    }
    std::unique_ptr<ombr_methoddatatype> block = std::make_unique<ombr_methoddatatype>();
};

TEST_F(DgrNozzle, ACustomNozzleAddsItsItemsAndText)
{
    putRow(*block, kRowB, {"JEN-2400", 2, 0, 30.0f, 0, 10.0f, 85.25f, 0});
    putNozzle(*block, 1, "N12", "CUST-7", 4.5f, 24, 1200.0f);
    dgr_nozzle_parameters(block.get());
    EXPECT_STREQ(dgr_state.params, "|S=A|$Q=20.0|$P=85.2|$L=1200");
    EXPECT_STREQ(dgr_state.nozzletext, "Custom nozzle: N12 (CUST-7) / 24 pcs / 4.5 mm");
}

TEST_F(DgrNozzle, WithoutAllThreeValuesOrANameNothingIsAdded)
{
    const struct {
        int16_t active;
        float airflow, second, pressure, length;
    } cases[] = {
        {0, 30, 10, 85, 1200},    // no custom nozzle
        {1, 30, 29.96f, 85, 1200},  // nozzle airflow not above 0.05
        {1, 30, 10, 0.05f, 1200},   // no pressure
        {1, 30, 10, 85, 0.5f},      // no length
    };
    for (const auto& c : cases) {
        dgr_state_clear();
        std::strcpy(dgr_state.code, "JEN-2400");
        std::strcpy(dgr_state.params, "|S=A");
        putRow(*block, kRowB, {"JEN-2400", 2, 0, c.airflow, 0, c.second, c.pressure, 0});
        putNozzle(*block, c.active, "N12", "CUST-7", 4.5f, 24, c.length);
        dgr_nozzle_parameters(block.get());
        EXPECT_STREQ(dgr_state.params, "|S=A") << c.active << " " << c.second << " " << c.length;
        EXPECT_STREQ(dgr_state.nozzletext, "");
    }
    char text[120] = "x";
    putNozzle(*block, 1, "N12", "", 4.5f, 24, 1200.0f);
    plg_nozzle_text(block.get(), text, sizeof text);
    EXPECT_STREQ(text, "");
    putNozzle(*block, 1, "N12", "CUST-7", 4.5f, 0, 1200.0f);
    plg_nozzle_text(block.get(), text, sizeof text);
    EXPECT_STREQ(text, "");
}

TEST_F(DgrNozzle, BoostPicturesTakeTheRowsNormalAndBoostPoints)
{
    const char* code = "QIK/A-2400";
    std::strcpy(block->productcode, code);
    std::strcpy(dgr_state.code, code);
    std::strcpy(dgr_state.params, "");
    float low = 0, high = 0;
    ASSERT_EQ(qpbe_get_boost_limits(qtd_gethandle(), code, "", &low, &high), 0);
    putAt<int16_t>(*block, 5556 + 47, 2);  // two units in the installation
    putRow(*block, kRowB, {code, 1, 60.0f, 40.0f, 20.0f, 0, 0, 3.5f});

    ASSERT_EQ(dgr_boost_point(block.get(), 0), 0);
    const float normal = qpbe_get_zunt_pelmo_wuk_adjustment_by_operation_mode(1, 60.0f);
    EXPECT_FLOAT_EQ(dgr_state.airflow, 20.0f);
    EXPECT_FLOAT_EQ(dgr_state.adjustment, normal);
    EXPECT_FLOAT_EQ(dgr_state.boostadjustment, 100.0f);
    EXPECT_STREQ(dgr_state.sidetext, "Normal");
    EXPECT_EQ(dgr_state.hasadjustment, 0);
    char expected[80];
    // The block has no parameters: the items stand alone.
    std::snprintf(expected, sizeof expected, "$D=%0.1f|$E=3.5", normal);
    EXPECT_EQ(std::string(dgr_state.params), expected);

    ASSERT_EQ(dgr_boost_point(block.get(), 1), 0);
    EXPECT_FLOAT_EQ(dgr_state.airflow, 30.0f);
    EXPECT_FLOAT_EQ(dgr_state.adjustment, 60.0f);
    EXPECT_FLOAT_EQ(dgr_state.boostadjustment, qpbe_zunt_pelmo_wuk_to_boost_adj(low, high, 60.0f));
    EXPECT_STREQ(dgr_state.sidetext, "Boost");
    EXPECT_EQ(std::string(dgr_state.params), "$D=60.0|$E=3.5");

    // Another product's row, or a product without boost limits: no picture.
    putRow(*block, kRowB, {"OTHER", 1, 60.0f, 40.0f, 20.0f, 0, 0, 3.5f});
    EXPECT_EQ(dgr_boost_point(block.get(), 0), -1);
    std::strcpy(dgr_state.code, "JEN-2400");
    putRow(*block, kRowB, {"JEN-2400", 1, 60.0f, 40.0f, 20.0f, 0, 0, 3.5f});
    EXPECT_EQ(dgr_boost_point(block.get(), 0), -1);
}

} // namespace
