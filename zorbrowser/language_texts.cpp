// Language texts read through the program's own library when it is loaded:
// the control stays usable in a host without it.
#include "language_texts.h"

#include <windows.h>

#include <stdint.h>

namespace zorbrowser_texts {

std::wstring text(TextNumber number, const wchar_t* english)
{
    // The library's wide fetch: the buffer's size in bytes; empty when the
    // text or the language is missing.
    using CopyText = wchar_t* (*)(wchar_t* buffer, int32_t number, int32_t size);
    const HMODULE library = GetModuleHandleW(L"TavApi.dll");
    const auto copy =
        library ? reinterpret_cast<CopyText>(reinterpret_cast<void*>(GetProcAddress(library, "qlg_copy_wsz"))) : nullptr;
    wchar_t buffer[400] = L"";
    if (copy)
        copy(buffer, number, static_cast<int32_t>(sizeof buffer));
    return buffer[0] ? std::wstring(buffer) : std::wstring(english);
}

} // namespace zorbrowser_texts
