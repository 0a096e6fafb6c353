// CByteBufferArray: a list of byte blocks, each tagged with a caller's id.
#include "base/byte_buffer_array.h"

#include <cstdlib>
#include <cstring>

#include "base/mem_block.h"

namespace {

// A copy of the bytes with two zero bytes behind them, null when memory runs out.
unsigned char* copyBytes(const void* data, long length)
{
    // The sum is made in 64 bits, so a length near the 32-bit limit is refused by the size check
    // instead of wrapping round. A length of 3 gives 5 zeroed bytes, of which the last two stay 0.
    auto copy = static_cast<unsigned char*>(kbase::allocZeroed(int64_t(length) + 2, 1));
    if (copy)
        std::memcpy(copy, data, static_cast<size_t>(length));
    return copy;
}

} // namespace

// Every change keeps the first m_count entries valid, each owning its own heap block.
CByteBufferArray::CByteBufferArray() : m_count(0), m_entries(nullptr) {}

CByteBufferArray::CByteBufferArray(const CByteBufferArray& other) : CByteBufferArray()
{
    append(other);
}

CByteBufferArray& CByteBufferArray::operator=(const CByteBufferArray& other)
{
    // Without this test, assigning an array to itself would free the very entries that are about
    // to be copied.
    if (&other != this) {
        reset();
        append(other);
    }
    return *this;
}

CByteBufferArray::~CByteBufferArray()
{
    reset();
}

void CByteBufferArray::reset()
{
    // The byte blocks go first, because their addresses are stored in the entry table that is
    // freed after them.
    for (int i = 0; i < m_count; ++i)
        std::free(m_entries[i].data);
    std::free(m_entries);
    m_entries = nullptr;
    m_count = 0;
}

int CByteBufferArray::length() const
{
    return m_count;
}

bool CByteBufferArray::append(const void* data, long id, long length)
{
    return insertAt(-1, data, id, length);
}

bool CByteBufferArray::append(const CByteBufferArray& other)
{
    // The count is taken before the loop, since a self-append raises m_count with each entry and
    // the loop would never catch up. The table pointer is read afresh each time because insertAt
    // may move it.
    int n = other.m_count; // the same array may be appended to itself
    for (int i = 0; i < n; ++i)
        append(other.m_entries[i].data, other.m_entries[i].id, other.m_entries[i].length);
    return true;
}

bool CByteBufferArray::insertAt(int index, const void* data, long id, long length)
{
    if (!data || length < 1)
        return false;
    // Copying before the table grows means a failure here has changed nothing.
    unsigned char* copy = copyBytes(data, length);
    if (!copy)
        return false;
    auto grown = static_cast<byteBufferEntry*>(
        kbase::reallocBlock(m_entries, int64_t(m_count) + 1, sizeof(byteBufferEntry)));
    if (!grown) {
        std::free(copy);
        return false;
    }
    m_entries = grown;
    // With 3 entries, index 1 moves entries 1 and 2 up to 2 and 3; index -1 or 7 becomes 3 and
    // moves nothing.
    if (index < 0 || index >= m_count)
        index = m_count;
    std::memmove(m_entries + index + 1, m_entries + index, sizeof(byteBufferEntry) * (m_count - index));
    m_entries[index] = byteBufferEntry{id, length, copy};
    ++m_count;
    return true;
}

bool CByteBufferArray::updateAt(int index, const void* data, long id, long length)
{
    if (index < 0 || index >= m_count || !data || length < 1)
        return false;
    // The old bytes are freed only after the copy succeeds, so a failure keeps the entry and data
    // may point into the entry being replaced.
    unsigned char* copy = copyBytes(data, length);
    if (!copy)
        return false;
    std::free(m_entries[index].data);
    m_entries[index] = byteBufferEntry{id, length, copy};
    return true;
}

bool CByteBufferArray::deleteAt(int index)
{
    if (index < 0 || index >= m_count)
        return false;
    std::free(m_entries[index].data);
    // Only the table entries move, not their bytes. The slot left behind the new end still holds
    // an old pointer, but m_count excludes it from reset(), so nothing is freed twice.
    std::memmove(m_entries + index, m_entries + index + 1, sizeof(byteBufferEntry) * (m_count - index - 1));
    --m_count;
    return true;
}

const unsigned char* CByteBufferArray::dataAt(int index, long& id, long& length) const
{
    if (index < 0 || index >= m_count) {
        id = length = 0;
        return nullptr;
    }
    id = m_entries[index].id;
    length = m_entries[index].length;
    // The array keeps ownership. The pointer survives inserts and sorting, which move only table
    // entries, but not an update or deletion of this entry or a reset.
    return m_entries[index].data;
}

const unsigned char* CByteBufferArray::findId(long id, long& length) const
{
    long foundId;
    // An unknown id makes indexOf() return -1, which dataAt() turns into null and length 0.
    return dataAt(indexOf(id), foundId, length);
}

int CByteBufferArray::indexOf(long id) const
{
    for (int i = 0; i < m_count; ++i)
        if (m_entries[i].id == id)
            return i;
    return -1;
}

void CByteBufferArray::sortById()
{
    // Insertion sort: the entries before j are already in order. For ids 3, 5, 3 the last entry
    // stops at place 1, because the strict comparison doesn't pass the equal first 3; the 5 then
    // shifts to index 2.
    for (int j = 1; j < m_count; ++j) {
        byteBufferEntry entry = m_entries[j];
        if (entry.id >= m_entries[j - 1].id)
            continue;
        int place = j - 1;
        while (place > 0 && m_entries[place - 1].id > entry.id)
            --place;
        std::memmove(m_entries + place + 1, m_entries + place, sizeof(byteBufferEntry) * (j - place));
        m_entries[place] = entry;
    }
}
