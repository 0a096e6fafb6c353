// Expansion of search-code and model-name formats, and the parameter lists
// of the codes built last.
#include <string.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "partext/partext.h"
#include "searchcode/qpca_searchcode.h"
#include "searchcode/searchcode_internal.h"

namespace {

constexpr size_t kKeyMax = 7; // characters of a parameter name that count
constexpr char kQuote = '"';

// Expands one format into its text and the slot's parameter list.
class Expansion {
public:
    Expansion(int slot, const char* partext) : slot_(slot), partext_(partext ? partext : "") {}

    // Appends the expansion of one token (quoted literals and references).
    bool token(std::string_view token, std::string* out)
    {
        std::string text;
        std::string unquoted;
        std::string literal;
        bool quoted = false;
        for (char c : token) {
            if (c == kQuote) {
                if (!quoted && !reference(unquoted, &text))
                    return false;
                if (quoted)
                    text += literal;
                unquoted.clear();
                literal.clear();
                quoted = !quoted;
            } else {
                (quoted ? literal : unquoted) += c;
            }
        }
        if (quoted)
            text += literal;
        if (!reference(unquoted, &text))
            return false;
        *out += text;
        return true;
    }

private:
    // Appends the replacement of a reference KEY or KEY=TEXT to the token's
    // text and records the parameter; false when its value is too long.
    bool reference(std::string_view ref, std::string* text)
    {
        if (ref.empty())
            return true;
        const size_t eq = ref.find('=');
        const std::string key(ref.substr(0, std::min(eq, kKeyMax)));
        char value[QPCA_SC_TOKEN_MAX + 1];
        const int r = partext_get(partext_, key.c_str(), value, sizeof value);
        if (r == -2)
            return false;
        std::string replacement;
        if (eq == std::string_view::npos)
            replacement = r == 1 ? value : "NA";
        else
            replacement = r == 1 && listHolds(value, ref.substr(eq + 1)) ? "Y" : "N";
        *text += replacement;
        if (!key.empty())
            qpca_slot_add(slot_, key.c_str(), text->c_str());
        return true;
    }

    // Whether a comma-separated list has an item equal to the text.
    static bool listHolds(std::string_view list, std::string_view wanted)
    {
        wanted = wanted.substr(0, QPCA_SC_TOKEN_MAX);
        for (;;) {
            const size_t comma = list.find(',');
            if (list.substr(0, comma) == wanted)
                return true;
            if (comma == std::string_view::npos)
                return false;
            list.remove_prefix(comma + 1);
        }
    }

    int slot_;
    const char* partext_;
};

} // namespace

int qpca_expand_format(int slot, const char* separators, const char* format, const char* partext, std::string* out)
{
    out->clear();
    qpca_slot_clear(slot);
    Expansion expansion(slot, partext);
    std::string token;
    bool quoted = false;
    for (const char* p = format ? format : ""; *p; ++p) {
        if (*p == kQuote)
            quoted = !quoted;
        if (!quoted && strchr(separators, *p)) {
            if (!expansion.token(token, out))
                return -1;
            *out += *p;
            token.clear();
        } else {
            token += *p;
            if (token.size() > QPCA_SC_TOKEN_MAX)
                return -1;
        }
    }
    if (!token.empty() && !expansion.token(token, out))
        return -1;
    if (out->size() > QPCA_SC_RESULT_MAX)
        return -1;
    while (!out->empty() && out->back() == ' ')
        out->pop_back();
    return 0;
}
