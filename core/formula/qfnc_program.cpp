// Prepared forms of formulas. Preparing walks the tokens as the operator-
// precedence machine does, but instead of applying each operator it writes an
// instruction, so the form applies the same operators to the same operands in
// the same order and meets each fault of the token order where the machine
// does. Operands are pushed on a stack of values: an operator takes the two
// on top, a function the one on top. Operators on two number constants are
// applied while preparing. Evaluating then needs no allocation, no name and
// no priority.
//
// A list whose symbols are only constants compared with a parameter also
// gets a numeric form: the same instructions over plain doubles, with the
// operands that an operator takes at once (a constant, or a parameter, or a
// parameter and then a constant or a parameter) fused into it, and each such
// comparison one instruction. It runs while every variable it loads is of the
// kind it expects (a number with value, or a symbol for a comparison);
// otherwise the general form runs (nothing has happened before that point).
#include "formula/qfnc_program.h"

#include <cfloat>
#include <cstdlib>

namespace qfnc {
namespace {

// Kinds of instructions. Operators and functions of the language are their
// own token codes; other codes go through the general ones.
enum Op : uint8_t {
    kNumber = 1,     // push the number
    kSymbol,         // push the symbol constant of token `code`
    kLoad,           // push the variable of token `code`, bound to position `arg`
    kOperator,       // any other binary operator `code`
    kFunction,       // any other function `code`
    kFault,          // report the fault `arg` and fail
    kResult,         // the single operand is the result
    kFoldedResult,   // the value folded from the stack is the result
    kNoValue,        // the formula has no value
};
static_assert(int(kNoValue) < int(QFNC_AND), "instruction kinds stay below the operator codes");

// Values on the stack: the machine's stack entries and one operand.
constexpr int kCells = kStackSize + 2;

// In the numeric form an operator is one of these blocks plus its index
// (operatorIndex), after where its operands come from. The left operand is
// the top of the stack, or the parameter at the instruction's position (or
// at `code` when the right one is a parameter too) pushed first; the right
// operand is the stack's next value, the instruction's number, or the
// parameter at the instruction's position. kSymbolTest plus a comparison's or
// logic operator's index compares the symbol parameter at the position with
// the symbol constant of token `code`. Functions keep their codes.
enum NumericBlock : uint8_t {
    kStackRight = 16,   // top OP next value
    kConstRight = 32,   // top OP number
    kParamRight = 48,   // top OP parameter
    kParamConst = 64,   // parameter OP number
    kParamParam = 80,   // parameter at `code` OP parameter
    kSymbolTest = 112,
};

constexpr int operatorIndex(int code)
{
    switch (code) {
    case QFNC_AND: return 0;
    case QFNC_OR: return 1;
    case QFNC_LT: return 2;
    case QFNC_LE: return 3;
    case QFNC_GT: return 4;
    case QFNC_GE: return 5;
    case QFNC_EQ: return 6;
    case QFNC_NE: return 7;
    case QFNC_ADD: return 8;
    case QFNC_SUB: return 9;
    case QFNC_MUL: return 10;
    case QFNC_DIV: return 11;
    case QFNC_IDIV: return 12;
    default: return 13;   // QFNC_POW
    }
}
static_assert(int(kNoValue) < int(kStackRight) && operatorIndex(QFNC_POW) < 16 && kParamParam + 16 <= QFNC_SIN &&
                  int(QFNC_INT) < int(kSymbolTest) && kSymbolTest + operatorIndex(QFNC_NE) < 256,
              "numeric instruction codes");

// The numeric form met a variable not of the kind it expects.
constexpr int kNotPlain = 2;

// The token machine keeps every value in memory, as a double. Where doubles
// are computed in wider registers (the x87 unit of 32-bit builds), each value
// the prepared forms compute is rounded the same way before it is used again.
inline double asStored(double v)
{
#if FLT_EVAL_METHOD != 0
    volatile double stored = v;
    return stored;
#else
    return v;
#endif
}

bool g_tokenMachineOnly = false;

// The operators and functions of the language, one case each in the loops
// that evaluate.
#define QFNC_EACH_LOGIC_OPERATOR(X) \
    X(QFNC_AND) X(QFNC_OR) X(QFNC_LT) X(QFNC_LE) X(QFNC_GT) X(QFNC_GE) X(QFNC_EQ) X(QFNC_NE)
#define QFNC_EACH_OPERATOR(X) \
    QFNC_EACH_LOGIC_OPERATOR(X) X(QFNC_ADD) X(QFNC_SUB) X(QFNC_MUL) X(QFNC_DIV) X(QFNC_IDIV) X(QFNC_POW)
#define QFNC_EACH_FUNCTION(X) \
    X(QFNC_SIN) X(QFNC_COS) X(QFNC_TAN) X(QFNC_ASN) X(QFNC_ACS) X(QFNC_ATN) X(QFNC_SQR) X(QFNC_INT)

bool isKnownOperator(int code)
{
#define QFNC_CASE(op) case op:
    switch (code) {
    QFNC_EACH_OPERATOR(QFNC_CASE)
        return true;
    default:
        return false;
    }
#undef QFNC_CASE
}

bool isKnownFunction(int code) { return code >= QFNC_SIN && code <= QFNC_INT; }

// Writes the instructions of a token list. The token walk is the machine's
// (qfnc::evaluate); only what happens at each step differs.
class Preparer {
public:
    Preparer(const qfnc_type& f, Instr* out) : f_(f), out_(out) {}

    // False when the list has an operator of negative priority, which the
    // machine would take for a bracket: such lists stay with the machine.
    bool prepare();
    int size() const { return n_; }
    // Most values on the stack at once.
    int deepest() const { return maxCells_; }

private:
    struct Entry {
        int16_t code;
        int16_t priority;   // -1 for a bracket or function entry
    };

    void emit(uint8_t op, int16_t code, int32_t arg, double number)
    {
        out_[n_++] = Instr{op, code, arg, number};
    }
    void push(uint8_t op, int16_t code, int32_t arg, double number)
    {
        emit(op, code, arg, number);
        if (++cells_ > maxCells_) maxCells_ = cells_;
    }
    void operand(int index);
    void binary(int code);
    void function(int code);
    void fault(Fault fault) { emit(kFault, 0, int32_t(fault), 0); }
    bool finish();

    const qfnc_type& f_;
    Instr* out_;
    int n_ = 0;
    int cells_ = 0;
    int maxCells_ = 0;
    Entry stack_[kStackSize];
    int depth_ = 0;
    bool pending_ = false;
};

void Preparer::operand(int index)
{
    const qfnc_token& t = f_.tokens[index];
    if (t.code == QFNC_NUMBER) push(kNumber, 0, 0, numberOf(t));
    else if (t.code == QFNC_SYMBOL) push(kSymbol, int16_t(index), 0, 0);
    else push(kLoad, int16_t(index), t.code - QFNC_VARIABLE, 0);
}

// Two number constants on top are combined now, unless the divisor is too
// small: that fault is left to the evaluation, which reports it.
void Preparer::binary(int code)
{
    --cells_;
    double v = 0;
    if (n_ >= 2 && out_[n_ - 1].op == kNumber && out_[n_ - 2].op == kNumber &&
        numberOperation(code, out_[n_ - 2].number, out_[n_ - 1].number, v)) {
        out_[n_ - 2].number = v;
        --n_;
        return;
    }
    emit(isKnownOperator(code) ? uint8_t(code) : uint8_t(kOperator), int16_t(code), 0, 0);
}

void Preparer::function(int code)
{
    if (n_ >= 1 && out_[n_ - 1].op == kNumber) {
        out_[n_ - 1].number = functionOf(code, out_[n_ - 1].number);
        return;
    }
    emit(isKnownFunction(code) ? uint8_t(code) : uint8_t(kFunction), int16_t(code), 0, 0);
}

bool Preparer::prepare()
{
    for (int i = 0; i < f_.count; ++i) {
        const qfnc_token& t = f_.tokens[i];
        if (depth_ >= kStackSize) {
            fault(Fault::TooDeep);
            return true;
        }
        if (isOpening(t.code)) {
            if (pending_) {
                fault(Fault::OperandBeforeBracket);
                return true;
            }
            stack_[depth_++] = Entry{t.code, -1};
        } else if (isOperand(t.code)) {
            if (pending_) {
                fault(Fault::TwoOperands);
                return true;
            }
            operand(i);
            pending_ = true;
        } else if (t.code == QFNC_CLOSE) {
            if (!pending_ || depth_ == 0) {
                fault(Fault::StrayClose);
                return true;
            }
            while (depth_ > 0 && stack_[depth_ - 1].priority >= 0) binary(stack_[--depth_].code);
            if (depth_ == 0) {
                fault(Fault::StrayClose);
                return true;
            }
            const Entry& bracket = stack_[--depth_];
            if (bracket.code != QFNC_OPEN) function(bracket.code);
        } else {
            const int16_t p = priorityOf(t);
            if (p < 0) return false;
            if (depth_ == 0 || stack_[depth_ - 1].priority < 0) {
                if (pending_) {
                    stack_[depth_++] = Entry{t.code, p};
                } else if (t.code == QFNC_ADD || t.code == QFNC_SUB) {
                    push(kNumber, 0, 0, 0);   // a leading sign: 0 is the left operand
                    stack_[depth_++] = Entry{t.code, p};
                } else {
                    fault(Fault::LeadingOperator);
                    return true;
                }
            } else {
                if (!pending_) {
                    fault(Fault::TwoOperators);
                    return true;
                }
                Entry& top = stack_[depth_ - 1];
                if (top.priority < p) {
                    stack_[depth_++] = Entry{t.code, p};
                } else {
                    binary(top.code);
                    top.code = t.code;
                    if (top.priority > p) {
                        top.priority = p;
                        while (depth_ > 1 && stack_[depth_ - 2].priority >= p) {
                            Entry& below = stack_[depth_ - 2];
                            binary(below.code);
                            below = stack_[depth_ - 1];
                            --depth_;
                        }
                    }
                }
            }
            pending_ = false;
        }
    }
    return finish();
}

bool Preparer::finish()
{
    if (depth_ == 0) {
        emit(pending_ ? kResult : kNoValue, 0, 0, 0);
        return true;
    }
    for (int e = 0; e < depth_; ++e) {
        if (stack_[e].priority < 0) {
            fault(Fault::StrayClose);
            return true;
        }
    }
    if (pending_) binary(stack_[depth_ - 1].code);
    for (int e = depth_ - 2; e >= 0; --e) binary(stack_[e].code);
    emit(kFoldedResult, 0, 0, 0);
    return true;
}

// The record after the last token holds the address of the prepared form.
constexpr int16_t kProgramRecord = QFNC_END;   // never the code of a token in a list
static_assert(sizeof(Program*) <= sizeof(qfnc_token::payload), "the address fits the record");

Program* storedProgram(const qfnc_type& f)
{
    if (!f.tokens || f.count < 0) return nullptr;
    const qfnc_token& record = f.tokens[f.count];
    if (record.code != kProgramRecord) return nullptr;
    Program* p = nullptr;
    std::memcpy(&p, record.payload, sizeof p);
    return p;
}

// The prepared form to evaluate f with, or null for the token machine.
inline const Program* formToRun(const qfnc_type& f)
{
    const Program* p = storedProgram(f);
    return p && !p->machine && !g_tokenMachineOnly ? p : nullptr;
}

void storeProgram(qfnc_type& f, Program* p)
{
    qfnc_token& record = f.tokens[f.count];
    std::memset(&record, 0, sizeof record);
    record.code = kProgramRecord;
    std::memcpy(record.payload, &p, sizeof p);
}

std::size_t programBytes(int instructions) { return sizeof(Program) + sizeof(Instr) * std::size_t(instructions); }

// The machine's binding facts about the variables of the list.
void noteBindings(const qfnc_type& f, Program& p)
{
    p.highestPosition = -1;
    p.unboundCode = false;
    for (int i = 0; i < f.count; ++i) {
        const int code = f.tokens[i].code;
        if (code == QFNC_UNBOUND) p.unboundCode = true;
        else if (isVariable(code) && code - QFNC_VARIABLE > p.highestPosition)
            p.highestPosition = int16_t(code - QFNC_VARIABLE);
    }
}

// Operands of the instructions: constants in place, variables through a loader.
struct ParamsLoad {
    const qfncparam_type* entries;
    void operator()(const Instr& in, const qfnc_token*, Value& v) const
    {
        const qfncparam_type& p = entries[in.arg];
        v.has = p.hasValue != 0;
        if (p.kind == QFNC_KIND_SYMBOL) {
            v.kind = QFNC_KIND_SYMBOL;
            copyName(v.text, paramText(p));
        } else {
            v.kind = QFNC_KIND_NUMBER;
            v.num = v.has ? paramNumber(p) : 0;
        }
    }
};

struct CallbackLoad {
    OperandLoader load;
    const void* context;
    void operator()(const Instr& in, const qfnc_token* tokens, Value& v) const { load(tokens[in.code], v, context); }
};

// The ends of an evaluation without a number: a failure and no value. Both
// leave the result 0.
int failed(double* result)
{
    if (result) *result = 0;
    return -1;
}

int noValue(double* result)
{
    if (result) *result = 0;
    return 1;
}

inline bool plainNumbers(const Value& l, const Value& r)
{
    return l.kind == QFNC_KIND_NUMBER && r.kind == QFNC_KIND_NUMBER && l.has && r.has;
}

// The two values on top become left OP right. False when it failed (reported).
inline bool binaryAt(HWND window, int op, Value*& top)
{
    Value& l = top[-2];
    const Value& r = top[-1];
    --top;
    double v;
    if (plainNumbers(l, r) && numberOperation(op, l.num, r.num, v)) {
        l.num = asStored(v);
        return true;
    }
    return applyOperator(window, op, l, r, l) == 0;
}

inline bool functionAt(HWND window, int function, Value* top)
{
    Value& v = top[-1];
    if (v.kind != QFNC_KIND_NUMBER) return applyFunction(window, function, v) == 0;
    v.num = asStored(functionOf(function, v.num));
    v.has = true;
    return true;
}

template <class Load>
int run(HWND window, const Program& p, const qfnc_token* tokens, const Load& load, double* result)
{
    Value cells[kCells];
    Value* top = cells;   // the next free cell
#define QFNC_BINARY(op) \
    case op: \
        if (!binaryAt(window, op, top)) return failed(result); \
        break;
#define QFNC_FUNCTION(op) \
    case op: \
        if (!functionAt(window, op, top)) return failed(result); \
        break;
    for (const Instr* in = p.code();; ++in) {
        switch (in->op) {
        case kNumber:
            top->kind = QFNC_KIND_NUMBER;
            top->has = true;
            top->num = in->number;
            ++top;
            break;
        case kSymbol:
            top->kind = QFNC_KIND_SYMBOL;
            top->has = true;
            copyName(top->text, textOf(tokens[in->code]));
            ++top;
            break;
        case kLoad:
            load(*in, tokens, *top);
            ++top;
            break;
        QFNC_EACH_OPERATOR(QFNC_BINARY)
        QFNC_EACH_FUNCTION(QFNC_FUNCTION)
        case kOperator:
            if (!binaryAt(window, in->code, top)) return failed(result);
            break;
        case kFunction:
            if (!functionAt(window, in->code, top)) return failed(result);
            break;
        case kFault:
            qfnc_msg(window, faultText(Fault(in->arg)), "");
            return failed(result);
        case kResult:
        case kFoldedResult: {
            // A single operand without value has none whatever its kind; a
            // folded value is refused first when it is a symbol.
            const Value& v = top[-1];
            const bool symbolFirst = in->op == kFoldedResult;
            if (symbolFirst && v.kind != QFNC_KIND_NUMBER) return failed(result);
            if (!v.has) return noValue(result);
            if (v.kind != QFNC_KIND_NUMBER) return failed(result);
            if (result) *result = v.num;
            return 0;
        }
        default:   // kNoValue
            return noValue(result);
        }
    }
#undef QFNC_BINARY
#undef QFNC_FUNCTION
}

// Writes the numeric form of the general instructions; -1 when they hold a
// symbol other than a constant that a comparison or logic operator takes at
// once with a parameter, or an operator or function outside the language.
int translateNumeric(const Instr* general, int n, Instr* out)
{
    int m = 0;
    bool pushed = false;   // the last instruction written pushes an operand
    for (int i = 0; i < n; ++i) {
        const Instr& g = general[i];
        if (g.op == kSymbol) {
            if (!pushed || out[m - 1].op != kLoad || i + 1 == n || !isLogicOperator(general[i + 1].op)) return -1;
            Instr& test = out[m - 1];
            test.op = uint8_t(kSymbolTest + operatorIndex(general[++i].op));
            test.code = g.code;
            pushed = false;
            continue;
        }
        if (isKnownOperator(g.op)) {
            const int index = operatorIndex(g.op);
            if (!pushed) {
                out[m++] = Instr{uint8_t(kStackRight + index), 0, 0, 0};
            } else if (m >= 2 && out[m - 2].op == kLoad) {
                // Both operands were just pushed, the left one from a parameter.
                Instr& fused = out[m - 2];
                const Instr& right = out[m - 1];
                if (right.op == kNumber) {
                    fused.op = uint8_t(kParamConst + index);
                    fused.number = right.number;
                } else {
                    fused.op = uint8_t(kParamParam + index);
                    fused.code = int16_t(fused.arg);
                    fused.arg = right.arg;
                }
                --m;
            } else {
                Instr& right = out[m - 1];
                right.op = uint8_t((right.op == kNumber ? kConstRight : kParamRight) + index);
            }
            pushed = false;
            continue;
        }
        switch (g.op) {
        case kOperator:
        case kFunction:
            return -1;
        default:
            out[m++] = g;
            pushed = g.op == kNumber || g.op == kLoad;
        }
    }
    return m;
}

inline bool plainNumber(const qfncparam_type& p, double& v)
{
    if (p.kind == QFNC_KIND_SYMBOL || !p.hasValue) return false;
    v = paramNumber(p);
    return true;
}

// The symbol parameter p OP the symbol constant; false when p is a number.
inline bool symbolTest(int op, const qfncparam_type& p, const qfnc_token& constant, double& out)
{
    if (p.kind != QFNC_KIND_SYMBOL) return false;
    char left[QFNC_NAME_MAX + 1], right[QFNC_NAME_MAX + 1];
    copyName(left, paramText(p));
    copyName(right, textOf(constant));
    return symbolOperation(op, p.hasValue != 0, left, true, right, out);
}

// a OP b of two numbers with value; false when it failed (reported).
template <int OP>
inline bool numbers(HWND window, double a, double b, double& out)
{
    if (numberOperation(OP, a, b, out)) {
        out = asStored(out);
        return true;
    }
    Value l{}, r{};
    l.has = r.has = true;
    l.num = a;
    r.num = b;
    applyOperator(window, OP, l, r, l);   // reports the divisor
    return false;
}

// Runs the numeric form: the top of the stack is held in `acc`. kNotPlain
// when a variable is not of the kind expected. Inside its one caller, so
// that an evaluation is one call.
__attribute__((always_inline)) inline int runNumbers(HWND window, const Instr* in, const qfnc_token* tokens,
                                                    const qfncparam_type* entries, double* result)
{
    double stack[kCells + 1];
    double* below = stack;   // the next free place under the top
    double acc = 0;
    double v = 0;
    double left = 0;
#define QFNC_OPERATOR(op) \
    case kStackRight + operatorIndex(op): \
        if (!numbers<op>(window, *--below, acc, acc)) return failed(result); \
        break; \
    case kConstRight + operatorIndex(op): \
        if (!numbers<op>(window, acc, in->number, acc)) return failed(result); \
        break; \
    case kParamRight + operatorIndex(op): \
        if (!plainNumber(entries[in->arg], v)) return kNotPlain; \
        if (!numbers<op>(window, acc, v, acc)) return failed(result); \
        break; \
    case kParamConst + operatorIndex(op): \
        if (!plainNumber(entries[in->arg], left)) return kNotPlain; \
        *below++ = acc; \
        if (!numbers<op>(window, left, in->number, acc)) return failed(result); \
        break; \
    case kParamParam + operatorIndex(op): \
        if (!plainNumber(entries[in->code], left) || !plainNumber(entries[in->arg], v)) return kNotPlain; \
        *below++ = acc; \
        if (!numbers<op>(window, left, v, acc)) return failed(result); \
        break;
#define QFNC_FUNCTION(op) \
    case op: \
        acc = asStored(functionOf(op, acc)); \
        break;
#define QFNC_SYMBOL_TEST(op) \
    case kSymbolTest + operatorIndex(op): \
        *below++ = acc; \
        if (!symbolTest(op, entries[in->arg], tokens[in->code], v)) return kNotPlain; \
        acc = v; \
        break;
    for (;; ++in) {
        switch (in->op) {
        case kNumber:
            *below++ = acc;
            acc = in->number;
            break;
        case kLoad:
            if (!plainNumber(entries[in->arg], v)) return kNotPlain;
            *below++ = acc;
            acc = v;
            break;
        QFNC_EACH_OPERATOR(QFNC_OPERATOR)
        QFNC_EACH_FUNCTION(QFNC_FUNCTION)
        QFNC_EACH_LOGIC_OPERATOR(QFNC_SYMBOL_TEST)
        case kFault:
            qfnc_msg(window, faultText(Fault(in->arg)), "");
            return failed(result);
        case kResult:
        case kFoldedResult:
            if (result) *result = acc;
            return 0;
        default:   // kNoValue
            return noValue(result);
        }
    }
#undef QFNC_OPERATOR
#undef QFNC_FUNCTION
#undef QFNC_SYMBOL_TEST
}

// The general form with the set's entries; apart, so that the numeric form's
// frame stays small.
__attribute__((noinline)) int runGeneral(HWND window, const Program& p, const qfnc_token* tokens,
                                         const qfncparam_type* entries, double* result)
{
    return run(window, p, tokens, ParamsLoad{entries}, result);
}

// The code of "not bound" is also the binding to position 999: it counts as
// bound when that is where the name is first found.
__attribute__((noinline)) bool unboundNamesFound(const qfnc_type& f, const qfnc_paramstype* set)
{
    for (int i = 0; i < f.count; ++i)
        if (f.tokens[i].code == QFNC_UNBOUND && paramIndex(set, textOf(f.tokens[i])) != QFNC_UNBOUND - QFNC_VARIABLE)
            return false;
    return true;
}

__attribute__((noinline)) int notBound(HWND window)
{
    qfnc_msg(window, "Calculation function is not precompiled", "");
    return -2;
}

#undef QFNC_EACH_LOGIC_OPERATOR
#undef QFNC_EACH_OPERATOR
#undef QFNC_EACH_FUNCTION

} // namespace

std::size_t tokenArrayBytes(int n) { return sizeof(qfnc_token) * (std::size_t(n) + 1); }

void clearProgram(qfnc_type& f) { storeProgram(f, nullptr); }

void dropProgram(qfnc_type& f)
{
    if (Program* p = storedProgram(f)) {
        std::free(p);
        clearProgram(f);
    }
}

void prepareProgram(qfnc_type& f)
{
    dropProgram(f);
    if (f.count < 1 || !f.tokens) return;
    // Each token gives at most one instruction, a leading sign two, the end
    // one; the numeric form is no longer than the general one.
    const int most = 2 * f.count + 1;
    auto* p = static_cast<Program*>(std::malloc(programBytes(2 * most)));
    if (!p) return;
    Preparer preparer(f, p->code());
    p->machine = !preparer.prepare() || preparer.deepest() > kCells;
    p->size = 0;
    p->numeric = -1;
    if (!p->machine) {
        const int n = preparer.size();
        const int m = translateNumeric(p->code(), n, p->code() + n);
        p->size = n + (m < 0 ? 0 : m);
        p->numeric = m < 0 ? -1 : n;
    }
    noteBindings(f, *p);
    storeProgram(f, p);
}

void copyProgram(qfnc_type& target, const qfnc_type& source)
{
    const Program* from = storedProgram(source);
    if (!from) return;
    const std::size_t bytes = programBytes(from->size);
    auto* p = static_cast<Program*>(std::malloc(bytes));
    if (!p) return;
    std::memcpy(p, from, bytes);
    storeProgram(target, p);
}

const Program* programOf(const qfnc_type& f) { return storedProgram(f); }

const Program* programFor(const qfnc_type& f) { return formToRun(f); }

int calcBound(HWND window, const qfnc_type& f, const qfnc_paramstype* set, double* result)
{
    const Program* p = formToRun(f);
    if (!p) return calcByTokens(window, f, set, result);
    const int n = set ? set->count : 0;
    if (p->highestPosition >= n || (p->unboundCode && !unboundNamesFound(f, set))) return notBound(window);
    const qfncparam_type* entries = set ? set->entries : nullptr;
    if (p->numeric >= 0) {
        const int rc = runNumbers(window, p->code() + p->numeric, f.tokens, entries, result);
        if (rc != kNotPlain) return rc;
    }
    return runGeneral(window, *p, f.tokens, entries, result);
}

int runWithLoader(HWND window, const Program& p, const qfnc_type& f, OperandLoader load, const void* context,
                  double* result)
{
    return run(window, p, f.tokens, CallbackLoad{load, context}, result);
}

} // namespace qfnc

KESTRUM_CAPI void qfnc_test_use_token_machine(int on)
{
    qfnc::g_tokenMachineOnly = on != 0;
}

KESTRUM_CAPI int qfnc_test_prepared_form(const qfnc_type* f)
{
    const qfnc::Program* p = f ? qfnc::programFor(*f) : nullptr;
    return !p ? 0 : p->numeric < 0 ? 1 : 2;
}
