// Every message the design module, the plug-ins, TavApi, the technical data
// and catalogue libraries, Kestrum, the update manager, the browser control
// and the CAD export module hand to a message routine as a literal is a
// language text by its number (with that number's English text) or is
// listed as staying English: a Finnish user meets no English message that
// was not decided on.
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "sample_data_fixture.h"
#include "sample_message_literals.h"
#include "tav_test_support.h"

namespace {

using msgliterals::MessageLiteral;

// The module folders whose messages are held to the rule.
const wchar_t* const kModuleFolders[] = {L"design",  L"appsupport", L"catalogue", L"core",      L"techdata",
                                         L"plugins", L"updater",    L"zorbrowser", L"cadexport"};

// The C++ sources under the folder, its test and benchmark folders left out.
void addSources(const std::wstring& folder, std::vector<std::wstring>& files)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring name = found.cFileName;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (name != L"." && name != L".." && name.compare(0, 5, L"tests") != 0 && name != L"bench")
                addSources(folder + L"\\" + name, files);
        } else if ((name.size() > 4 && name.compare(name.size() - 4, 4, L".cpp") == 0) ||
                   (name.size() > 2 && name.compare(name.size() - 2, 2, L".h") == 0)) {
            files.push_back(folder + L"\\" + name);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines)
        out += "  " + line + "\n";
    return out;
}

std::set<std::string> staysEnglish()
{
    return msgliterals::staysEnglishTexts(
        tavtest::readFileBytes(tavtest::sourcePath(L"data/language/stays_english.txt")));
}

TEST(SampleMessageLiterals, EveryLiteralMessageOfTheModulesIsNumberedOrStaysEnglish)
{
    std::vector<MessageLiteral> literals;
    for (const wchar_t* folder : kModuleFolders) {
        std::vector<std::wstring> files;
        addSources(tavtest::sourcePath(folder), files);
        const std::wstring name = folder;
        ASSERT_FALSE(files.empty()) << "no sources in " << std::string(name.begin(), name.end());
        const size_t root = tavtest::sourcePath(L"").size();
        for (const std::wstring& file : files) {
            const std::wstring relative = file.substr(root);
            for (const MessageLiteral& l :
                 msgliterals::messageLiterals(tavtest::readFileBytes(file), std::string(relative.begin(), relative.end())))
                literals.push_back(l);
        }
    }
    sampledata::Database db(L"TAVQLG.DDQ", L"TAVQLG.QLG");
    ASSERT_TRUE(db.ok());
    std::map<long, std::string> english;
    int numbered = 0;
    for (const MessageLiteral& l : literals) {
        if (l.number > 0 && !english.count(l.number)) {
            english[l.number] = sampledata::Record(db, "S", std::to_string(l.number)).text(1512);
            ++numbered;
        }
    }
    // The walk reaches the messages: the listed and the numbered ones.
    EXPECT_GT(literals.size(), 80u);
    EXPECT_GT(numbered, 30);
    const std::vector<std::string> failed = msgliterals::unlistedMessages(literals, english, staysEnglish());
    EXPECT_TRUE(failed.empty()) << failed.size() << " literal messages neither numbered nor listed:\n" << joined(failed);
}

// Every caption a dialog takes by number has its English and its Finnish
// text: a missing one leaves the template's English title in Finnish. But
// 20302, the title text every design dialog family shares: it has no
// wording, so that each family keeps its own template's title.
TEST(SampleMessageLiterals, EveryDialogCaptionNumberHasItsEnglishAndFinnishText)
{
    const wchar_t* const folders[] = {L"mainprogram", L"helpers", L"cadexport"};
    const long sharedDesignTitle = 20302;
    std::vector<std::wstring> files;
    for (const wchar_t* folder : kModuleFolders)
        addSources(tavtest::sourcePath(folder), files);
    for (const wchar_t* folder : folders)
        addSources(tavtest::sourcePath(folder), files);
    const size_t root = tavtest::sourcePath(L"").size();
    sampledata::Database db(L"TAVQLG.DDQ", L"TAVQLG.QLG");
    ASSERT_TRUE(db.ok());
    std::set<long> numbers;
    std::vector<std::string> failed;
    for (const std::wstring& file : files) {
        const std::wstring relative = file.substr(root);
        for (const msgliterals::CaptionNumber& c :
             msgliterals::captionNumbers(tavtest::readFileBytes(file), std::string(relative.begin(), relative.end()))) {
            numbers.insert(c.number);
            if (c.number == sharedDesignTitle)
                continue;
            const sampledata::Record text(db, "S", std::to_string(c.number));
            for (const auto& [attribute, language] : {std::pair<int, const char*>{1512, "English"}, {1513, "Finnish"}})
                if (text.text(attribute).empty())
                    failed.push_back(c.where + ": caption " + std::to_string(c.number) + " has no " + language + " text");
        }
    }
    // The walk reaches the design dialogs' and the main program's captions.
    EXPECT_GT(numbers.size(), 20u);
    EXPECT_TRUE(failed.empty()) << failed.size() << " caption texts missing:\n" << joined(failed);
}

// The caption scanner: every number literal of the text number's argument,
// a name the source sets to a number, and nothing of a number the source
// does not give or of another routine.
TEST(SampleMessageLiterals, TheCaptionNumbersOfTheSourcesAreFound)
{
    const struct {
        const char* source;
        std::vector<std::string> found; // "line number"
    } cases[] = {
        {"dsgdlg_set_caption(dlg, 20582);", {"1 20582"}},
        {"dsgdlg_set_caption(dlg,\n  working.rows ? 20552 : 20554);", {"2 20552", "2 20554"}},
        {"enum { kTitleText = 24002 };\nvoid f() { qlg_setdlgname_wsz(dlg, kTitleText); }", {"2 24002"}},
        {"qlg_setdlgname_extra_wsz(dialog, 20302, extra);", {"1 20302"}},
        {"ord_text_dlg(owner, 1721, nullptr, text, size);", {"1 1721"}},
        {"qlg_setdlgname(w, 2902); qlg_setdlgname_wsz(dlg, d->title);", {"1 2902"}},
        {"void qlg_setdlgname_wsz(HWND window, int32_t number);", {}},
        {"// dsgdlg_set_caption(dlg, 1);\nqlg_setdlgitemname_wsz(dlg, 101, 20584);", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> found;
        for (const msgliterals::CaptionNumber& n : msgliterals::captionNumbers(c.source, "a.cpp"))
            found.push_back(n.where.substr(6) + " " + std::to_string(n.number));
        EXPECT_EQ(found, c.found) << c.source;
    }
}

// The scanner: a routine's literal text is found wherever the call is
// written, adjacent literals joined and escapes undone; a literal inside a
// qlg_ call, a comment or a directive is none.
TEST(SampleMessageLiterals, TheTextsOfTheRoutinesCallsAreFound)
{
    const struct {
        const char* source;
        std::vector<std::string> found; // "line number text"
    } cases[] = {
        {"gwmsg_info(owner, \"Plain\");", {"1 -1 Plain"}},
        {"gwmsg_info(owner,\n           \"Spread \"\n \"over lines\\r\\n\");", {"2 -1 Spread over lines\r\n"}},
        {"MessageBoxW(nullptr, L\"Wide\", L\"Caption\", MB_OK);", {"1 -1 Wide"}},
        {"qa_msgbox(nullptr, 1, c ? \"First\" : \"Second\");", {"1 -1 First", "1 -1 Second"}},
        {"gwmsg_infof(nullptr, \"%s\", 2, \"not the text\");", {"1 -1 %s"}},
        {"gwmsg_info(nullptr, format(\"Value %d\", 2).c_str());", {"1 -1 Value %d"}},
        {"qlg_gwmsg_infof(o, 1976, \"Numbered\", \" %0.0f Pa\", dp);", {"1 1976 Numbered"}},
        {"qlg_okmsg(dlg, kNumber, \"By a constant\");", {"1 0 By a constant"}},
        {"cadexp_warn(owner, 26300, \"Warned\");", {"1 26300 Warned"}},
        {"link.message(0, \"Unnumbered\"); message(24104, \"Linked\");", {"1 -1 Unnumbered", "1 24104 Linked"}},
        {"gwmsg_info(dlg, qlg_copy_def(t, 22282, sizeof t, \"A default\"));", {}},
        {"gwmsg_info(dlg, qlg_copy_def_details(t, 1, 9, \"Default\", g(\"%s\")));", {}},
        {"// gwmsg_info(o, \"Commented\");\n/* gwmsg_info(o, \"Block\"); */", {}},
        {"#define SAY gwmsg_info(o, \"Directive\")\nint gwmsg_info(HWND owner, const char* text);", {}},
        {"x.gwmsg_info_other(o, \"Another name\"); char c = '\"'; gwmsg_yesno(o, \"After a quote char\");",
         {"1 -1 After a quote char"}},
        {"gwmsg_info(o, \"Esc\\x41\\101\\\"\\\\\");", {"1 -1 EscAA\"\\"}},
        {"const std::string text = \"Built id:\" + id +\n  \"\\r\\n\";\ntext += \"Used \" \"id:\" + used;\n"
         "gwmsgbox(o, text.c_str(), MB_OK);",
         {"1 -1 Built id:", "2 -1 \r\n", "3 -1 Used id:"}},
        {"std::string text = qlg_text(1, \"Default\") + id;\nqlg_okmsg(o, 2, text);", {}},
        {"text = \"Elsewhere\";\nstd::string text = other;\ngwmsg_info(o, text);", {}},
        {"std::string text = \"A default\";\nlink.text(1, text.c_str(), own);\ntext = own;\ntext += \"\\r\\n\";\n"
         "link.message(0, text.c_str());",
         {"4 -1 \r\n"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> found;
        for (const MessageLiteral& l : msgliterals::messageLiterals(c.source, "a.cpp"))
            found.push_back(l.where.substr(6) + " " + std::to_string(l.number) + " " + l.text);
        EXPECT_EQ(found, c.found) << c.source;
    }
}

// A numbered text must be its number's English text; an unnumbered one with
// a word must be listed; texts without words (formats, symbols) and texts
// numbered by a constant pass.
TEST(SampleMessageLiterals, UnnumberedUnlistedAndMisnumberedTextsAreNamed)
{
    const std::set<std::string> stays = msgliterals::staysEnglishTexts(
        "# a comment\nListed\nTwo\\r\\nlines\nWith %s format\n\n  Blanks  around \n");
    EXPECT_EQ(stays, (std::set<std::string>{"Listed", "Two lines", "With %s format", "Blanks around"}));
    const std::map<long, std::string> english = {{100, "Numbered text"}, {101, ""}};
    const std::vector<MessageLiteral> literals = {
        {"a.cpp:1", -1, "Listed"},
        {"a.cpp:2", -1, "Two\nlines"},
        {"a.cpp:3", -1, "With %s format"},
        {"a.cpp:4", -1, "%s\r\n%s"},
        {"a.cpp:5", -1, "* 5 *"},
        {"a.cpp:6", 100, "Numbered  text"},
        {"a.cpp:7", 0, "Numbered by a constant"},
        {"a.cpp:8", -1, "Not listed"},
        {"a.cpp:9", 100, "Another text"},
        {"a.cpp:10", 101, "Empty in English"},
        {"a.cpp:11", 102, "No such number"},
    };
    EXPECT_EQ(msgliterals::unlistedMessages(literals, english, stays),
              (std::vector<std::string>{
                  "a.cpp:8: \"Not listed\" has no text number and is not listed as staying English",
                  "a.cpp:9: \"Another text\" as text 100, which reads \"Numbered text\"",
                  "a.cpp:10: \"Empty in English\" as text 101, which has no English text",
                  "a.cpp:11: \"No such number\" as text 102, which has no English text",
              }));
}

} // namespace
