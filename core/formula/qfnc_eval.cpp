// Binding formulas to parameter sets and evaluating them: the operator-
// precedence machine, the operators and the functions.
#include <cmath>
#include <limits>

#include "formula/qfnc_eval.h"
#include "formula/qfnc_program.h"
#include "formula/qfncparams.h"

namespace {

// Forcing num to 0 when there is no value keeps the rule that logic, comparisons and functions
// rely on when they read num without looking at has.
qfnc::Value numberValue(bool has, double v)
{
    qfnc::Value r{};
    r.kind = QFNC_KIND_NUMBER;
    r.has = has;
    r.num = has ? v : 0;
    return r;
}

// The test for missing values comes before the operation, so 5 / (no value) gives no value and is
// not reported as a division by zero, while 5 > (no value) compares with 0 and gives 1.
int applyNumbers(HWND window, int op, const qfnc::Value& l, const qfnc::Value& r, qfnc::Value& out)
{
    // A number without value carries 0, so the logic and comparisons count it as 0.
    if (!qfnc::isLogicOperator(op) && (!l.has || !r.has)) {
        out = numberValue(false, 0);
        return 0;
    }
    double v = 0;
    if (!qfnc::numberOperation(op, l.num, r.num, v)) {
        qfnc_msg(window, "Devide by zero", "");
        return -1;
    }
    out = numberValue(true, v);
    return 0;
}

// The outcome of a symbol comparison is a number, so it can be joined with other numbers by & and
// | or used in arithmetic.
int applySymbols(HWND window, int op, const qfnc::Value& l, const qfnc::Value& r, qfnc::Value& out)
{
    double v = 0;
    if (!qfnc::symbolOperation(op, l.has, l.text, r.has, r.text, v)) {
        qfnc_msg(window, "Only comparing operators can", "be used with symbol variables");
        return -1;
    }
    out = numberValue(true, v);
    return 0;
}

} // namespace

int qfnc::applyOperator(HWND window, int op, const Value& l, const Value& r, Value& out)
{
    if (l.kind != r.kind) {
        qfnc_msg(window, "Numbers and symbols cannot be mixed", "");
        return -1;
    }
    // The result is built in a local because out may be the same object as l or r; after an error
    // out keeps its old content.
    Value v{};
    const int rc = l.kind == QFNC_KIND_NUMBER ? applyNumbers(window, op, l, r, v) : applySymbols(window, op, l, r, v);
    if (rc == 0) out = v;
    return rc;
}

int qfnc::applyFunction(HWND window, int function, Value& v)
{
    if (v.kind != QFNC_KIND_NUMBER) {
        qfnc_msg(window, "Argument of trigonometric function", "must be a number");
        return -1;
    }
    // The result has a value in any case: the cosine of a number without value is 1, taken from
    // the 0 it carries.
    v = numberValue(true, functionOf(function, v.num));   // read whether or not it has a value
    return 0;
}

double qfnc::powerOf(double a, double b)
{
    // A base within the tolerance of 0 fails both tests, so even 0 ^ 0 gives 0. For negative bases
    // (-2) ^ 3 is -8 and (-8) ^ 0.5 is 0.
    if (a >= kTolerance) return std::pow(a, b);
    // A negative base has a real power only for an integer exponent.
    if (a <= -kTolerance && std::fabs(b - std::round(b)) < kTolerance) return std::pow(a, std::round(b));
    return 0;
}

const char* qfnc::faultText(Fault fault)
{
    switch (fault) {
    case Fault::TooDeep: return "Calculation fnc - too many (..) level";
    case Fault::OperandBeforeBracket: return "Calculation fnc - error before (";
    case Fault::TwoOperands: return "Calculation fnc - syntax error 1";
    case Fault::StrayClose: return "Calculation fnc - erroneous )";
    case Fault::LeadingOperator: return "Calculation fnc - syntax error 2";
    default: return "Calculation fnc - syntax error 3";
    }
}

// Each stack entry holds a left operand and the operator waiting for its right one. Between two
// brackets the priorities rise strictly towards the top, because an operator of equal or lower
// priority folds what is there before it takes its place. The final folding from the top down
// depends on this.
int qfnc::evaluate(HWND window, const qfnc_type& f, OperandLoader load, const void* context, double* result)
{
    struct Entry {
        int16_t code;
        int16_t priority;   // -1 for a bracket or function entry
        Value left;
    };
    Entry stack[kStackSize];
    int depth = 0;
    Value current{};
    // True while current holds an operand that no operator has taken yet. It tells a leading sign
    // from a binary operator and exposes two operands or two operators in a row.
    bool pending = false;
    auto fail = [&]() {
        if (result) *result = 0;
        return -1;
    };

    for (int i = 0; i < f.count; ++i) {
        const qfnc_token& t = f.tokens[i];
        // Tested before each token, whatever its code. A token pushes at most one entry, so the
        // pushes below need no check of their own.
        if (depth >= kStackSize) {
            qfnc_msg(window, faultText(Fault::TooDeep), "");
            return fail();
        }
        if (isOpening(t.code)) {
            if (pending) {
                qfnc_msg(window, faultText(Fault::OperandBeforeBracket), "");
                return fail();
            }
            // The priority -1 makes the entry a barrier: operators inside the bracket never fold
            // with those outside it.
            stack[depth++] = Entry{t.code, -1, Value{}};
        } else if (isOperand(t.code)) {
            if (pending) {
                qfnc_msg(window, faultText(Fault::TwoOperands), "");
                return fail();
            }
            if (t.code == QFNC_NUMBER) {
                current = numberValue(true, numberOf(t));
            } else if (t.code == QFNC_SYMBOL) {
                current = Value{};
                current.kind = QFNC_KIND_SYMBOL;
                current.has = true;
                copyName(current.text, textOf(t));
            } else {
                load(t, current, context);
            }
            pending = true;
        } else if (t.code == QFNC_CLOSE) {
            // An operand must stand before the bracket, so "()" and "(2+)" are errors, although
            // "2+" at the end of a formula is accepted.
            if (!pending || depth == 0) {
                qfnc_msg(window, faultText(Fault::StrayClose), "");
                return fail();
            }
            // Folds back to the barrier: in (2+3*4) first 3*4, then 2+12. For "2+3)" no barrier
            // turns up and depth reaches 0.
            while (depth > 0 && stack[depth - 1].priority >= 0) {
                const Entry& e = stack[--depth];
                if (applyOperator(window, e.code, e.left, current, current) != 0) return fail();
            }
            if (depth == 0) {
                qfnc_msg(window, faultText(Fault::StrayClose), "");
                return fail();
            }
            const Entry& bracket = stack[--depth];
            // A plain bracket must skip applyFunction, which would refuse a symbol and turn a
            // number without value into 0. Pending stays true, as the bracket's result is now the
            // operand.
            if (bracket.code != QFNC_OPEN && applyFunction(window, bracket.code, current) != 0) return fail();
        } else {
            const int16_t p = priorityOf(t);
            if (depth == 0 || stack[depth - 1].priority < 0) {
                if (pending) {
                    stack[depth++] = Entry{t.code, p, current};
                } else if (t.code == QFNC_ADD || t.code == QFNC_SUB) {
                    // The sign becomes a subtraction from 0 or an addition to it, so -5+3 runs as
                    // 0-5+3 and gives -2. It is accepted only at the start or after an opening
                    // bracket; "2*-3" is an error.
                    stack[depth++] = Entry{t.code, p, numberValue(true, 0)};   // a leading sign
                } else {
                    qfnc_msg(window, faultText(Fault::LeadingOperator), "");
                    return fail();
                }
            } else {
                if (!pending) {
                    qfnc_msg(window, faultText(Fault::TwoOperators), "");
                    return fail();
                }
                Entry& top = stack[depth - 1];
                // A higher priority waits on the stack for its right operand; otherwise the top is
                // computed now and its entry reused. In 8-3-2 the second minus turns the entry
                // into 5 with a minus, and the result is 3.
                if (top.priority < p) {
                    stack[depth++] = Entry{t.code, p, current};
                } else {
                    if (applyOperator(window, top.code, top.left, current, top.left) != 0) return fail();
                    top.code = t.code;
                    if (top.priority > p) {
                        // With a lower priority in the top entry, those below may be due as well.
                        // In 2+3*4-5 the minus first makes 12 of 3*4, then the loop joins it with
                        // the waiting 2+ to 14, and the end gives 9.
                        top.priority = p;
                        // Fold the entries of equal or higher priority below: left association.
                        while (depth > 1 && stack[depth - 2].priority >= p) {
                            Entry& below = stack[depth - 2];
                            const Entry& above = stack[depth - 1];
                            if (applyOperator(window, below.code, below.left, above.left, below.left) != 0)
                                return fail();
                            below.code = above.code;
                            below.priority = above.priority;
                            --depth;
                        }
                    }
                }
            }
            pending = false;
        }
    }

    // No operator is waiting: the formula is empty, a single operand or one bracketed result. A
    // missing value is tested before the kind, so a symbol without value gives 1 and one with
    // value -1.
    if (depth == 0) {
        if (result) *result = 0;
        if (!pending || !current.has) return 1;
        if (current.kind != QFNC_KIND_NUMBER) return -1;
        if (result) *result = current.num;
        return 0;
    }
    // This runs before the last folding, so that a bracket entry never reaches applyOperator as an
    // operator.
    for (int e = 0; e < depth; ++e) {
        // Unbalanced brackets come only from a token list whose parse failed.
        if (stack[e].priority < 0) {
            qfnc_msg(window, faultText(Fault::StrayClose), "");
            return fail();
        }
    }
    // A formula that ends with an operator keeps its last left operand: "2+" is 2.
    Entry& top = stack[depth - 1];
    if (pending && applyOperator(window, top.code, top.left, current, top.left) != 0) return fail();
    // Each result becomes the right operand of the entry below. For 2+3*4 the line above made 12,
    // and this loop adds it to the 2, leaving 14 in stack[0].
    for (int e = depth - 2; e >= 0; --e)
        if (applyOperator(window, stack[e].code, stack[e].left, stack[e + 1].left, stack[e].left) != 0)
            return fail();
    const Value& final = stack[0].left;
    if (result) *result = 0;
    if (final.kind != QFNC_KIND_NUMBER) return -1;
    if (!final.has) return 1;
    if (result) *result = final.num;
    return 0;
}

KESTRUM_CAPI int KESTRUM_STDCALL qfnc_precompile(HWND window, qfnc_type* f, const qfnc_paramstype* set)
{
    if (!f) return -1;
    // The prepared form follows the codes, also those bound before a failure.
    bool changed = false;
    int rc = 0;
    for (int i = 0; i < f->count; ++i) {
        qfnc_token& t = f->tokens[i];
        if (!qfnc::isVariable(t.code)) continue;
        const int position = qfnc::paramIndex(set, qfnc::textOf(t));
        // The code must fit an int16, so the highest position that can be bound is 32767 - 1000 =
        // 31767. After a failure the tokens before this one keep their new codes and the later
        // ones their old codes.
        if (position < 0 || position > std::numeric_limits<int16_t>::max() - QFNC_VARIABLE) {
            qfnc_msg(window, "Unknown parameter", qfnc::textOf(t));
            rc = -1;
            break;
        }
        changed |= t.code != QFNC_VARIABLE + position;
        // Position 4 becomes code 1004. The code holds a position and not a name, so the formula
        // must be bound again when variables change places in the set.
        t.code = int16_t(QFNC_VARIABLE + position);
    }
    // Binding again to the same positions keeps the existing prepared form and saves building it
    // anew.
    if (changed || !qfnc::programOf(*f)) qfnc::prepareProgram(*f);
    return rc;
}

int qfnc::calcByTokens(HWND window, const qfnc_type& f, const qfnc_paramstype* set, double* result)
{
    const int nParams = set ? set->count : 0;
    for (int i = 0; i < f.count; ++i) {
        // A binding that does not fit this set is treated as no binding. The
        // code of "not bound" is also the binding to position 999: it counts
        // as bound when that is where the name is first found.
        const qfnc_token& t = f.tokens[i];
        // Apart from the code 1999, only the range is tested: code 1003 needs a set of at least 4
        // variables, and the name at that position is not compared.
        const int code = t.code;
        const bool bound = code != QFNC_UNBOUND
                               ? code - QFNC_VARIABLE < nParams
                               : qfnc::paramIndex(set, qfnc::textOf(t)) == QFNC_UNBOUND - QFNC_VARIABLE;
        if (qfnc::isVariable(code) && !bound) {
            qfnc_msg(window, "Calculation function is not precompiled", "");
            return -2;
        }
    }
    // Comes after the binding check, so a return of -2 leaves the caller's result untouched.
    if (result) *result = 0;
    if (f.count < 1) return 1;
    const auto load = [](const qfnc_token& t, qfnc::Value& v, const void* context) {
        const auto* params = static_cast<const qfnc_paramstype*>(context);
        // The index needs no check here, because the loop above has already tested the codes
        // against this set.
        const qfncparam_type& p = params->entries[t.code - QFNC_VARIABLE];
        v = qfnc::Value{};
        v.kind = p.kind == QFNC_KIND_SYMBOL ? QFNC_KIND_SYMBOL : QFNC_KIND_NUMBER;
        v.has = p.hasValue != 0;
        if (v.kind == QFNC_KIND_NUMBER) {
            if (v.has) v.num = qfnc::paramNumber(p);
        } else {
            qfnc::copyName(v.text, qfnc::paramText(p));
        }
    };
    return qfnc::evaluate(window, f, load, set, result);
}

KESTRUM_CAPI int KESTRUM_STDCALL qfnc_calc(HWND window, const qfnc_type* f, const qfnc_paramstype* set, double* result)
{
    return f ? qfnc::calcBound(window, *f, set, result) : -1;
}

KESTRUM_CAPI int KESTRUM_STDCALL qfnc_calcf(HWND window, const qfnc_type* f, const qfnc_paramstype* set, float* result)
{
    double v = 0;
    const int rc = qfnc_calc(window, f, set, &v);
    // For -2 the caller's float is left as it was, in line with calcByTokens.
    if (result && rc != -2) *result = float(v);
    return rc;
}

KESTRUM_CAPI int KESTRUM_STDCALL qfnc_calc_sz(HWND window, const char* text, const qfnc_paramstype* set, double* result)
{
    if (result) *result = 0;
    // A lone "_" counts as an empty formula, like a null or empty text: no value, and nothing is
    // reported.
    if (!text || !*text || std::strcmp(text, "_") == 0) return 1;
    qfnc_type f;
    qfnc_init(&f);
    if (qfnc_fromsz(window, &f, text) != 0) {
        qfnc_release(&f);
        return -1;
    }
    if (f.count < 1) return 1;
    if (qfnc_precompile(window, &f, set) != 0) {
        qfnc_release(&f);
        return -1;
    }
    const int rc = qfnc_calc(window, &f, set, result);
    qfnc_release(&f);
    // Adds the formula's text to the report of an evaluation error, and only when there is a
    // window. Errors in parsing or binding have returned before this.
    if (window && rc < 0) qfnc_msg(window, text, "");
    return rc;
}

KESTRUM_CAPI int KESTRUM_STDCALL qfnc_calcf_sz(HWND window, const char* text, const qfnc_paramstype* set, float* result)
{
    double v = 0;
    const int rc = qfnc_calc_sz(window, text, set, &v);
    // Can be written for every return code, since v starts at 0 and qfnc_calc_sz clears it again.
    if (result) *result = float(v);
    return rc;
}
