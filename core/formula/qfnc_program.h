// Prepared forms of formulas: a token list turned once into a compact array
// of instructions that evaluates in one tight loop, kept with the tokens.
#pragma once

#include "formula/qfnc_eval.h"

namespace qfnc {

// One instruction: the operand, operator or function it stands for.
struct Instr {
    uint8_t op;       // Op (qfnc_program.cpp): a kind of operand or the code of an operator or function
    int16_t code;     // operator or function: its code; symbol or variable: the index of its token
    int32_t arg;      // variable: its parameter position; fault: the Fault
    double number;    // number: its value
};

// The prepared form of one token list: this head and its instructions, the
// general ones and, for a list without symbols, the numeric ones after them.
struct alignas(8) Program {
    int32_t size;             // instructions after the head
    int32_t numeric;          // index of the first numeric instruction, -1 for none
    int16_t highestPosition;  // highest parameter position a variable is bound to, -1 for none
    bool unboundCode;         // a variable holds 1999, "not bound" or bound to position 999
    bool machine;             // the list is left to the token machine (a priority it cannot prepare)

    const Instr* code() const { return reinterpret_cast<const Instr*>(this + 1); }
    Instr* code() { return reinterpret_cast<Instr*>(this + 1); }
};

// Bytes of a token array of n tokens: every array holds one record more,
// after the last token, which keeps the prepared form.
std::size_t tokenArrayBytes(int n);
// Writes that record after the last token: no prepared form yet.
void clearProgram(qfnc_type& f);
// Frees the prepared form; the record after the last token says none.
void dropProgram(qfnc_type& f);
// Prepares the form of the tokens as they stand and keeps it, replacing an
// older one. Reports nothing; when memory runs out there is none and the
// token machine evaluates the formula.
void prepareProgram(qfnc_type& f);
// Gives target (whose tokens are a copy of the source's) a copy of the
// source's prepared form, if it has one.
void copyProgram(qfnc_type& target, const qfnc_type& source);

// The prepared form kept with f, or null.
const Program* programOf(const qfnc_type& f);
// The prepared form to evaluate f with, or null when the token machine
// evaluates it. Valid until the tokens change.
const Program* programFor(const qfnc_type& f);

// qfnc_calc of a formula: by its prepared form when it has one, else by the
// token machine (same results, reports and codes).
int calcBound(HWND window, const qfnc_type& f, const qfnc_paramstype* set, double* result);

// Evaluate as the token machine does (same results, reports and codes),
// variables loaded through load.
int runWithLoader(HWND window, const Program& p, const qfnc_type& f, OperandLoader load, const void* context,
                  double* result);

} // namespace qfnc
