// A fixture quotation for the engineer view's command tests: the sample
// catalogue open, a document of the test's own, and a program folder whose
// design module is the recording stand-in (its calls logged to a file).
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "app_settings.h"
#include "engview_build.h"
#include "engview_commands.h"
#include "engview_rows.h"
#include "engview_view.h"
#include "mlib_host.h"
#include "ord_document.h"
#include "ord_row.h"
#include "psel_catalog.h"
#include "psel_test_support.h"
#include "tav_test_support.h"
#include "web_test_support.h"

// Gives each test a quotation of its own and a temporary program folder in which a recording
// library takes the place of the design module. Tests append products to doc_, build rows_ from it
// and hand both to the commands through target(), so a command changes the very objects the test
// inspects. Catalogue, program folder, loaded modules and environment variables are shared by the
// whole process; SetUp() therefore sets them and TearDown() puts them back. Calls of the recording
// library are read with calls() from the log file.
class EngviewQuoteFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        webtest::restoreSearch();
        ASSERT_EQ(psel_catalog_open(), 0);
        psel_catalog_set_language(1512);
        ord_init(&doc_);
        // Has to be read before the setting is overwritten below, as TearDown() restores the
        // folder from it.
        savedFolder_ = app_settings().programfolder;
        ASSERT_TRUE(CopyFileW((tavtest::binPath() + L"\\mlib_stub_dsg.dll").c_str(),
                              dir_.file(L"TavDsg.DLL").c_str(), FALSE));
        // Modules are freed before the folder changes, so that none loaded from the former folder
        // stays in use.
        mlib_free_all();
        app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, pseltest::narrow(dir_.path()).c_str());
        SetEnvironmentVariableW(L"TAV_STUB_LOG", log().c_str());
        engview_clear_rows();
    }
    void TearDown() override
    {
        // A null value deletes the variable. All four are removed, whichever a test has set, so
        // none carries over to the next test.
        for (const wchar_t* name : {L"TAV_STUB_LOG", L"TAV_STUB_RESULT", L"TAV_STUB_CALC_MARK", L"TAV_STUB_CALC_MESSAGE"})
            SetEnvironmentVariableW(name, nullptr);
        engview_clear_rows();
        // Comes before dir_ is destroyed, since Windows does not delete a DLL file that is still
        // loaded.
        mlib_free_all();
        app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, savedFolder_.c_str());
        ord_release(&doc_);
        psel_catalog_close();
    }
    int32_t append(const char* code, int32_t parent = 0)
    {
        ord_rowtype row;
        ord_row_init(&row);
        std::strcpy(row.code[0], code);
        row.kind = ORD_ROW_PRODUCT;
        row.quantity = 1;
        row.id = ord_new_row_id(&doc_);
        // Sets the link from child to main row alone; the list in the main row is written by
        // setSubs(), and a complete pair needs both.
        row.parent = parent;
        const int32_t id = row.id;
        // A failed append is recorded without leaving the function, so the row is still released.
        EXPECT_EQ(ord_cur_append_row(&doc_, &row), 0);
        ord_row_release(&row);
        return id;
    }
    // Lists the sub-products in their main row.
    void setSubs(int32_t main, std::vector<int32_t> subs)
    {
        ord_rowtype row;
        ord_row_init(&row);
        ASSERT_EQ(ord_get_row(&doc_, main, &row), 0);
        row.nsub = 0;
        for (int32_t s : subs)
            row.sub[row.nsub++] = s;
        ASSERT_EQ(ord_update_row(&doc_, &row), 0);
        ord_row_release(&row);
    }
    // The rows of the beams view, each beam made a case beam with its
    // "Boost" and "Min" sub rows.
    void buildCaseBeams()
    {
        ASSERT_GT(engview_build_rows(rows_, ENGVIEW_BEAMS, &doc_), 0);
        // Goes from the last row to the first, because added sub rows shift everything behind
        // them. Two beams end up at records 0 and 3, each followed by its two sub rows.
        for (size_t i = rows_.size(); i-- > 0;)
            if (rows_[i].subkind == 0) {
                // The sub rows are made for this method number, so it is set before the call.
                rows_[i].block.method = 118;
                engview_add_sub_rows(rows_, i);
            }
    }
    engview_targettype target() { return {nullptr, &rows_, ENGVIEW_BEAMS, &columns_, &doc_}; }
    // An index equal to the number of rows is valid too and means the empty last record of the
    // list.
    static engview_selectiontype selection(std::vector<size_t> records, int32_t current = -1)
    {
        engview_selectiontype s;
        s.records = std::move(records);
        s.current = current;
        return s;
    }
    std::wstring log() const { return dir_.file(L"calls.log"); }
    std::string calls() const { return tavtest::readFileBytes(log()); }
    void clearCalls() const { DeleteFileW(log().c_str()); }

    tavtest::TempDir dir_;
    ord_documenttype doc_;
    std::string savedFolder_;
    std::vector<engview_rowtype> rows_;
    // Runs when the fixture object is constructed, which is before SetUp() opens the catalogue.
    engview_columnsettype columns_ = [] {
        engview_columnsettype set;
        engview_build_columns(&set, ENGVIEW_BEAMS);
        return set;
    }();
};
