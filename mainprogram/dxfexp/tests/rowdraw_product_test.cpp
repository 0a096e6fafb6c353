// Tests of the product drawing record read from the sample drawing database (data/drawings): its
// texts, its entries sorted by row and column, products without a record or a prefix, and the
// warning when the database cannot be opened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_settings.h"
#include "modal_ui_harness.h"
#include "rowdraw_product.h"
#include "tav_test_support.h"

namespace {

// Narrows the path one character at a time, which keeps it intact only while it is plain ASCII.
std::string sampleFolder()
{
    const std::wstring w = tavtest::binPath() + L"\\data";
    return std::string(w.begin(), w.end());
}

// Turns each entry into one text such as "12 @Empty" and keeps the record's order, so comparing
// the lists checks the sorting as well as the contents.
std::vector<std::string> entriesOf(const rowdraw_product& p)
{
    std::vector<std::string> out;
    for (const rowdraw_entry& e : p.entries)
        out.push_back(std::to_string(e.position) + " " + e.modelName);
    return out;
}

} // namespace

TEST(RowdrawProduct, RecordsOfTheSampleDatabase)
{
    ASSERT_EQ(0, rowdraw_open_database(sampleFolder().c_str()));
    struct Case {
        const char* code;
        const char *base, *prefix;
        // The tens digit of a position is its row and the units digit its column, so 21 is row 2,
        // column 1 and follows 12.
        std::vector<std::string> entries;
    } cases[] = {
        {"JEN-100-600", "arvela_sheet_a3", "PLAN",
         {"11 arvela_adevice_JEN", "12 @Empty", "21 arvela_adevice_JEN_side"}},
        {"MIJ", "arvela_sheet_a4", "DIFF", {"11 arvela_adevice_MIJ", "12 arvela_adevice_NUK", "21 arvela_adevice_MIJ_NUK"}},
        {"QUM-2", "arvela_sheet_a4", "", {"11 arvela_adevice_QUM"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_EQ(0, rowdraw_load_product(c.code));
        const rowdraw_product& p = rowdraw_current_product();
        EXPECT_EQ(std::string(c.base), p.baseModel);
        EXPECT_EQ(std::string(c.prefix), p.prefix);
        EXPECT_EQ(c.entries, entriesOf(p));
    }
    // The last case loaded "QUM-2", whose record is kept under the id "QUM" without the rest of
    // the code.
    EXPECT_EQ("QUM", rowdraw_current_product().productId);
    EXPECT_EQ(-1, rowdraw_load_product("NOSUCH-1"));
    EXPECT_EQ(-1, rowdraw_load_product(""));
    // The two failed loads must leave the earlier record current; closing the database below is
    // what empties it.
    EXPECT_EQ("QUM", rowdraw_current_product().productId);
    rowdraw_close_database();
    EXPECT_EQ(0, rowdraw_database_open());
    EXPECT_TRUE(rowdraw_current_product().productId.empty());
}

TEST(RowdrawProduct, DatabaseThatCannotBeOpenedIsReported)
{
    tavtest::TempDir empty;
    const std::wstring w = empty.path();
    EXPECT_EQ(-1, rowdraw_open_database(std::string(w.begin(), w.end()).c_str()));
    app_settingstype& s = app_settings();
    // A copy of the text, taken before the shared settings are overwritten, because s refers to
    // the live ones.
    const std::string data = s.datafolder;
    // Loading with no database open falls back on the program's data folder, so that folder is
    // pointed at the empty one to make the load fail with its warning.
    app_copy_text(s.datafolder, APP_PATH_SIZE, std::string(w.begin(), w.end()).c_str());
    tavtest::ModalUiHarness harness;
    EXPECT_EQ(-1, rowdraw_load_product("JEN-100"));
    // Restored before the assertions, since a failing ASSERT_EQ leaves the test at once and later
    // tests would inherit the empty folder.
    app_copy_text(s.datafolder, APP_PATH_SIZE, data.c_str());
    ASSERT_EQ(1u, harness.seen().size());
    EXPECT_NE(std::wstring::npos, harness.seen()[0].text.find(L"Qdd database not initialized!"));
    EXPECT_EQ(0, rowdraw_database_open());
}
