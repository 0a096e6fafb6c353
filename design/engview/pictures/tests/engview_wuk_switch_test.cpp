// The WUK switch of a beam in boost mode: a family without a minimum-position
// opening holds its minimum airflow with the WUK damper at the design's
// setting, and its beam page shows that opening in a row of its own.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engview/pictures/engview_boost_values.h"
#include "engview/pictures/engview_page.h"
#include "engview/pictures/engview_pages.h"
#include "engview/pictures/engview_values.h"
#include "engview_emf_texts.h"
#include "engview_saved_state.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "room/loc_room.h"
#include "units/qa_units.h"

namespace {

class EngviewWukSwitch : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_.save();
        unit_set_system("SI");
        std::memset(block_.get(), 0, sizeof *block_);
        dsg_roomdatatype& r = block_->room;
        r.status = 1;
        r.rle = 6.0f;
        r.rwi = 4.0f;
        r.rhe = 2.7f;
        r.rts = 24.0f;
        r.rrs = 50.0f;
        // A design kept from its dialog: 6 l/s of minimum airflow, 12 l/s
        // normal and 12 l/s more with the boost path open, the WUK damper at
        // 40 %.
        values_.qv_min = 6.0f;
        values_.qv1 = 12.0f;
        values_.qv2 = 12.0f;
        values_.zunt_setting = 40.0f;
        values_.supply1 = 18.0f;
        values_.damper_pos = values_.outer_pos = values_.inner_pos = -999.0f;
        values_.other1 = -999.0f;
        block_->mixing.mpp = -999.0f;
        dsg_st.dbh = -1;
        engviewtest::set_page_device(DSG_KIND_BEAM, "QIK/A-2400", "NEJ", 1);
        dsg_st.params[0] = 0;
        room_init(&room_);
        room_.main_count = 1;
        engviewtest::define_page_tools();
    }
    void TearDown() override
    {
        room_release(&room_);
        engview_values_clear();
        saved_.restore();
    }
    // The Min page's values for one device as the renderer leaves them, the
    // WUK opening as given.
    void minPageValues(HDC dc, float wuk)
    {
        engview_values_clear();
        engview_valuestype& v = engview_values;
        v.dc = dc;
        std::strcpy(v.code, dsg_st.code);
        v.room_temp = 24.0f;
        v.humidity = 50.0f;
        v.devices = 1;
        v.position = 0;
        v.airflow1 = 6.0f;
        v.pressure1 = 20.0f;
        v.static1 = 20.0f;
        v.boost_adjust = wuk;
        engview_metrics_set(&v.m, 25);
    }
    // The text written exactly so, or null.
    static const engviewtest::EmfText* exactly(engviewtest::EmfRecorder& page, const std::wstring& text)
    {
        for (const engviewtest::EmfText& t : page.texts())
            if (t.text == text)
                return &t;
        return nullptr;
    }
    // The text right of a label on its row ("" when the label is missing).
    static std::wstring valueOf(engviewtest::EmfRecorder& page, const std::wstring& label)
    {
        const engviewtest::EmfText* l = exactly(page, label);
        if (!l)
            return L"";
        for (const engviewtest::EmfText& t : page.texts())
            if (t.y == l->y && t.x > l->x)
                return t.text;
        return L"";
    }

    engviewtest::SavedDesignState saved_;
    std::unique_ptr<ombr_methoddatatype> block_ = std::make_unique<ombr_methoddatatype>();
    dsg_valuestype values_{};
    loc_roomtype room_;
};

} // namespace

// Without a minimum airflow the Min position has no operating point, and no
// flow data are read: what it keeps is the WUK opening it would be read at.
// With the switch that is the design's 40 %; without it the smallest AQ
// position, which is 0 when the family's opening limits cannot be read (no
// database here).
TEST_F(EngviewWukSwitch, MinPositionOpensTheWukDamperAtTheDesignSettingWithTheSwitch)
{
    values_.qv_min = 0.0f;
    const struct {
        int16_t wukSwitch;
        float wuk;
    } cases[] = {{1, 40.0f}, {0, 0.0f}};
    for (const auto& c : cases) {
        dsg_st.minpos_flag = c.wukSwitch;
        engview_values_clear();
        engview_values.devices = 1;
        ASSERT_EQ(engview_values_min(block_.get(), &values_, &room_), 0) << c.wukSwitch;
        const float wuk = engview_values.boost_adjust;
        EXPECT_FLOAT_EQ(wuk, c.wuk) << c.wukSwitch;
    }
}

// The Min page shows the WUK opening alone with the switch, the minimum
// airflow with the opening without it; never both rows.
TEST_F(EngviewWukSwitch, MinPageRowByTheSwitch)
{
    const struct {
        int16_t wukSwitch;
        float wuk;
        const wchar_t* wukRow;
        const wchar_t* minRow;
    } cases[] = {
        {1, 40.0f, L"40.0", L""},
        {0, 0.0f, L"", L"Min=6.0 / WUK=0.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wukSwitch);
        dsg_st.minpos_flag = c.wukSwitch;
        engviewtest::EmfRecorder emf;
        minPageValues(emf.dc(), c.wuk);
        engview_page_beam(block_.get(), &values_, &room_);
        ASSERT_NE(exactly(emf, L"Min"), nullptr);
        EXPECT_EQ(valueOf(emf, L"WUK opening:"), c.wukRow);
        EXPECT_EQ(valueOf(emf, L"Min flow / WUK opening:"), c.minRow);
    }
}
