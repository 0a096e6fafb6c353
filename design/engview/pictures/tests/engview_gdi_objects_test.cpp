// Pages drawn one after the other through the kept drawing handle leave no
// GDI object behind: the handle's pens and view font are redefined on every
// picture, the heading font is remade at the height of each heading, and
// the ETO mark makes its own font.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>

#include "drawing/control/qd_instance.h"
#include "drawing/objects/qd_obj_edit.h"
#include "drawing/paint/qd_paint.h"
#include "drawing/view/qd_view_regen.h"
#include "drawing/view/qd_view_zoom.h"
#include "engview/pictures/engview_page.h"
#include "engview/pictures/engview_pages.h"
#include "engview/pictures/engview_values.h"
#include "engview_gdi_count.h"
#include "engview_page_canvas.h"
#include "engview_page_room.h"
#include "engview_saved_state.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "fonts/qafont.h"
#include "room/loc_room.h"
#include "services/dsg_view_services.h"
#include "units/qa_units.h"

namespace {

class EngviewGdiObjects : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_.save();
        block_ = std::make_unique<ombr_methoddatatype>();
        std::memset(block_.get(), 0, sizeof *block_);
        dsg_roomdatatype& r = block_->room;
        r.status = 1;
        std::strcpy(r.rcd, "R1");
        r.rle = 6.0f;
        r.rwi = 4.0f;
        r.rhe = 2.7f;
        r.rts = 24.0f;
        r.rrs = 50.0f;
        block_->layout.nsupply = 2;
        block_->layout.cfi = 1; // every page gets the ETO mark
        block_->mixing.mpp = -999.0f;
        values_.qv1 = 40.0f;
        values_.damper_pos = values_.outer_pos = values_.inner_pos = values_.other1 = -999.0f;
        room_init(&dsg_st.locroom);
        engviewtest::set_page_room();
        dsg_st.opcase = 0;
        dsg_st.zunt_series = 0;
        dsg_st.layoutflags = 0;
        block_->dc[0] = canvas_.dc();
        dsg_block_set_dc_modes(block_.get());
    }
    void TearDown() override
    {
        room_release(&dsg_st.locroom);
        engview_values_clear();
        saved_.restore();
    }
    // One picture as the picture driver draws it: the room through the kept
    // handle, the renderer's values and ETO mark, and the data page.
    void drawPage(qd_handle_type* qd, int16_t kind, int16_t category, const char* code)
    {
        dsg_st.kind = kind;
        dsg_st.category = category;
        std::strcpy(dsg_st.code, code);
        loc_roomtype* room = &dsg_st.locroom;
        engview_tools(qd);
        qd_obj_delete_all(qd);
        engview_draw_room_3d(qd, room);
        engview_draw_room_grid(qd, room);
        engview_draw_room_dims(qd, room);
        engview_draw_floor_ruler(qd, room);
        engview_qd_limits(qd);
        qd_regen(qd);
        qd_zoom_extents(qd);
        canvas_.clear();
        qd_draw_to_hdc(qd, canvas_.dc());
        engview_draw_pictures(qd, block_.get(), &values_, 0);
        // A beam's values fail without flow data; its page is drawn all the same.
        engview_values.dc = canvas_.dc();
        engview_metrics_set(&engview_values.m, qafont_Hmm10("JET_TBT"));
        engview_values.devices = 2;
        engview_data_page(block_.get(), &values_, room, 0);
        GdiFlush();
    }
    void drawRound(qd_handle_type* qd)
    {
        // Headings of different lengths: the heading font changes height.
        static const char* const codes[] = {"ZXB-1800-600", "ZXB-1800-600 with a long heading of many words"};
        const struct {
            int16_t kind, category;
        } kinds[] = {{DSG_KIND_BEAM, 0},  {DSG_KIND_DISPLACEMENT, 0}, {DSG_KIND_DIFFUSER, 0},
                     {DSG_KIND_PANEL, 0}, {DSG_KIND_BEAM, 40}};
        for (const auto& k : kinds)
            for (const char* code : codes)
                drawPage(qd, k.kind, k.category, code);
    }

    engviewtest::SavedDesignState saved_;
    std::unique_ptr<ombr_methoddatatype> block_;
    dsg_valuestype values_{};
    engviewtest::PageCanvas canvas_;
};

TEST_F(EngviewGdiObjects, ManyPagesLeaveNoObjectBehind)
{
    qd_handle_type* qd = engview_qd_create(nullptr);
    ASSERT_NE(qd, nullptr);
    // The first round makes the named fonts and pens the later ones reuse.
    drawRound(qd);
    const DWORD before = engviewtest::gdiObjects();
    ASSERT_GT(before, 0u);
    for (int i = 0; i < 20; ++i)
        drawRound(qd);
    const DWORD after = engviewtest::gdiObjects();
    EXPECT_EQ(after, before);
    qd_release(qd);
}

} // namespace
