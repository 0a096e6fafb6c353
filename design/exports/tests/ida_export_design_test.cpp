// The IDA export on the design core itself: the sample beam's table against
// its nozzle law and the water's heat balance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "db/qtd_database.h"
#include "dsg_sample_block.h"
#include "env/qa_appenv.h"
#include "exports/ida_export.h"
#include "modal_ui_harness.h"
#include "tav_test_support.h"

namespace {

std::wstring clipboardText()
{
    std::wstring text;
    if (!OpenClipboard(nullptr))
        return L"<not opened>";
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* p = static_cast<const wchar_t*>(GlobalLock(h))) {
            text = p;
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return text;
}

// The sample data folder as the program's, the design core bound and the
// settings at their defaults.
// The data lines of a table, each split at its tabs, with the decimal
// separator read as a point.
std::vector<std::vector<double>> dataOf(const std::wstring& text, wchar_t separator)
{
    std::vector<std::vector<double>> rows;
    size_t start = text.find(L"\r\n") + 2;
    for (size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2) {
        std::wstring line = text.substr(start, end - start);
        for (wchar_t& c : line)
            if (c == separator)
                c = L'.';
        std::vector<double> columns;
        for (size_t from = 0;;) {
            const size_t tab = line.find(L'\t', from);
            columns.push_back(std::wcstod(line.substr(from, tab - from).c_str(), nullptr));
            if (tab == std::wstring::npos)
                break;
            from = tab + 1;
        }
        rows.push_back(columns);
    }
    return rows;
}

// The user's decimal separator set while it lives, the earlier one put back.
class DecimalSeparator {
public:
    explicit DecimalSeparator(const wchar_t* separator)
    {
        GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, before_, 8);
        set_ = SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator) != 0;
    }
    ~DecimalSeparator() { SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, before_); }
    DecimalSeparator(const DecimalSeparator&) = delete;
    DecimalSeparator& operator=(const DecimalSeparator&) = delete;
    bool set() const { return set_; }

private:
    wchar_t before_[8] = L".";
    bool set_ = false;
};

// The sample beam in cooling as the main program exports it.
std::wstring exportedTable()
{
    auto block = dsgtest::sampleBlock(111, "JEN/A-125-2400", "S=A|D=125|L=2400");
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    EXPECT_EQ(ida_information_to_clipboard(block.get()), 0);
    EXPECT_EQ(harness.seen().size(), 2u) << "the settings and the success box";
    return clipboardText();
}

class IdaExportDesign : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::wstring wide = tavtest::binPath() + L"\\data";
        const std::string folder(wide.begin(), wide.end());
        qa_init_paths("TavTest", folder.c_str(), folder.c_str(), folder.c_str(), "");
        ida_calcs_bind = nullptr;
        ida_settings_defaults(ida_settings());
    }
    void TearDown() override
    {
        qtd_close();
        qa_init_paths("TavTest", "", "", "", "");
    }
};

} // namespace

TEST_F(IdaExportDesign, TheSampleBeamsTableFollowsItsNozzlesAndItsWater)
{
    const std::wstring text = exportedTable();
    ASSERT_EQ(text.substr(0, text.find(L"\r\n") + 2), ida_header());
    const auto rows = dataOf(text, L'.');
    ASSERT_EQ(rows.size(), 9u);
    const float dp[3] = {50.0f, 125.0f, 200.0f}, troom[3] = {22.0f, 25.0f, 28.0f};
    for (int i = 0; i < 3; ++i) {
        // The sample's nozzles: q = 2.25 m x sqrt(dp / 0.444) per device.
        const double airflow = 2.25 * std::sqrt(dp[i] / 0.444);
        double power[3], delta[3];
        for (int j = 0; j < 3; ++j) {
            const std::vector<double>& r = rows[3 * i + j];
            ASSERT_EQ(r.size(), j == 2 ? 10u : 8u) << i << "/" << j;
            EXPECT_NEAR(r[0], airflow, 0.5) << dp[i];
            EXPECT_DOUBLE_EQ(r[1], troom[j]);
            EXPECT_DOUBLE_EQ(r[3], 14.0) << "the design's inlet water";
            // The water carries the power at 0.1 kg/s; the temperatures
            // are written to a tenth.
            EXPECT_NEAR(r[2], 4187.0 * 0.1 * (r[4] - r[3]), 0.05 * 418.7 + 0.5) << i << "/" << j;
            EXPECT_NEAR(r[5], (r[3] + r[4]) / 2.0 - troom[j], 0.051);
            EXPECT_NEAR(r[7], std::fabs(r[6]), 1e-9);
            if (j > 0) {
                EXPECT_GT(r[2], rows[3 * i + j - 1][2]) << "a warmer room takes more cooling";
            }
            if (i > 0) {
                EXPECT_GT(r[2], rows[3 * (i - 1) + j][2]) << "more air induces more through the coil";
            }
            power[j] = r[2];
            delta[j] = r[7];
        }
        // K and n of the third line from the three lines' written values.
        const double n = std::log(power[2] / power[0]) / std::log(delta[2] / delta[0]);
        double k = 0.0;
        for (int j = 0; j < 3; ++j)
            k += power[j] / std::pow(delta[j], n) / 3.0;
        EXPECT_NEAR(rows[3 * i + 2][9], n, 0.03 * n) << dp[i];
        EXPECT_NEAR(rows[3 * i + 2][8], k, 0.1 * k) << dp[i];
    }
}

TEST_F(IdaExportDesign, ADecimalCommaWritesEveryDataValueWithACommaAndKeepsTheHeader)
{
    const std::wstring withPoint = exportedTable();
    std::wstring withComma;
    {
        DecimalSeparator comma(L",");
        ASSERT_TRUE(comma.set());
        withComma = exportedTable();
    }
    const size_t header = withPoint.find(L"\r\n") + 2;
    ASSERT_GT(withComma.size(), header);
    EXPECT_EQ(withComma.substr(0, header), ida_header());
    EXPECT_EQ(withComma.find(L'.', header), std::wstring::npos);
    std::wstring expected = withPoint;
    for (size_t i = header; i < expected.size(); ++i)
        if (expected[i] == L'.')
            expected[i] = L',';
    EXPECT_EQ(withComma, expected);
    EXPECT_EQ(std::count(withComma.begin() + header, withComma.end(), L','), 9 * 6 + 3 * 2)
        << "six decimal values a line, and K and n on every third";
}

// Heating on the design core: the water gives its heat to the room, a warmer
// room takes less of it, and the third line of each pressure fits K and n.
TEST_F(IdaExportDesign, TheSampleBeamsHeatingTableFollowsItsWater)
{
    ida_settings()->opcase = 1;
    const std::wstring text = exportedTable();
    ida_settings()->opcase = 0;
    ASSERT_EQ(text.substr(0, text.find(L"\r\n") + 2), ida_header());
    const auto rows = dataOf(text, L'.');
    ASSERT_EQ(rows.size(), 9u);
    const float troom[3] = {22.0f, 25.0f, 28.0f};
    for (int i = 0; i < 3; ++i) {
        double power[3], delta[3];
        for (int j = 0; j < 3; ++j) {
            const std::vector<double>& r = rows[3 * i + j];
            ASSERT_EQ(r.size(), j == 2 ? 10u : 8u) << i << "/" << j;
            EXPECT_DOUBLE_EQ(r[1], troom[j]);
            EXPECT_GT(r[3], troom[j]) << "the heating water comes in warmer than the room";
            EXPECT_LT(r[4], r[3]) << "and leaves cooler";
            EXPECT_GT(r[2], 0.0);
            EXPECT_NEAR(r[2], 4187.0 * 0.1 * (r[3] - r[4]), 0.05 * 418.7 + 0.5) << i << "/" << j;
            EXPECT_NEAR(r[7], std::fabs(r[6]), 1e-9);
            if (j > 0) {
                EXPECT_LT(r[2], rows[3 * i + j - 1][2]) << "a warmer room takes less heating";
            }
            power[j] = r[2];
            delta[j] = r[7];
        }
        const double n = std::log(power[2] / power[0]) / std::log(delta[2] / delta[0]);
        EXPECT_GT(n, 0.5) << i;
        EXPECT_NEAR(rows[3 * i + 2][9], n, 0.05 * n) << i;
    }
    EXPECT_EQ(rows[0][3], rows[8][3]) << "one inlet water temperature for the whole table";
}
