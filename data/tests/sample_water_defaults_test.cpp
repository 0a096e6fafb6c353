// The sample beams' default design as the product view's method page opens
// it ("Design data..." on "Design cooling" of a fresh product): each beam's
// technical record gives its default water flow, and the dialog starts from
// it, so the water flow and pressure drop a user first sees are the
// product's own and not the ends of its catalogue range.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>

#include "config/qpcexe_codes.h"
#include "mlib_host.h"
#include "mlib_methods.h"
#include "modal_ui_harness.h"
#include "ombr_methoddata.h"
#include "psel_panel.h"
#include "psel_product.h"
#include "room/qa_default_room.h"
#include "sample_data_fixture.h"
#include "sample_program.h"

namespace {

using namespace sampledata;

// The cooling design's method on the method page, and the fields of the
// beam dialogs: the water mass flow, its pressure drop and the outlet.
constexpr int16_t kDesignCooling = 111;
constexpr int kMassFlow = 105;
constexpr int kWaterPressureDrop = 166;
constexpr int kOutlet = 167;
constexpr short kCoolingFlow = 1336;

struct Beam {
    const char* id;
    const char* record; // the technical record the code reads
    const char* base;
    const char* ext1;
};

// The beams with a water circuit on one record each, at the same length.
const Beam kBeams[] = {
    {"JEN", "JEN/*", "JEN/A-125-3000", "FD=N,TC=C,AQ=N"},
    {"QOK", "QOK/*", "QOK/A-125-3000", "TC=C"},
};

// A float attribute of one value on a technical record; NaN when absent.
float recordFloat(const char* key, short id)
{
    Database db(L"TAVQTD.DDQ", L"TAVQTD.QTD");
    Record r(db, "NEJ", key);
    uint16_t n = 0;
    const std::string b = r.bytes(id, &n);
    return n == 1 && b.size() >= 4 ? f32At(b, 0) : NAN;
}

struct Shown {
    double massflow = NAN, pressure = NAN, outlet = NAN;
    int dialogs = 0;
};

double fieldValue(HWND dialog, int id)
{
    wchar_t text[64] = L"";
    GetDlgItemTextW(dialog, id, text, 64);
    wchar_t* end = nullptr;
    const double v = std::wcstod(text, &end);
    return end == text ? NAN : v;
}

class SampleWaterDefaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        program_ = std::make_unique<ProgramSession>();
        ASSERT_TRUE(program_->ok());
    }
    void TearDown() override { program_.reset(); }

    // The dialog the method page's "Design data..." opens on a product
    // configured to the code, read and cancelled.
    Shown designDialog(const Beam& beam)
    {
        Shown shown;
        EXPECT_EQ(psel_config_load(beam.id), 0) << beam.id;
        qpcexetype& config = psel_config_state().config;
        EXPECT_EQ(qpcexe_preselected(&config, beam.base, beam.ext1, "", "", nullptr), 0) << beam.base;
        EXPECT_STREQ(config.basecode, beam.base);
        mlib_methodlisttype methods{};
        psel_read_product_methods(config.basecode, &methods);
        const mlib_methodtype* cooling = nullptr;
        for (int m = 0; m < methods.count; ++m)
            if (methods.entries[m].number == kDesignCooling && std::strcmp(methods.entries[m].library, "TAVDSG") == 0)
                cooling = &methods.entries[m];
        if (!cooling) {
            ADD_FAILURE() << beam.id << " has no \"Design cooling\"";
            return shown;
        }
        auto block = std::make_unique<ombr_methoddatatype>();
        std::memset(static_cast<void*>(block.get()), 0, sizeof *block);
        qa_get_default_room(&block->room);
        EXPECT_EQ(mlib_method_data_from_config(block.get(), &config, nullptr), 0);
        MethodPictures pictures(600);
        for (int i = 0; i < 3; ++i)
            block->dc[i] = pictures.dc(i);
        EXPECT_EQ(mlib_call(cooling, block.get()), 0) << "the method page";
        tavtest::ModalUiHarness harness({IDCANCEL});
        harness.setOnShow([&](HWND dialog) {
            ++shown.dialogs;
            shown.massflow = fieldValue(dialog, kMassFlow);
            shown.pressure = fieldValue(dialog, kWaterPressureDrop);
            shown.outlet = fieldValue(dialog, kOutlet);
        });
        block->interactive = 1;
        mlib_call(cooling, block.get());
        for (int i = 0; i < 3; ++i)
            block->dc[i] = nullptr;
        return shown;
    }

private:
    std::unique_ptr<ProgramSession> program_;
};

// The dialog opens at the record's default water flow (one beam in the
// default room), with a water pressure drop of a few kPa and an outlet
// above the default inlet: JEN and QOK, whose coils have the same pressure
// drop, open at 0.050 kg/s and about 14 kPa at 3 m.
TEST_F(SampleWaterDefaults, TheDefaultDesignStartsFromTheRecordsWaterFlow)
{
    for (const Beam& beam : kBeams) {
        SCOPED_TRACE(beam.base);
        const float flow = recordFloat(beam.record, kCoolingFlow);
        EXPECT_FALSE(std::isnan(flow)) << "no default water flow";
        const Shown shown = designDialog(beam);
        ASSERT_EQ(shown.dialogs, 1) << "the design dialog opens";
        if (!std::isnan(flow))
            EXPECT_NEAR(shown.massflow, flow, 0.1 * flow);
        EXPECT_GT(shown.pressure, 1.0) << shown.massflow << " kg/s";
        EXPECT_LT(shown.pressure, 20.0) << shown.massflow << " kg/s";
        EXPECT_GT(shown.outlet, 14.0) << shown.massflow << " kg/s";
    }
}

} // namespace
