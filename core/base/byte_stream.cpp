// CByteStream: a positioned byte stream kept in a chain of 8,192-byte blocks.
#include "base/byte_stream.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "base/file_handle.h"
#include "base/file_read.h"
#include "base/file_replace.h"

namespace {

// Files are read and formatted text is written in pieces of this many bytes.
constexpr long kPiece = 800;
// Files are written in pieces of up to this many bytes.
constexpr long kGather = 64 * CByteStream::kBlockSize;

byteStreamBlk* newBlock()
{
    return static_cast<byteStreamBlk*>(std::calloc(1, sizeof(byteStreamBlk)));
}

void freeChain(byteStreamBlk* first)
{
    while (first) {
        byteStreamBlk* next = first->next;
        std::free(first);
        first = next;
    }
}

} // namespace

CByteStream::CByteStream() : m_first(nullptr), m_current(nullptr), m_pos(0), m_posInBlock(0), m_dataLen(0) {}

CByteStream::CByteStream(const CByteStream& other) : CByteStream()
{
    copyFrom(other);
}

CByteStream& CByteStream::operator=(const CByteStream& other)
{
    copyFrom(other);
    return *this;
}

bool CByteStream::copyFrom(const CByteStream& other)
{
    if (&other == this)
        return true;
    // Build the copy first, so a failure keeps this stream as it was.
    byteStreamBlk* first = nullptr;
    byteStreamBlk** tail = &first;
    for (const byteStreamBlk* b = other.m_first; b; b = b->next) {
        byteStreamBlk* copy = newBlock();
        if (!copy) {
            freeChain(first);
            return false;
        }
        std::memcpy(copy->data, b->data, kBlockSize);
        copy->used = b->used < kBlockSize ? b->used : kBlockSize;
        *tail = copy;
        tail = &copy->next;
    }
    reset();
    m_first = first;
    m_dataLen = other.m_dataLen;
    setCurPos(other.m_pos);
    return true;
}

CByteStream::~CByteStream()
{
    reset();
}

void CByteStream::reset()
{
    freeChain(m_first);
    m_first = m_current = nullptr;
    m_pos = m_posInBlock = m_dataLen = 0;
}

// Moves to the start of the next block, adding an empty one at the end of the chain.
bool CByteStream::stepToNextBlock()
{
    if (!m_current->next) {
        m_current->next = newBlock();
        if (!m_current->next)
            return false;
    }
    m_current = m_current->next;
    m_posInBlock = 0;
    return true;
}

bool CByteStream::write(const void* bytes, long n)
{
    if (!bytes)
        return true;
    if (!m_first) {
        m_first = newBlock();
        if (!m_first)
            return false;
    }
    if (!m_current) {
        m_current = m_first;
        m_pos = m_posInBlock = 0;
    }
    auto from = static_cast<const unsigned char*>(bytes);
    while (n > 0) {
        if (m_posInBlock >= kBlockSize && !stepToNextBlock())
            return false;
        long k = kBlockSize - m_posInBlock;
        if (k > n)
            k = n;
        std::memcpy(m_current->data + m_posInBlock, from, static_cast<size_t>(k));
        from += k;
        n -= k;
        m_posInBlock += k;
        m_pos += k;
        if (m_current->used < m_posInBlock)
            m_current->used = m_posInBlock;
        if (m_dataLen < m_pos)
            m_dataLen = m_pos;
        // A block filled exactly moves the position to a fresh block.
        if (m_posInBlock == kBlockSize && !stepToNextBlock())
            return false;
    }
    return true;
}

bool CByteStream::writeTxt(const char* text)
{
    if (!text || !*text)
        return false;
    return write(text, static_cast<long>(std::strlen(text)));
}

bool CByteStream::writeFmt(const char* format, ...)
{
    if (!format)
        return false;
    char scratch[kPiece + 1];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(scratch, sizeof scratch, format, args);
    va_end(args);
    if (n < 1 || n > kPiece)
        return false;
    return write(scratch, n);
}

long CByteStream::read(void* out, long n)
{
    if (!out || n < 1)
        return -1;
    if (!m_first)
        return 0;
    if (!m_current) {
        m_current = m_first;
        m_pos = m_posInBlock = 0;
    }
    long want = m_dataLen - m_pos;
    if (want > n)
        want = n;
    auto to = static_cast<unsigned char*>(out);
    long copied = 0;
    while (copied < want) {
        if (m_posInBlock >= kBlockSize && !stepToNextBlock())
            break;
        long k = m_current->used - m_posInBlock;
        if (k <= 0)
            break;
        if (k > want - copied)
            k = want - copied;
        std::memcpy(to + copied, m_current->data + m_posInBlock, static_cast<size_t>(k));
        copied += k;
        m_posInBlock += k;
        m_pos += k;
    }
    return copied;
}

bool CByteStream::setCurPos(long pos)
{
    m_current = m_first;
    m_pos = m_posInBlock = 0;
    if (pos == 0)
        return true;
    if (!m_first)
        return pos < 0;
    if (pos < 0 || pos > m_dataLen)
        pos = m_dataLen;
    while (pos - m_pos > m_current->used && m_current->next) {
        m_pos += m_current->used;
        m_current = m_current->next;
    }
    m_posInBlock = pos - m_pos;
    m_pos = pos;
    return true;
}

long CByteStream::curPos() const
{
    return m_pos;
}

long CByteStream::dataLen() const
{
    return m_dataLen;
}

bool CByteStream::writeToFile(const wchar_t* path)
{
    if (!m_first || m_dataLen < 1)
        return false;
    CFileReplace file(path);
    bool ok = file.ok();
    // Every block but the last is full, so the blocks' bytes are the data. They go out gathered in
    // pieces of many blocks: a write call costs far more than copying its bytes once more. Without
    // the memory for a piece, each block goes out alone.
    std::unique_ptr<unsigned char[]> piece(m_dataLen > kBlockSize ? new (std::nothrow) unsigned char[kGather] : nullptr);
    long gathered = 0;
    for (const byteStreamBlk* b = m_first; ok && b; b = b->next) {
        if (!piece) {
            ok = file.write(b->data, static_cast<unsigned long>(b->used));
            continue;
        }
        if (gathered + b->used > kGather) {
            ok = file.write(piece.get(), static_cast<unsigned long>(gathered));
            gathered = 0;
        }
        std::memcpy(piece.get() + gathered, b->data, static_cast<size_t>(b->used));
        gathered += b->used;
    }
    if (ok && gathered > 0)
        ok = file.write(piece.get(), static_cast<unsigned long>(gathered));
    setCurPos(0);
    return ok && file.commit();
}

bool CByteStream::readFromFile(const wchar_t* path)
{
    reset();
    long size = 0;
    FileHandle file(kbase::openWholeFile(path, INT32_MAX, size));
    if (!file.valid())
        return false;
    bool ok = true;
    for (long left = size; ok && left > 0;) {
        char piece[kPiece];
        DWORD want = static_cast<DWORD>(left < kPiece ? left : kPiece), got = 0;
        ok = ReadFile(file.get(), piece, want, &got, nullptr) && got == want && write(piece, static_cast<long>(got));
        left -= static_cast<long>(want);
    }
    setCurPos(0);
    return ok;
}
