/*
 * Hands the program's start to app_main and returns its result.
 */
#include <windows.h>

#include "app_startup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showState)
{
    return app_main(instance, commandLine, showState);
}
