// CChBuffer: an owned, zero-terminated narrow text.
#pragma once

#include "base/kestrum_api.h"

class KESTRUM_API CChBuffer {
public:
    CChBuffer();
    CChBuffer(const CChBuffer& other);
    CChBuffer& operator=(const CChBuffer& other);
    ~CChBuffer();
    void reset();

    // The text, or a shared empty text (never null).
    const char* text() const;
    operator const char*() const;
    // Bytes before the terminator.
    long length() const;
    // Copy of the text; a null or empty text leaves no text. False when memory runs out.
    bool setText(const char* text);
    // Appends; false when memory runs out (the old text stays).
    bool appendText(const char* text);
    // Frees the text and hands out n + 1 zero bytes to fill; null for n below 1 or on failure.
    char* alloc(long n);
    // The wide text in the given Windows code page (0: system ANSI).
    bool setMultibyteOf(const wchar_t* text, int codePage);

private:
    char* m_text;
};
