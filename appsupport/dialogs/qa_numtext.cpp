// Number texts without trailing zeros.
#include "dialogs/qa_numtext.h"

#include <cstdio>
#include <cstring>

namespace qa_numtext_detail {

// Room for the largest double in fixed notation with 20 decimals.
constexpr size_t kTextSize = 400;

// The text of at most limit characters into text (kTextSize bytes); its length.
size_t numberText(char* text, size_t limit, double value, int32_t decimals)
{
    const int places = decimals < 0 ? 0 : decimals > 20 ? 20 : decimals;
    std::snprintf(text, kTextSize, "%0.*f", places, value);
    size_t length = strnlen(text, limit);
    text[length] = 0;
    if (std::strchr(text, '.')) {
        while (length > 0 && text[length - 1] == '0')
            text[--length] = 0;
        if (length > 0 && text[length - 1] == '.')
            text[--length] = 0;
    }
    if (std::strcmp(text, "-0") == 0) {
        std::strcpy(text, "0");
        length = 1;
    }
    return length;
}

} // namespace qa_numtext_detail

void qa_smart_sprint(char* buffer, int32_t size, double value, int32_t decimals)
{
    if (!buffer || size < 1)
        return;
    char text[qa_numtext_detail::kTextSize];
    const size_t length = qa_numtext_detail::numberText(text, static_cast<size_t>(size) - 1, value, decimals);
    std::memcpy(buffer, text, length + 1);
}

void qa_smart_sprintw(wchar_t* buffer, int32_t size, double value, int32_t decimals)
{
    if (!buffer || size < 1)
        return;
    char text[qa_numtext_detail::kTextSize];
    const size_t length = qa_numtext_detail::numberText(text, static_cast<size_t>(size) - 1, value, decimals);
    for (size_t i = 0; i <= length; ++i)
        buffer[i] = static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
}
