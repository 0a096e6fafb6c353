// Data files from text tables: every value is checked and encoded first,
// then the records are written in key order into a temporary file that
// replaces the output only when the whole file was written and its index
// checks out.
#include "databuild.h"

#include <errno.h>
#include <float.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <windows.h>

#include "database/qb_runtime.h"
#include "database/velda_access.h"
#include "databuild_table.h"

namespace {

using databuild::Attribute;
using databuild::Fault;
using databuild::Record;
using databuild::Token;

// A value of this type is a group of three floats, 12 bytes in all.
constexpr unsigned short kPointType = 217;
constexpr unsigned short kFixedTextType = 201;

std::string utf8(const std::wstring& w)
{
    // The first call measures and the second converts. The length is passed explicitly, so no
    // terminating zero is counted, and an empty name gives an empty string.
    int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, w.c_str(), static_cast<int>(w.size()), &s[0], n, nullptr, nullptr);
    return s;
}

// Text of the table (UTF-8) in a Windows code page; throws when a character
// has no place there.
std::string inCodePage(const std::string& text, unsigned codePage, int line)
{
    // The Windows conversion functions fail on a length of 0, so empty text would be reported as
    // bad UTF-8 without this return.
    if (text.empty())
        return text;
    // The strict flag makes malformed bytes fail. This runs for every target code page, so text
    // that stays UTF-8 is checked too.
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.c_str(), static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0)
        throw Fault{line, "text is not valid UTF-8"};
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &w[0], n);
    // This has to come before the next conversion, which for UTF-8 fails when it is asked to
    // report replaced characters.
    if (codePage == CP_UTF8)
        return text;
    BOOL lost = FALSE;
    // Without the flag Windows would quietly put a similar character in place of one the code page
    // lacks; with it the loss is reported in lost.
    int m = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, w.c_str(), n, nullptr, 0, nullptr, &lost);
    std::string out(static_cast<size_t>(m > 0 ? m : 0), '\0');
    if (m > 0)
        WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, w.c_str(), n, &out[0], m, nullptr, &lost);
    if (m <= 0 || lost)
        throw Fault{line, "text has characters outside code page " + std::to_string(codePage)};
    return out;
}

// Number of characters of UTF-8 text.
size_t characters(const std::string& text)
{
    size_t n = 0;
    // Continuation bytes have the form 10xxxxxx and are not counted. C3 A4, one letter, counts
    // once: C3 masks to C0, A4 to 80.
    for (unsigned char c : text)
        n += (c & 0xC0) != 0x80;
    return n;
}

// Returns the same token once it is known to be an unquoted word, so that integer, real and date
// can read its text directly.
const Token& word(const Token& t)
{
    if (t.kind != Token::Word)
        throw Fault{t.line, t.kind == Token::Text ? "a number is wanted, not a text" : "a number is wanted, not a group"};
    return t;
}

long long integer(const Token& t, long long low, long long high)
{
    const std::string& s = word(t).text;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old value would make
    // a good number fail.
    errno = 0;
    long long v = strtoll(s.c_str(), &end, 10);
    // A number must use up the whole word: "12a" stops at the a and is refused.
    if (s.empty() || *end || errno)
        throw Fault{t.line, "'" + s + "' is not a whole number"};
    if (v < low || v > high)
        throw Fault{t.line, s + " lies outside " + std::to_string(low) + " to " + std::to_string(high)};
    return v;
}

double real(const Token& t, double limit)
{
    const std::string& s = word(t).text;
    char* end = nullptr;
    double v = strtod(s.c_str(), &end);
    // Overflow in strtod gives infinity, which is refused here together with words such as "nan".
    if (s.empty() || *end || !isfinite(v))
        throw Fault{t.line, "'" + s + "' is not a number"};
    // For floats the limit is FLT_MAX, so 1e39 is refused here instead of being cast to a float
    // that cannot hold it.
    if (fabs(v) > limit)
        throw Fault{t.line, s + " is too large"};
    return v;
}

template <typename T>
void append(std::string& out, T value)
{
    // The bytes go out as they lie in memory, low byte first on Windows: the 16-bit value 258
    // becomes 02 01.
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// "YYYY-MM-DD" as u8 day, u8 month, u16 year.
void date(std::string& out, const Token& t)
{
    int y = 0, m = 0, d = 0;
    char rest = 0;
    // The trailing %c catches anything after the day: "2024-03-05x" yields four fields instead of
    // three and is refused.
    if (sscanf(word(t).text.c_str(), "%d-%d-%d%c", &y, &m, &d, &rest) != 3 || y < 1 || y > 65535 || m < 1 ||
        m > 12 || d < 1 || d > 31)
        throw Fault{t.line, "'" + t.text + "' is not a date YYYY-MM-DD"};
    // The order is day, month, year, so 2024-03-05 becomes 05 03 E8 07.
    append(out, static_cast<uint8_t>(d));
    append(out, static_cast<uint8_t>(m));
    append(out, static_cast<uint16_t>(y));
}

// One value of a scalar type (not a point) into out.
void scalar(std::string& out, unsigned short type, unsigned short size, const Token& t)
{
    switch (type) {
    case kFixedTextType: {
        if (t.kind != Token::Text)
            throw Fault{t.line, "a quoted text is wanted"};
        std::string bytes = inCodePage(t.text, 1252, t.line);
        if (bytes.size() > size)
            throw Fault{t.line, "text longer than its " + std::to_string(size) + " bytes"};
        // Short text is filled with zeros to the fixed size: "AB" in 4 bytes is 41 42 00 00. Text
        // of the full size has no terminating zero. The length check above must come first, since
        // resize would cut longer text.
        bytes.resize(size, '\0');
        out += bytes;
        break;
    }
    // The range is checked on the wide value before the cast, so a value that does not fit is
    // reported and not wrapped.
    case QB_TYPE_BYTE: append(out, static_cast<uint8_t>(integer(t, 0, 255))); break;
    case QB_TYPE_SHORT: append(out, static_cast<int16_t>(integer(t, INT16_MIN, INT16_MAX))); break;
    case QB_TYPE_LONG: append(out, static_cast<int32_t>(integer(t, INT32_MIN, INT32_MAX))); break;
    case QB_TYPE_DATE: date(out, t); break;
    case QB_TYPE_FLOAT: append(out, static_cast<float>(real(t, FLT_MAX))); break;
    case QB_TYPE_DOUBLE: append(out, real(t, DBL_MAX)); break;
    default: throw Fault{t.line, "type " + std::to_string(type) + " cannot be written"};
    }
}

struct Member {
    unsigned short type;
    unsigned short size;
};

// One attribute ready to insert.
struct Encoded {
    // For text attributes count is the number of bytes; for the others it is the number of values,
    // whatever their size.
    short id;
    uint16_t count;
    std::string bytes;
};

// One record ready to write, with its index key for ordering.
struct Row {
    std::string key;       // the index key bytes
    std::string classId;
    std::string objectId;  // text, or the 4 bytes of a long
    std::string place;
    // Lets joinRows tell a record continued in a later table from a key repeated within one table.
    size_t table;  // index of the table the record comes from
    std::vector<Encoded> attributes;
};

// The dictionary, loaded for editing: a read-only load would drop the
// symbols and the members of the user types.
class Dictionary {
public:
    explicit Dictionary(const std::wstring& file) : h_(ddq_opendatabasew(file.c_str(), DDQ_LOAD_EDIT, ""))
    {
        if (h_ >= 0)
            ddq_getIDinfo(h_, &keyType_, &keyKind_, &classLength_, &objectLength_);
        // Data files key long object IDs by the number alone, whatever the dictionary says.
        if (static_cast<short>(keyType_) == -4)
            keyKind_ = 2;
    }
    ~Dictionary() { ddq_releasedatabase(h_); }
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;

    bool ok() const { return h_ >= 0; }

    Row row(const Record& r) const
    {
        // Checks the class, the object ID and then the attributes, and throws a Fault at the first
        // thing wrong. The caller fills in place and table, which are not known here.
        Row row;
        if (r.classId.size() > classLength_)
            throw Fault{r.line, "class ID '" + r.classId + "' is longer than " + std::to_string(classLength_)};
        std::string paddedClass = r.classId;
        paddedClass.resize(classLength_, ' ');
        // Dictionaries pad short class IDs with blanks (as records do) or zeros.
        char symbol[24];
        char zeroPadded[5] = {};
        memcpy(zeroPadded, r.classId.data(), r.classId.size());
        // "?" is the answer for an unknown class; the ID is refused when both paddings give it.
        // With a class length of 2, "A" is tried as "A" with a blank and as "A" with zeros.
        if (strcmp(ddq_classIDtosymbol(h_, paddedClass.c_str(), symbol), "?") == 0 &&
            strcmp(ddq_classIDtosymbol(h_, zeroPadded, symbol), "?") == 0)
            throw Fault{r.line, "the dictionary has no class '" + r.classId + "'"};
        row.classId = r.classId;
        std::string paddedObject;
        if (static_cast<short>(keyType_) == -4) {
            // Wrapping the ID in a word token lets integer do the checks, with the record's line
            // in its messages.
            Token t{Token::Word, r.objectId, {}, r.line};
            int32_t id = static_cast<int32_t>(integer(t, INT32_MIN, INT32_MAX));
            if (id == -1)
                throw Fault{r.line, "the object ID -1 is the end record's"};
            // The ID 1 is kept as the bytes 01 00 00 00. The string can contain zeros, so its
            // length is given explicitly.
            row.objectId.assign(reinterpret_cast<const char*>(&id), 4);
            paddedObject = row.objectId;
        } else {
            for (unsigned char c : r.objectId)
                if (c < 32 || c > 126)
                    throw Fault{r.line, "object IDs are plain ASCII"};
            if (r.objectId.size() > objectLength_)
                throw Fault{r.line, "object ID longer than " + std::to_string(objectLength_) + " characters"};
            row.objectId = r.objectId;
            paddedObject = r.objectId;
            paddedObject.resize(objectLength_, ' ');
        }
        // With kind 2 the key leaves the class out, so the same object ID in two classes gives one
        // key; joinRows refuses that. Otherwise class "A" and object "X1" with lengths 1 and 10
        // give "AX1" and eight blanks.
        row.key = keyKind_ == 2 ? paddedObject : paddedClass + paddedObject;
        std::vector<short> seen;
        for (const Attribute& a : r.attributes) {
            Encoded e = encode(a);
            // Resolved IDs are compared, so an attribute given once by name and once by number is
            // also found.
            if (std::find(seen.begin(), seen.end(), e.id) != seen.end())
                throw Fault{a.line, "attribute " + a.name + " is given twice"};
            seen.push_back(e.id);
            row.attributes.push_back(std::move(e));
        }
        return row;
    }

private:
    short resolve(const Attribute& a) const
    {
        long id = 0;
        // A name that starts with a digit is taken as the attribute's number, any other is looked
        // up as a symbol.
        if (isdigit(static_cast<unsigned char>(a.name[0]))) {
            Token t{Token::Word, a.name, {}, a.line};
            id = static_cast<long>(integer(t, 1000, 32767));
        } else {
            id = ddq_attsymboltoID(h_, a.name.c_str());
            if (id == 0)
                throw Fault{a.line, "the dictionary has no attribute " + a.name};
        }
        char symbol[24];
        unsigned short type, size, length, decimals;
        // A number from the table has not been looked up yet, so this is where an unknown one is
        // caught.
        if (ddq_getattinfo(h_, static_cast<short>(id), symbol, &type, &size, &length, &decimals) != 0)
            throw Fault{a.line, "the dictionary has no attribute " + a.name};
        return static_cast<short>(id);
    }

    std::vector<Member> members(short id) const
    {
        std::vector<Member> out;
        char symbol[24];
        unsigned short type, size, length, decimals;
        // The member count is not asked for: the index runs from 0 until the dictionary returns a
        // code other than 0.
        for (short i = 0; ddq_getrecmemberinfo(h_, id, i, symbol, &type, &size, &length, &decimals) == 0; ++i)
            out.push_back({type, size});
        return out;
    }

    Encoded encode(const Attribute& a) const
    {
        Encoded e{resolve(a), 0, {}};
        char symbol[24];
        unsigned short type, size, length, decimals;
        ddq_getattinfo(h_, e.id, symbol, &type, &size, &length, &decimals);
        const std::vector<Token>& v = a.values;
        // Several quoted texts in a row are joined into one value. The other types keep each token
        // as a value of its own.
        if (type == QB_TYPE_TEXT) {
            std::string text;
            for (const Token& t : v) {
                if (t.kind != Token::Text)
                    throw Fault{t.line, "attribute " + a.name + " takes quoted text"};
                text += t.text;
            }
            if (text.empty())
                throw Fault{a.line, "empty text"};
            // The limit counts characters, not bytes, so it is tested on the UTF-8 text before the
            // conversion. A length of 0 sets no limit.
            if (length > 0 && characters(text) > length)
                throw Fault{a.line, "text longer than " + std::to_string(length) + " characters"};
            e.bytes = inCodePage(text, qb_charset_codepage(ddq_getcharset(h_, e.id)), a.line);
            // Tested on the converted bytes, before the size is narrowed to the 16-bit count.
            if (e.bytes.size() > static_cast<size_t>(QB_MAX_RECORD))
                throw Fault{a.line, "text too long for a record"};
            e.count = static_cast<uint16_t>(e.bytes.size());
            return e;
        }
        if (v.size() > static_cast<size_t>(QB_MAX_RECORD))
            throw Fault{a.line, "too many values"};
        // Values are counted, not bytes: three points give a count of 3 and 36 bytes.
        e.count = static_cast<uint16_t>(v.size());
        for (const Token& t : v) {
            // A point is handled as a layout with a single point member, so item serves both kinds
            // of group.
            if (type == kPointType)
                e.bytes += item(a, t, {{kPointType, 12}});
            else if (type == QB_TYPE_COMPOUND)
                e.bytes += item(a, t, members(e.id));
            else
                scalar(e.bytes, type, size, t);  // also the text of a simple user type
        }
        return e;
    }

    // One item of a point or compound user type: a group with one value per
    // member (three for a point).
    static std::string item(const Attribute& a, const Token& t, const std::vector<Member>& layout)
    {
        if (t.kind != Token::Group)
            throw Fault{t.line, "each item of " + a.name + " is written as { ... }"};
        // A point member takes three values and any other takes one: a short and a point want 1 +
        // 3 = 4. The exact match keeps the index k below within the group.
        size_t wanted = 0;
        for (const Member& m : layout)
            wanted += m.type == kPointType ? 3 : 1;
        if (t.members.size() != wanted)
            throw Fault{t.line, "an item of " + a.name + " has " + std::to_string(wanted) + " values, not " +
                                    std::to_string(t.members.size())};
        std::string out;
        size_t k = 0;
        // The values are appended without padding, in member order; k runs ahead of the member
        // index by two after each point.
        for (const Member& m : layout) {
            if (m.type == kPointType) {
                for (int i = 0; i < 3; ++i)
                    append(out, static_cast<float>(real(t.members[k++], FLT_MAX)));
            } else {
                scalar(out, m.type, m.size, t.members[k++]);
            }
        }
        return out;
    }

    ddq_handle h_;
    // The defaults stay in place when the dictionary could not be loaded; callers must ask ok()
    // before they use row.
    unsigned short keyType_ = 0, keyKind_ = 1, classLength_ = 1, objectLength_ = 1;
};

bool readFile(const std::wstring& path, std::string& text)
{
    // Binary mode keeps the line ends and all other bytes as they are in the file.
    std::ifstream in(path.c_str(), std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// Writes the rows into a new data file; "" on success, else the reason.
std::string write(const std::wstring& dictionary, const std::wstring& file, const std::vector<Row>& rows)
{
    qb_file_handle f = qbopendatabasew(dictionary.c_str(), file.c_str(), 1);
    if (f < 0)
        return "the data file cannot be made (" + std::to_string(f) + ")";
    // An empty why means that all is well so far. The first reason found stops the row loop and is
    // kept, while the steps that end and close the file still run.
    std::string why;
    short rc = qbbeginquickupdate(f);
    if (rc != 0)
        why = "the data file cannot be opened (" + std::to_string(rc) + ")";
    for (size_t i = 0; why.empty() && i < rows.size(); ++i) {
        const Row& r = rows[i];
        qb_record* rec = qbcreaterec(f, r.classId.c_str(), r.objectId.c_str());
        rc = rec ? 0 : QB_E_NOMEM;
        for (size_t k = 0; rc == 0 && k < r.attributes.size(); ++k) {
            const Encoded& e = r.attributes[k];
            // The insertion gets the address of rec and may replace the record, so rec must be
            // read again after each call and no copy of the pointer kept.
            rc = qbinsertatt(f, &rec, e.id, e.bytes.data(), e.count);
            if (rc == QB_E_RECSIZE)
                why = r.place + ": the record grows beyond the longest record";
        }
        if (rc == 0)
            rc = qbsaverec(f, rec);
        // The record is released whether or not it was saved, so a refused row does not leak it.
        qbreleaseatt(rec);
        if (rc != 0 && why.empty())
            why = r.place + ": the engine refused the record (" + std::to_string(rc) + ")";
    }
    // The quick update is ended even after a refused row. Its own error is reported just when
    // there is no earlier reason.
    rc = qbendquick(f);
    if (rc != 0 && why.empty())
        why = "writing the data file failed (" + std::to_string(rc) + ")";
    char check[200] = "";
    if (why.empty() && qbcheckindex(f, check, sizeof check) != 0)
        why = std::string("the written index is not sound: ") + check;
    // The count catches what a sound index does not show, such as two rows stored under one key.
    if (why.empty() && qbgetnrecs(f) != static_cast<int32_t>(rows.size()))
        why = "the data file lost records";
    qbclosedatabase(f);
    return why;
}

// A record of one table may be continued in a later table with attributes
// of its own (a second language beside the first): the later attributes
// follow the earlier ones. "" when done, else the reason.
std::string joinRows(std::vector<Row>& rows)
{
    // The rows must come sorted by key, since each is compared with the last joined row alone. On
    // a fault some rows have already been moved out, so the caller must not use them any more.
    std::vector<Row> joined;
    for (Row& r : rows) {
        if (joined.empty() || joined.back().key != r.key) {
            joined.push_back(std::move(r));
            continue;
        }
        Row& first = joined.back();
        // A key repeated within one table is a duplicate, not a continuation. The classes are
        // compared too, because keys of kind 2 do not contain them.
        if (first.table == r.table || first.classId != r.classId)
            return r.place + ": the same key as " + first.place;
        for (const Encoded& e : r.attributes)
            for (const Encoded& had : first.attributes)
                if (had.id == e.id)
                    return r.place + ": attribute " + std::to_string(e.id) + " given in " + first.place + " too";
        first.attributes.insert(first.attributes.end(), r.attributes.begin(), r.attributes.end());
        // The joined row takes the later table's number. With rows from tables 0, 1 and 1 the
        // second is joined and the third refused, while one from table 2 could still follow.
        first.table = r.table;
    }
    rows = std::move(joined);
    return "";
}

} // namespace

bool qb_build_datafile(const std::wstring& dictionary, const std::vector<std::wstring>& tables,
                       const std::wstring& output, std::string& message)
{
    std::wstring temporary = output + L".tmp";
    // The old output is deleted before anything is read, so a run that fails later does not leave
    // it there as if it were the new result.
    DeleteFileW(output.c_str());
    DeleteFileW(temporary.c_str());
    message.clear();
    Dictionary d(dictionary);
    if (!d.ok()) {
        message = "cannot read the dictionary " + utf8(dictionary) + " (missing, damaged or with an edit password)";
        return false;
    }
    std::vector<Row> rows;
    for (size_t t = 0; t < tables.size(); ++t) {
        const std::wstring& table = tables[t];
        std::string name = utf8(table);
        std::string text;
        if (!readFile(table, text)) {
            message = "cannot read " + name;
            return false;
        }
        // Both the parser and Dictionary::row throw a Fault that holds just a line and a reason;
        // the table's name is added here, where it is known.
        try {
            for (const Record& r : databuild::parseTable(text)) {
                rows.push_back(d.row(r));
                rows.back().place = name + ":" + std::to_string(r.line);
                rows.back().table = t;
            }
        } catch (const Fault& f) {
            message = name + ":" + std::to_string(f.line) + ": " + f.why;
            return false;
        }
    }
    // Sorting puts equal keys side by side, as joinRows needs. It must be stable: rows with one
    // key stay in table order, so the attributes of the earlier table come first.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.key < b.key; });
    message = joinRows(rows);
    if (!message.empty())
        return false;
    message = write(dictionary, temporary, rows);
    // The file gets its final name only after write has closed and checked it. The temporary name
    // is the output path with a suffix, so both lie in the same directory.
    if (message.empty() && !MoveFileExW(temporary.c_str(), output.c_str(), MOVEFILE_REPLACE_EXISTING))
        message = "cannot write " + utf8(output);
    if (!message.empty()) {
        // Covers a failed write as well as a failed move, so no partly written temporary file
        // stays behind.
        DeleteFileW(temporary.c_str());
        return false;
    }
    return true;
}
