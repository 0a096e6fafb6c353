// The public model records and the item arrays of copies.
#include "model/classes/qmd_records.h"

#include <cstdlib>
#include <cstring>

namespace qmd_records_detail {
// What itemAt hands out for an index out of range: enough zeros for any item size.
const unsigned char zeroItem[32768] = {};
// Growths left before one fails as if memory had run out; 0: never.
int failAfter = 0;

// With failAfter at 3, two growths succeed and the third returns null. The counter is then 0, so
// later ones succeed again. As with a failing realloc, the old block stays valid.
void* grow(void* block, size_t size)
{
    if (failAfter > 0 && --failAfter == 0)
        return nullptr;
    return realloc(block, size);
}
} // namespace qmd_records_detail

void qmd_array_test_fail_after(int n)
{
    qmd_records_detail::failAfter = n > 0 ? n : 0;
}

CQmdLamp::CQmdLamp() { reset(); }
// Clearing the raw bytes is right only while the class has no virtual functions and no members
// that own something.
void CQmdLamp::reset() { memset(static_cast<void*>(this), 0, sizeof *this); }

CQmdMaterial::CQmdMaterial() { reset(); }
void CQmdMaterial::reset() { memset(static_cast<void*>(this), 0, sizeof *this); }

CQmdPen::CQmdPen() { reset(); }
void CQmdPen::reset() { memset(static_cast<void*>(this), 0, sizeof *this); }

CQmd2dBitmap::CQmd2dBitmap() { reset(); }
void CQmd2dBitmap::reset()
{
    bitmapNumber = 0;
    data = nullptr;
    length = 0;
}

CQmArray::CQmArray(short itemSize) : m_count(0), m_itemSize(itemSize), m_items(nullptr) {}

// Starts out empty because copyFrom begins with reset, which frees m_items. A copy that fails
// leaves an empty array.
CQmArray::CQmArray(const CQmArray& other) : m_count(0), m_itemSize(other.m_itemSize), m_items(nullptr)
{
    copyFrom(other);
}

CQmArray& CQmArray::operator=(const CQmArray& other)
{
    copyFrom(other);
    return *this;
}

CQmArray::~CQmArray() { free(m_items); }

void CQmArray::reset()
{
    free(m_items);
    m_items = nullptr;
    m_count = 0;
}

// Items are copied byte by byte, so a pointer inside one is shared with the source, not what it
// points to. A third item of 24 bytes asks for 24 * 3 + 10 = 82 bytes.
bool CQmArray::appendItem(const void* item)
{
    if (!item || m_itemSize < 1)
        return false;
    // The block keeps a few spare bytes beyond the items, as the record always had.
    const size_t size = static_cast<size_t>(m_itemSize) * static_cast<size_t>(m_count + 1) + 10;
    // The result is held apart from m_items, so a failed growth loses neither the block nor the
    // items in it.
    void* grown = qmd_records_detail::grow(m_items, size);
    if (!grown)
        return false;
    m_items = static_cast<unsigned char*>(grown);
    memcpy(m_items + static_cast<size_t>(m_itemSize) * static_cast<size_t>(m_count), item,
           static_cast<size_t>(m_itemSize));
    ++m_count;
    return true;
}

// Copies all items or ends up empty, also when the item sizes differ. Self-copy must return first,
// since reset would free the source.
bool CQmArray::copyFrom(const CQmArray& other)
{
    if (&other == this)
        return true;
    reset();
    if (other.m_itemSize != m_itemSize)
        return false;
    for (long i = 0; i < other.m_count; ++i) {
        if (!other.m_items || !appendItem(other.m_items + static_cast<size_t>(m_itemSize) * static_cast<size_t>(i))) {
            reset();
            return false;
        }
    }
    return true;
}

// An index out of range yields zeros instead of null. A pointer to a real item holds only until
// the next append or reset, which may move or free the block.
const void* CQmArray::itemAt(int i) const
{
    if (!m_items || i < 0 || i >= m_count)
        return qmd_records_detail::zeroItem;
    return m_items + static_cast<size_t>(m_itemSize) * static_cast<size_t>(i);
}

CQmd2dBitmapArray::CQmd2dBitmapArray() : CQmArray(sizeof(CQmd2dBitmap)) {}
CQmdMaterialArray::CQmdMaterialArray() : CQmArray(sizeof(CQmdMaterial)) {}
CQmdTagArray::CQmdTagArray() : CQmArray(kTagSize) {}

bool CQmdTagArray::appendTag(const char* tag)
{
    if (!tag)
        return false;
    char item[kTagSize] = {};
    // Shorter tags are padded with zeros; one that fills all kTagSize bytes is stored without a
    // terminator.
    memcpy(item, tag, strnlen(tag, kTagSize));
    return appendItem(item);
}
