// Parameter sets of the formula language: appending, copying, reading and
// writing entries by name and by position, and comparing them.
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "formula/qfnc_internal.h"
#include "formula/qfncparams.h"

// Keeps a growable array of named entries, each a number or a symbol with an optional value, and
// reads, writes and compares them. The exported functions are thin: they resolve a name or a
// position to an entry pointer, null if there is none, and pass it to one shared helper that
// checks the kind and does the work. Names match without regard to case, and the first match wins,
// so a later duplicate can be reached only by position.
int qfnc::paramIndex(const qfnc_paramstype* set, const char* name)
{
    if (!set || !name) return -1;
    for (int i = 0; i < set->count; ++i)
        if (compareNoCase(set->entries[i].name, name) == 0) return i;
    return -1;
}

// Returns the new entry, zeroed apart from its upper-cased name, or null. The pointer holds only
// until the next append, which may move the array. Duplicate names are not checked for.
qfncparam_type* qfnc::appendParam(qfnc_paramstype* set, const char* name)
{
    if (!set || set->count >= std::numeric_limits<int16_t>::max()) return nullptr;
    void* grown = grow(set->entries, sizeof(qfncparam_type) * (set->count + 1));
    if (!grown) return nullptr;
    // Stored only after the null check, so a failed growth leaves the set with its old array and
    // count.
    set->entries = static_cast<qfncparam_type*>(grown);
    qfncparam_type& p = set->entries[set->count++];
    std::memset(&p, 0, sizeof p);
    copyName(p.name, name);
    upperAscii(p.name);
    return &p;
}

// Empties the target before reading the source, so the two must be different sets. An empty source
// counts as success; false means memory ran out and the target stays empty.
bool qfnc::copyParams(qfnc_paramstype* target, const qfnc_paramstype* source)
{
    qfncparams_release(target);
    if (!source || source->count < 1 || !source->entries) return true;
    const std::size_t bytes = sizeof(qfncparam_type) * source->count;
    auto* copy = static_cast<qfncparam_type*>(grow(nullptr, bytes));
    if (!copy) return false;
    std::memcpy(copy, source->entries, bytes);
    target->entries = copy;
    target->count = source->count;
    return true;
}

// The entry's kind must be set before the call, because it decides whether text or number is
// stored. Without a value the bytes are left zeroed.
void qfnc::setParamValue(qfncparam_type& p, bool has, double number, const char* text)
{
    p.hasValue = has ? 1 : 0;
    std::memset(p.value, 0, sizeof p.value);
    if (!has) return;
    if (p.kind == QFNC_KIND_SYMBOL) copyName(reinterpret_cast<char*>(p.value), text);
    else std::memcpy(p.value, &number, sizeof number);
}

namespace {

using qfnc::paramNumber;
using qfnc::paramText;

qfncparam_type* at(const qfnc_paramstype* set, int index)
{
    // Also turns the -1 that paramIndex gives for an unknown name into null, which find relies on.
    if (!set || index < 0 || index >= set->count) return nullptr;
    return &set->entries[index];
}

qfncparam_type* find(const qfnc_paramstype* set, const char* name)
{
    return at(set, qfnc::paramIndex(set, name));
}

// Appends a zeroed entry with the name; the caller fills kind and value.
// Running out of memory (reported) or a full set keeps the set as it was.
qfncparam_type* append(qfnc_paramstype* set, const char* name)
{
    qfncparam_type* p = qfnc::appendParam(set, name);
    if (!p && set) qfnc_msg(nullptr, "Out of memory in parameter initialization", "");
    return p;
}

// Returns 0, or -2 when no entry was appended, which includes a null set.
int add(qfnc_paramstype* set, const char* name, qfncparam_kind kind, bool has, double number, const char* text)
{
    qfncparam_type* p = append(set, name);
    if (!p) return -2;
    // Has to precede setParamValue, which chooses the storage form by kind.
    p->kind = kind;
    qfnc::setParamValue(*p, has, number, text);
    return 0;
}

// Returns 1 with the number, 0 for a number entry without a value, and -1 for a missing entry or a
// symbol. In the last two cases the output is 0, so only the result tells an unset value from a
// real zero.
int getNumber(const qfncparam_type* p, double* value)
{
    if (value) *value = 0;
    if (!p || p->kind != QFNC_KIND_NUMBER) return -1;
    if (!p->hasValue) return 0;
    if (value) *value = paramNumber(*p);
    return 1;
}

// Same result codes as getNumber, with an empty string as the output whenever 1 is not returned.
int getSymbol(const qfncparam_type* p, char* text)
{
    if (text) text[0] = 0;
    if (!p || p->kind != QFNC_KIND_SYMBOL) return -1;
    if (!p->hasValue) return 0;
    if (text) qfnc::copyName(text, paramText(*p));
    return 1;
}

// Value as text into 11 bytes; decimals < 0 prints numbers with "%0.0lf".
int getValueText(const qfncparam_type* p, char* text, int decimals)
{
    if (text) text[0] = 0;
    if (!p) return -1;
    if (!p->hasValue) return 0;
    if (p->kind == QFNC_KIND_SYMBOL) {
        if (text) qfnc::copyName(text, paramText(*p));
        return 1;
    }
    // Large enough for the biggest double in fixed notation, which has 309 digits before the
    // point.
    char wide[400];
    if (decimals < 0)
        std::snprintf(wide, sizeof wide, "%0.0lf", paramNumber(*p));
    else
        qfnc_print_number(wide, sizeof wide, paramNumber(*p), decimals);
    // A number too long for the caller's buffer is refused rather than cut, since a truncated
    // number would read as a different one. The text is then empty, as for a missing entry.
    if (std::strlen(wide) > QFNC_NAME_MAX) return -1;
    if (text) std::memcpy(text, wide, std::strlen(wide) + 1);
    return 1;
}

// A zero flag clears the value and still returns 0; a missing entry or a symbol gives -1 and
// nothing changes.
int setNumberValue(qfncparam_type* p, uint8_t flag, double value)
{
    if (!p || p->kind != QFNC_KIND_NUMBER) return -1;
    qfnc::setParamValue(*p, flag != 0, value, nullptr);
    return 0;
}

int setSymbolValue(qfncparam_type* p, uint8_t flag, const char* text)
{
    if (!p || p->kind != QFNC_KIND_SYMBOL) return -1;
    qfnc::setParamValue(*p, flag != 0, 0, text);
    return 0;
}

// Takes either kind: symbols store the text, numbers parse it. Returns -1 for no entry and -3 when
// a number was asked for but none could be read.
int setValueText(qfncparam_type* p, uint8_t flag, const char* text)
{
    if (!p) return -1;
    if (p->kind == QFNC_KIND_SYMBOL) return setSymbolValue(p, flag, text);
    double v = 0;
    // Only the start of the text has to be a number: "12abc" stores 12, while "abc" falls through
    // to the clearing below.
    if (flag && text && std::sscanf(text, "%lf", &v) == 1) {
        qfnc::setParamValue(*p, true, v, nullptr);
        return 0;
    }
    qfnc::setParamValue(*p, false, 0, nullptr);
    // The old value is gone in both cases; a zero flag asked for that, so it is no error.
    return flag ? -3 : 0;
}

} // namespace

// Overwrites the head without freeing, so it is meant for a set that owns no array yet; use
// release for one in use.
KESTRUM_CAPI void KESTRUM_STDCALL qfncparams_init(qfnc_paramstype* set)
{
    if (!set) return;
    set->count = 0;
    set->entries = nullptr;
}

KESTRUM_CAPI void KESTRUM_STDCALL qfncparams_release(qfnc_paramstype* set)
{
    if (!set) return;
    std::free(set->entries);
    // Leaves an empty set that can be filled or released again.
    qfncparams_init(set);
}

KESTRUM_CAPI void KESTRUM_STDCALL qfncparams_reset(qfnc_paramstype* set)
{
    qfncparams_release(set);
}

KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_add_nmb(qfnc_paramstype* set, const char* name)
{
    return add(set, name, QFNC_KIND_NUMBER, false, 0, nullptr);
}

KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_add_nmbv(qfnc_paramstype* set, const char* name, double value)
{
    return add(set, name, QFNC_KIND_NUMBER, true, value, nullptr);
}

KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_add_smb(qfnc_paramstype* set, const char* name)
{
    return add(set, name, QFNC_KIND_SYMBOL, false, 0, nullptr);
}

KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_add_smbv(qfnc_paramstype* set, const char* name, const char* text)
{
    return add(set, name, QFNC_KIND_SYMBOL, true, 0, text);
}

KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_add_par(qfnc_paramstype* set, const qfncparam_type* par)
{
    if (!par) return -1;
    // Growing the array may move it and leave par dangling, hence the copy taken beforehand.
    const qfncparam_type source = *par;   // par may point into the set itself
    qfncparam_type* p = append(set, source.name);
    if (!p) return -2;
    p->kind = source.kind;
    p->hasValue = source.hasValue ? 1 : 0;
    if (source.hasValue) std::memcpy(p->value, source.value, sizeof p->value);
    // The value was copied as raw bytes, so the terminator is forced here for later reads as a
    // string.
    if (p->kind == QFNC_KIND_SYMBOL) p->value[QFNC_NAME_MAX] = 0;
    return 0;
}

KESTRUM_CAPI void KESTRUM_STDCALL qfncparams_copyfrom(qfnc_paramstype* target, const qfnc_paramstype* source)
{
    // Copying a set onto itself would free the entries before they were read. A null source simply
    // empties the target.
    if (!target || target == source) return;
    if (!qfnc::copyParams(target, source)) qfnc_msg(nullptr, "Out of memory in parameter copy", "");
}

KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_get_name_at(const qfnc_paramstype* set, int index, char* name)
{
    const qfncparam_type* p = at(set, index);
    // An index out of range yields an empty name along with -1.
    if (name) qfnc::copyName(name, p ? p->name : "");
    return p ? 0 : -1;
}

KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_get_nmbv(const qfnc_paramstype* set, const char* name, double* value)
{
    return getNumber(find(set, name), value);
}

KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_get_nmbv_at(const qfnc_paramstype* set, int index, double* value)
{
    return getNumber(at(set, index), value);
}

KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_get_smbv(const qfnc_paramstype* set, const char* name, char* text)
{
    return getSymbol(find(set, name), text);
}

KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_get_smbv_at(const qfnc_paramstype* set, int index, char* text)
{
    return getSymbol(at(set, index), text);
}

KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_get_value_sz(const qfnc_paramstype* set, const char* name, char* text)
{
    return getValueText(find(set, name), text, -1);
}

KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_get_value_sz_at(const qfnc_paramstype* set, int index, char* text)
{
    return getValueText(at(set, index), text, -1);
}

KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_get_value_sz_ndes(const qfnc_paramstype* set, const char* name, char* text,
                                                              int16_t decimals)
{
    // Negative decimals become 0 because getValueText takes a negative count as the request for
    // its plain "%0.0lf" format.
    return getValueText(find(set, name), text, decimals < 0 ? 0 : decimals);
}

KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_get_value_sz_ndes_at(const qfnc_paramstype* set, int index, char* text,
                                                                 int16_t decimals)
{
    return getValueText(at(set, index), text, decimals < 0 ? 0 : decimals);
}

KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_set_nmbv(qfnc_paramstype* set, const char* name, uint8_t flag, double value)
{
    return setNumberValue(find(set, name), flag, value);
}

KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_set_nmbv_at(qfnc_paramstype* set, int index, uint8_t flag, double value)
{
    return setNumberValue(at(set, index), flag, value);
}

KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_set_smbv(qfnc_paramstype* set, const char* name, uint8_t flag, const char* text)
{
    return setSymbolValue(find(set, name), flag, text);
}

KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_set_smbv_at(qfnc_paramstype* set, int index, uint8_t flag, const char* text)
{
    return setSymbolValue(at(set, index), flag, text);
}

KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_set_value_sz(qfnc_paramstype* set, const char* name, uint8_t flag,
                                                         const char* text)
{
    return setValueText(find(set, name), flag, text);
}

KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_set_value_sz_at(qfnc_paramstype* set, int index, uint8_t flag,
                                                            const char* text)
{
    return setValueText(at(set, index), flag, text);
}

// Orders by null, then kind, then presence of a value, then the value itself: null comes before an
// entry, a symbol before a number, and an unset entry before a set one of the same kind.
KESTRUM_CAPI int KESTRUM_STDCALL qfncparam_cmp(const qfncparam_type* a, const qfncparam_type* b)
{
    if (!a || !b) return a ? 1 : b ? -1 : 0;
    if (a->kind != b->kind) return a->kind == QFNC_KIND_SYMBOL ? -1 : 1;
    if (a->hasValue != b->hasValue) return a->hasValue ? 1 : -1;
    if (!a->hasValue) return 0;
    if (a->kind == QFNC_KIND_NUMBER) {
        const double d = paramNumber(*a) - paramNumber(*b);
        // Numbers within the tolerance count as equal, so equality does not chain: with tolerance
        // T, 0 equals 0.8T and 0.8T equals 1.6T, yet 0 is less than 1.6T.
        return d > qfnc::kTolerance ? 1 : d < -qfnc::kTolerance ? -1 : 0;
    }
    const int c = std::strcmp(paramText(*a), paramText(*b));   // with regard to case
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

KESTRUM_CAPI int KESTRUM_STDCALL qfncparams_cmp(const qfnc_paramstype* set1, const char* name1,
                                                const qfnc_paramstype* set2, const char* name2)
{
    const qfncparam_type* a = find(set1, name1);
    // Checked first, so two missing names give -1, unlike the 0 that qfncparam_cmp returns for two
    // nulls.
    if (!a) return -1;
    const qfncparam_type* b = find(set2, name2);
    if (!b) return 1;
    return qfncparam_cmp(a, b);
}
