// The conversion of a row-defined model variable (condition and value rows) into one formula in the
// syntax of parametric CAD families: nested IF calls, Boolean constants "1=1" and "1=2", and the
// operator and function forms AND, OR, NOT, ROUNDDOWN, ASIN, ACOS, ATAN and SQRT.
#pragma once

#include "base/kestrum_api.h"
#include "base/wsz.h"

struct qm_variable;
class CPyrrinRfa;

// The formula of rows given as printed texts (an empty condition: the row has none). booleanNames
// are the Boolean variables already in the family, in list order. out is replaced.
KESTRUM_API void qmr_formula_from_rows(const wchar_t* const* conditions, const wchar_t* const* values, int nRows,
                                       bool isBoolean, const wchar_t* const* booleanNames, int nBooleanNames,
                                       CWsz& out);
// Rewrites the operators "&", "|", "<=", ">=", "<>", "\" and the function names ASN, ACS, ATN,
// SQR and INT in place; each form at most 100 times.
KESTRUM_API void qmr_rewrite_operators(CWsz& text);
// The formula of a model variable record, its rows printed with the formula language (200
// characters each) and family's Boolean variables so far taking part.
void qmr_variable_formula(const CPyrrinRfa& family, const qm_variable& variable, CWsz& out);
