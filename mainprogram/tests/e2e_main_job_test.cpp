// The main job of TavDesign driven from outside, as a user drives it, on a
// copy of the sample data.
//
// The job's steps in order: find the beam, configure its code, add it to a
// new position of the quotation, save it as a file, and find every row as
// it was after the program started again and opened the file.
#include "e2e_fixture.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <utility>
#include <string>
#include <vector>

#include "database/velda.h"
#include "database/velda_access.h"
#include "database/velda_records.h"
#include "tav_test_support.h"

namespace {

using e2e::retype;

// The beam as the catalogue first configures it: the first value of each
// code parameter (slot type, duct diameter, length), the extension items
// after them.
const wchar_t kFirstCode[] = L"JEN/A-100-1200";

class MainJobTest : public e2e::E2eTest {
protected:
    // Started, the beam found and its code configured through the panel's
    // drop-downs: the slot type, then the 125 duct and the 2400 length.
    void configureTheBeam(const wchar_t* slots)
    {
        ASSERT_NO_FATAL_FAILURE(startAndFind(L"jen", L"04_product_view", kFirstCode, 3));
        ASSERT_NO_FATAL_FAILURE(chooseInPanel(0, slots));
        ASSERT_NO_FATAL_FAILURE(chooseInPanel(1, L"125"));
        ASSERT_NO_FATAL_FAILURE(chooseInPanel(2, L"2400"));
    }
    // "Add to project..." asks nothing; the order list it then shows, its
    // picture saved as the step.
    void quoteAndShowOrders(const wchar_t* step, HWND* orders)
    {
        const std::wstring questions = addToProject();
        EXPECT_EQ(questions, L"") << progrun::narrow(questions);
        *orders = showOrderList();
        ASSERT_NE(*orders, nullptr) << "the order list window";
        shoot(main_, step);
    }
};

TEST_F(MainJobTest, FindsTheActiveBeamThroughTheSearchViewAndClosesCleanly)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(showSearchView());
    EXPECT_GT(groupsInTree(), 5) << "the sample set's groups";
    // Lower case as typed: the search is by the product's name in capitals.
    ASSERT_NO_FATAL_FAILURE(findProduct(L"jen"));
    ASSERT_NO_FATAL_FAILURE(expectProductView(L"04_product_view", kFirstCode, 3));

    click(main_, e2e::kSearchTab);
    EXPECT_EQ(selectedInList(), L"JEN active chilled beam");
    const tavtest::Image search = e2e::belowCaption(main_, shoot(main_, L"05_group_list"), true);
    EXPECT_EQ(compareWithGolden(search, L"mainprogram/tests/data/e2e_search_view.png"), "");

    // A double click on the chosen row opens its product view again.
    HWND list = GetDlgItem(main_, e2e::kListId);
    ASSERT_NE(list, nullptr);
    RECT row = {};
    const LRESULT index = SendMessageW(list, LB_GETCURSEL, 0, 0);
    ASSERT_NE(SendMessageW(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&row)), LB_ERR);
    click(list, {(row.left + row.right) / 2, (row.top + row.bottom) / 2}, true);
    ASSERT_NO_FATAL_FAILURE(expectProductView(L"06_product_from_list", kFirstCode, 3));

    // The quotation of a fresh start is empty: its order list has no row yet.
    HWND orders = showOrderList();
    ASSERT_NE(orders, nullptr) << "the order list window";
    EXPECT_TRUE(IsWindowVisible(orders));
    EXPECT_EQ(GetDlgItem(main_, e2e::kPanelTitleId), nullptr) << "the product view is closed";
    shoot(main_, L"07_order_list");

    closeProgram();
    EXPECT_EQ(tavtest::readFileBytes(copy_.dataFile(L"SAMPLE.TAV")),
              tavtest::readFileBytes(tavtest::binPath() + L"\\data\\SAMPLE.TAV"))
        << "the sample quotation is only read";
}

// The beam configured through the panel's drop-downs: wide slots, the
// middle duct diameter, 2400 mm; the extension items as the product starts.
const wchar_t kConfigured[] = L"JEN/B-125-2400  FD=N,TC=C,AQ=N";

TEST_F(MainJobTest, ConfiguresAndQuotesTheBeamAndFindsItAgainInTheSavedFile)
{
    ASSERT_NO_FATAL_FAILURE(configureTheBeam(L"Wide slots"));
    EXPECT_EQ(panelTitle(), kConfigured) << progrun::narrow(panelTitle());
    shoot(main_, L"08_configured");
    EXPECT_EQ(compareWithGolden(tavtest::captureClient(main_), L"mainprogram/tests/data/e2e_configured.png"), "");

    // Into the empty quotation: its first position is made for the row.
    HWND orders = nullptr;
    ASSERT_NO_FATAL_FAILURE(quoteAndShowOrders(L"10_order_list", &orders));
    const ShownRow added = rowInOrderList(orders, 0);
    EXPECT_EQ(added.place, L"P1.1");
    EXPECT_EQ(added.code[0], L"JEN/B-125-2400");
    EXPECT_EQ(added.code[1], L"FD=N,TC=C,AQ=N");
    EXPECT_EQ(added.pieces, L"1");
    progrun::waitIdle(main_);
    const tavtest::Image listBefore = tavtest::captureClient(orders);
    EXPECT_EQ(compareWithGolden(tavtest::captureClient(main_), L"mainprogram/tests/data/e2e_order_list.png"), "");

    ASSERT_NO_FATAL_FAILURE(saveAs(L"JOB1.TAV"));
    const std::wstring file = copy_.file(L"JOB1.TAV");
    const std::string saved = tavtest::readFileBytes(file);
    ASSERT_FALSE(saved.empty()) << "no file " << progrun::narrow(file);
    EXPECT_NE(progrun::windowText(main_).find(L"JOB1"), std::wstring::npos) << progrun::narrow(progrun::windowText(main_));
    closeProgram();

    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(openFromMenu(file));
    orders = showOrderList();
    ASSERT_NE(orders, nullptr) << "the order list window";
    shoot(main_, L"13_reopened");
    const ShownRow read = rowInOrderList(orders, 0);
    EXPECT_EQ(read.place, added.place);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(read.code[i], added.code[i]) << "code part " << i;
    EXPECT_EQ(read.pieces, added.pieces);
    progrun::waitIdle(main_);
    EXPECT_EQ(tavtest::differingPixels(tavtest::captureClient(orders), listBefore, 0), 0)
        << "the order list shows every row as before";
    closeProgram();
    EXPECT_EQ(tavtest::readFileBytes(file), saved) << "reading leaves the file as it was";
}

// The design side tab's first method ("Design cooling", run by TavDsg
// through the maker's library) on the method page, then "Design data...":
// the beam's design dialog, cancelled again; the configuration and the row
// it then gives are as without the dialog.
TEST_F(MainJobTest, OpensTheDesignDialogOfTheConfiguredBeamAndCancelChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(configureTheBeam(L"Narrow slots"));
    HWND designData = GetDlgItem(main_, e2e::kDesignDataId);
    EXPECT_FALSE(IsWindowEnabled(designData)) << "the product page is shown";
    ASSERT_NO_FATAL_FAILURE(chooseFirstDesignMethod());
    shoot(main_, L"16_design_method_page");
    EXPECT_EQ(program_->waitForWindow(L"#32770", 500), nullptr) << "the method page shows no message box";
    ASSERT_TRUE(IsWindowEnabled(designData)) << "a design method can edit its design";
    const std::wstring title = panelTitle();

    HWND dialog = openDesignDialog();
    ASSERT_NE(dialog, nullptr) << "the design dialog";
    EXPECT_EQ(progrun::windowText(dialog), L"Beam design dialog");
    shoot(dialog, L"17_design_dialog");
    // The client area only: the caption's look follows the desktop theme.
    EXPECT_EQ(compareWithGolden(tavtest::captureClient(dialog), L"mainprogram/tests/data/e2e_design_dialog.png"), "");
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait));
    EXPECT_EQ(program_->waitForWindow(L"#32770", 500), nullptr) << "Cancel shows no message box";
    EXPECT_EQ(panelTitle(), title) << progrun::narrow(panelTitle());
    EXPECT_TRUE(IsWindowEnabled(designData));

    const std::wstring questions = addToProject();
    EXPECT_EQ(questions, L"") << progrun::narrow(questions);
    HWND orders = showOrderList();
    ASSERT_NE(orders, nullptr) << "the order list window";
    const ShownRow row = rowInOrderList(orders, 0);
    EXPECT_EQ(row.place, L"P1.1");
    EXPECT_EQ(row.code[0], L"JEN/A-125-2400");
    EXPECT_EQ(row.code[1], L"FD=N,TC=C,AQ=N");
    EXPECT_EQ(row.pieces, L"1");
    closeProgramUnsaved();
}


// The beam's design dialog: the fields a user fills and the results it shows.
namespace design {
const int kSupplyAir = 102, kInletWater = 103, kWaterFlow = 105, kChamberPressure = 177, kRoomLength = 505;
const int kTotalAirflow = 151, kRoomTemperature = 152, kAirPower = 156, kWaterPower = 157;
const int kDevicePower = 163, kDeviceWaterFlow = 164, kOutletWater = 167;
const int kUpdateResults = 203;
} // namespace design

// The design dialog's fields and results compared after reopening.
const int kDesignItems[] = {design::kSupplyAir,       design::kInletWater,      design::kWaterFlow,
                            design::kChamberPressure, design::kRoomLength,      design::kTotalAirflow,
                            design::kRoomTemperature, design::kAirPower,        design::kWaterPower,
                            design::kDevicePower,     design::kDeviceWaterFlow, design::kOutletWater};

std::vector<std::wstring> designTexts(HWND dialog)
{
    std::vector<std::wstring> texts;
    for (int id : kDesignItems)
        texts.push_back(progrun::windowText(GetDlgItem(dialog, id)));
    return texts;
}

// A number shown in a dialog item (NaN when it shows none).
double shownNumber(HWND dialog, int id)
{
    const std::wstring text = progrun::windowText(GetDlgItem(dialog, id));
    wchar_t* end = nullptr;
    const double value = std::wcstod(text.c_str(), &end);
    return end == text.c_str() ? std::nan("") : value;
}

// A room for the beam: 8 m long, supply air at 16 degrees, 0.08 kg/s of
// water; "Update results" calculates, OK takes the design. The results are
// held against the water side and the air side worked out here; the design
// comes back the same from the saved file.
TEST_F(MainJobTest, DesignsTheBeamForARoomAndFindsTheDesignAgainInTheSavedFile)
{
    ASSERT_NO_FATAL_FAILURE(configureTheBeam(L"Narrow slots"));
    ASSERT_NO_FATAL_FAILURE(chooseFirstDesignMethod());
    HWND dialog = openDesignDialog();
    ASSERT_NE(dialog, nullptr) << "the design dialog";
    ASSERT_NO_FATAL_FAILURE(retype(dialog, design::kRoomLength, L"8.0"));
    ASSERT_NO_FATAL_FAILURE(retype(dialog, design::kSupplyAir, L"16.0"));
    ASSERT_NO_FATAL_FAILURE(retype(dialog, design::kWaterFlow, L"0.080"));
    // The time from "Update results" to its results goes to the log (the aim is under 100 ms; not asserted).
    HWND deviceFlow = GetDlgItem(dialog, design::kDeviceWaterFlow);
    ASSERT_NE(progrun::windowText(deviceFlow), L"0.080") << "the results are those of the dialog's start";
    const DWORD started = GetTickCount();
    PostMessageW(GetDlgItem(dialog, design::kUpdateResults), BM_CLICK, 0, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return progrun::windowText(deviceFlow) == L"0.080"; }, e2e::kStepWait))
        << "the results of the water flow typed";
    std::printf("design calculation: %lu ms to the results\n", static_cast<unsigned long>(GetTickCount() - started));
    progrun::waitIdle(dialog);
    shoot(dialog, L"18_design_results");
    EXPECT_EQ(compareWithGolden(tavtest::captureClient(dialog), L"mainprogram/tests/data/e2e_design_results.png"), "");

    const double airflow = shownNumber(dialog, design::kTotalAirflow) / 1000.0; // m3/s
    const double room = shownNumber(dialog, design::kRoomTemperature);
    const double air = shownNumber(dialog, design::kAirPower);
    const double water = shownNumber(dialog, design::kWaterPower);
    const double total = shownNumber(dialog, design::kDevicePower);
    const double flow = shownNumber(dialog, design::kDeviceWaterFlow);
    const double inlet = shownNumber(dialog, design::kInletWater);
    const double outlet = shownNumber(dialog, design::kOutletWater);
    std::printf("airflow %.4f m3/s, room %.1f, air %.0f W, water %.0f W, total %.0f W, flow %.3f kg/s, water %.1f-%.1f\n",
                airflow, room, air, water, total, flow, inlet, outlet);
    EXPECT_NEAR(flow, 0.080, 0.0005);
    EXPECT_NEAR(shownNumber(dialog, design::kSupplyAir), 16.0, 1e-9);
    // The water side: the heat the water takes up, 4187 J/(kg K) times the
    // mass flow and its warming; the outlet is shown to 0.1 degrees.
    EXPECT_NEAR(water, 4187.0 * flow * (outlet - inlet), 4187.0 * flow * 0.05 + 0.5);
    // The air side: dry air of 1.2 kg/m3 and 1006 J/(kg K) warmed from the
    // supply to the room temperature (within 3 % for the density taken).
    EXPECT_NEAR(air, 1.2 * 1006.0 * airflow * (room - 16.0), 0.03 * air + 0.5);
    EXPECT_NEAR(total, air + water, 1.0);
    EXPECT_GT(water, 0);
    // The nozzles: the sample beam gives 1.5 l/s per square root of the
    // chamber pressure (Pa) and metre of active length, 150 mm short of the
    // 2400 mm length; both numbers are shown rounded to whole units.
    const double pressure = shownNumber(dialog, design::kChamberPressure);
    EXPECT_NEAR(airflow * 1000.0, 1.5 * 2.25 * std::sqrt(pressure), 0.6) << pressure << " Pa";
    const std::vector<std::wstring> shown = designTexts(dialog);

    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait)) << "OK closes the dialog";
    EXPECT_EQ(program_->waitForWindow(L"#32770", 500), nullptr) << "OK shows no message box";
    const std::wstring questions = addToProject();
    EXPECT_EQ(questions, L"") << progrun::narrow(questions);
    ASSERT_NO_FATAL_FAILURE(saveAs(L"JOB2.TAV"));
    const std::wstring file = copy_.file(L"JOB2.TAV");
    closeProgram();

    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(openFromMenu(file));
    HWND orders = showOrderList();
    ASSERT_NE(orders, nullptr) << "the order list window";
    ASSERT_NO_FATAL_FAILURE(showRowProduct(orders, 0));
    EXPECT_EQ(panelTitle(), L"JEN/A-125-2400  FD=N,TC=C,AQ=N") << progrun::narrow(panelTitle());
    ASSERT_NO_FATAL_FAILURE(chooseFirstDesignMethod());
    dialog = openDesignDialog();
    ASSERT_NE(dialog, nullptr) << "the design dialog of the row read";
    shoot(dialog, L"19_design_reopened");
    const std::vector<std::wstring> again = designTexts(dialog);
    ASSERT_EQ(again.size(), shown.size());
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(again[i], shown[i]) << "item " << kDesignItems[i] << ": " << progrun::narrow(again[i]);
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait));
    closeProgram();
}

// The prices of a quotation file's rows and its prices-confirmed flag, read
// from the file with the database engine: the list price and every price
// derived from it, per row in the file's order, and each row's base code.
struct FilePrices {
    std::vector<std::string> codes;
    std::vector<std::vector<double>> prices;
    int16_t confirmed = -1;
};

// List, manual and ETO prices; net, sales and marked-up prices and their
// second variants.
const qb_attribute_id kPriceAttributes[] = {1410, 1406, 1411, 1413, 1401, 1402, 1428,
                                            1429, 1432, 1403, 1404, 1430, 1431, 1433};

FilePrices readFilePrices(const std::wstring& dictionary, const std::wstring& file)
{
    FilePrices read;
    qb_file_handle db = qbopendatabasew(dictionary.c_str(), file.c_str(), 0);
    EXPECT_GE(db, 0) << progrun::narrow(file);
    if (db < 0)
        return read;
    if (qb_record* ai = qbfindrec(db, "AI", "00000000", 0)) {
        read.confirmed = 0;
        qbcopyatt(db, ai, 1136, nullptr, &read.confirmed, sizeof read.confirmed);
        qbreleaserec(ai);
    }
    for (qb_record* r = qbfirstrec(db); r != nullptr;) {
        if (qbismember(db, r, "OR") == 1) {
            char code[64] = "";
            qbcopyatt(db, r, 1531, nullptr, code, sizeof code);
            read.codes.push_back(code);
            std::vector<double> prices;
            for (qb_attribute_id id : kPriceAttributes) {
                double value = 0.0;
                qbcopyatt(db, r, id, nullptr, &value, sizeof value);
                prices.push_back(value);
            }
            read.prices.push_back(prices);
        }
        qb_record* next = qbnextrec(db, r);
        qbreleaserec(r);
        r = next;
    }
    qbclosedatabase(db);
    return read;
}

// The sample quotation opened and saved again under a new name: every row
// comes back, and its prices are those a file just read has. Reading clears
// the list and manual prices, so every price derived from them is 0, and the
// made-to-order row (level 1) loses its own amounts too; rows without a
// second price leave the prices unconfirmed.
TEST_F(MainJobTest, ASavedQuotationReadAgainHasItsPricesRecomputedFromClearedListPrices)
{
    const std::wstring sample = copy_.dataFile(L"SAMPLE.TAV");
    const std::wstring dictionary = copy_.file(L"TAVTAV.DDQ");
    const FilePrices before = readFilePrices(dictionary, sample);
    ASSERT_EQ(before.codes.size(), 14u) << "the sample's rows";
    for (const std::vector<double>& row : before.prices)
        ASSERT_GT(row[0], 0.0) << "every sample row has a list price";
    const std::string sampleBytes = tavtest::readFileBytes(sample);

    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(openFromMenu(sample));
    EXPECT_EQ(program_->waitForWindow(L"#32770", 500), nullptr) << "the sample reads without a message";
    HWND orders = showOrderList();
    ASSERT_NE(orders, nullptr) << "the order list window";
    shoot(main_, L"20_sample_read");
    EXPECT_EQ(rowInOrderList(orders, 0).code[0], L"JEN/A-125-2400");
    ASSERT_NO_FATAL_FAILURE(saveAs(L"PRICED.TAV"));
    closeProgram();
    EXPECT_EQ(tavtest::readFileBytes(sample), sampleBytes) << "reading leaves the file as it was";

    const FilePrices after = readFilePrices(dictionary, copy_.dataFile(L"PRICED.TAV"));
    EXPECT_EQ(after.codes, before.codes);
    ASSERT_EQ(after.prices.size(), before.prices.size());
    for (size_t row = 0; row < after.prices.size(); ++row)
        for (size_t i = 0; i < std::size(kPriceAttributes); ++i)
            EXPECT_EQ(after.prices[row][i], 0.0) << before.codes[row] << " attribute " << kPriceAttributes[i];
    EXPECT_EQ(after.confirmed, 0);
}


// The mixing diffuser's design dialog: the airflow typed, the results read.
namespace mixing {
const int kAirflow = 101, kPressure = 164, kSound = 165, kPerDevice = 160, kUpdate = 203;
} // namespace mixing

// The sample data of the diffuser MIJ/S-125-600(R4) and its plenum box
// NUK-125-600(R4), supply air, the diffuser's damper open: table points of
// airflow (l/s), static pressure (Pa) and sound power per octave band
// (63 Hz to 8 kHz, dB).
struct TablePoint {
    double qv, dp;
    double lw[8];
};
const TablePoint kDiffuserPoints[] = {{35, 6.8, {20, 19, 18, 17, 15, 12, 8, 3}},
                                      {60, 20.0, {34, 33, 32, 31, 29, 26, 22, 17}},
                                      {90, 45.0, {45, 44, 43, 42, 40, 37, 33, 28}}};
const TablePoint kPlenumPoints[] = {{30, 4.3, {15, 12, 9, 5, 3, 3, 3, 3}},
                                    {60, 17.3, {32, 29, 26, 22, 18, 14, 9, 4}},
                                    {90, 38.9, {41, 38, 35, 31, 27, 23, 18, 13}}};
// On a plenum the diffuser's pressures are 1.1 times as high and its bands
// louder by these; the two sound sources meeting at a similar pressure drop
// (ratio 0.8 to 2) shift the bands by the combination's corrections.
const double kOnPlenumFactor = 1.1;
const double kOnPlenumBands[8] = {1, 1, 2, 2, 2, 1, 1, 0};
const double kSimilarPressureCorrection[8] = {-8, 2, 0, 6, 6, 5, -1, -9};
// Both connect to a 125 mm duct; the standard room of SI units takes 4 dB.
const double kDuctArea = 3.14159265358979 / 4 * 0.125 * 0.125;
const double kRoomAttenuation = 4.0;
// The standard A-weighting of the octave bands 63 Hz to 8 kHz.
const double kAWeighting[8] = {-26.2, -16.1, -8.6, -3.2, 0.0, 1.2, 1.0, -1.1};

// The two table points around an airflow (the first or last two outside).
template <size_t N>
std::pair<TablePoint, TablePoint> around(const TablePoint (&points)[N], double qv)
{
    size_t i = 1;
    while (i + 1 < N && points[i].qv < qv)
        ++i;
    return {points[i - 1], points[i]};
}

// A table's static pressure at an airflow: a straight line between the two
// points on logarithmic scales.
template <size_t N>
double tablePressure(const TablePoint (&points)[N], double qv)
{
    const auto [a, b] = around(points, qv);
    return a.dp * std::pow(qv / a.qv, std::log(b.dp / a.dp) / std::log(b.qv / a.qv));
}

// Sound power bands at an airflow: each band straight between the two points
// over the logarithm of the airflow.
std::vector<double> bandsBetween(const TablePoint& a, const TablePoint& b, double qv)
{
    const double f = std::log(qv / a.qv) / std::log(b.qv / a.qv);
    std::vector<double> lw(8);
    for (int i = 0; i < 8; ++i)
        lw[i] = a.lw[i] + f * (b.lw[i] - a.lw[i]);
    return lw;
}

// The A-weighted sound pressure level in the standard room: the energetic
// sum of the weighted bands less the room's attenuation.
double soundPressureA(const std::vector<double>& lw)
{
    double power = 0.0;
    for (int i = 0; i < 8; ++i)
        power += std::pow(10.0, (lw[i] + kAWeighting[i]) / 10.0);
    return 10.0 * std::log10(power) - kRoomAttenuation;
}

// The diffuser on its plenum at one table airflow: per band the energetic
// sum of the diffuser (with its on-plenum bands) and the plenum, corrected,
// to whole dB.
TablePoint onPlenumPoint(int index)
{
    const TablePoint& d = kDiffuserPoints[index];
    const TablePoint& p = kPlenumPoints[index];
    TablePoint c = {d.qv, 0.0, {}};
    for (int i = 0; i < 8; ++i) {
        const double sum = 10.0 * std::log10(std::pow(10.0, (d.lw[i] + kOnPlenumBands[i]) / 10.0) +
                                             std::pow(10.0, p.lw[i] / 10.0));
        c.lw[i] = std::floor(sum + kSimilarPressureCorrection[i] + 0.5);
    }
    return c;
}

// The total pressure drop: the static pressure plus the duct's dynamic
// pressure (air of 1.2 kg/m3).
double withDynamicPressure(double staticPressure, double qv)
{
    const double v = qv / 1000.0 / kDuctArea;
    return staticPressure + 0.6 * v * v;
}

// The dialog's results for an airflow typed and calculated: pressure drop
// and sound pressure level as shown.
std::pair<double, double> mixingResults(HWND dialog, const wchar_t* airflow)
{
    retype(dialog, mixing::kAirflow, airflow);
    PostMessageW(GetDlgItem(dialog, mixing::kUpdate), BM_CLICK, 0, 0);
    EXPECT_TRUE(progrun::waitFor([&] { return progrun::windowText(GetDlgItem(dialog, mixing::kPerDevice)) == airflow; },
                                 e2e::kStepWait))
        << "the results of " << progrun::narrow(airflow) << " l/s";
    progrun::waitIdle(dialog);
    return {shownNumber(dialog, mixing::kPressure), shownNumber(dialog, mixing::kSound)};
}

// The diffuser MIJ with a 125 mm neck and 600 mm face, designed in the
// mixing dialog for an airflow: alone, then on its plenum box NUK. The total
// pressure drop and the A-weighted sound pressure level shown are held
// against the sample tables worked by hand (shown to whole Pa and dB). The
// diffuser on its plenum is taken into the quotation as a row with its
// plenum's row; both come back from the saved file, and so does the design.
TEST_F(MainJobTest, SizesTheDiffuserOnItsPlenumForAirflowPressureDropAndSound)
{
    ASSERT_NO_FATAL_FAILURE(startAndFind(L"mij", L"30_diffuser", L"MIJ/S-100-300(R4)", 4));
    ASSERT_NO_FATAL_FAILURE(chooseInPanel(1, L"125"));
    ASSERT_NO_FATAL_FAILURE(chooseInPanel(2, L"600"));
    EXPECT_EQ(panelTitle(), L"MIJ/S-125-600(R4)") << progrun::narrow(panelTitle());

    ASSERT_NO_FATAL_FAILURE(chooseFirstDesignMethod());
    HWND dialog = openDesignDialog();
    ASSERT_NE(dialog, nullptr) << "the diffuser's design dialog";
    EXPECT_EQ(progrun::windowText(dialog), L"Mixing design dialog");
    for (const double qv : {50.0, 60.0}) {
        const auto [pressure, sound] = mixingResults(dialog, std::to_wstring(static_cast<int>(qv)).c_str());
        EXPECT_NEAR(pressure, withDynamicPressure(tablePressure(kDiffuserPoints, qv), qv), 0.6) << qv << " l/s";
        const auto [a, b] = around(kDiffuserPoints, qv);
        EXPECT_NEAR(sound, soundPressureA(bandsBetween(a, b, qv)), 0.6) << qv << " l/s";
    }
    shoot(dialog, L"31_diffuser_alone");
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait));

    // "Plenum...": the first plenum offered, its size following the diffuser's.
    HWND plenum = chooseFirstPlenum(L"32_plenum");
    ASSERT_NE(plenum, nullptr);
    PostMessageW(plenum, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(plenum); }, e2e::kStepWait));
    EXPECT_EQ(panelTitle(), L"MIJ/S-125-600(R4) + NUK-125-600(R4)") << progrun::narrow(panelTitle());

    // The tables' pressure ratio at 20 l/s is one of similar pressure drops.
    const double ratio = kOnPlenumFactor * tablePressure(kDiffuserPoints, 20) / tablePressure(kPlenumPoints, 20);
    ASSERT_GE(ratio, 0.8);
    ASSERT_LE(ratio, 2.0);
    ASSERT_NO_FATAL_FAILURE(chooseFirstDesignMethod());
    dialog = openDesignDialog();
    ASSERT_NE(dialog, nullptr) << "the design dialog of the diffuser on its plenum";
    for (const double qv : {60.0, 75.0}) {
        const auto [pressure, sound] = mixingResults(dialog, std::to_wstring(static_cast<int>(qv)).c_str());
        const double both = kOnPlenumFactor * tablePressure(kDiffuserPoints, qv) + tablePressure(kPlenumPoints, qv);
        EXPECT_NEAR(pressure, withDynamicPressure(both, qv), 0.6) << qv << " l/s";
        EXPECT_NEAR(sound, soundPressureA(bandsBetween(onPlenumPoint(1), onPlenumPoint(2), qv)), 0.6) << qv << " l/s";
    }
    shoot(dialog, L"33_diffuser_on_plenum");
    const int kept[] = {mixing::kAirflow, mixing::kPressure, mixing::kSound};
    std::vector<std::wstring> design;
    for (int id : kept)
        design.push_back(progrun::windowText(GetDlgItem(dialog, id)));
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait)) << "OK closes the dialog";
    EXPECT_EQ(program_->waitForWindow(L"#32770", 500), nullptr) << "OK shows no message box";

    HWND orders = nullptr;
    ASSERT_NO_FATAL_FAILURE(quoteAndShowOrders(L"34_diffuser_rows", &orders));
    const ShownRow diffuser = rowInOrderList(orders, 0);
    const ShownRow box = rowInOrderList(orders, 1);
    EXPECT_EQ(diffuser.code[0], L"MIJ/S-125-600(R4)");
    EXPECT_EQ(box.code[0], L"NUK-125-600(R4)");
    ASSERT_NO_FATAL_FAILURE(saveAs(L"JOB3.TAV"));
    const std::wstring file = copy_.file(L"JOB3.TAV");
    closeProgram();

    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(openFromMenu(file));
    orders = showOrderList();
    ASSERT_NE(orders, nullptr) << "the order list window";
    EXPECT_EQ(rowInOrderList(orders, 0).code[0], diffuser.code[0]);
    EXPECT_EQ(rowInOrderList(orders, 1).code[0], box.code[0]);
    // The row's design: its dialog shows the airflow and its results again.
    ASSERT_NO_FATAL_FAILURE(showRowProduct(orders, 0));
    EXPECT_EQ(panelTitle(), L"MIJ/S-125-600(R4) + NUK-125-600(R4)") << progrun::narrow(panelTitle());
    ASSERT_NO_FATAL_FAILURE(chooseFirstDesignMethod());
    dialog = openDesignDialog();
    ASSERT_NE(dialog, nullptr) << "the design dialog of the row read";
    shoot(dialog, L"35_diffuser_reopened");
    for (size_t i = 0; i < design.size(); ++i)
        EXPECT_EQ(progrun::windowText(GetDlgItem(dialog, kept[i])), design[i]) << "item " << kept[i];
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait));
    closeProgram();
}

// The airflow the mixing dialog of the diffuser found last starts from,
// and the panel's code it is found with.
struct FoundDiffuser {
    std::wstring code;
    std::wstring airflow;
};

class FoundProductTest : public MainJobTest {
protected:
    // Find > mij in the 125 size, the first design method and its dialog:
    // the code shown and the airflow the dialog starts from (the dialog is
    // cancelled).
    void findTheDiffuser(FoundDiffuser* found)
    {
        ASSERT_NO_FATAL_FAILURE(showSearchView());
        ASSERT_NO_FATAL_FAILURE(findProduct(L"mij"));
        ASSERT_NO_FATAL_FAILURE(expectProductView(L"36_found_diffuser", L"MIJ/", 4));
        // The same size in both sessions, whatever size was remembered.
        ASSERT_NO_FATAL_FAILURE(chooseInPanel(1, L"125"));
        found->code = panelTitle();
        ASSERT_NO_FATAL_FAILURE(chooseFirstDesignMethod());
        HWND dialog = openDesignDialog();
        ASSERT_NE(dialog, nullptr) << "the diffuser's design dialog";
        ASSERT_EQ(progrun::windowText(dialog), L"Mixing design dialog");
        found->airflow = progrun::windowText(GetDlgItem(dialog, mixing::kAirflow));
        shoot(dialog, L"36_found_diffuser_design");
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait));
    }
};

// A product found after a quotation row was shown in the product view starts
// its design from the default room and the product's own defaults, as after
// a fresh start, not from the shown row's design. The fresh start configures
// the beam as the sample's first row is, so both finds carry the same
// remembered sizes.
TEST_F(FoundProductTest, AFoundProductStartsItsDesignAsAfterAFreshStartNotFromTheLastRowShown)
{
    ASSERT_NO_FATAL_FAILURE(configureTheBeam(L"Narrow slots"));
    FoundDiffuser fresh;
    ASSERT_NO_FATAL_FAILURE(findTheDiffuser(&fresh));
    ASSERT_FALSE(fresh.airflow.empty());
    closeProgram();

    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(openFromMenu(copy_.dataFile(L"SAMPLE.TAV")));
    HWND orders = showOrderList();
    ASSERT_NE(orders, nullptr) << "the order list window";
    ASSERT_EQ(rowInOrderList(orders, 0).code[0], L"JEN/A-125-2400");
    ASSERT_NO_FATAL_FAILURE(showRowProduct(orders, 0));
    FoundDiffuser afterRow;
    ASSERT_NO_FATAL_FAILURE(findTheDiffuser(&afterRow));
    ASSERT_EQ(afterRow.code, fresh.code) << progrun::narrow(afterRow.code);
    EXPECT_EQ(afterRow.airflow, fresh.airflow) << "the shown row's airflow carried over: "
                                               << progrun::narrow(afterRow.airflow);
    closeProgram();
}

// The plenum dialog shows the lines of the chosen plenum's code parameters
// only, each with its title; the lines past them are not shown.
TEST_F(MainJobTest, ThePlenumDialogShowsOnlyTheLinesOfThePlenumsParameters)
{
    ASSERT_NO_FATAL_FAILURE(configureTheDiffuser(L"30_diffuser"));
    HWND plenum = chooseFirstPlenum(L"37_plenum_lines");
    ASSERT_NE(plenum, nullptr);
    int shown = 0;
    for (int i = 0; i < 4; ++i) {
        const bool titled = !progrun::windowText(GetDlgItem(plenum, 151 + i)).empty();
        EXPECT_EQ(IsWindowVisible(GetDlgItem(plenum, 151 + i)) != FALSE, titled) << "label " << 151 + i;
        EXPECT_EQ(IsWindowVisible(GetDlgItem(plenum, 201 + i)) != FALSE, titled) << "drop-down " << 201 + i;
        shown += titled ? 1 : 0;
    }
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 4) << "the plenum has fewer than four code parameters";
    PostMessageW(plenum, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(plenum); }, e2e::kStepWait));
    closeProgram();
}

} // namespace
