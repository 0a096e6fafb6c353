// Every design method of every sample product runs on the product's
// complete code as the program runs it from the product view's method page:
// the configuration panel's code, the call block the program fills from it
// and the method library's entry "_ombr_entry@4" called by the method host,
// with no box or dialog and no error result.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <iterator>
#include <vector>

#include "mlib_host.h"
#include "mlib_methods.h"
#include "modal_ui_harness.h"
#include "ombr_methoddata.h"
#include "room/qa_default_room.h"
#include "psel_panel.h"
#include "psel_product.h"
#include "sample_configure.h"
#include "sample_program.h"

namespace {

class SampleMethods : public ::testing::Test {
protected:
    void SetUp() override
    {
        ids_ = sampledata::catalogueProductIds(L"TAVQPC.DUV");
        program_ = std::make_unique<sampledata::ProgramSession>();
        ASSERT_TRUE(program_->ok());
    }
    void TearDown() override { program_.reset(); }
    std::vector<std::string> ids_;
    std::unique_ptr<sampledata::ProgramSession> program_;
};

// The failure of one method run, or empty when it ran: an error result, or
// a box it showed.
std::string runMethod(const mlib_methodtype& method, ombr_methoddatatype* block)
{
    sampledata::MethodPictures pictures(1000);
    for (int i = 0; i < 3; ++i)
        block->dc[i] = pictures.dc(i);
    tavtest::ModalUiHarness harness({IDCANCEL});
    const int result = mlib_call(&method, block);
    for (int i = 0; i < 3; ++i)
        block->dc[i] = nullptr;
    std::string failure;
    if (result < 0)
        failure = "result " + std::to_string(result);
    for (const tavtest::ModalSeen& box : harness.seen())
        failure += (failure.empty() ? "" : ", ") + std::string("a box \"") +
                   std::string(box.caption.begin(), box.caption.end()) + "\"";
    return failure;
}

std::string narrowTitle(const wchar_t* title)
{
    char text[MLIB_TITLE_SIZE * 2] = "";
    WideCharToMultiByte(CP_ACP, 0, title, -1, text, sizeof text, nullptr, nullptr);
    return text;
}

// The runs that do not succeed on the first code values yet, each with
// what it gives and why. A run that comes to succeed must leave the list.
const char* const kKnownGaps[] = {
    // Heating designs of a product whose first coil value is "C", a
    // cooling-only coil: the design refuses heating on it (-3).
    "JEN JEN/A-100-1200 FD=N,TC=C,AQ=N: method 211 \"Design heating\" of TAVDSG: result -3",
    // The opening diagram asks for its pressure, and the sample holds no
    // VOJ data for the beams' perforated ceiling ("VOJ data not found!").
    "JEN JEN/A-100-1200 FD=N,TC=C,AQ=N: method 300 \"Opening diagram\" of TAVDGR: a box \"TAV\"",
    // The default room's airflow lies outside the module's range.
    "JIQ JIQ/I-300-300 : method 174 \"Design exhaust module\" of TAVDSG: result -19999",
    "JIQ JIQ/I-300-300 : method 374 \"Design supply module\" of TAVDSG: result -19999",
    // Cooling-only coil (TC=C), as JEN's.
    "JOK JOK-1200 TC=C: method 289 \"Design heating\" of TAVDSG: result -3",
    // A plug-in diagram whose data the sample lacks.
    "MIK MIK-200 : method 20 \"Pressure drop and sound\" of TAVDGR: result -1",
    // The default room's airflow lies outside the hood's range, and the
    // hood's model has no jet arrow point ("Arrow point not found").
    "MIW MIW/N-1000-500-400 HF=500,NB=0,S=1,ED=N: method 373 \"Design hood\" of TAVDSG: result -19999, a box \"TAV\"",
    // The first panel type, TY=ST, has no supply device (-19994).
    "MUQ MUQ/S-600-1200 TY=ST: method 119 \"Design cooling\" of TAVDSG: result -19994",
    "MUQ MUQ/S-600-1200 TY=ST: method 219 \"Design heating\" of TAVDSG: result -19994",
    // Plug-in diagrams and tables whose data the sample lacks.
    "NAQ NAQ-160-300 : method 40 \"Pressure drop and sound\" of TAVDGR: result -1",
    "NAQ NAQ-160-300 : method 41 \"Attenuation table\" of TAVDLW: result -1",
    "NIQ NIQ-160 FR=A: method 10 \"Exhaust\" of TAVDGR: result -1",
    // The water flow of the default room lies outside the coil's range.
    "NUW NUW-1200-300 H=300,SK=0,TC=C: method 112 \"Design cooling\" of TAVDSG: result -19997",
    // The default room's airflow lies outside the dampers' ranges; QAL's
    // plug-in diagram lacks its data, as NAQ's.
    "QAL QAL-100 : method 171 \"Design damper\" of TAVDSG: result -19999",
    "QAL QAL-100 : method 20 \"Pressure drop and air borne sound\" of TAVDGR: result -1",
    "QEJ QEJ-160 : method 172 \"Design damper\" of TAVDSG: result -19999",
    // A plug-in picture whose data the sample lacks.
    "QIK QIK/A-1800 P=A,D=600,LD=L2N,BO=N: method 310 \"Normal and boost\" of TAVDGR: result -1",
    // The default room's airflow lies outside the unit's range.
    "QIW QIW-1000-300 GS=Y: method 173 \"Design supply unit\" of TAVDSG: result -19999",
    // Cooling-only coil, and the opening diagram's missing VOJ data, as JEN's.
    "QOK QOK/A-125-1200 TC=C: method 211 \"Design heating\" of TAVDSG: result -3",
    "QOK QOK/A-125-1200 TC=C: method 300 \"Opening diagram\" of TAVDGR: a box \"TAV\"",
    // The default room's airflow lies outside the damper's range.
    "QUM QUM-200-100 SL=NA: method 171 \"Design damper\" of TAVDSG: result -19999",
};

TEST_F(SampleMethods, EveryDesignMethodOfEveryProductRunsOnItsCode)
{
    ASSERT_GE(ids_.size(), 30u);
    std::vector<std::string> failures;
    int runs = 0;
    for (const std::string& id : ids_) {
        if (psel_config_load(id.c_str()) != 0 || !psel_config_complete(&psel_config_state().config)) {
            failures.push_back(id + ": no complete code");
            continue;
        }
        const qpcexetype& config = psel_config_state().config;
        mlib_methodlisttype methods{};
        psel_read_product_methods(config.basecode, &methods);
        for (int m = 0; m < methods.count; ++m) {
            const mlib_methodtype& method = methods.entries[m];
            // Group editing and the quick selections run in place as the
            // user's own dialogs, not as designs of the code.
            if (method.inplace)
                continue;
            auto block = std::make_unique<ombr_methoddatatype>();
            std::memset(static_cast<void*>(block.get()), 0, sizeof *block);
            // A product new to a design is designed in the default room,
            // as a row without design data is.
            qa_get_default_room(&block->room);
            if (mlib_method_data_from_config(block.get(), &config, nullptr) != 0) {
                failures.push_back(id + ": no call block for " + config.basecode);
                break;
            }
            const std::string failure = runMethod(method, block.get());
            if (!failure.empty())
                failures.push_back(id + " " + config.basecode + " " + config.ext1 + ": method " +
                                   std::to_string(method.number) + " \"" + narrowTitle(method.title) + "\" of " +
                                   method.library + ": " + failure);
            ++runs;
        }
    }
    std::string all;
    for (const std::string& f : failures)
        all += f + "\n";
    EXPECT_EQ(failures, std::vector<std::string>(std::begin(kKnownGaps), std::end(kKnownGaps))) << all;
    EXPECT_GE(runs, 37);
}

} // namespace
