// Items of a packed record described by table: key, place in the record and
// form. Rows with many items (beam and panel rows) write and read their
// groups through such tables.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <initializer_list>

#include "designdata/qa_ddio.h"

namespace qa_dditems {

enum class Form : uint8_t {
    real,        // float with its decimals, always written
    significant, // float left out below half a unit of its last decimal
    number,      // 16-bit number
    byte,        // byte written as 0 to 255
    signedByte,  // byte written with its sign
};

struct Item {
    const char* key;
    size_t offset; // of the field in its record
    Form form;
    int decimals;
};

constexpr Item real(const char* key, size_t offset, int decimals)
{
    return {key, offset, Form::real, decimals};
}
constexpr Item significant(const char* key, size_t offset, int decimals)
{
    return {key, offset, Form::significant, decimals};
}
constexpr Item number(const char* key, size_t offset)
{
    return {key, offset, Form::number, 0};
}
constexpr Item unsignedByte(const char* key, size_t offset)
{
    return {key, offset, Form::byte, 0};
}
constexpr Item signedByte(const char* key, size_t offset)
{
    return {key, offset, Form::signedByte, 0};
}

// A table of items: a constant array, or a braced list that lives as long
// as the call it is written in.
class Items {
public:
    Items(std::initializer_list<Item> items)
    {
        begin_ = items.begin();
        end_ = items.end();
    }
    template <size_t N>
    Items(const Item (&table)[N]) : begin_(table), end_(table + N)
    {
    }
    const Item* begin() const { return begin_; }
    const Item* end() const { return end_; }

private:
    const Item* begin_ = nullptr;
    const Item* end_ = nullptr;
};

// Appends the items of the record in table order. With an index of 0 or
// more the items' keys are prefixes to which the index is appended ("WH"
// and 2 give "WH2").
void write(qa_ddio::Writer& out, const void* record, Items items, int index = -1);
// Stores each item's value in the record (0 when absent); the index as for
// write.
void read(const qa_ddio::Reader& in, void* record, Items items, int index = -1);
// A group is read when every required item is found: then the required and
// the further items are stored and the group's 16-bit flag becomes 3.
// Otherwise the record is left as it was. True when read.
bool readGroup(const qa_ddio::Reader& in, void* record, Items required, Items further, size_t flagOffset);

} // namespace qa_dditems
