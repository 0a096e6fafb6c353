// The page renderer's fixture: a design whose flow data cannot be loaded
// (no product is open), drawn into an enhanced metafile whose texts the
// tests read back.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engview/pictures/engview_page.h"
#include "engview/pictures/engview_pages.h"
#include "engview/pictures/engview_text.h"
#include "engview/pictures/engview_values.h"
#include "engview_emf_texts.h"
#include "engview_saved_state.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "fonts/qafont.h"
#include "room/loc_room.h"
#include "services/dsg_view_services.h"
#include "units/qa_units.h"

namespace {

std::wstring wide(const std::string& s)
{
    std::wstring w;
    for (char c : s)
        w += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return w;
}

// A design whose flow data cannot be loaded (no product is open): the
// renderer clears the pressures and levels and, but for class 1, still
// draws the page.
class EngviewRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_.save();
        unit_set_system("SI");
        block_ = std::make_unique<ombr_methoddatatype>();
        std::memset(block_.get(), 0, sizeof *block_);
        dsg_roomdatatype& r = block_->room;
        r.status = 1;
        std::strcpy(r.rcd, "R7");
        r.rle = 6.0f;
        r.rwi = 4.0f;
        r.rhe = 2.7f;
        r.rhz = 1.8f;
        r.rdz = 0.5f;
        r.rts = 24.0f;
        r.rrs = 50.0f;
        r.rpc = 800.0f;
        block_->layout.nsupply = 1;
        block_->mixing.mpp = -999.0f;
        values_ = dsg_valuestype{};
        values_.qv1 = 40.0f;
        values_.supply1 = 16.0f;
        values_.damper_pos = values_.outer_pos = values_.inner_pos = -999.0f;
        values_.other1 = -999.0f;
        engviewtest::set_page_device(DSG_KIND_DIFFUSER, "XQD-125", "XQD");
        engviewtest::define_page_tools();
        qafont_check("JET_VER", "Arial", "", 20, 0, 0, 0, 0, 0);
    }
    void TearDown() override
    {
        engview_values_clear();
        saved_.restore();
    }
    int render(engviewtest::EmfRecorder& emf)
    {
        block_->dc[0] = emf.dc();
        return engview_draw_pictures(nullptr, block_.get(), &values_, 0);
    }
    // The text drawn right after the label, or "(none)".
    static std::wstring valueOf(engviewtest::EmfRecorder& emf, const std::wstring& label)
    {
        const auto& texts = emf.texts();
        for (size_t i = 0; i + 1 < texts.size(); ++i)
            if (texts[i].text == label)
                return texts[i + 1].text;
        return L"(none)";
    }

    engviewtest::SavedDesignState saved_;
    std::unique_ptr<ombr_methoddatatype> block_;
    dsg_valuestype values_{};
};

} // namespace
