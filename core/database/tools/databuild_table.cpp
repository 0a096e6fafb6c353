// Reader of the text form of data tables (see databuild_table.h).
#include "databuild_table.h"

#include <ctype.h>

namespace databuild {

namespace {

// The carriage return counts as blank so that a table with CR LF line ends reads like one with LF
// alone: parseTable cuts lines at '\n', and the '\r' left over is trimmed or skipped.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// Must agree with the characters feed() handles before it calls word(). One listed here but not
// handled there would give an empty word, leave the position where it was and loop without end.
bool endsWord(char c)
{
    return isBlank(c) || c == ',' || c == '{' || c == '}' || c == '"' || c == '#';
}

// The values of one attribute, fed line by line until nothing is left open.
class ValueReader {
public:
    // Reads the values of one line into the attribute; true when it goes on
    // in the next line.
    bool feed(Attribute& attribute, const std::string& text, int line)
    {
        // Set by a comma and cleared by the value or brace after it: "1, 2" ends the attribute,
        // "1, 2," goes on. Blanks or a comment after the last comma leave it set.
        bool trailingComma = false;
        size_t i = 0;
        while (i < text.size()) {
            char c = text[i];
            if (isBlank(c)) {
                ++i;
            } else if (c == '#') {
                break;
            } else if (c == ',') {
                trailingComma = true;
                ++i;
            } else if (c == '{') {
                if (inGroup_)
                    throw Fault{line, "groups do not nest"};
                inGroup_ = true;
                group_ = Token{Token::Group, "", {}, line};
                trailingComma = false;
                ++i;
            } else if (c == '}') {
                if (!inGroup_)
                    throw Fault{line, "'}' without '{'"};
                if (group_.members.empty())
                    throw Fault{line, "empty group"};
                inGroup_ = false;
                // The move leaves group_ in an unspecified state; the next '{' assigns a new token
                // before any member is added.
                attribute.values.push_back(std::move(group_));
                trailingComma = false;
                ++i;
            } else {
                // Both helpers advance i past what they took. A '#' or ',' between quotes is
                // consumed by quoted(), so it neither starts a comment nor separates values.
                Token t = c == '"' ? quoted(text, i, line) : word(text, i, line);
                (inGroup_ ? group_.members : attribute.values).push_back(std::move(t));
                trailingComma = false;
            }
        }
        return inGroup_ || trailingComma;
    }

private:
    static Token word(const std::string& text, size_t& i, int line)
    {
        size_t start = i;
        while (i < text.size() && !endsWord(text[i]))
            ++i;
        return Token{Token::Word, text.substr(start, i - start), {}, line};
    }

    static Token quoted(const std::string& text, size_t& i, int line)
    {
        Token t{Token::Text, "", {}, line};
        for (++i; i < text.size(); ++i) {
            char c = text[i];
            if (c == '"') {
                ++i;
                return t;
            }
            if (c == '\\') {
                // A backslash at the end of the line leaves the loop and ends in the fault below:
                // a text cannot go on in the next line.
                if (++i >= text.size())
                    break;
                switch (text[i]) {
                case '"': t.text += '"'; break;
                case '\\': t.text += '\\'; break;
                case 'n': t.text += '\n'; break;
                case 'r': t.text += '\r'; break;
                case 't': t.text += '\t'; break;
                default: throw Fault{line, std::string("unknown escape \\") + text[i]};
                }
            } else {
                t.text += c;
            }
        }
        throw Fault{line, "text without its closing quote"};
    }

    // Kept between calls, so that a group opened in one line collects members until a later line
    // closes it.
    bool inGroup_ = false;
    Token group_;
};

std::string trimmed(const std::string& s)
{
    size_t a = 0;
    size_t b = s.size();
    while (a < b && isBlank(s[a]))
        ++a;
    while (b > a && isBlank(s[b - 1]))
        --b;
    return s.substr(a, b - a);
}

// "[CLASS OBJECTID]" with an optional comment after it.
Record header(const std::string& line, int lineNo)
{
    size_t close = line.find(']');
    if (close == std::string::npos)
        throw Fault{lineNo, "record header without ']'"};
    std::string rest = trimmed(line.substr(close + 1));
    if (!rest.empty() && rest[0] != '#')
        throw Fault{lineNo, "text after the record header"};
    std::string inside = trimmed(line.substr(1, close - 1));
    size_t blank = inside.find_first_of(" \t");
    if (blank == std::string::npos)
        throw Fault{lineNo, "record header needs a class and an object ID"};
    Record r;
    r.line = lineNo;
    r.classId = inside.substr(0, blank);
    r.objectId = trimmed(inside.substr(blank));
    // The length test keeps a lone quote from counting as both opening and closing one. Quotes
    // preserve outer blanks, and escapes are not decoded here.
    if (r.objectId.size() >= 2 && r.objectId.front() == '"' && r.objectId.back() == '"')
        r.objectId = r.objectId.substr(1, r.objectId.size() - 2);
    if (r.objectId.empty())
        throw Fault{lineNo, "empty object ID"};
    return r;
}

bool validName(const std::string& name)
{
    if (name.empty())
        return false;
    // The cast is needed because isalnum is undefined for negative values other than EOF, which
    // bytes of UTF-8 letters can be where char is signed.
    for (char c : name)
        if (!isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return true;
}

} // namespace

std::vector<Record> parseTable(const std::string& text)
{
    std::vector<Record> records;
    ValueReader values;
    bool goingOn = false;  // the last attribute continues in the next line
    int lineNo = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        std::string t = trimmed(line);
        if (t.empty() || t[0] == '#')
            continue;
        // Comes before the tests for '[' and '=', so an unfinished attribute takes the next line
        // that is neither empty nor a comment as values, whatever it looks like.
        if (goingOn) {
            goingOn = values.feed(records.back().attributes.back(), line, lineNo);
            continue;
        }
        if (t[0] == '[') {
            records.push_back(header(t, lineNo));
            continue;
        }
        size_t eq = t.find('=');
        if (eq == std::string::npos)
            throw Fault{lineNo, "expected 'NAME = VALUES' or a record header"};
        if (records.empty())
            throw Fault{lineNo, "attribute before the first record header"};
        Attribute a;
        a.name = trimmed(t.substr(0, eq));
        a.line = lineNo;
        if (!validName(a.name))
            throw Fault{lineNo, "bad attribute name '" + a.name + "'"};
        // Stored before its values are read, because continuation lines reach it through back().
        records.back().attributes.push_back(a);
        Attribute& added = records.back().attributes.back();
        goingOn = values.feed(added, t.substr(eq + 1), lineNo);
        // No value yet is accepted while the line goes on: "NAME = ," may bring its first value in
        // the next line.
        if (added.values.empty() && !goingOn)
            throw Fault{lineNo, "attribute " + a.name + " has no value"};
    }
    if (goingOn)
        throw Fault{records.back().attributes.back().line, "values not finished at the end of the table"};
    return records;
}

} // namespace databuild
