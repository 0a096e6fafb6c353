// The texts the modules hand to the message routines as literals, read from
// their sources: a message box shows a language text by its number, or a
// text listed as staying English (data/language/stays_english.txt).
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace msgliterals {

// A literal text of a message call: where it is, and the text number the
// call gives with it (-1 for a routine that takes no number or a literal 0,
// 0 for a number that is not a literal).
struct MessageLiteral {
    std::string where; // "file:line"
    long number;
    std::string text;
};

// The literal texts (adjacent literals joined, escapes undone) of the calls
// of the message routines in one source: the message boxes of gw, TavApi's
// qa_msgbox, the system's MessageBox and the boxes of a language text by
// number (qlg_okmsg, qlg_gwmsg_info...). A literal inside another qlg_ call
// is the default of a language text and is not taken. A text handed over in
// a variable is read where it is assembled: the variable's declaration with
// its value and what is added to it after.
std::vector<MessageLiteral> messageLiterals(const std::string& source, const std::string& file);

// The text as compared: its words between single blanks (line breaks and
// runs of blanks as one blank, none at the ends).
std::string comparable(const std::string& text);

// One line per literal that fails: a numbered one whose English text is not
// its number's, an unnumbered one with a word that the stays-English list
// (comparable texts) does not name.
std::vector<std::string> unlistedMessages(const std::vector<MessageLiteral>& literals,
                                          const std::map<long, std::string>& english,
                                          const std::set<std::string>& staysEnglish);

// A dialog caption's text number as the source hands it to the caption
// routines (dsgdlg_set_caption, qlg_setdlgname...): each number literal of
// the argument, and a name the same source sets to a number literal.
struct CaptionNumber {
    std::string where; // "file:line"
    long number;
};

std::vector<CaptionNumber> captionNumbers(const std::string& source, const std::string& file);

// The comparable texts of the stays-English list's text (comments and empty
// lines left out, \r, \n, \t, \\ and \" undone).
std::set<std::string> staysEnglishTexts(const std::string& list);

} // namespace msgliterals
