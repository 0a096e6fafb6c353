// The message routines' literal texts read from C++ sources: a small
// tokenizer (comments, directives, literals, names and punctuation) and the
// argument lists of the routines' calls.
#include "sample_message_literals.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <utility>

namespace msgliterals {

namespace {

// Character literals are filed under number too, so that a quote character such as '"' is never
// taken for a message text.
enum class Kind { name, text, number, punct };

// A text's value is its body without quotes and with escapes undone, while a character literal
// keeps its raw body. Punctuation comes one character at a time, so "+=" is the two tokens "+" and
// "=", and "==" is "=" twice; the scans below test for operators in that form.
struct Token {
    Kind kind;
    std::string value;
    int line;
};

// The routines: the index of the text number's argument (-1: none) and of
// the text's.
const std::map<std::string, std::pair<int, int>> kRoutines = {
    {"gwmsg_info", {-1, 1}},     {"gwmsg_infof", {-1, 1}},      {"gwmsg_okcancel", {-1, 1}},
    {"gwmsg_yesno", {-1, 1}},    {"gwmsg_yesnocancel", {-1, 1}}, {"gwmsgbox", {-1, 1}},
    {"MessageBoxA", {-1, 1}},    {"MessageBoxW", {-1, 1}},       {"qa_msgbox", {-1, 2}},
    {"qlg_okmsg", {1, 2}},       {"qlg_okcancelmsg", {1, 2}},    {"qlg_gwmsg_info", {1, 2}},
    {"qlg_gwmsg_infof", {1, 2}}, {"qlg_qamsg_info", {1, 2}},     {"cadexp_warn", {1, 2}},
    {"cadexp_warnf", {1, 2}},    {"message", {0, 1}}, // the CAD link's box, 0 for a text without a number
};

// The caption routines: the text number is their second argument.
// ord_text_dlg hands its second argument, the title number, to
// qlg_setdlgname_wsz.
const std::set<std::string> kCaptionRoutines = {"dsgdlg_set_caption", "qlg_setdlgname", "qlg_setdlgname_wsz",
                                                "qlg_setdlgname_extra_wsz", "ord_text_dlg"};

bool isNameChar(char c)
{
    // The cast is needed because isalnum is undefined for a negative char, which bytes above 127
    // can be.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// A literal's body with its escapes undone (\x and octal as one byte).
std::string decoded(const std::string& body)
{
    std::string out;
    for (size_t i = 0; i < body.size(); ++i) {
        // A backslash that ends the body has nothing to escape and is kept as it is.
        if (body[i] != '\\' || i + 1 == body.size()) {
            out += body[i];
            continue;
        }
        const char c = body[++i];
        if (c == 'x') {
            size_t end = i + 1;
            while (end < body.size() && std::isxdigit(static_cast<unsigned char>(body[end])))
                ++end;
            // The digits are read to the first character that is not hexadecimal, and the value is
            // cut to one byte: \x41 gives 65, an "A".
            out += static_cast<char>(std::strtol(body.substr(i + 1, end - i - 1).c_str(), nullptr, 16));
            i = end - 1;
        } else if (c >= '0' && c <= '7') {
            size_t end = i;
            // An octal escape takes at most three digits: \101 gives 64 + 1 = 65, an "A", and a
            // fourth digit would be plain text.
            while (end < body.size() && end < i + 3 && body[end] >= '0' && body[end] <= '7')
                ++end;
            out += static_cast<char>(std::strtol(body.substr(i, end - i).c_str(), nullptr, 8));
            // Left on the last digit, since the loop's own ++i moves on to the next character.
            i = end - 1;
        } else {
            out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
        }
    }
    return out;
}

// Skips a quoted literal starting at i; its body.
std::string quoted(const std::string& s, size_t& i)
{
    const char quote = s[i];
    size_t j = i + 1;
    // An escape is stepped over as a pair, so \" does not end the literal. A line end does, which
    // keeps an unmatched quote, such as an apostrophe, from swallowing the rest of the source.
    while (j < s.size() && s[j] != quote && s[j] != '\n')
        j += s[j] == '\\' ? 2 : 1;
    // The step of two can carry j past the end of the source after a last backslash, hence the
    // min.
    std::string body = s.substr(i + 1, std::min(j, s.size()) - i - 1);
    i = j + 1;
    return body;
}

// Blanks, comments and directives leave no token, so the scans can look at direct neighbours (k -
// 1, k + 1) however the source is laid out. Lines are counted from 1, and each branch that passes
// a line break has to count it.
std::vector<Token> tokens(const std::string& s)
{
    std::vector<Token> out;
    int line = 1;
    // True until the first token of a line: only there does "#" begin a directive. Blanks and
    // comments before it do not change that.
    bool lineStart = true;
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '\n') {
            ++line;
            ++i;
            lineStart = true;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (lineStart && c == '#') {
            // A directive, continued lines and all.
            while (i < s.size() && s[i] != '\n') {
                // Steps onto the escaped line break, and the ++i below then steps over it, so the
                // loop does not stop there. The break that ends the directive is left for the
                // first branch, which counts it and sets lineStart again.
                if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '\n')
                    ++line, ++i;
                ++i;
            }
        } else if (s.compare(i, 2, "//") == 0) {
            while (i < s.size() && s[i] != '\n')
                ++i;
        } else if (s.compare(i, 2, "/*") == 0) {
            size_t end = s.find("*/", i + 2);
            // A block comment that is never closed takes the rest of the source.
            end = end == std::string::npos ? s.size() : end + 2;
            for (size_t k = i; k < end; ++k)
                line += s[k] == '\n' ? 1 : 0;
            i = end;
        } else if (c == '"' || c == '\'') {
            lineStart = false;
            const int at = line;
            const std::string body = quoted(s, i);
            out.push_back({c == '"' ? Kind::text : Kind::number, c == '"' ? decoded(body) : body, at});
        } else if (isNameChar(c)) {
            lineStart = false;
            size_t end = i;
            // A dot belongs to the word only if the word began with a digit: 1.5 is one token, but
            // text.c_str is three, which readName relies on.
            while (end < s.size() && (isNameChar(s[end]) || (std::isdigit(static_cast<unsigned char>(c)) &&
                                                              s[end] == '.')))
                ++end;
            const std::string word = s.substr(i, end - i);
            // Set before the check for a prefix: the continue then drops the word and leaves i on
            // the quote, so the next round reads L"Wide" just as "Wide".
            i = end;
            // A prefixed literal: L"...", u8"...".
            if (i < s.size() && (s[i] == '"' || s[i] == '\'') &&
                (word == "L" || word == "u8" || word == "u" || word == "U"))
                continue;
            out.push_back({std::isdigit(static_cast<unsigned char>(c)) ? Kind::number : Kind::name, word, line});
        } else {
            lineStart = false;
            out.push_back({Kind::punct, std::string(1, c), line});
            ++i;
        }
    }
    return out;
}

bool opens(const Token& t)
{
    // The kind is tested as well, so that a literal "(" in a message does not count as a bracket.
    return t.kind == Kind::punct && (t.value == "(" || t.value == "[" || t.value == "{");
}

bool closes(const Token& t)
{
    return t.kind == Kind::punct && (t.value == ")" || t.value == "]" || t.value == "}");
}

// The tokens of each argument of the call whose "(" is at open; literals
// inside a qlg_ call are left out.
std::vector<std::vector<Token>> arguments(const std::vector<Token>& toks, size_t open)
{
    // Starts with one empty argument, so a call with empty brackets still gives a list of size 1.
    std::vector<std::vector<Token>> args(1);
    // One entry per open bracket, so its size is the depth; the entry tells whether literals at
    // that depth are left out.
    std::vector<bool> inLanguageCall;
    // The token at open must be an opening bracket: the first round puts its entry on the stack,
    // and the back() and pop_back() below need one there.
    for (size_t k = open; k < toks.size(); ++k) {
        const Token& t = toks[k];
        if (opens(t)) {
            // The routine's own list counts as no language call, even
            // for the qlg_ routines.
            const bool language = !inLanguageCall.empty() && t.value == "(" && toks[k - 1].kind == Kind::name &&
                                  toks[k - 1].value.compare(0, 4, "qlg_") == 0;
            if (!inLanguageCall.empty())
                args.back().push_back(t);
            // The mark passes down to inner brackets: in qlg_copy_def(t, g("%s")) the bracket of g
            // is no language call itself, yet its "%s" is left out too.
            inLanguageCall.push_back(language || (!inLanguageCall.empty() && inLanguageCall.back()));
            continue;
        }
        if (closes(t)) {
            inLanguageCall.pop_back();
            // The bracket that closes the call itself ends the list and is not part of an
            // argument; inner ones are kept.
            if (inLanguageCall.empty())
                break;
            args.back().push_back(t);
            continue;
        }
        // Ends the list at whatever depth, so that unbalanced brackets cannot run on into the
        // following statements.
        if (t.kind == Kind::punct && t.value == ";")
            break;
        // Only a comma directly in the call's own list separates: f(a, g(b, c)) has the two
        // arguments a and g(b, c).
        if (inLanguageCall.size() == 1 && t.kind == Kind::punct && t.value == ",")
            args.emplace_back();
        else if (t.kind != Kind::text || !inLanguageCall.back())
            args.back().push_back(t);
    }
    return args;
}

// The name a text argument is only read from (`text` or `text.c_str()`),
// or nothing.
std::string readName(const std::vector<Token>& arg)
{
    if (arg.empty() || arg[0].kind != Kind::name)
        return {};
    if (arg.size() == 1)
        return arg[0].value;
    // The five tokens are the name, ".", the method, "(" and ")". A longer expression gives no
    // name, and its own literals are then taken instead.
    const bool method = arg.size() == 5 && arg[1].value == "." && (arg[2].value == "c_str" || arg[2].value == "data") &&
                        arg[3].value == "(" && arg[4].value == ")";
    return method ? arg[0].value : std::string{};
}

// The tokens of the text a message is assembled in before its call at
// `call`: the value of the nearest declaration of the name
// (`std::string text = "..." + id;`) or of a later assignment, which
// replaces it, and each `text += ...` after that, to ";" outside brackets,
// literals inside a qlg_ call left out.
std::vector<Token> assembledTokens(const std::vector<Token>& toks, size_t call, const std::string& name)
{
    std::vector<Token> out;
    // Stays at call if no declaration is found. The second loop then has no round and the result
    // is empty, so a parameter or a member yields no texts.
    size_t declared = call;
    // The test comes before the decrement, so k runs from call - 1 down to 1 and toks[k - 1]
    // exists.
    for (size_t k = call; k-- > 1;) {
        // A declaration is told from an assignment by the name in front of it, the type: "string"
        // in `std::string text = ...`, where `text = ...` follows punctuation. The test on the
        // second token rules out "==".
        if (toks[k].kind == Kind::name && toks[k].value == name && toks[k - 1].kind == Kind::name &&
            k + 2 < call && toks[k + 1].value == "=" && toks[k + 2].value != "=") {
            declared = k;
            break;
        }
    }
    for (size_t k = declared; k < call; ++k) {
        // A name after "." is another object's member, as in link.text(1, ...), and not this
        // variable.
        if (toks[k].kind != Kind::name || toks[k].value != name || k + 2 >= call || toks[k - 1].value == ".")
            continue;
        const bool replaces = toks[k + 1].value == "=" && toks[k + 2].value != "=";
        if (!replaces && !(toks[k + 1].value == "+" && toks[k + 2].value == "="))
            continue;
        // What was gathered before is overwritten at this point and never shown: after `text =
        // own; text += "\r\n";` only the "\r\n" is left.
        if (replaces)
            out.clear();
        // The first entry stands for the statement itself and is never popped, so back() is valid
        // throughout.
        std::vector<bool> inLanguageCall{false};
        // The value starts two tokens after the name for "=" and three for "+=". The outer k is
        // moved along, so the search goes on behind this statement.
        for (k += toks[k + 1].value == "=" ? 2 : 3; k < call; ++k) {
            const Token& t = toks[k];
            if (opens(t)) {
                const bool language = t.value == "(" && toks[k - 1].kind == Kind::name &&
                                      toks[k - 1].value.compare(0, 4, "qlg_") == 0;
                inLanguageCall.push_back(language || inLanguageCall.back());
            } else if (closes(t) && inLanguageCall.size() > 1) {
                inLanguageCall.pop_back();
            } else if (inLanguageCall.size() == 1 && t.kind == Kind::punct && t.value == ";") {
                // Kept, so that the texts of two statements stay apart.
                out.push_back(t);
                break;
            }
            if (t.kind != Kind::text || !inLanguageCall.back())
                out.push_back(t);
        }
    }
    return out;
}

// A text with its printf directives left out.
std::string withoutDirectives(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        ++i;
        // Skips flags, width, precision and length; the loop's ++i then drops the conversion
        // letter. " %0.0f Pa" becomes "  Pa", and "%%" vanishes whole.
        while (i < text.size() && std::strchr("-+ #0123456789.*hlLzjt", text[i]))
            ++i;
    }
    return out;
}

// A word: two letters in a row, printf directives not counted.
bool hasWord(const std::string& text)
{
    int run = 0;
    for (unsigned char c : withoutDirectives(text)) {
        // A character that is no letter starts the count anew, so "5 m" has no word while "Pa" is
        // one.
        run = std::isalpha(c) ? run + 1 : 0;
        if (run >= 2)
            return true;
    }
    return false;
}

} // namespace

// Each call found among the tokens is cut into arguments, and the text argument is read either
// directly or, if it is just a variable, from the statements before the call. Results are in the
// order of the calls, not of the literals' lines.
std::vector<MessageLiteral> messageLiterals(const std::string& source, const std::string& file)
{
    std::vector<MessageLiteral> found;
    const std::vector<Token> toks = tokens(source);
    for (size_t t = 0; t + 1 < toks.size(); ++t) {
        // Whole tokens are looked up, so gwmsg_info_other does not match gwmsg_info. A prototype
        // does match, but has no literal to report.
        const auto routine = kRoutines.find(toks[t].value);
        if (toks[t].kind != Kind::name || routine == kRoutines.end() || toks[t + 1].value != "(")
            continue;
        const std::vector<std::vector<Token>> args = arguments(toks, t + 1);
        const auto [numberAt, textAt] = routine->second;
        // This covers the number's argument as well, because it stands before the text's in each
        // entry of kRoutines.
        if (static_cast<int>(args.size()) <= textAt)
            continue;
        long number = -1;
        if (numberAt >= 0) {
            const std::vector<Token>& given = args[static_cast<size_t>(numberAt)];
            // The argument must be one token that starts with a digit; a constant, a variable or
            // an expression gives 0, which unlistedMessages lets pass.
            const bool literal = given.size() == 1 && given[0].kind == Kind::number &&
                                 std::isdigit(static_cast<unsigned char>(given[0].value[0]));
            number = literal ? std::strtol(given[0].value.c_str(), nullptr, 10) : 0;
            // No text has the number 0: the text goes without one.
            if (literal && number == 0)
                number = -1;
        }
        const std::vector<Token>& given = args[static_cast<size_t>(textAt)];
        const std::string name = readName(given);
        const std::vector<Token> text = name.empty() ? given : assembledTokens(toks, t, name);
        for (size_t k = 0; k < text.size(); ++k) {
            if (text[k].kind != Kind::text)
                continue;
            // The line is that of the first piece, and for a variable it lies in the statement
            // that adds the text, not in the call.
            MessageLiteral literal{file + ":" + std::to_string(text[k].line), number, text[k].value};
            // Only direct neighbours are joined. In `c ? "First" : "Second"` the ":" stands
            // between them, so they are reported as two texts.
            while (k + 1 < text.size() && text[k + 1].kind == Kind::text)
                literal.text += text[++k].value;
            found.push_back(literal);
        }
    }
    return found;
}

std::vector<CaptionNumber> captionNumbers(const std::string& source, const std::string& file)
{
    const std::vector<Token> toks = tokens(source);
    const auto isLiteral = [](const Token& t) {
        return t.kind == Kind::number && std::isdigit(static_cast<unsigned char>(t.value[0]));
    };
    // Names set to a number: enumerators and constants.
    std::map<std::string, long> named;
    // A pass of its own over the whole source, so a name may be set after the call that uses it.
    // Scopes are not told apart: if a name is set more than once, the last value counts.
    for (size_t t = 0; t + 2 < toks.size(); ++t)
        if (toks[t].kind == Kind::name && toks[t + 1].value == "=" && isLiteral(toks[t + 2]))
            named[toks[t].value] = std::strtol(toks[t + 2].value.c_str(), nullptr, 10);
    std::vector<CaptionNumber> found;
    for (size_t t = 0; t + 1 < toks.size(); ++t) {
        if (toks[t].kind != Kind::name || !kCaptionRoutines.count(toks[t].value) || toks[t + 1].value != "(")
            continue;
        const std::vector<std::vector<Token>> args = arguments(toks, t + 1);
        if (args.size() < 2)
            continue;
        // Each token is looked at, so `working.rows ? 20552 : 20554` yields both numbers. A name
        // that was not set to a number in this source, as in a prototype, yields nothing.
        for (const Token& given : args[1]) {
            const auto name = named.find(given.value);
            if (isLiteral(given))
                found.push_back({file + ":" + std::to_string(given.line), std::strtol(given.value.c_str(), nullptr, 10)});
            else if (given.kind == Kind::name && name != named.end())
                found.push_back({file + ":" + std::to_string(given.line), name->second});
        }
    }
    return found;
}

std::string comparable(const std::string& text)
{
    std::istringstream words(text);
    std::string out;
    // The stream splits at white space and drops it at both ends, so "Two\r\nlines" becomes "Two
    // lines" and a blank text becomes empty.
    for (std::string word; words >> word;)
        out += (out.empty() ? "" : " ") + word;
    return out;
}

std::vector<std::string> unlistedMessages(const std::vector<MessageLiteral>& literals,
                                          const std::map<long, std::string>& english,
                                          const std::set<std::string>& staysEnglish)
{
    std::vector<std::string> failed;
    for (const MessageLiteral& l : literals) {
        // The comparable form keeps a text with line breaks on one line of the report.
        const std::string said = "\"" + comparable(l.text) + "\"";
        // The sign of the number picks the check: above 0 the English text must match, below 0 the
        // text must be listed if it has a word, and 0 is not checked, since the number is not
        // known from the source.
        if (l.number > 0) {
            const auto text = english.find(l.number);
            // A number that is listed with an empty text fails just like an unknown one.
            if (text == english.end() || text->second.empty())
                failed.push_back(l.where + ": " + said + " as text " + std::to_string(l.number) +
                                 ", which has no English text");
            else if (comparable(text->second) != comparable(l.text))
                failed.push_back(l.where + ": " + said + " as text " + std::to_string(l.number) + ", which reads \"" +
                                 comparable(text->second) + "\"");
        } else if (l.number < 0 && hasWord(l.text) && !staysEnglish.count(comparable(l.text))) {
            // Texts such as "%s\r\n%s" or "* 5 *" do not get here, as they have no two letters in
            // a row.
            failed.push_back(l.where + ": " + said + " has no text number and is not listed as staying English");
        }
    }
    return failed;
}

std::set<std::string> staysEnglishTexts(const std::string& list)
{
    std::set<std::string> texts;
    std::istringstream in(list);
    for (std::string line; std::getline(in, line);) {
        // getline leaves the \r of a Windows line end; taken off first, it lets an empty line be
        // seen as empty.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The escapes are undone before the blanks are evened out: a listed Two\r\nlines has to
        // become real line breaks first, to end up as "Two lines" like the literal it is compared
        // with.
        if (!line.empty() && line[0] != '#')
            texts.insert(comparable(decoded(line)));
    }
    return texts;
}

} // namespace msgliterals
