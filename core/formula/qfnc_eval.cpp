// Binding formulas to parameter sets and evaluating them: the operator-
// precedence machine, the operators and the functions.
#include <cmath>
#include <limits>

#include "formula/qfnc_eval.h"
#include "formula/qfncparams.h"

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;

qfnc::Value numberValue(bool has, double v)
{
    qfnc::Value r{};
    r.kind = QFNC_KIND_NUMBER;
    r.has = has;
    r.num = has ? v : 0;
    return r;
}

bool isTrue(double v) { return std::fabs(v) > qfnc::kTolerance; }

int applyNumbers(HWND window, int op, const qfnc::Value& l, const qfnc::Value& r, qfnc::Value& out)
{
    // A number without value carries 0, so the logic and comparisons count it as 0.
    const double a = l.num, b = r.num;
    switch (op) {
    case QFNC_AND: out = numberValue(true, isTrue(a) && isTrue(b)); return 0;
    case QFNC_OR: out = numberValue(true, isTrue(a) || isTrue(b)); return 0;
    case QFNC_LT: out = numberValue(true, a < b - qfnc::kTolerance); return 0;
    case QFNC_LE: out = numberValue(true, a <= b + qfnc::kTolerance); return 0;
    case QFNC_GT: out = numberValue(true, a > b + qfnc::kTolerance); return 0;
    case QFNC_GE: out = numberValue(true, a >= b - qfnc::kTolerance); return 0;
    case QFNC_EQ: out = numberValue(true, std::fabs(a - b) < qfnc::kTolerance); return 0;
    case QFNC_NE: out = numberValue(true, std::fabs(a - b) > qfnc::kTolerance); return 0;
    default: break;
    }
    if (!l.has || !r.has) {
        out = numberValue(false, 0);
        return 0;
    }
    switch (op) {
    case QFNC_ADD: out = numberValue(true, a + b); return 0;
    case QFNC_SUB: out = numberValue(true, a - b); return 0;
    case QFNC_MUL: out = numberValue(true, a * b); return 0;
    case QFNC_DIV:
    case QFNC_IDIV:
        if (std::fabs(b) < qfnc::kZeroDivisor) {
            qfnc_msg(window, "Devide by zero", "");
            return -1;
        }
        out = numberValue(true, op == QFNC_DIV ? a / b : std::floor(a / b));
        return 0;
    case QFNC_POW:
        if (a >= qfnc::kTolerance) {
            out = numberValue(true, std::pow(a, b));
        } else if (a <= -qfnc::kTolerance && std::fabs(b - std::round(b)) < qfnc::kTolerance) {
            // A negative base has a real power only for an integer exponent.
            out = numberValue(true, std::pow(a, std::round(b)));
        } else {
            out = numberValue(true, 0);
        }
        return 0;
    default:
        out = numberValue(true, 0);
        return 0;
    }
}

// Symbol operators: & and | look at the texts, comparisons ignore case and
// put a symbol without value below every symbol with one.
int applySymbols(HWND window, int op, const qfnc::Value& l, const qfnc::Value& r, qfnc::Value& out)
{
    const bool lt = l.has && l.text[0], rt = r.has && r.text[0];
    switch (op) {
    case QFNC_AND: out = numberValue(true, lt && rt); return 0;
    case QFNC_OR: out = numberValue(true, lt || rt); return 0;
    case QFNC_LT: case QFNC_LE: case QFNC_GT: case QFNC_GE: case QFNC_EQ: case QFNC_NE: break;
    default:
        qfnc_msg(window, "Only comparing operators can", "be used with symbol variables");
        return -1;
    }
    int c;   // sign of left against right
    if (l.has && r.has) c = qfnc::compareNoCase(l.text, r.text);
    else c = l.has == r.has ? 0 : (l.has ? 1 : -1);
    bool result = false;
    switch (op) {
    case QFNC_LT: result = c < 0; break;
    case QFNC_LE: result = c <= 0; break;
    case QFNC_GT: result = c > 0; break;
    case QFNC_GE: result = c >= 0; break;
    case QFNC_EQ: result = c == 0; break;
    default: result = c != 0; break;
    }
    out = numberValue(true, result);
    return 0;
}

} // namespace

int qfnc::applyOperator(HWND window, int op, const Value& l, const Value& r, Value& out)
{
    if (l.kind != r.kind) {
        qfnc_msg(window, "Numbers and symbols cannot be mixed", "");
        return -1;
    }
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
    const double x = v.num;   // read whether or not it has a value
    double y = 0;
    switch (function) {
    case QFNC_SIN: y = std::sin(x * kDegToRad); break;
    case QFNC_COS: y = std::cos(x * kDegToRad); break;
    case QFNC_TAN: y = std::tan(x * kDegToRad); break;
    case QFNC_ASN: y = x > 1 ? 90 : x < -1 ? 270 : std::asin(x) * kRadToDeg; break;
    case QFNC_ACS: y = x > 1 ? 0 : x < -1 ? 180 : std::acos(x) * kRadToDeg; break;
    case QFNC_ATN: y = std::atan(x) * kRadToDeg; break;
    case QFNC_SQR: y = x <= 0.000000000001 ? 0 : std::sqrt(x); break;
    case QFNC_INT: y = std::floor(x); break;
    default: y = x; break;   // a plain bracket
    }
    v = numberValue(true, y);
    return 0;
}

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
    bool pending = false;
    auto fail = [&]() {
        if (result) *result = 0;
        return -1;
    };

    for (int i = 0; i < f.count; ++i) {
        const qfnc_token& t = f.tokens[i];
        if (depth >= kStackSize) {
            qfnc_msg(window, "Calculation fnc - too many (..) level", "");
            return fail();
        }
        if (isOpening(t.code)) {
            if (pending) {
                qfnc_msg(window, "Calculation fnc - error before (", "");
                return fail();
            }
            stack[depth++] = Entry{t.code, -1, Value{}};
        } else if (isOperand(t.code)) {
            if (pending) {
                qfnc_msg(window, "Calculation fnc - syntax error 1", "");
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
            if (!pending || depth == 0) {
                qfnc_msg(window, "Calculation fnc - erroneous )", "");
                return fail();
            }
            while (depth > 0 && stack[depth - 1].priority >= 0) {
                const Entry& e = stack[--depth];
                if (applyOperator(window, e.code, e.left, current, current) != 0) return fail();
            }
            if (depth == 0) {
                qfnc_msg(window, "Calculation fnc - erroneous )", "");
                return fail();
            }
            const Entry& bracket = stack[--depth];
            if (bracket.code != QFNC_OPEN && applyFunction(window, bracket.code, current) != 0) return fail();
        } else {
            const int16_t p = priorityOf(t);
            if (depth == 0 || stack[depth - 1].priority < 0) {
                if (pending) {
                    stack[depth++] = Entry{t.code, p, current};
                } else if (t.code == QFNC_ADD || t.code == QFNC_SUB) {
                    stack[depth++] = Entry{t.code, p, numberValue(true, 0)};   // a leading sign
                } else {
                    qfnc_msg(window, "Calculation fnc - syntax error 2", "");
                    return fail();
                }
            } else {
                if (!pending) {
                    qfnc_msg(window, "Calculation fnc - syntax error 3", "");
                    return fail();
                }
                Entry& top = stack[depth - 1];
                if (top.priority < p) {
                    stack[depth++] = Entry{t.code, p, current};
                } else {
                    if (applyOperator(window, top.code, top.left, current, top.left) != 0) return fail();
                    top.code = t.code;
                    if (top.priority > p) {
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

    if (depth == 0) {
        if (result) *result = 0;
        if (!pending || !current.has) return 1;
        if (current.kind != QFNC_KIND_NUMBER) return -1;
        if (result) *result = current.num;
        return 0;
    }
    for (int e = 0; e < depth; ++e) {
        // Unbalanced brackets come only from a token list whose parse failed.
        if (stack[e].priority < 0) {
            qfnc_msg(window, "Calculation fnc - erroneous )", "");
            return fail();
        }
    }
    // A formula that ends with an operator keeps its last left operand: "2+" is 2.
    Entry& top = stack[depth - 1];
    if (pending && applyOperator(window, top.code, top.left, current, top.left) != 0) return fail();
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
    for (int i = 0; i < f->count; ++i) {
        qfnc_token& t = f->tokens[i];
        if (!qfnc::isVariable(t.code)) continue;
        const int position = qfnc::paramIndex(set, qfnc::textOf(t));
        if (position < 0 || position > std::numeric_limits<int16_t>::max() - QFNC_VARIABLE) {
            qfnc_msg(window, "Unknown parameter", qfnc::textOf(t));
            return -1;
        }
        t.code = int16_t(QFNC_VARIABLE + position);
    }
    return 0;
}

KESTRUM_CAPI int KESTRUM_STDCALL qfnc_calc(HWND window, const qfnc_type* f, const qfnc_paramstype* set, double* result)
{
    if (!f) return -1;
    const int nParams = set ? set->count : 0;
    for (int i = 0; i < f->count; ++i) {
        // A binding that does not fit this set is treated as no binding. The
        // code of "not bound" is also the binding to position 999: it counts
        // as bound when that is where the name is first found.
        const qfnc_token& t = f->tokens[i];
        const int code = t.code;
        const bool bound = code != QFNC_UNBOUND
                               ? code - QFNC_VARIABLE < nParams
                               : qfnc::paramIndex(set, qfnc::textOf(t)) == QFNC_UNBOUND - QFNC_VARIABLE;
        if (qfnc::isVariable(code) && !bound) {
            qfnc_msg(window, "Calculation function is not precompiled", "");
            return -2;
        }
    }
    if (result) *result = 0;
    if (f->count < 1) return 1;
    const auto load = [](const qfnc_token& t, qfnc::Value& v, const void* context) {
        const auto* params = static_cast<const qfnc_paramstype*>(context);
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
    return qfnc::evaluate(window, *f, load, set, result);
}

KESTRUM_CAPI int KESTRUM_STDCALL qfnc_calcf(HWND window, const qfnc_type* f, const qfnc_paramstype* set, float* result)
{
    double v = 0;
    const int rc = qfnc_calc(window, f, set, &v);
    if (result && rc != -2) *result = float(v);
    return rc;
}

KESTRUM_CAPI int KESTRUM_STDCALL qfnc_calc_sz(HWND window, const char* text, const qfnc_paramstype* set, double* result)
{
    if (result) *result = 0;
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
    if (window && rc < 0) qfnc_msg(window, text, "");
    return rc;
}

KESTRUM_CAPI int KESTRUM_STDCALL qfnc_calcf_sz(HWND window, const char* text, const qfnc_paramstype* set, float* result)
{
    double v = 0;
    const int rc = qfnc_calc_sz(window, text, set, &v);
    if (result) *result = float(v);
    return rc;
}
