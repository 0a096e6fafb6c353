// Path parts and commented text-file lines.
#include "gwpath.h"

#include <cstring>

namespace {

// Empties out; returns the number of path characters to look at, or -1
// when there is nothing to do.
int64_t startPart(char* out, const char* path)
{
    if (!out)
        return -1;
    out[0] = 0;
    return path ? static_cast<int64_t>(strnlen(path, GW_PATH_CHARS)) : -1;
}

void copyPart(char* out, const char* from, size_t length)
{
    std::memcpy(out, from, length);
    out[length] = 0;
}

void copyCut(char* buf, int32_t size, const char* text)
{
    const size_t length = strnlen(text, static_cast<size_t>(size - 1));
    copyPart(buf, text, length);
}

} // namespace

void gwpath_dir(char* out, const char* path)
{
    const int64_t length = startPart(out, path);
    // The scan runs backwards and stops before index 0, so "\file" leaves out empty and "C:\a"
    // gives "C:"; a length of -1 does not enter the loop.
    for (int64_t i = length; i > 1; --i) {
        if (path[i - 1] == '\\') {
            copyPart(out, path, static_cast<size_t>(i - 1));
            return;
        }
    }
}

void gwpath_name(char* out, const char* path)
{
    const int64_t signedLength = startPart(out, path);
    if (signedLength < 0)
        return;
    const size_t length = static_cast<size_t>(signedLength);
    size_t start = 0;
    for (size_t i = 0; i < length; ++i)
        if (path[i] == '\\' || path[i] == ':')
            start = i + 1;
    // The dot is searched only from the name's start, so a dot in a directory does not count:
    // "C:\d.x\a.b.txt" gives "a".
    size_t end = start;
    while (end < length && path[end] != '.')
        ++end;
    copyPart(out, path + start, end - start);
}

int gwpath_set_ext(char* buf, int32_t size, const char* name, const char* ext)
{
    if (!buf || size < 1)
        return -1;
    // buf is emptied before name is read, so name must not be the same buffer: it would look
    // empty.
    buf[0] = 0;
    if (!name || !*name)
        return -1;
    // Copied before the checks below, so that a later failure still leaves the cut name in buf.
    copyCut(buf, size, name);
    const char* dot = std::strrchr(name, '.');
    if (!dot)
        return -1;
    // The stem keeps its dot: "a.txt" with "md" needs 2 + 2 characters and the terminator, so a
    // size of 4 gives -2 and 5 is enough.
    const size_t stem = static_cast<size_t>(dot - name) + 1;
    const size_t extLength = ext ? std::strlen(ext) : 0;
    if (stem + extLength >= static_cast<size_t>(size))
        return -2;
    copyPart(buf, name, stem);
    copyPart(buf + stem, ext ? ext : "", extLength);
    return 0;
}

int gwfile_read_line(FILE* file, char* buf, int32_t size, int32_t* counter)
{
    if (!buf || size < 1)
        return 0;
    buf[0] = 0;
    if (!file || size < 2)
        return 0;
    while (std::fgets(buf, size, file)) {
        if (counter)
            ++*counter;
        size_t length = std::strlen(buf);
        if (length > 0 && static_cast<unsigned char>(buf[length - 1]) < ' ')
            buf[--length] = 0;
        size_t lead = 0;
        while (lead < length && static_cast<unsigned char>(buf[lead]) <= ' ')
            ++lead;
        // Moves the terminator too: "  ab\n" has length 4 without its line ending and lead 2, so 3
        // bytes move and 2 is returned.
        std::memmove(buf, buf + lead, length - lead + 1);
        length -= lead;
        if (length == 0 || buf[0] == ';' || std::strncmp(buf, "//", 2) == 0 || std::strncmp(buf, "/*", 2) == 0)
            continue;
        return static_cast<int>(length);
    }
    // The buffer may still hold the last skipped line, which a caller must not take for a result.
    buf[0] = 0;
    return 0;
}
