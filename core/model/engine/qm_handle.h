// The handle check of every interface function and the small helpers the interface shares.
#pragma once

#include <cstring>

#include "model/engine/qm_api.h"
#include "model/engine/qm_model.h"

// The record behind a handle, or null for a null handle or one whose first word is not the mark.
inline pyrrin_datatype* qm_checked(qm_handle h)
{
    return h && h->mark == QM_MODEL_MARK ? h : nullptr;
}

// A wide text in the ANSI code page cut to size - 1 bytes, always terminated (a text that does not
// fit is cut, not dropped).
inline void qm_wide_to_ansi(const wchar_t* text, char* out, int size)
{
    char all[512];
    int got = WideCharToMultiByte(CP_ACP, 0, text, -1, all, sizeof all, nullptr, nullptr);
    all[got > 0 ? got - 1 : 0] = 0;
    all[sizeof all - 1] = 0;
    size_t n = strlen(all);
    if (n > static_cast<size_t>(size - 1))
        n = static_cast<size_t>(size - 1);
    memcpy(out, all, n);
    out[n] = 0;
}

// Applies change to the record behind a valid handle: 0, or -1 for a bad handle.
template <typename Change>
int qm_change(qm_handle h, Change&& change)
{
    pyrrin_datatype* m = qm_checked(h);
    if (!m)
        return -1;
    change(*m);
    return 0;
}
