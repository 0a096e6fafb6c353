// Selecting the files of a run.
#include "ruvex_select.h"

#include <windows.h>

#include "ruvex_version.h"

namespace ruvex_select_detail {

bool sameMark(const char* a, const char* b)
{
    return lstrcmpiA(a, b) == 0;
}

// Bounds every loop over items: a null selection or negative count gives 0, and a count of 60
// gives 50, the size of the array.
int selectedCount(const ruvex_langsel* selection)
{
    if (!selection || selection->count < 0)
        return 0;
    return selection->count > RUVEX_MAX_LANGUAGES ? static_cast<int>(RUVEX_MAX_LANGUAGES) : selection->count;
}

// Keeps the entries the test accepts, in their order.
template <typename Keep>
void keepOnly(gwarray* list, Keep keep)
{
    ruvex_difflist entry;
    // Runs from the end because a deletion moves only the later entries, which have already been
    // tested.
    for (int32_t i = list->count - 1; i >= 0; --i) {
        gwarray_get(list, i, &entry);
        if (!keep(entry))
            gwarray_delete(list, i);
    }
}

} // namespace ruvex_select_detail

// With no language selected, only the entries whose mark begins with "*" remain.
void ruvex_filter_languages(const ruvex_langsel* selection, gwarray* list)
{
    namespace d = ruvex_select_detail;
    d::keepOnly(list, [selection](const ruvex_difflist& entry) {
        if (entry.mark[0] == '*')
            return true;
        for (int i = 0; i < d::selectedCount(selection); ++i)
            if (d::sameMark(entry.mark, selection->items[i].mark))
                return true;
        return false;
    });
}

// A stamp equal to the installed version is not newer. A language selected for the first time
// takes its files whatever their stamp, since older ones are not installed yet either.
int ruvex_entry_wanted(const ruvex_difflist* entry, uint32_t installed, const ruvex_langsel* selection)
{
    namespace d = ruvex_select_detail;
    if (ruvex_version_number(entry->stamp) > installed)
        return 1;
    for (int i = 0; i < d::selectedCount(selection); ++i)
        if (!selection->items[i].previous && d::sameMark(entry->mark, selection->items[i].mark))
            return 1;
    return 0;
}

// Entries dropped here are gone from the list, so anything that needs the full list must use it
// before this call.
int ruvex_select_newer(gwarray* list, const char* installed, const ruvex_langsel* selection)
{
    const uint32_t number = ruvex_version_number(installed);
    ruvex_select_detail::keepOnly(list, [&](const ruvex_difflist& entry) {
        return ruvex_entry_wanted(&entry, number, selection) != 0;
    });
    if (list->count == 0) {
        gwarray_reset(list);
        return 1;
    }
    return 0;
}

// Leaves the list unchanged and uses the same test as ruvex_select_newer, so with the same
// arguments the total and number match what that call keeps, whichever runs first.
uint64_t ruvex_sum_transfer(const gwarray* list, const char* installed, const ruvex_langsel* selection,
                            int32_t* count)
{
    const uint32_t number = ruvex_version_number(installed);
    uint64_t total = 0;
    int32_t n = 0;
    ruvex_difflist entry;
    for (int32_t i = 0; i < list->count; ++i) {
        gwarray_get(list, i, &entry);
        if (ruvex_entry_wanted(&entry, number, selection)) {
            total += entry.size;
            ++n;
        }
    }
    // The caller may pass null when only the bytes matter.
    if (count)
        *count = n;
    return total;
}
