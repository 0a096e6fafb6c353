// ddqbuild: makes a Velda dictionary (DDQ) file from a plain text description.
//
//   ddqbuild DESCRIPTION.txt OUTPUT.ddq
//
// One statement a line; '#' starts a comment. Key layout (all optional):
//   mask *.*            pagesize 1024       keytype 10 | long
//   keykind 1           classid 1           objectid 10
//   userversion 0       updateversion 0     password TEXT
// Tables, in the order they are to appear:
//   attribute ID SYMBOL [length N] [decimals N] [charset N]
//   usertype ID SYMBOL size N        a simple user type of N bytes
//   compound ID SYMBOL [like ID]     a compound user type; members follow
//                                    (like: first the members of an earlier one)
//   member TYPE SYMBOL [length N] [decimals N]
//   repeat N ... end                 inside a compound: the members between
//                                    the two lines, N times over
//   class CLASSID SYMBOL
// Exits 0 when the file was written; otherwise prints "LINE: reason" and
// writes nothing.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "database/ddq_dictionary.h"

namespace {

// Holds the defaults for layout statements the description leaves out. The default key is 1 + 10 =
// 11 characters long, well within the limit of checkKeyLength.
struct Settings {
    std::string mask = "*.*";
    unsigned pageSize = 1024;
    int keyType = 10;
    unsigned keyKind = 1;
    unsigned classIdLength = 1;
    unsigned objectIdLength = 10;
    uint32_t userVersion = 0;
    uint32_t updateVersion = 0;
    std::string password;
};

class Failure {
public:
    Failure(int line, std::string why) : line_(line), why_(std::move(why)) {}
    void print() const { fprintf(stderr, "%d: %s\n", line_, why_.c_str()); }

private:
    int line_;
    std::string why_;
};

// Parses a whole decimal number and throws unless it lies in low to high, both included. The test
// of *end refuses "12x"; the empty text needs its own test, because strtol gives 0 for it with
// *end at the terminator.
long number(const std::string& text, long low, long high, int line, const char* what)
{
    char* end = nullptr;
    long value = strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || value < low || value > high)
        throw Failure(line, std::string("bad ") + what + " '" + text + "'");
    return value;
}

// "name value" pairs after the fixed words of a statement.
std::map<std::string, long> options(const std::vector<std::string>& words, size_t from, int line)
{
    std::map<std::string, long> out;
    // Steps by two, name then value. A name given twice keeps its last value.
    for (size_t i = from; i < words.size(); i += 2) {
        const std::string& name = words[i];
        if (name != "length" && name != "decimals" && name != "charset" && name != "size")
            throw Failure(line, "unknown option '" + name + "'");
        if (i + 1 >= words.size())
            throw Failure(line, "option '" + name + "' needs a value");
        // The limit of 255 lets length, decimals and charset pass through the uint8_t casts in
        // addEntry unchanged. A size may be larger here and is narrowed to 255 there, where the
        // statement is known.
        out[name] = number(words[i + 1], 0, name == "size" ? 65535 : 255, line, name.c_str());
    }
    return out;
}

// An option left out reads as 0, the same as one given as 0. Where the difference matters, the
// caller has to ask the map itself.
long option(const std::map<std::string, long>& o, const char* name)
{
    auto it = o.find(name);
    return it == o.end() ? 0 : it->second;
}

struct Entry {
    std::vector<std::string> words;
    int line;
};

// A data file takes keys of at most 50 characters, class ID and object ID
// together; a dictionary with a longer key could make no data file.
void checkKeyLength(const Settings& s, int line)
{
    if (s.classIdLength + s.objectIdLength > 50)
        throw Failure(line, "class ID and object ID longer than 50 characters together");
}

void applySetting(Settings& s, const std::vector<std::string>& w, int line)
{
    if (w.size() != 2)
        throw Failure(line, "'" + w[0] + "' takes one value");
    const std::string& k = w[0];
    const std::string& v = w[1];
    if (k == "mask") {
        if (v.size() > 13)
            throw Failure(line, "mask longer than 13 characters");
        s.mask = v;
    } else if (k == "pagesize") {
        s.pageSize = static_cast<unsigned>(number(v, 64, 32768, line, "page size"));
    } else if (k == "keytype") {
        s.keyType = v == "long" ? DDQ_KEY_TYPE_LONG : static_cast<int>(number(v, 0, 32767, line, "key type"));
    } else if (k == "keykind") {
        s.keyKind = static_cast<unsigned>(number(v, 1, 2, line, "key kind"));
    } else if (k == "classid") {
        s.classIdLength = static_cast<unsigned>(number(v, 1, 4, line, "class ID length"));
        // Checked after either length changes, so the order of the two statements does not matter:
        // classid 4 with objectid 47 makes 51 and fails at whichever comes second.
        checkKeyLength(s, line);
    } else if (k == "objectid") {
        s.objectIdLength = static_cast<unsigned>(number(v, 1, 50, line, "object ID length"));
        checkKeyLength(s, line);
    } else if (k == "userversion") {
        s.userVersion = static_cast<uint32_t>(number(v, 0, 0x7FFFFFFF, line, "user version"));
    } else if (k == "updateversion") {
        s.updateVersion = static_cast<uint32_t>(number(v, 0, 0x7FFFFFFF, line, "update version"));
    } else if (k == "password") {
        s.password = v;
    }
}

void checkSymbol(const std::string& symbol, int line)
{
    if (symbol.size() > DDQ_SYMBOL_MAX)
        throw Failure(line, "symbol '" + symbol + "' longer than 21 characters");
}

void expectWords(const std::vector<std::string>& w, size_t n, int line)
{
    if (w.size() < n)
        throw Failure(line, "'" + w[0] + "' needs an id and a symbol");
}

// Turns one collected statement into an engine call. inCompound belongs to the caller and carries
// over from entry to entry: a compound sets it, and the members after it rely on it, so entries
// must come in file order.
void addEntry(ddq_dictionary* d, const Entry& e, bool& inCompound)
{
    const auto& w = e.words;
    const std::string& k = w[0];
    // Has to precede the use of w[1] and w[2]; the reader passes statements on without counting
    // their words.
    expectWords(w, 3, e.line);
    checkSymbol(w[2], e.line);
    short rc = 0;
    if (k == "class") {
        if (w.size() != 3 || w[1].size() > d->class_id_length)
            throw Failure(e.line, "class ID '" + w[1] + "' does not fit the class ID length");
        // Blank-padded like the class IDs of records, so that a record's
        // class finds its entry.
        std::string id = w[1];
        id.resize(d->class_id_length, ' ');
        rc = ddq_append_class(d, id.c_str(), w[2].c_str());
    } else if (k == "member") {
        if (!inCompound)
            throw Failure(e.line, "member outside a compound type");
        // Members go in through the same engine call as attributes, but their numbers stay below
        // 1000, where attribute ids begin, so the two ranges cannot overlap.
        long type = number(w[1], 200, 998, e.line, "member type");
        auto o = options(w, 3, e.line);
        rc = ddq_append_attribute(d, static_cast<uint16_t>(type), w[2].c_str(),
                                  static_cast<uint8_t>(option(o, "length")),
                                  static_cast<uint8_t>(option(o, "decimals")));
    } else {
        long id = number(w[1], 1000, 32767, e.line, "attribute id");
        auto o = options(w, 3, e.line);
        // The id decides which statement is allowed: 1600 leaves 600 modulo 1000 and needs
        // usertype or compound, while 1005 leaves 5 and needs attribute.
        bool user = ddq_is_usertype_id(id);
        inCompound = false;
        if (k == "attribute") {
            if (user)
                throw Failure(e.line, "id " + w[1] + " is a user type: use usertype or compound");
            rc = ddq_append_attribute(d, static_cast<uint16_t>(id), w[2].c_str(),
                                      static_cast<uint8_t>(option(o, "length")),
                                      static_cast<uint8_t>(option(o, "decimals")));
            // Comes after the append, since the character set is attached by attribute id. Asking
            // count() rather than the value lets an explicit "charset 0" reach the engine too.
            if (rc == 0 && o.count("charset"))
                rc = qb_add_charset(d, static_cast<short>(id), static_cast<uint8_t>(option(o, "charset")));
        } else if (k == "usertype" || k == "compound") {
            if (!user)
                throw Failure(e.line, "id " + w[1] + " is not a user type (id mod 1000 must be 600 to 899)");
            bool simple = k == "usertype";
            long size = option(o, "size");
            // The size travels in the uint8_t length argument, where 256 would turn into 0. A
            // missing size reads as 0 and is refused as well.
            if (simple && (size < 1 || size > 255))
                throw Failure(e.line, "a simple user type needs a size of 1 to 255");
            // A simple type is entered with its size and a 1, a compound with two zeros; the
            // compound gets its content from the member entries that follow.
            rc = ddq_append_attribute(d, static_cast<uint16_t>(id), w[2].c_str(),
                                      static_cast<uint8_t>(simple ? size : 0), simple ? 1 : 0);
            inCompound = !simple;
        } else {
            throw Failure(e.line, "unknown statement '" + k + "'");
        }
    }
    if (rc != 0)
        throw Failure(e.line, "the engine refused the entry (" + std::to_string(rc) + ")");
}

std::vector<std::string> split(const std::string& line)
{
    // Without a '#', find gives npos and substr takes the whole line. Reading by whitespace also
    // drops the '\r' of CR LF files, and a line of blanks or comment alone gives no words.
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

bool isSetting(const std::string& k)
{
    static const char* const names[] = {"mask", "pagesize", "keytype", "keykind", "classid",
                                        "objectid", "userversion", "updateversion", "password"};
    for (const char* n : names)
        if (k == n)
            return true;
    return false;
}

// Collects the statements of the description, expanding "like" and
// "repeat" so that the builder sees every member entry in file order.
class Reader {
public:
    // Takes one statement with at least one word. Settings are applied at once and leave an open
    // compound or repeat as it is, so they may stand anywhere. Members go to the repeat block or
    // straight to the entries; other statements end the current compound and are judged later by
    // addEntry.
    void line(std::vector<std::string> words, int lineNo)
    {
        const std::string& k = words[0];
        if (isSetting(k)) {
            applySetting(settings, words, lineNo);
        } else if (k == "repeat") {
            if (compound_ < 0 || repeating_)
                throw Failure(lineNo, "'repeat' belongs inside a compound type, once");
            if (words.size() != 2)
                throw Failure(lineNo, "'repeat' takes one count");
            times_ = static_cast<int>(number(words[1], 1, 255, lineNo, "repeat count"));
            repeating_ = true;
            repeatLine_ = lineNo;
        } else if (k == "end") {
            if (!repeating_ || words.size() != 1)
                throw Failure(lineNo, "'end' without 'repeat'");
            // Writes the block out in full: two members under "repeat 3" become six entries, in
            // the order 1 2 1 2 1 2. Each keeps the line number of its own member statement for
            // error messages.
            for (int i = 0; i < times_; ++i)
                for (const Entry& e : block_)
                    member(e);
            block_.clear();
            repeating_ = false;
        } else if (k == "member") {
            if (repeating_)
                block_.push_back({words, lineNo});
            else
                member({words, lineNo});
        } else {
            // A repeat must be ended before the next table statement, or its collected members
            // would land in the wrong compound.
            close(lineNo);
            compound_ = -1;
            if (k == "compound" && words.size() == 5 && words[3] == "like") {
                auto from = members_.find(number(words[4], 1000, 32767, lineNo, "compound id"));
                if (from == members_.end())
                    throw Failure(lineNo, "no earlier compound type " + words[4]);
                // A copy, because member() appends to the lists in members_. Were the new id the
                // same as the one after "like", the loop would otherwise run over a list that
                // grows under it.
                std::vector<Entry> copied = from->second;
                // Drops "like ID", which options() would refuse as an unknown option when addEntry
                // reads the entry.
                words.resize(3);
                start(words, lineNo);
                for (Entry e : copied) {
                    // A fault in a copied member is reported at the "like" statement that brought
                    // it in, not at the earlier compound.
                    e.line = lineNo;
                    member(e);
                }
                return;
            }
            start(words, lineNo);
        }
    }

    // The statements in order; fails when a repeat is still open.
    const std::vector<Entry>& finish()
    {
        // Reports the line where the open repeat began, since the end of the input has no
        // statement to point to.
        close(repeatLine_);
        return entries_;
    }

    Settings settings;

private:
    void start(const std::vector<std::string>& words, int lineNo)
    {
        entries_.push_back({words, lineNo});
        if (words[0] == "compound" && words.size() >= 2) {
            compound_ = number(words[1], 1000, 32767, lineNo, "attribute id");
            // Creates the list even if no member follows, so that a later "like" finds an empty
            // compound instead of failing.
            members_[compound_];
        }
    }
    void member(const Entry& e)
    {
        entries_.push_back(e);
        if (compound_ >= 0)
            members_[compound_].push_back(e);
    }
    void close(int lineNo) const
    {
        if (repeating_)
            throw Failure(lineNo, "'repeat' without 'end'");
    }

    std::vector<Entry> entries_;
    // Members by compound id, with repeats already written out, so "like" copies the final
    // sequence. They are stored in entries_ as well, which is what the builder reads.
    std::map<long, std::vector<Entry>> members_;
    long compound_ = -1;
    bool repeating_ = false;
    int times_ = 0;
    int repeatLine_ = 0;
    std::vector<Entry> block_;
};

int build(const char* input, const char* output)
{
    std::ifstream in(input);
    if (!in) {
        fprintf(stderr, "cannot read %s\n", input);
        return 1;
    }
    Reader reader;
    int lineNo = 0;
    // Stays -1 while the description is read, because a Failure from that phase reaches the same
    // release call as one from the building phase.
    ddq_handle h = -1;
    try {
        for (std::string line; std::getline(in, line);) {
            ++lineNo;
            auto words = split(line);
            if (!words.empty())
                reader.line(words, lineNo);
        }
        // The whole description is read before the dictionary is created: creation needs the final
        // settings, and these may stand after the tables.
        const std::vector<Entry>& entries = reader.finish();
        const Settings& s = reader.settings;
        h = ddq_createdatabase(s.mask.c_str(), static_cast<unsigned short>(s.pageSize),
                               static_cast<short>(s.keyType), static_cast<unsigned short>(s.keyKind),
                               static_cast<unsigned short>(s.classIdLength),
                               static_cast<unsigned short>(s.objectIdLength), s.userVersion);
        auto* d = static_cast<ddq_dictionary*>(ddq_getdbptr(h));
        if (!d)
            throw Failure(0, "no dictionary could be made");
        ddq_set_update_version(d, s.updateVersion);
        ddq_set_load_mode(d, DDQ_LOAD_EDIT);
        bool inCompound = false;
        for (const Entry& e : entries)
            addEntry(d, e, inCompound);
        if (!s.password.empty())
            ddq_setpassword(h, s.password.c_str());
    } catch (const Failure& f) {
        f.print();
        ddq_releasedatabase(h);
        return 1;
    }
    // Reached only when the engine has taken every entry, so a faulty description never gets as
    // far as saving. The result is kept in rc because the handle is released before it is
    // examined.
    short rc = ddq_savedatabase(h, output);
    ddq_releasedatabase(h);
    if (rc != 0) {
        fprintf(stderr, "cannot write %s\n", output);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: ddqbuild DESCRIPTION.txt OUTPUT.ddq\n");
        // Wrong usage exits with 2, to tell it from the 1 of a failed build.
        return 2;
    }
    return build(argv[1], argv[2]);
}
