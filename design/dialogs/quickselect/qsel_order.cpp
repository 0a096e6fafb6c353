// The number of combinations a search visits and the ordering of results.
#include <algorithm>
#include <cstring>
#include <vector>

#include "entry/dsg_state.h"
#include "params/dsg_codes.h"
#include "dialogs/quickselect/qsel_search.h"
#include "dialogs/quickselect/qsel_state.h"

namespace qsel_order_detail {

// The value a sort key compares and its factor.
struct KeyedValue {
    float value;
    // Applied to the difference before it becomes an int, so that fractions still count: 0.25 at
    // factor 100 gives 25, where the bare difference would give 0.
    float factor;
};

KeyedValue keyed_value(const qsel_resulttype* r, int16_t key)
{
    switch (key) {
    case 1: return {r->adjustment, 100.0f};
    case 2: return {r->damper, 100.0f};
    case 3: return {r->airflow, 10.0f};
    case 4: return {r->dpst, 10.0f};
    case 5: return {r->dp, 10.0f};
    case 6: return {r->lpa, 10.0f};
    case 7: return {r->design.capacity, 1.0f};
    case 8: return {r->design.massflow, 1000.0f};
    // Key 9, and any key not listed above, compares the outlet temperature field.
    default: return {r->design.toutlet, 100.0f};
    }
}

bool code_starts(const char* code, const char* prefix)
{
    return _strnicmp(code, prefix, std::strlen(prefix)) == 0;
}

} // namespace qsel_order_detail

// Multiplies the number of rows each list contributes, by the rules qsel_enum_code_items walks
// them. Two selected rows in one list and 6 unselected rows, "All" included, in another give 2 * 5
// = 10.
int32_t qsel_combination_count(void)
{
    int32_t count = 1;
    for (int16_t i = 0; i < qsel_st.nlists && i < QSEL_LISTS; ++i) {
        int32_t n = qsel_st.nselected[i];
        if (n == 0)
            n = qsel_st.nentries[i] - 1 - (qsel_st.extralist == i ? 1 : 0);
        // A list that offers no values makes the whole product 0, never negative. With no lists at
        // all the count stays 1.
        count *= std::max<int32_t>(n, 0);
    }
    return count;
}

int qsel_compare_results(const qsel_resulttype* a, const qsel_resulttype* b, int16_t key)
{
    // Key 0 is the name column, the only one compared as text, without regard to case.
    if (key == 0)
        return _stricmp(a->name, b->name);
    const qsel_order_detail::KeyedValue va = qsel_order_detail::keyed_value(a, key);
    const qsel_order_detail::KeyedValue vb = qsel_order_detail::keyed_value(b, key);
    return static_cast<int>((va.value - vb.value) * va.factor);
}

// The rows are copied out, sorted ascending and written back in place, so the array keeps its
// size. Rows that compare equal may change places.
void qsel_sort_results(gwarray* results, int16_t key)
{
    std::vector<qsel_resulttype> rows(static_cast<std::size_t>(results->count));
    for (int32_t i = 0; i < results->count; ++i)
        gwarray_get(results, i, &rows[static_cast<std::size_t>(i)]);
    std::sort(rows.begin(), rows.end(), [key](const qsel_resulttype& a, const qsel_resulttype& b) {
        return qsel_compare_results(&a, &b, key) < 0;
    });
    for (int32_t i = 0; i < results->count; ++i)
        gwarray_set(results, i, &rows[static_cast<std::size_t>(i)]);
}

// One key per column the dialog makes: for adjustable products of the QUM
// family the extra "Damper opening" column shows the damper position, so
// every later column keeps the value of its own heading.
int32_t qsel_column_keys(int16_t* keys, int32_t size)
{
    namespace od = qsel_order_detail;
    // Twelve slots are enough: the longest case, an adjustable NEJ product with the family column,
    // makes 10 keys.
    int16_t all[12];
    int32_t n = 0;
    all[n++] = 0;
    if (std::strcmp(dsg_st.tdclass, "NEJ") == 0) {
        if (qsel_st.adjustable)
            all[n++] = 1;
        all[n++] = 2;
    } else {
        if (qsel_st.adjustable) {
            if (od::code_starts(dsg_st.code, "QUM"))
                all[n++] = 2;
            all[n++] = 1;
        }
        if (qsel_st.preset.flag_a)
            all[n++] = 2;
    }
    all[n++] = 3;
    if (dsg_code_in_family_set())
        all[n++] = 4;
    all[n++] = 5;
    all[n++] = 6;
    if (std::strcmp(dsg_st.tdclass, "NEJ") == 0) {
        all[n++] = 7;
        all[n++] = 8;
        all[n++] = 9;
    }
    // A smaller caller array receives only the leading columns, and the return value is the number
    // written.
    const int32_t count = std::min(n, size);
    std::copy(all, all + count, keys);
    return count;
}

// Maps a list column to its sort key, or -1 outside the columns. For a non-adjustable NEJ product
// without the family column the keys are 0, 2, 3, 5, 6, 7, 8, 9, so column 3 gives key 5.
int16_t qsel_column_key(int32_t column)
{
    int16_t keys[12];
    const int32_t n = qsel_column_keys(keys, 12);
    return column >= 0 && column < n ? keys[column] : static_cast<int16_t>(-1);
}
