// Every dialog of every module, in English and in Finnish: each template is
// created as the module ships it, its labels given the language's texts (a
// label whose template text is a language text, or the default a module gives
// with a text number, shows that text's translation), and every text measured
// against its control.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "layout_check.h"
#include "tav_test_support.h"

namespace {

struct Module {
    const char* name;
    const wchar_t* file;
    // False for the update manager: it links no language database, so its
    // labels are its own English texts.
    bool languageTexts;
};

const Module kModules[] = {
    {"TavDesign", L"TavDesign.exe", true}, {"TavDsg", L"TavDsg.dll", true},   {"TavApi", L"TavApi.dll", true},
    {"TavDgr", L"TavDgr.dll", true},       {"TavLwt", L"TavLwt.dll", true},   {"TavDlw", L"TavDlw.dll", true},
    {"TavMagi", L"TavMagi.dll", true},     {"Kestrum", L"Kestrum.dll", true},
    // The update manager lives in the installation's INTERNET folder.
    {"Ruvex", L"..\\INTERNET\\Ruvex.exe", false},
};

// The texts the modules put on labels by number, each with the default the
// code gives (the template's own text where the label has one).
struct ProgramText {
    long number;
    const char* fallback;
    const char* where;
};

const ProgramText kProgramTexts[] = {
#include "program_texts.inc"
};

void PrintTo(const Module& module, std::ostream* os)
{
    *os << module.name;
}

std::wstring widen(const std::string& s)
{
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, nullptr, 0);
    std::wstring w(static_cast<size_t>(n > 0 ? n : 1), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, w.data(), n);
    w.resize(wcslen(w.c_str()));
    return w;
}

std::string narrow(const std::wstring& w)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n > 0 ? n : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, s.data(), n, nullptr, nullptr);
    s.resize(strlen(s.c_str()));
    return s;
}

// The texts of one language file of data/language: text number -> text.
std::map<int, std::wstring> readLanguage(const std::wstring& relative, const char* attribute)
{
    std::map<int, std::wstring> texts;
    std::ifstream in(tavtest::sourcePath(relative).c_str());
    std::string line;
    int number = -1;
    const std::string key = std::string(attribute) + " = \"";
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("[S ", 0) == 0) {
            number = std::atoi(line.c_str() + 3);
        } else if (number >= 0 && line.rfind(key, 0) == 0 && line.size() > key.size()) {
            std::string text = line.substr(key.size(), line.size() - key.size() - 1);
            std::string plain;
            for (size_t i = 0; i < text.size(); ++i) {
                if (text[i] == '\\' && i + 1 < text.size()) {
                    const char c = text[++i];
                    plain += c == 'r' ? '\r' : c == 'n' ? '\n' : c == 't' ? '\t' : c;
                } else {
                    plain += text[i];
                }
            }
            texts[number] = widen(plain);
        }
    }
    return texts;
}

// The text a label stands for: without its accelerator marks, and without
// the "#" that marks a template text the dialog replaces from the language
// database.
std::wstring withoutAccelerator(const std::wstring& text)
{
    std::wstring plain;
    for (wchar_t c : text)
        if (c != L'&')
            plain += c;
    if (!plain.empty() && plain[0] == L'#')
        plain.erase(0, 1);
    return plain;
}

// The key a label is known by: its text in lower case without its closing
// colon, as a language text and a label may differ only in these.
std::wstring labelKey(const std::wstring& text)
{
    std::wstring key = withoutAccelerator(text);
    while (!key.empty() && (key.back() == L' ' || key.back() == L':'))
        key.pop_back();
    for (wchar_t& c : key)
        c = towlower(c);
    return key;
}

// What a label shows in each language: a template text that is an English
// language text shows that text's translation (the longest, where several
// numbers share the English text). Failing that, letter case and closing
// colon aside, an English text; then a Finnish text or the default a module
// gives with a text number.
class Translator {
public:
    Translator()
    {
        english_ = readLanguage(L"data/language/english.txt", "1512");
        finnish_ = readLanguage(L"data/language/finnish.txt", "1513");
        for (const auto& [number, text] : english_) {
            byEnglish_[withoutAccelerator(text)].push_back(number);
            add(byEnglishKey_, text, number);
        }
        for (const auto& [number, text] : finnish_)
            add(byOtherKey_, text, number);
        for (const ProgramText& t : kProgramTexts)
            add(byOtherKey_, widen(t.fallback), static_cast<int>(t.number));
    }
    bool loaded() const { return !english_.empty() && !finnish_.empty(); }
    // The text numbers whose English text the label shows; empty when the
    // language database does not give the label's text.
    std::vector<int> numbers(const std::wstring& templateText) const
    {
        const auto english = byEnglish_.find(withoutAccelerator(templateText));
        if (english != byEnglish_.end())
            return english->second;
        const std::wstring key = labelKey(templateText);
        for (const auto* texts : {&byEnglishKey_, &byOtherKey_}) {
            const auto found = texts->find(key);
            if (found != texts->end())
                return found->second;
        }
        return {};
    }

    std::wstring shown(const std::wstring& templateText, bool finnish) const
    {
        if (!finnish || templateText.empty())
            return templateText;
        std::wstring longest;
        for (int number : numbers(templateText)) {
            const auto f = finnish_.find(number);
            if (f != finnish_.end() && f->second.size() > longest.size())
                longest = f->second;
        }
        return longest.empty() ? templateText : longest;
    }
    // True when the label's text has a Finnish text of its own.
    bool translated(const std::wstring& templateText) const
    {
        for (int number : numbers(templateText)) {
            const auto e = english_.find(number);
            const auto f = finnish_.find(number);
            if (f != finnish_.end() && e != english_.end() && withoutAccelerator(f->second) != withoutAccelerator(e->second))
                return true;
        }
        return false;
    }

private:
    using TextNumbers = std::map<std::wstring, std::vector<int>>;

    static void add(TextNumbers& texts, const std::wstring& text, int number)
    {
        std::vector<int>& numbers = texts[labelKey(text)];
        if (std::find(numbers.begin(), numbers.end(), number) == numbers.end())
            numbers.push_back(number);
    }

    std::map<int, std::wstring> english_;
    std::map<int, std::wstring> finnish_;
    TextNumbers byEnglish_;
    TextNumbers byEnglishKey_;
    TextNumbers byOtherKey_;
};

INT_PTR CALLBACK quietProc(HWND, UINT msg, WPARAM, LPARAM)
{
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

struct DialogName {
    std::wstring text;   // a named resource
    WORD id = 0;         // a numbered one
    std::string label() const { return text.empty() ? std::to_string(id) : narrow(text); }
    LPCWSTR resource() const { return text.empty() ? MAKEINTRESOURCEW(id) : text.c_str(); }
};

BOOL CALLBACK collectName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR lp)
{
    DialogName d;
    if (IS_INTRESOURCE(name))
        d.id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
    else
        d.text = name;
    reinterpret_cast<std::vector<DialogName>*>(lp)->push_back(d);
    return TRUE;
}

// The template with DS_NOFAILCREATE, so controls of classes only the module
// registers (drawn by the module itself, without texts to measure) leave a
// gap instead of failing the dialog.
std::vector<char> templateCopy(HMODULE module, const DialogName& name)
{
    HRSRC res = FindResourceW(module, name.resource(), MAKEINTRESOURCEW(5));
    if (!res)
        return {};
    const char* data = static_cast<const char*>(LockResource(LoadResource(module, res)));
    std::vector<char> copy(data, data + SizeofResource(module, res));
    const bool extended = copy.size() > 4 && reinterpret_cast<const WORD*>(copy.data())[1] == 0xFFFF;
    const size_t styleAt = extended ? 12 : 0;
    DWORD style;
    std::memcpy(&style, copy.data() + styleAt, sizeof style);
    style = (style | DS_NOFAILCREATE) & ~static_cast<DWORD>(WS_VISIBLE);
    std::memcpy(copy.data() + styleAt, &style, sizeof style);
    return copy;
}

// A module's image with the names of its dialog templates, each created
// hidden from its template on request.
class ModuleDialogs {
public:
    explicit ModuleDialogs(const Module& module)
    {
        const std::wstring path = tavtest::binPath() + L"\\" + module.file;
        image_ = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        if (!image_) {
            fault_ = std::string(module.name) + ": cannot load " + narrow(path);
            return;
        }
        EnumResourceNamesW(image_, MAKEINTRESOURCEW(5), collectName, reinterpret_cast<LONG_PTR>(&names_));
    }
    ~ModuleDialogs()
    {
        if (image_)
            FreeLibrary(image_);
    }
    ModuleDialogs(const ModuleDialogs&) = delete;
    ModuleDialogs& operator=(const ModuleDialogs&) = delete;

    // Empty when the module loaded.
    const std::string& fault() const { return fault_; }
    const std::vector<DialogName>& names() const { return names_; }
    HWND create(const DialogName& name) const
    {
        const std::vector<char> copy = templateCopy(image_, name);
        return CreateDialogIndirectParamW(image_, reinterpret_cast<LPCDLGTEMPLATEW>(copy.data()), nullptr, quietProc,
                                          0);
    }

private:
    HMODULE image_ = nullptr;
    std::string fault_;
    std::vector<DialogName> names_;
};

struct ModuleResult {
    int dialogs = 0;
    std::vector<std::string> faults;
};

ModuleResult checkModule(const Module& module, const Translator& translator)
{
    ModuleResult result;
    const ModuleDialogs dialogs(module);
    if (!dialogs.fault().empty()) {
        result.faults.push_back(dialogs.fault());
        return result;
    }
    result.dialogs = static_cast<int>(dialogs.names().size());
    for (const DialogName& name : dialogs.names()) {
        for (const bool finnish : {false, true}) {
            HWND dlg = dialogs.create(name);
            const std::string where = std::string(module.name) + " dialog " + name.label() +
                                      (finnish ? " (Suomi)" : " (English)") + ": ";
            if (!dlg) {
                result.faults.push_back(where + "not created, error " + std::to_string(GetLastError()));
                continue;
            }
            for (HWND child : tavtest::childWindows(dlg)) {
                wchar_t text[1024] = L"";
                GetWindowTextW(child, text, 1024);
                const std::wstring shown = translator.shown(text, finnish);
                if (shown != text)
                    SetWindowTextW(child, shown.c_str());
            }
            for (const tavtest::LayoutFault& fault : tavtest::layoutCheckChildren(dlg))
                result.faults.push_back(where + tavtest::describe(fault));
            DestroyWindow(dlg);
        }
    }
    return result;
}

// Labels that read the same in Finnish: units, symbols of quantities,
// product and tool names, and words Finnish takes over as they are.
const wchar_t* const kSameInBothLanguages[] = {
    L"OK", L"3D", L"Pa", L"dB", L"dB(A)", L"mm", L"[kg/s]", L"CFU/s", L"Lpa", L"vlim:", L"Qv aq:", L"Qv beam:",
    L"Qmw:", L"dp1:", L"dp2:", L"dp3:", L"Vmin", L"Vmax", L"Velda...", L"FD Opening:", L"Min", L"Max", L"Status",
};

// True for a label with nothing to translate: no word (numbers, marks), a
// frequency band, a product code, or one of the labels above.
bool languageNeutral(const std::wstring& label)
{
    const std::wstring text = withoutAccelerator(label);
    for (const wchar_t* same : kSameInBothLanguages)
        if (text == same)
            return true;
    int letters = 0, longest = 0;
    for (wchar_t c : text) {
        letters = iswalpha(c) ? letters + 1 : 0;
        longest = std::max(longest, letters);
    }
    if (longest < 2)
        return true;
    const bool band = text.size() > 3 && text.compare(text.size() - 3, 3, L" Hz") == 0 && iswdigit(text[0]);
    bool code = text.size() >= 3;
    for (size_t i = 0; code && i < text.size(); ++i)
        code = i < 3 ? iswupper(text[i]) != 0 : (iswupper(text[i]) || iswdigit(text[i]) || text[i] == L'-' || text[i] == L'/');
    return band || (code && (text.size() == 3 || text[3] == L'-' || text[3] == L'/'));
}

// A numbered slot: the label reads as another label of its dialog but for
// its numbers ("Param 1", "Param 2"), a place the dialog fills with the
// product's own texts.
bool numberedSlot(const std::wstring& label, const std::vector<std::wstring>& dialogLabels)
{
    const auto pattern = [](const std::wstring& text) {
        std::wstring p;
        for (wchar_t c : text)
            if (!iswdigit(c))
                p += c;
            else if (p.empty() || p.back() != L'0')
                p += L'0';
        return p;
    };
    const std::wstring own = pattern(label);
    if (own == label)
        return false;
    for (const std::wstring& other : dialogLabels)
        if (other != label && pattern(other) == own)
            return true;
    return false;
}

// The labels of every dialog of the module that show English under Finnish:
// those whose language text has no Finnish of its own and those whose text
// the language database does not give at all.
struct TextAudit {
    int dialogs = 0;
    std::vector<std::string> untranslated;
    std::vector<std::string> notInDatabase;
};

TextAudit auditModule(const Module& module, const Translator& translator)
{
    TextAudit audit;
    const ModuleDialogs dialogs(module);
    if (!dialogs.fault().empty()) {
        audit.untranslated.push_back(dialogs.fault());
        return audit;
    }
    audit.dialogs = static_cast<int>(dialogs.names().size());
    for (const DialogName& name : dialogs.names()) {
        HWND dlg = dialogs.create(name);
        if (!dlg) {
            audit.untranslated.push_back(std::string(module.name) + " dialog " + name.label() + ": not created");
            continue;
        }
        std::vector<std::pair<HWND, std::wstring>> labels;
        std::vector<std::wstring> texts;
        for (HWND child = GetWindow(dlg, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            wchar_t text[1024] = L"";
            GetWindowTextW(child, text, 1024);
            labels.emplace_back(child, text);
            texts.push_back(text);
        }
        for (const auto& [child, text] : labels) {
            if (languageNeutral(text) || numberedSlot(text, texts) || translator.translated(text))
                continue;
            const std::string line = std::string(module.name) + " dialog " + name.label() + " item " +
                                     std::to_string(GetDlgCtrlID(child)) + ": \"" + narrow(text) + "\"";
            if (translator.numbers(text).empty())
                audit.notInDatabase.push_back(line);
            else
                audit.untranslated.push_back(line + " (text " + std::to_string(translator.numbers(text)[0]) + ")");
        }
        DestroyWindow(dlg);
    }
    return audit;
}

class DialogLayout : public ::testing::TestWithParam<Module> {
protected:
    static void SetUpTestSuite()
    {
        INITCOMMONCONTROLSEX init = {sizeof init, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&init);
    }
};

TEST(DialogLayoutTexts, BothLanguagesRead)
{
    const Translator translator;
    ASSERT_TRUE(translator.loaded());
    // A template label that is a language text shows its translation.
    EXPECT_EQ(withoutAccelerator(translator.shown(L"Cancel", true)), L"Peruuta");
    EXPECT_EQ(translator.shown(L"Cancel", false), L"Cancel");
    EXPECT_EQ(translator.shown(L"No such text in the language files", true), L"No such text in the language files");
    // A "#" template text is replaced by the text it marks.
    EXPECT_EQ(withoutAccelerator(translator.shown(L"#Cancel", true)), L"Peruuta");
    EXPECT_TRUE(translator.translated(L"&Cancel"));
    EXPECT_FALSE(translator.translated(L"No such text in the language files"));
    // A label differing from its text only by letter case or closing colon,
    // a template text in Finnish, and a module's default for a text number.
    EXPECT_EQ(withoutAccelerator(translator.shown(L"CANCEL:", true)), L"Peruuta");
    EXPECT_EQ(withoutAccelerator(translator.shown(L"Peruuta", true)), L"Peruuta");
    EXPECT_TRUE(translator.translated(L"Peruuta"));
    EXPECT_TRUE(translator.translated(L"ROOM DESIGN CRITERIAS"));
    EXPECT_FALSE(translator.numbers(L"ROOM DESIGN CRITERIAS").empty());
}

// A label that another of its dialog's labels repeats with other numbers is
// a slot the dialog fills; a numbered label of its own is not.
TEST(DialogLayoutTexts, NumberedSlotsNeedNoTranslation)
{
    const std::vector<std::wstring> labels = {L"Param 1", L"Param 2", L"Param 10", L"1. product", L"2. product",
                                              L"Room type 1", L"Cancel"};
    for (const wchar_t* text : {L"Param 1", L"Param 10", L"1. product"})
        EXPECT_TRUE(numberedSlot(text, labels)) << narrow(text);
    for (const wchar_t* text : {L"Room type 1", L"Cancel"})
        EXPECT_FALSE(numberedSlot(text, labels)) << narrow(text);
}

TEST(DialogLayoutTexts, NumbersUnitsAndCodesNeedNoTranslation)
{
    for (const wchar_t* text : {L"125", L"-", L"dB(A)", L"63 Hz", L"1k Hz", L"JEN", L"QUM-200-100", L"&OK", L"..."})
        EXPECT_TRUE(languageNeutral(text)) << narrow(text);
    for (const wchar_t* text : {L"Cancel", L"RESULTS", L"Left:", L"VIEW", L"Hz values", L"JENNY"})
        EXPECT_FALSE(languageNeutral(text)) << narrow(text);
}

TEST_P(DialogLayout, EveryTextFitsItsControl)
{
    const Translator translator;
    ASSERT_TRUE(translator.loaded());
    const ModuleResult result = checkModule(GetParam(), translator);
    std::printf("%s: %d dialogs checked in 2 languages\n", GetParam().name, result.dialogs);
    std::string report;
    for (const std::string& fault : result.faults)
        report += "  " + fault + "\n";
    EXPECT_TRUE(result.faults.empty()) << result.faults.size() << " texts do not fit:\n" << report;
}

// Under Finnish every label a user reads shows Finnish: its text is a
// language text, and that text has a translation of its own.
TEST_P(DialogLayout, EveryLanguageTextHasItsFinnish)
{
    if (!GetParam().languageTexts)
        GTEST_SKIP() << GetParam().name << " reads no language texts";
    const Translator translator;
    ASSERT_TRUE(translator.loaded());
    const TextAudit audit = auditModule(GetParam(), translator);
    std::printf("%s: %d dialogs audited\n", GetParam().name, audit.dialogs);
    std::string others;
    for (const std::string& line : audit.notInDatabase)
        others += "  " + line + "\n";
    EXPECT_TRUE(audit.notInDatabase.empty())
        << audit.notInDatabase.size() << " labels whose text the language database does not give:\n"
        << others;
    std::string report;
    for (const std::string& line : audit.untranslated)
        report += "  " + line + "\n";
    EXPECT_TRUE(audit.untranslated.empty()) << audit.untranslated.size() << " labels stay English in Finnish:\n"
                                            << report;
}

INSTANTIATE_TEST_SUITE_P(Modules, DialogLayout, ::testing::ValuesIn(kModules),
                         [](const ::testing::TestParamInfo<Module>& info) { return std::string(info.param.name); });

} // namespace
