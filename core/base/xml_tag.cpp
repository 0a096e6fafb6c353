// CQXmlTag: reading one element at a time, printing one element, and the
// character entities.
#include "base/xml_tag.h"

#include "base/ch_buffer.h"

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <new>
#include <string>

namespace {

// A find looks at no more than this many bytes from the current position, so a delimiter farther
// away counts as absent.
const long kSearchLimit = 999999;
const int kMaxPasses = 9999;
const int kMaxAttributes = 9999;
const size_t kMaxElementName = 199;
const size_t kMaxAttributeName = 100;
// A value of 99 bytes still passes; one of 100 makes the whole attribute list malformed.
const size_t kMaxAttributeValue = 99;

bool isBlank(unsigned char b)
{
    // Every control byte counts as blank except zero, so a zero byte stops skipBlanks.
    return b >= 1 && b <= 32;
}

bool isLetter(unsigned char b)
{
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

bool endsName(unsigned char b)
{
    // Zero and all blanks end a name through b < 33. Bytes of 128 and above do not, so the
    // multi-byte characters of UTF-8 can stand inside a name.
    return b < 33 || b == '<' || b == '>' || b == '=' || b == '?' || b == '/';
}

bool sameAsciiIgnoringCase(const std::string& a, const char* b)
{
    return lstrcmpiA(a.c_str(), b) == 0;
}

bool sameBytesIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    // Only a to z are folded; bytes of 128 and above must match exactly. The size check before the
    // loop keeps the index valid for b.
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z')
            x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z')
            y = static_cast<unsigned char>(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

bool sameWideIgnoringCase(const wchar_t* a, const wchar_t* b)
{
    // The ordinal comparison does not depend on the user's locale. A null b counts as an empty
    // text.
    return CompareStringOrdinal(a, -1, b ? b : L"", -1, TRUE) == CSTR_EQUAL;
}

// Walks the bytes of one text; every search stays inside them.
class Cursor {
public:
    Cursor(const unsigned char* text, long length) : m_text(text), m_length(length) {}

    bool atEnd() const { return m_pos >= m_length; }
    // The zero given at the end matches none of the delimiters the callers test for, so a text
    // that breaks off fails their checks without a separate test for the end.
    unsigned char peek() const { return atEnd() ? 0 : m_text[m_pos]; }
    long pos() const { return m_pos; }
    void step() { ++m_pos; }
    void skipBlanks()
    {
        while (!atEnd() && isBlank(m_text[m_pos]))
            ++m_pos;
    }
    // Moves onto the next c within the search limit.
    bool find(unsigned char c)
    {
        // A match at the current position counts, and the cursor stays on it, so callers must step
        // before they look for the same byte again. Without a match the position does not change.
        long end = m_length - m_pos > kSearchLimit ? m_pos + kSearchLimit : m_length;
        for (long i = m_pos; i < end; ++i)
            if (m_text[i] == c) {
                m_pos = i;
                return true;
            }
        return false;
    }
    // A name: an ASCII letter, then bytes up to a blank or one of < > = ? /.
    // A name that runs to the end of the text is refused.
    bool readName(size_t maxLength, std::string& name)
    {
        name.clear();
        if (atEnd() || !isLetter(m_text[m_pos]))
            return false;
        long start = m_pos;
        while (!atEnd() && !endsName(m_text[m_pos]))
            ++m_pos;
        // The cursor has already moved when a name is refused here, so callers give up instead of
        // trying again from the same place.
        if (atEnd() || static_cast<size_t>(m_pos - start) > maxLength)
            return false;
        name.assign(reinterpret_cast<const char*>(m_text + start), static_cast<size_t>(m_pos - start));
        return true;
    }
    // name="value" pairs until no name follows; false on a malformed pair
    // or too many.
    template <typename Add>
    bool readAttributes(Add add)
    {
        for (int count = 0;; ++count) {
            skipBlanks();
            if (atEnd() || !isLetter(peek()))
                return true;
            std::string name;
            // The limit is tested only once another name has begun, so exactly kMaxAttributes
            // pairs are accepted and the next one fails.
            if (count >= kMaxAttributes || !readName(kMaxAttributeName, name))
                return false;
            skipBlanks();
            if (peek() != '=')
                return false;
            step();
            skipBlanks();
            if (peek() != '"')
                return false;
            step();
            long start = m_pos;
            // Only the closing quote ends a value, so it may contain '>' or '/'. find leaves the
            // cursor on that quote, which makes m_pos - start the length; an empty value gives 0
            // and is accepted.
            if (!find('"') || static_cast<size_t>(m_pos - start) > kMaxAttributeValue)
                return false;
            std::string value(reinterpret_cast<const char*>(m_text + start), static_cast<size_t>(m_pos - start));
            step();
            if (!add(name, value))
                return false;
        }
    }

private:
    const unsigned char* m_text;
    long m_length;
    long m_pos = 0;
};

// The number form of the tags: 1 to 31 characters, digits with at most one
// decimal separator ('.' or ',') and at most one '-'.
bool readNumber(const wchar_t* text, double& value)
{
    value = 0;
    std::wstring number(text ? text : L"");
    if (number.empty() || number.size() > 31)
        return false;
    int separators = 0;
    int minus = 0;
    // The comma becomes a point before the conversion, so "1,5" and "1.5" both read as 1.5.
    // Blanks, a plus sign and exponents are refused here.
    for (auto& c : number) {
        if (c == L',')
            c = L'.';
        if (c == L'.')
            ++separators;
        else if (c == L'-')
            ++minus;
        else if (c < L'0' || c > L'9')
            return false;
    }
    if (separators > 1 || minus > 1)
        return false;
    double read = 0;
    // A text such as "-" or "." passes the character checks but holds no number, so the conversion
    // fails and value keeps the 0 set at the start.
    if (swscanf(number.c_str(), L"%lf", &read) != 1)
        return false;
    value = read;
    return true;
}

std::string toBytes(const wchar_t* text, int codePage)
{
    if (!text || !*text)
        return {};
    // With -1 as the length, the count includes the terminating zero: "ab" in UTF-8 gives 3. A
    // count of 1 is an empty result and 0 a failure, and both return an empty string.
    int n = WideCharToMultiByte(codePage, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1)
        return {};
    std::string bytes(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(codePage, 0, text, -1, &bytes[0], n, nullptr, nullptr);
    // The conversion wrote its own zero into the last byte; cutting it keeps size() equal to the
    // number of text bytes.
    bytes.resize(static_cast<size_t>(n - 1));
    return bytes;
}

// The character of a numeric reference's digits, or 0 when they name none.
unsigned long referencedCharacter(const std::wstring& digits, bool hex)
{
    // Eight digits at most keep the sum within 32 bits, since FFFFFFFF is the largest possible
    // value.
    if (digits.empty() || digits.size() > 8)
        return 0;
    unsigned long code = 0;
    for (wchar_t c : digits) {
        unsigned long digit;
        if (c >= L'0' && c <= L'9')
            digit = c - L'0';
        else if (hex && c >= L'a' && c <= L'f')
            digit = c - L'a' + 10;
        else if (hex && c >= L'A' && c <= L'F')
            digit = c - L'A' + 10;
        else
            return 0;
        code = code * (hex ? 16 : 10) + digit;
    }
    // Values beyond the Unicode range and lone surrogates are no characters. The digits "0" also
    // end as 0, so a reference to the zero character is treated as invalid.
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return code;
}

} // namespace

CQXmlTag::CQXmlTag() : m_curPos(0), m_codePage(CP_UTF8) {}

// Delegating to the default constructor gives m_curPos and m_codePage their values before the
// assignment runs.
CQXmlTag::CQXmlTag(const CQXmlTag& other) : CQXmlTag()
{
    *this = other;
}

CQXmlTag& CQXmlTag::operator=(const CQXmlTag& other)
{
    if (this == &other)
        return *this;
    reset();
    m_codePage = other.m_codePage;
    m_name = other.m_name;
    try {
        m_data = other.m_data;
        m_atts = other.m_atts;
    } catch (const std::bad_alloc&) {
        // When memory runs out, the tag keeps the code page and name but has neither content nor
        // attributes, rather than a part of them.
        m_data.clear();
        m_atts.clear();
    }
    return *this;
}

CQXmlTag::~CQXmlTag() = default;

void CQXmlTag::reset()
{
    m_name.reset();
    resetData();
    resetAttributes();
}

void CQXmlTag::setCharSet_UTF8()
{
    m_codePage = CP_UTF8;
}

void CQXmlTag::setCharSet_ISO_8859_1()
{
    // Windows code page 1252 stands in for ISO-8859-1; the two differ from 0x80 to 0x9F, where
    // 1252 has printable characters such as the euro sign at 0x80.
    m_codePage = 1252;
}

CWsz CQXmlTag::toWide(const unsigned char* bytes, long n) const
{
    // The bytes come from the middle of a larger text without a terminating zero; the temporary
    // string supplies one.
    std::string text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
    return CWsz(text.c_str(), m_codePage);
}

// Reads the first element of the text into this tag; consumed gets the
// bytes read up to the end of the element.
int CQXmlTag::readOne(const unsigned char* text, long length, long& consumed)
{
    // The work has three stages: skip the <? ... ?> parts, read the start tag, then search for its
    // end tag. After an error the tag may still hold the name and attributes read up to that
    // point.
    consumed = 0;
    reset();
    if (!text || length < 1)
        return notFound;
    Cursor at(text, length);
    if (!at.find('<'))
        return notFound;

    std::string name;
    // Each pass starts on a '<' and handles one <? ... ?> part. For <?xml version="1.0"?><a> the
    // first pass skips the declaration and the second leaves the loop in front of the name a.
    for (int pass = 0;; ++pass) {
        at.step();
        at.skipBlanks();
        // Set before the tag is read, so that after an error getNextTag continues behind this '<'
        // instead of meeting the same tag again.
        consumed = at.pos();
        if (pass >= kMaxPasses)
            return badTag;
        if (at.peek() != '?')
            break;
        at.step();
        if (!at.readName(kMaxElementName, name))
            return badDeclaration;
        if (sameAsciiIgnoringCase(name, "xml")) {
            // The code page must be settled here, before the name and attributes are converted
            // with it. An encoding other than these two leaves it as it was.
            bool read = at.readAttributes([this](const std::string& key, const std::string& value) {
                if (sameAsciiIgnoringCase(key, "encoding")) {
                    if (sameAsciiIgnoringCase(value, "UTF-8"))
                        m_codePage = CP_UTF8;
                    else if (sameAsciiIgnoringCase(value, "ISO-8859-1"))
                        m_codePage = 1252;
                }
                return true;
            });
            if (!read)
                return badDeclaration;
        }
        // The contents of other <? ... ?> parts are not examined, only skipped up to the next '?'
        // and the '>' after it.
        if (!at.find('?') || !at.find('>'))
            return badDeclaration;
        if (!at.find('<'))
            return notFound;
    }

    if (!at.readName(kMaxElementName, name))
        return badTag;
    // The wide name is for callers; the raw bytes in name are kept for comparison with the end
    // tag.
    m_name = toWide(reinterpret_cast<const unsigned char*>(name.data()), static_cast<long>(name.size()));
    // Expects the cursor on the '/'. Blanks may stand before the '>', and the content stays empty
    // as reset left it.
    auto emptyElement = [&]() {
        at.step();
        at.skipBlanks();
        if (at.peek() != '>')
            return int(badTag);
        at.step();
        consumed = at.pos();
        return int(tagRead);
    };
    at.skipBlanks();
    if (at.peek() == '/')
        return emptyElement();
    if (at.peek() != '>') {
        bool read = at.readAttributes([this](const std::string& key, const std::string& value) {
            return addAttribute(reinterpret_cast<const unsigned char*>(key.c_str()),
                                reinterpret_cast<const unsigned char*>(value.c_str()));
        });
        if (!read)
            return badAttributes;
        at.skipBlanks();
        if (at.peek() == '/')
            return emptyElement();
        if (at.peek() != '>')
            return badAttributes;
    }
    at.step();
    // Leading blanks do not belong to the content. A text that stops right after the start tag
    // gets its own result, distinct from a missing end tag.
    at.skipBlanks();
    if (at.atEnd())
        return endsAfterStartTag;
    long contentStart = at.pos();

    // The end tag is the closing one of the same name at nesting level 0.
    long contentEnd = 0;
    // Counts open inner elements of the same name. In <a><a>x</a></a> the inner start tag raises
    // depth to 1, the first end tag finds 1 and lowers it to 0, and the second finds 0 and ends
    // the search.
    int depth = 0;
    for (;;) {
        if (!at.find('<'))
            return badTag;
        // Noted for each '<' found, so when the loop ends it marks the start of the matching end
        // tag, where the content stops.
        contentEnd = at.pos();
        at.step();
        at.skipBlanks();
        bool closing = at.peek() == '/';
        if (closing) {
            at.step();
            at.skipBlanks();
        }
        std::string inner;
        if (!at.readName(kMaxElementName, inner))
            return badTag;
        // Tags of other names are passed over without checking that they are balanced; their
        // errors show only when the children are read.
        if (!sameBytesIgnoringCase(inner, name))
            continue;
        if (!closing)
            ++depth;
        else if (depth-- == 0)
            break;
    }
    if (!at.find('>'))
        return badTag;
    at.step();
    consumed = at.pos();
    // Trailing blanks go as well. In an element with only blanks, contentStart already lies on the
    // '<' of the end tag, so the length is 0 and no content is stored.
    while (contentEnd > contentStart && isBlank(text[contentEnd - 1]))
        --contentEnd;
    setData(text + contentStart, contentEnd - contentStart);
    return tagRead;
}

int CQXmlTag::readFrom(const unsigned char* bytes, long length)
{
    long consumed = 0;
    int result = readOne(bytes, length, consumed);
    m_curPos = 0;
    return result;
}

int CQXmlTag::getFirstTag(CQXmlTag& child)
{
    m_curPos = 0;
    return getNextTag(child);
}

int CQXmlTag::getNextTag(CQXmlTag& child)
{
    child.reset();
    // The child inherits the code page because its bytes are a piece of this tag's content.
    child.m_codePage = m_codePage;
    // The terminating zero in m_data is not part of the content.
    long length = static_cast<long>(m_data.empty() ? 0 : m_data.size() - 1);
    if (&child == this || m_curPos >= length)
        return noMoreTags;
    long consumed = 0;
    int result = child.readOne(m_data.data() + m_curPos, length - m_curPos, consumed);
    // Only text without a further element is left. Moving to the end makes later calls return
    // noMoreTags at once.
    if (result == notFound) {
        m_curPos = length;
        return noMoreTags;
    }
    // The position advances after errors too, so a loop over the children cannot stall. With the
    // content <a>1</a><b/> the first call consumes 8 bytes and the second starts at <b/>.
    m_curPos += consumed > 0 ? consumed : length - m_curPos;
    return result;
}

int CQXmlTag::findTag(const wchar_t* name, CQXmlTag& child)
{
    m_curPos = 0;
    // Any result other than tagRead ends the search, so a malformed child ahead of the wanted one
    // also leads to notFound.
    while (getNextTag(child) == tagRead) {
        if (sameWideIgnoringCase(child.tagName(), name)) {
            m_curPos = 0;
            return tagRead;
        }
    }
    child.reset();
    return notFound;
}

long CQXmlTag::curPos() const
{
    return m_curPos;
}

const wchar_t* CQXmlTag::tagName() const
{
    return m_name.wsz();
}

const char* CQXmlTag::dataSz() const
{
    // The pointer leads into m_data and is valid only until the content is changed or reset.
    return m_data.empty() ? "" : reinterpret_cast<const char*>(m_data.data());
}

void CQXmlTag::getDataWsz(CWsz& out, bool undo) const
{
    out.cpy(dataSz(), m_codePage);
    // Entities are replaced after the conversion, so a numeric reference can yield a character
    // that the code page itself lacks.
    if (undo)
        undoEscapes(out);
}

bool CQXmlTag::getDataValue(double& value) const
{
    value = 0;
    size_t length = m_data.empty() ? 0 : m_data.size() - 1;
    // This limit counts bytes before the conversion; readNumber then applies its own stricter
    // limit to the characters.
    if (length < 1 || length > 99)
        return false;
    CWsz text(dataSz(), m_codePage);
    return readNumber(text.wsz(), value);
}

bool CQXmlTag::getDataValue(float& value) const
{
    double read = 0;
    bool ok = getDataValue(read);
    value = static_cast<float>(read);
    return ok;
}

bool CQXmlTag::getDataValue(int& value) const
{
    double read = 0;
    bool ok = getDataValue(read);
    // The small addition makes up for values just below a whole number: 2.9995 gives 3, while 2.5
    // gives 2. Negative values round down, so -1.5 gives -2.
    value = ok ? static_cast<int>(std::floor(read + 0.001)) : 0;
    return ok;
}

int CQXmlTag::nAttributes() const
{
    return static_cast<int>(m_atts.size());
}

const wchar_t* CQXmlTag::attNameAt(int i) const
{
    return i >= 0 && i < nAttributes() ? m_atts[static_cast<size_t>(i)].first.wsz() : L"";
}

const wchar_t* CQXmlTag::attValueAt(int i) const
{
    return i >= 0 && i < nAttributes() ? m_atts[static_cast<size_t>(i)].second.wsz() : L"";
}

int CQXmlTag::attributeIndex(const wchar_t* name) const
{
    for (int i = 0; i < nAttributes(); ++i)
        if (sameWideIgnoringCase(m_atts[static_cast<size_t>(i)].first.wsz(), name))
            return i;
    return -1;
}

const wchar_t* CQXmlTag::attValue(const wchar_t* name) const
{
    // An absent attribute has index -1, which attValueAt answers with an empty text, so it looks
    // the same as an empty value. getAttValue tells the two apart by its result.
    return attValueAt(attributeIndex(name));
}

bool CQXmlTag::getAttValue(const wchar_t* name, CWsz& value) const
{
    int i = attributeIndex(name);
    value.cpy(attValueAt(i));
    return i >= 0;
}

bool CQXmlTag::getAttValue(const wchar_t* name, double& value) const
{
    return getAttValueAt(attributeIndex(name), value);
}

bool CQXmlTag::getAttValue(const wchar_t* name, float& value) const
{
    return getAttValueAt(attributeIndex(name), value);
}

bool CQXmlTag::getAttValueAt(int i, double& value) const
{
    // Needed for an index out of range, where readNumber is not reached.
    value = 0;
    return i >= 0 && i < nAttributes() && readNumber(attValueAt(i), value);
}

bool CQXmlTag::getAttValueAt(int i, float& value) const
{
    double read = 0;
    bool ok = getAttValueAt(i, read);
    value = static_cast<float>(read);
    return ok;
}

void CQXmlTag::setTagName(const unsigned char* name)
{
    // The conversion happens now, so the character set must be chosen before the call; changing it
    // later does not convert the stored name again.
    m_name.cpy(reinterpret_cast<const char*>(name), m_codePage);
}

bool CQXmlTag::addAttribute(const unsigned char* name, const unsigned char* value)
{
    try {
        // Equal names are not merged. attributeIndex returns the first, so a later duplicate is
        // reachable only by its index.
        m_atts.emplace_back(CWsz(reinterpret_cast<const char*>(name), m_codePage),
                            CWsz(reinterpret_cast<const char*>(value), m_codePage));
    } catch (const std::bad_alloc&) {
        resetAttributes();
        return false;
    }
    return true;
}

void CQXmlTag::copyAttributesFrom(const CQXmlTag& other)
{
    if (this == &other)
        return;
    try {
        m_atts = other.m_atts;
    } catch (const std::bad_alloc&) {
        resetAttributes();
    }
}

void CQXmlTag::resetAttributes()
{
    // Swapping with an empty vector releases the memory, which clear would keep reserved.
    std::vector<std::pair<CWsz, CWsz>>().swap(m_atts);
}

bool CQXmlTag::setData(const unsigned char* bytes, long length)
{
    // The old content is freed before the new bytes are copied, so bytes must not point into this
    // tag's own data.
    resetData();
    if (length < 1)
        return true;
    if (!bytes)
        return false;
    try {
        m_data.assign(bytes, bytes + length);
        // The zero lets dataSz return the content as a C string. Code that needs the length
        // subtracts 1 from the size.
        m_data.push_back(0);
    } catch (const std::bad_alloc&) {
        resetData();
        return false;
    }
    return true;
}

void CQXmlTag::resetData()
{
    std::vector<unsigned char>().swap(m_data);
    // The position is an offset into m_data and would be meaningless for other content.
    m_curPos = 0;
}

bool CQXmlTag::getObjectSz(CChBuffer& out) const
{
    out.reset();
    std::string name = toBytes(m_name.wsz(), m_codePage);
    if (name.empty())
        return false;
    try {
        std::string text = "<" + name;
        for (const auto& att : m_atts) {
            std::string key = toBytes(att.first.wsz(), m_codePage);
            // An attribute whose name converts to nothing is left out, since ="value" alone could
            // not be read back.
            if (key.empty())
                continue;
            text += " " + key + "=\"" + toBytes(att.second.wsz(), m_codePage) + "\"";
        }
        // The content goes out as the raw bytes it was stored in, while the name and attributes
        // are converted to the code page. Content set by the caller must therefore already be in
        // that code page, with its special characters escaped.
        if (m_data.size() > 1)
            text += ">" + std::string(dataSz(), m_data.size() - 1) + "</" + name + ">";
        else
            text += "/>";
        return out.setText(text.c_str());
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void CQXmlTag::buildEscapes(CWsz& text)
{
    // Building a second text in a single pass keeps the '&' of an inserted entity from being
    // escaped itself. A second call does escape again: "&lt;" becomes "&amp;lt;".
    std::wstring escaped;
    for (const wchar_t* c = text.wsz(); *c; ++c) {
        switch (*c) {
        case L'<': escaped += L"&lt;"; break;
        case L'>': escaped += L"&gt;"; break;
        case L'&': escaped += L"&amp;"; break;
        case L'\'': escaped += L"&apos;"; break;
        case L'"': escaped += L"&quot;"; break;
        // As references, line breaks at the edges of the content survive the trimming of blanks in
        // readOne.
        case L'\r': escaped += L"&#xD;"; break;
        case L'\n': escaped += L"&#xA;"; break;
        default: escaped += *c; break;
        }
    }
    text.cpy(escaped.c_str());
}

void CQXmlTag::undoEscapes(CWsz& text)
{
    static const struct {
        const wchar_t* entity;
        wchar_t c;
    } named[] = {{L"&lt;", L'<'}, {L"&gt;", L'>'}, {L"&amp;", L'&'}, {L"&apos;", L'\''}, {L"&quot;", L'"'}};
    std::wstring source(text.wsz());
    std::wstring plain;
    size_t i = 0;
    // Replaced characters go to plain and are not looked at again, so "&amp;lt;" becomes "&lt;"
    // and not "<".
    while (i < source.size()) {
        if (source[i] != L'&') {
            plain += source[i++];
            continue;
        }
        bool replaced = false;
        for (const auto& n : named) {
            if (source.compare(i, wcslen(n.entity), n.entity) == 0) {
                plain += n.c;
                i += wcslen(n.entity);
                replaced = true;
                break;
            }
        }
        size_t semicolon = source.find(L';', i);
        if (!replaced && source.compare(i, 2, L"&#") == 0 && semicolon != std::wstring::npos) {
            bool hex = i + 2 < source.size() && (source[i + 2] == L'x' || source[i + 2] == L'X');
            // For "&#x41;" at position 0 the digits start at 3 and the semicolon is at 5, so "41"
            // gives 65, the letter A, and reading continues at 6. "&#x;" has no digits and stays
            // as it is.
            size_t first = i + (hex ? 3 : 2);
            unsigned long code = referencedCharacter(source.substr(first, semicolon - first), hex);
            if (code >= 0x10000) {
                // A wchar_t has 16 bits on Windows, so a character beyond 0xFFFF needs a surrogate
                // pair: 0x1F600 leaves 0xF600, which becomes 0xD83D and 0xDE00.
                code -= 0x10000;
                plain += static_cast<wchar_t>(0xD800 + (code >> 10));
                plain += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
            } else if (code != 0) {
                plain += static_cast<wchar_t>(code);
            }
            if (code != 0) {
                i = semicolon + 1;
                replaced = true;
            }
        }
        // Only the '&' is copied here; the characters after it pass through the loop as ordinary
        // text.
        if (!replaced)
            plain += source[i++];
    }
    text.cpy(plain.c_str());
}
