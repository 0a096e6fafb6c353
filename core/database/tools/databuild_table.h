// The text form of a data table, read into records of attribute values
// before anything is checked against a dictionary.
//
// One record a block: a header line "[CLASS OBJECTID]" (the object ID may be
// quoted), then one "NAME = VALUES" line per attribute, NAME an attribute id
// or symbol. Values are separated by commas or blanks; a quoted text takes
// the escapes \" \\ \n \r \t; "{ ... }" groups the members of one item of a
// user type or one point. A line whose values end with a comma, or with a
// group still open, goes on in the next line. "#" starts a comment.
#pragma once

#include <string>
#include <vector>

namespace databuild {

// One value as written: a bare word (number, date), a quoted text or a group.
struct Token {
    enum Kind { Word, Text, Group };
    Kind kind = Word;
    std::string text;            // the word, or the text after its escapes (UTF-8)
    std::vector<Token> members;  // of a group: words and texts only
    int line = 0;
};

struct Attribute {
    std::string name;            // id or symbol as written
    int line = 0;
    std::vector<Token> values;
};

struct Record {
    std::string classId;
    std::string objectId;
    int line = 0;
    std::vector<Attribute> attributes;
};

// A fault of the table: its line (0 when none applies) and what is wrong.
struct Fault {
    int line;
    std::string why;
};

// Reads a whole table. Throws Fault on the first malformed line.
std::vector<Record> parseTable(const std::string& text);

} // namespace databuild
