// Filling list and combo boxes with the symbols of a dictionary.
#include <windows.h>

#include "database/ddq_dictionary.h"

namespace {

// Empties the control, then adds each symbol in table order.
template <typename Entry, typename Wanted>
short fill(HWND window, int combo, const Entry* entries, int n, Wanted wanted)
{
    if (!window)
        return -1;
    // The old content goes even when no entry qualifies.
    SendMessageW(window, combo ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
    short added = 0;
    for (int i = 0; i < n; ++i) {
        if (!wanted(entries[i]))
            continue;
        wchar_t text[sizeof entries[i].symbol + 1];
        // Length -1 converts up to and including the terminator, so symbols must be
        // zero-terminated, as loading ensures.
        int len = MultiByteToWideChar(CP_ACP, 0, entries[i].symbol, -1, text, static_cast<int>(sizeof entries[i].symbol));
        // A symbol that cannot be converted still gets an empty line, so the returned count equals
        // the number of wanted entries.
        if (len <= 0)
            text[0] = 0;
        SendMessageW(window, combo ? CB_ADDSTRING : LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        ++added;
    }
    return added;
}

} // namespace

short ddq_fillattlist(ddq_handle dictionary, void* window, int combo)
{
    ddq_dictionary* d = qb_dictionary_from_handle(dictionary);
    if (!d)
        return -1;
    // Ids below 1000 are members of compound types and are left out. A dictionary loaded for
    // reading has no attributes left, so the control ends up empty and the result is 0.
    return fill(static_cast<HWND>(window), combo, d->attributes, d->n_attributes,
                [](const ddq_attribute& a) { return a.id >= 1000; });
}

short ddq_fillclasslist(ddq_handle dictionary, void* window, int combo)
{
    ddq_dictionary* d = qb_dictionary_from_handle(dictionary);
    if (!d)
        return -1;
    return fill(static_cast<HWND>(window), combo, d->classes, d->n_classes, [](const ddq_class&) { return true; });
}
