// The model file builder: records collected from calls or a description, written into a
// memory-held Velda database and streamed out.
#include "qmd_builder.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "database/ddq_dictionary.h"
#include "database/velda_access.h"
#include "database/velda_stream.h"

namespace qmdtest {

namespace {

// Statements or direct calls append records, each with its values and an optional attachment, and
// nothing reaches the database until build. The value calls act on the last record begun, so their
// order decides where a value lands. Each value carries a kind (0 numbers, 1 bytes of text, 2 wide
// text, 3 fixed-size items) that build uses to choose what must be declared first and which insert
// call runs. parse translates each line into the same public calls and turns exceptions into a
// numbered message, while build reports failure by returning no bytes.
constexpr int kUtf8Charset = 1;

template <typename T>
std::string rawBytes(const std::vector<T>& values)
{
    return std::string(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
}

// Turns \xNN into one byte and a doubled backslash into a single one; a backslash before anything
// else stays as it is. The doubled form is tested first, so \\x41 yields the four characters \x41
// and not the letter A.
std::string unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') {
            out += '\\';
            ++i;
        } else if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
            out += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::wstring fromUtf8(const std::string& text)
{
    // MultiByteToWideChar fails on a length of zero, so empty text is answered before the call.
    if (text.empty())
        return std::wstring();
    int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n);
    return out;
}

Bytes fromHex(const std::string& hex)
{
    Bytes out;
    // Digits are taken in pairs, so 0AFF gives the two bytes 10 and 255; a single digit left at
    // the end adds nothing.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// The memory-held database the records go into; released with the object.
class Database {
public:
    Database()
    {
        dictionary_ = ddq_createdatabase("*.*", 4096, 10, 1, 2, 10, 0);
        if (dictionary_ >= 0)
            file_ = ddq_initfilew(dictionary_, nullptr, 16);
        // A file that cannot be created is closed here and its handle set back to -1, which tells
        // build to give up and keeps the destructor from closing it twice.
        if (file_ >= 0 && qbcreatefile(file_) < 0) {
            qbclosedatabase(file_);
            file_ = -1;
        }
    }
    ~Database()
    {
        // The file was opened from the dictionary, so it is closed before the dictionary is
        // released.
        if (file_ >= 0)
            qbclosedatabase(file_);
        if (dictionary_ >= 0)
            ddq_releasedatabase(dictionary_);
    }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    qb_file_handle file() const { return file_; }
    // false when the id already stands for records of another size.
    bool declareItems(int id, int itemSize)
    {
        return ddq_registerdatatype(dictionary_, static_cast<short>(id), static_cast<unsigned short>(itemSize)) >= 0;
    }
    void declareUtf8(int id)
    {
        // The set insert succeeds only for a new id, so the charset is added once per id however
        // many records use it.
        if (declared_.insert(id).second)
            qb_add_charset(qb_dictionary_from_handle(dictionary_), static_cast<short>(id), kUtf8Charset);
    }

private:
    ddq_handle dictionary_ = -1;
    qb_file_handle file_ = -1;
    std::set<int> declared_;
};

} // namespace

// Right-aligns the number with blanks to six characters: 12 becomes four blanks and 12. A longer
// number widens the id instead of being cut.
std::string qmdNumberId(long number)
{
    char text[16];
    snprintf(text, sizeof text, "%6ld", number);
    return text;
}

QmdBuilder::Record& QmdBuilder::current()
{
    // Values given before any rec go into a record of class 00 with number 0, made on demand, so
    // callers may start with a value.
    if (records_.empty())
        records_.push_back(Record{"00", qmdNumberId(0), {}, {}, false});
    return records_.back();
}

QmdBuilder& QmdBuilder::rec(const std::string& classId, const std::string& objectId)
{
    records_.push_back(Record{classId, objectId, {}, {}, false});
    return *this;
}

QmdBuilder& QmdBuilder::rec(const std::string& classId, long number)
{
    return rec(classId, qmdNumberId(number));
}

QmdBuilder& QmdBuilder::i16(int id, std::vector<int16_t> values)
{
    // The count is in numbers, not bytes: three values here give a count of 3 with 6 bytes behind
    // it.
    current().values.push_back({id, 0, static_cast<int>(values.size()), rawBytes(values), {}});
    return *this;
}

QmdBuilder& QmdBuilder::i32(int id, std::vector<int32_t> values)
{
    current().values.push_back({id, 0, static_cast<int>(values.size()), rawBytes(values), {}});
    return *this;
}

QmdBuilder& QmdBuilder::f32(int id, std::vector<float> values)
{
    current().values.push_back({id, 0, static_cast<int>(values.size()), rawBytes(values), {}});
    return *this;
}

QmdBuilder& QmdBuilder::vec(int id, float x, float y, float z)
{
    f32(id, {x, y, z});
    // f32 has just stored a count of 3; a vector attribute counts points, so its 12 bytes stand as
    // one value.
    current().values.back().count = 1;
    return *this;
}

QmdBuilder& QmdBuilder::items(int id, int itemSize, const Bytes& bytes)
{
    // The count is in whole items: 24 bytes of size 8 give 3. A size of zero or less gives a count
    // of 0 and avoids the division. The size is stored too, since build declares it before
    // inserting.
    int count = itemSize > 0 ? static_cast<int>(bytes.size()) / itemSize : 0;
    current().values.push_back(
        {id, 3, count, std::string(bytes.begin(), bytes.end()), {}, itemSize});
    return *this;
}

QmdBuilder& QmdBuilder::text(int id, const std::string& bytes)
{
    current().values.push_back({id, 1, static_cast<int>(bytes.size()), bytes, {}});
    return *this;
}

QmdBuilder& QmdBuilder::wtext(int id, const std::wstring& text)
{
    // The count stays 0 because build passes wide text as a terminated string with a length of -1.
    current().values.push_back({id, 2, 0, {}, text});
    return *this;
}

QmdBuilder& QmdBuilder::attach(const Bytes& bytes)
{
    // A second attachment on the same record replaces the first. The flag is kept apart from the
    // bytes, so an empty attachment still takes the attachment path on saving.
    current().attachment = bytes;
    current().hasAttachment = true;
    return *this;
}

// Stops at the first faulty line and returns false with a message such as "3: no values"; records
// from earlier lines stay in the builder. Blank and # lines are skipped but still counted, so the
// number matches the description.
bool QmdBuilder::parse(const std::string& description, std::string* message)
{
    std::istringstream lines(description);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::string word;
        if (!(words >> word) || word[0] == '#')
            continue;
        try {
            if (word == "rec") {
                std::string cls, first, second, rest;
                words >> cls;
                std::getline(words >> std::ws, rest);
                std::istringstream ids(rest);
                ids >> first;
                if (cls.size() != 2 || first.empty())
                    throw std::invalid_argument("rec needs a class id of two letters and an object id");
                // After = the rest of the line is the object id as written, blanks included; the
                // other forms take numbers and pad them.
                if (rest[0] == '=') {
                    rec(cls, rest.substr(1));
                } else if (ids >> second) {
                    char id[16];
                    // Two numbers share the six characters, three each: 1 and 2 become "  1  2".
                    snprintf(id, sizeof id, "%3d%3d", std::stoi(first), std::stoi(second));
                    rec(cls, std::string(id));
                } else {
                    rec(cls, std::stol(first));
                }
                continue;
            }
            int id = 0;
            std::string rest;
            if (word == "attach") {
                std::string how, what;
                words >> how;
                std::getline(words >> std::ws, what);
                if (how == "hex") {
                    attach(fromHex(what));
                } else if (how == "file") {
                    std::ifstream in(what, std::ios::binary);
                    if (!in)
                        throw std::invalid_argument("cannot read " + what);
                    attach(Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
                } else {
                    throw std::invalid_argument("attach takes hex or file");
                }
                continue;
            }
            if (!(words >> id))
                throw std::invalid_argument("an attribute id is missing");
            if (word == "items") {
                int size = 0;
                std::string hex;
                // Each byte is two digits, so size 8 needs a multiple of 16 digits. The size is
                // tested before the remainder, which would otherwise divide by zero.
                if (!(words >> size >> hex) || size < 1 || hex.size() % (2 * static_cast<size_t>(size)) != 0)
                    throw std::invalid_argument("items takes a record size and whole records of hex digits");
                items(id, size, fromHex(hex));
                continue;
            }
            if (word == "text" || word == "wtext") {
                std::getline(words, rest);
                // Only the one blank that separates the id is removed; further leading blanks
                // belong to the text. With nothing after the id the text is empty.
                if (!rest.empty() && rest[0] == ' ')
                    rest.erase(0, 1);
                if (word == "text")
                    text(id, unescape(rest));
                else
                    wtext(id, fromUtf8(rest));
                continue;
            }
            // All numeric statements are read as doubles, which hold every 32-bit integer exactly,
            // and are narrowed to the statement's own type below.
            std::vector<double> values;
            for (double v; words >> v;)
                values.push_back(v);
            if (values.empty())
                throw std::invalid_argument("no values");
            if (word == "i16") {
                i16(id, std::vector<int16_t>(values.begin(), values.end()));
            } else if (word == "i32") {
                i32(id, std::vector<int32_t>(values.begin(), values.end()));
            } else if (word == "f32" || word == "vec") {
                if (word == "vec" && values.size() % 3 != 0)
                    throw std::invalid_argument("vec takes three values a point");
                f32(id, std::vector<float>(values.begin(), values.end()));
                // One vec line may hold several points: six numbers are stored as 24 bytes with a
                // count of 2.
                if (word == "vec")
                    current().values.back().count = static_cast<int>(values.size() / 3);
            } else {
                throw std::invalid_argument("unknown statement '" + word + "'");
            }
        } catch (const std::exception& e) {
            // Failed number conversions in stoi and stol arrive here as well as the faults thrown
            // above, so they are reported with the line number too.
            if (message)
                *message = std::to_string(number) + ": " + e.what();
            return false;
        }
    }
    return true;
}

// Works on a fresh database each time and leaves the collected records unchanged, so it can be
// called again, also after more records are added. Any failing step gives empty bytes, never a
// partial file.
Bytes QmdBuilder::build() const
{
    Database db;
    qb_file_handle f = db.file();
    if (f < 0)
        return Bytes();
    for (const Record& r : records_) {
        qb_record* record = qbcreaterec(f, r.classId.c_str(), r.objectId.c_str());
        if (!record)
            return Bytes();
        short rc = 0;
        for (const Value& v : r.values) {
            if (rc < 0)
                break;
            // The item size is declared before the insert, which passes only a count of items. One
            // id therefore cannot carry two different sizes within a build.
            if (v.kind == 3 && !db.declareItems(v.id, v.itemSize))
                return Bytes();
            if (v.kind == 2) {
                db.declareUtf8(v.id);
                // The record goes in by address, so the call may change the pointer; later inserts
                // and the save use whatever it then holds.
                rc = qbinsertwsz(f, &record, static_cast<qb_attribute_id>(v.id), v.wide.c_str(), -1);
            } else {
                rc = qbinsertatt(f, &record, static_cast<qb_attribute_id>(v.id), v.bytes.data(),
                                 static_cast<uint16_t>(v.count));
            }
        }
        // A record with a failed insert is not saved, but it still reaches the release below
        // before the result is tested.
        if (rc >= 0)
            rc = r.hasAttachment ? qbsaverecwithahm(f, record, r.attachment.data(),
                                                    static_cast<int32_t>(r.attachment.size()))
                                 : qbsaverec(f, record);
        qbreleaserec(record);
        if (rc < 0)
            return Bytes();
    }
    int32_t length = 0;
    void* block = qbcreatestreambuf(f, &length);
    Bytes out;
    // The bytes are copied out before the block is released, so the result does not depend on the
    // database, which closes on return.
    if (block && length > 0)
        out.assign(static_cast<uint8_t*>(block), static_cast<uint8_t*>(block) + length);
    qbreleasestreambuf(block);
    return out;
}

} // namespace qmdtest
