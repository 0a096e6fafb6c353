// The capacity on the category-40 page: a design of the sample data made
// ready as the design entry makes it, then its page drawn on its own and
// read back from the texts it records in an enhanced metafile.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "capacity/dsg_design_values.h"
#include "dsg_sample_block.h"
#include "engview/pictures/engview_pages.h"
#include "engview/pictures/engview_values.h"
#include "engview_design_fixture.h"
#include "engview_emf_texts.h"
#include "engview_saved_state.h"
#include "entry/dsg_state.h"
#include "room/loc_room.h"

namespace engview_cat40_capacity_test {

class Cat40PageCapacity : public engviewtest::DesignRoomTest {
protected:
    void SetUp() override
    {
        DesignRoomTest::SetUp();
        saved_.save();
        engviewtest::define_page_tools();
        qafont_check("JET_VER", "Arial", "", 20, 0, 0, 0, 0, 0);
        room_init(&room_);
    }
    void TearDown() override
    {
        room_release(&room_);
        engview_values_clear();
        saved_.restore();
        DesignRoomTest::TearDown();
    }
    // The sample beam in heating (its default heating values) in a room of
    // the given humidities, prepared as the entry prepares it and drawn on
    // the category-40 page.
    // `room` changes the block's room data just before the page.
    void drawHeatingPage(engviewtest::EmfRecorder& emf, float coolingHumidity, float heatingHumidity,
                         const std::function<void(dsg_roomdatatype&)>& room = {})
    {
        block_ = dsgtest::sampleBlock(211, "JEN/A-125-2400", "S=A|D=125|L=2400");
        block_->room.rrs = coolingHumidity;
        block_->room.rrw = heatingHumidity;
        dsg_valuestype values;
        ASSERT_TRUE(prepareAsTheEntry(values));
        inlet_ = values.inlet;
        if (room)
            room(block_->room);
        dsg_st.category = 40;
        engview_values_clear();
        engview_valuestype& v = engview_values;
        v.dc = emf.dc();
        std::strcpy(v.code, dsg_st.code);
        v.devices = 1;
        v.airflow1 = values.qv1;
        v.area = block_->room.rle * block_->room.rwi;
        engview_metrics_set(&v.m, 25);
        engview_page_cat40(block_.get(), &values, &room_);
        dsg_state_release(&dsg_st);
    }
    // The text on the row of a label, to its right in the same column.
    static std::wstring valueOf(engviewtest::EmfRecorder& emf, const std::wstring& label)
    {
        const engviewtest::EmfText* l = emf.find(label);
        if (!l)
            return L"(no " + label + L")";
        const int end = l->x < 750 ? 750 : 1500;
        for (const engviewtest::EmfText& t : emf.texts())
            if (t.y == l->y && t.x > l->x && t.x < end)
                return t.text;
        return L"(no value)";
    }

    float inlet_ = 0.0f;
    engviewtest::SavedDesignState saved_;
    loc_roomtype room_;
};

// The beam's air power in heating falls as the air it heats grows more
// humid: 161 W at 10 % and 159 W at 95 %. The page takes the room's cooling
// humidity in heating too, so the heating humidity plays no part.
TEST_F(Cat40PageCapacity, HeatingIsRatedAtTheCoolingHumidity)
{
    const struct Case {
        const char* name;
        float cooling, heating;
        const wchar_t* airPower;
    } cases[] = {
        {"dry cooling, humid heating", 10.0f, 95.0f, L"161 W"},
        {"humid cooling, dry heating", 95.0f, 10.0f, L"159 W"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engviewtest::EmfRecorder emf;
        drawHeatingPage(emf, c.cooling, c.heating);
        EXPECT_NE(emf.find(L"Heating"), nullptr);
        EXPECT_NE(emf.find(L"Total heating power:"), nullptr);
        EXPECT_EQ(valueOf(emf, L"Air power:"), c.airPower);
    }
}

// Heating with the ceiling temperature difference of entry kind 1: the page
// sets it in the block from the room and inlet temperatures, floor((T + 0.1
// x inlet - 2) x 10 + 0.5) / 10 - T, whatever stood there, and rates the
// beam with it. Kind 2 keeps the stored difference, so the page of kind 1
// over a stale 0 K shows what kind 2 shows over the worked difference, and
// not what it shows over 0 K.
TEST_F(Cat40PageCapacity, HeatingSetsTheCeilingDifferenceByItsKind)
{
    const auto kind = [](int16_t k, float difference) {
        return [k, difference](dsg_roomdatatype& r) {
            r.rcw = k;
            r.rdw = difference;
        };
    };
    engviewtest::EmfRecorder byKind;
    drawHeatingPage(byKind, 50.0f, 50.0f, kind(1, 0.0f));
    const float t = block_->room.rtw;
    const float worked =
        static_cast<float>(std::floor((double(t) + 0.1 * inlet_ - 2.0) * 10.0 + 0.5) / 10.0) - t;
    ASSERT_GT(std::fabs(worked), 0.5f) << "the difference must matter here";
    const float set = block_->room.rdw;
    EXPECT_NEAR(set, worked, 1e-4f);

    engviewtest::EmfRecorder byHand, stale;
    drawHeatingPage(byHand, 50.0f, 50.0f, kind(2, worked));
    drawHeatingPage(stale, 50.0f, 50.0f, kind(2, 0.0f));
    const float kept = block_->room.rdw;
    EXPECT_EQ(kept, 0.0f);
    const std::wstring shown = valueOf(byKind, L"Air power:");
    EXPECT_EQ(shown, valueOf(byHand, L"Air power:"));
    EXPECT_EQ(valueOf(byKind, L"Total heating power:"), valueOf(byHand, L"Total heating power:"));
    EXPECT_NE(valueOf(byKind, L"Total heating power:"), valueOf(stale, L"Total heating power:"));
}

} // namespace engview_cat40_capacity_test
