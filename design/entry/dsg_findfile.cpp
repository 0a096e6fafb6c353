// A small file search of this module's own, in the order and with the
// message of the application support library's, which does not offer one
// yet.
#include "entry/dsg_findfile.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "env/qa_appenv.h"

namespace dsg_findfile_detail {

// Looks for a file by joining its name to the program, data and offline folders in turn, and the
// first match that is not a directory wins. The name is tested first, and one that could lead out
// of those folders skips the search but still reaches the message. The output starts as an empty
// string and is filled only on success.
bool staysInside(const char* name)
{
    if (name[0] == '\\' || name[0] == '/' || std::strchr(name, ':') != nullptr)
        return false;
    const char* part = name;
    while (*part != '\0') {
        const std::size_t n = std::strcspn(part, "\\/");
        // Only a whole part of two dots is refused: "a\..\b" fails, while "a..b" passes.
        if (n == 2 && part[0] == '.' && part[1] == '.')
            return false;
        part += n;
        if (*part != '\0')
            ++part;
    }
    return true;
}

} // namespace dsg_findfile_detail

int16_t dsg_findfile(char* out, const char* name, int16_t message)
{
    out[0] = '\0';
    if (name == nullptr || name[0] == '\0')
        return 0;
    if (dsg_findfile_detail::staysInside(name)) {
        const char* folders[] = {qa_get_programfolder(), qa_get_datafolder(), qa_get_offlinefolder()};
        for (const char* folder : folders) {
            if (folder[0] == '\0')
                continue;
            char full[DSG_FILENAME_SIZE];
            const int n = std::snprintf(full, sizeof full, "%s\\%s", folder, name);
            // snprintf returns the length the full name needs, so 300 or more means it was cut and
            // this folder is skipped.
            if (n <= 0 || n >= static_cast<int>(sizeof full))
                continue;
            const DWORD attributes = GetFileAttributesA(full);
            if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
                std::memcpy(out, full, static_cast<std::size_t>(n) + 1);
                return 1;
            }
        }
    }
    if (message == 1) {
        char text[DSG_FILENAME_SIZE + 20];
        std::snprintf(text, sizeof text, "Cannot find %s!", name);
        MessageBoxA(nullptr, text, qa_get_apptitle(), MB_OK | MB_ICONWARNING | MB_TASKMODAL);
    }
    return 0;
}
