// Binding TavBentley. The module is loaded only by its full path in the
// program folder: a TavBentley.dll found on the data search folders would be
// code we never shipped.
#include "exports/bentley_link.h"

#include <string>

#include "language/qlg_message.h"

namespace bentley_link_detail {

// The one binding of the process. A module left here after bentley_link returns has all four
// entries bound, since a partly bound one is released first.
bentley_linktype link = {};
// Either empty or ending in a backslash, so the file name can be appended directly.
std::wstring folder;

std::wstring programFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring p = path;
    // Keeps the last separator. Without one, npos + 1 wraps to 0 and the result is empty.
    return p.substr(0, p.find_last_of(L"\\/") + 1);
}

// F is deduced from the field, so each entry keeps its own signature.
template <typename F>
bool bindEntry(F* out, const char* name)
{
    *out = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(link.module, name)));
    return *out != nullptr;
}

void release()
{
    if (link.module)
        FreeLibrary(link.module);
    // Clears the entries with the module, because their addresses die when it is unloaded.
    link = {};
}

} // namespace bentley_link_detail

void bentley_link_folder(const wchar_t* folder)
{
    // A bound module would otherwise keep answering from the old folder, as bentley_link loads
    // only when none is bound.
    bentley_link_detail::release();
    bentley_link_detail::folder = folder ? folder : L"";
    if (!bentley_link_detail::folder.empty() && bentley_link_detail::folder.back() != L'\\')
        bentley_link_detail::folder += L'\\';
}

const bentley_linktype* bentley_link(HWND owner)
{
    namespace d = bentley_link_detail;
    if (d::link.module)
        return &d::link;
    const std::wstring path = (d::folder.empty() ? d::programFolder() : d::folder) + L"TavBentley.dll";
    // With this flag Windows looks for the module's own dependencies in the module's folder
    // instead of the program's.
    d::link.module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!d::link.module) {
        qlg_gwmsg_info(owner, 1972, "Bentley export module not found");
        return nullptr;
    }
    if (!d::bindEntry(&d::link.connect, "bmSrv_Connect") || !d::bindEntry(&d::link.disconnect, "bmSrv_Disconnect") ||
        !d::bindEntry(&d::link.has_shape, "bmSrv_has_bentley_shape") ||
        !d::bindEntry(&d::link.build_model, "bmSrv_build_model")) {
        d::release();
        qlg_gwmsg_info(owner, 1973, "Not compatible Bentley Export module");
        return nullptr;
    }
    return &d::link;
}
