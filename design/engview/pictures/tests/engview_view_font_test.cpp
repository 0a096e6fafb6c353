// The text height of the room drawing (font 1 of the drawing handle, kept in
// the design state) by the room's size and the direction it is seen from.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "drawing/control/qd_handle.h"
#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_records.h"
#include "engview/pictures/engview_page.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "services/dsg_view_services.h"

namespace {

class EngviewViewFont : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = std::make_unique<dsg_statetype>();
        std::memcpy(saved_.get(), &dsg_st, sizeof dsg_st);
        dsg_st.kind = DSG_KIND_BEAM;
        dsg_st.opcase = 0;
        dsg_st.zunt_series = 0;
    }
    void TearDown() override { std::memcpy(&dsg_st, saved_.get(), sizeof dsg_st); }

    std::unique_ptr<dsg_statetype> saved_;
};

TEST_F(EngviewViewFont, HeightByRoomAndViewDirection)
{
    struct Case {
        float length, width, height;
        double view[3];
        int expected;
    };
    // b: the width seen along y, the length along x, else the larger; b over
    // 0.38 b + room height gives b / 45, else the room height / 25 (mm).
    const Case cases[] = {
        {6.0f, 4.0f, 2.7f, {1.0, -0.5, 0.4}, 133}, // 6 > 4.98
        {6.0f, 4.0f, 2.7f, {0.0, 1.0, 0.0}, 108},  // 4 < 4.22: 2700 / 25
        {6.0f, 4.0f, 2.7f, {1.0, 0.0, 0.0}, 133},
        {12.0f, 8.0f, 2.7f, {0.0, -1.0, 0.0}, 177},
        {12.0f, 8.0f, 3.5f, {-1.0, 0.0, 0.0}, 266},
        {3.0f, 3.0f, 3.0f, {1.0, -0.5, 0.4}, 120}, // 3 < 4.14: 3000 / 25
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        qd_handle_type* qd = engview_qd_create(nullptr);
        ASSERT_NE(qd, nullptr);
        dsg_st.locroom.length = c.length;
        dsg_st.locroom.width = c.width;
        dsg_st.locroom.height = c.height;
        std::memcpy(dsg_st.viewdir, c.view, sizeof dsg_st.viewdir);
        dsg_st.textheight = 0;
        engview_tools(qd);
        EXPECT_EQ(dsg_st.textheight, c.expected);
        const qd_font_slot font = qd->userFonts[0];
        EXPECT_EQ(font.defined, 1);
        EXPECT_FLOAT_EQ(font.height, static_cast<float>(c.expected));
        EXPECT_EQ(font.red, 128);
        EXPECT_EQ(font.green, 0);
        EXPECT_EQ(font.blue, 128);
        qd_release(qd);
    }
}

} // namespace
