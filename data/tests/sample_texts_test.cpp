// The language texts and product pages of the sample set: texts by number in
// English, the language names and profiles, the core text class reading the
// same file, and method entries that come first on a method tab.
#include <gtest/gtest.h>

#include <string>

#include "database/qlg.h"
#include "sample_data_fixture.h"

namespace {

using namespace sampledata;

constexpr short kEnglish = 1512;

struct Text {
    long number;
    const char* english;
};

TEST(SampleTexts, TextsReadByNumberInEnglish)
{
    const Text texts[] = {
        {10, "TAV_UK"},
        {14, "ANSI"},
        {2001, "&Ok"},
        {2002, "Cancel"},
        {5002, "Product|search"},
        {9340, "Value is out of range"},
        {9354, "Command aborted, design data isn't initialized.\r\nPlease initialize it first in Design mode."},
        {20020, "Open %"},
        {20026, "Chamber 1 opening (unuccupied & occupied)"},
        {20028, "Chamber 2 opening (Boost)"},
        {20404, "Air flow out of range in given pressure"},
        {24608, "Couldn't find custom nozzle with current parameters!"},
        {5701, "All products"},
    };
    Database db(L"TAVQLG.DDQ", L"TAVQLG.QLG");
    ASSERT_TRUE(db.ok());
    for (const Text& t : texts) {
        Record r(db, "S", std::to_string(t.number));
        ASSERT_TRUE(r.found()) << t.number;
        EXPECT_EQ(r.text(kEnglish), t.english) << t.number;
    }
    Record names(db, "0", "0");
    ASSERT_TRUE(names.found());
    EXPECT_EQ(names.text(kEnglish), "ENGLISH_BR");
    Record profile(db, "S", "5701");
    EXPECT_EQ(profile.text(1501), "0") << "profile code";
}

TEST(SampleTexts, EveryTextRecordHasItsEnglishText)
{
    Database db(L"TAVQLG.DDQ", L"TAVQLG.QLG");
    ASSERT_TRUE(db.ok());
    int n = 0;
    for (qb_record* rec = qbfirstrec(db.handle()); rec;) {
        uint16_t count = 0;
        void* text = qbcopyatt(db.handle(), rec, kEnglish, &count, nullptr, 0);
        EXPECT_TRUE(text && count > 0);
        qbreleaseatt(text);
        qb_record* next = qbnextrec(db.handle(), rec);
        qbreleaseatt(rec);
        rec = next;
        ++n;
    }
    EXPECT_GT(n, 850);
}

// The core text class keys its texts by number alone, so it reads the same
// language file.
TEST(SampleTexts, CoreTextClassReadsTheLanguageFile)
{
    CQlg qlg;
    ASSERT_TRUE(qlg.init(dataPath(L"TAVQLG.DDQ").c_str(), dataPath(L"TAVQLG.QLG").c_str()));
    EXPECT_TRUE(qlg.setActiveLanguage("english_br"));
    CWsz first, second;
    ASSERT_TRUE(qlg.getPrompt(5004, first, second));
    EXPECT_STREQ(first.wsz(), L"Selected");
    EXPECT_STREQ(second.wsz(), L"products");
}

constexpr short kFinnish = 1513;

// The second language: its name in the language list, its texts (from a
// table of their own) show in it; both profiles have their Finnish names.
TEST(SampleTexts, SecondLanguageNameAndTexts)
{
    Database db(L"TAVQLG.DDQ", L"TAVQLG.QLG");
    ASSERT_TRUE(db.ok());
    Record names(db, "0", "0");
    EXPECT_EQ(names.text(kFinnish), "SUOMI");
    Record code(db, "S", "10");
    EXPECT_EQ(code.text(kFinnish), "TAV_FI") << "names the Finnish product pages";
    Record translated(db, "S", "9354");
    ASSERT_TRUE(translated.found());
    EXPECT_EQ(translated.text(kFinnish).rfind("Komento keskeytetty", 0), 0u);
    EXPECT_EQ(Record(db, "S", "5701").text(kFinnish), "Kaikki tuotteet");
    EXPECT_EQ(Record(db, "S", "5702").text(kFinnish), "Palkit ja paneelit");

    CQlg qlg;
    ASSERT_TRUE(qlg.init(dataPath(L"TAVQLG.DDQ").c_str(), dataPath(L"TAVQLG.QLG").c_str()));
    ASSERT_TRUE(qlg.setActiveLanguage("suomi"));
    struct Case {
        long number;
        const wchar_t* first;
        const wchar_t* second;
    };
    const Case cases[] = {
        {5004, L"Valitut", L"tuotteet"},                   // in both: the Finnish
        {1070, L"Kopioi leikep\u00f6yd\u00e4lle", L""},      // 8-bit stored, read wide
        {20440, L"POIS", L""},                              // kept in finnish.txt
    };
    for (const Case& c : cases) {
        CWsz first, second;
        ASSERT_TRUE(qlg.getPrompt(c.number, first, second)) << c.number;
        EXPECT_STREQ(first.wsz(), c.first) << c.number;
        EXPECT_STREQ(second.wsz(), c.second) << c.number;
    }
}

// A Finnish text with letters outside ASCII reads the same both ways: the
// narrow form (as the program's 8-bit dialogs take it) in the Western code
// page, the wide form in UTF-16; an English one likewise.
TEST(SampleTexts, SecondLanguageNarrowTextsAreInItsCodePage)
{
    CQlg qlg;
    ASSERT_TRUE(qlg.init(dataPath(L"TAVQLG.DDQ").c_str(), dataPath(L"TAVQLG.QLG").c_str()));
    ASSERT_TRUE(qlg.openDiskfile());
    CVelda& db = qlg.qb();
    struct Case {
        long number;
        short language;
        const char* narrow;
        const wchar_t* wide;
    };
    const Case cases[] = {
        {1070, kFinnish, "Kopioi leikep\xf6yd\xe4lle", L"Kopioi leikep\u00f6yd\u00e4lle"},
        {5702, kFinnish, "Palkit ja paneelit", L"Palkit ja paneelit"},
        {1070, kEnglish, "Copy clipboard", L"Copy clipboard"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        ASSERT_TRUE(db.fetchEqualRec("S", static_cast<unsigned long>(c.number)));
        char narrow[100] = {};
        ASSERT_TRUE(db.getSz(c.language, narrow, sizeof narrow));
        EXPECT_EQ(std::string(narrow), c.narrow);
        wchar_t wide[100] = {};
        ASSERT_TRUE(db.getWsz(c.language, wide, sizeof wide, -1));
        EXPECT_STREQ(wide, c.wide);
        // The narrow text is the wide one in the Western code page.
        wchar_t converted[100] = {};
        MultiByteToWideChar(1252, 0, narrow, -1, converted, 100);
        EXPECT_STREQ(converted, c.wide);
    }
    qlg.closeDiskfile();
}

// The Finnish product pages: their web-page language, Finnish tab titles,
// and every product, as in English.
TEST(SampleTexts, SecondLanguageProductPages)
{
    Database db(L"TAVQCQ.DDQ", L"TAV_FI.ZUD");
    ASSERT_TRUE(db.ok());
    EXPECT_EQ(Record(db, "0", "0").text(1536), "fi");
    EXPECT_EQ(Record(db, "P", "JEN_01").text(1501), "Tuote");
    Record design(db, "P", "JEN_02");
    EXPECT_EQ(design.text(1510), "M");
    EXPECT_EQ(design.text(2501), "[*METHOD:ARVELA04;111;J\u00e4\u00e4hdytyksen mitoitus;]");
    EXPECT_TRUE(Record(db, "D", "QAL").found());
    EXPECT_TRUE(Record(db, "D", "WIZ").found());
}

// A Finnish user reads the group tree, the product list and the configuration
// panel in Finnish: every group, product, parameter and value description of
// the catalogue has a Finnish text, and every product of the Finnish pages a name
// of its own there, not the English one.
TEST(SampleTexts, SecondLanguageNamesEveryGroupProductAndParameter)
{
    Database catalogue(L"TAVQPC.DDQ", L"TAVQPC.DUV");
    ASSERT_TRUE(catalogue.ok());
    int named = 0;
    for (const auto& [cls, id] : recordKeys(catalogue)) {
        // Groups of both ranges, products, parameters and their values.
        if (cls != "B" && cls != "O" && cls != "C" && cls != "P" && cls != "V")
            continue;
        Record r(catalogue, cls.c_str(), id);
        if (r.text(kEnglish).empty())
            continue;
        ++named;
        EXPECT_NE(r.text(kFinnish), "") << cls << " " << id << " (" << r.text(kEnglish) << ")";
    }
    EXPECT_GE(named, 120);

    Database english(L"TAVQCQ.DDQ", L"TAV_UK.ZUD");
    Database finnish(L"TAVQCQ.DDQ", L"TAV_FI.ZUD");
    ASSERT_TRUE(english.ok());
    ASSERT_TRUE(finnish.ok());
    int products = 0;
    for (const auto& [cls, id] : recordKeys(finnish)) {
        if (cls != "D")
            continue;
        ++products;
        const std::string name = Record(finnish, "D", id).text(1501);
        EXPECT_NE(name, "") << id;
        EXPECT_NE(name, Record(english, "D", id).text(1501)) << id << " keeps its English name";
    }
    EXPECT_GE(products, 30);
}

TEST(SampleTexts, MethodTabsListTheirMethodsFirst)
{
    Database db(L"TAVQCQ.DDQ", L"TAV_UK.ZUD");
    ASSERT_TRUE(db.ok());
    for (const char* tab : {"JEN_02", "ZOK_02", "MIJ_02", "NUK_02", "QUM_02", "NAQ_02"}) {
        Record r(db, "P", tab);
        ASSERT_TRUE(r.found()) << tab;
        EXPECT_EQ(r.text(1510), "M") << tab;
        EXPECT_EQ(r.text(2501).rfind("[*METHOD:ARVELA0", 0), 0u) << tab;
    }
    Record language(db, "0", "0");
    EXPECT_EQ(language.text(1536), "en");
}

} // namespace
