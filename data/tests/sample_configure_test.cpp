// Every product of the sample catalogue is configured to a complete code as
// the configuration panel does it, and a catalogue with a product that
// cannot be is refused with the product named.
#include <gtest/gtest.h>

#include <string>

#include "database/duv_database.h"
#include "databuild.h"
#include "sample_configure.h"
#include "sample_data_fixture.h"
#include "tav_test_support.h"

namespace {

using namespace sampledata;

std::string narrow(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

// The report over a catalogue data file, opened in the catalogue library
// for the configurator's calls.
ConfigurationReport reportOf(const std::wstring& data)
{
    ConfigurationReport report;
    const std::vector<std::string> ids = catalogueProductIds(data);
    EXPECT_FALSE(ids.empty());
    EXPECT_GE(duv_open_database(narrow(dataPath(L"TAVQPC.DDQ")).c_str(), narrow(dataPath(data.c_str())).c_str()), 0);
    EXPECT_GE(duv_beginread(), 0);
    report = configureProducts(ids);
    duv_endread();
    duv_close();
    return report;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

TEST(SampleConfiguration, EveryCatalogueProductConfiguresToACompleteCode)
{
    const ConfigurationReport report = reportOf(L"TAVQPC.DUV");
    EXPECT_TRUE(report.refusals.empty()) << joined(report.refusals);
    EXPECT_GE(report.codes.size(), 30u);
    for (const ConfiguredCode& c : report.codes) {
        if (c.productId == "MIW") {
            EXPECT_EQ(c.base, "MIW/N-1000-500-400");
        }
        if (c.productId == "NUW") {
            EXPECT_EQ(c.base, "NUW-1200-300");
        }
    }
}

// Broken catalogues: the sample's tables with one product added that
// cannot be configured; the report names it and only it.
TEST(SampleConfiguration, AProductThatCannotBeConfiguredIsNamed)
{
    const struct {
        const char* table;
        const char* reason;
    } cases[] = {
        // a parameter without a definition record
        {"[C BAD]\n1512 = \"Bad\"\n1504 = \"1000\"\n1128 = 0\n2601 = {\"D\", \"-\", \"\"}, {\"QQ\", \"\", \"\"}\n"
         "2501 = \":100\"\n2502 = \":A\"\n",
         "the configurator refuses to set it up"},
        // a base parameter after an extended one
        {"[C BAD]\n1512 = \"Bad\"\n1504 = \"1000\"\n1128 = 0\n2601 = {\"FD\", \"\", \"\"}, {\"D\", \"-\", \"\"}\n"
         "2501 = \":N\"\n2502 = \":100\"\n",
         "the configurator refuses to set it up"},
        // an extended parameter whose every value is ruled out (named by
        // its index or its name, as the lists report it)
        {"[C BAD]\n1512 = \"Bad\"\n1504 = \"1000\"\n1128 = 0\n2601 = {\"D\", \"-\", \"\"}, {\"FD\", \"\", \"\"}\n"
         "2501 = \":100\"\n2502 = \"D>100:N\"\n",
         "FD"},
        // a number parameter whose values are separate items: only the
        // first is ever offered (a list is one value, "0,1")
        {"[C BAD]\n1512 = \"Bad\"\n1504 = \"1000\"\n1128 = 0\n2601 = {\"D\", \"-\", \"\"}\n"
         "2501 = \":100;:125\"\n",
         "the number parameter D lists values after one that always holds"},
    };
    tavtest::TempDir dir;
    const std::wstring bad = dir.file(L"bad.txt");
    const std::wstring out = dir.file(L"BAD.DUV");
    for (const auto& k : cases) {
        SCOPED_TRACE(k.table);
        ASSERT_TRUE(tavtest::writeFileBytes(bad, k.table));
        std::vector<std::wstring> tables = sampleTables(L"data/catalogue");
        tables.push_back(bad);
        std::string message;
        DeleteFileW(out.c_str());
        ASSERT_TRUE(qb_build_datafile(dataPath(L"TAVQPC.DDQ"), tables, out, message)) << message;
        const ConfigurationReport report = reportOf(out);
        ASSERT_EQ(report.refusals.size(), 1u) << joined(report.refusals);
        EXPECT_EQ(report.refusals[0].rfind("BAD: ", 0), 0u) << report.refusals[0];
        EXPECT_NE(report.refusals[0].find(k.reason), std::string::npos) << report.refusals[0];
    }
}

} // namespace
