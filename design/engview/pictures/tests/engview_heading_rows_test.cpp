// The heading rows and the supply airflow rows of the data pages: a beam's
// custom nozzle above the heading line, a slot diffuser's slots in its
// heading, and the airflow rows of a beam with an AQ opening.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "beams/nozzle_table.h"
#include "engview_render_fixture.h"

namespace {

// A unit text as the page shows it: mark-up such as the superscript of
// "m@t2@@" is drawn, not written.
std::wstring unitWide(int property, float value)
{
    char text[ENGVIEW_NUMBER_TEXT_SIZE];
    unit_set_sz(text, property, value, 1);
    std::wstring shown;
    for (const char* p = text; *p; ++p) {
        if (p[0] == '@' && p[1]) {
            ++p;
            continue;
        }
        shown += static_cast<wchar_t>(static_cast<unsigned char>(*p));
    }
    return shown;
}

// The nozzle table after a custom-nozzle search between the standard
// nozzles A and B that chose B: 148 nozzles at a 30.4 mm pitch.
class EngviewHeadingRows : public EngviewRender {
protected:
    void SetUp() override
    {
        EngviewRender::SetUp();
        nozzle_table_release(0);
        rows_.assign(2, nozzle_rowtype());
        std::strcpy(rows_[0].name, "A");
        std::strcpy(rows_[1].name, "B");
        rows_[1].nozzles = 148;
        rows_[1].pitch = 30.4f;
    }
    void TearDown() override
    {
        nozzle_table_release(0);
        EngviewRender::TearDown();
    }
    // pair: the two rows bracket the target; otherwise B is a standard nozzle.
    void chooseB(bool pair)
    {
        nozzle_tabletype* t = nozzle_table();
        t->rows = rows_.data();
        t->count = static_cast<int16_t>(rows_.size());
        t->chosen = &rows_[1];
        t->pair = pair ? 0 : -1;
        t->second = pair ? 1 : 0;
    }
    std::vector<nozzle_rowtype> rows_;
};

} // namespace

TEST_F(EngviewHeadingRows, CustomNozzleStandsAboveTheHeadingLineOfABeamPage)
{
    enum Search { kNone, kStandard, kPair };
    struct Case {
        const char* name;
        int16_t kind;
        uint8_t mode;
        Search search;
        bool shown;
    };
    const Case cases[] = {
        {"custom nozzle of mode 6", DSG_KIND_DIFFUSER_COIL, 6, kPair, true},
        {"a pair but another mode", DSG_KIND_DIFFUSER_COIL, 0, kPair, false},
        {"a standard nozzle", DSG_KIND_DIFFUSER_COIL, 6, kStandard, false},
        {"no nozzle search", DSG_KIND_DIFFUSER_COIL, 6, kNone, false},
        {"a diffuser page", DSG_KIND_DIFFUSER, 6, kPair, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dsg_st.kind = c.kind;
        values_.mode1 = c.mode;
        nozzle_table_release(0);
        if (c.search != kNone)
            chooseB(c.search == kPair);
        engviewtest::EmfRecorder emf;
        EXPECT_EQ(render(emf), 0);
        const auto* nozzle = emf.find(L"nozzle:");
        ASSERT_EQ(nozzle != nullptr, c.shown);
        if (!c.shown)
            continue;
        EXPECT_EQ(nozzle->text, L"Custom nozzle: B (A-B) / 148 pcs / 30.4 mm");
        // Centred on the row of the case text, the last above the line.
        const auto* caseText = emf.find(L"Cooling");
        ASSERT_NE(caseText, nullptr);
        EXPECT_EQ(nozzle->x, 750);
        EXPECT_EQ(nozzle->y, caseText->y);
    }
}

TEST_F(EngviewHeadingRows, SlotDiffuserNamesItsSlotsInTheHeading)
{
    dsg_st.kind = DSG_KIND_DIFFUSER;
    struct Case {
        int16_t front, back, total;
        const char* suffix;
    };
    const Case cases[] = {{3, 2, 5, "  slots 3/2"}, {2, 0, 2, "  slots 2/0"}, {0, 0, 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        values_.split_first = c.front;
        values_.split_second = c.back;
        values_.split_total = c.total;
        engviewtest::EmfRecorder emf;
        EXPECT_EQ(render(emf), 0);
        const auto& texts = emf.texts();
        ASSERT_FALSE(texts.empty());
        // The heading is the page's first text.
        EXPECT_EQ(texts.front().text, L"XQD-125" + wide(c.suffix));
    }
}

// Two AQ beams of 20 l/s each in a room of 6 m x 4 m. Without flow data the
// AQ opening takes no share, so the nozzles carry all 40 l/s. The design
// values hold the minimum total airflow of the row: 24 l/s for the two
// beams is 12 l/s per beam.
TEST_F(EngviewHeadingRows, AqBeamAirflowRows)
{
    dsg_st.kind = DSG_KIND_DIFFUSER_COIL;
    block_->layout.nsupply = 2;
    values_.qv1 = 40.0f;
    values_.qv_min = 24.0f;
    const std::wstring perBeam = unitWide(ENGVIEW_UNIT_AIRFLOW, 20.0f);
    const std::wstring perArea = unitWide(ENGVIEW_UNIT_AIRFLOW_AREA, 40.0f / 24.0f);
    struct Case {
        const char* name;
        const char* params;
        uint8_t minimum;
        float width;
        const wchar_t* label;
        std::wstring airflow;
        std::wstring area;      // "(none)": no row
        std::wstring min_row;   // "(none)": no row
    };
    const Case cases[] = {
        {"AQ beam with its minimum", "AQ=Y", 1, 4.0f, L"Supply air flow", L" 2 x " + perBeam + L" / " + perBeam,
         perArea + L" / " + perArea, unitWide(ENGVIEW_UNIT_AIRFLOW, 12.0f) + L" / -"},
        {"AQ beam without its minimum", "AQ=Y", 0, 4.0f, L"Supply air flow", L" 2 x " + perBeam + L" / " + perBeam,
         perArea + L" / " + perArea, L"(none)"},
        {"AQ beam in a small room", "AQ=Y", 0, 0.8f, L"Supply air flow", L" 2 x " + perBeam + L" / " + perBeam, L"-",
         L"(none)"},
        {"beam without AQ", "AQ=N", 1, 4.0f, L"Supply air flow:", L" 2 x " + perBeam, L"(none)", L"(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::strcpy(dsg_st.params, c.params);
        values_.aq_search = c.minimum;
        block_->room.rwi = c.width;
        engviewtest::EmfRecorder emf;
        EXPECT_EQ(render(emf), 0);
        EXPECT_EQ(valueOf(emf, c.label), c.airflow);
        EXPECT_EQ(valueOf(emf, L"total/nozzles:"), c.area);
        EXPECT_EQ(valueOf(emf, L"Min.tot.afr / AQ pos:"), c.min_row);
    }
}
