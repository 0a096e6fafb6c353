// Lexer and parser of the formula language: a text becomes a token list.
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "formula/qfnc_internal.h"

namespace {

// Turns formula text into the token list of a qfnc_type. parse empties the target, copies the text
// into an upper-case work buffer and then loops: qfnc_lex cuts one Lexeme off the buffer, and
// parse checks it against the last stored token and the number of open brackets before appending
// it. Tokens stay in the order of the text; operators carry a priority, by which the evaluation
// decides what is applied first. Number words are converted by readSingle or readDouble, as the
// syntax argument says, and names are stored unbound.
constexpr int kWordBuffer = 30;   // a word holds at most 28 bytes
constexpr int kWordTooLong = 29;

struct Lexeme {
    char text[kWordBuffer] = {};
    int code = QFNC_END;
    int priority = 0;
};

struct OperatorChar {
    char c;
    int16_t code;
    int16_t priority;
};
// A higher priority binds tighter: in A+B*C the 40 of * beats the 30 of +. Comparisons get 20 in
// qfnc_lex, between logic and sums. Equal priorities are applied from left to right, so 2^3^2 is
// 64.
const OperatorChar kOneCharOperators[] = {
    {'+', QFNC_ADD, 30}, {'-', QFNC_SUB, 30}, {'*', QFNC_MUL, 40}, {'/', QFNC_DIV, 40},
    {'\\', QFNC_IDIV, 40}, {'^', QFNC_POW, 50}, {'|', QFNC_OR, 10}, {'&', QFNC_AND, 10},
    {'(', QFNC_OPEN, 0}, {')', QFNC_CLOSE, 0},
};

// The signs & and | do not end a word: A&B is one word, while A & B is three tokens.
bool endsWord(char c)
{
    return c == 0 || c == ' ' || std::strchr("()-+/\\*^><=", c) != nullptr;
}

// The length must stay below kWordBuffer, because the zero goes behind the copied bytes; the
// longest word passed has 28.
void setLexeme(Lexeme& lx, const char* start, int length, int code, int priority)
{
    std::memcpy(lx.text, start, length);
    lx.text[length] = 0;
    lx.code = code;
    lx.priority = priority;
}

} // namespace

// Reads one token of the prepared (upper-case) text at *pos and moves *pos
// behind it. Lexical errors are reported here and give QFNC_LEXERROR.
static void qfnc_lex(HWND window, const char*& pos, Lexeme& lx)
{
    lx = Lexeme();
    while (*pos >= 1 && *pos <= 32) ++pos;
    const char* s = pos;
    if (!*s) { lx.code = QFNC_END; return; }

    if (*s == '"') {
        const char* p = s + 1;
        int n = 0;
        // A constant over the limit is refused, whereas parse cuts a long variable name. Its
        // letters are upper-case already, like the rest of the work buffer.
        while (*p && *p != '"') {
            if (n == QFNC_NAME_MAX) {
                qfnc_msg(window, "Too long constant", s);
                lx.code = QFNC_LEXERROR;
                return;
            }
            lx.text[n++] = *p++;
        }
        lx.text[n] = 0;
        if (*p == '"') ++p;   // a missing closing quote at the end is accepted
        lx.code = QFNC_SYMBOL;
        pos = p;
        return;
    }
    for (const OperatorChar& op : kOneCharOperators) {
        if (*s == op.c) {
            setLexeme(lx, s, 1, op.code, op.priority);
            pos = s + 1;
            return;
        }
    }
    if (*s == '>') {
        const int n = s[1] == '=' ? 2 : 1;
        setLexeme(lx, s, n, n == 2 ? QFNC_GE : QFNC_GT, 20);
        pos = s + n;
        return;
    }
    if (*s == '<') {
        int n = 1, code = QFNC_LT;
        if (s[1] == '=') { n = 2; code = QFNC_LE; }
        else if (s[1] == '>') { n = 2; code = QFNC_NE; }
        setLexeme(lx, s, n, code, 20);
        pos = s + n;
        return;
    }
    if (*s == '=') {
        setLexeme(lx, s, 1, QFNC_EQ, 20);
        pos = s + 1;
        return;
    }
    // OR and AND are operators whatever follows them: ORDER reads as OR DER.
    if (std::strncmp(s, "OR", 2) == 0) {
        setLexeme(lx, s, 2, QFNC_OR, 10);
        pos = s + 2;
        return;
    }
    if (std::strncmp(s, "AND", 3) == 0) {
        setLexeme(lx, s, 3, QFNC_AND, 10);
        pos = s + 3;
        return;
    }
    static const char* const functions[] = {"SIN(", "COS(", "TAN(", "ASN(", "ACS(", "ATN(", "SQR(", "INT("};
    // The bracket belongs to the function's text, so SIN (A) with a blank gives a variable SIN and
    // then a bracket, which parse refuses. The code is QFNC_SIN plus the index, so the table must
    // keep the order of the codes.
    for (int i = 0; i < 8; ++i) {
        if (std::strncmp(s, functions[i], 4) == 0) {
            setLexeme(lx, s, 4, QFNC_SIN + i, 0);
            pos = s + 4;
            return;
        }
    }
    int n = 0;
    while (!endsWord(s[n])) {
        // Reached with n bytes taken and one more waiting: a word of 28 bytes passes, the 29th
        // byte is reported.
        if (n + 1 == kWordTooLong) {
            qfnc_msg(window, "Too long symbol", s);
            lx.code = QFNC_LEXERROR;
            return;
        }
        ++n;
    }
    if (n == 0) { lx.code = QFNC_LEXERROR; return; }
    // The first byte alone decides: 2A goes on as a number and is refused when parse converts it.
    setLexeme(lx, s, n, (s[0] >= '0' && s[0] <= '9') ? QFNC_NUMBER : QFNC_VARIABLE, 0);
    pos = s + n;
}

namespace {

// Converts a number word of digits and points in single precision (the
// values usually meet 32-bit float attributes); false when it is not one.
bool readSingle(const char* word, double& value)
{
    // strtof would also accept exponents and hexadecimal words such as 1E5 or 0X10, so they are
    // turned away first.
    for (const char* p = word; *p; ++p)
        if (*p != '.' && (*p < '0' || *p > '9')) return false;
    char* end = nullptr;
    const float f = std::strtof(word, &end);
    if (end == word) return false;
    // The value keeps its single-precision rounding when widened: 0.1 becomes about 0.10000000149.
    value = f;
    return true;
}

} // namespace

bool qfnc::readDouble(const char* text, double& value)
{
    value = 0;
    const std::size_t n = text ? std::strlen(text) : 0;
    if (n < 1 || n > 39) return false;
    char copy[40];
    const char point = *std::localeconv()->decimal_point;
    // sscanf expects the decimal point of the current locale, so either separator is replaced by
    // it, and 1,5 and 1.5 give the same value. The loop runs up to n to copy the zero as well.
    for (std::size_t i = 0; i <= n; ++i) copy[i] = (text[i] == ',' || text[i] == '.') ? point : text[i];
    return std::sscanf(copy, "%lf", &value) == 1;
}

KESTRUM_CAPI int KESTRUM_STDCALL qfnc_fromsz(HWND window, qfnc_type* f, const char* text)
{
    return qfnc::parse(window, f, text, qfnc::NumberSyntax::Single);
}

int qfnc::parse(HWND window, qfnc_type* f, const char* text, NumberSyntax syntax)
{
    if (!f) return -1;
    // The old tokens go before the text is examined, so a refused text does not leave the former
    // formula in place. After a failure f may hold the tokens read so far; only the result tells
    // whether it is complete.
    qfnc_release(f);
    if (!text) return 0;
    const char* formulaText = text;
    // The work buffer holds 399 bytes; a longer text is refused rather than cut.
    const std::size_t length = std::strlen(text);
    if (length >= std::size_t(qfnc::kWorkTextSize)) {
        qfnc_msg(window, "Too long function", formulaText);
        return -1;
    }
    char work[qfnc::kWorkTextSize];
    std::memcpy(work, text, length + 1);
    qfnc::upperAscii(work);
    // Cuts the same bytes that qfnc_lex skips, so a text of blanks becomes an empty formula with
    // result 0 and no report.
    for (std::size_t n = length; n > 0 && work[n - 1] >= 1 && work[n - 1] <= 32; --n) work[n - 1] = 0;
    if (!work[0]) return 0;

    auto fail = [&](const char* message, const char* detail) {
        qfnc_msg(window, message, detail);
        return -1;
    };
    auto append = [&](int16_t code, const void* payload, std::size_t size) {
        return qfnc::addToken(window, f, code, payload, size) == 0;
    };

    const char* pos = work;
    int open = 0;
    int read = 0;
    Lexeme lx;
    for (;;) {
        qfnc_lex(window, pos, lx);
        // The grammar needs no more memory than the last stored token and the open count:
        // afterOperand says whether a value has just ended, so that an operator or a closing
        // bracket may follow.
        const int prev = f->count > 0 ? f->tokens[f->count - 1].code : 0;
        const bool afterOperand = f->count > 0 && (qfnc::isOperand(prev) || prev == QFNC_CLOSE);
        const int code = lx.code;
        bool appended = false;
        if (code == QFNC_LEXERROR) return -1;
        if (code == QFNC_END) {
            if (open > 0) return fail(") expected", formulaText);
            if (f->count == 0) return fail("Syntax error", formulaText);
            return 0;
        }
        if (qfnc::isOpening(code)) {
            if (afterOperand) return fail("Syntax error", formulaText);
            appended = append(int16_t(code), nullptr, 0);
            // Function brackets count too, since the same ) closes both kinds. 100 may be open at
            // once; the 101st fails.
            if (++open > qfnc::kMaxOpenBrackets) return fail("Too many (", formulaText);
        } else if (code == QFNC_CLOSE) {
            // Refuses a bracket without a partner, and also () and (A+), where no value stands
            // before the close.
            if (open == 0 || !afterOperand) return fail("Syntax error", formulaText);
            appended = append(QFNC_CLOSE, nullptr, 0);
            --open;
        } else if (code == QFNC_NUMBER) {
            if (afterOperand) return fail("Syntax error", formulaText);
            double value = 0;
            // readDouble alone would take 1E5, or the 2 of 2A, so the word is first held to
            // digits, points and commas.
            const bool read = syntax == NumberSyntax::Single
                                  ? readSingle(lx.text, value)
                                  : std::strspn(lx.text, "0123456789.,") == std::strlen(lx.text) &&
                                        readDouble(lx.text, value);
            if (!read) return fail("Erroneous symbol", lx.text);
            appended = append(QFNC_NUMBER, &value, sizeof value);
        } else if (code == QFNC_SYMBOL) {
            appended = append(QFNC_SYMBOL, lx.text, std::strlen(lx.text) + 1);
        } else if (code == QFNC_VARIABLE) {
            if (afterOperand) return fail("Syntax error", formulaText);
            char name[QFNC_NAME_MAX + 1];
            // Names that agree in their first 10 bytes become the same variable: TEMPERATURE1 and
            // TEMPERATURE2 are both stored as TEMPERATUR.
            qfnc::copyName(name, lx.text);
            appended = append(QFNC_UNBOUND, name, std::strlen(name) + 1);
        } else {
            const int16_t priority = int16_t(lx.priority);
            if (f->count > 0 && !afterOperand) {
                if (code != QFNC_ADD && code != QFNC_SUB) return fail("Syntax error", formulaText);
                // A sign after an operator is reported but kept: the
                // evaluator refuses it, and stored formulas may hold one.
                if (qfnc::isOperator(prev)) qfnc_msg(window, "Syntax error", formulaText);
            }
            appended = append(int16_t(code), &priority, sizeof priority);
        }
        // addToken has already reported the lack of memory and emptied the formula.
        if (!appended) return -1;
        if (++read >= qfnc::kMaxTokens) return fail("Too long function", formulaText);
    }
}
