// Every literal text the main program and gw hand to a message box without a
// language number is on the list of texts that stay English in Finnish mode
// (data/language/stays_english.txt): any other message is read by its
// number, so that a Finnish user reads it in Finnish. The table of literals
// is gathered from the sources at build time (collect_messages.py).
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "tav_test_support.h"

namespace {

struct ShownLiteral {
    const char* text;
    const char* where;  // source file and line
};

const ShownLiteral kShownLiterals[] = {
#include "program_messages.inc"
};

// The texts of a stays-English list: its lines but comments and blank ones.
std::vector<std::string> listedTexts(const std::string& list)
{
    std::vector<std::string> texts;
    std::istringstream in(list);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] != '#')
            texts.push_back(line);
    }
    return texts;
}

// Whether a literal says something: a run of three letters or more (a
// line break, a format or a number alone says nothing).
bool saysSomething(const std::string& text)
{
    size_t run = 0;
    for (const char c : text) {
        run = std::isalpha(static_cast<unsigned char>(c)) ? run + 1 : 0;
        if (run >= 3)
            return true;
    }
    return false;
}

// One line "text (where)" per literal that says something and is neither a
// listed text nor begins with one (the program goes on with a name).
std::vector<std::string> unlistedMessages(const std::vector<ShownLiteral>& literals,
                                          const std::vector<std::string>& listed)
{
    std::vector<std::string> unlisted;
    for (const ShownLiteral& l : literals) {
        const std::string text = l.text;
        bool found = !saysSomething(text);
        for (const std::string& entry : listed)
            found = found || text.rfind(entry, 0) == 0;
        if (!found)
            unlisted.push_back(text + " (" + l.where + ")");
    }
    return unlisted;
}

std::vector<std::string> listFromSources()
{
    return listedTexts(tavtest::readFileBytes(tavtest::sourcePath(L"data/language/stays_english.txt")));
}

TEST(SampleProgramMessages, EveryMessageWithoutANumberIsListedAsStayingEnglish)
{
    const std::vector<ShownLiteral> literals(std::begin(kShownLiterals), std::end(kShownLiterals));
    const std::vector<std::string> unlisted = unlistedMessages(literals, listFromSources());
    std::string named;
    for (const std::string& line : unlisted)
        named += "  " + line + "\n";
    EXPECT_TRUE(unlisted.empty()) << unlisted.size()
                                  << " messages have no language number and are not listed as staying English:\n"
                                  << named;
}

// The table holds what the routines are handed as written, and none of the
// texts they read by number.
TEST(SampleProgramMessages, TheTableTakesTheLiteralsAndLeavesNumberedTexts)
{
    const auto inTable = [](const std::string& text, const std::string& file) {
        for (const ShownLiteral& l : kShownLiterals)
            if (l.text == text && std::string(l.where).rfind(file, 0) == 0)
                return true;
        return false;
    };
    EXPECT_TRUE(inTable("Cannot register windowclass!", "mainprogram/shell/app_startup.cpp"));
    EXPECT_TRUE(inTable("Cannot find file\r\n%s", "mainprogram/shell/app_language.cpp"));
    EXPECT_TRUE(inTable("Important datafile missing", "mainprogram/shell/app_startup.cpp"));
    for (const ShownLiteral& l : kShownLiterals) {
        EXPECT_NE(std::string(l.text), "Invalid position") << l.where;
        EXPECT_NE(std::string(l.text), "Product configuration is not completed") << l.where;
        EXPECT_NE(std::string(l.text), "Cannot open source file") << l.where;
    }
}

// A literal passes when it says nothing, is listed or begins with a listed
// text; any other is named with where it is written.
TEST(SampleProgramMessages, AMessageNeitherNumberedNorListedIsNamed)
{
    const std::vector<std::string> listed =
        listedTexts("# why\r\nCannot find file\r\n\r\nTAV Design\n# Invalid position\n");
    EXPECT_EQ(listed, (std::vector<std::string>{"Cannot find file", "TAV Design"}));
    const std::vector<ShownLiteral> literals = {
        {"Cannot find file\r\n%s", "a.cpp:1"}, {"TAV Design", "b.cpp:2"},  {"\r\n", "c.cpp:3"},
        {"%0.2f ... %0.2f !", "d.cpp:4"},       {"Invalid position", "e.cpp:5"}, {"Cannot find", "f.cpp:6"},
    };
    EXPECT_EQ(unlistedMessages(literals, listed),
              (std::vector<std::string>{"Invalid position (e.cpp:5)", "Cannot find (f.cpp:6)"}));
}

} // namespace
