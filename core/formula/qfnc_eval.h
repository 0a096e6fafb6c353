// The evaluator of the formula language, shared by the flat functions and the
// formula class: evaluation values, operators, functions and the machine.
#pragma once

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

} // namespace qfnc
