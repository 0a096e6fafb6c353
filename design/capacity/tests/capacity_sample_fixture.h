// A test fixture over the sample technical database with a design record
// set up for a beam of the sample data and design values that give the
// water as a mass flow.
#pragma once

#include <gtest/gtest.h>

#include <string.h>

#include <memory>

#include "air/air_moist.h"
#include "beams/nozzle_beam.h"
#include "capacity/beam_capacity.h"
#include "coil/coil_prepare.h"
#include "coil/coil_techdata.h"
#include "dsg_sample_block.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "ombr_methoddata.h"
#include "readers/dsg_tdcache.h"
#include "tavqtd_test_support.h"

class CapacitySample : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sample_ = new qtdtest::Database(); }
    static void TearDownTestSuite()
    {
        delete sample_;
        sample_ = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(sample_->ok());
        dsg_state_init(&dsg_st);
        dsg_st.dbh = sample_->handle();
        dsg_st.kind = DSG_KIND_BEAM;
        strcpy(dsg_st.tdclass, "NEJ");
        clearCaches();
        memset(&values, 0, sizeof values);
        values.boost = 1;
        values.airflow_case = 1;
        values.chamber1 = 80.0f;
        values.qez1 = values.qez2 = 50;
        values.massflow_given = 1;
        values.massflow = 0.05f;
        values.inlet = 14.0f;
        values.outlet = 17.0f;
        values.qv1 = 30.0f;
        values.supply1 = 16.0f;
        values.outer_pos = values.inner_pos = values.damper_pos = DSG_VALUES_UNSET;
        values.aq_split = DSG_VALUES_UNSET;
        memset(&layout, 0, sizeof layout);
        layout.nsupply = 1;
        layout.iih = 2.4f;
    }
    void TearDown() override
    {
        clearCaches();
        dsg_state_release(&dsg_st);
    }
    static void clearCaches()
    {
        coil_techdata_cache_clear();
        coil_prepare_caches_clear();
        beam_techdata_attr1315_clear();
        dsg_tdcache_clear();
        nozzle_beam_cache_clear();
    }
    void product(const char* code, const char* params, int16_t coil_len)
    {
        strcpy(dsg_st.code, code);
        strcpy(dsg_st.params, params);
        dsg_st.beam_coil_len = coil_len;
    }
    int16_t calc(int16_t opcase, dsg_capacitytype* r, double t_device = 25.0)
    {
        memset(r, 0, sizeof *r);
        return beam_capacity_calc(opcase, &values, &layout, 24.0, t_device, 50.0, 6.0, 4.0, 2.7, r);
    }
    inline static qtdtest::Database* sample_ = nullptr;
    dsg_valuestype values;
    dsg_layouttype layout;
};

// A call block with one supply device and a room of 6 x 4 x 2.7 m at 24 degC
// and 50 % in cooling, 21 degC and 30 % in heating.
inline std::unique_ptr<ombr_methoddatatype> capacitySampleBlock()
{
    auto block = std::make_unique<ombr_methoddatatype>();
    memset(block.get(), 0, sizeof *block);
    block->layout.nsupply = 1;
    block->layout.iih = 2.4f;
    dsgtest::sampleRoom(block->room);
    block->room.rds = 1.0f;
    return block;
}
