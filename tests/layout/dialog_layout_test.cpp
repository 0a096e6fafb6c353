// Every dialog of every module, in English and in Finnish: each template is
// created as the module ships it, its labels given the language's texts (a
// label whose template text is a language text shows that text's
// translation), and every text measured against its control.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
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
};

const Module kModules[] = {
    {"TavDesign", L"TavDesign.exe"}, {"TavDsg", L"TavDsg.dll"},   {"TavApi", L"TavApi.dll"},
    {"TavDgr", L"TavDgr.dll"},       {"TavLwt", L"TavLwt.dll"},   {"TavDlw", L"TavDlw.dll"},
    {"TavMagi", L"TavMagi.dll"},     {"Ruvex", L"Ruvex.exe"},     {"Kestrum", L"Kestrum.dll"},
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

std::wstring withoutAccelerator(const std::wstring& text)
{
    std::wstring plain;
    for (wchar_t c : text)
        if (c != L'&')
            plain += c;
    return plain;
}

// What a label shows in each language: a template text that is a language
// text shows that text's translation (the longest, where several numbers
// share the English text).
class Translator {
public:
    Translator()
    {
        english_ = readLanguage(L"data/language/english.txt", "1512");
        finnish_ = readLanguage(L"data/language/finnish.txt", "1513");
        for (const auto& [number, text] : english_)
            byEnglish_[withoutAccelerator(text)].push_back(number);
    }
    bool loaded() const { return !english_.empty() && !finnish_.empty(); }

    std::wstring shown(const std::wstring& templateText, bool finnish) const
    {
        if (!finnish || templateText.empty())
            return templateText;
        const auto found = byEnglish_.find(withoutAccelerator(templateText));
        if (found == byEnglish_.end())
            return templateText;
        std::wstring longest = templateText;
        for (int number : found->second) {
            const auto f = finnish_.find(number);
            if (f != finnish_.end() && f->second.size() > longest.size())
                longest = f->second;
        }
        return longest;
    }

private:
    std::map<int, std::wstring> english_;
    std::map<int, std::wstring> finnish_;
    std::map<std::wstring, std::vector<int>> byEnglish_;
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

struct ModuleResult {
    int dialogs = 0;
    std::vector<std::string> faults;
};

ModuleResult checkModule(const Module& module, const Translator& translator)
{
    ModuleResult result;
    const std::wstring path = tavtest::binPath() + L"\\" + module.file;
    HMODULE image = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!image) {
        result.faults.push_back(std::string(module.name) + ": cannot load " + narrow(path));
        return result;
    }
    std::vector<DialogName> names;
    EnumResourceNamesW(image, MAKEINTRESOURCEW(5), collectName, reinterpret_cast<LONG_PTR>(&names));
    result.dialogs = static_cast<int>(names.size());
    for (const DialogName& name : names) {
        const std::vector<char> copy = templateCopy(image, name);
        for (const bool finnish : {false, true}) {
            HWND dlg = CreateDialogIndirectParamW(image, reinterpret_cast<LPCDLGTEMPLATEW>(copy.data()), nullptr,
                                                  quietProc, 0);
            const std::string where = std::string(module.name) + " dialog " + name.label() +
                                      (finnish ? " (Suomi)" : " (English)") + ": ";
            if (!dlg) {
                result.faults.push_back(where + "not created, error " + std::to_string(GetLastError()));
                continue;
            }
            std::vector<HWND> children;
            EnumChildWindows(
                dlg,
                [](HWND wnd, LPARAM lp) -> BOOL {
                    reinterpret_cast<std::vector<HWND>*>(lp)->push_back(wnd);
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&children));
            for (HWND child : children) {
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
    FreeLibrary(image);
    return result;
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
    EXPECT_EQ(translator.shown(L"Cancel", true), L"Peruuta");
    EXPECT_EQ(translator.shown(L"Cancel", false), L"Cancel");
    EXPECT_EQ(translator.shown(L"No such text in the language files", true), L"No such text in the language files");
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

INSTANTIATE_TEST_SUITE_P(Modules, DialogLayout, ::testing::ValuesIn(kModules),
                         [](const ::testing::TestParamInfo<Module>& info) { return std::string(info.param.name); });

} // namespace
