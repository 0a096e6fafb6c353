// The offline folder of the sample installation: for every product of the
// product pages of both languages its thumbnail, the page of every web-page
// tab, the model of every 3-D model tab and the documents of every
// attachment tab; the help pages and the help files that language text 4
// names. A folder that lacks any of them is refused with the files named.
#include <gtest/gtest.h>

#include <stdio.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "sample_data_fixture.h"
#include "tav_test_support.h"

namespace {

using namespace sampledata;

const char* const kLanguages[][2] = {{"UK", "TAV_UK.ZUD"}, {"FI", "TAV_FI.ZUD"}};

std::wstring wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

bool fileExists(const std::wstring& path)
{
    const DWORD a = GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The text of an extension entry "[*NAME:first;...]" after the colon, up to
// the first ";" or "]".
std::string entryTarget(const std::string& entry)
{
    const size_t colon = entry.find(':');
    if (colon == std::string::npos)
        return {};
    return entry.substr(colon + 1, entry.find_first_of(";]", colon) - colon - 1);
}

// What the offline folder lacks for the products of one language's product
// pages: one line per missing file, naming the product and the file.
std::vector<std::string> missingDocuments(const std::wstring& folder, const char* code, const wchar_t* pages)
{
    std::vector<std::string> missing;
    Database db(L"TAVQCQ.DDQ", pages);
    if (!db.ok())
        return {std::string("cannot open ") + code + " product pages"};
    auto need = [&](const std::string& product, const std::string& name) {
        if (!fileExists(folder + L"\\" + wide(name)))
            missing.push_back(product + " (" + code + "): " + name);
    };
    for (const auto& key : recordKeys(db)) {
        if (key.first != "D")
            continue;
        const std::string& product = key.second;
        bool thumbnail = false;
        for (const char* extension : {"PNG", "GIF", "BMP", "JPG"})
            thumbnail = thumbnail || fileExists(folder + L"\\" + wide(product + "_plst." + extension));
        if (!thumbnail)
            missing.push_back(product + " (" + code + "): " + product + "_plst thumbnail");
        bool page = false, attachments = false;
        for (int n = 1;; ++n) {
            char tab[64];
            snprintf(tab, sizeof tab, "%s_%02d", product.c_str(), n);
            Record r(db, "P", tab);
            if (!r.found())
                break;
            const std::string kind = r.text(1510);
            if (kind == "D") {
                char name[100];
                snprintf(name, sizeof name, "%s_%d_%s.html", product.c_str(), i16At(r.bytes(1123), 0), code);
                need(product, name);
                page = true;
            } else if (kind == "Q") {
                need(product, lower(entryTarget(r.text(2501))) + ".qmd");
            } else if (kind == "DO") {
                for (short id = 2501; !r.text(id).empty(); ++id) {
                    const std::string address = entryTarget(r.text(id));
                    need(product, address.substr(address.find_last_of('/') + 1));
                    attachments = true;
                }
            }
        }
        if (!page)
            missing.push_back(product + " (" + code + "): no product page tab");
        if (!attachments)
            missing.push_back(product + " (" + code + "): no attachment");
    }
    need("HELP", std::string("HELP_1_") + code + ".html");
    return missing;
}

std::wstring offlineFolder()
{
    return tavtest::binPath() + L"\\..\\Offline";
}

std::set<std::string> productsOf(const wchar_t* dictionary, const wchar_t* data, const char* cls)
{
    std::set<std::string> ids;
    Database db(dictionary, data);
    for (const auto& key : recordKeys(db))
        if (key.first == cls)
            ids.insert(key.second);
    return ids;
}

TEST(SampleOffline, EveryProductHasItsDocumentsInTheOfflineFolderInBothLanguages)
{
    const std::set<std::string> catalogue = productsOf(L"TAVQPC.DDQ", L"TAVQPC.DUV", "C");
    ASSERT_GT(catalogue.size(), 30u);
    for (const auto& language : kLanguages) {
        const std::wstring pages = wide(language[1]);
        EXPECT_EQ(productsOf(L"TAVQCQ.DDQ", pages.c_str(), "D"), catalogue)
            << language[0] << ": every catalogue product has its product pages";
        std::string lines;
        for (const std::string& line : missingDocuments(offlineFolder(), language[0], pages.c_str()))
            lines += line + "\n";
        EXPECT_EQ(lines, "") << language[0];
    }
}

TEST(SampleOffline, TheHelpFileOfEachLanguageLiesInTheProgramFolder)
{
    Database texts(L"TAVQLG.DDQ", L"TAVQLG.QLG");
    ASSERT_TRUE(texts.ok());
    Record help(texts, "S", "4");
    ASSERT_TRUE(help.found()) << "language text 4 names the help file";
    for (short language : {1512, 1513}) {
        const std::string name = help.text(language);
        ASSERT_FALSE(name.empty()) << language;
        const std::string html = tavtest::readFileBytes(tavtest::binPath() + L"\\" + wide(name));
        EXPECT_NE(html.find("<table"), std::string::npos) << name;
    }
}

// A copy of the offline folder without four of its files: each is named,
// with its product and language.
TEST(SampleOffline, AFolderThatLacksDocumentsIsRefusedWithTheFilesNamed)
{
    tavtest::TempDir copy;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((offlineFolder() + L"\\*").c_str(), &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            CopyFileW((offlineFolder() + L"\\" + found.cFileName).c_str(), copy.file(found.cFileName).c_str(), FALSE);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    ASSERT_TRUE(missingDocuments(copy.path(), "FI", L"TAV_FI.ZUD").empty());
    for (const wchar_t* name : {L"JEN_1_FI.html", L"QAF_plst.BMP", L"arvela_adevice_naq.qmd", L"zom_data_sheet_fi.html",
                                L"HELP_1_FI.html"})
        ASSERT_TRUE(DeleteFileW(copy.file(name).c_str())) << "no file to take away";
    EXPECT_EQ(missingDocuments(copy.path(), "FI", L"TAV_FI.ZUD"),
              (std::vector<std::string>{"JEN (FI): JEN_1_FI.html", "NAQ (FI): arvela_adevice_naq.qmd",
                                        "QAF (FI): QAF_plst thumbnail", "ZOM (FI): zom_data_sheet_fi.html",
                                        "HELP (FI): HELP_1_FI.html"}));
}

// English words of the sample's technical names, tables and help that a
// Finnish page must not show.
const char* const kEnglishWords[] = {"supply",   "exhaust", "damper",  "plenum",    "diffuser", "silencer",
                                     "unit",     "module",  "panel",   "regulator", "limiter",  "hood",
                                     "device",   "mixing",  "slot",    "online",    "round",    "flow",
                                     "airflow",  "product", "technical", "data",    "code",     "values"};

// The words of a page's text in lower case: runs of ASCII letters, the
// tags left out.
std::set<std::string> pageWords(const std::string& html)
{
    std::set<std::string> words;
    std::string word;
    bool tag = false;
    for (char c : html + " ") {
        if (c == '<' || c == '>') {
            tag = c == '<';
            c = ' ';
        }
        if (!tag && std::isalpha(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80) {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!word.empty()) {
            words.insert(word);
            word.clear();
        }
    }
    return words;
}

// The pages of a folder whose names match the pattern, by name.
std::vector<std::pair<std::wstring, std::string>> pagesOf(const std::wstring& folder, const wchar_t* pattern)
{
    std::vector<std::pair<std::wstring, std::string>> pages;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\" + pattern).c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return pages;
    do
        pages.emplace_back(found.cFileName, tavtest::readFileBytes(folder + L"\\" + found.cFileName));
    while (FindNextFileW(find, &found));
    FindClose(find);
    return pages;
}

// The listed English words each page shows: "page: word" lines.
std::string englishWordsOf(const std::vector<std::pair<std::wstring, std::string>>& pages)
{
    std::string lines;
    for (const auto& page : pages) {
        const std::set<std::string> words = pageWords(page.second);
        for (const char* english : kEnglishWords)
            if (words.count(english))
                lines += std::string(page.first.begin(), page.first.end()) + ": " + english + "\n";
    }
    return lines;
}

// The Finnish product, group and help pages and data sheets show their
// technical data's names (the flow tables' products) and their texts in
// Finnish; the English pages show every listed word, so the list is one a
// page can fail on.
TEST(SampleOffline, TheFinnishPagesShowNoEnglishWords)
{
    std::vector<std::pair<std::wstring, std::string>> finnish = pagesOf(offlineFolder(), L"*_fi.html");
    ASSERT_GT(finnish.size(), 60u) << "the pages and data sheets";
    const auto help = pagesOf(tavtest::binPath(), L"TAVHELP_FI.html");
    ASSERT_EQ(help.size(), 1u) << "the help file";
    finnish.insert(finnish.end(), help.begin(), help.end());
    EXPECT_EQ(englishWordsOf(finnish), "");

    std::vector<std::pair<std::wstring, std::string>> english = pagesOf(offlineFolder(), L"*_uk.html");
    ASSERT_EQ(english.size(), finnish.size() - 1) << "a page in each language";
    std::set<std::string> shown;
    for (const auto& page : english) {
        const std::set<std::string> words = pageWords(page.second);
        shown.insert(words.begin(), words.end());
    }
    for (const char* word : kEnglishWords)
        EXPECT_TRUE(shown.count(word)) << word;
}

// A code parameter given as a catalogue range shows as values a reader
// takes ("1800, 2100, ..., 3600"), never as the catalogue's expression.
TEST(SampleOffline, TheTechnicalDataShowRangesAsValues)
{
    const auto pages = pagesOf(offlineFolder(), L"*.html");
    ASSERT_GT(pages.size(), 120u) << "the pages of both languages";
    int ranges = 0;
    for (const auto& page : pages) {
        EXPECT_EQ(page.second.find("RANGE("), std::string::npos) << std::string(page.first.begin(), page.first.end());
        ranges += page.second.find(", ..., ") != std::string::npos;
    }
    EXPECT_GT(ranges, 0) << "a range shown as its values";
}

// Flow data stored per square metre of free opening (sizes 1 x 1) show as
// such, with face velocities: a damper sheet once read "1 x 1 mm, 0.5 - 8 l/s".
TEST(SampleOffline, PerAreaFlowDataShowAsFaceVelocities)
{
    const auto pages = pagesOf(offlineFolder(), L"*.html");
    ASSERT_GT(pages.size(), 120u) << "the pages of both languages";
    for (const auto& page : pages)
        EXPECT_EQ(page.second.find("<td>1 x 1 mm</td>"), std::string::npos)
            << std::string(page.first.begin(), page.first.end());
    const auto damper = pagesOf(offlineFolder(), L"qum_data_sheet_uk.html");
    ASSERT_EQ(damper.size(), 1u);
    EXPECT_NE(damper[0].second.find("<td>0.5 - 8 m/s (face velocity)</td>"), std::string::npos) << damper[0].second;
}

} // namespace
