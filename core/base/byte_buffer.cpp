// CByteBuffer: a growable block of bytes with file, hexadecimal and Base64 forms.
#include "base/byte_buffer.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/base64.h"
#include "base/ch_buffer.h"
#include "base/file_handle.h"
#include "base/file_read.h"
#include "base/file_replace.h"
#include "base/mem_block.h"

namespace {

// Keeps a heap block with two lengths: the bytes allocated and the bytes that count as data.
// Filling calls such as set, readFile and readHex give up the old block and set both lengths,
// while alloc sets just the first and leaves the data length at 0 until setDataLen is called.
// Comparison, indexing and the text and file writers go by the data length. Memory comes from the
// kbase block helpers and goes back through free.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Value of the leading hexadecimal digits of a one- or two-character piece, as "%X" reads it.
unsigned char hexPair(const char* p, size_t n)
{
    // A single digit counts as the low one: 7 gives 7, not 0x70. 1G gives 1 and G1 gives 0, as
    // reading stops at the first other character.
    unsigned value = 0;
    for (size_t i = 0; i < n; ++i) {
        int d = hexDigit(p[i]);
        if (d < 0)
            break;
        value = value * 16 + static_cast<unsigned>(d);
    }
    return static_cast<unsigned char>(value);
}

} // namespace

CByteBuffer::CByteBuffer() : m_data(nullptr), m_allocLen(0), m_dataLen(0), m_itemSize(1) {}

// Delegates first so that reset, called by set, frees a null pointer and not an unset one.
CByteBuffer::CByteBuffer(const CByteBuffer& other) : CByteBuffer()
{
    set(other.m_data, other.m_dataLen);
}

CByteBuffer& CByteBuffer::operator=(const CByteBuffer& other)
{
    copyFrom(other);
    return *this;
}

bool CByteBuffer::copyFrom(const CByteBuffer& other)
{
    // set frees this buffer's block before it copies, so copying from itself would read freed
    // memory.
    if (&other == this)
        return true;
    m_itemSize = other.m_itemSize;
    set(other.m_data, other.m_dataLen);
    return other.m_dataLen < 1 || m_data != nullptr;
}

CByteBuffer::~CByteBuffer()
{
    std::free(m_data);
}

void CByteBuffer::reset()
{
    std::free(m_data);
    m_data = nullptr;
    m_allocLen = 0;
    m_dataLen = 0;
}

// Because the old block goes first, p must not point into this buffer. On null, n below 1 or a
// failed allocation the buffer is left empty.
unsigned char* CByteBuffer::set(const void* p, long n)
{
    reset();
    if (!p || n < 1)
        return nullptr;
    m_data = static_cast<unsigned char*>(kbase::reallocBlock(nullptr, n, 1));
    if (!m_data)
        return nullptr;
    std::memcpy(m_data, p, static_cast<size_t>(n));
    m_allocLen = m_dataLen = n;
    return m_data;
}

unsigned char* CByteBuffer::append(const void* p, long n)
{
    if (m_dataLen < 1)
        return set(p, n);
    if (!p || n < 1)
        return m_data;
    // Summed in 64 bits, as two lengths could overflow the 32-bit long of Windows.
    auto grown = static_cast<unsigned char*>(kbase::reallocBlock(m_data, int64_t(m_dataLen) + n, 1));
    if (!grown)
        return nullptr;
    m_data = grown;
    std::memcpy(m_data + m_dataLen, p, static_cast<size_t>(n));
    m_dataLen += n;
    // Spare room is not kept: 100 bytes allocated with 10 used become 15 after 5 are appended.
    m_allocLen = m_dataLen;
    return m_data;
}

unsigned char* CByteBuffer::alloc(long n, bool zero)
{
    reset();
    if (n < 1)
        return nullptr;
    m_data = static_cast<unsigned char*>(zero ? kbase::allocZeroed(n, 1) : kbase::reallocBlock(nullptr, n, 1));
    if (m_data)
        m_allocLen = n;
    return m_data;
}

unsigned char* CByteBuffer::reAlloc(long n, bool zero)
{
    if (!m_data)
        return alloc(n, zero);
    if (n < 1) {
        reset();
        return nullptr;
    }
    auto grown = static_cast<unsigned char*>(kbase::reallocBlock(m_data, n, 1));
    if (!grown)
        return nullptr;
    // Clears just the added bytes, from the old allocated length on, so it must run before
    // m_allocLen changes.
    if (zero && n > m_allocLen)
        std::memset(grown + m_allocLen, 0, static_cast<size_t>(n - m_allocLen));
    m_data = grown;
    m_allocLen = n;
    if (m_dataLen > n)
        m_dataLen = n;
    return m_data;
}

void CByteBuffer::setDataLen(long n)
{
    m_dataLen = n < m_allocLen ? n : m_allocLen;
}

unsigned char* CByteBuffer::data() const
{
    return m_data;
}

CByteBuffer::operator unsigned char*()
{
    return m_data;
}

CByteBuffer::operator const unsigned char*() const
{
    return m_data;
}

unsigned char* CByteBuffer::dataAt(int byteIndex) const
{
    if (!m_data || byteIndex < 0 || byteIndex >= m_dataLen)
        return nullptr;
    return m_data + byteIndex;
}

long CByteBuffer::allocLen() const
{
    return m_allocLen;
}

long CByteBuffer::dataLen() const
{
    return m_dataLen;
}

short CByteBuffer::itemSize() const
{
    return m_itemSize;
}

void CByteBuffer::setItemSize(short size)
{
    m_itemSize = size;
}

long CByteBuffer::nItems() const
{
    // Item sizes 0 and 1 count bytes, which also avoids a division by zero. A partial item is not
    // counted: 10 bytes of size 4 make 2.
    return m_itemSize < 2 ? m_dataLen : m_dataLen / m_itemSize;
}

bool CByteBuffer::isEqualTo(const CByteBuffer& other) const
{
    if (m_dataLen < 1 && other.m_dataLen < 1)
        return true;
    if (m_dataLen != other.m_dataLen || !m_data || !other.m_data)
        return false;
    return std::memcmp(m_data, other.m_data, static_cast<size_t>(m_dataLen)) == 0;
}

bool CByteBuffer::readFile(const wchar_t* path)
{
    reset();
    long n = 0;
    // The limit leaves room for the ten spare bytes allocated behind the data.
    FileHandle file(kbase::openWholeFile(path, kbase::kMaxBlockBytes - 10, n));
    if (!file.valid())
        return false;
    m_data = static_cast<unsigned char*>(kbase::reallocBlock(nullptr, int64_t(n) + 10, 1));
    DWORD got = 0;
    bool ok = m_data && ReadFile(file.get(), m_data, static_cast<DWORD>(n), &got, nullptr) && got == static_cast<DWORD>(n);
    if (ok) {
        m_allocLen = n + 10;
        m_dataLen = n;
    } else {
        reset();
    }
    return ok;
}

bool CByteBuffer::writeFile(const wchar_t* path) const
{
    if (!m_data || m_dataLen < 1)
        return false;
    CFileReplace file(path);
    return file.write(m_data, static_cast<unsigned long>(m_dataLen)) && file.commit();
}

bool CByteBuffer::writeHex(CChBuffer& out) const
{
    out.reset();
    if (!m_data || m_dataLen < 1)
        return true;
    char* text = out.alloc(m_dataLen * 2);
    if (!text)
        return false;
    static const char digits[] = "0123456789ABCDEF";
    for (long i = 0; i < m_dataLen; ++i) {
        text[2 * i] = digits[m_data[i] >> 4];
        text[2 * i + 1] = digits[m_data[i] & 0x0F];
    }
    return true;
}

bool CByteBuffer::readHex(const char* hex)
{
    size_t n = hex ? std::strlen(hex) : 0;
    // Allocated before reset, so a failure keeps the old contents. The spare bytes also take an
    // odd last digit: ABC has n / 2 = 1 but yields the two bytes AB and 0C.
    auto bytes = static_cast<unsigned char*>(kbase::allocZeroed(int64_t(n / 2) + 10, 1));
    if (!bytes)
        return false;
    reset();
    m_data = bytes;
    m_allocLen = static_cast<long>(n / 2 + 10);
    for (size_t i = 0; i < n; i += 2)
        m_data[m_dataLen++] = hexPair(hex + i, n - i < 2 ? n - i : 2);
    return true;
}

bool CByteBuffer::writeBase64(CChBuffer& out) const
{
    out.reset();
    if (!m_data || m_dataLen < 1)
        return true;
    // The division rounds down, and the 10 covers the padding: 4 bytes give 5 + 10 = 15 where the
    // encoder writes 8 characters. The product is made in 64 bits so that it cannot overflow a
    // long.
    char* text = out.alloc(static_cast<long>((int64_t(m_dataLen) * 4) / 3 + 10));
    if (!text)
        return false;
    kbase::encodeBase64(m_data, m_dataLen, text);
    return true;
}
