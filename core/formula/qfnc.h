// Formula language: precompiled token lists, parsing, printing and their utilities.
#pragma once

#include <cstdint>

#include "base/kestrum_api.h"

#ifndef _WINDEF_
struct HWND__;
typedef HWND__* HWND;
#endif

#pragma pack(push, 1)
// One token of a precompiled formula. The payload depends on the code: an
// operator's priority (int16 in its first two bytes), a number (double), a
// symbol constant or a variable name (at most 10 bytes and a zero).
struct qfnc_token {
    int16_t code;
    unsigned char payload[11];
};
#pragma pack(pop)
static_assert(sizeof(qfnc_token) == 13, "token records are 13 bytes");

// A precompiled formula: the caller owns the head, the library the tokens.
struct qfnc_type {
    int16_t count;       // number of tokens, 0 when empty
    qfnc_token* tokens;  // heap array of count records (and one more the library keeps), or null
};
#if !defined(_WIN64)
static_assert(sizeof(qfnc_type) == 8, "formula head is 8 bytes in the 32-bit build");
#endif

// Token codes.
enum : int16_t {
    QFNC_AND = 11, QFNC_OR = 12,
    QFNC_LT = 21, QFNC_LE = 22, QFNC_GT = 23, QFNC_GE = 24, QFNC_EQ = 25, QFNC_NE = 26,
    QFNC_ADD = 41, QFNC_SUB = 42,
    QFNC_MUL = 51, QFNC_DIV = 52, QFNC_IDIV = 53,
    QFNC_POW = 61,
    QFNC_OPEN = 101, QFNC_SIN = 102, QFNC_COS = 103, QFNC_TAN = 104, QFNC_ASN = 105,
    QFNC_ACS = 106, QFNC_ATN = 107, QFNC_SQR = 108, QFNC_INT = 109,
    QFNC_OPEN_LAST = 190,
    QFNC_CLOSE = 199,
    QFNC_SYMBOL = 998, QFNC_NUMBER = 999,
    QFNC_VARIABLE = 1000, QFNC_UNBOUND = 1999,
    QFNC_END = -99, QFNC_LEXERROR = -999,
};

// Longest name or symbol text kept in a token or a parameter.
constexpr int QFNC_NAME_MAX = 10;

// Empties a formula head without freeing anything (a fresh head).
KESTRUM_CAPI void KESTRUM_STDCALL qfnc_init(qfnc_type* f);
// Frees the tokens; count 0.
KESTRUM_CAPI void KESTRUM_STDCALL qfnc_release(qfnc_type* f);
KESTRUM_CAPI void KESTRUM_STDCALL qfnc_reset(qfnc_type* f);

// Parses a text into tokens (replacing the old ones). 0 parsed (also an empty
// text), -1 failed (reported through qfnc_msg; the caller still releases f).
KESTRUM_CAPI int KESTRUM_STDCALL qfnc_fromsz(HWND window, qfnc_type* f, const char* text);
// Prints the formula into buf (size bytes with the zero). 0 complete, -1 did not
// fit (buf holds the whole tokens that fitted).
KESTRUM_CAPI int KESTRUM_STDCALL qfnc_tosz(const qfnc_type* f, char* buf, int size);
// As qfnc_tosz with numbers printed by qfnc_print_number with the given decimals.
KESTRUM_CAPI int KESTRUM_STDCALL qfnc_tosz_smart_print(const qfnc_type* f, char* buf, int size, int decimals);
// Makes target a byte copy of source (bindings included); empty when memory ran out.
KESTRUM_CAPI void KESTRUM_STDCALL qfnc_copyfrom(qfnc_type* target, const qfnc_type* source);
// 1 when the formula has no tokens.
KESTRUM_CAPI int KESTRUM_STDCALL qfnc_is_empty(const qfnc_type* f);
// 1 for the words of the language (OR, AND and the function names), any case.
KESTRUM_CAPI int KESTRUM_STDCALL qfnc_is_reserved_name(const char* name);
// 1 when a variable token has the name (any case).
KESTRUM_CAPI int KESTRUM_STDCALL qfnc_refers_to_variable(const qfnc_type* f, const char* name);
// 1 when the formula is exactly one variable.
KESTRUM_CAPI int KESTRUM_STDCALL qfnc_refers_to_single_variable(const qfnc_type* f);
// Renames variables (binding codes stay). 1 renamed, 0 none, -1 bad names.
KESTRUM_CAPI int KESTRUM_STDCALL qfnc_replace_variable(qfnc_type* f, const char* oldName, const char* newName);
// The single reporting point of the formula language; shows nothing.
KESTRUM_CAPI void KESTRUM_STDCALL qfnc_msg(HWND window, const char* text, const char* detail);
// Stores the warning mode that qfnc_msg consults; returns it.
KESTRUM_CAPI int16_t KESTRUM_STDCALL qfnc_set_warningmode(int16_t mode);

// Receives every report of qfnc_msg (tests capture the texts with it); null removes it.
typedef void (*qfnc_msg_hook)(const char* text, const char* detail, void* context);
KESTRUM_CAPI void qfnc_set_msg_hook(qfnc_msg_hook hook, void* context);
// Makes the formula language's allocations fail after `allowed` more have
// succeeded; -1 switches it off. Only tests use it.
KESTRUM_CAPI void qfnc_test_fail_allocations(int allowed);
// Makes every evaluation use the token machine (1) instead of the forms
// prepared when a formula is bound (0, the default). Only tests use it, to
// hold the two against each other.
KESTRUM_CAPI void qfnc_test_use_token_machine(int on);
// The form that evaluates f: 0 the token machine, 1 the general prepared
// form, 2 the numeric one (while its variables are numbers with value). Only
// tests use it.
KESTRUM_CAPI int qfnc_test_prepared_form(const qfnc_type* f);

