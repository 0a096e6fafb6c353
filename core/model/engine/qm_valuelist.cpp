// Stepping parameters through their allowed values, value comparison, the symbol alphabet and
// comma-separated text lists.
#include "model/engine/qm_valuelist.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/engine/qm_array.h"

namespace qm_valuelist_detail {

// Moves a parameter's entry to a neighbouring allowed value and supplies the comparison, symbol
// alphabet and text reading used around that. A step reads the entry into a 4-byte value, picks a
// search by list_kind and writes the result back as a double or a symbol of up to three
// characters. When there is no neighbour the answer is -1 and the entry stays untouched. Numbers
// closer than kEqual count as equal, so rounding differences between floats do not hide a match.
constexpr double kEqual = 0.01;

const qm_value4* item(const qm_paramdesc* d, int i)
{
    return static_cast<const qm_value4*>(d->values.items) + i;
}

bool isSymbol(const qm_paramdesc* d)
{
    return d->kind == 1;
}

void writeNumber(qfncparam_type* entry, double value)
{
    memset(entry->value, 0, sizeof entry->value);
    memcpy(entry->value, &value, sizeof value);
    entry->hasValue = 1;
}

void writeSymbol(qfncparam_type* entry, const char* text)
{
    // Clearing the whole buffer first supplies the terminator, since strncpy adds none after three
    // full characters.
    memset(entry->value, 0, sizeof entry->value);
    strncpy(reinterpret_cast<char*>(entry->value), text, 3);
    entry->hasValue = 1;
}

void writeValue(qfncparam_type* entry, const qm_paramdesc* d, const qm_value4& v)
{
    if (isSymbol(d)) {
        char text[4] = {};
        memcpy(text, v.s, 3);
        writeSymbol(entry, text);
    } else {
        writeNumber(entry, v.f);
    }
}

// Ordered list: the item after the last equal one (forward), or before the first equal one.
int stepOrdered(qfncparam_type* entry, const qm_paramdesc* d, const qm_value4& cur, bool forward)
{
    int n = d->values.count;
    int found = -1;
    for (int i = 0; i < n; ++i) {
        if (std::fabs(qm_value_compare(item(d, i), &cur, d->kind)) < kEqual) {
            found = i;
            // With duplicates the direction decides which match counts: in 5, 5, 8 a forward step
            // from 5 must leave from the second 5 to reach 8, while a backward step leaves from
            // the first and finds nothing.
            if (!forward)
                break;
        }
    }
    int to = forward ? found + 1 : found - 1;
    // The test on found is needed by itself: an unmatched value gives found = -1, and a forward
    // step would otherwise land on item 0.
    if (found < 0 || to < 0 || to >= n)
        return -1;
    writeValue(entry, d, *item(d, to));
    return 0;
}

// Table list: the nearest item more than 0.01 above (forward) or below the current value.
int stepTable(qfncparam_type* entry, const qm_paramdesc* d, const qm_value4& cur, bool forward)
{
    int best = -1;
    double bestGap = 0;
    for (int i = 0; i < d->values.count; ++i) {
        double gap = qm_value_compare(item(d, i), &cur, d->kind);
        if (!forward)
            gap = -gap;
        // The list need not be sorted: from 10 in 30, 10, 20 the forward gaps are 20, 0 and 10, so
        // 20 wins. The strict comparison keeps the first of equally near items.
        if (gap > kEqual && (best < 0 || gap < bestGap)) {
            best = i;
            bestGap = gap;
        }
    }
    if (best < 0)
        return -1;
    writeValue(entry, d, *item(d, best));
    return 0;
}

int stepRange(qfncparam_type* entry, const qm_paramdesc* d, const qm_value4& cur, bool forward)
{
    if (isSymbol(d)) {
        // Only the first character is stepped, and the symbol written back is that one character;
        // d->step plays no part here.
        auto c = static_cast<unsigned char>(cur.s[0]);
        auto limit = static_cast<unsigned char>(forward ? d->max.s[0] : d->min.s[0]);
        if (forward ? c >= limit : c <= limit)
            return -1;
        auto next = static_cast<unsigned char>(forward ? qm_symbol_next(static_cast<char>(c))
                                                       : qm_symbol_prev(static_cast<char>(c)));
        // The alphabet jumps from '9' to 'A', so a limit lying between them would be overshot
        // without this clamp.
        if (forward ? next > limit : next < limit)
            next = limit;
        const char text[2] = {static_cast<char>(next), 0};
        writeSymbol(entry, text);
        return 0;
    }
    if (forward) {
        if (cur.f > d->max.f - kEqual)
            return -1;
        double v = static_cast<double>(cur.f) + d->step;
        // The last step may be shorter than d->step: with max 10 and step 3, 8 goes to 10, and the
        // next call returns -1.
        writeNumber(entry, v > d->max.f ? d->max.f : v);
    } else {
        if (cur.f < d->min.f + kEqual)
            return -1;
        double v = static_cast<double>(cur.f) - d->step;
        writeNumber(entry, v < d->min.f ? d->min.f : v);
    }
    return 0;
}

int step(qfncparam_type* entry, const qm_paramdesc* d, bool forward)
{
    qm_value4 cur;
    // The entry's own kind decides how its bytes are read, while the searches go by d->kind, so
    // the two must agree.
    qm_value_current(entry, &cur);
    switch (d->list_kind) {
    case 0:
        return stepRange(entry, d, cur, forward);
    case 1:
        return stepTable(entry, d, cur, forward);
    case 2:
        return stepOrdered(entry, d, cur, forward);
    default:
        return -1;
    }
}

} // namespace qm_valuelist_detail

int qm_param_step_next(qfncparam_type* entry, const qm_paramdesc* desc)
{
    return qm_valuelist_detail::step(entry, desc, true);
}

int qm_param_step_prev(qfncparam_type* entry, const qm_paramdesc* desc)
{
    return qm_valuelist_detail::step(entry, desc, false);
}

double qm_value_compare(const qm_value4* item, const qm_value4* current, int kind)
{
    if (kind == 1)
        return strncmp(item->s, current->s, 3);
    double d = static_cast<double>(item->f) - current->f;
    // Near-equal numbers give exactly 0, which lets qm_model_table_row test with ==. For example,
    // 2.504 against 2.5 gives 0, but 2.52 gives about 0.02.
    return std::fabs(d) < qm_valuelist_detail::kEqual ? 0.0 : d;
}

void qm_value_current(const qfncparam_type* entry, qm_value4* out)
{
    memset(out, 0, sizeof *out);
    if (entry->kind == QFNC_KIND_SYMBOL) {
        memcpy(out->s, entry->value, 3);
        out->s[3] = 0;
    } else {
        double v;
        memcpy(&v, entry->value, sizeof v);
        // The entry holds a double but list items are floats; narrowing puts both in the same
        // precision before they are compared.
        out->f = static_cast<float>(v);
    }
}

char qm_symbol_next(char c)
{
    // Unsigned, so that characters above 127 rank after 'Z' instead of before '0'. Anything
    // outside the alphabet moves to the nearest member in the step's direction, or to the end: ':'
    // gives 'A', 'a' gives 'Z'.
    auto u = static_cast<unsigned char>(c);
    if (u < '0')
        return '0';
    if (u < '9')
        return static_cast<char>(u + 1);
    if (u < 'A')
        return 'A';
    if (u < 'Z')
        return static_cast<char>(u + 1);
    return 'Z';
}

char qm_symbol_prev(char c)
{
    auto u = static_cast<unsigned char>(c);
    if (u > 'Z')
        return 'Z';
    if (u > 'A')
        return static_cast<char>(u - 1);
    if (u > '9')
        return '9';
    if (u > '0')
        return static_cast<char>(u - 1);
    return '0';
}

const char* qm_text_field(char* out, const char* text, char delimiter, int index, int size)
{
    if (out && size >= 1)
        out[0] = 0;
    if (!out || !text || index < 0 || size < 1)
        return nullptr;
    const char* p = text;
    for (int i = 0; i < index; ++i) {
        p = strchr(p, delimiter);
        if (!p)
            return nullptr;
        ++p;
    }
    // A field that starts at the end of the text does not exist, so "a," has no field 1, whereas
    // field 1 of "a,,b" is found and empty.
    if (!*p)
        return nullptr;
    int n = 0;
    // Characters that do not fit are skipped but still walked over, so the returned position lies
    // behind the whole field.
    for (; *p && *p != delimiter; ++p)
        if (n < size - 1)
            out[n++] = *p;
    out[n] = 0;
    return *p ? p + 1 : p;
}

int qm_value_list_from_text(qdarray* list, int kind, const char* text)
{
    // The old items are released here, so list->items must be null or a block from the malloc
    // family.
    free(list->items);
    list->items = nullptr;
    list->count = 0;
    // Each field is read from where the last one ended, so a long list is read in one pass.
    const char* rest = text;
    for (int i = 0; rest && i < QM_TEXT_LIST_MAX; ++i) {
        char field[QM_TEXT_ITEM_MAX + 1];
        rest = qm_text_field(field, rest, ',', 0, sizeof field);
        // An empty field ends the list: "1,,3" yields just 1.
        if (!rest || !field[0])
            break;
        qm_value4 v = {};
        if (kind == 1) {
            strncpy(v.s, field, 3);
        } else if (sscanf(field, "%f", &v.f) != 1) {
            // Text that is no number still takes a place as 0, so the items after it keep their
            // positions.
            v.f = 0;
        }
        if (qm_array_append(list, &v) < 0)
            return -2;
    }
    return 0;
}
