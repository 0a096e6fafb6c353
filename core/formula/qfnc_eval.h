// The evaluator of the formula language, shared by the flat functions and the
// formula class: evaluation values, operators, functions and the machine.
#pragma once

#include <cmath>

#include "formula/qfnc_internal.h"

namespace qfnc {

// One operand or result of the evaluator. A number without value carries 0.
// Plain data, so the machine's stack costs nothing to set up; Value{} is zero.
struct Value {
    uint8_t kind;   // qfncparam_kind
    bool has;
    double num;
    char text[QFNC_NAME_MAX + 1];
};

// Loads the value of a variable token (code 1000 and above) into v.
using OperandLoader = void (*)(const qfnc_token& t, Value& v, const void* context);

// left OP right into out (out may be either operand). 0, or -1 reported.
int applyOperator(HWND window, int op, const Value& left, const Value& right, Value& out);
// FUNCTION(v) in place (a plain bracket leaves v). 0, or -1 reported.
int applyFunction(HWND window, int function, Value& v);

// Runs the operator-precedence machine over the tokens. 0 value, 1 no value,
// -1 error (reported); result is 0 unless 0 is returned.
int evaluate(HWND window, const qfnc_type& f, OperandLoader load, const void* context, double* result);
// qfnc_calc of a formula by the token machine, with its binding check.
int calcByTokens(HWND window, const qfnc_type& f, const qfnc_paramstype* set, double* result);

// The faults of the machine's token order, each reported with its text alone.
enum class Fault : uint8_t { TooDeep, OperandBeforeBracket, TwoOperands, StrayClose, LeadingOperator, TwoOperators };
const char* faultText(Fault fault);

// The arithmetic below is the one place where numbers are combined: the
// machine and the prepared forms both call it, so they agree to the bit.

// True for & | and the comparisons, which count a number without value as 0
// and always give a value.
inline bool isLogicOperator(int op)
{
    return op == QFNC_AND || op == QFNC_OR || (op >= QFNC_LT && op <= QFNC_NE);
}

// a ^ b other than the square: 0 for a base within the tolerance of 0, and
// for a negative base with an exponent that is no integer. Apart from the
// loops that evaluate, whose registers it would otherwise tie up.
double powerOf(double a, double b);

// left OP right for two numbers (with value, or logic on numbers without
// value, which carry 0). False only for a divisor too small, which the caller
// reports. An operator code outside the language gives 0.
inline bool numberOperation(int op, double a, double b, double& out)
{
    const auto truth = [](double v) { return std::fabs(v) > kTolerance; };
    switch (op) {
    case QFNC_AND: out = truth(a) && truth(b); return true;
    case QFNC_OR: out = truth(a) || truth(b); return true;
    case QFNC_LT: out = a < b - kTolerance; return true;
    case QFNC_LE: out = a <= b + kTolerance; return true;
    case QFNC_GT: out = a > b + kTolerance; return true;
    case QFNC_GE: out = a >= b - kTolerance; return true;
    case QFNC_EQ: out = std::fabs(a - b) < kTolerance; return true;
    case QFNC_NE: out = std::fabs(a - b) > kTolerance; return true;
    case QFNC_ADD: out = a + b; return true;
    case QFNC_SUB: out = a - b; return true;
    case QFNC_MUL: out = a * b; return true;
    case QFNC_DIV:
    case QFNC_IDIV:
        if (std::fabs(b) < kZeroDivisor) return false;
        out = op == QFNC_DIV ? a / b : std::floor(a / b);
        return true;
    case QFNC_POW:
        // The square, the usual power, is the product the library's pow
        // gives for it, without pow's tests of the exponent.
        out = b == 2 ? (a >= kTolerance || a <= -kTolerance ? a * a : 0) : powerOf(a, b);
        return true;
    default:
        out = 0;
        return true;
    }
}

// left OP right for two symbols, each with or without value (its text is
// then not read). & and | look at the texts, comparisons ignore case and put
// a symbol without value below every symbol with one. False for an operator
// that does not compare, which the caller reports.
inline bool symbolOperation(int op, bool lhas, const char* ltext, bool rhas, const char* rtext, double& out)
{
    const bool lt = lhas && ltext[0], rt = rhas && rtext[0];
    switch (op) {
    case QFNC_AND: out = lt && rt; return true;
    case QFNC_OR: out = lt || rt; return true;
    case QFNC_LT: case QFNC_LE: case QFNC_GT: case QFNC_GE: case QFNC_EQ: case QFNC_NE: break;
    default: return false;
    }
    int c;   // sign of left against right
    if (lhas && rhas) c = compareNoCase(ltext, rtext);
    else c = lhas == rhas ? 0 : (lhas ? 1 : -1);
    switch (op) {
    case QFNC_LT: out = c < 0; break;
    case QFNC_LE: out = c <= 0; break;
    case QFNC_GT: out = c > 0; break;
    case QFNC_GE: out = c >= 0; break;
    case QFNC_EQ: out = c == 0; break;
    default: out = c != 0; break;
    }
    return true;
}

// FUNCTION(x) of a number, angles in degrees; any other opening code keeps x.
inline double functionOf(int function, double x)
{
    constexpr double kDegToRad = 0.017453292519943295;
    constexpr double kRadToDeg = 57.29577951308232;
    switch (function) {
    case QFNC_SIN: return std::sin(x * kDegToRad);
    case QFNC_COS: return std::cos(x * kDegToRad);
    case QFNC_TAN: return std::tan(x * kDegToRad);
    case QFNC_ASN: return x > 1 ? 90 : x < -1 ? 270 : std::asin(x) * kRadToDeg;
    case QFNC_ACS: return x > 1 ? 0 : x < -1 ? 180 : std::acos(x) * kRadToDeg;
    case QFNC_ATN: return std::atan(x) * kRadToDeg;
    case QFNC_SQR: return x <= 0.000000000001 ? 0 : std::sqrt(x);
    case QFNC_INT: return std::floor(x);
    default: return x;
    }
}

} // namespace qfnc
