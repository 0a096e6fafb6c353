// The fixture of the scripted-calculation tests: a script on the sample
// database writing into a temporary result file, with the helpers that build
// product records and split the file into lines and cells.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "db/qtd_database.h"
#include "env/qa_appenv.h"
#include "script/tavspe_state.h"
#include "tav_test_support.h"

inline std::string tavspeNarrow(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

// Separators are dropped and a trailing one adds no empty part, but a doubled one does. Splitting
// CRLF text at the newline leaves the carriage return, so "Qv\tdPt\t\r" gives three cells, the
// last holding only "\r".
inline std::vector<std::string> tavspeSplit(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

inline productrecordtype tavspeProduct(const char* name, const char* code, const char* description,
                                       std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    // Zeroed so that nparams counts up from 0 and unused pairs stay empty; texts too long for
    // their field are cut and still end in a zero.
    productrecordtype p{};
    std::snprintf(p.name, sizeof p.name, "%s", name);
    std::snprintf(p.code, sizeof p.code, "%s", code);
    std::snprintf(p.description, sizeof p.description, "%s", description);
    for (const auto& kv : pairs) {
        std::snprintf(p.params[p.nparams].key, sizeof p.params[0].key, "%s", kv.first);
        std::snprintf(p.params[p.nparams].value, sizeof p.params[0].value, "%s", kv.second);
        ++p.nparams;
    }
    return p;
}

class TavspeScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string data = tavspeNarrow(tavtest::binPath() + L"\\data");
        qa_init_paths("TavTest", data.c_str(), data.c_str(), data.c_str(), "");
        target_ = tavspeNarrow(dir_.file(L"result.txt"));
        ASSERT_EQ(tavspe_init(nullptr, target_.c_str()), 0);
    }
    // Runs after a failed assertion too, and usually after finish has already released the script,
    // so tavspe_release has to bear a second call.
    void TearDown() override
    {
        tavspe_release();
        qtd_close();
        qa_init_paths("", "", "", "", "");
    }
    void commands(std::initializer_list<const char*> lines)
    {
        // A failed assertion here leaves only this helper; the test body carries on.
        for (const char* l : lines)
            ASSERT_EQ(tavspe_command(l), 0) << l;
    }
    // The result file so far (closes the script).
    std::string finish()
    {
        // Released before reading so the file is complete; a further script in the same test needs
        // tavspe_init again.
        tavspe_release();
        return tavtest::readFileBytes(dir_.file(L"result.txt"));
    }
    int16_t calc(const productrecordtype& p)
    {
        // tavspe_calc takes a non-const record, so it works on a copy and the caller's stays as
        // built.
        productrecordtype copy = p;
        int16_t w = -5, h = -5;
        return tavspe_calc(nullptr, &copy, &w, &h);
    }

    tavtest::TempDir dir_;
    std::string target_;
};
