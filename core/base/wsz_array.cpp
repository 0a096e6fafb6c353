// CWszArray: a growable array of owned wide texts, with sorting and the memo text form.
#include "base/wsz_array.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "base/mem_block.h"

namespace {

// Keeps a block of pointers to separately allocated, terminated texts, which the array owns.
// Additions end in insertCopy(), which stores a copy and resizes the pointer block, so that block
// can move while the texts keep their addresses. Sorting therefore moves only pointers, and it
// uses the same A to Z folding as ifind(). parseMemo() replaces the contents by the lines of one
// text, and writeMemo() joins the texts with CR LF. reset() releases everything and also serves
// assignment, destruction and failed parsing.
const wchar_t kEmptyWide[1] = {0};

// A memo text gives at most this many lines.
constexpr int kMaxMemoLines = 10000;

wchar_t* copyOf(const wchar_t* text, int n)
{
    auto copy = static_cast<wchar_t*>(kbase::reallocBlock(nullptr, int64_t(n) + 1, sizeof(wchar_t)));
    if (copy) {
        std::memcpy(copy, text, sizeof(wchar_t) * n);
        copy[n] = 0;
    }
    return copy;
}

wchar_t foldAtoZ(wchar_t c)
{
    // Only A to Z are folded, so the order does not depend on the user's locale; other letters
    // compare by their character value.
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + (L'a' - L'A')) : c;
}

// Comparison with A to Z folded: negative, 0 or positive; a prefix comes first.
int compareFolded(const wchar_t* a, const wchar_t* b)
{
    for (;; ++a, ++b) {
        wchar_t ca = foldAtoZ(*a), cb = foldAtoZ(*b);
        if (ca != cb)
            return int(ca) - int(cb);
        if (!ca)
            return 0;
    }
}

bool isMemoBreak(wchar_t c)
{
    return c <= 0x20 || c == L',' || c == L';';
}

} // namespace

CWszArray::CWszArray() : m_count(0), m_items(nullptr) {}

CWszArray::CWszArray(const CWszArray& other) : CWszArray()
{
    append(other);
}

CWszArray& CWszArray::operator=(const CWszArray& other)
{
    if (&other != this) {
        reset();
        append(other);
    }
    return *this;
}

CWszArray::~CWszArray()
{
    reset();
}

void CWszArray::reset()
{
    for (int i = 0; i < m_count; ++i)
        std::free(m_items[i]);
    std::free(m_items);
    m_items = nullptr;
    m_count = 0;
}

int CWszArray::length() const
{
    return m_count;
}

// Inserts a copy of n characters; a failure leaves the array as it was.
bool CWszArray::insertCopy(int index, const wchar_t* text, int n)
{
    if (!text)
        return false;
    wchar_t* copy = copyOf(text, n);
    if (!copy)
        return false;
    auto grown = static_cast<wchar_t**>(kbase::reallocBlock(m_items, int64_t(m_count) + 1, sizeof(wchar_t*)));
    if (!grown) {
        std::free(copy);
        return false;
    }
    m_items = grown;
    // An index outside the present texts means the end, which append() uses by passing -1.
    // Inserting at 1 among three texts moves two pointers up.
    if (index < 0 || index >= m_count)
        index = m_count;
    std::memmove(m_items + index + 1, m_items + index, sizeof(wchar_t*) * (m_count - index));
    m_items[index] = copy;
    ++m_count;
    return true;
}

bool CWszArray::append(const wchar_t* text)
{
    return insertAt(-1, text);
}

bool CWszArray::append(const CWszArray& other)
{
    int n = other.m_count; // the same array may be appended to itself
    // m_items is read anew in each pass: if other is this array, the append before may have moved
    // the pointer block.
    for (int i = 0; i < n; ++i)
        append(other.m_items[i]);
    return true;
}

bool CWszArray::insertAt(int index, const wchar_t* text)
{
    return text && insertCopy(index, text, static_cast<int>(std::wcslen(text)));
}

bool CWszArray::updateAt(int index, const wchar_t* text)
{
    if (index < 0 || index >= m_count || !text)
        return false;
    // Copied before the old text is freed, so text may be the very element being replaced, and a
    // failure keeps the old one.
    wchar_t* copy = copyOf(text, static_cast<int>(std::wcslen(text)));
    if (!copy)
        return false;
    std::free(m_items[index]);
    m_items[index] = copy;
    return true;
}

bool CWszArray::deleteAt(int index)
{
    if (index < 0 || index >= m_count)
        return false;
    std::free(m_items[index]);
    std::memmove(m_items + index, m_items + index + 1, sizeof(wchar_t*) * (m_count - index - 1));
    --m_count;
    return true;
}

const wchar_t* CWszArray::wszAt(int index) const
{
    return (index >= 0 && index < m_count) ? m_items[index] : kEmptyWide;
}

bool CWszArray::getAt(int index, wchar_t* out, int outSizeInBytes) const
{
    // The size is in bytes and an odd one is rounded down: 7 bytes hold 3 characters, so at most 2
    // plus the terminator. A longer text is cut and still returns true.
    int capacity = outSizeInBytes / 2;
    if (!out || capacity < 1)
        return false;
    out[0] = 0;
    if (index < 0 || index >= m_count)
        return false;
    size_t n = std::wcslen(m_items[index]);
    if (n > size_t(capacity - 1))
        n = size_t(capacity - 1);
    std::memcpy(out, m_items[index], sizeof(wchar_t) * n);
    out[n] = 0;
    return true;
}

int CWszArray::find(const wchar_t* text) const
{
    for (int i = 0; text && i < m_count; ++i)
        if (std::wcscmp(m_items[i], text) == 0)
            return i;
    return -1;
}

int CWszArray::ifind(const wchar_t* text) const
{
    for (int i = 0; text && i < m_count; ++i)
        if (compareFolded(m_items[i], text) == 0)
            return i;
    return -1;
}

bool CWszArray::isEqualTo(const CWszArray& other) const
{
    if (m_count != other.m_count)
        return false;
    for (int i = 0; i < m_count; ++i)
        if (std::wcscmp(m_items[i], other.m_items[i]) != 0)
            return false;
    return true;
}

// Insertion sort moving pointers: a short walk for the first texts, halving beyond.
void CWszArray::sort()
{
    // Before each pass the texts 0 to j - 1 are in order. One that is not smaller than its
    // predecessor stays where it is, so a sorted array needs one comparison per text.
    for (int j = 1; j < m_count; ++j) {
        wchar_t* text = m_items[j];
        if (compareFolded(m_items[j - 1], text) <= 0)
            continue;
        int place;
        if (j <= 10) {
            place = j - 1;
            while (place > 0 && compareFolded(m_items[place - 1], text) > 0)
                --place;
        } else {
            int lo = 0, hi = j - 1;
            place = -1;
            while (lo <= hi && place < 0) {
                int mid = (lo + hi) / 2;
                int c = compareFolded(m_items[mid], text);
                // An equal text takes this place and pushes the found one up, so texts that differ
                // only in case may swap their order. Without an equal one, lo ends at the first
                // larger text.
                if (c == 0)
                    place = mid;
                else if (c < 0)
                    lo = mid + 1;
                else
                    hi = mid - 1;
            }
            if (place < 0)
                place = lo;
        }
        std::memmove(m_items + place + 1, m_items + place, sizeof(wchar_t*) * (j - place));
        m_items[place] = text;
    }
}

bool CWszArray::parseMemo(const wchar_t* text, int maxLineLen)
{
    reset();
    if (!text)
        return false;
    const size_t end = std::wcslen(text);
    const size_t lineMax = maxLineLen > 1 ? size_t(maxLineLen - 1) : 0;
    size_t at = 0;
    while (at < end) {
        const size_t start = at;
        while (at - start < lineMax && at < end && text[at] != L'\r' && text[at] != L'\n')
            ++at;
        size_t lineLen = at - start;
        // A break right behind a full line is consumed with it, so it adds no empty line. Looking
        // one past a final CR reads the terminator.
        if (at < end && (text[at] == L'\r' || text[at] == L'\n')) {
            at += (text[at] == L'\r' && text[at + 1] == L'\n') ? 2 : 1;
        } else if (at < end) {
            // The line is full: break it after its last blank, comma or semicolon.
            size_t k = lineLen;
            while (k > 0 && !isMemoBreak(text[start + k - 1]))
                --k;
            if (k > 0) {
                // A comma or semicolon stays on the line, a blank is dropped. With maxLineLen = 6,
                // "ab cdef" gives "ab" and "cdef", while "ab,cdef" gives "ab," and "cdef". If k
                // reaches 0, the line is cut at full length.
                bool keep = text[start + k - 1] == L',' || text[start + k - 1] == L';';
                lineLen = keep ? k : k - 1;
                at = start + k;
            }
        }
        // Exactly 10000 lines are accepted; one more clears the array and fails.
        if (!insertCopy(-1, text + start, static_cast<int>(lineLen)) || m_count > kMaxMemoLines) {
            reset();
            return false;
        }
    }
    if (m_count == 0 && !append(L""))
        return false;
    return true;
}

bool CWszArray::writeMemo(wchar_t* out, int outSizeInBytes) const
{
    int capacity = outSizeInBytes / 2;
    if (!out || capacity < 1)
        return false;
    out[0] = 0;
    int64_t total = 0;
    wchar_t* put = out;
    for (int i = 0; i < m_count; ++i) {
        size_t n = std::wcslen(m_items[i]);
        total += int64_t(n);
        // Two characters are reserved for the line break, for the first line too, so "abc" alone
        // needs a capacity of 6. On false, out holds the lines that did fit, terminated.
        if (total + 2 > capacity - 1)
            return false;
        if (i > 0) {
            *put++ = L'\r';
            *put++ = L'\n';
            total += 2;
        }
        std::memcpy(put, m_items[i], sizeof(wchar_t) * n);
        put += n;
        *put = 0;
    }
    return true;
}
