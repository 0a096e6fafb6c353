// Writing and reading the items of one record of the design-data text: the
// writer appends items with their forms and takes them all back when one
// does not fit; the reader looks items up and cuts texts to their fields.
#pragma once

#include <stdint.h>

#include <memory>

#include "gwdate.h"

namespace qa_ddio {

class Writer {
public:
    // A text not terminated within size is refused as a whole (ok() false).
    Writer(char* text, int32_t size);

    // A text field of width bytes, read no further than its width.
    void text(const char* key, const char* field, int width);
    void number(const char* key, int16_t value);
    void number(const char* key, float value, int decimals);
    // Left out below half a unit of its last decimal.
    void significant(const char* key, float value, int decimals);
    void date(const char* key, const gwdate& value);
    // The same with an indexed key ("RA" and 0 give "RA0").
    void number(const char* prefix, int index, int16_t value);
    void number(const char* prefix, int index, float value, int decimals);

    bool ok() const { return usable_ && !lost_; }
    // 0, or -2 with the text as it was before the first item when an item
    // did not fit (-1 for an unusable text).
    int finish();

private:
    void record(int written);

    char* text_;
    int32_t size_;
    int32_t start_ = 0;
    bool usable_ = false;
    bool lost_ = false;
};

// The record fields are packed, so the reader hands values back instead of
// writing through pointers to them.
class Reader {
public:
    explicit Reader(const char* text) : text_(text) {}

    // The value of the item, 0 unless found; result (when given) takes the
    // lookup's result: 1 found, 0 absent, -1 malformed, -2 too long.
    int16_t shortValue(const char* key, int* result = nullptr) const;
    float floatValue(const char* key, int* result = nullptr) const;
    int16_t shortValue(const char* prefix, int index, int* result = nullptr) const;
    float floatValue(const char* prefix, int index, int* result = nullptr) const;
    // A byte field from a 16-bit item: its low byte.
    uint8_t byteValue(const char* key, int* result = nullptr) const;
    int8_t signedByteValue(const char* key, int* result = nullptr) const;
    // A text cut to a field of width bytes (width - 1 characters); empty
    // unless found. The lookup's result.
    int text(const char* key, char* field, int width) const;
    // The date, or the one given when there is none.
    gwdate date(const char* key, gwdate given) const;
    bool has(const char* key) const;

private:
    const char* text_;
};

// A wide text as UTF-8 in a zero-filled block of four bytes per character
// and four more; null for a null text.
std::unique_ptr<char[]> utf8_block(const wchar_t* text, int characters);

} // namespace qa_ddio
