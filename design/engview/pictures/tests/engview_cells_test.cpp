// Every text of the data pages' tables fits its cell: measured in the font
// it is drawn in, a text neither runs over a column line or the frame, nor
// into another text of its row, nor (a label) into its row's value column;
// over the sample designs of each page kind in English and Finnish, in SI
// and US units, with the room's code and name as long as their fields take,
// and over the designed rows of the sample quotation.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "database/duv_database.h"
#include "database/velda.h"
#include "database/velda_access.h"
#include "designdata/qa_designdata.h"
#include "engview/pictures/engview_values.h"
#include "engview_design_fixture.h"
#include "engview_emf_texts.h"
#include "engview_sample_rows.h"
#include "gwext/gwrandom.h"
#include "language/qlg_database.h"
#include "language/qlg_texts.h"
#include "tav_test_support.h"
#include "units/qa_units.h"

namespace {

DWORD cellsNoTicks()
{
    return 0;
}

struct CellsDesign {
    const char* name;
    int16_t method;
    const char* code;
    const char* params;
    void (*setup)(ombr_methoddatatype&);  // after the 6 x 4 m room is set
};

void cellsHall(ombr_methoddatatype& b)
{
    b.room.rle = 12.0f;
    b.room.rwi = 8.0f;
}

// Two diffusers of a kept layout in the 12 x 8 m hall: totals with the
// share of each.
void cellsTwoDiffusers(ombr_methoddatatype& b)
{
    cellsHall(b);
    engviewtest::twoKeptDiffusers(b);
}

// The panel's heat gain of 800 W; its water connection page is drawn too.
void cellsPanelRoom(ombr_methoddatatype& b)
{
    b.room.rpc = 800.0f;
}

class EngviewCells : public engviewtest::DesignRoomTest {
protected:
    void SetUp() override
    {
        DesignRoomTest::SetUp();
        qa_set_offline(1);
        gwrandom_restart(cellsNoTicks);
        const std::wstring bin = tavtest::binPath();
        data_ = std::string(bin.begin(), bin.end()) + "\\data\\";
        catalogue_ = duv_open_database((data_ + "TAVQPC.DDQ").c_str(), (data_ + "TAVQPC.DUV").c_str());
        ASSERT_GE(catalogue_, 0);
        ASSERT_EQ(qlg_init((data_ + "TAVQLG.DDQ").c_str(), (data_ + "TAVQLG.QLG").c_str()), 0);
    }
    void TearDown() override
    {
        qlg_set_language("ENGLISH_BR");
        qlg_release();
        if (catalogue_ >= 0)
            duv_close();
        gwrandom_restart(nullptr);
        DesignRoomTest::TearDown();
    }
    // The faults of the texts of a data page and of its water connection
    // page, as fault lines; the metrics and the texts drawn are checked
    // first.
    static std::string pageFaults(engviewtest::EmfRecorder& emf, engviewtest::EmfRecorder& water)
    {
        const engview_metricstype m = engview_values.m;
        if (m.row_height <= 0)
            return "no table metrics";
        if (emf.texts().size() <= 10u)
            return "the page has " + std::to_string(emf.texts().size()) + " texts";
        std::vector<std::string> faults = engviewtest::cellFaults(emf, m);
        for (const std::string& f : engviewtest::cellFaults(water, m))
            faults.push_back("water page: " + f);
        // Every text is the language's own: none is left a "#" stand-in.
        for (const std::wstring& t : engviewtest::standInTexts(emf.texts()))
            faults.push_back("a stand-in text: " + std::string(t.begin(), t.end()));
        return engviewtest::faultLines(faults);
    }
    std::string data_;
    int catalogue_ = -1;
};

TEST_F(EngviewCells, PageTextsStayInTheirCells)
{
    const CellsDesign designs[] = {
        {"beam", 111, "JEN/A-125-2400", "S=A|D=125|L=2400", nullptr},
        {"beam with its damper", 111, "JEN/A-125-2400", "S=A|D=125|L=2400|AQ=Y", nullptr},
        {"two-chamber beam", 111, "QOK/A-125-2400", "S=A|D=125|L=2400", nullptr},
        {"beam in heating", 211, "JEN/A-125-2400", "S=A|D=125|L=2400", nullptr},
        {"beam in a hall", 111, "JEN/A-125-2400", "S=A|D=125|L=2400", cellsHall},
        {"diffuser on its plenum", 131, "MIJ/S-125-600(R4)", "S=S|D=125|W=600|J=R4",
         engviewtest::onPlenum},
        {"two diffusers", 131, "MIJ/S-125-600(R4)", "S=S|D=125|W=600|J=R4", cellsTwoDiffusers},
        {"panel", 119, "MUQ/S-600-2400", "W=600|L=2400|TY=AC", cellsPanelRoom},
        {"passive beam", 112, "NUW-2400-600", "L=2400|W=600|H=300|SK=100|TC=C", nullptr},
        {"passive beam with its diffuser", 112, "NUW-2400-600", "L=2400|W=600|H=300|SK=100|TC=C",
         engviewtest::passiveWithDiffuser},
        {"displacement unit", 121, "DIX-500-1000", "W=500|H=1000", engviewtest::keptDisplacement},
        {"diffuser in heating", 231, "MIJ/S-125-600(R4)", "S=S|D=125|W=600|J=R4", engviewtest::onPlenum},
        {"panel in heating", 219, "MUQ/S-600-2400", "W=600|L=2400|TY=AC", cellsPanelRoom},
    };
    // The room as the sample designs name it, and with the code and name
    // as long as their fields take.
    const struct Room {
        const char* code;
        const char* name;
    } rooms[] = {{"R1", "Office"}, {"R-2.14-SWX", "MEETING ROOM 2.14, SOUTH WINGS"}};
    static_assert(sizeof "R-2.14-SWX" == sizeof(dsg_roomdatatype{}.rcd), "the longest room code");
    static_assert(sizeof "MEETING ROOM 2.14, SOUTH WINGS" == sizeof(dsg_roomdatatype{}.rnm), "the longest room name");
    for (const char* language : {"ENGLISH_BR", "SUOMI"})
        for (const char* units : {"SI", "US"})
            for (const CellsDesign& d : designs)
                for (const Room& room : rooms) {
                    qlg_set_language(language);
                    unit_set_system(units);
                    SCOPED_TRACE(testing::Message() << language << " " << units << " " << d.name << " in "
                                                    << room.name);
                    engviewtest::EmfRecorder emf;
                    engviewtest::EmfRecorder water;
                    ASSERT_EQ(designRoom(emf.dc(), d.method, d.code, d.params, 6.0f, 4.0f,
                                         [&d, &room, &water](ombr_methoddatatype& b) {
                                             if (d.setup)
                                                 d.setup(b);
                                             b.dc[1] = water.dc();
                                             std::strcpy(b.room.rcd, room.code);
                                             std::strcpy(b.room.rnm, room.name);
                                         }),
                              0);
                    EXPECT_EQ(pageFaults(emf, water), "");
                }
}

// A page's heading names the device by its flow data's record, whose name
// the technical data give in English only: in Finnish the heading is the
// product code they were found for, in English the record's name.
TEST_F(EngviewCells, TheHeadingIsTheRecordsNameInEnglishOnly)
{
    const struct {
        const char* language;
        int16_t method;
        const char* code;
        const char* params;
        void (*setup)(ombr_methoddatatype&);
        const wchar_t* heading;
    } cases[] = {
        {"ENGLISH_BR", 131, "MIJ/S-125-600(R4)", "S=S|D=125|W=600|J=R4", nullptr, L"MIJ 125 supply"},
        {"SUOMI", 131, "MIJ/S-125-600(R4)", "S=S|D=125|W=600|J=R4", nullptr, L"MIJ/S-125-600(R4)"},
        {"ENGLISH_BR", 119, "MUQ/S-600-2400", "W=600|L=2400|TY=AC", cellsPanelRoom, L"MUQ supply panel"},
        {"SUOMI", 119, "MUQ/S-600-2400", "W=600|L=2400|TY=AC", cellsPanelRoom, L"MUQ/S-600-2400"},
        {"SUOMI", 121, "DIX-500-1000", "W=500|H=1000", engviewtest::keptDisplacement, L"DIX-500-1000"},
    };
    for (const auto& c : cases) {
        qlg_set_language(c.language);
        SCOPED_TRACE(testing::Message() << c.language << " " << c.code);
        engviewtest::EmfRecorder emf;
        engviewtest::EmfRecorder water;
        ASSERT_EQ(designRoom(emf.dc(), c.method, c.code, c.params, 6.0f, 4.0f,
                             [&c, &water](ombr_methoddatatype& b) {
                                 if (c.setup)
                                     c.setup(b);
                                 b.dc[1] = water.dc();
                             }),
                  0);
        ASSERT_FALSE(emf.texts().empty());
        const bool finnish = std::strcmp(c.language, "SUOMI") == 0;
        bool named = false;
        for (const engviewtest::EmfText& t : emf.texts()) {
            named = named || t.text == c.heading;
            if (finnish)
                EXPECT_EQ(t.text.find(L" supply"), std::wstring::npos) << t.text;
        }
        EXPECT_TRUE(named) << c.heading;
    }
}

// A room unit's module page says which way the unit blows in the chosen
// language: its technical record's text says it in English, and in Finnish
// the record's class gives the word.
TEST_F(EngviewCells, TheRoomUnitsKindIsInTheChosenLanguage)
{
    const struct {
        const char* language;
        int16_t method;
        const char* code;
        const char* params;
        const wchar_t* kind;
        const wchar_t* english;
    } cases[] = {
        {"ENGLISH_BR", 174, "JIQ/I-600-600", "S=I|W=600|H=600", L"Exhaust", nullptr},
        {"ENGLISH_BR", 374, "JIQ/J-600-600", "S=J|W=600|H=600", L"Supply", nullptr},
        {"SUOMI", 174, "JIQ/I-600-600", "S=I|W=600|H=600", L"Poisto", L"Exhaust"},
        {"SUOMI", 374, "JIQ/J-600-600", "S=J|W=600|H=600", L"Tulo", L"Supply"},
    };
    for (const auto& c : cases) {
        qlg_set_language(c.language);
        SCOPED_TRACE(testing::Message() << c.language << " " << c.method);
        engviewtest::EmfRecorder emf;
        ASSERT_EQ(designRoom(emf.dc(), c.method, c.code, c.params, 6.0f, 4.0f,
                             [](ombr_methoddatatype& b) {
                                 b.displacement.summerflag = 1;
                                 b.displacement.dqs = 100.0f;
                                 b.displacement.dts = 18.0f;
                             }),
                  0);
        bool named = false;
        for (const engviewtest::EmfText& t : emf.texts()) {
            named = named || t.text == c.kind;
            if (c.english)
                EXPECT_NE(t.text, c.english);
        }
        EXPECT_TRUE(named) << c.kind;
    }
}

// A row of the sample quotation with a design text: its key, product code,
// extension items and design text.
struct QuotedDesign {
    std::string key;
    std::string code;
    std::string extension;
    std::string text;
};

// The rows of the sample quotation (bin/data/SAMPLE.TAV, read with the
// quotation dictionary beside the program) that hold a design in a room:
// their design text gives the room's size.
std::vector<QuotedDesign> quotedDesigns(const std::string& data)
{
    std::vector<QuotedDesign> designs;
    qb_file_handle db = qbopendatabase((data + "..\\TAVTAV.DDQ").c_str(), (data + "SAMPLE.TAV").c_str(), 0);
    if (db < 0)
        return designs;
    for (qb_record* rec = qbfirstmember(db, "OR"); rec;) {
        QuotedDesign d;
        char cls[16] = "", obj[16] = "", key[32] = "";
        qbgetID(db, rec, cls, obj);
        qbobjIDtosz(db, obj, key);
        d.key = key;
        char code[31] = "", extension[31] = "";
        if (qbcopyatt(db, rec, 1531, nullptr, code, sizeof code))
            d.code = code;
        if (qbcopyatt(db, rec, 1532, nullptr, extension, sizeof extension))
            d.extension = extension;
        if (char* text = static_cast<char*>(qbcopyatt(db, rec, 1576, nullptr, nullptr, 0))) {
            d.text = text;
            qbreleaseatt(text);
        }
        if (d.text.find("RLE=") != std::string::npos)
            designs.push_back(d);
        qb_record* next = qbnextmember(db, rec);
        qbreleaserec(rec);
        rec = next;
    }
    qbclosedatabase(db);
    return designs;
}

// How a product family of the sample quotation is designed: its cooling
// design method and the parameters its code's parts give in order (the
// parts follow the family's letters, split at "/", "-" and brackets); a
// diffuser sits on its plenum box, whose code repeats the diffuser's size.
struct QuotedFamily {
    const char* family;
    int16_t method;
    std::vector<std::string> parts;
    const char* plenum;
};

const QuotedFamily* quotedFamily(const std::string& code)
{
    static const QuotedFamily families[] = {
        {"JEN", 111, {"S", "D", "L"}, nullptr},
        {"MIJ", 131, {"S", "D", "W", "J"}, "NUK"},
    };
    for (const QuotedFamily& f : families)
        if (code.compare(0, 3, f.family) == 0)
            return &f;
    return nullptr;
}

std::vector<std::string> codeParts(const std::string& code)
{
    std::vector<std::string> parts(1);
    for (size_t i = 3; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '/' || c == '-' || c == '(' || c == ')') {
            if (!parts.back().empty())
                parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    if (parts.back().empty())
        parts.pop_back();
    return parts;
}

// "K=V|K=V" of the code's parts under the family's names (the first
// `skip` names left out) and of the extension items.
std::string quotedParams(const QuotedFamily& f, const std::string& code, const std::string& extension, size_t skip)
{
    const std::vector<std::string> parts = codeParts(code);
    std::string params;
    for (size_t i = skip; i < f.parts.size() && i < parts.size(); ++i)
        params += (params.empty() ? "" : "|") + f.parts[i] + "=" + parts[i];
    std::string items = extension;
    for (char& c : items)
        if (c == ',')
            c = '|';
    if (!items.empty())
        params += (params.empty() ? "" : "|") + items;
    return params;
}

TEST(EngviewQuotedDesigns, CodePartsNameTheirParameters)
{
    const QuotedFamily* mij = quotedFamily("MIJ/S-100-300(R4)");
    ASSERT_NE(mij, nullptr);
    EXPECT_EQ(quotedParams(*mij, "MIJ/S-100-300(R4)", "", 0), "S=S|D=100|W=300|J=R4");
    EXPECT_EQ(quotedParams(*mij, "MIJ/S-100-300(R4)", "", 1), "D=100|W=300|J=R4");
    const QuotedFamily* jen = quotedFamily("JEN/A-125-2400");
    ASSERT_NE(jen, nullptr);
    EXPECT_EQ(quotedParams(*jen, "JEN/A-125-2400", "FD=N,TC=C,AQ=N", 0), "S=A|D=125|L=2400|FD=N|TC=C|AQ=N");
    EXPECT_EQ(quotedFamily("QUM-600-300"), nullptr);
}

// Each designed row of the sample quotation drawn as the engineer view
// draws it: its product, its own design text (room, airflows, water), in
// both languages and in SI and US units.
TEST_F(EngviewCells, SampleQuotationPagesStayInTheirCells)
{
    const std::vector<QuotedDesign> designs = quotedDesigns(data_);
    ASSERT_GE(designs.size(), 3u) << "the designed rows of " << data_ << "SAMPLE.TAV";
    for (const char* language : {"ENGLISH_BR", "SUOMI"})
        for (const char* units : {"SI", "US"})
            for (const QuotedDesign& d : designs) {
                SCOPED_TRACE(testing::Message() << language << " " << units << " row " << d.key << " " << d.code);
                const QuotedFamily* family = quotedFamily(d.code);
                ASSERT_NE(family, nullptr) << "a designed row of a family the test does not know";
                qlg_set_language(language);
                unit_set_system(units);
                engviewtest::EmfRecorder emf;
                engviewtest::EmfRecorder water;
                const std::string params = quotedParams(*family, d.code, d.extension, 0);
                ASSERT_EQ(designRoom(emf.dc(), family->method, d.code.c_str(), params.c_str(), 6.0f, 4.0f,
                                     [&](ombr_methoddatatype& b) {
                                         if (family->plenum) {
                                             const std::string plenum = family->plenum + d.code.substr(5);
                                             const std::string sub = quotedParams(*family, d.code, "", 1);
                                             const auto block = dsgtest::sampleBlock(b.method, plenum.c_str(),
                                                                                     sub.c_str());
                                             std::strncpy(b.subproductcode, plenum.c_str(),
                                                          sizeof b.subproductcode - 1);
                                             std::memcpy(b.subparams, block->params, sizeof b.subparams);
                                             b.nsubparams = block->nparams;
                                         }
                                         qa_varbuf_read_designdata(&b, d.text.c_str());
                                         b.dc[1] = water.dc();
                                     }),
                          0);
                EXPECT_EQ(pageFaults(emf, water), "");
            }
}

} // namespace
