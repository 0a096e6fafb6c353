// The record writer with its roll-back and the record reader.
#include "designdata/qa_ddio.h"

#include <windows.h>

#include <cstring>

#include "designdata/qa_ddkeys.h"
#include "varbuf/qa_varbuf.h"

namespace qa_ddio {

// Appends keyed items to a caller's text buffer and looks them up again, leaving the item syntax
// to the qa_varbuf functions. Writer notes the length of the text it is given, passes each item on
// while ok() holds, and stops at the first one that does not fit. The caller must end with
// finish(), which reports the outcome and cuts the text back to the noted length after a loss.
// Reader keeps just the text pointer, so the text must outlive it, and searches again for each
// value.
Writer::Writer(char* text, int32_t size) : text_(text), size_(size)
{
    if (!text || size < 1)
        return;
    // The search stops at size, so a length equal to size means there is no terminator: with size
    // 8, seven characters are usable and eight are not.
    const size_t length = strnlen(text, static_cast<size_t>(size));
    usable_ = length < static_cast<size_t>(size);
    start_ = static_cast<int32_t>(length);
}

// Once lost_ is set nothing resets it, so a short item cannot slip in behind one that was lost.
void Writer::record(int written)
{
    // A value that cannot be formatted (not finite) is left out; only a full
    // buffer loses the record.
    if (written == -2)
        lost_ = true;
}

void Writer::text(const char* key, const char* field, int width)
{
    if (!ok())
        return;
    char value[QA_VARBUF_ITEM_MAX + 1];
    // Packed fields may fill their width without a terminator, so the copy is bounded by the width
    // and by the local buffer. The width must be at least 1, because width - 1 becomes an unsigned
    // length.
    const size_t length = strnlen(field, static_cast<size_t>(width - 1 < QA_VARBUF_ITEM_MAX ? width - 1 : QA_VARBUF_ITEM_MAX));
    std::memcpy(value, field, length);
    value[length] = 0;
    record(qa_varbuf_write_sz(text_, key, value, size_));
}

void Writer::number(const char* key, int16_t value)
{
    if (ok())
        record(qa_varbuf_write_sho(text_, key, value, size_));
}

void Writer::number(const char* key, float value, int decimals)
{
    if (ok())
        record(qa_varbuf_write_flo(text_, key, value, decimals, size_));
}

void Writer::significant(const char* key, float value, int decimals)
{
    if (ok())
        record(qa_varbuf_write_flo_sig(text_, key, value, decimals, size_));
}

void Writer::date(const char* key, const gwdate& value)
{
    if (ok())
        record(qa_varbuf_write_date(text_, key, &value, size_));
}

void Writer::number(const char* prefix, int index, int16_t value)
{
    char key[QA_DDKEY_SIZE];
    qa_ddkey_indexed(key, prefix, index);
    number(key, value);
}

void Writer::number(const char* prefix, int index, float value, int decimals)
{
    char key[QA_DDKEY_SIZE];
    qa_ddkey_indexed(key, prefix, index);
    number(key, value, decimals);
}

int Writer::finish()
{
    if (!usable_)
        return -1;
    if (!lost_)
        return 0;
    // Putting the terminator back where the text first ended drops the items appended since: a
    // text that began with 12 characters is cut at index 12 again.
    text_[start_] = 0;
    return -2;
}

namespace qa_ddio_detail {

void giveResult(int* result, int found)
{
    if (result)
        *result = found;
}

} // namespace qa_ddio_detail

int16_t Reader::shortValue(const char* key, int* result) const
{
    int16_t value = 0;
    qa_ddio_detail::giveResult(result, qa_varbuf_find_sho(text_, key, &value));
    return value;
}

float Reader::floatValue(const char* key, int* result) const
{
    float value = 0;
    qa_ddio_detail::giveResult(result, qa_varbuf_find_flo(text_, key, &value));
    return value;
}

int16_t Reader::shortValue(const char* prefix, int index, int* result) const
{
    char key[QA_DDKEY_SIZE];
    qa_ddkey_indexed(key, prefix, index);
    return shortValue(key, result);
}

float Reader::floatValue(const char* prefix, int index, int* result) const
{
    char key[QA_DDKEY_SIZE];
    qa_ddkey_indexed(key, prefix, index);
    return floatValue(key, result);
}

uint8_t Reader::byteValue(const char* key, int* result) const
{
    // Masking keeps the low byte of a negative item: -1 becomes 255 here, and signedByteValue
    // turns that 255 back into -1.
    return static_cast<uint8_t>(shortValue(key, result) & 0xff);
}

int8_t Reader::signedByteValue(const char* key, int* result) const
{
    return static_cast<int8_t>(byteValue(key, result));
}

int Reader::text(const char* key, char* field, int width) const
{
    char value[QA_VARBUF_ITEM_MAX + 1];
    const int found = qa_varbuf_find_sz(text_, key, value, sizeof value);
    // Emptied before the result is checked, so a failed lookup never leaves the field's former
    // text behind.
    field[0] = 0;
    if (found == 1) {
        const size_t length = strnlen(value, static_cast<size_t>(width - 1));
        std::memcpy(field, value, length);
        field[length] = 0;
    }
    return found;
}

gwdate Reader::date(const char* key, gwdate given) const
{
    // The result is dropped, so a caller cannot tell a date that was found from the one it passed
    // in.
    qa_varbuf_find_date(text_, key, &given);
    return given;
}

bool Reader::has(const char* key) const
{
    char value[QA_VARBUF_ITEM_MAX + 1];
    // Only 1 counts, so a malformed or overlong item is reported as not there.
    return qa_varbuf_find_sz(text_, key, value, sizeof value) == 1;
}

std::unique_ptr<char[]> utf8_block(const wchar_t* text, int characters)
{
    if (!text)
        return nullptr;
    // A UTF-16 unit needs at most three bytes in UTF-8, so four are enough: 10 characters give a
    // block of 44 bytes. The conversion is offered one byte less, which keeps the last zero as
    // terminator.
    const size_t bytes = static_cast<size_t>(characters) * 4 + 4;
    std::unique_ptr<char[]> block(new char[bytes]());
    if (characters > 0)
        WideCharToMultiByte(CP_UTF8, 0, text, characters, block.get(), static_cast<int>(bytes - 1), nullptr,
                            nullptr);
    return block;
}

} // namespace qa_ddio
