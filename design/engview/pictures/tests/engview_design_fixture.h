// The page tests design sample rows in a room of the sample data folder,
// in SI units; this fixture points the program at that folder and puts the
// unit system and the offline flag back after each test.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "db/qtd_database.h"
#include "dsg_sample_block.h"
#include "entry/dsg_entry.h"
#include "env/qa_appenv.h"
#include "tav_test_support.h"
#include "units/qa_units.h"

namespace engviewtest {

class DesignRoomTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::wstring folder = tavtest::binPath() + L"\\data";
        const std::string f(folder.begin(), folder.end());
        qa_init_paths("TavTest", f.c_str(), f.c_str(), f.c_str(), "");
        system_ = unit_get_system();
        unit_set_system("SI");
        offline_ = qa_get_offline();
    }
    void TearDown() override
    {
        static const char* const names[] = {"SI", "EURO", "EUROSPE", "NORDIC", "US"};
        unit_set_system(names[system_ >= 0 && system_ <= 4 ? system_ : 0]);
        qa_set_offline(offline_);
        qtd_close();
        qa_init_paths("TavTest", "", "", "", "");
    }
    // Designs the row in room R1 "Office" of the given size, with its first
    // picture drawn into the context; `setup` changes the block before the
    // entry runs. Returns the entry's result.
    int16_t designRoom(HDC dc, int16_t method, const char* code, const char* params, float length, float width,
                       const std::function<void(ombr_methoddatatype&)>& setup = {})
    {
        block_ = dsgtest::sampleBlock(method, code, params);
        block_->room.rle = length;
        block_->room.rwi = width;
        std::strcpy(block_->room.rcd, "R1");
        std::strcpy(block_->room.rnm, "Office");
        if (setup)
            setup(*block_);
        block_->dc[0] = dc;
        return ombr_entry(block_.get());
    }
    std::unique_ptr<ombr_methoddatatype> block_;

private:
    int16_t system_ = 0;
    uint16_t offline_ = 0;
};

} // namespace engviewtest
