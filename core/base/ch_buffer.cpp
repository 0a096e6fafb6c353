// CChBuffer: an owned, zero-terminated narrow text.
#include "base/ch_buffer.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "base/mem_block.h"

// A null m_text stands for no text; otherwise it owns a zero-terminated heap block.
CChBuffer::CChBuffer() : m_text(nullptr) {}

CChBuffer::CChBuffer(const CChBuffer& other) : m_text(nullptr)
{
    setText(other.m_text);
}

CChBuffer& CChBuffer::operator=(const CChBuffer& other)
{
    if (&other != this)
        setText(other.m_text);
    return *this;
}

CChBuffer::~CChBuffer()
{
    reset();
}

void CChBuffer::reset()
{
    std::free(m_text);
    m_text = nullptr;
}

const char* CChBuffer::text() const
{
    return m_text ? m_text : "";
}

CChBuffer::operator const char*() const
{
    return text();
}

long CChBuffer::length() const
{
    return m_text ? static_cast<long>(std::strlen(m_text)) : 0;
}

bool CChBuffer::setText(const char* text)
{
    if (!text || !*text) {
        reset();
        return true;
    }
    // The new copy is complete before the old text is released, so running out of memory keeps the
    // old text, and text may point into this buffer.
    size_t n = std::strlen(text);
    auto copy = static_cast<char*>(kbase::reallocBlock(nullptr, int64_t(n) + 1, 1));
    if (!copy)
        return false;
    std::memcpy(copy, text, n + 1);
    reset();
    m_text = copy;
    return true;
}

bool CChBuffer::appendText(const char* text)
{
    if (!text || !*text)
        return true;
    // A block from alloc() that is still empty is replaced here by one of fitting size, so its
    // spare room is not kept.
    if (!m_text || !*m_text)
        return setText(text);
    size_t old = std::strlen(m_text);
    size_t add = std::strlen(text);
    auto grown = static_cast<char*>(kbase::reallocBlock(m_text, int64_t(old) + int64_t(add) + 1, 1));
    if (!grown)
        return false;
    std::memcpy(grown + old, text, add + 1);
    m_text = grown;
    return true;
}

char* CChBuffer::alloc(long n)
{
    reset();
    if (n < 1)
        return nullptr;
    // The extra zero byte terminates the text as long as the caller writes at most n bytes.
    // length() counts up to the first zero, so it is 0 until the block is filled.
    m_text = static_cast<char*>(kbase::allocZeroed(int64_t(n) + 1, 1));
    return m_text;
}

bool CChBuffer::setMultibyteOf(const wchar_t* text, int codePage)
{
    if (!text || !*text) {
        reset();
        return true;
    }
    UINT cp = static_cast<UINT>(codePage);
    // Passing -1 as the length makes the measured size include the terminator: "AB" in an ANSI
    // code page needs 3 bytes. A failed measurement empties the buffer, while a failed allocation
    // below keeps the old text.
    int bytes = WideCharToMultiByte(cp, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (bytes < 1) {
        reset();
        return false;
    }
    auto converted = static_cast<char*>(kbase::allocZeroed(bytes, 1));
    if (!converted)
        return false;
    WideCharToMultiByte(cp, 0, text, -1, converted, bytes, nullptr, nullptr);
    converted[bytes - 1] = 0;
    reset();
    m_text = converted;
    return true;
}
