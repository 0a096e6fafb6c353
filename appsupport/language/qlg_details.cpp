// A language text followed by the values a message fills in.
#include "language/qlg_details.h"

#include <cstdio>
#include <cstring>

#include "language/qlg_texts.h"

char* qlg_copy_def_vdetails(char* buffer, int32_t number, int32_t size, const char* defaultText, const char* details,
                            va_list args)
{
    // The text is written first because the details go after its terminator; a null or zero-size
    // buffer is left alone.
    if (!qlg_copy_def(buffer, number, size, defaultText) || size <= 0 || !details)
        return buffer;
    const size_t used = std::strlen(buffer);
    // With size 10 and "Hello", used is 5 and 5 bytes remain, so " 12 Pa: name" is cut to " 12 "
    // and its terminator.
    std::vsnprintf(buffer + used, static_cast<size_t>(size) - used, details, args);
    return buffer;
}

char* qlg_copy_def_details(char* buffer, int32_t number, int32_t size, const char* defaultText, const char* details,
                           ...)
{
    va_list args;
    va_start(args, details);
    qlg_copy_def_vdetails(buffer, number, size, defaultText, details, args);
    va_end(args);
    return buffer;
}
