// A COM server stand-in for the update manager's tests: its registration
// function leaves "registered.txt" in the current folder.
#include <windows.h>

extern "C" __declspec(dllexport) HRESULT __stdcall DllRegisterServer(void)
{
    HANDLE h = CreateFileA("registered.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return E_FAIL;
    CloseHandle(h);
    return S_OK;
}
