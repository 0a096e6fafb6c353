// The method entry with the design dialogs as the host runs them: the
// catalogue open (a panel with air reads its exhaust twin and family from
// it) and a dialog script answering the dialog the entry opens.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "database/duv_database.h"
#include "designdata/qa_designdata.h"
#include "dialogs/dsgdlg_fields.h"
#include "dialogs/tests/dsgdlg_driver.h"
#include "entry/dsg_entry.h"
#include "prepare/dsg_prepare.h"
#include "prepare/tests/dsg_prepare_fixture.h"
#include "room/qa_default_room.h"

namespace dsgpreptest {

// A dialog's text in a failure message.
inline std::string narrowText(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

// The order row's design-data text holds this many characters.
constexpr int32_t kRowTextSize = 16001;

class DesignDialogTest : public DesignEntryTest {
protected:
    void SetUp() override
    {
        DesignEntryTest::SetUp();
        const std::wstring folder = tavtest::binPath() + L"\\data\\";
        const std::string data(folder.begin(), folder.end());
        ASSERT_GE(duv_open_database((data + "TAVQPC.DDQ").c_str(), (data + "TAVQPC.DUV").c_str()), 0);
    }
    void TearDown() override
    {
        dsg_set_interactive(0);
        duv_close();
        DesignEntryTest::TearDown();
    }
    // A sample product's block in the built-in room after its method page.
    std::unique_ptr<ombr_methoddatatype> pageBlock(int16_t method, const char* code, const char* params)
    {
        auto block = newBlock(method, code, params);
        qa_builtin_room(&block->room);
        block->room.status = 1;
        EXPECT_EQ(ombr_entry(block.get()), 0) << "the method page";
        return block;
    }
    // The block as the host keeps it: written into the design-data text as
    // "Add to project..." writes it into the order row, and read into a new
    // block of the product as the product view and the engineer view read
    // the row.
    std::unique_ptr<ombr_methoddatatype> rowBlock(int16_t method, const char* code, const char* params,
                                                  const ombr_methoddatatype& from)
    {
        std::vector<char> text(kRowTextSize);
        EXPECT_EQ(qa_varbuf_write_designdata(&from, text.data(), kRowTextSize), 0);
        auto block = newBlock(method, code, params);
        EXPECT_EQ(qa_varbuf_read_designdata(block.get(), text.data()), 1) << text.data();
        return block;
    }
    // "Update results": the status says "*OK*" or warns.
    static void updateResults(const dsgdlgtest::DialogDriver& d)
    {
        d.click(203);
        const std::wstring status = d.status();
        EXPECT_TRUE(status.rfind(L"*OK*", 0) == 0 || status.rfind(L"Warnings", 0) == 0)
            << narrowText(status) << "; airflow " << narrowText(d.text(DSGDLG_AIRFLOW_ID));
    }
    // OK: the dialog closes; one that refuses is cancelled.
    static void accept(const dsgdlgtest::DialogDriver& d)
    {
        d.ok();
        if (d.open()) {
            ADD_FAILURE() << "OK refused: " << narrowText(d.status());
            d.cancel();
        }
    }
    // The dialog on the block, its script run once; the entry's answer.
    static int16_t withDialog(ombr_methoddatatype* block, dsgdlgtest::DialogDriver::Script script)
    {
        dsgdlgtest::DialogDriver driver;
        driver.then(std::move(script));
        block->interactive = 1;
        const int16_t answer = ombr_entry(block);
        block->interactive = 0;
        EXPECT_EQ(driver.scriptsRun(), 1) << "the design dialog opens";
        return answer;
    }
    // The method page's design, then its dialog with the script; the
    // design accepted.
    std::unique_ptr<ombr_methoddatatype> designedBlock(int16_t method, const char* code, const char* params,
                                                       dsgdlgtest::DialogDriver::Script script)
    {
        auto block = pageBlock(method, code, params);
        const int16_t accepted = withDialog(block.get(), std::move(script));
        EXPECT_TRUE(accepted == 0 || accepted == 1) << accepted;
        return block;
    }
};

} // namespace dsgpreptest
