#include "qa_offline_image.h"

#include <cstring>
#include <string>

#include "env/qa_appenv.h"
#include "memo/qa_findfile.h"

int qa_get_offline_image_full_filename(const char* name, char* out, int32_t size)
{
    if (!name || !*name || !out || size < 2)
        return 0;
    static const char* const kExtensions[] = {".PNG", ".GIF", ".BMP", ".JPG"};
    for (const char* ext : kExtensions) {
        const std::string candidate = std::string(name) + ext;
        char found[QA_PATH_SIZE] = {};
        if (candidate.size() > 99 || qa_findfile(found, candidate.c_str(), 0) != 1)
            continue;
        const size_t length = std::strlen(found);
        if (length < static_cast<size_t>(size - 1)) {
            std::memcpy(out, found, length + 1);
            return 1;
        }
    }
    return 0;
}

int qa_get_offline_image_full_filename_wsz(const char* name, wchar_t* out, int32_t size)
{
    const int32_t chars = size / static_cast<int32_t>(sizeof(wchar_t));
    char found[600] = {};
    if (!out || chars < 1 || !qa_get_offline_image_full_filename(name, found, sizeof found))
        return 0;
    if (!MultiByteToWideChar(CP_ACP, 0, found, -1, out, chars)) {
        out[0] = L'\0';
        return 0;
    }
    return 1;
}
