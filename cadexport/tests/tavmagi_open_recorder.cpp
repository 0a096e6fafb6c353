// Stands in for the program the shell opens ".log" files with: appends the
// path it was started with, and a line end, to the file named by the
// environment variable TAVMAGI_OPEN_RECORD.
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv)
{
    wchar_t record[MAX_PATH + 1] = {};
    if (argc < 2 || !GetEnvironmentVariableW(L"TAVMAGI_OPEN_RECORD", record, MAX_PATH))
        return 1;
    std::FILE* f = _wfopen(record, L"ab");
    if (!f)
        return 1;
    char path[MAX_PATH * 3] = {};
    WideCharToMultiByte(CP_UTF8, 0, argv[1], -1, path, sizeof path - 1, nullptr, nullptr);
    std::fprintf(f, "%s\n", path);
    std::fclose(f);
    return 0;
}
