// Rows of the data pages that hang on the room's floor area and on the
// number of devices, on pages the method entry draws for designs of the
// sample products, read back from enhanced metafiles.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engview_design_fixture.h"
#include "engview_emf_texts.h"
#include "engview_sample_rows.h"
#include "env/qa_appenv.h"
#include "gwext/gwrandom.h"
#include "modal_ui_harness.h"

namespace engview_driver_rows_test {

using BlockSetup = std::function<void(ombr_methoddatatype&)>;

DWORD noTicks()
{
    return 0;
}

std::string narrow(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

// A sample design of one page kind, with what its block needs beside the
// room.
struct PageDesign {
    const char* name;
    int16_t method;
    const char* code;
    const char* params;
    BlockSetup setup;
};

const PageDesign kBeam = {"beam", 111, "JEN/A-125-2400", "S=A|D=125|L=2400", nullptr};
const PageDesign kDisplacement = {"displacement", 121, "DIX-500-1000", "W=500|H=1000", engviewtest::keptDisplacement};
const PageDesign kDiffuser = {"diffuser", 131, "MIJ/S-125-600(R4)", "S=S|D=125|W=600|J=R4", engviewtest::onPlenum};
const PageDesign kCat40 = {"category 40", 112, "NUW-2400-600", "L=2400|W=600|H=300|SK=100|TC=C",
                           engviewtest::passiveWithDiffuser};

class EngviewDriverRows : public engviewtest::DesignRoomTest {
protected:
    void SetUp() override
    {
        DesignRoomTest::SetUp();
        qa_set_offline(1);
        gwrandom_restart(noTicks);
    }
    void TearDown() override
    {
        gwrandom_restart(nullptr);
        DesignRoomTest::TearDown();
    }
    int16_t design(engviewtest::EmfRecorder& emf, const PageDesign& d, float length, float width,
                   const BlockSetup& more = {})
    {
        const BlockSetup setup = d.setup;
        return designRoom(emf.dc(), d.method, d.code, d.params, length, width, [&setup, &more](ombr_methoddatatype& b) {
            if (setup)
                setup(b);
            if (more)
                more(b);
        });
    }
};

// A floor of 4.99 m2 has the values per area, 4.98 m2 has none: the beam's
// power per area beside its power per length, the airflow per area of the
// displacement unit and of the passive beam, and both of the diffuser. The
// passive beam's page gives no power per area.
TEST_F(EngviewDriverRows, PerAreaValuesFromFourPointNineNineSquareMetres)
{
    const struct Case {
        const PageDesign* design;
        std::vector<std::wstring> perArea;
        std::vector<std::wstring> never;
    } cases[] = {
        {&kBeam, {L"W/m2"}, {}},
        {&kDisplacement, {L"/(sm2)"}, {}},
        {&kDiffuser, {L"/(sm2)", L"W/m2"}, {}},
        {&kCat40, {L"/(sm2)"}, {L"W/m2"}},
    };
    for (const Case& c : cases) {
        for (float length : {4.99f, 4.98f}) {
            SCOPED_TRACE(std::string(c.design->name) + " " + std::to_string(length));
            tavtest::ModalUiHarness ui;
            engviewtest::EmfRecorder emf;
            ASSERT_EQ(design(emf, *c.design, length, 1.0f), 0);
            ASSERT_NE(emf.find(L"Room size:"), nullptr);
            for (const std::wstring& part : c.perArea)
                EXPECT_EQ(emf.find(part) != nullptr, length >= 4.99f) << narrow(part);
            for (const std::wstring& part : c.never)
                EXPECT_EQ(emf.find(part), nullptr) << narrow(part);
        }
    }
}

// A layout kept with two devices of the given pattern in one row; `each`
// gives the design its airflow for them.
BlockSetup twoDevices(int16_t pattern, const BlockSetup& each)
{
    return [pattern, each](ombr_methoddatatype& b) {
        b.layout.status = 3;
        b.layout.iln = pattern;
        b.layout.inr = 1;
        b.layout.inc = 2;
        b.layout.nsupply = 2;
        if (each)
            each(b);
    };
}

// Two displacement units of 30 l/s each.
void twiceTheDisplacementAir(ombr_methoddatatype& b)
{
    b.displacement.dqs = 60.0f;
    b.displacement.dto = 60.0f;
}

// Two passive beams with 30 l/s of air and 0.03 kg/s of water each.
void twiceThePassiveBeamFlows(ombr_methoddatatype& b)
{
    b.beamrows[0].bq1 = 60.0f;
    b.beamrows[0].bq2 = 0.06f;
}

// One device has its unit level row (NR/NC in US units on the passive
// beam's page); two have none, and the airflow shows the share of each in
// brackets.
TEST_F(EngviewDriverRows, UnitLevelWithOneDeviceAndTheShareOfEachWithTwo)
{
    const struct Case {
        const PageDesign* design;
        int16_t pattern;
        BlockSetup each;
        const char* units;
    } cases[] = {
        {&kDisplacement, 401, twiceTheDisplacementAir, "SI"},
        {&kDisplacement, 401, twiceTheDisplacementAir, "US"},
        {&kCat40, 603, twiceThePassiveBeamFlows, "SI"},
        {&kCat40, 603, twiceThePassiveBeamFlows, "US"},
    };
    for (const Case& c : cases) {
        for (bool two : {false, true}) {
            SCOPED_TRACE(std::string(c.design->name) + " " + c.units + (two ? " two" : " one"));
            unit_set_system(c.units);
            tavtest::ModalUiHarness ui;
            engviewtest::EmfRecorder emf;
            ASSERT_EQ(design(emf, *c.design, 12.0f, 8.0f, two ? twoDevices(c.pattern, c.each) : BlockSetup()), 0);
            const int16_t count = block_->layout.nsupply;
            ASSERT_EQ(count, two ? 2 : 1);
            const bool nrnc = c.design == &kCat40 && std::strcmp(c.units, "US") == 0;
            EXPECT_EQ(emf.find(L"Unit sound pressure level:") != nullptr, !two && !nrnc);
            EXPECT_EQ(emf.find(L"NR/NC:") != nullptr, !two && nrnc);
            std::vector<const wchar_t*> shared = {L"Supply air flow:"};
            if (c.design == &kCat40)
                shared.push_back(L"Water flow:");
            for (const wchar_t* label : shared) {
                const std::wstring value = engviewtest::rowValue(emf, label);
                EXPECT_NE(value.find_first_of(L"0123456789"), std::wstring::npos) << narrow(label);
                EXPECT_EQ(value.find(L"  (2 x ") != std::wstring::npos, two) << narrow(label);
            }
        }
    }
}

// The heading is centred on the first row; the product's description from
// its technical data ends at x 1425 on the row of the case's name, above
// the heading line.
TEST_F(EngviewDriverRows, ProductDescriptionEndsAtTheRightOfTheCaseRow)
{
    const struct Case {
        const PageDesign* design;
        const wchar_t* heading;
        const wchar_t* description;
    } cases[] = {{&kBeam, L"JEN/A-125-2400", L"JEN"}, {&kDisplacement, L"DIX displacement unit", L"DIX"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.design->name);
        engviewtest::EmfRecorder emf;
        ASSERT_EQ(design(emf, *c.design, 6.0f, 4.0f), 0);
        const engviewtest::EmfText* caseName = emf.find(L"Cooling");
        ASSERT_NE(caseName, nullptr);
        const engviewtest::EmfText* heading = nullptr;
        const engviewtest::EmfText* description = nullptr;
        for (const engviewtest::EmfText& t : emf.texts()) {
            if (t.text == c.heading)
                heading = &t;
            if (t.text == c.description)
                description = &t;
        }
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->x, 750);
        EXPECT_EQ(heading->y, 30);
        ASSERT_NE(description, nullptr);
        EXPECT_EQ(description->x, 1425);
        EXPECT_EQ(description->y, caseName->y);
        EXPECT_LT(description->y, 25 + 2 * 40);
    }
}

// The induction row names the two sides "left" and "right" for beams laid
// out by pattern 601 in one column, "side" and "middle" in two, with the
// adjustment names of the language: no text of the page is left a "#"
// stand-in.
TEST_F(EngviewDriverRows, SideNamesOfPattern601ByColumns)
{
    const engviewtest::SampleLanguage language;
    ASSERT_TRUE(language.opened());
    const struct Case {
        int16_t columns;
        float length, width;
        const wchar_t* sides;
    } cases[] = {{1, 6.0f, 4.0f, L"left=off, right=off"}, {2, 12.0f, 8.0f, L"side=off, middle=off"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        const int16_t columns = c.columns;
        engviewtest::EmfRecorder emf;
        ASSERT_EQ(design(emf, kBeam, c.length, c.width,
                         [columns](ombr_methoddatatype& b) {
                             b.layout.status = 3;
                             b.layout.iln = 601;
                             b.layout.inr = 1;
                             b.layout.inc = columns;
                             b.layout.nsupply = columns;
                         }),
                  0);
        const int16_t pattern = block_->layout.iln, kept = block_->layout.inc;
        EXPECT_EQ(pattern, 601);
        EXPECT_EQ(kept, c.columns);
        const engviewtest::EmfText* label = emf.find(L"Induct:");
        ASSERT_NE(label, nullptr);
        std::wstring value;
        for (const engviewtest::EmfText& t : emf.texts())
            if (t.y == label->y && t.x == 1092)
                value = t.text;
        EXPECT_EQ(value, c.sides);
        EXPECT_EQ(engviewtest::standInTexts(emf.texts()), std::vector<std::wstring>{});
    }
}

} // namespace engview_driver_rows_test
