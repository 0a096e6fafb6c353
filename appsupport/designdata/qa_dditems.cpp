// Writing and reading record items by table. Fields of the packed records
// need not be aligned, so values are copied in and out byte-wise.
#include "designdata/qa_dditems.h"

#include <cstring>

#include "designdata/qa_ddkeys.h"

namespace qa_dditems {

namespace qa_dditems_detail {

// Moves values between packed records and keyed text, driven by tables that name key, offset and
// form. write and lookUp both take their keys from keyOf, so an index is applied the same way in
// each direction. read stores whatever lookUp returns, while readGroup first runs lookUp without
// storing and touches the record only when the required items are all there. Nothing checks a
// table row against the record, so its form must match the type of the field at its offset.
template <typename T>
T fieldValue(const void* record, size_t offset)
{
    T value;
    std::memcpy(&value, static_cast<const char*>(record) + offset, sizeof value);
    return value;
}

template <typename T>
void setField(void* record, size_t offset, T value)
{
    std::memcpy(static_cast<char*>(record) + offset, &value, sizeof value);
}

// The item's key, with the index appended when there is one.
const char* keyOf(const Item& item, int index, char (&buffer)[QA_DDKEY_SIZE])
{
    // The result points either into the table or into the caller's buffer, so the buffer must live
    // as long as the key is used.
    if (index < 0)
        return item.key;
    qa_ddkey_indexed(buffer, item.key, index);
    return buffer;
}

// Looks the item up; stores its value (0 when absent) only when store is set.
int lookUp(const qa_ddio::Reader& in, void* record, const Item& item, bool store, int index = -1)
{
    char buffer[QA_DDKEY_SIZE];
    const char* key = keyOf(item, index, buffer);
    int found = 0;
    switch (item.form) {
    // Both float forms read alike. They differ in writing, where a significant value may be left
    // out and then reads back as 0.
    case Form::real:
    case Form::significant: {
        const float value = in.floatValue(key, &found);
        if (store)
            setField(record, item.offset, value);
        break;
    }
    case Form::number: {
        const int16_t value = in.shortValue(key, &found);
        if (store)
            setField(record, item.offset, value);
        break;
    }
    case Form::byte: {
        const uint8_t value = in.byteValue(key, &found);
        if (store)
            setField(record, item.offset, value);
        break;
    }
    case Form::signedByte: {
        const int8_t value = in.signedByteValue(key, &found);
        if (store)
            setField(record, item.offset, value);
        break;
    }
    }
    return found;
}

} // namespace qa_dditems_detail

void write(qa_ddio::Writer& out, const void* record, Items items, int index)
{
    using qa_dditems_detail::fieldValue;
    for (const Item& item : items) {
        char buffer[QA_DDKEY_SIZE];
        const char* key = qa_dditems_detail::keyOf(item, index, buffer);
        switch (item.form) {
        case Form::real:
            out.number(key, fieldValue<float>(record, item.offset), item.decimals);
            break;
        case Form::significant:
            out.significant(key, fieldValue<float>(record, item.offset), item.decimals);
            break;
        case Form::number:
            out.number(key, fieldValue<int16_t>(record, item.offset));
            break;
        case Form::byte:
            // Widening from the unsigned type keeps the range 0 to 255: the byte 0xC8 is written
            // as 200 here, but as -56 by the signed form.
            out.number(key, static_cast<int16_t>(fieldValue<uint8_t>(record, item.offset)));
            break;
        case Form::signedByte:
            out.number(key, static_cast<int16_t>(fieldValue<int8_t>(record, item.offset)));
            break;
        }
    }
}

void read(const qa_ddio::Reader& in, void* record, Items items, int index)
{
    // Results are ignored, so a missing item overwrites the field's old value with 0.
    for (const Item& item : items)
        qa_dditems_detail::lookUp(in, record, item, true, index);
}

bool readGroup(const qa_ddio::Reader& in, void* record, Items required, Items further, size_t flagOffset)
{
    // This pass only tests. Any result but 1, a malformed item included, ends the call before the
    // record is changed.
    for (const Item& item : required)
        if (qa_dditems_detail::lookUp(in, record, item, false) != 1)
            return false;
    read(in, record, required);
    read(in, record, further);
    // The cast sets how many bytes are stored: a plain 3 is an int and would run over the two
    // bytes behind the 16-bit flag.
    qa_dditems_detail::setField(record, flagOffset, static_cast<int16_t>(3));
    return true;
}

} // namespace qa_dditems
