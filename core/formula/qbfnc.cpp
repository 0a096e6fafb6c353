// CQbFnc: the formula language as an object, bound late to a CQbVariableSet.
#include "formula/qbfnc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <windows.h>

#include "base/ch_buffer.h"
#include "database/qb_runtime.h"
#include "formula/qfnc_program.h"

namespace {

constexpr std::size_t kMaxText = 398;
constexpr int kPrintStep = 1000;
constexpr int kPrintMax = 20000;

// Message boxes of the formula objects need this mode and the database
// engine's warning mode; both are off when the library loads.
bool g_bindWarningMode = false;

// The formula objects' message routine: the report as a box of two lines of
// at most 90 bytes each, while both warning modes are on.
void showReport(HWND window, const char* text, const char* detail)
{
    // Both modes are read at the time of each report, so switching either one takes effect at
    // once.
    if (!g_bindWarningMode || !qb_warning_mode_on()) return;
    // strnlen bounds the read as well as the length. The detail is dereferenced on the next line,
    // so callers pass "" rather than null when there is none.
    std::string message(text, strnlen(text, 90));
    if (*detail) message.append("\r\n").append(detail, strnlen(detail, 90));
    MessageBoxA(window, message.c_str(), "Pyrrin Function Evaluator", MB_OK | MB_TASKMODAL);
}

// Position of a bound variable in the set, or -1 when the set lacks it. The
// code 1999 that marks "absent" is also 1000 + 999, so it is looked up by name.
int positionOf(const qfnc_token& t, const CQbVariableSet& set)
{
    // Code 1005 means position 5. A variable really at position 999 also has code 1999, and the
    // lookup by name still finds it.
    return t.code == QFNC_UNBOUND ? set.indexOf(qfnc::textOf(t)) : t.code - QFNC_VARIABLE;
}

// A known variable always has a value (0 or the empty text without one); an
// absent one is 0, or the empty symbol when its name begins with '$'.
void loadVariable(const qfnc_token& t, qfnc::Value& v, const void* context)
{
    // The context is the set that evaluateBound hands over along with this function.
    const auto& set = *static_cast<const CQbVariableSet*>(context);
    v = qfnc::Value{};
    v.has = true;
    const int position = positionOf(t, set);
    if (position < 0) {
        v.kind = qfnc::textOf(t)[0] == '$' ? QFNC_KIND_SYMBOL : QFNC_KIND_NUMBER;
        return;
    }
    char kind = 0;
    bool hasValue = false;
    CQbVariableSet::valueType value;
    set.getDataAt(position, kind, hasValue, value);
    if (kind == QFNC_KIND_SYMBOL) {
        v.kind = QFNC_KIND_SYMBOL;
        qfnc::copyName(v.text, value.text);
    } else {
        v.num = value.number;
    }
}

// Evaluates a formula bound to the set; an empty one has no value.
CQbFnc::retSts evaluateBound(HWND window, const qfnc_type& f, const CQbVariableSet& set, double& result)
{
    result = 0;
    if (f.count < 1) return CQbFnc::noValue;
    // Uses the prepared program when there is one and otherwise walks the tokens; both fetch
    // variables through loadVariable.
    if (const qfnc::Program* p = qfnc::programFor(f))
        return CQbFnc::retSts(qfnc::runWithLoader(window, *p, f, loadVariable, &set, &result));
    return CQbFnc::retSts(qfnc::evaluate(window, f, loadVariable, &set, &result));
}

} // namespace

CQbFnc::CQbFnc() { qfnc_init(&m_f); }

CQbFnc::CQbFnc(const CQbFnc& other)
{
    // copyFrom works on a formula that already exists, as in operator=, so the members must be
    // initialised before it.
    qfnc_init(&m_f);
    copyFrom(other);
}

CQbFnc& CQbFnc::operator=(const CQbFnc& other)
{
    copyFrom(other);
    return *this;
}

CQbFnc::~CQbFnc() { reset(); }

// fromSz parses into m_f right after this without another qfnc_init, so the release has to leave a
// usable empty formula.
void CQbFnc::reset() { qfnc_release(&m_f); }

void CQbFnc::copyFrom(const CQbFnc& other)
{
    const qfnc::ReportRoute route(showReport);
    qfnc_copyfrom(&m_f, &other.m_f);
}

bool CQbFnc::isEmpty() const { return m_f.count < 1; }

bool CQbFnc::isReservedName(const char* name) { return qfnc_is_reserved_name(name) == 1; }

void CQbFnc::setWarningMode(bool on) { g_bindWarningMode = on; }

int CQbFnc::addNode(short code, short priority, double value, const char* symbol, const char* name)
{
    const qfnc::ReportRoute route(showReport);
    // Zeroed so that unused bytes are defined. Numbers take 8 bytes, names up to 10 and a
    // terminator, operators a 2-byte priority; opening tokens and the closing one keep all zeros.
    unsigned char payload[11] = {};
    if (code == QFNC_NUMBER) std::memcpy(payload, &value, sizeof value);
    else if (code == QFNC_SYMBOL) qfnc::copyName(reinterpret_cast<char*>(payload), symbol);
    else if (code >= QFNC_VARIABLE) qfnc::copyName(reinterpret_cast<char*>(payload), name);
    else if (!qfnc::isOpening(code) && code != QFNC_CLOSE) std::memcpy(payload, &priority, sizeof priority);
    return qfnc::addToken(nullptr, &m_f, code, payload, sizeof payload);
}

bool CQbFnc::fromSz(HWND window, const char* text)
{
    const qfnc::ReportRoute route(showReport);
    // Comes before the length check, so a text that is too long leaves the object empty rather
    // than holding the previous formula.
    reset();
    if (text && std::strlen(text) > kMaxText) {
        qfnc_msg(window, "Too long function", "");
        return false;
    }
    return qfnc::parse(window, &m_f, text, qfnc::NumberSyntax::Double) == 0;
}

// The prepared form is made again only when a binding changed.
void CQbFnc::bind(const CQbVariableSet& set)
{
    bool changed = false;
    for (int i = 0; i < m_f.count; ++i) {
        qfnc_token& t = m_f.tokens[i];
        if (!qfnc::isVariable(t.code)) continue;
        const int position = set.indexOf(qfnc::textOf(t));
        // The code is a 16-bit number, which makes 32767 - 1000 = 31767 the highest position it
        // can hold. A variable beyond that is marked unbound and found by name at evaluation.
        const bool fits = position >= 0 && position <= std::numeric_limits<int16_t>::max() - QFNC_VARIABLE;
        const int16_t code = fits ? int16_t(QFNC_VARIABLE + position) : int16_t(QFNC_UNBOUND);
        changed |= t.code != code;
        t.code = code;
    }
    // The second condition covers a formula that has no prepared form yet although no code
    // changed, for instance one without variables.
    if (changed || !qfnc::programOf(m_f)) qfnc::prepareProgram(m_f);
}

CQbFnc::retSts CQbFnc::calc(HWND window, const CQbVariableSet& set, double& result)
{
    const qfnc::ReportRoute route(showReport);
    bind(set);
    return evaluateBound(window, m_f, set, result);
}

CQbFnc::retSts CQbFnc::calc(HWND window, const CQbVariableSet& set, float& result)
{
    double v = 0;
    const retSts rc = calc(window, set, v);
    // Written whatever the return code, so the caller's variable is always set.
    result = float(v);
    return rc;
}

CQbFnc::retSts CQbFnc::calcSz(HWND window, const char* text, const CQbVariableSet& set, double& result)
{
    const qfnc::ReportRoute route(showReport);
    // Done before the test for an empty text, so that "" and "_" also discard the formula held
    // until now.
    reset();
    result = 0;
    if (!text || !*text || std::strcmp(text, "_") == 0) return noValue;
    if (!fromSz(window, text)) return failed;
    if (isEmpty()) return noValue;
    const retSts rc = calc(window, set, result);
    // Adds the formula's text to whatever the evaluation reported. noValue is 1 and therefore
    // passes without a report.
    if (rc < 0) qfnc_msg(window, text, "");
    return rc;
}

CQbFnc::retSts CQbFnc::calcSz(HWND window, const char* text, const CQbVariableSet& set, float& result)
{
    double v = 0;
    const retSts rc = calcSz(window, text, set, v);
    result = float(v);
    return rc;
}

CQbFnc::retSts CQbFnc::evaluate(HWND window, const CQbVariableSet& set, CQbVariableSet::valueType& result,
                                int& isSymbol)
{
    const qfnc::ReportRoute route(showReport);
    std::memset(&result, 0, sizeof result);
    isSymbol = 0;
    bind(set);
    // The scan stops at the first token that is neither an operand nor a plus. "A"+L qualifies as
    // text; L+2 has no symbol and L*2 has another operator, so both go to the numeric evaluation.
    bool concatenation = m_f.count > 0;
    bool symbolSeen = false;
    for (int i = 0; i < m_f.count && concatenation; ++i) {
        const qfnc_token& t = m_f.tokens[i];
        if (t.code == QFNC_SYMBOL ||
            (qfnc::isVariable(t.code) && set.typeAt(positionOf(t, set)) == QFNC_KIND_SYMBOL))
            symbolSeen = true;
        concatenation = qfnc::isOperand(t.code) || t.code == QFNC_ADD;
    }
    if (!concatenation || !symbolSeen) return evaluateBound(window, m_f, set, result.number);

    isSymbol = 1;
    char text[QFNC_NAME_MAX + 1] = {};
    std::size_t length = 0;
    // Pieces are joined in token order; a plus leaves its piece empty and adds nothing. With L =
    // 1800, "A"+L gives A1800.
    for (int i = 0; i < m_f.count; ++i) {
        const qfnc_token& t = m_f.tokens[i];
        char piece[400] = {};
        if (t.code == QFNC_NUMBER) {
            // Rounds to a whole number, so 2.7 becomes 3. The largest double has 309 digits before
            // the point, which fits the 400 bytes of the piece.
            std::snprintf(piece, sizeof piece, "%0.0lf", qfnc::numberOf(t));
        } else if (t.code == QFNC_SYMBOL) {
            qfnc::copyName(piece, qfnc::textOf(t));
        } else if (qfnc::isVariable(t.code)) {
            const int position = positionOf(t, set);
            if (position >= 0) set.getValueAt(position, piece, sizeof piece);
            else std::strcpy(piece, qfnc::textOf(t)[0] == '$' ? "" : "0");
        }
        const std::size_t n = std::strlen(piece);
        // A text that is too long fails instead of being cut: 6 bytes and 5 more make 11. isSymbol
        // is then already 1 and the result still holds the zeros set at the start.
        if (length + n > QFNC_NAME_MAX) return failed;
        // The extra byte carries the terminator, which the length check leaves room for.
        std::memcpy(text + length, piece, n + 1);
        length += n;
    }
    std::memcpy(result.text, text, sizeof text);
    return ok;
}

bool CQbFnc::toSz(char* text, int size) const
{
    return qfnc::printTokens(&m_f, text, size, qfnc::NumberPrint::Trimmed, 0) == 0;
}

bool CQbFnc::toSz(CChBuffer& text) const
{
    // Tries buffers of 1000, 2000 and so on up to 20000 bytes, taking a failed print as a sign
    // that the buffer was too small.
    for (int size = kPrintStep; size <= kPrintMax; size += kPrintStep) {
        std::vector<char> work;
        try {
            work.resize(std::size_t(size));
        } catch (...) {
            break;
        }
        if (toSz(work.data(), size)) {
            // If the text cannot be stored, a larger work buffer would not help, so the loop ends
            // and the target is emptied below, as it is when the allocation fails.
            if (text.setText(work.data())) return true;
            break;
        }
    }
    text.reset();
    return false;
}
