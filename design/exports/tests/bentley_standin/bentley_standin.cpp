// Our own stand-in of the outside TavBentley module for the export's tests:
// it connects at once, knows the shapes that begin with "NEJ" or "QEW" and
// the numbered shape 600 (its first 16-bit value),
// and writes every record it is asked to build into "bentley_record.bin"
// beside itself. Built without bmSrv_Disconnect when BENTLEY_STANDIN_INCOMPLETE
// is set, for the "not compatible" path.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace bentley_standin_detail {

std::wstring ownFolder()
{
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ownFolder), &self);
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(self, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

} // namespace bentley_standin_detail

extern "C" {

__declspec(dllexport) int bmSrv_Connect(void)
{
    return 0;
}

#ifndef BENTLEY_STANDIN_INCOMPLETE
__declspec(dllexport) int bmSrv_Disconnect(void)
{
    return 0;
}
#endif

__declspec(dllexport) int bmSrv_has_bentley_shape(const char* shape, int length)
{
    if (!shape || length < 1)
        return 0;
    int16_t number = 0;
    std::memcpy(&number, shape, sizeof number);
    if (number == 600)
        return 1;
    if (length < 3)
        return 0;
    return std::strncmp(shape, "NEJ", 3) == 0 || std::strncmp(shape, "QEW", 3) == 0 ? 1 : 0;
}

// The record is 1130 bytes; the stand-in does not look inside.
__declspec(dllexport) int bmSrv_build_model(const void* record)
{
    const std::wstring file = bentley_standin_detail::ownFolder() + L"bentley_record.bin";
    FILE* f = _wfopen(file.c_str(), L"wb");
    if (!f)
        return -1;
    std::fwrite(record, 1, 1130, f);
    std::fclose(f);
    return 0;
}

} // extern "C"
