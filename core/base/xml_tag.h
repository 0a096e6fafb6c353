// CQXmlTag: a small XML reader and writer that works one element at a time:
// a tag holds its name, attributes and the raw bytes of its content, whose
// child tags are read on demand.
#pragma once

#include "base/kestrum_api.h"
#include "base/wsz.h"

#include <utility>
#include <vector>

class CChBuffer;

class KESTRUM_API CQXmlTag {
public:
    // Result of readFrom, getFirstTag, getNextTag and findTag.
    enum retValue {
        tagRead = 0,
        noMoreTags = 1,
        notFound = -1,          // no tag in the text (readFrom), no such name (findTag)
        badTag = -3,            // a tag name, an end tag or the content is malformed
        badDeclaration = -4,
        badAttributes = -5,
        endsAfterStartTag = -6,
    };

    CQXmlTag();  // empty, UTF-8
    CQXmlTag(const CQXmlTag& other);  // code page, name, data (position 0), attributes
    CQXmlTag& operator=(const CQXmlTag& other);
    ~CQXmlTag();
    void reset();  // name, data and attributes go; the code page stays

    void setCharSet_UTF8();
    void setCharSet_ISO_8859_1();

    // Empties the tag and reads the first element of the bytes into it. A
    // declaration with an encoding sets the tag's code page.
    int readFrom(const unsigned char* bytes, long length);
    int getFirstTag(CQXmlTag& child);
    // Reads the next element of the content into child; 1 when none is left.
    int getNextTag(CQXmlTag& child);
    // The first child with that name (ignoring case); -1 (child empty) when
    // none. The next getNextTag starts again at the first child.
    int findTag(const wchar_t* name, CQXmlTag& child);
    long curPos() const;

    const wchar_t* tagName() const;  // never null
    const char* dataSz() const;  // the content bytes; never null
    // The content as wide text, entities replaced when undo is true.
    void getDataWsz(CWsz& out, bool undo) const;
    // The content as a number (see the number rules in the source); false
    // and 0 when it is none.
    bool getDataValue(double& value) const;
    bool getDataValue(float& value) const;
    bool getDataValue(int& value) const;  // floor(value + 0.001)

    int nAttributes() const;
    const wchar_t* attNameAt(int i) const;   // empty text out of range
    const wchar_t* attValueAt(int i) const;  // empty text out of range
    int attributeIndex(const wchar_t* name) const;  // ignoring case; -1 when absent
    const wchar_t* attValue(const wchar_t* name) const;
    bool getAttValue(const wchar_t* name, CWsz& value) const;
    bool getAttValue(const wchar_t* name, double& value) const;
    bool getAttValue(const wchar_t* name, float& value) const;
    bool getAttValueAt(int i, double& value) const;
    bool getAttValueAt(int i, float& value) const;

    // Texts given as bytes are converted with the tag's code page.
    void setTagName(const unsigned char* name);
    bool addAttribute(const unsigned char* name, const unsigned char* value);  // false: out of memory, all gone
    void copyAttributesFrom(const CQXmlTag& other);
    void resetAttributes();
    // A copy of the bytes becomes the content (none for length < 1); position 0.
    bool setData(const unsigned char* bytes, long length);
    void resetData();

    // The tag as one element: <name a="v">content</name>, or <name a="v"/>
    // without content. Nothing is escaped. False without a name.
    bool getObjectSz(CChBuffer& out) const;

    // Replaces < > & ' " CR LF by their entities.
    static void buildEscapes(CWsz& text);
    // Replaces the five named entities and every numeric character reference
    // (decimal "&#65;" or hexadecimal "&#x41;") by its character; anything
    // else, including references to no valid character, stays as it is.
    static void undoEscapes(CWsz& text);

private:
    int readOne(const unsigned char* text, long length, long& consumed);
    CWsz toWide(const unsigned char* bytes, long n) const;

    CWsz m_name;
    std::vector<unsigned char> m_data;  // the content and a terminating zero; empty when none
    long m_curPos;
    std::vector<std::pair<CWsz, CWsz>> m_atts;  // names and values in the order read or added
    int m_codePage;  // 65001 or 1252
};
