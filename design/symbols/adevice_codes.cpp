// Small routines of the room layout and the design preparation: the kind of
// a layout pattern and the side texts of a side letter.
#include "symbols/adevice.h"

#include <cstring>

int layout_pattern_kind(int pattern)
{
    if (pattern >= 401 && pattern <= 415)
        return 3;
    if (pattern >= 416 && pattern <= 421)
        return 1;
    if (pattern == 422)
        return 2;
    return -1;
}

void code_letter_map(const char* letter, char* first, char* second)
{
    first[0] = second[0] = 0;
    const char* text = letter ? letter : "";
    struct Map {
        const char* from;
        const char* to;
        bool toFirst;
    };
    static const Map kMaps[] = {
        {"E", "B", false}, {"F", "C", false}, {"G", "D", false},
        {"J", "B", true},  {"K", "C", true},  {"M", "D", true},
    };
    for (const Map& m : kMaps) {
        if (std::strcmp(text, m.from) == 0) {
            std::strcpy(m.toFirst ? first : second, m.to);
            return;
        }
    }
    std::strncat(first, text, 3);
    std::strncat(second, text, 3);
}
