// CVelda: text attributes (narrow, wide, multi-line and fixed-length text
// items of user types), removing attributes and listing them.
#include "database/cvelda.h"

#include <string.h>

#include <string>
#include <vector>

#include "base/ch_buffer.h"
#include "base/wsz.h"
#include "base/wsz_array.h"
#include "database/ddq_dictionary.h"
#include "database/qb_record.h"
#include "database/velda_access.h"

namespace {

// Most entries an array of fixed-length texts may have.
constexpr int kMaxFixedTexts = 32767;
// Line length for splitting a multi-line text beyond its own length: lines
// break only at line ends.
constexpr int kNoWrapMargin = 10;

// Frees an engine block at the end of a scope.
struct FreedTexts {
    void* block;
    ~FreedTexts() { qbreleaseatt(block); }
    // A copy would release the same block a second time.
    FreedTexts(const FreedTexts&) = delete;
    FreedTexts& operator=(const FreedTexts&) = delete;
};

} // namespace

// out becomes an empty text before the checks, so it is readable even when the call fails.
bool CVelda::getSz(short attId, char* out, int size)
{
    if (out && size > 0)
        out[0] = 0;
    if (!typed(attId, QB_TYPE_TEXT) || !out || size < 1)
        return false;
    // The cap comes before the narrowing to short, where a large size would wrap to a wrong or
    // negative value.
    const short capped = static_cast<short>(size > QB_MAX_RECORD ? QB_MAX_RECORD : size);
    return qbcopyatt(hQb_, rec_, attId, nullptr, out, capped) != nullptr;
}

bool CVelda::getSz(short attId, CChBuffer& out)
{
    out.reset();
    int count = 0;
    FreedTexts text{copyAll(attId, QB_TYPE_TEXT, count)};
    // An attribute that exists with no characters succeeds and leaves out empty. Only a missing
    // block is a failure.
    return text.block && (count == 0 || out.setText(static_cast<const char*>(text.block)));
}

// The count leaves out the terminator. A null text is passed on with a count of 0.
bool CVelda::setSz(short attId, const char* text)
{
    return setValues(attId, QB_TYPE_TEXT, text, text ? static_cast<int>(strlen(text)) : 0);
}

bool CVelda::getWsz(short attId, wchar_t* out, int outSizeInBytes, int charset)
{
    if (out && outSizeInBytes >= 2)
        out[0] = 0;
    if (!typed(attId, QB_TYPE_TEXT) || !out || outSizeInBytes < 2)
        return false;
    // 32766 is the largest even number a short can hold, so the limit falls on whole two-byte
    // characters. Without it, 40000 would become -25536.
    const short bytes = static_cast<short>(outSizeInBytes > 32766 ? 32766 : outSizeInBytes);
    return qbcopywsz(hQb_, rec_, attId, out, bytes, static_cast<short>(charset)) != nullptr;
}

bool CVelda::getWsz(short attId, CWsz& out, int charset)
{
    out.reset();
    if (!beginWithRecord())
        return false;
    // User types store fixed-length items rather than one text, so they are read as an array and
    // only the first item is returned.
    if (ddq_is_usertype_id(attId)) {
        CWszArray texts;
        if (!getFixedTexts(attId, texts, charset))
            return false;
        out.cpy(texts.wszAt(0));
        return true;
    }
    if (ddq_getdatatype(attId) != QB_TYPE_TEXT)
        return fail(QB_E_ID_TYPE);
    // With no buffer given, the engine returns a block of its own, which FreedTexts releases after
    // the copy into out.
    FreedTexts text{qbcopywsz(hQb_, rec_, attId, nullptr, 0, static_cast<short>(charset))};
    if (!text.block)
        return false;
    out.cpy(static_cast<const wchar_t*>(text.block));
    return true;
}

// A null or empty text removes the attribute instead of storing an empty value.
bool CVelda::setWsz(short attId, const wchar_t* text, int charset)
{
    if (!beginWithRecord())
        return false;
    if (!text || !*text)
        return removeAttribute(attId);
    if (ddq_is_usertype_id(attId)) {
        CWszArray one;
        return one.append(text) && setFixedTexts(attId, one, charset);
    }
    if (ddq_getdatatype(attId) != QB_TYPE_TEXT)
        return fail(QB_E_ID_TYPE);
    // The engine receives the address of rec_ and may replace the record, so a pointer copied from
    // rec_ earlier must not be used after this call.
    return fail(qbinsertwsz(hQb_, &rec_, attId, text, static_cast<short>(charset)));
}

bool CVelda::getWszArray(short attId, CWszArray& out, int charset)
{
    out.reset();
    if (!beginWithRecord())
        return false;
    if (ddq_is_usertype_id(attId))
        return getFixedTexts(attId, out, charset);
    CWsz text;
    if (!getWsz(attId, text, charset))
        return false;
    return out.parseMemo(text.wsz(), text.len() + kNoWrapMargin);
}

// An array without lines removes the attribute. User types store one item for each line, and plain
// texts store a single joined text.
bool CVelda::setWszArray(short attId, const CWszArray& lines, int charset)
{
    if (!beginWithRecord())
        return false;
    if (lines.length() == 0)
        return removeAttribute(attId);
    if (ddq_is_usertype_id(attId))
        return setFixedTexts(attId, lines, charset);
    if (ddq_getdatatype(attId) != QB_TYPE_TEXT)
        return fail(QB_E_ID_TYPE);
    std::wstring joined;
    for (int i = 0; i < lines.length(); ++i) {
        // The break goes between lines and not after the last one: "a" and "b" become "a\r\nb".
        if (i > 0)
            joined += L"\r\n";
        joined += lines.wszAt(i);
    }
    return fail(qbinsertwsz(hQb_, &rec_, attId, joined.c_str(), static_cast<short>(charset)));
}

// Callers must have checked the current record with beginWithRecord. An item size below 1 skips
// the engine call and fails, and so does an attribute without items.
bool CVelda::getFixedTexts(short attId, CWszArray& out, int charset)
{
    const int size = itemSize(attId);
    uint16_t count = 0;
    FreedTexts items{size > 0 ? qbcopyatt(hQb_, rec_, attId, &count, nullptr, 0) : nullptr};
    if (!items.block || count == 0)
        return false;
    const unsigned codePage = qb_text_codepage(qbgetddq(hQb_), attId, charset);
    std::vector<char> item(static_cast<size_t>(size) + 1);
    for (int i = 0; i < count; ++i) {
        // Items lie back to back without terminators: with a size of 10, item 2 starts at byte 20.
        // Each is copied out so that a zero can be put after it.
        memcpy(item.data(), static_cast<const char*>(items.block) + i * size, static_cast<size_t>(size));
        item[static_cast<size_t>(size)] = 0;
        CWsz text(item.data(), static_cast<int>(codePage));
        int n = text.len();
        // Drops trailing blanks and control characters, so "AB" padded with spaces gets length 2.
        // An item of blanks alone is still appended, as an empty text, which keeps the positions
        // of later items.
        while (n > 0 && text.chrAt(n - 1) <= 0x20)
            --n;
        text.setLen(n);
        if (!out.append(text.wsz()))
            return fail(QB_E_NOMEM);
    }
    return true;
}

// Builds one block of count * size bytes for insert. The caller must have checked the current
// record.
bool CVelda::setFixedTexts(short attId, const CWszArray& texts, int charset)
{
    const int size = itemSize(attId);
    const int count = texts.length();
    if (size < 1 || count == 0 || count > kMaxFixedTexts)
        return false;
    const unsigned codePage = qb_text_codepage(qbgetddq(hQb_), attId, charset);
    std::vector<char> items(static_cast<size_t>(size) * count);
    std::vector<char> converted(static_cast<size_t>(size) + 2);
    for (int i = 0; i < count; ++i) {
        // Cleared on each round, otherwise a short text would carry the tail of the longer one
        // before it.
        memset(converted.data(), 0, converted.size());
        CWsz(texts.wszAt(i)).toMultiByte(converted.data(), size + 2, static_cast<int>(codePage));
        // Only size bytes are taken, so an item that fills its whole slot is stored without a
        // terminator.
        memcpy(&items[static_cast<size_t>(i) * size], converted.data(), static_cast<size_t>(size));
    }
    return insert(attId, items.data(), count);
}

bool CVelda::removeAttribute(short attId)
{
    if (!beginWithRecord())
        return false;
    short rc = qbremoveatt(hQb_, &rec_, attId);
    return rc >= 0 || fail(rc);
}

bool CVelda::removeAllAttributes()
{
    return beginWithRecord() && fail(qbresetrec(hQb_, rec_));
}

// Counts by fetching a copy of the values, which is released again on return. n stays 0 on
// failure.
bool CVelda::getNmbOfAttItems(short attId, int& n)
{
    n = 0;
    if (!beginRecordFirst())
        return false;
    uint16_t count = 0;
    FreedTexts items{qbcopyatt(hQb_, rec_, attId, &count, nullptr, 0)};
    if (!items.block)
        return false;
    n = count;
    return true;
}

bool CVelda::getAttributeInfo(CQbAttributeInfo& info)
{
    info.reset();
    if (!beginWithRecord())
        return false;
    const ddq_handle dictionary = qbgetddq(hQb_);
    qb_attribute_id id = 0;
    uint16_t count = 0;
    // id and count are updated by each call, and the next call finds its place from the id left by
    // the previous one. Neither may be changed inside the loop.
    for (void* item = qbcopyfirstatt(hQb_, rec_, &id, &count, nullptr, 0); item;
         item = qbcopynextatt(hQb_, rec_, &id, &count, nullptr, 0)) {
        // Only the id and the count are needed, so the copied value is released at once.
        qbreleaseatt(item);
        short type = ddq_getdatatype(id);
        // The size must be looked up before type is replaced below, while it still names the
        // particular user type.
        const short size = ddq_datatypesize(dictionary, type);
        if (ddq_is_usertype_id(id) && id > 1000)
            type = QB_TYPE_COMPOUND;
        if (!info.addItem(id, type, size, static_cast<short>(count)))
            return fail(QB_E_NOMEM);
    }
    return true;
}

CQbAttributeInfo::CQbAttributeInfo() : count_(0), items_(nullptr) {}

// Delegating first makes items_ null, so the reset inside the assignment has nothing stale to
// free.
CQbAttributeInfo::CQbAttributeInfo(const CQbAttributeInfo& other) : CQbAttributeInfo()
{
    *this = other;
}

// Copies entry by entry. A failed addItem has already emptied the list, so the result is a full
// copy or an empty list, not a part of one.
CQbAttributeInfo& CQbAttributeInfo::operator=(const CQbAttributeInfo& other)
{
    if (this == &other)
        return *this;
    reset();
    for (int i = 0; i < other.count_; ++i) {
        const Item& it = other.items_[i];
        if (!addItem(it.attId, it.dataType, it.itemSize, it.itemCount))
            break;
    }
    return *this;
}

CQbAttributeInfo::~CQbAttributeInfo()
{
    reset();
}

void CQbAttributeInfo::reset()
{
    qb_free_mem(items_);
    items_ = nullptr;
    count_ = 0;
}

// Gives -1 for an index out of range. getAttIdAt reports the same case through its return value.
short CQbAttributeInfo::attIdAt(int index) const
{
    return index >= 0 && index < count_ ? items_[index].attId : short{-1};
}

bool CQbAttributeInfo::getAttIdAt(int index, short& attId) const
{
    short dataType, itemSize, itemCount;
    return getAttInfoAt(index, attId, dataType, itemSize, itemCount);
}

bool CQbAttributeInfo::getAttInfoAt(int index, short& attId, short& dataType, short& itemSize,
                                    short& itemCount) const
{
    attId = dataType = itemSize = itemCount = 0;
    if (index < 0 || index >= count_)
        return false;
    const Item& it = items_[index];
    attId = it.attId;
    dataType = it.dataType;
    itemSize = it.itemSize;
    itemCount = it.itemCount;
    return true;
}

int CQbAttributeInfo::indexOf(short attId) const
{
    for (int i = 0; i < count_; ++i) {
        if (items_[i].attId == attId)
            return i;
    }
    return -1;
}

// Grows the array by one entry on each call, which may move it, so references to items do not
// survive. On failure the whole list is dropped, not just the new entry.
bool CQbAttributeInfo::addItem(short attId, short dataType, short itemSize, short itemCount)
{
    void* grown = qb_realloc_mem(items_, static_cast<int>(sizeof(Item)) * (count_ + 1));
    if (!grown) {
        reset();
        return false;
    }
    items_ = static_cast<Item*>(grown);
    items_[count_++] = Item{attId, dataType, itemSize, itemCount};
    return true;
}
