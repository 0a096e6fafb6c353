/*
 * Collects error lines in the module's string array during an export and turns them into a text
 * file at its end. Family and member errors become one line each; cadexp_log_write reads the array
 * without emptying it, and cadexp_log_show writes the file and opens it. Lines stay until
 * cadexp_log_reset, so it has to run between exports or old errors show up again.
 */
#include "base/cadexp_log.h"

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>

#include "base/cadexp_message.h"
#include "base/cadexp_module.h"

namespace cadexp_log_detail {

const char kAsterisks[] = "***************************";

int appendLine(const char* line)
{
    return gwszarray_append(cadexp_module_log(), line) == 0 ? 0 : -1;
}

const char* text(const char* s)
{
    // Passing a null pointer to "%s" is undefined, so null becomes an empty text.
    return s ? s : "";
}

} // namespace cadexp_log_detail

int cadexp_log_family_error(const char* cls, const char* family, const char* message)
{
    using namespace cadexp_log_detail;
    char line[CADEXP_LOG_LINE_SIZE];
    // A longer line is cut to 399 characters and stays terminated.
    std::snprintf(line, sizeof line, "QpdClass: %s,\tFamily: %s,\tError:%s", text(cls), text(family), text(message));
    return appendLine(line);
}

int cadexp_log_member_error(const char* cls, const char* family, const char* product, const char* message)
{
    using namespace cadexp_log_detail;
    char line[CADEXP_LOG_LINE_SIZE];
    std::snprintf(line, sizeof line, "QpdClass: %s,\tFamily: %s,\tProduct: %s\tError: %s", text(cls), text(family),
                  text(product), text(message));
    return appendLine(line);
}

void cadexp_log_reset(void)
{
    gwszarray_reset(cadexp_module_log());
}

int cadexp_log_write(const char* title, const char* path)
{
    using namespace cadexp_log_detail;
    // The lines end in CR LF, as a text-mode write on this platform gives,
    // whatever mode the C runtime opens files in by default.
    std::string body = std::string(text(title)) + "\r\n" + kAsterisks + "\r\n";
    const gwszarray* log = cadexp_module_log();
    if (log->count == 0)
        body += "All data exported succesfully\r\n";
    for (int32_t i = 0; i < log->count; ++i) {
        char line[CADEXP_LOG_LINE_SIZE];
        gwszarray_get(log, i, line, sizeof line);
        body += line;
        body += "\r\n";
    }
    body += std::string(kAsterisks) + "\r\nEnd of file\r\n";

    std::FILE* f = path ? std::fopen(path, "wb") : nullptr;
    if (!f)
        return -1;
    const bool written = std::fwrite(body.data(), 1, body.size(), f) == body.size();
    // The file is closed even after a short write. The close result counts, because buffered bytes
    // may reach the disk only then.
    const bool closed = std::fclose(f) == 0;
    return written && closed ? 0 : -1;
}

int cadexp_log_show(const char* title)
{
    // "\export.log" and its terminator need 12 of the 16 extra bytes.
    char path[CADEXP_FOLDER_SIZE + 16];
    std::snprintf(path, sizeof path, "%s\\export.log", cadexp_module_folder());
    DeleteFileA(path);
    if (cadexp_log_write(title, path) != 0) {
        DeleteFileA(path);
        cadexp_warnf(nullptr, 26311, "The export log cannot be written:", "\n%s", path);
        return -1;
    }
    ShellExecuteA(nullptr, "open", path, nullptr, nullptr, SW_SHOWDEFAULT);
    return 0;
}
