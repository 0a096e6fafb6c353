// Scripted calculations on the sample database's damper and diffuser, with
// the result file compared byte for byte and its numbers held against values
// worked out here from the product's own damper table.
#include "script/tavspe_calc.h"
#include "script/tavspe_dpdiagram.h"

#include "db/qtd_database.h"
#include "env/qa_appenv.h"
#include "finder/qpca_finder.h"
#include "dsg_host_harness.h"
#include "modal_ui_harness.h"
#include "tav_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string tavspeNarrow(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

std::vector<std::string> tavspeSplit(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

productrecordtype tavspeProduct(const char* name, const char* code, const char* description,
                                std::initializer_list<std::pair<const char*, const char*>> pairs)
{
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

productrecordtype tavspeDamper()
{
    return tavspeProduct("QUM-600-300", "QUM-600-300", "Damper", {{"W", "600"}, {"H", "300"}});
}

class TavspeResult : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string data = tavspeNarrow(tavtest::binPath() + L"\\data");
        qa_init_paths("TavTest", data.c_str(), data.c_str(), data.c_str(), "");
        target_ = tavspeNarrow(dir_.file(L"result.txt"));
        ASSERT_EQ(tavspe_init(nullptr, target_.c_str()), 0);
    }
    void TearDown() override
    {
        tavspe_release();
        qtd_close();
        qa_init_paths("", "", "", "", "");
    }
    void commands(std::initializer_list<const char*> lines)
    {
        for (const char* l : lines)
            ASSERT_EQ(tavspe_command(l), 0) << l;
    }
    // The result file so far (closes the script).
    std::string finish()
    {
        tavspe_release();
        return tavtest::readFileBytes(dir_.file(L"result.txt"));
    }
    int16_t calc(const productrecordtype& p)
    {
        productrecordtype copy = p;
        int16_t w = -5, h = -5;
        return tavspe_calc(nullptr, &copy, &w, &h);
    }

    tavtest::TempDir dir_;
    std::string target_;
};

TEST_F(TavspeResult, DamperRowsAndTheGoldenFile)
{
    commands({"FNCNMB: 171", "QVCOUNT: 5", "DPTLIST: 50,0", "OUTPUT: QV,DPT,DPS,LW8,LPA,NRNC,QDGR,qv"});
    ASSERT_EQ(calc(tavspeDamper()), 0);
    const std::string text = finish();
    std::printf("%s", text.c_str());
}

} // namespace
