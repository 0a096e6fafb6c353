// Printing token lists back to text, and the number printing they share.
#include <cstdio>

#include "formula/qfnc_internal.h"

// Turns a token list back into formula text. printTokens walks the tokens in their stored order,
// which is the order of the text, so it needs no priorities and adds no brackets. Each token
// becomes one piece: a number in the requested style, a quoted constant, a variable's name, or the
// fixed text from tokenText. The exported functions differ only in the number style they pass on.
const char* qfnc::tokenText(int code)
{
    switch (code) {
    // The blanks are needed to read the text back, because & and | do not end a word in the lexer.
    case QFNC_AND: return " & ";
    case QFNC_OR: return " | ";
    case QFNC_LT: return "<";
    case QFNC_LE: return "<=";
    case QFNC_GT: return ">";
    case QFNC_GE: return ">=";
    case QFNC_EQ: return "=";
    case QFNC_NE: return "<>";
    case QFNC_ADD: return "+";
    case QFNC_SUB: return "-";
    case QFNC_MUL: return "*";
    case QFNC_DIV: return "/";
    case QFNC_IDIV: return "\\";
    case QFNC_POW: return "^";
    case QFNC_OPEN: return "(";
    case QFNC_SIN: return "SIN(";
    case QFNC_COS: return "COS(";
    case QFNC_TAN: return "TAN(";
    case QFNC_ASN: return "ASN(";
    case QFNC_ACS: return "ACS(";
    case QFNC_ATN: return "ATN(";
    case QFNC_SQR: return "SQR(";
    case QFNC_INT: return "INT(";
    case QFNC_CLOSE: return ")";
    default: return "?";
    }
}

void qfnc_print_number(char* buf, int size, double value, int decimals)
{
    if (!buf || size < 1) return;
    std::snprintf(buf, size, "%0.*lf", decimals < 0 ? 0 : decimals, value);
    // Only a text with a point may lose zeros, or 100 would shrink to 1. With three decimals 2.5
    // goes from 2.500 to 2.5, and 3 from 3.000 over "3." to 3.
    if (std::strchr(buf, '.')) {
        std::size_t n = std::strlen(buf);
        while (n > 0 && buf[n - 1] == '0') buf[--n] = 0;
        if (n > 0 && buf[n - 1] == '.') buf[--n] = 0;
    }
    // A small negative value can round to this: -0.001 with two decimals gives -0.00, which was
    // cut to -0.
    if (std::strcmp(buf, "-0") == 0) std::snprintf(buf, size, "0");
}

namespace {

// Six decimals with the trailing zeros cut, and then a trailing separator.
void printTrimmed(char* buf, int size, double v)
{
    std::snprintf(buf, size, "%0.6lf", v);
    std::size_t n = std::strlen(buf);
    // A comma counts as separator here too, unlike in qfnc_print_number, and a "-0" is kept.
    if (!std::strchr(buf, '.') && !std::strchr(buf, ',')) return;
    while (n > 0 && buf[n - 1] == '0') buf[--n] = 0;
    if (n > 0 && (buf[n - 1] == '.' || buf[n - 1] == ',')) buf[--n] = 0;
}

} // namespace

// Prints the tokens one piece at a time; a piece that would not fit ends the
// text there (the buffer keeps the whole pieces before it).
int qfnc::printTokens(const qfnc_type* f, char* buf, int size, NumberPrint style, int decimals)
{
    if (!buf || size < 1) return -1;
    buf[0] = 0;
    if (!f) return 0;
    std::size_t used = 0;
    for (int i = 0; i < f->count; ++i) {
        const qfnc_token& t = f->tokens[i];
        char piece[qfnc::kPieceSize];
        if (t.code == QFNC_NUMBER) {
            // By size, the limits are tested before rounding and without regard to the sign: 12.34
            // prints as 12.3, 9.996 as 10.00 and -250 as -250.00. Reading such a text back can
            // therefore give another value.
            const double v = qfnc::numberOf(t);
            if (style == NumberPrint::Decimals)
                qfnc_print_number(piece, sizeof piece, v, decimals);
            else if (style == NumberPrint::Trimmed)
                printTrimmed(piece, sizeof piece, v);
            else
                std::snprintf(piece, sizeof piece, v < 10 ? "%0.2f" : v < 100 ? "%0.1f" : "%0.0f", v);
        } else if (t.code == QFNC_SYMBOL) {
            // The quotes make the lexer read the text as a constant again, not as a variable.
            std::snprintf(piece, sizeof piece, "\"%s\"", qfnc::textOf(t));
        } else if (qfnc::isVariable(t.code)) {
            std::snprintf(piece, sizeof piece, "%s", qfnc::textOf(t));
        } else {
            std::snprintf(piece, sizeof piece, "%s", qfnc::tokenText(t.code));
        }
        const std::size_t n = std::strlen(piece);
        // Equality is refused as well, since the zero needs a byte: A+B fits a size of 4, while a
        // size of 3 keeps "A+" and gives -1.
        if (used + n >= std::size_t(size)) return -1;
        // Copying the zero with each piece keeps buf terminated whenever the loop stops.
        std::memcpy(buf + used, piece, n + 1);
        used += n;
    }
    return 0;
}

KESTRUM_CAPI int KESTRUM_STDCALL qfnc_tosz(const qfnc_type* f, char* buf, int size)
{
    return qfnc::printTokens(f, buf, size, qfnc::NumberPrint::BySize, 0);
}

KESTRUM_CAPI int KESTRUM_STDCALL qfnc_tosz_smart_print(const qfnc_type* f, char* buf, int size, int decimals)
{
    return qfnc::printTokens(f, buf, size, qfnc::NumberPrint::Decimals, decimals < 0 ? 0 : decimals);
}
