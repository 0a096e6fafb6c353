// CWszArray: a growable array of owned wide texts, with sorting and the memo text form.
#pragma once

#include "base/kestrum_api.h"

class KESTRUM_API CWszArray {
public:
    CWszArray();
    CWszArray(const CWszArray& other);
    CWszArray& operator=(const CWszArray& other);
    ~CWszArray();
    void reset();

    int length() const;
    // Copies of the text; false for a null text or no memory (the array unchanged).
    bool append(const wchar_t* text);
    bool append(const CWszArray& other);
    // Before index; an index out of range appends.
    bool insertAt(int index, const wchar_t* text);
    bool updateAt(int index, const wchar_t* text);
    bool deleteAt(int index);
    // The stored text, or a shared empty text out of range.
    const wchar_t* wszAt(int index) const;
    // Copies into out, whose size is in bytes; always terminated, cut when too long.
    bool getAt(int index, wchar_t* out, int outSizeInBytes) const;
    // Index of the first equal text, -1 when none (ifind folds A to Z).
    int find(const wchar_t* text) const;
    int ifind(const wchar_t* text) const;
    bool isEqualTo(const CWszArray& other) const;
    // Ascending with A to Z folded to lower case.
    void sort();
    // Lines of a multi-line text, wrapped before maxLineLen characters; at most 10,000 lines.
    bool parseMemo(const wchar_t* text, int maxLineLen);
    // All texts joined by CR LF into out, whose size is in bytes; false when they do not fit.
    bool writeMemo(wchar_t* out, int outSizeInBytes) const;

private:
    bool insertCopy(int index, const wchar_t* text, int n);

    int m_count;
    wchar_t** m_items;
};
