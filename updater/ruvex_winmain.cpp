// Ruvex.exe: the update manager's entry.
#include <windows.h>

#include "ruvex_run.h"

// Hands ruvex_run the executable's own path, or an empty one when it cannot be read whole.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showState)
{
    char self[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, self, sizeof self);
    if (n == 0 || n >= sizeof self)
        self[0] = '\0';
    return ruvex_run(instance, self, commandLine, showState);
}
