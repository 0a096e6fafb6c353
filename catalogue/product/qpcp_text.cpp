// Text helpers of the catalogue interface.
#include "product/qpcp_text.h"

#include <cstring>
#include <string>

#include "common/duv_text.h"

// Edits C strings in place by way of a std::string; trimming and removing line breaks never
// lengthen a text, so the result and its zero fit where the input stood.
void qpcp_trim_ends(char* text)
{
    if (!text)
        return;
    const std::string t = duv::trimmed(text);
    std::memcpy(text, t.c_str(), t.size() + 1);
}

void qpcp_kill_newlines(char* text)
{
    if (!text)
        return;
    const std::string t = duv::withoutNewlines(text);
    std::memcpy(text, t.c_str(), t.size() + 1);
}

const wchar_t* duv_lngtext(const wchar_t* text, const wchar_t* fallback)
{
    return text && text[0] ? text : fallback;
}
