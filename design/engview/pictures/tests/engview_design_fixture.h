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
#include <vector>

#include "capacity/dsg_design_values.h"
#include "db/qtd_database.h"
#include "dsg_sample_block.h"
#include "engview_emf_texts.h"
#include "entry/dsg_entry.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "env/qa_appenv.h"
#include "language/qlg_database.h"
#include "language/qlg_texts.h"
#include "prepare/dsg_prepare.h"
#include "tav_test_support.h"
#include "units/qa_units.h"
#include "varbuf/qa_params.h"

namespace engviewtest {

// The sample language database in English for the life of the object: a
// page drawn meanwhile shows the language texts a user reads, where
// without it the defaults stand, some of them "#" stand-ins.
class SampleLanguage {
public:
    SampleLanguage()
    {
        const std::wstring bin = tavtest::binPath();
        const std::string data = std::string(bin.begin(), bin.end()) + "\\data\\";
        opened_ = qlg_init((data + "TAVQLG.DDQ").c_str(), (data + "TAVQLG.QLG").c_str()) == 0;
        qlg_set_language("ENGLISH_BR");
    }
    ~SampleLanguage()
    {
        if (opened_)
            qlg_release();
    }
    SampleLanguage(const SampleLanguage&) = delete;
    SampleLanguage& operator=(const SampleLanguage&) = delete;
    bool opened() const { return opened_; }

private:
    bool opened_ = false;
};

// The texts of a page that still hold a "#" stand-in of a language text.
inline std::vector<std::wstring> standInTexts(const std::vector<EmfText>& texts)
{
    std::vector<std::wstring> out;
    for (const EmfText& t : texts)
        if (t.text.find(L'#') != std::wstring::npos)
            out.push_back(t.text);
    return out;
}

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
    // Makes the design state and the values of block_ as the method entry
    // makes them before its pictures, in a state the caller releases; on
    // failure, the step that failed.
    ::testing::AssertionResult prepareAsTheEntry(dsg_valuestype& values)
    {
        if (dsg_tavqtd_open() < 0)
            return ::testing::AssertionFailure() << "technical database not opened";
        dsg_state_init(&dsg_st);
        dsg_st.dbh = qtd_gethandle();
        qa_varbuf_write_params(block_.get(), dsg_st.params, DSG_PARAMS_SIZE);
        char cls[DSG_CLASS_SIZE] = "";
        if (dsg_method_decode(nullptr, block_->method, block_->layout.imp, block_->productcode, cls, &dsg_st.opcase,
                              &dsg_st.kind, &dsg_st.category, &dsg_st.flowmode, &dsg_st.dispvariant) != 0)
            return ::testing::AssertionFailure() << "method " << block_->method << " not decoded";
        std::memcpy(dsg_st.tdclass, cls, DSG_CLASS_SIZE);
        if (dsg_design_prepare(block_.get(), cls, 1) != 0)
            return ::testing::AssertionFailure() << "design not prepared";
        if (dsg_design_values_build(&values, block_.get(), dsg_st.opcase) != 0)
            return ::testing::AssertionFailure() << "design values not built";
        return ::testing::AssertionSuccess();
    }
    std::unique_ptr<ombr_methoddatatype> block_;

private:
    int16_t system_ = 0;
    uint16_t offline_ = 0;
};

} // namespace engviewtest
