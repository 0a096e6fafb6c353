// The flow ranges the sample's product pages state, held against what the
// technical data give the program for the same product: a page once gave
// the hood MIW 50 - 150 l/s (the data of one filter module) where its
// design gave 100 - 300 dm³/s, and the coil device JOK 10 - 60 l/s where
// its nozzle settings give 49 - 128 dm³/s at the largest one.
#include <gtest/gtest.h>

#include <math.h>
#include <stdlib.h>
#include <windows.h>

#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "finder/qpca_finder.h"
#include "records/qpca_flowdata.h"
#include "sample_data_fixture.h"
#include "tav_test_support.h"

namespace {

using namespace sampledata;

// One row of a page's flow table: product, connection, airflow, pressure.
using Row = std::vector<std::string>;

// The rows of four cells of a page, in page order (the code parameter
// table has two cells a row).
std::vector<Row> flowRows(const std::string& html)
{
    std::vector<Row> rows;
    size_t at = 0;
    while ((at = html.find("<tr>", at)) != std::string::npos) {
        const size_t end = html.find("</tr>", at);
        Row row;
        for (size_t cell = html.find("<td>", at); cell < end; cell = html.find("<td>", cell + 1)) {
            const size_t close = html.find("</td>", cell);
            row.push_back(html.substr(cell + 4, close - cell - 4));
        }
        if (row.size() == 4)
            rows.push_back(row);
        at = end;
    }
    return rows;
}

// The two numbers of a cell "a - b unit ...".
bool rangeOf(const std::string& cell, double* low, double* high)
{
    char* rest = nullptr;
    *low = strtod(cell.c_str(), &rest);
    if (rest == cell.c_str() || std::string(rest).compare(0, 3, " - ") != 0)
        return false;
    const char* second = rest + 3;
    *high = strtod(second, &rest);
    return rest != second;
}

// How the program comes to a row's range from the technical data.
enum Rule {
    Stored,     // the flow data of a code of the record, as the finder builds them
    PerModule,  // a hood's flow data divided by its filter modules
    Nozzle,     // the nozzle factor (3686) over the settings of the damper table
    FaceVelocity, // per square metre of free opening, as stored (1650)
};

struct Case {
    const char* product;
    Rule rule;
    const char* cls;
    const char* code;
    const char* partext;
    int16_t direction;
    int modules;
};

// Every flow row of every page, in page order.
const Case kCases[] = {
    {"DIX", Stored, "MEZ", "DIX-*", "", 0, 0},
    {"JIQ", Stored, "NEK", "JIQ/*", "", 0, 0},
    {"JIQ", Stored, "MUZ", "JIQ/*", "", 0, 0},
    {"JOK", Nozzle, "MEZ", "JOK-*", "", 0, 0},
    {"KAW", Stored, "QEW", "KAW-*", "", 0, 0},
    {"KAZ", Stored, "WOM", "KAZ-100", "", 0, 0},
    {"KAZ", Stored, "WOM", "KAZ-125", "", 0, 0},
    {"KAZ", Stored, "WOM", "KAZ-160", "", 0, 0},
    {"KAZ", Stored, "WOM", "KAZ-200", "", 0, 0},
    {"MIJ", Stored, "MEZ", "MIJ/*-100-*", "", 0, 0},
    {"MIJ", Stored, "MEZ", "MIJ/*-125-*", "", 0, 0},
    {"MIJ", Stored, "QUN", "MIJ/*-100-*", "", 0, 0},
    {"MIJ", Stored, "QUN", "MIJ/*-125-*", "", 0, 0},
    {"MIK", Stored, "MEZ", "MIK-*", "", 0, 0},
    // A 1000 mm hood has two 500 mm filter modules, a 2000 mm one four.
    {"MIW", PerModule, "JIZ", "MIW/N-1000-500-400", "WE=N|L=1000|W=500|H=400|HF=500|NB=0|S=1|ED=N", 0, 2},
    {"MIZ", Stored, "MEZ", "MIZ-*", "", 0, 0},
    {"MOZ", Stored, "MEZ", "MOZ/*-160", "", 0, 0},
    {"MOZ", Stored, "MEZ", "MOZ/*-200", "", 0, 0},
    {"MOZ", Stored, "MEZ", "MOZ/*-250", "", 0, 0},
    {"MUQ", Stored, "NEJ", "MUQ/S-*", "", 0, 0},
    {"MUQ", Stored, "NEJ", "MUQ/E-*", "", 0, 0},
    {"NAQ", Stored, "WUJ", "NAQ-160-300", "", 0, 0},
    {"NAQ", Stored, "WUJ", "NAQ-160-600", "", 0, 0},
    {"NAQ", Stored, "WUJ", "NAQ-160-1200", "", 0, 0},
    {"NIQ", Stored, "MEZ", "NIQ-160", "FR=A", 0, 0},
    {"NIQ", Stored, "MEZ", "NIQ-160", "FR=A", 2, 0},
    {"NIQ", Stored, "QUN", "NIQ-160", "FR=A", 2, 0},
    {"NUK", Stored, "WOM", "NUK-100-*", "", 0, 0},
    {"NUK", Stored, "WOM", "NUK-125-*", "", 0, 0},
    {"QAF", Stored, "QEW", "QAF-*", "", 0, 0},
    {"QAL", Stored, "QEW", "QAL-*", "", 0, 0},
    {"QAL", Stored, "QEW", "QAL-100", "", 0, 0},
    {"QAL", Stored, "QEW", "QAL-125", "", 0, 0},
    {"QAL", Stored, "QEW", "QAL-200", "", 0, 0},
    {"QAR", Stored, "QEW", "QAR-*", "", 0, 0},
    {"QAS", Stored, "QEW", "QAS-*", "", 0, 0},
    {"QEJ", Stored, "QEJ", "QEJ-160", "", 0, 0},
    {"QEJ", Stored, "QEW", "QEJ-*", "", 0, 0},
    // Stored for 1000 and 2000 mm; the lengths between and beyond are built
    // from them, and the page gives every 500 mm as the design takes it.
    {"QIW", Stored, "QIW", "QIW-1000-300", "L=1000|W=300|GS=Y", 0, 0},
    {"QIW", Stored, "QIW", "QIW-1500-300", "L=1500|W=300|GS=Y", 0, 0},
    {"QIW", Stored, "QIW", "QIW-2000-300", "L=2000|W=300|GS=Y", 0, 0},
    {"QIW", Stored, "QIW", "QIW-2500-300", "L=2500|W=300|GS=Y", 0, 0},
    {"QIW", Stored, "QIW", "QIW-3000-300", "L=3000|W=300|GS=Y", 0, 0},
    {"QUM", FaceVelocity, "QEW", "QUM-*", "", 0, 0},
    {"WAQ", Stored, "NEK", "WAQ-*", "", 0, 0},
    {"WAQ", Stored, "MUZ", "WAQ-*", "", 0, 0},
    {"ZOM", Stored, "MEZ", "ZOM-125", "", 0, 0},
};

struct Range {
    double qvmin, qvmax, dpmin, dpmax;
};

// What the technical data give the program for the case; false with a
// reason when they give nothing.
bool technicalRange(const Database& db, const Case& c, Range* out, std::string* why)
{
    static qpca_flowdatatype fd;
    if (c.rule == FaceVelocity || c.rule == Nozzle) {
        Record record(db, c.cls, c.code);
        const std::string duct = record.bytes(1650);
        if (duct.size() < 22) {
            *why = "no duct data";
            return false;
        }
        *out = {f32At(duct, 6), f32At(duct, 10), f32At(duct, 14), f32At(duct, 18)};
        if (c.rule == FaceVelocity)
            return true;
        // The design's range at setting B is K(B) sqrt(f2) ... K(B) sqrt(f3)
        // with K(B) = f1 B + f0; the page gives those of every setting of
        // the damper table, to whole l/s.
        const std::string f = record.bytes(3686);
        if (f.size() < 16 ||
            qpca_find_flowdata(db.handle(), c.cls, c.code, nullptr, c.partext, "", 0, c.direction, &fd) != 0 ||
            fd.ndamper < 2) {
            *why = "no nozzle factor or settings";
            return false;
        }
        const double f0 = f32At(f, 0), f1 = f32At(f, 4), f2 = f32At(f, 8), f3 = f32At(f, 12);
        const double first = fd.dampertable[0][0], last = fd.dampertable[fd.ndamper - 1][0];
        out->qvmin = floor((f1 * first + f0) * sqrt(f2));
        out->qvmax = ceil((f1 * last + f0) * sqrt(f3));
        out->dpmin = f2;
        out->dpmax = f3;
        return true;
    }
    if (qpca_find_flowdata(db.handle(), c.cls, c.code, nullptr, c.partext, "", 0, c.direction, &fd) != 0) {
        *why = "no flow data";
        return false;
    }
    const double n = c.rule == PerModule ? c.modules : 1;
    *out = {fd.duct.qvmin / n, fd.duct.qvmax / n, fd.duct.dpmin, fd.duct.dpmax};
    return true;
}

// The product pages of a language by product ("<ID>_1_<language>.html").
std::map<std::string, std::string> productPages(const char* language)
{
    std::map<std::string, std::string> pages;
    const std::wstring folder = tavtest::binPath() + L"\\..\\Offline\\";
    const std::string suffix = std::string("_1_") + language + ".html";
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"*" + std::wstring(suffix.begin(), suffix.end())).c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return pages;
    do {
        std::string name;
        for (const wchar_t* w = found.cFileName; *w; ++w)
            name += static_cast<char>(*w);
        pages[name.substr(0, name.size() - suffix.size())] = tavtest::readFileBytes(folder + found.cFileName);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return pages;
}

TEST(SamplePageRanges, EveryPageStatesTheRangesItsTechnicalDataGive)
{
    Database db(L"TAVQTD.DDQ", L"TAVQTD.QTD");
    ASSERT_TRUE(db.ok());
    std::map<std::string, std::vector<const Case*>> byProduct;
    for (const Case& c : kCases)
        byProduct[c.product].push_back(&c);
    for (const char* language : {"UK", "FI"}) {
        const std::map<std::string, std::string> pages = productPages(language);
        ASSERT_GT(pages.size(), byProduct.size()) << language;
        size_t checked = 0;
        for (const auto& page : pages) {
            SCOPED_TRACE(page.first + " " + language);
            const std::vector<Row> rows = flowRows(page.second);
            const auto listed = byProduct.find(page.first);
            const std::vector<const Case*> cases =
                listed == byProduct.end() ? std::vector<const Case*>() : listed->second;
            ASSERT_EQ(rows.size(), cases.size()) << "a case for every flow row";
            for (size_t i = 0; i < rows.size(); ++i, ++checked) {
                const Case& c = *cases[i];
                SCOPED_TRACE(std::string(c.code) + " " + c.partext);
                Range shown{}, data{};
                ASSERT_TRUE(rangeOf(rows[i][2], &shown.qvmin, &shown.qvmax)) << rows[i][2];
                ASSERT_TRUE(rangeOf(rows[i][3], &shown.dpmin, &shown.dpmax)) << rows[i][3];
                std::string why;
                ASSERT_TRUE(technicalRange(db, c, &data, &why)) << why;
                EXPECT_DOUBLE_EQ(shown.qvmin, data.qvmin) << rows[i][2];
                EXPECT_DOUBLE_EQ(shown.qvmax, data.qvmax) << rows[i][2];
                EXPECT_DOUBLE_EQ(shown.dpmin, data.dpmin) << rows[i][3];
                EXPECT_DOUBLE_EQ(shown.dpmax, data.dpmax) << rows[i][3];
                // A range of one module says so, with the module's length.
                EXPECT_EQ(c.rule == PerModule, rows[i][2].find("500 mm") != std::string::npos) << rows[i][2];
            }
        }
        EXPECT_EQ(checked, std::size(kCases)) << language << ": every case on its page";
    }
}

// The diagrams draw the flow data of a no-duct connection type (11, 22)
// over the outlet velocity: its "airflows" are face velocities, data per m²
// of free opening (sizes 1 x 1) or of no connection size. A damper or
// grille in a duct of a given size has airflows in l/s and a duct type
// (10, 20): given as no-duct, the quick selection's diagram of a 400 x 200
// damper read "v m/s" under its airflows.
TEST(SamplePageRanges, NoDuctFlowDataAreVelocities)
{
    Database db(L"TAVQTD.DDQ", L"TAVQTD.QTD");
    ASSERT_TRUE(db.ok());
    int checked = 0;
    for (const auto& key : recordKeys(db)) {
        if (key.first != "QEW")
            continue;
        const std::string duct = Record(db, key.first.c_str(), key.second.c_str()).bytes(1650);
        if (duct.size() < 6)
            continue;
        const int type = i16At(duct, 0) % 100, size1 = i16At(duct, 2), size2 = i16At(duct, 4);
        ++checked;
        if (type == 11 || type == 22)
            EXPECT_TRUE((size1 == 1 && size2 == 1) || size1 == 0)
                << key.second << ": duct type " << i16At(duct, 0) << " with a duct of " << size1 << " x " << size2;
    }
    EXPECT_GE(checked, 5);
}

} // namespace
