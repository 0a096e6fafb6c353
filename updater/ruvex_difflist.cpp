// Reading difference and composition lists.
#include "ruvex_difflist.h"

#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ruvex_paths.h"

namespace ruvex_difflist_detail {

// Turns the text of a comma-separated list into ruvex_difflist records and builds the name of a
// composition list. ruvex_difflist_read loads the file whole and hands it to ruvex_difflist_parse,
// which cuts it into lines, drops blanks, comments and the header, and passes the rest to
// parseLine. A line is appended only when its first eight fields all convert, so no half-read
// record enters the gwarray. The list is extended, not emptied first.
bool blankOrControl(unsigned char c)
{
    return c <= 32;
}

void lower(std::string& text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
}

// Empty and all-space fields vanish instead of holding a place, so later ones move up: "a, b,,c"
// gives a, b and c.
std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < line.size()) {
        size_t comma = line.find(',', pos);
        if (comma == std::string::npos)
            comma = line.size();
        size_t b = pos, e = comma;
        while (b < e && line[b] == ' ')
            ++b;
        while (e > b && line[e - 1] == ' ')
            --e;
        if (e > b)
            out.push_back(line.substr(b, e - b));
        pos = comma + 1;
    }
    return out;
}

bool readShort(const std::string& text, int16_t* out)
{
    const char* s = text.c_str();
    if (*s == '+' || *s == '-')
        ++s;
    // strtol would itself skip white space and return 0 when there are no digits, so a digit is
    // demanded first.
    if (*s < '0' || *s > '9')
        return false;
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (*end || errno || n < INT16_MIN || n > INT16_MAX)
        return false;
    *out = static_cast<int16_t>(n);
    return true;
}

bool readUnsigned(const std::string& text, int base, uint32_t* out)
{
    // Checking the digits first keeps out a sign, which strtoull would accept and wrap for "-1",
    // and the 0x prefix in base 16.
    if (text.empty() || text.find_first_not_of(base == 16 ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos)
        return false;
    errno = 0;
    const unsigned long long n = std::strtoull(text.c_str(), nullptr, base);
    if (errno || n > UINT32_MAX)
        return false;
    *out = static_cast<uint32_t>(n);
    return true;
}

bool copyText(const std::string& text, char* out, size_t size)
{
    // One byte stays for the terminator: a mark, with RUVEX_MARK_SIZE 4, takes three characters at
    // most.
    if (text.size() >= size)
        return false;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

bool parseLine(const std::string& line, ruvex_difflist* entry)
{
    std::vector<std::string> f = fields(line);
    if (f.size() < 8)
        return false;
    lower(f[0]);
    lower(f[2]);
    *entry = ruvex_difflist{};
    // The chain stops at the first field that fails and leaves the entry partly filled, so the
    // caller must drop it then.
    return copyText(f[0], entry->stamp, sizeof entry->stamp) && readShort(f[1], &entry->pathindex) &&
           copyText(f[2], entry->file, sizeof entry->file) && ruvex_safe_file(entry->file) &&
           readUnsigned(f[3], 10, &entry->field3) && readUnsigned(f[4], 10, &entry->size) &&
           readUnsigned(f[5], 16, &entry->field5) && copyText(f[6], entry->mark, sizeof entry->mark) &&
           readShort(f[7], &entry->status);
}

} // namespace ruvex_difflist_detail

void ruvex_difflist_parse(const char* text, size_t length, gwarray* list)
{
    namespace d = ruvex_difflist_detail;
    int meaningful = 0;
    size_t pos = 0;
    while (pos < length) {
        const char* nl = static_cast<const char*>(std::memchr(text + pos, '\n', length - pos));
        const size_t end = nl ? static_cast<size_t>(nl - text) : length;
        size_t b = pos, e = end;
        // Moved on before any continue below, or a skipped line would be read for ever.
        pos = end + 1;
        if (e > b && text[e - 1] == '\r')
            --e;
        // An over-long line is skipped whole, never read cut.
        if (e - b > RUVEX_LINE_MAX)
            continue;
        while (b < e && d::blankOrControl(static_cast<unsigned char>(text[b])))
            ++b;
        while (e > b && d::blankOrControl(static_cast<unsigned char>(text[e - 1])))
            --e;
        if (b == e || text[b] == ';' || text[b] == '/')
            continue;
        // Blank, comment and over-long lines do not reach this count, so the fifth counted line is
        // the first one parsed as an entry.
        if (++meaningful <= RUVEX_HEADER_LINES)
            continue;
        ruvex_difflist entry;
        if (d::parseLine(std::string(text + b, e - b), &entry))
            gwarray_append(list, &entry);
    }
}

int ruvex_difflist_read(const char* file, gwarray* list)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return -1;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ruvex_difflist_parse(text.data(), text.size(), list);
    return 0;
}

int ruvex_composition_list_name(const ruvex_appsection* app, char* out)
{
    out[0] = '\0';
    std::string version = app->currentVersion;
    if (version.size() != 10)
        return -1;
    for (char& c : version)
        if (c == '.')
            c = '_';
    // A currentVersion of 1.2.3.4567 gives the prefix and 1_2_3_4567.txt; out needs 15 bytes
    // beyond the prefix, terminator included.
    const std::string name = std::string(app->compositionListPrefix) + version + ".txt";
    std::memcpy(out, name.c_str(), name.size() + 1);
    return 0;
}
