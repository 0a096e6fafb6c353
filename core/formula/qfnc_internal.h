// Shared inside the formula language: token payload access, the heap of the
// token and parameter arrays, and the printing helpers.
#pragma once

#include <cstddef>
#include <cstring>

#include "formula/qfnc.h"
#include "formula/qfncparams.h"

namespace qfnc {

constexpr double kTolerance = 0.000001;    // comparisons, logic, the ^ base test
constexpr double kZeroDivisor = 0.00000001;
constexpr int kMaxTokens = 9999;
constexpr int kMaxOpenBrackets = 100;
constexpr int kStackSize = 100;
constexpr int kWorkTextSize = 400;         // parser's work buffer, with its zero
constexpr int kPieceSize = 100;            // printed piece of one token

inline bool isOpening(int code) { return code >= QFNC_OPEN && code <= QFNC_OPEN_LAST; }
inline bool isOperand(int code) { return code >= QFNC_SYMBOL; }
inline bool isVariable(int code) { return code >= QFNC_VARIABLE; }
inline bool isOperator(int code) { return code < QFNC_SYMBOL && !isOpening(code) && code != QFNC_CLOSE; }

inline int16_t priorityOf(const qfnc_token& t) {
    int16_t p;
    std::memcpy(&p, t.payload, sizeof p);
    return p;
}
inline double numberOf(const qfnc_token& t) {
    double v;
    std::memcpy(&v, t.payload, sizeof v);
    return v;
}
// Name or symbol text of a token (always zero-terminated within the payload).
inline const char* textOf(const qfnc_token& t) { return reinterpret_cast<const char*>(t.payload); }

// Copies at most QFNC_NAME_MAX bytes of src and a zero into dst (11 bytes).
inline void copyName(char* dst, const char* src) {
    std::size_t n = 0;
    if (src)
        while (n < QFNC_NAME_MAX && src[n]) { dst[n] = src[n]; ++n; }
    dst[n] = 0;
}

// Upper-cases the ASCII letters a to z in place.
inline void upperAscii(char* s) {
    for (; *s; ++s)
        if (*s >= 'a' && *s <= 'z') *s = char(*s - 'a' + 'A');
}

// Compares ASCII texts without regard to case: <0, 0, >0 (bytes unsigned).
int compareNoCase(const char* a, const char* b);

// Grows a heap array (realloc semantics); null when memory ran out. Every
// token and parameter array of the formula language goes through here.
void* grow(void* block, std::size_t bytes);

// The arrays of parameter entries, shared by the flat parameter sets and the
// variable sets of the formula class. None of these reports anything.
// Position of the first entry of that name (any case), or -1.
int paramIndex(const qfnc_paramstype* set, const char* name);
// Appends a zeroed entry with the name cut to 10 bytes and upper-cased; the
// caller fills kind and value. Null, the set unchanged, when it is full or
// memory ran out.
qfncparam_type* appendParam(qfnc_paramstype* set, const char* name);
// Makes target (freed first) a copy of source; false, target empty, when
// memory ran out.
bool copyParams(qfnc_paramstype* target, const qfnc_paramstype* source);
// Sets the value of an entry after its kind (the text of a symbol, else the
// number); no value zeroes the value bytes.
void setParamValue(qfncparam_type& p, bool has, double number, const char* text);
inline double paramNumber(const qfncparam_type& p) {
    double v;
    std::memcpy(&v, p.value, sizeof v);
    return v;
}
inline const char* paramText(const qfncparam_type& p) { return reinterpret_cast<const char*>(p.value); }

// Appends a token; 0, or -2 when memory ran out (reported; formula emptied).
int addToken(HWND window, qfnc_type* f, int16_t code, const void* payload, std::size_t payloadSize);

// While one exists on a thread, every report of qfnc_msg on that thread is
// also handed to its routine (the formula objects show their boxes so).
class ReportRoute {
public:
    using Routine = void (*)(HWND window, const char* text, const char* detail);
    explicit ReportRoute(Routine routine);
    ~ReportRoute();
    ReportRoute(const ReportRoute&) = delete;
    ReportRoute& operator=(const ReportRoute&) = delete;

private:
    Routine previous_;
};

// Printed text of an operator, bracket or function code; "?" for others.
const char* tokenText(int code);

// How number words are read: the flat language reads digits and points in
// single precision; the formula class reads digits, points and commas in
// double precision.
enum class NumberSyntax { Single, Double };
// Parses text into f (released first). 0 parsed, -1 failed (reported).
int parse(HWND window, qfnc_type* f, const char* text, NumberSyntax syntax);
// Reads a number word of 1 to 39 bytes with a point or a comma as decimal
// separator in double precision; false (value 0) when it does not convert.
bool readDouble(const char* text, double& value);

// How numbers are printed back: by size ("%0.2f" below 10, "%0.1f" below
// 100, else "%0.0f"), with a count of decimals, or with six decimals and the
// trailing zeros cut.
enum class NumberPrint { BySize, Decimals, Trimmed };
// Prints the tokens into buf; 0 complete, -1 did not fit (whole tokens kept).
int printTokens(const qfnc_type* f, char* buf, int size, NumberPrint style, int decimals);

} // namespace qfnc

// Prints a value with "%0.*lf", cuts trailing zeros and then the point of a
// decimal text, and turns "-0" into "0". buf holds size bytes with the zero.
void qfnc_print_number(char* buf, int size, double value, int decimals);
