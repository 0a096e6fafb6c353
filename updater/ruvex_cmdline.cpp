// Parsing the command string.
#include "ruvex_cmdline.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace ruvex_cmdline_detail {

bool endsToken(unsigned char c)
{
    return c == '/' || c < 32;
}

// The next token from pos, blanks at both ends dropped; empty at the end of
// the text.
std::string nextToken(const char* text, size_t& pos)
{
    while (text[pos] && (static_cast<unsigned char>(text[pos]) <= 32 || text[pos] == '/'))
        ++pos;
    const size_t start = pos;
    while (text[pos] && !endsToken(static_cast<unsigned char>(text[pos])))
        ++pos;
    std::string token(text + start, pos - start);
    while (!token.empty() && token.back() == ' ')
        token.pop_back();
    return token;
}

// Copies the value when it fits the field; false (field unchanged) when not.
bool store(char* field, size_t size, const std::string& value)
{
    if (value.size() >= size)
        return false;
    std::memcpy(field, value.c_str(), value.size() + 1);
    return true;
}

// The command as "%hd" reads it: leading blanks, a sign and digits; no
// number leaves 0.
int16_t readCommand(const std::string& value)
{
    const long n = std::strtol(value.c_str(), nullptr, 10);
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned long>(n) & 0xFFFFu));
}

} // namespace ruvex_cmdline_detail

void ruvex_cmdline_clear(ruvex_cmdline* cmd)
{
    SecureZeroMemory(cmd, sizeof *cmd);
}

int ruvex_parse_cmdline(const char* text, ruvex_cmdline* out)
{
    namespace d = ruvex_cmdline_detail;
    ruvex_cmdline_clear(out);
    if (!text)
        return -1;
    bool haveCommand = false;
    size_t pos = 0;
    for (int i = 0; i < RUVEX_MAX_TOKENS; ++i) {
        std::string token = d::nextToken(text, pos);
        if (token.empty())
            break;
        if (token.size() >= RUVEX_TOKEN_MAX) {
            SecureZeroMemory(&token[0], token.size());
            ruvex_cmdline_clear(out);
            return -1;
        }
        // A key alone has an empty value.
        std::string value = token.size() > 2 ? token.substr(2) : std::string();
        bool fits = true;
        switch (token[0]) {
        case 'W': fits = d::store(out->window, sizeof out->window, value); break;
        case 'N': fits = d::store(out->application, sizeof out->application, value); break;
        case 'U': fits = d::store(out->publicname, sizeof out->publicname, value); break;
        case 'E': fits = d::store(out->exe, sizeof out->exe, value); break;
        case 'L': fits = d::store(out->language, sizeof out->language, value); break;
        case 'S': fits = d::store(out->user, sizeof out->user, value); break;
        case 'P': fits = d::store(out->password, sizeof out->password, value); break;
        case 'C':
            out->command = d::readCommand(value);
            haveCommand = true;
            break;
        default:
            break;
        }
        SecureZeroMemory(&token[0], token.size());
        if (!value.empty())
            SecureZeroMemory(&value[0], value.size());
        if (!fits) {
            ruvex_cmdline_clear(out);
            return -1;
        }
    }
    return haveCommand ? 0 : -1;
}
