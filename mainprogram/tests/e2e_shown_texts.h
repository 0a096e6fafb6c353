// The texts the program recorded as it showed them (TAV_SHOWN_TEXTS), held
// against the language database of the sample data and the list of texts
// that stay English in Finnish mode (data/language/stays_english.txt).
#pragma once

#include <string>
#include <vector>

namespace e2e {

// The file the program records into while the object lives: the variable
// is set for the programs started meanwhile and cleared again after.
class ShownTexts {
public:
    explicit ShownTexts(const std::wstring& file);
    ~ShownTexts();
    ShownTexts(const ShownTexts&) = delete;
    ShownTexts& operator=(const ShownTexts&) = delete;
    // Forgets what was recorded so far.
    void clear() const;
    // The lines recorded so far, "kind<TAB>text".
    std::vector<std::string> lines() const;

private:
    std::wstring file_;
};

// How many of the recorded lines are of the kind.
int shownOfKind(const std::vector<std::string>& recorded, const std::string& kind);

// A web page's text as copied from the web window, as recorded lines of
// kind "webpage": one a cell, between tabs and line ends.
std::vector<std::string> webPageCells(const std::wstring& text);

// The texts a Finnish user should not meet, one line each: "kind: text
// (why)\n"; empty when there are none. A text passes when it has no word, is a Finnish text of the
// database or on the stays-English list; a message line (of a box or of
// the status bar, kind "status") also passes when
// it begins with such a text and goes on with what the program fills in
// (a file name, a number); a Finnish text with names in braces ("{file}",
// which the program fills in) passes with anything in their place, whole
// and line by line. It fails as the English text of a numbered
// text whose Finnish differs, or as a text the database does not have;
// a label of a drawn page (kind "drawn"), a web page's cell ("webpage") or
// a dialog's item ("dialog"), which hold data too, fail only as the former
// or as a technical record's name, which the data give in English only; a
// warning log's message ("log", its first line) passes also after the row
// it names ("R1, JEN/A-100-1200: ...").
std::string englishTextsShown(const std::vector<std::string>& recorded);

} // namespace e2e
