// The conversion of a row-defined model variable into one family formula: the IF nesting, the
// Boolean rules, the wrapping of comparisons in value texts and the operator rewriting.
//
// Comparisons and operands are found character by character, by brackets and commas only, which is
// all the printed formulas of the model language need.
#include "model/family/qmr_formula.h"

#include <windows.h>

#include <string>
#include <vector>

#include "formula/qfnc.h"
#include "model/engine/qm_model.h"
#include "model/family/pyrrin_rfa.h"

namespace qmr_formula_detail {

using Text = std::wstring;

// Each replacement form is applied at most this often, so that a runaway text ends.
const int kMostReplacements = 100;
// The buffer the rows are printed into, in narrow characters with the zero.
const int kPrintedRowChars = 200;

// The start of the operand left of the operator at pos: just after the nearest "," at bracket
// depth 0 or the nearest unmatched "(", or the text start.
size_t leftOperandStart(const Text& t, size_t pos)
{
    int depth = 0;
    size_t i = pos;
    while (i > 0) {
        const wchar_t c = t[i - 1];
        if (c == L')') {
            ++depth;
        } else if (c == L'(') {
            if (depth == 0)
                break;
            --depth;
        } else if (c == L',' && depth == 0) {
            break;
        }
        --i;
    }
    return i;
}

// The end (one past) of the operand that starts at from: before the nearest "," at depth 0 or the
// nearest unmatched ")", or the text end.
size_t rightOperandEnd(const Text& t, size_t from)
{
    int depth = 0;
    size_t i = from;
    for (; i < t.size(); ++i) {
        const wchar_t c = t[i];
        if (c == L'(') {
            ++depth;
        } else if (c == L')') {
            if (depth == 0)
                break;
            --depth;
        } else if (c == L',' && depth == 0) {
            break;
        }
    }
    return i;
}

bool isComparison(wchar_t c)
{
    return c == L'<' || c == L'>' || c == L'=';
}

bool isNameChar(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_';
}

// A number's characters as the Boolean comparison rule drops them.
bool isNumberChar(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || c == L'.' || c == L',';
}

// Blanks and control characters off both ends.
Text trimmed(const Text& s)
{
    size_t a = 0, b = s.size();
    while (a < b && s[a] <= L' ')
        ++a;
    while (b > a && s[b - 1] <= L' ')
        --b;
    return s.substr(a, b - a);
}

// The digit followed by nothing, or by "." or "," and only zeros; an empty text counts too.
bool isConstant(const Text& s, wchar_t digit)
{
    if (s.empty())
        return true;
    if (s[0] != digit)
        return false;
    if (s.size() == 1)
        return true;
    if (s[1] != L'.' && s[1] != L',')
        return false;
    for (size_t i = 2; i < s.size(); ++i) {
        if (s[i] != L'0')
            return false;
    }
    return true;
}

// N=1.0 and N<>0.0 become N; N=0.0 and N<>1.0 become not(N); the number after the operator is
// dropped whole. Only where no name character precedes.
Text rewriteBooleanComparisons(const Text& t, const Text& name)
{
    if (name.empty())
        return t;
    const Text patterns[4] = {name + L"=1.0", name + L"<>0.0", name + L"=0.0", name + L"<>1.0"};
    Text out;
    size_t i = 0;
    while (i < t.size()) {
        bool matched = false;
        if (i == 0 || !isNameChar(t[i - 1])) {
            for (int k = 0; k < 4 && !matched; ++k) {
                if (t.compare(i, patterns[k].size(), patterns[k]) != 0)
                    continue;
                matched = true;
                out += k < 2 ? name : L"not(" + name + L")";
                size_t j = i + name.size() + (t[i + name.size()] == L'=' ? 1 : 2);
                while (j < t.size() && isNumberChar(t[j]))
                    ++j;
                i = j;
            }
        }
        if (!matched)
            out += t[i++];
    }
    return out;
}

// Each comparison of a value text that is not already an IF's condition becomes IF(...,1,0).
Text wrapComparisons(Text t)
{
    size_t i = 0;
    while (i < t.size()) {
        if (!isComparison(t[i]) || (i > 0 && isComparison(t[i - 1]))) {
            ++i;
            continue;
        }
        const size_t start = leftOperandStart(t, i);
        const size_t end = rightOperandEnd(t, i + 1);
        bool isIfCondition = false;
        for (long j = static_cast<long>(start) - 2; j >= 1; --j) {
            if (t[j] == L' ' || t[j] == L'(')
                continue;
            isIfCondition = t[j - 1] == L'I' && t[j] == L'F';
            break;
        }
        if (isIfCondition) {
            ++i;
            continue;
        }
        const Text wrapped = L"IF(" + t.substr(start, end - start) + L",1,0)";
        t.replace(start, end - start, wrapped);
        i = start + wrapped.size();
    }
    return t;
}

struct OperatorRow {
    const wchar_t* pattern;
    const wchar_t* replacement;
    int operands;  // 0 a plain text, 2 (left, right), 4 (left, right, left, right)
};

const OperatorRow kOperatorRows[] = {
    {L"&", L"AND(%s,%s)", 2},
    {L"|", L"OR(%s,%s)", 2},
    {L"<=", L"OR(%s<%s,%s=%s)", 4},
    {L">=", L"OR(%s>%s,%s=%s)", 4},
    {L"<>", L"NOT(%s=%s)", 2},
    {L"ASN(", L"ASIN(", 0},
    {L"ACS(", L"ACOS(", 0},
    {L"ATN(", L"ATAN(", 0},
    {L"SQR(", L"SQRT(", 0},
    {L"INT(", L"ROUNDDOWN(", 0},
    {L"\\", L"ROUNDDOWN(%s/%s)", 2},
};

// The replacement with each "%s" filled by the next of the operands in turn.
Text fillOperands(const wchar_t* format, const Text& left, const Text& right)
{
    Text out;
    int n = 0;
    for (const wchar_t* p = format; *p; ++p) {
        if (p[0] == L'%' && p[1] == L's') {
            out += n++ % 2 == 0 ? left : right;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

void rewriteOperators(Text& t)
{
    for (const OperatorRow& row : kOperatorRows) {
        const Text pattern = row.pattern;
        for (int n = 0; n < kMostReplacements; ++n) {
            const size_t pos = t.find(pattern);
            if (pos == Text::npos)
                break;
            if (row.operands == 0) {
                t.replace(pos, pattern.size(), row.replacement);
                continue;
            }
            const size_t start = leftOperandStart(t, pos);
            const size_t rightStart = pos + pattern.size();
            const size_t end = rightOperandEnd(t, rightStart);
            const Text left = trimmed(t.substr(start, pos - start));
            const Text right = trimmed(t.substr(rightStart, end - rightStart));
            t.replace(start, end - start, fillOperands(row.replacement, left, right));
        }
    }
}

Text convertRows(const std::vector<Text>& conditions, const std::vector<Text>& values, bool isBoolean,
                 const std::vector<Text>& booleanNames)
{
    Text result;
    int openIfs = 0;
    const size_t n = conditions.size();
    for (size_t k = 0; k < n; ++k) {
        Text condition = conditions[k];
        Text value = values[k];
        for (const Text& name : booleanNames) {
            condition = rewriteBooleanComparisons(condition, name);
            value = rewriteBooleanComparisons(value, name);
        }
        if (isBoolean) {
            const bool lastWithCondition = k + 1 == n && !condition.empty();
            if (lastWithCondition && isConstant(value, L'1')) {
                value = condition;
                condition.clear();
            } else if (lastWithCondition && isConstant(value, L'0')) {
                value = L"not(" + condition + L")";
                condition.clear();
            } else if (!lastWithCondition && isConstant(value, L'1')) {
                value = L"1=1";
            } else if (!lastWithCondition && isConstant(value, L'0')) {
                value = L"1=2";
            }
        } else {
            value = wrapComparisons(value);
        }
        if (!condition.empty()) {
            result += L"IF(" + condition + L"," + value + L",";
            ++openIfs;
        } else {
            result += value;
        }
    }
    if (!result.empty() && result.back() == L',')
        result += isBoolean ? L"1=2" : L"0.00";
    result.append(static_cast<size_t>(openIfs), L')');
    rewriteOperators(result);
    return result;
}

// A formula printed into the row buffer and widened from the ANSI code page.
Text printed(const qfnc_type& f)
{
    char buf[kPrintedRowChars] = {};
    qfnc_tosz(&f, buf, sizeof buf);
    buf[sizeof buf - 1] = 0;
    return CWsz(buf, CP_ACP).wsz();
}

} // namespace qmr_formula_detail

void qmr_formula_from_rows(const wchar_t* const* conditions, const wchar_t* const* values, int nRows, bool isBoolean,
                           const wchar_t* const* booleanNames, int nBooleanNames, CWsz& out)
{
    using qmr_formula_detail::Text;
    std::vector<Text> c, v, names;
    for (int i = 0; i < nRows; ++i) {
        c.push_back(conditions[i] ? conditions[i] : L"");
        v.push_back(values[i] ? values[i] : L"");
    }
    for (int i = 0; i < nBooleanNames; ++i)
        names.push_back(booleanNames[i] ? booleanNames[i] : L"");
    out = qmr_formula_detail::convertRows(c, v, isBoolean, names).c_str();
}

void qmr_rewrite_operators(CWsz& text)
{
    qmr_formula_detail::Text t = text.wsz();
    qmr_formula_detail::rewriteOperators(t);
    text = t.c_str();
}

void qmr_variable_formula(const CPyrrinRfa& family, const qm_variable& variable, CWsz& out)
{
    using qmr_formula_detail::Text;
    std::vector<Text> conditions, values, names;
    const auto* pairs = static_cast<const qm_formula_pair*>(variable.pairs.items);
    for (int i = 0; i < variable.pairs.count; ++i) {
        conditions.push_back(qmr_formula_detail::printed(pairs[i].condition));
        values.push_back(qmr_formula_detail::printed(pairs[i].value));
    }
    for (const CQmrVariable* v = family.firstVariable(); v; v = v->next()) {
        if (v->typeId() == PyrrinRfa::valueBoolean)
            names.push_back(v->name().wsz());
    }
    const bool isBoolean = variable.value_type == PyrrinRfa::valueBoolean;
    out = qmr_formula_detail::convertRows(conditions, values, isBoolean, names).c_str();
}
