#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "exports/bentley_link.h"
#include "modal_ui_harness.h"
#include "tav_test_support.h"

TEST(BentleyLink, StandInBuildsTheRecordItReceives)
{
    bentley_link_folder(nullptr);
    const bentley_linktype* link = bentley_link(nullptr);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(bentley_link(nullptr), link); // bound once
    ASSERT_EQ(link->connect(), 0);
    EXPECT_GT(link->has_shape("NEJ-SHAPE", 9), 0);
    // The letters ME read as a 16-bit number are 17741, not 600, so the prefix decides.
    EXPECT_EQ(link->has_shape("MEZ-SHAPE", 9), 0);
    bentley_exporttype record{};
    std::strcpy(record.code, "QEW-400-300");
    record.size1 = 400;
    record.size2 = 0;
    record.width = 600;
    record.height = 300;
    record.airflow = 125.5f;
    record.supply = 1;
    link->build_model(&record);
    link->disconnect();
    const std::string bytes = tavtest::readFileBytes(tavtest::binPath() + L"\\bentley_record.bin");
    ASSERT_EQ(bytes.size(), 1130u);
    // Little-endian fields at their offsets, as the outside module reads them.
    const unsigned char tail[18] = {0x90, 0x01, 0, 0, 0x58, 0x02, 0x2c, 0x01, 0, 0, 0, 0, 0, 0, 0xfb, 0x42, 1, 0};
    // The last 18 bytes start at 1112: size1 400 is 90 01, width 600 is 58 02, height 300 is 2c
    // 01. The airflow 125.5 is 00 00 fb 42 at 1124, and supply fills the last two bytes.
    EXPECT_EQ(bytes.substr(1112), std::string(reinterpret_cast<const char*>(tail), sizeof tail));
    EXPECT_EQ(bytes.substr(4, 12), std::string("QEW-400-300\0", 12));
}

TEST(BentleyLink, MissingModuleOrEntryTellsAndTriesAgain)
{
    // One answer for each expected box: one for the missing module, two for the incomplete one.
    tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK});
    bentley_link_folder((tavtest::binPath() + L"\\bentley-none").c_str());
    EXPECT_EQ(bentley_link(nullptr), nullptr);
    bentley_link_folder((tavtest::binPath() + L"\\bentley-incomplete").c_str());
    EXPECT_EQ(bentley_link(nullptr), nullptr);
    EXPECT_EQ(bentley_link(nullptr), nullptr); // tried again, not kept
    ASSERT_EQ(harness.seen().size(), 3u);
    EXPECT_NE(harness.seen()[0].text.find(L"Bentley export module not found"), std::wstring::npos);
    EXPECT_NE(harness.seen()[1].text.find(L"Not compatible Bentley Export module"), std::wstring::npos);
    EXPECT_NE(harness.seen()[2].text.find(L"Not compatible Bentley Export module"), std::wstring::npos);
    bentley_link_folder(nullptr);
}
