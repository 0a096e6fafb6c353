// Texts shown against the sample language database: english.txt and
// finnish.txt read as text (record "[S number]", attribute 1512 English,
// 1513 Finnish), compared without accelerator marks, menu shortcuts and
// line breaks.
#include "e2e_shown_texts.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "tav_test_support.h"
#include "technical_record_names.h"

namespace e2e {

namespace {

// The text as compared: "&" marks gone ("&&" kept as one), a tab and what
// follows it (a menu's shortcut) cut, line breaks as blanks, blanks
// collapsed and trimmed.
std::string comparable(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&')
                out += text[++i];
            continue;
        }
        if (c == '\t')
            break;
        if (c == '\r' || c == '\n')
            c = ' ';
        if (c == ' ' && (out.empty() || out.back() == ' '))
            continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// A word: two letters in a row (any byte of a UTF-8 letter counts).
bool hasWord(const std::string& text)
{
    int run = 0;
    for (unsigned char c : text) {
        run = (std::isalpha(c) || c >= 0x80) ? run + 1 : 0;
        if (run >= 2)
            return true;
    }
    return false;
}

// A recorded or stored text with its escapes undone: \n, \r, \t, \\ and \".
std::string unescaped(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            out += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Number to text of one attribute of a language file.
std::map<long, std::string> languageFile(const wchar_t* name, const char* attribute)
{
    std::map<long, std::string> texts;
    std::istringstream in(tavtest::readFileBytes(tavtest::sourcePath(std::wstring(L"data/language/") + name)));
    const std::string prefix = std::string(attribute) + " = \"";
    long number = -1;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.compare(0, 3, "[S ") == 0)
            number = std::strtol(line.c_str() + 3, nullptr, 10);
        else if (number >= 0 && line.compare(0, prefix.size(), prefix) == 0 && line.size() > prefix.size())
            texts[number] = unescaped(line.substr(prefix.size(), line.size() - prefix.size() - 1));
    }
    return texts;
}

// A text and the parts of a prompt ("|" between them), as compared.
std::vector<std::string> forms(const std::string& text)
{
    std::vector<std::string> out{comparable(text)};
    if (text.find('|') == std::string::npos)
        return out;
    std::istringstream parts(text);
    for (std::string part; std::getline(parts, part, '|');)
        out.push_back(comparable(part));
    return out;
}

// The lines of a text of several lines that read as a sentence (three
// words or more): a list that shows a message row by row, after what the
// program puts before it, shows them alone.
std::vector<std::string> sentenceLines(const std::string& text)
{
    std::vector<std::string> out;
    if (text.find('\n') == std::string::npos)
        return out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::string form = comparable(line);
        if (std::count(form.begin(), form.end(), ' ') >= 2)
            out.push_back(form);
    }
    return out;
}

class Database {
public:
    Database()
    {
        std::istringstream in(tavtest::readFileBytes(tavtest::sourcePath(L"data/language/stays_english.txt")));
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty() && line[0] != '#')
                stays_.insert(comparable(unescaped(line)));
        }
        const std::map<long, std::string> english = languageFile(L"english.txt", "1512");
        const std::map<long, std::string> finnish = languageFile(L"finnish.txt", "1513");
        for (const auto& [number, text] : finnish) {
            // A Finnish text that only copies the English one is no Finnish:
            // it passes only from the stays-English list.
            const auto en = english.find(number);
            if (en != english.end() && comparable(en->second) == comparable(text))
                continue;
            for (const std::string& form : forms(text))
                finnish_.insert(form);
            std::istringstream lines(text);
            for (std::string line; text.find('\n') != std::string::npos && std::getline(lines, line);)
                finnishLines_.insert(comparable(line));
            if (text.find('{') != std::string::npos)
                filledIn(text);
        }
        for (const auto& [number, text] : english) {
            const auto fi = finnish.find(number);
            if (fi == finnish.end() || comparable(fi->second) == comparable(text))
                continue;
            std::vector<std::string> all = forms(text);
            const std::vector<std::string> lines = sentenceLines(text);
            all.insert(all.end(), lines.begin(), lines.end());
            for (const std::string& form : all)
                if (!finnish_.count(form))
                    english_.emplace(form, number);
        }
        finnishPages();
        for (const std::string& name : tavtest::technicalRecordNames())
            technical_.insert(comparable(name));
    }
    bool passes(const std::string& text) const
    {
        return !hasWord(text) || finnish_.count(text) || stays_.count(text) ||
               std::any_of(filled_.begin(), filled_.end(), [&](const std::regex& r) { return std::regex_match(text, r); });
    }
    // A text of lines passes whole, or as a run of lines that passes
    // followed by lines that pass so (a header put together from texts).
    bool passesInParts(const std::vector<std::string>& lines, size_t from = 0) const
    {
        std::string joined;
        for (size_t end = from; end < lines.size(); ++end) {
            joined += (joined.empty() ? "" : " ") + lines[end];
            if (passes(comparable(joined)) && (end + 1 == lines.size() || passesInParts(lines, end + 1)))
                return true;
        }
        return false;
    }
    // A line of a Finnish text of several lines, as a warning log shows the
    // first line of a message.
    bool finnishLine(const std::string& text) const { return finnishLines_.count(text) != 0; }
    // A technical record's name, which the data give in English only.
    bool technicalName(const std::string& text) const { return technical_.count(text) != 0; }
    // The number whose English text this is, or -1.
    long englishNumber(const std::string& text) const
    {
        const auto at = english_.find(text);
        return at == english_.end() ? -1 : at->second;
    }
    // Whether the line begins with a text that passes, the rest filled in
    // by the program (after a blank, a colon or a full stop).
    bool beginsWithPassing(const std::string& line) const
    {
        for (size_t end = line.size(); end-- > 2;)
            if ((line[end] == ' ' || line[end] == ':' || line[end] == '.') && hasWord(line.substr(0, end)) &&
                (passes(comparable(line.substr(0, end))) || passes(comparable(line.substr(0, end + 1)))))
                return englishNumber(comparable(line.substr(0, end))) < 0;
        return false;
    }

private:
    // A text the program fills in ("{file}" where it puts a number or a
    // name): the text and each of its lines pass with anything in place of
    // the names in braces.
    void filledIn(const std::string& text)
    {
        std::vector<std::string> parts{comparable(text)};
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            parts.push_back(comparable(line));
        for (const std::string& part : parts) {
            std::string pattern;
            for (size_t i = 0; i < part.size(); ++i) {
                const size_t close = part[i] == '{' ? part.find('}', i) : std::string::npos;
                if (close != std::string::npos) {
                    pattern += ".+";
                    i = close;
                    continue;
                }
                if (std::strchr("\\^$.|?*+()[]{}", part[i]))
                    pattern += '\\';
                pattern += part[i];
            }
            filled_.emplace_back(pattern);
        }
    }
    // The Finnish product pages' texts: tab titles, product names and the
    // method names inside "[*METHOD:module;number;name;]".
    void finnishPages()
    {
        std::istringstream in(tavtest::readFileBytes(tavtest::sourcePath(L"data/productpages_fi/products.txt")));
        const std::string method = "[*METHOD:";
        for (std::string line; std::getline(in, line);) {
            const size_t open = line.find("= \""), close = line.rfind('"');
            if (open == std::string::npos || close <= open + 3)
                continue;
            std::string text = line.substr(open + 3, close - open - 3);
            const size_t first = text.find(';'), second = text.find(';', first + 1);
            if (text.compare(0, method.size(), method) == 0 && first != std::string::npos &&
                second != std::string::npos)
                text = text.substr(second + 1, text.find(';', second + 1) - second - 1);
            finnish_.insert(comparable(text));
        }
    }

    std::set<std::string> finnish_;
    std::set<std::string> finnishLines_;
    std::map<std::string, long> english_;
    std::set<std::string> stays_;
    std::set<std::string> technical_;
    std::vector<std::regex> filled_;
};

// Why the text fails, or empty.
std::string failure(const Database& db, const std::string& kind, const std::string& shown)
{
    const std::string text = comparable(shown);
    std::vector<std::string> lines;
    std::istringstream split(shown);
    for (std::string line; std::getline(split, line);)
        lines.push_back(comparable(line));
    if (db.passes(text) || db.passesInParts(lines))
        return "";
    if (const long number = db.englishNumber(text); number >= 0)
        return "the English text of " + std::to_string(number);
    if (db.technicalName(text))
        return "a technical record's English name";
    // A drawn page's label, a web page's cell and a dialog's item hold data
    // beside texts: only a text that is the English one of a numbered text
    // fails there.
    if (kind == "drawn" || kind == "webpage" || kind == "dialog")
        return "";
    // A box's line and the status bar's message may begin with a text and go
    // on with what the program fills in (a row, a code, a number).
    if (kind == "box" || kind == "status") {
        for (const std::string& line : lines) {
            if (db.passes(line) || db.beginsWithPassing(line) || line.find('\\') != std::string::npos)
                continue;
            const long number = db.englishNumber(line);
            return number >= 0 ? "a line is the English text of " + std::to_string(number)
                               : "the line \"" + line + "\" is not in the language database";
        }
        return "";
    }
    if (kind == "log") {
        // A warning log's message may begin with the row it is about
        // ("R1, JEN/A-100-1200: ...").
        const size_t after = text.rfind(": ");
        const std::string own = after == std::string::npos ? text : text.substr(after + 2);
        if (db.beginsWithPassing(text) || db.finnishLine(text) ||
            (after != std::string::npos && (db.passes(own) || db.finnishLine(own))))
            return "";
    }
    return "not in the language database";
}

} // namespace

ShownTexts::ShownTexts(const std::wstring& file) : file_(file)
{
    DeleteFileW(file_.c_str());
    SetEnvironmentVariableW(L"TAV_SHOWN_TEXTS", file_.c_str());
}

ShownTexts::~ShownTexts()
{
    SetEnvironmentVariableW(L"TAV_SHOWN_TEXTS", nullptr);
}

void ShownTexts::clear() const
{
    // The program opens the file for each line it adds: while it holds it,
    // the file cannot be deleted but can be emptied.
    if (DeleteFileW(file_.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND)
        return;
    HANDLE file = CreateFileW(file_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, TRUNCATE_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
}

std::vector<std::string> ShownTexts::lines() const
{
    std::vector<std::string> out;
    std::istringstream in(tavtest::readFileBytes(file_));
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            out.push_back(line);
    return out;
}

int shownOfKind(const std::vector<std::string>& recorded, const std::string& kind)
{
    int n = 0;
    for (const std::string& line : recorded)
        n += line.compare(0, kind.size() + 1, kind + "\t") == 0 ? 1 : 0;
    return n;
}

std::vector<std::string> webPageCells(const std::wstring& text)
{
    std::vector<std::string> cells;
    std::wstring cell;
    for (wchar_t c : text + L"\n") {
        if (c != L'\t' && c != L'\n' && c != L'\r') {
            cell += c;
            continue;
        }
        const int n = WideCharToMultiByte(CP_UTF8, 0, cell.c_str(), -1, nullptr, 0, nullptr, nullptr);
        if (!cell.empty() && n > 1) {
            std::string utf8(static_cast<size_t>(n), '\0');
            WideCharToMultiByte(CP_UTF8, 0, cell.c_str(), -1, &utf8[0], n, nullptr, nullptr);
            utf8.resize(static_cast<size_t>(n - 1));
            cells.push_back("webpage\t" + utf8);
        }
        cell.clear();
    }
    return cells;
}

std::string englishTextsShown(const std::vector<std::string>& recorded)
{
    static const Database db;
    std::string failed;
    std::set<std::string> told;
    for (const std::string& line : recorded) {
        const size_t tab = line.find('\t');
        const std::string kind = line.substr(0, tab);
        const std::string text = tab == std::string::npos ? "" : unescaped(line.substr(tab + 1));
        const std::string why = failure(db, kind, text);
        if (!why.empty() && told.insert(kind + text).second)
            failed += kind + ": " + comparable(text) + " (" + why + ")\n";
    }
    return failed;
}

} // namespace e2e
