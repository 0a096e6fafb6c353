// Token lists of precompiled formulas: their life cycle and the utilities
// other modules use on them (emptiness, variable references, renaming).
#include <cstdlib>

#include "formula/qfnc_internal.h"
#include "formula/qfnc_program.h"

// Grows, copies, frees and searches the token array a formula head owns. The record after the last
// token belongs to the prepared form, so code that resizes or frees the array first drops that
// form, and code that builds an array marks the record empty once the count is final. Name lookups
// here share one case-blind comparison.
int qfnc::compareNoCase(const char* a, const char* b)
{
    // Folds only A to Z, independent of locale; other bytes compare by their unsigned value.
    auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; };
    for (;; ++a, ++b) {
        const int ca = lower(static_cast<unsigned char>(*a));
        const int cb = lower(static_cast<unsigned char>(*b));
        if (ca != cb) return ca < cb ? -1 : 1;
        // Both strings ended together. A shorter prefix was already decided above: "ab" against
        // "ABC" compares 0 with 'c' and gives -1.
        if (!ca) return 0;
    }
}

int qfnc::addToken(HWND window, qfnc_type* f, int16_t code, const void* payload, std::size_t payloadSize)
{
    // Must come before growing: the new token takes over the record that keeps the prepared form,
    // and the memset below would lose it.
    dropProgram(*f);
    // With 3 tokens present this asks for 4 tokens plus the trailing record.
    auto* grown = static_cast<qfnc_token*>(grow(f->tokens, tokenArrayBytes(f->count + 1)));
    if (!grown) {
        qfnc_msg(window, "Out of memory in function initialization", "");
        // Failure discards the whole list, not just the new token, so the caller gets -2 and an
        // empty formula.
        std::free(f->tokens);
        f->tokens = nullptr;
        f->count = 0;
        return -2;
    }
    f->tokens = grown;
    qfnc_token& t = f->tokens[f->count++];
    std::memset(&t, 0, sizeof t);
    t.code = code;
    if (payload) std::memcpy(t.payload, payload, payloadSize);
    // Needs the increased count, which decides where the trailing record lies.
    clearProgram(*f);
    return 0;
}

// One body for both kinds of head: a count and an owned array.
KESTRUM_CAPI void KESTRUM_STDCALL qfnc_init(qfnc_type* f)
{
    if (!f) return;
    f->count = 0;
    f->tokens = nullptr;
}

KESTRUM_CAPI void KESTRUM_STDCALL qfnc_release(qfnc_type* f)
{
    if (!f) return;
    // The prepared form is reached through the token array, so it goes first.
    qfnc::dropProgram(*f);
    std::free(f->tokens);
    qfnc_init(f);
}

KESTRUM_CAPI void KESTRUM_STDCALL qfnc_reset(qfnc_type* f)
{
    qfnc_release(f);
}

KESTRUM_CAPI void KESTRUM_STDCALL qfnc_copyfrom(qfnc_type* target, const qfnc_type* source)
{
    // Copying onto itself must stop here, since the release below would destroy the source.
    if (!target || target == source) return;
    qfnc_release(target);
    if (!source || source->count < 1 || !source->tokens) return;
    auto* copy = static_cast<qfnc_token*>(qfnc::grow(nullptr, qfnc::tokenArrayBytes(source->count)));
    if (!copy) {
        qfnc_msg(nullptr, "Out of memory in function copy", "");
        return;
    }
    // The trailing record is left out, so the two formulas never own the same prepared form;
    // copyProgram makes a separate one.
    std::memcpy(copy, source->tokens, sizeof(qfnc_token) * source->count);
    target->tokens = copy;
    target->count = source->count;
    qfnc::clearProgram(*target);
    qfnc::copyProgram(*target, *source);
}

KESTRUM_CAPI int KESTRUM_STDCALL qfnc_is_empty(const qfnc_type* f)
{
    return (!f || f->count < 1) ? 1 : 0;
}

KESTRUM_CAPI int KESTRUM_STDCALL qfnc_is_reserved_name(const char* name)
{
    // Whole words match in either case: "sin" is reserved, "SINE" is not.
    static const char* const words[] = {"OR", "AND", "SIN", "COS", "TAN", "ASN", "ACS", "ATN", "SQR", "INT"};
    if (!name) return 0;
    for (const char* w : words)
        if (qfnc::compareNoCase(name, w) == 0) return 1;
    return 0;
}

KESTRUM_CAPI int KESTRUM_STDCALL qfnc_refers_to_variable(const qfnc_type* f, const char* name)
{
    if (!f || !name) return 0;
    for (int i = 0; i < f->count; ++i)
        if (qfnc::isVariable(f->tokens[i].code) && qfnc::compareNoCase(qfnc::textOf(f->tokens[i]), name) == 0)
            return 1;
    return 0;
}

KESTRUM_CAPI int KESTRUM_STDCALL qfnc_refers_to_single_variable(const qfnc_type* f)
{
    return (f && f->count == 1 && qfnc::isVariable(f->tokens[0].code)) ? 1 : 0;
}

// The new name is stored as given (not upper-cased) and the binding code is
// kept: a bound formula must be bound again to follow the new name.
KESTRUM_CAPI int KESTRUM_STDCALL qfnc_replace_variable(qfnc_type* f, const char* oldName, const char* newName)
{
    if (!f || !oldName || !*oldName || !newName || !*newName || std::strlen(newName) > QFNC_NAME_MAX)
        return -1;
    int renamed = 0;
    for (int i = 0; i < f->count; ++i) {
        qfnc_token& t = f->tokens[i];
        if (qfnc::isVariable(t.code) && qfnc::compareNoCase(qfnc::textOf(t), oldName) == 0) {
            // Clears the full payload so that no characters of a longer old name remain behind a
            // shorter new one.
            std::memset(t.payload, 0, sizeof t.payload);
            qfnc::copyName(reinterpret_cast<char*>(t.payload), newName);
            renamed = 1;
        }
    }
    return renamed;
}
