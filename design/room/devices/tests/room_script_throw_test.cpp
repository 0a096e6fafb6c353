// The throw room of a scripted calculation with the room library's own
// accessory placement (the script's tests record the placement instead):
// the sample passive beam NUW-2400-600 set up as the script sets it up,
// its throw run made with the design's accessory choices.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "db/qtd_database.h"
#include "dialogs/dsg_accessory.h"
#include "dialogs/dsg_placement.h"
#include "entry/dsg_entry.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "env/qa_appenv.h"
#include "script/tavspe_calc.h"
#include "tav_test_support.h"

namespace {

class RoomScriptThrow : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = std::make_unique<dsg_statetype>();
        std::memcpy(saved_.get(), &dsg_st, sizeof dsg_st);
        const std::wstring wide = tavtest::binPath() + L"\\data";
        const std::string data(wide.begin(), wide.end());
        qa_init_paths("TavTest", data.c_str(), data.c_str(), data.c_str(), "");
        // The script's room of 10 x 6 x 2.6 m, the beam at its middle
        // under the ceiling.
        tavspe_state_defaults(&tavspe_st, nullptr, nullptr);
        tavspe_st.inst[0] = 5.0;
        tavspe_st.inst[1] = 3.0;
        tavspe_st.inst[2] = 2.6;
        work_ = std::make_unique<tavspe_worktype>();
        std::memset(work_.get(), 0, sizeof *work_);
        tavspe_worktype& w = *work_;
        w.dbh = dsg_tavqtd_open();
        const char* pairs[][2] = {{"L", "2400"}, {"W", "600"}, {"H", "300"}, {"SK", "100"}, {"TC", "C"}};
        for (const auto& p : pairs) {
            std::snprintf(w.product.params[w.product.nparams].key, sizeof w.product.params[0].key, "%s", p[0]);
            std::snprintf(w.product.params[w.product.nparams].value, sizeof w.product.params[0].value, "%s", p[1]);
            ++w.product.nparams;
        }
        std::snprintf(w.cls, sizeof w.cls, "NEJ");
        w.kind = DSG_KIND_BEAM;
        w.category = 40;
        dsg_state_init(&dsg_st);
        dsg_st.dbh = w.dbh;
        setBeam("NUW-2400-600", "2400");
    }
    void TearDown() override
    {
        dsg_state_release(&dsg_st);
        std::memcpy(&dsg_st, saved_.get(), sizeof dsg_st);
        qtd_close();
        qa_init_paths("", "", "", "", "");
    }

    // The beam of the given code and length (its L parameter), set up and
    // recorded as the script does.
    void setBeam(const char* code, const char* length)
    {
        tavspe_worktype& w = *work_;
        std::snprintf(w.product.code, sizeof w.product.code, "%s", code);
        std::snprintf(w.product.params[0].value, sizeof w.product.params[0].value, "%s", length);
        std::snprintf(w.params, sizeof w.params, "L=%s|W=600|H=300|SK=100|TC=C", length);
        tavspe_beam_setup(&w);
        tavspe_design_record(&w);
    }
    // The design's accessory: none, or the first of the beam's list (the
    // sample NUW lists its supply diffuser first), at points of its own
    // when own is 1, on the supply side.
    static void chooseAccessory(bool chosen, int16_t own)
    {
        auto* list = reinterpret_cast<dsg_accessoryentrytype*>(dsg_st.accessory_list);
        dsg_st.accessory_count = 0;
        dsg_st.accessory_code[0] = '\0';
        if (chosen) {
            dsg_st.accessory_count = dsg_accessory_list_read(dsg_st.code, dsg_st.params, list);
            ASSERT_GE(dsg_st.accessory_count, 1);
            std::snprintf(dsg_st.accessory_code, sizeof dsg_st.accessory_code, "%s", list[0].code);
        }
        dsg_st.accessory_b = own;
        dsg_st.accessory_a = DSG_SUPPLY_SIDE;
        dsg_st.accessory_value = 0.0f;
    }

    std::unique_ptr<tavspe_worktype> work_;

private:
    std::unique_ptr<dsg_statetype> saved_;
};

} // namespace

// Each run of the row places the layout's devices for real: nothing without
// an accessory chosen, nothing for an accessory of the beam's list that
// has no point of its own (the beam's AQ opening has no outlet value to
// build one from), and with points of its own one supply device for the
// layout's one beam, beside it (the script's layout is a single device, so
// the side is kept) and at a distance within its side range, at least
// 150 mm from the beam. Both runs still give their throws.
TEST_F(RoomScriptThrow, PassiveBeamRoomPlacesTheDesignsAccessory)
{
    const struct {
        const char* name;
        bool chosen;
        int16_t own;
        int16_t devices;
    } cases[] = {
        {"no accessory", false, 0, -7},
        {"from the list, no point of its own", true, 0, 0},
        {"from the list, at points of its own", true, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(chooseAccessory(c.chosen, c.own));
        if (c.chosen) {
            ASSERT_STREQ(dsg_st.accessory_code, "MIJ/S-100-300(R4)");
        }
        tavspe_rowtype row{};
        row.qv = 30.0f;
        for (int isothermal : {0, 1}) {
            SCOPED_TRACE(isothermal);
            dsg_st.accessory_devices = -7;
            tavspe_throwtype t{};
            ASSERT_EQ(tavspe_throw_of(work_.get(), &row, isothermal, 0.2f, &t), 0);
            EXPECT_EQ(dsg_st.accessory_devices, c.devices);
            EXPECT_EQ(dsg_st.layout.nsupply, 1) << "the layout of the script's room: one beam";
            if (c.own > 0) {
                EXPECT_EQ(dsg_st.accessory_a, DSG_SUPPLY_SIDE);
                EXPECT_GE(dsg_st.accessory_value, 150.0f);
            }
        }
    }
}

// The throw run scales the beam's water power by the product's
// attribute-1661 step for its diffuser's throw (the simulation's third
// result) in per cent of the beam's active length; without a diffuser in
// the room the water power stays. The steps of the sample NUW: 1.0 from 0,
// 0.95 from 50 and 0.9 from 100 per cent. The diffuser stands beside the
// beam in the free space in front of it, where its side range is measured:
// its longest jet runs 7.8 m along the ceiling before it falls below
// 0.2 m/s. That is 355 % of the 2,200 mm active length of NUW-2400-600 and
// 229 % of the 3,400 mm of NUW-3600-600.
TEST_F(RoomScriptThrow, DiffusersThrowScalesTheWaterPower)
{
    tavspe_st.noutputs = 1;
    std::snprintf(tavspe_st.outputs[0], sizeof tavspe_st.outputs[0], "L02");
    tavspe_st.inst[2] = tavspe_st.room[2];
    const struct {
        const char* code;
        const char* length;
        bool diffuser;
        int16_t active;
        double factor;
    } cases[] = {
        {"NUW-2400-600", "2400", false, 2200, 1.0},
        {"NUW-2400-600", "2400", true, 2200, 0.9},
        {"NUW-3600-600", "3600", true, 3400, 0.9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.diffuser ? " with its diffuser" : " alone"));
        tavspe_worktype& w = *work_;
        setBeam(c.code, c.length);
        ASSERT_EQ(w.activelength, c.active);
        ASSERT_NO_FATAL_FAILURE(chooseAccessory(c.diffuser, c.diffuser ? 1 : 0));
        w.nrows = 1;
        tavspe_rowtype& row = w.rows[0];
        row = tavspe_rowtype{};
        row.qv = 30.0f;
        row.pw = 400.0f;
        row.pa = 100.0f;
        row.pt = 500.0f;
        tavspe_throwtype t{};
        ASSERT_EQ(tavspe_throw_of(&w, &row, 0, 0.2f, &t), 0);
        EXPECT_NEAR(t.accessory_throw, c.diffuser ? 7.8 : 0.0, 0.05);
        tavspe_throws(&w);
        EXPECT_NEAR(row.pw, 400.0 * c.factor, 0.01);
        EXPECT_FLOAT_EQ(row.pt, row.pa + row.pw);
        EXPECT_GT(row.l02, 0.0f) << "the beam's own plume";
    }
}
