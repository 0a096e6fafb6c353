// The sample diffusers designed as a user designs them: "Design cooling"
// runs the method entry, "Design data..." opens the design dialog on the
// design, the dialog is worked and accepted, and the method page is drawn
// from what it kept. Every diffuser family the sample product pages offer a
// design method for is placed in the room and follows its adjustments; the
// swirl diffuser's pressure drop and sound are held against its damper
// table worked by hand.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/tests/dsgdlg_driver.h"
#include "engview_design_fixture.h"
#include "engview_emf_texts.h"
#include "entry/dsg_entry.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "env/qa_appenv.h"
#include "gwext/gwrandom.h"
#include "tav_test_support.h"
#include "units/qa_units.h"

namespace engview_diffuser_test {

using dsgdlgtest::DialogDriver;

// The mixing dialog's items: total airflow, the adjustment and the damper
// setting with their sliders, the total pressure drop and the sound.
const int kAirflow = 101, kAdjustment = 103, kSecondSetting = 105, kAdjustmentSlider = 170,
          kSecondSlider = 171, kPressure = 164, kSound = 165, kPerDevice = 160;

std::string narrow(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

DWORD fixedTicks()
{
    return 0;
}

// A design method of a product: the method number and a complete code.
struct Family {
    const char* family;
    int16_t method;
    const char* code;
    const char* params;
};

// One code of each diffuser family of the sample data, designed by its
// first cooling method.
const Family kFamilies[] = {
    {"MIJ", 131, "MIJ/S-125-600(R4)", "S=S|D=125|W=600|J=R4"},
    {"MIK", 131, "MIK-200", "D=200"},
    {"ZOM", 132, "ZOM-1200-2", "L=1200|N=2|SA=H|OP=1|HC=C"},
    {"MIZ", 134, "MIZ-125", "D=125"},
    {"VEQ", 161, "VEQ-400-100", "L=400|H=100"},
};

// The families whose product pages offer a design method of the mixing
// and slot diffusers (device class 3), read from the sample data's source:
// "[P FAM_nn]" records with "[*METHOD:ARVELA04;n;...]" entries.
std::set<std::string> diffuserFamiliesOfTheProductPages()
{
    std::set<std::string> families;
    for (const wchar_t* file : {L"data/productpages/products_first.txt", L"data/productpages/products_more.txt",
                                L"data/productpages/products_second.txt"}) {
        std::istringstream in(tavtest::readFileBytes(tavtest::sourcePath(file)));
        std::string line, family;
        while (std::getline(in, line)) {
            if (line.compare(0, 3, "[P ") == 0) {
                family = line.substr(3, line.find('_') - 3);
                continue;
            }
            const size_t at = line.find("[*METHOD:ARVELA04;");
            if (at == std::string::npos || family.empty())
                continue;
            const int16_t method = static_cast<int16_t>(std::atoi(line.c_str() + at + 18));
            dsg_state_init(&dsg_st);
            char cls[DSG_CLASS_SIZE] = "";
            int16_t opcase = 0, kind = 0, category = 0, flowmode = 0, variant = 0;
            if (dsg_method_decode(nullptr, method, 0, family.c_str(), cls, &opcase, &kind, &category, &flowmode,
                                  &variant) == 0 &&
                kind == DSG_KIND_DIFFUSER)
                families.insert(family);
            dsg_state_release(&dsg_st);
        }
    }
    return families;
}

// MIK's damper in its 200 mm neck (data/techdata/mik.txt): the static
// pressure of each position at its airflow.
struct DamperEntry {
    double position, airflow, pressure;
};
const DamperEntry kMikDamper[] = {{20, 25, 75.0}, {60, 35, 42.9}, {100, 45, 24.3}};

// MIK's total pressure drop at an airflow per device (l/s) and damper
// position: each entry's pressure scaled by the square of the airflow,
// log-linear between the entries around the position, plus the dynamic
// pressure 1.2 / 2 v^2 in the neck.
double mikTotalPressure(double airflow, double position)
{
    const auto at = [airflow](const DamperEntry& e) { return e.pressure * airflow * airflow / (e.airflow * e.airflow); };
    size_t i = 0;
    while (i + 2 < std::size(kMikDamper) && position > kMikDamper[i + 1].position)
        ++i;
    const DamperEntry& a = kMikDamper[i];
    const DamperEntry& b = kMikDamper[i + 1];
    const double t = (position - a.position) / (b.position - a.position);
    const double statik = std::exp((1.0 - t) * std::log(at(a)) + t * std::log(at(b)));
    const double area = 3.14159265358979 / 4.0 * 0.2 * 0.2;
    const double v = airflow / 1000.0 / area;
    return statik + 0.6 * v * v;
}

// The A-weighted sound pressure of an octave-band sound power spectrum
// (63 Hz ... 8 kHz) in a room of the given attenuation.
double lpaOf(const double (&lw)[8], double attenuation)
{
    const double weighting[8] = {-26.2, -16.1, -8.6, -3.2, 0.0, 1.2, 1.0, -1.1};
    double sum = 0.0;
    for (int b = 0; b < 8; ++b)
        sum += std::pow(10.0, (lw[b] + weighting[b] - attenuation) / 10.0);
    return 10.0 * std::log10(sum);
}

double numberIn(const std::wstring& text)
{
    return std::wcstod(text.c_str(), nullptr);
}

class EngviewDiffuserDialogs : public engviewtest::DesignRoomTest {
protected:
    void SetUp() override
    {
        DesignRoomTest::SetUp();
        qa_set_offline(1);
        gwrandom_restart(fixedTicks);
    }
    void TearDown() override
    {
        gwrandom_restart(nullptr);
        DesignRoomTest::TearDown();
    }
    // "Design cooling" in the office room, then "Design data...": the
    // script works the dialog and ends it; after OK the page is drawn into
    // `page`. The entry's result for the dialog (0 after OK).
    int16_t designInDialog(const Family& f, DialogDriver::Script script, HDC page)
    {
        engviewtest::EmfRecorder first;
        if (designRoom(first.dc(), f.method, f.code, f.params, 6.0f, 4.0f) != 0)
            return -1;
        DialogDriver driver;
        driver.then(std::move(script));
        engviewtest::EmfRecorder unused;
        for (HDC& dc : block_->dc)
            dc = nullptr;
        block_->dc[0] = unused.dc();
        block_->interactive = 1;
        const int16_t result = ombr_entry(block_.get());
        EXPECT_EQ(driver.scriptsRun(), 1) << f.family;
        block_->interactive = 0;
        block_->dc[0] = page;
        if (result == 0) {
            EXPECT_EQ(ombr_entry(block_.get()), 0) << f.family << ": the method page after OK";
        }
        return result;
    }
};

// A slider moved to one of its ends as a user drags it there.
void dragToEnd(const DialogDriver& d, int slider, bool lowest)
{
    HWND bar = GetDlgItem(d.dlg(), slider);
    const LRESULT end = SendMessageW(bar, lowest ? TBM_GETRANGEMIN : TBM_GETRANGEMAX, 0, 0);
    SendMessageW(bar, TBM_SETPOS, TRUE, end);
    SendMessageW(d.dlg(), WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(bar));
}

// The table below holds a code of every diffuser family the sample product
// pages offer a design method for.
TEST_F(EngviewDiffuserDialogs, TheFamiliesAreThoseOfTheSampleProductPages)
{
    std::set<std::string> tabled;
    for (const Family& f : kFamilies)
        tabled.insert(f.family);
    EXPECT_EQ(diffuserFamiliesOfTheProductPages(), tabled);
}

// Each diffuser family is placed in the room: its dialog offers a location
// with columns and rows, lays out at least one device and calculates it;
// each damper it has, dragged from fully open to its most closed position,
// raises the pressure drop. The page shows the devices' sound in the room.
TEST_F(EngviewDiffuserDialogs, EveryFamilyIsPlacedAndFollowsItsAdjustments)
{
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.family);
        engviewtest::EmfRecorder page;
        const int16_t result = designInDialog(
            f,
            [&](DialogDriver& d) {
                EXPECT_GE(d.comboCount(DSGDLG_PATTERN_ID), 1) << "locations";
                EXPECT_GE(d.comboCount(DSGDLG_COLUMNS_ID), 1) << "columns";
                EXPECT_GE(d.comboCount(DSGDLG_ROWS_ID), 1) << "rows";
                d.timer();
                EXPECT_EQ(d.status(), L"*OK*") << narrow(d.status());
                EXPECT_GE(numberIn(d.text(kPerDevice)), 0.01) << narrow(d.text(kPerDevice));
                EXPECT_NE(d.text(kPressure).find_first_of(L"0123456789"), std::wstring::npos)
                    << narrow(d.text(kPressure));
                for (int slider : {kAdjustmentSlider, kSecondSlider}) {
                    if (!d.exists(slider))
                        continue;
                    dragToEnd(d, slider, false);
                    const double open = numberIn(d.text(kPressure));
                    dragToEnd(d, slider, true);
                    const double closed = numberIn(d.text(kPressure));
                    EXPECT_GT(closed, open) << "slider " << slider;
                    dragToEnd(d, slider, false);
                }
                d.ok();
            },
            page.dc());
        ASSERT_EQ(result, 0);
        EXPECT_NE(engviewtest::rowValue(page, L"Total sound pressure level:"), L"-");
    }
}

// MIK has one damper, in its neck: the dialog offers it as the adjustment
// (no second setting), and the pressure drop and sound follow its position
// as the damper table gives them. At a table entry's airflow and position
// the sound is that entry's sound power; between the positions the
// pressure is interpolated. The page shows the design kept at OK.
TEST_F(EngviewDiffuserDialogs, SwirlDiffuserFollowsItsDamperTable)
{
    const double attenuation = unit_active_room_attenuation();
    const double atSixty[8] = {51, 50, 48, 46, 43, 39, 34, 28};
    const double atHundred[8] = {48, 47, 45, 43, 40, 36, 31, 25};
    const struct Point {
        const wchar_t* airflow;
        const wchar_t* adjustment;
        double perDevice, position;
        const double (*lw)[8];
    } points[] = {
        {L"35", L"60", 35.0, 60.0, &atSixty},
        {L"35", L"100", 35.0, 100.0, nullptr},
        {L"45", L"100", 45.0, 100.0, &atHundred},
        {L"40", L"70", 40.0, 70.0, nullptr},
    };
    engviewtest::EmfRecorder page;
    const int16_t result = designInDialog(
        kFamilies[1],
        [&](DialogDriver& d) {
            EXPECT_TRUE(d.exists(kAdjustment));
            EXPECT_FALSE(d.exists(kSecondSetting)) << "one damper, one setting";
            for (const Point& p : points) {
                SCOPED_TRACE(narrow(p.adjustment));
                d.set(kAirflow, p.airflow);
                d.set(kAdjustment, p.adjustment);
                d.timer();
                ASSERT_EQ(d.status(), L"*OK*") << narrow(d.status());
                ASSERT_EQ(numberIn(d.text(kPerDevice)), p.perDevice) << "one device";
                EXPECT_NEAR(numberIn(d.text(kPressure)), mikTotalPressure(p.perDevice, p.position), 0.5);
                if (p.lw) {
                    EXPECT_NEAR(numberIn(d.text(kSound)), lpaOf(*p.lw, attenuation), 0.5);
                }
            }
            d.ok();
        },
        page.dc());
    ASSERT_EQ(result, 0);
    EXPECT_EQ(engviewtest::rowValue(page, L"Diffuser adjustment:"), L"70.0");
    EXPECT_EQ(page.find(L"Plenum adjustment"), nullptr);
    EXPECT_NEAR(numberIn(engviewtest::rowValue(page, L"Total pressure drop:")), mikTotalPressure(40.0, 70.0), 0.5);
}

} // namespace engview_diffuser_test
