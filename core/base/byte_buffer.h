// CByteBuffer: a growable block of bytes with file, hexadecimal and Base64 forms.
#pragma once

#include "base/kestrum_api.h"

class CChBuffer;

class KESTRUM_API CByteBuffer {
public:
    CByteBuffer();
    // Copies the bytes; the copy's item size is 1.
    CByteBuffer(const CByteBuffer& other);
    // Takes the other's item size and a copy of its bytes.
    CByteBuffer& operator=(const CByteBuffer& other);
    bool copyFrom(const CByteBuffer& other);
    ~CByteBuffer();
    void reset();

    // Replaces the content by n bytes; returns data(), null (empty) for no bytes or no memory.
    unsigned char* set(const void* p, long n);
    // Appends n bytes; returns data(), null when memory runs out (the old bytes stay).
    unsigned char* append(const void* p, long n);
    // A fresh block of n bytes with dataLen() 0 for the caller to fill, then setDataLen().
    unsigned char* alloc(long n, bool zero);
    // Resizes the block keeping its bytes; null for n below 1 (freed) or no memory (unchanged).
    unsigned char* reAlloc(long n, bool zero);
    void setDataLen(long n);

    unsigned char* data() const;
    operator unsigned char*();
    operator const unsigned char*() const;
    // The byte at byteIndex, null outside 0 .. dataLen() - 1.
    unsigned char* dataAt(int byteIndex) const;
    long allocLen() const;
    long dataLen() const;
    short itemSize() const;
    void setItemSize(short size);
    long nItems() const;
    bool isEqualTo(const CByteBuffer& other) const;

    // The whole file; false (empty buffer) for a missing, empty or unreadable file.
    bool readFile(const wchar_t* path);
    // Replaces the file only when all bytes were written; false keeps an old file.
    bool writeFile(const wchar_t* path) const;
    // Two upper-case hexadecimal digits per byte.
    bool writeHex(CChBuffer& out) const;
    // Bytes of a hexadecimal text; a pair without a leading digit gives 0.
    bool readHex(const char* hex);
    // RFC 4648 Base64 without line breaks.
    bool writeBase64(CChBuffer& out) const;

private:
    unsigned char* m_data;
    long m_allocLen;
    long m_dataLen;
    short m_itemSize;
};
