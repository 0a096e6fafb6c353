// Builds model files (".qmd") from a small text description, for the tests and as the tool
// qmdbuild. A description holds one statement a line; a line starting with '#' is a comment:
//
//   rec CLASS ID       a new record: a two-letter class id and an object id. A number is
//                      right-aligned in six places; "V R" (two numbers) gives the variable id
//                      "%3d%3d"; "=TEXT" takes TEXT as it is.
//   i16 ATT V...       16-bit values (several make an array, e.g. a colour "i16 1103 255 0 0")
//   i32 ATT V...       32-bit values
//   f32 ATT V...       f32 values (several make a number list)
//   vec ATT X Y Z...   points of three f32
//   items ATT SIZE HEX an array of records of SIZE bytes from hexadecimal digits (the attribute
//                      is declared a record type of that size)
//   text ATT TEXT      an 8-bit text: the rest of the line, "\xNN" for any byte, "\\" for "\"
//   wtext ATT TEXT     a wide text (the line is UTF-8; the attribute is declared UTF-8)
//   attach hex HEX     the record's attachment from hexadecimal digits
//   attach file PATH   the record's attachment from a file
//
// Attribute ids carry their type as the database defines it (e.g. 1100-1199 16-bit, 1200-1249
// 32-bit, 1300-1399 f32, 1450-1499 points, 1500-1599 texts).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qmdtest {

using Bytes = std::vector<uint8_t>;

class QmdBuilder {
public:
    // Starts a record; the values that follow belong to it.
    QmdBuilder& rec(const std::string& classId, const std::string& objectId);
    QmdBuilder& rec(const std::string& classId, long number);
    QmdBuilder& i16(int id, std::vector<int16_t> values);
    QmdBuilder& i32(int id, std::vector<int32_t> values);
    QmdBuilder& f32(int id, std::vector<float> values);
    QmdBuilder& vec(int id, float x, float y, float z);
    QmdBuilder& items(int id, int itemSize, const Bytes& bytes);
    QmdBuilder& text(int id, const std::string& bytes);
    QmdBuilder& wtext(int id, const std::wstring& text);
    QmdBuilder& attach(const Bytes& bytes);

    // Adds the statements of a description; false with a message naming the line on a fault.
    bool parse(const std::string& description, std::string* message);
    // The model file's bytes (a Velda stream), empty when the database refused a record.
    Bytes build() const;

private:
    struct Value {
        int id;
        int kind;  // 0 raw values, 1 8-bit text, 2 wide text, 3 records of itemSize bytes
        int count;
        std::string bytes;
        std::wstring wide;
        int itemSize = 0;
    };
    struct Record {
        std::string classId;
        std::string objectId;
        std::vector<Value> values;
        Bytes attachment;
        bool hasAttachment = false;
    };
    Record& current();
    std::vector<Record> records_;
};

// The object id text the builder gives a record number.
std::string qmdNumberId(long number);

} // namespace qmdtest
