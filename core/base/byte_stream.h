// CByteStream: a positioned byte stream kept in a chain of 8,192-byte blocks.
#pragma once

#include "base/kestrum_api.h"

// One block of the chain, zero-filled when created.
struct byteStreamBlk {
    byteStreamBlk* next; // following block, null for the last
    long used;           // bytes of data, 0 to 8,192; every block but the last is full
    unsigned char data[8192];
};
#if !defined(_WIN64)
static_assert(sizeof(byteStreamBlk) == 8 + 8192, "a link, the used count and the bytes");
#endif

class KESTRUM_API CByteStream {
public:
    static constexpr long kBlockSize = 8192;

    CByteStream();
    CByteStream(const CByteStream& other);
    CByteStream& operator=(const CByteStream& other);
    // A copy of the other's bytes, positioned where the other is.
    bool copyFrom(const CByteStream& other);
    ~CByteStream();
    void reset();

    // Writes at the position, overwriting and extending; false only when memory runs out.
    bool write(const void* bytes, long n);
    // The text without its terminator; false for a null or empty text.
    bool writeTxt(const char* text);
    // printf-style; a result that is empty or longer than 800 bytes writes nothing (false).
    bool writeFmt(const char* format, ...);
    // Up to n bytes from the position; the count read, 0 at the end, -1 for bad arguments.
    long read(void* out, long n);
    // Moves the position; a negative one or one past the end goes to the end.
    bool setCurPos(long pos);
    long curPos() const;
    long dataLen() const;
    // Replaces the file only when all bytes were written; false keeps an old file.
    bool writeToFile(const wchar_t* path);
    // The whole file; false for a missing or empty file or a short read (keeping what arrived).
    bool readFromFile(const wchar_t* path);

private:
    bool stepToNextBlock();

    byteStreamBlk* m_first;
    byteStreamBlk* m_current;
    long m_pos;
    long m_posInBlock;
    long m_dataLen;
};
