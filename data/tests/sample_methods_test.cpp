// Every design method of every sample product runs on the product's
// complete code as the program runs it from the product view's method page:
// the configuration panel's code, the call block the program fills from it
// and the method library's entry "_ombr_entry@4" called by the method host,
// with no box or dialog and no error result.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <iterator>
#include <vector>

#include "mlib_host.h"
#include "mlib_methods.h"
#include "modal_ui_harness.h"
#include "ombr_methoddata.h"
#include "config/qpcexe_setup.h"
#include "methodpage.h"
#include "room/qa_default_room.h"
#include "psel_panel.h"
#include "psel_product.h"
#include "sample_configure.h"
#include "sample_program.h"
#include "selection/qpcexe_fill.h"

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

// What one method run gave: its result and the boxes it showed.
struct MethodRun {
    int result = 0;
    std::vector<tavtest::ModalSeen> boxes;
};

MethodRun runMethod(const mlib_methodtype& method, ombr_methoddatatype* block)
{
    sampledata::MethodPictures pictures(1000);
    for (int i = 0; i < 3; ++i)
        block->dc[i] = pictures.dc(i);
    tavtest::ModalUiHarness harness({IDCANCEL});
    MethodRun run;
    run.result = mlib_call(&method, block);
    for (int i = 0; i < 3; ++i)
        block->dc[i] = nullptr;
    run.boxes = harness.seen();
    return run;
}

std::string ansiText(const std::wstring& text)
{
    char out[1024] = "";
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, out, sizeof out, nullptr, nullptr);
    return out;
}

// The failure of a run, or empty when it ran: an error result, or a box.
std::string failureOf(const MethodRun& run)
{
    std::string failure;
    if (run.result < 0)
        failure = "result " + std::to_string(run.result);
    for (const tavtest::ModalSeen& box : run.boxes)
        failure += (failure.empty() ? "" : ", ") + std::string("a box \"") + ansiText(box.caption) + "\"";
    return failure;
}

// What the user reads of a run: the method page's text for an error result,
// else the texts of the boxes it showed.
std::string messageOf(const MethodRun& run)
{
    if (run.result < 0) {
        wchar_t text[400] = L"";
        methodpage_error_text(run.result, text, 400);
        return ansiText(text);
    }
    std::string message;
    for (const tavtest::ModalSeen& box : run.boxes)
        message += ansiText(box.text);
    return message;
}

std::string narrowTitle(const wchar_t* title)
{
    char text[MLIB_TITLE_SIZE * 2] = "";
    WideCharToMultiByte(CP_ACP, 0, title, -1, text, sizeof text, nullptr, nullptr);
    return text;
}

// An airflow device (dampers, units, modules, hoods): a new design takes
// the device's smallest airflow, and the user gives another one.
bool airflowDevice(const mlib_methodtype& method)
{
    const int remainder = method.number % 100;
    return std::strcmp(method.library, "TAVDSG") == 0 && method.number < 500 && remainder >= 71 &&
           remainder <= 76;
}

// An airflow and supply air temperatures as a user gives them: inside the
// airflow range of every sample airflow device.
void giveAirflow(ombr_methoddatatype* block)
{
    block->displacement.dqs = block->displacement.dqw = 120.0f;
    block->displacement.dts = 18.0f;
    block->displacement.dtw = 25.0f;
}

const char kNotAvailable[] = "Selected information is not available for\r\nthis product configuration";

// The runs the program refuses on the first values of a code, with what
// the user reads.
struct Refusal {
    const char* run;
    int result;
    const char* message;
};
const Refusal kRefusals[] = {
    // A cooling-only coil (TC=C) has no heating design.
    {"JEN JEN/A-100-1200 FD=N,TC=C,AQ=N: method 211 \"Design heating\" of TAVDSG", -3, kNotAvailable},
    {"JOK JOK-1200 TC=C: method 289 \"Design heating\" of TAVDSG", -3, kNotAvailable},
    {"QOK QOK/A-125-1200 TC=C: method 211 \"Design heating\" of TAVDSG", -3, kNotAvailable},
    {"QON QON/A-125-1800 TC=C: method 211 \"Design heating\" of TAVDSG", -3, kNotAvailable},
    // A beam with a fixed air quantity (AQ=N, or no AQ) has no opening.
    {"JEN JEN/A-100-1200 FD=N,TC=C,AQ=N: method 300 \"Opening diagram\" of TAVDGR", 0, "VOJ data not found!"},
    {"QOK QOK/A-125-1200 TC=C: method 300 \"Opening diagram\" of TAVDGR", 0, "VOJ data not found!"},
    // The normal and boost pictures are those of a designed beam row: a
    // product new to a design has none.
    {"QIK QIK/A-1800 P=A,D=600,LD=L2N,BO=N: method 310 \"Normal and boost\" of TAVDGR", -1, kNotAvailable},
    // QAL's record marks its measured pressure as its own (3505) and holds
    // k-tables per installation only: without a single k-factor the plain
    // diagram has no measured pressure to show, and only the measured-
    // pressure diagrams take the k-tables.
    {"QAL QAL-100 : method 20 \"Pressure drop and air borne sound\" of TAVDGR", -1, kNotAvailable},
    // A 100 mm iris damper takes 12 to 62 l/s: the 120 l/s given to every
    // airflow device is beyond its range, and the design says so.
    {"QAL QAL-100 : method 171 \"Design damper\" of TAVDSG", -19999, "Airflow out of operation range"},
};

TEST_F(SampleMethods, EveryDesignMethodOfEveryProductRunsOnItsCode)
{
    ASSERT_GE(ids_.size(), 30u);
    std::vector<std::string> failures;
    std::vector<std::string> refused;
    int runs = 0, airflowDevices = 0;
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
            const std::string name = id + " " + config.basecode + " " + config.ext1 + ": method " +
                                     std::to_string(method.number) + " \"" + narrowTitle(method.title) + "\" of " +
                                     method.library;
            MethodRun run = runMethod(method, block.get());
            if (airflowDevice(method)) {
                // A new design runs on the device's own smallest airflow,
                // and then on the one given.
                ++airflowDevices;
                if (!failureOf(run).empty())
                    failures.push_back(name + " on its default airflow: " + failureOf(run) + " " + messageOf(run));
                giveAirflow(block.get());
                run = runMethod(method, block.get());
            }
            ++runs;
            const std::string failure = failureOf(run);
            if (failure.empty())
                continue;
            const auto refusal = std::find_if(std::begin(kRefusals), std::end(kRefusals),
                                              [&](const Refusal& r) { return name == r.run; });
            if (refusal == std::end(kRefusals)) {
                failures.push_back(name + ": " + failure);
                continue;
            }
            refused.push_back(name);
            EXPECT_EQ(run.result, refusal->result) << name;
            EXPECT_EQ(messageOf(run), refusal->message) << name;
        }
    }
    std::string all;
    for (const std::string& f : failures)
        all += f + "\n";
    EXPECT_TRUE(failures.empty()) << all;
    EXPECT_EQ(refused.size(), std::size(kRefusals));
    EXPECT_GE(airflowDevices, 7);
    EXPECT_GE(runs, 37);
}

// The beams that reach each path of the beam design dialogs, configured as
// a user configures them (the code's values and extension items chosen):
// each offers the design method of its path, which runs on its code with
// no box and no error. JEN's adjustable air quantity has its opening, so
// its opening diagram, refused for AQ=N above, draws.
TEST_F(SampleMethods, EveryBeamPathOffersItsDesignMethodOnItsCode)
{
    const struct {
        const char* id;
        const char* base;
        const char* ext1;
        int method;
        const char* path;
    } cases[] = {
        {"JEN", "JEN/A-125-2400", "FD=N,TC=C,AQ=Y", 111, "adjustable air quantity"},
        {"JEN", "JEN/A-125-2400", "FD=N,TC=C,AQ=Y", 300, "opening of the air quantity"},
        {"QON", "QON/A-125-2400", "TC=C", 111, "front plate"},
        {"QON", "QON/B-125-2400", "TC=E", 211, "electric heating"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + ": " + c.base + " " + c.ext1);
        ASSERT_EQ(psel_config_load(c.id), 0);
        qpcexetype& config = psel_config_state().config;
        qpcexe_preselected(&config, c.base, c.ext1, "", "", "");
        qpcexe_fill_dlg(nullptr, -1, 0, 0, &config, 0);
        ASSERT_TRUE(psel_config_complete(&config));
        EXPECT_STREQ(config.basecode, c.base);
        EXPECT_STREQ(config.ext1, c.ext1);
        mlib_methodlisttype methods{};
        psel_read_product_methods(config.basecode, &methods);
        const mlib_methodtype* method = nullptr;
        for (int m = 0; m < methods.count; ++m)
            if (methods.entries[m].number == c.method)
                method = &methods.entries[m];
        ASSERT_NE(method, nullptr) << "method " << c.method << " offered";
        auto block = std::make_unique<ombr_methoddatatype>();
        std::memset(static_cast<void*>(block.get()), 0, sizeof *block);
        qa_get_default_room(&block->room);
        ASSERT_EQ(mlib_method_data_from_config(block.get(), &config, nullptr), 0);
        const MethodRun run = runMethod(*method, block.get());
        EXPECT_EQ(failureOf(run), "") << messageOf(run);
    }
}

} // namespace
