// CWsz: the owned wide-character string of the core library.
#pragma once

#include "base/kestrum_api.h"

class KESTRUM_API CWsz {
public:
    CWsz();
    CWsz(const wchar_t* text);
    CWsz(const CWsz& other);
    CWsz(const char* text, int codePage);
    ~CWsz();

    // Assignment; a null or empty text gives the empty string.
    CWsz& cpy(const wchar_t* text);
    CWsz& cpy(const CWsz& other);
    // Text in the given Windows code page (0: system ANSI) into bytes + 4 characters.
    CWsz& cpy(const char* text, int codePage);
    CWsz& ncpy(const wchar_t* text, int n);
    CWsz& ncpy(const CWsz& other, int n);
    CWsz& operator=(const wchar_t* text);
    CWsz& operator=(const CWsz& other);
    CWsz& operator=(const char* text);
    CWsz& operator=(int value);
    CWsz& operator=(float value);
    CWsz& operator=(double value);
    CWsz& operator=(wchar_t c);
    // printf-style; a result longer than 511 characters leaves the string empty.
    CWsz& cpyFmt(const wchar_t* format, ...);
    void reset();

    // The text; never null.
    const wchar_t* wsz() const;
    operator const wchar_t*() const;
    // The buffer itself (null without one); writable within bufLen() characters.
    wchar_t* pBuf();
    int bufLen() const;
    int len() const;
    wchar_t chrAt(int i) const;
    wchar_t operator[](int i) const;
    bool setChrAt(int i, wchar_t c);
    // Drops the text for a zero-filled buffer of max(n, 1) characters; false keeps the text.
    bool setBufLen(int n);
    // Cuts or pads with blanks to exactly n characters; false keeps the text.
    bool setLen(int n);

    // Appending; a failed growth keeps the old text.
    CWsz& cat(const wchar_t* text);
    CWsz& cat(const CWsz& other);
    CWsz& cat(const char* text);
    CWsz& cat(wchar_t c);
    CWsz& cat(int value, int width);
    CWsz& cat(float value, int width, int decimals);
    CWsz& cat(double value, int width, int decimals);
    CWsz& operator+=(const wchar_t* text);
    CWsz& operator+=(const CWsz& other);
    CWsz& operator+=(const char* text);
    CWsz& operator+=(wchar_t c);
    CWsz& operator+=(int value);
    CWsz& operator+=(float value);
    CWsz& operator+=(double value);
    // printf-style; an empty or too long (over 511 characters) result appends nothing.
    CWsz& catFmt(const wchar_t* format, ...);

    // Ordinal comparisons: -1, 0, 1 (ncmp: difference of the first differing units).
    int cmp(const CWsz& other) const;
    int cmp(const wchar_t* other) const;
    int ncmp(const CWsz& other, int n) const;
    int ncmp(const wchar_t* other, int n) const;
    // Case-ignoring comparisons in the user's default locale: -1, 0, 1.
    int icmp(const CWsz& other) const;
    int icmp(const wchar_t* other) const;
    int incmp(const CWsz& other, int n) const;
    int incmp(const wchar_t* other, int n) const;

    // First occurrence; pos 0 when not found.
    bool find(const wchar_t* sub, int& pos) const;
    bool find(const wchar_t* sub) const;
    bool find(const CWsz& sub) const;
    bool find(const CWsz& sub, int& pos) const;
    bool find(wchar_t c, int& pos) const;
    bool find(wchar_t c) const;
    // The same on upper-cased copies of both texts.
    bool ifind(const wchar_t* sub, int& pos) const;
    bool ifind(const wchar_t* sub) const;
    bool ifind(const CWsz& sub) const;
    bool ifind(const CWsz& sub, int& pos) const;
    bool ifind(wchar_t c, int& pos) const;
    bool ifind(wchar_t c) const;
    // True when every non-null text occurs in the string.
    bool containsAllSubStrings(bool caseSensitive, const wchar_t* s1, const wchar_t* s2 = nullptr,
                               const wchar_t* s3 = nullptr, const wchar_t* s4 = nullptr,
                               const wchar_t* s5 = nullptr) const;

    // Removes characters up to 0x20 (trim) or blanks only (killSpaces).
    void trim(bool leading, bool trailing);
    void killSpaces(bool leading, bool trailing);
    void upr();
    void lwr();
    void replaceCharacters(wchar_t from, wchar_t to);

    // Field n (from 0) of text separated by sep.
    bool getColumn(CWsz& out, wchar_t sep, int n) const;
    void updateColumn(const wchar_t* value, wchar_t sep, int n);
    CWsz subStr(int start) const;
    CWsz subStr(int start, int count) const;

    // Path forms (backslash separated); the object is unchanged.
    CWsz dirNameFromFullPath() const;
    CWsz fileFirstNameFromFullPath() const;
    CWsz shortPathNameFromFullPath() const;
    // Replaces the extension of the file name (ext without its dot), or adds one.
    void setFileNameExtension(const wchar_t* ext);
    void setFileNameExtension(const CWsz& ext);

    // Conversions out: always terminated in size bytes, cut at a whole character.
    char* toAnsi(char* out, int size) const;
    char* toMultiByte(char* out, int size, int codePage) const;
    char* toUtf8(char* out, int size) const;
    // The text on the clipboard as Unicode text; an empty string empties it.
    bool toClipboard() const;

private:
    bool makeEmpty();
    bool search(const wchar_t* sub, int& pos, bool ignoreCase) const;
    bool searchChar(wchar_t c, int& pos, bool ignoreCase) const;
    bool assignChars(const wchar_t* text, int n);
    bool growTo(int n);
    void appendChars(const wchar_t* text, int n);
    void formatNumber(bool append, const wchar_t* format, ...);

    int m_bufLen;
    wchar_t* m_buf;
};
