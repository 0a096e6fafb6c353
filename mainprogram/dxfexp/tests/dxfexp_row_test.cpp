// Tests of the row export file (a layout drawing written as a plan whose lower left corner is the
// origin, with the Arial text style; left in bin/dxfw-out for the host-side reader) and of the
// temporary files handed to AutoCAD.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "dxfexp_row.h"
#include "dxfw_test_support.h"
#include "geometry/kernel/gm_model.h"
#include "geometry/primitives/gm_box.h"
#include "modal_ui_harness.h"
#include "tav_test_support.h"

namespace {

// Two boxes of a layout lying below and left of the origin: x from -700 to 100, y from -400 to 50.
int twoBoxes(gm_model* out)
{
    const gm_point a{-500, -250, 0}, b{50, 0, 0}, x{1, 0, 0}, z{0, 0, 1};
    return gm_box(out, &a, &x, &z, 400, 300, 100, 1, 0) | gm_box(out, &b, &x, &z, 100, 100, 100, 1, 0);
}

bool exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

TEST(DxfexpRow, LayoutIsWrittenAsAPlanFromTheOrigin)
{
    tavtest::ModalUiHarness harness;
    const std::wstring path = dxfwtest::outPath("dxfexp_row_layout.dxf");
    ASSERT_EQ(0, dxfexp_write_row(nullptr, path.c_str(), twoBoxes));
    EXPECT_TRUE(harness.seen().empty());
    const auto all = dxfwtest::entitiesOf(tavtest::readFileBytes(path));
    ASSERT_FALSE(all.empty());
    dxfwtest::leaveExpect("dxfexp_row_layout", {"extents 0 0 800 450", "layers 1", "layer 0 7", "styles 2",
                                                "textstyle Arial", "attr LINE 0 color 256"});
}

TEST(DxfexpRow, FailuresDeleteTheFileAndSaySo)
{
    struct Case {
        const char* name;
        bool inMissingFolder;
        dxfexp_layout_fn layout;
        const wchar_t* message;
    } cases[] = {
        {"no_drawing", false, [](gm_model*) { return -1; }, L"Cannot create geometric model"},
        {"no_layout", false, nullptr, L"Cannot create geometric model"},
        {"no_folder", true, twoBoxes, L"Cannot create file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tavtest::ModalUiHarness harness;
        const std::wstring path = c.inMissingFolder ? tavtest::binPath() + L"\\no-such-folder\\row.dxf"
                                                    : dxfwtest::outPath(std::string("dxfexp_row_") + c.name + ".tmp");
        EXPECT_EQ(-1, dxfexp_write_row(nullptr, path.c_str(), c.layout));
        EXPECT_FALSE(exists(path));
        ASSERT_EQ(1u, harness.seen().size());
        EXPECT_NE(std::wstring::npos, harness.seen()[0].text.find(c.message));
    }
}

// Without AutoCAD nobody reads the file: it goes at once.
TEST(DxfexpRow, TemporaryFileNobodyTookIsDeleted)
{
    const std::wstring now = dxfwtest::outPath("dxfexp_temp_now.tmp");
    ASSERT_TRUE(tavtest::writeFileBytes(now, "0\r\nEOF\r\n"));
    tavtest::ModalUiHarness harness;
    EXPECT_EQ(-1, dxfexp_send_temp_file(nullptr, now));
    EXPECT_FALSE(exists(now));
    EXPECT_TRUE(dxfexp_kept_temp_file().empty());
    ASSERT_EQ(1u, harness.seen().size());
    EXPECT_NE(std::wstring::npos, harness.seen()[0].text.find(L"AutoCAD or LT must be running"));
}
