// CQbVariableSet: variables for the formula class, their access by name and
// position, and the set's text form.
#include "formula/qbvariableset.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdio>

#include "base/ch_buffer.h"
#include "base/wsz.h"
#include "formula/qfnc_internal.h"

namespace {

// When a text has more items than this, parseFrom leaves the rest unread and still returns true.
constexpr int kMaxTextItems = 9999;

using qfnc::paramNumber;
using qfnc::paramText;

// Any kind other than QFNC_KIND_SYMBOL is stored as a number. setParamValue gets no kind argument,
// so p.kind is assigned ahead of the call.
void setValue(qfncparam_type& p, char kind, bool set, double value, const char* text)
{
    p.kind = kind == QFNC_KIND_SYMBOL ? QFNC_KIND_SYMBOL : QFNC_KIND_NUMBER;
    qfnc::setParamValue(p, set, value, text);
}

// Copies a text into a caller's buffer of size bytes, cut to fit.
void copyCut(char* out, int size, const char* text)
{
    // The size must be at least 1, because size - 1 becomes unsigned and a size of 0 would wrap to
    // a huge limit. With size 4, "ABCDE" becomes "ABC".
    const std::size_t n = std::min(std::strlen(text), std::size_t(size - 1));
    std::memcpy(out, text, n);
    out[n] = 0;
}

// Shortest text that reads back as the same double, with a point (40 bytes).
void printNumber(char* buf, double v)
{
    // Fifteen digits do for 0.1, but the sum 0.1 + 0.2 reads back as another double until 17
    // digits give 0.30000000000000004.
    for (int precision = 15; precision <= 17; ++precision) {
        std::snprintf(buf, 40, "%.*g", precision, v);
        double back = 0;
        if (qfnc::readDouble(buf, back) && back == v) break;
    }
    // snprintf writes the decimal point of the current C locale; replacing it keeps the text form
    // the same in every locale.
    const char point = *std::localeconv()->decimal_point;
    for (char* p = buf; *p; ++p)
        if (*p == point) *p = '.';
}

// True when the whole text is a plain decimal number (sign, digits, one
// point or comma, an exponent), as printNumber writes it.
bool isNumberText(const char* s)
{
    auto digits = [&s]() {
        const char* start = s;
        while (*s >= '0' && *s <= '9') ++s;
        return s > start;
    };
    if (*s == '-' || *s == '+') ++s;
    // Digits are required before the point but not after it: "5." and "1,5" pass, ".5" does not,
    // and parseFrom then stores it as a symbol.
    if (!digits()) return false;
    if (*s == '.' || *s == ',') {
        ++s;
        digits();
    }
    if (*s == 'e' || *s == 'E') {
        ++s;
        if (*s == '-' || *s == '+') ++s;
        if (!digits()) return false;
    }
    return *s == 0;
}

// A wide text in the system ANSI code page, cut at a whole character.
struct Ansi {
    // Null counts as an empty text. The buffer is part of the object, so a pointer to it is good
    // only while the Ansi lives.
    explicit Ansi(const wchar_t* text) { CWsz(text ? text : L"").toAnsi(buf, sizeof buf); }
    char buf[400];
};

} // namespace

CQbVariableSet::CQbVariableSet() { qfncparams_init(&m_set); }

CQbVariableSet::CQbVariableSet(const CQbVariableSet& other)
{
    qfncparams_init(&m_set);
    copyFrom(other);
}

CQbVariableSet& CQbVariableSet::operator=(const CQbVariableSet& other)
{
    copyFrom(other);
    return *this;
}

CQbVariableSet::~CQbVariableSet() { reset(); }

void CQbVariableSet::reset() { qfncparams_release(&m_set); }

void CQbVariableSet::copyFrom(const CQbVariableSet& other)
{
    // Copying a set onto itself does nothing, which operator= relies on.
    if (&other != this) qfnc::copyParams(&m_set, &other.m_set);
}

qfncparam_type* CQbVariableSet::at(int i) const
{
    // The range check also catches the -1 of indexOf, so the lookups by name need no test of their
    // own. The pointer leads into entries: do not keep it while variables are added or deleted.
    return (i >= 0 && i < m_set.count) ? &m_set.entries[i] : nullptr;
}

qfncparam_type* CQbVariableSet::find(const char* name) const
{
    return at(indexOf(name));
}

int CQbVariableSet::add(const char* name, char kind, bool set, double value, const char* text)
{
    // No check for an existing name is made here; setNmb and setSmb call find first.
    qfncparam_type* p = qfnc::appendParam(&m_set, name);
    if (!p) return -2;
    setValue(*p, kind, set, value, text);
    return 0;
}

int CQbVariableSet::count() const { return m_set.count; }

int CQbVariableSet::indexOf(const char* name) const { return qfnc::paramIndex(&m_set, name); }

const char* CQbVariableSet::nameAt(int i) const
{
    const qfncparam_type* p = at(i);
    return p ? p->name : "";
}

int CQbVariableSet::typeAt(int i) const
{
    const qfncparam_type* p = at(i);
    return p ? p->kind : -1;
}

int CQbVariableSet::typeOf(const char* name) const { return typeAt(indexOf(name)); }

int CQbVariableSet::getDataAt(int i, char& kind, bool& set, valueType& value) const
{
    // The alignment of the double can make the union larger than the 11 bytes copied below, so all
    // of it is cleared first.
    std::memset(&value, 0, sizeof value);
    kind = 0;
    set = false;
    const qfncparam_type* p = at(i);
    if (!p) return -1;
    kind = char(p->kind);
    set = p->hasValue != 0;
    if (set) std::memcpy(&value, p->value, sizeof p->value);
    return 0;
}

int CQbVariableSet::getDataOf(const char* name, char& kind, bool& set, valueType& value) const
{
    return getDataAt(indexOf(name), kind, set, value);
}

int CQbVariableSet::getNmbAt(int i, double& value) const
{
    value = 0;
    const qfncparam_type* p = at(i);
    // The kind is tested before the flag, so a symbol without value gives -1 and not 0.
    if (!p || p->kind != QFNC_KIND_NUMBER) return -1;
    if (!p->hasValue) return 0;
    value = paramNumber(*p);
    return 1;
}

int CQbVariableSet::getNmb(const char* name, double& value) const { return getNmbAt(indexOf(name), value); }

int CQbVariableSet::getSmbAt(int i, char* text, int size) const
{
    if (!text || size < 2) return -1;
    text[0] = 0;
    const qfncparam_type* p = at(i);
    if (!p || p->kind != QFNC_KIND_SYMBOL) return -1;
    if (!p->hasValue) return 0;
    copyCut(text, size, paramText(*p));
    return 1;
}

int CQbVariableSet::getSmb(const char* name, char* text, int size) const
{
    return getSmbAt(indexOf(name), text, size);
}

int CQbVariableSet::getSmbAt(int i, CChBuffer& text) const
{
    char buf[QFNC_NAME_MAX + 1];
    const int rc = getSmbAt(i, buf, sizeof buf);
    if (rc == 1 && text.setText(buf)) return 1;
    text.reset();
    return rc == 1 ? -1 : rc;
}

int CQbVariableSet::getSmb(const char* name, CChBuffer& text) const { return getSmbAt(indexOf(name), text); }

int CQbVariableSet::getValueAt(int i, char* text, int size) const
{
    if (text && size > 0) text[0] = 0;
    const qfncparam_type* p = at(i);
    if (!p || !text || size < 1) return -1;
    if (!p->hasValue) return 0;
    if (p->kind == QFNC_KIND_SYMBOL) {
        copyCut(text, size, paramText(*p));
        return 1;
    }
    // The largest double has 309 digits in this format, so any number fits with its sign.
    char buf[400];
    const int n = std::snprintf(buf, sizeof buf, "%0.0lf", paramNumber(*p));
    // A number is not cut as a symbol is, since missing digits would make it another number: 12345
    // needs size 6, and size 5 gives -1 with an empty text.
    if (n < 0 || n >= size) return -1;
    std::memcpy(text, buf, n + 1);
    return 1;
}

int CQbVariableSet::getValue(const char* name, char* text, int size) const
{
    return getValueAt(indexOf(name), text, size);
}

int CQbVariableSet::getValueAt(int i, CChBuffer& text) const
{
    char buf[100];
    const int rc = getValueAt(i, buf, sizeof buf);
    if (rc == 1 && text.setText(buf)) return 1;
    text.reset();
    return rc == 1 ? -1 : rc;
}

int CQbVariableSet::getValue(const char* name, CChBuffer& text) const { return getValueAt(indexOf(name), text); }

void CQbVariableSet::setNmb(const char* name, bool set, double value)
{
    qfncparam_type* p = find(name);
    // An existing symbol becomes a number at its old position, so formulas bound to that position
    // still find it.
    if (p) setValue(*p, QFNC_KIND_NUMBER, set, value, nullptr);
    else add(name, QFNC_KIND_NUMBER, set, value, nullptr);
}

void CQbVariableSet::setSmb(const char* name, bool set, const char* text)
{
    qfncparam_type* p = find(name);
    if (p) setValue(*p, QFNC_KIND_SYMBOL, set, 0, text);
    else add(name, QFNC_KIND_SYMBOL, set, 0, text);
}

void CQbVariableSet::setSmb(const char* name, int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    setSmb(name, true, text);
}

void CQbVariableSet::setSmb(const wchar_t* name, bool set, const wchar_t* text)
{
    // Both temporaries live until the called setSmb returns, so their buffers can be passed as
    // pointers.
    setSmb(Ansi(name).buf, set, Ansi(text).buf);
}

void CQbVariableSet::updateValue(const char* name, const char* text)
{
    qfncparam_type* p = find(name);
    if (!p) return;
    if (!text || !*text) {
        resetValue(name);
        return;
    }
    if (p->kind == QFNC_KIND_SYMBOL) {
        setValue(*p, QFNC_KIND_SYMBOL, true, 0, text);
        return;
    }
    double v = 0;
    const bool read = qfnc::readDouble(text, v);
    setValue(*p, QFNC_KIND_NUMBER, read, v, nullptr);
}

void CQbVariableSet::updateValue(const char* name, int value)
{
    // Going through text serves both kinds: 7 becomes the number 7 or the symbol "7".
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    updateValue(name, text);
}

void CQbVariableSet::updateValue(const wchar_t* name, const wchar_t* text)
{
    updateValue(Ansi(name).buf, Ansi(text).buf);
}

void CQbVariableSet::resetValue(const char* name)
{
    if (qfncparam_type* p = find(name)) qfnc::setParamValue(*p, false, 0, nullptr);
}

bool CQbVariableSet::delVariableAt(int i)
{
    if (!at(i)) return false;
    // With 5 variables and i = 1, three entries move down one place; the ranges overlap, hence
    // memmove. Later variables change position, so formulas bound by qfnc_precompile must be bound
    // again.
    std::memmove(&m_set.entries[i], &m_set.entries[i + 1], sizeof(qfncparam_type) * (m_set.count - i - 1));
    --m_set.count;
    if (m_set.count == 0) reset();
    return true;
}

bool CQbVariableSet::delVariable(const char* name) { return delVariableAt(indexOf(name)); }

bool CQbVariableSet::parseFrom(const wchar_t* text, wchar_t separator)
{
    // The old variables are gone even if the first item fails. A name that occurs twice keeps its
    // first position and takes the later value, because the setters look it up.
    reset();
    const CWsz all(text ? text : L"");
    for (int n = 0; n < kMaxTextItems; ++n) {
        CWsz item, name, value;
        if (!all.getColumn(item, separator, n)) return true;
        if (!item.getColumn(name, L'=', 0) || !item.getColumn(value, L'=', 1) || name.len() == 0) return false;
        const Ansi nameText(name.wsz());
        const Ansi valueText(value.wsz());
        const char* v = valueText.buf;
        // The quotes are tested before "#" and numbers, so a quoted 5 or # stays a symbol.
        const std::size_t length = std::strlen(v);
        // A second '=' leaves the value empty: "NAME==" is a symbol without value.
        if (length >= 2 && v[0] == '"' && v[length - 1] == '"') {
            char inner[QFNC_NAME_MAX + 1];
            qfnc::copyName(inner, v + 1);
            // Removes the closing quote: for "AB" in quotes the length is 4 and inner[2] becomes
            // the zero. A text too long for inner was cut before its closing quote. Two quotes
            // alone give a symbol whose value is an empty text.
            if (length - 2 < sizeof inner) inner[length - 2] = 0;
            setSmb(nameText.buf, true, inner);
        } else if (std::strcmp(v, "#") == 0) {
            setNmb(nameText.buf, false, 0);
        } else if (isNumberText(v)) {
            double d = 0;
            const bool read = qfnc::readDouble(v, d);
            setNmb(nameText.buf, read, d);
        } else {
            setSmb(nameText.buf, length > 0, v);
        }
    }
    return true;
}

void CQbVariableSet::writeTo(CChBuffer& text, char separator) const
{
    text.reset();
    bool ok = true;
    for (int i = 0; i < m_set.count && ok; ++i) {
        const qfncparam_type& p = m_set.entries[i];
        char item[QFNC_NAME_MAX + 60];
        char value[40];
        if (p.kind == QFNC_KIND_NUMBER && p.hasValue) printNumber(value, paramNumber(p));
        // A null pointer marks a symbol with value, the one case written in quotes. The "="
        // follows the item's own "=" and so yields "NAME==".
        const char* shown = p.kind == QFNC_KIND_NUMBER ? (p.hasValue ? value : "#") : (p.hasValue ? nullptr : "=");
        if (shown)
            std::snprintf(item, sizeof item, "%s=%s", p.name, shown);
        else
            std::snprintf(item, sizeof item, "%s=\"%s\"", p.name, paramText(p));
        const char sep[2] = {separator, 0};
        ok = (i == 0 || text.appendText(sep)) && text.appendText(item);
    }
    // A partial text would read back as a smaller set, so a failed append leaves the text empty.
    if (!ok) text.reset();
}

void CQbVariableSet::writeTo(CWsz& text, wchar_t separator) const
{
    CChBuffer narrow;
    // The separator is narrowed to one char, so it must be a character that fits in it.
    writeTo(narrow, char(separator));
    text.cpy(narrow.text(), 0);
}
