// Stands in for the database manager in the tests: writes its command line
// to the file named by DSG_STANDIN_OUT and exits.
#include <windows.h>

#include <stdio.h>

int main()
{
    char path[MAX_PATH] = "";
    if (GetEnvironmentVariableA("DSG_STANDIN_OUT", path, sizeof path) == 0) {
        return 1;
    }
    FILE* out = fopen(path, "wb");
    if (!out) {
        return 1;
    }
    fputs(GetCommandLineA(), out);
    fclose(out);
    return 0;
}
