// Class numbers to technical-data classes, and the choice of the shape that
// goes to TavBentley.
#include "exports/bentley_record.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace bentley_record_detail {

// Classes of each thousand from 1000 to 10999.
const char* const kThousands[10][3] = {
    {"MEZ", "QUN", nullptr}, {"WUN", nullptr, nullptr}, {"WOM", nullptr, nullptr}, {"MEZ", "QUN", nullptr},
    {"MEZ", nullptr, nullptr}, {"NEJ", nullptr, nullptr}, {"MEZ", "QEW", "QEJ"}, {"QEW", "QEJ", nullptr},
    {"NEK", "MUZ", nullptr}, {"QIW", "JIZ", nullptr},
};

// Compares the text, not the pointers, so cls must be a terminated string and not null.
bool inList(const char* cls, std::initializer_list<const char*> list)
{
    return std::any_of(list.begin(), list.end(), [cls](const char* c) { return std::strcmp(c, cls) == 0; });
}

} // namespace bentley_record_detail

std::vector<std::string> bentley_classes(const char* numbers)
{
    std::vector<std::string> classes;
    // A null text gives no classes, the same as an empty one.
    if (!numbers)
        return classes;
    for (const char* p = numbers; *p;) {
        const char* end = std::strchr(p, ',');
        // At most 100 characters of a field are parsed. The step to the next field goes by the
        // comma, so the rest of a long field is skipped with it.
        const size_t n = std::min<size_t>(end ? static_cast<size_t>(end - p) : std::strlen(p), 100);
        const std::string field(p, n);
        char* stop = nullptr;
        errno = 0;
        const long value = std::strtol(field.c_str(), &stop, 10);
        // A field counts when strtol read digits without overflow and only blanks follow: "6000 "
        // passes, "6000x" and an empty field do not.
        const bool number = stop != field.c_str() && errno == 0 && std::strspn(stop, " \t") == std::strlen(stop);
        if (number && value >= 1000 && value < 11000) {
            // The range check keeps the row within 0 to 9: 6500 gives row 5, NEJ, and 8000 gives
            // row 7, QEW and QEJ.
            for (const char* cls : bentley_record_detail::kThousands[value / 1000 - 1]) {
                if (cls && std::find(classes.begin(), classes.end(), cls) == classes.end())
                    classes.emplace_back(cls);
            }
        }
        if (!end)
            break;
        p = end + 1;
    }
    return classes;
}

int bentley_is_supply_class(const char* cls)
{
    // WOM and WUN stand in both lists, so they match either direction; QEJ stands in neither.
    return bentley_record_detail::inList(cls, {"QIW", "NEJ", "MEZ", "MUZ", "WOM", "WUN", "QEW"}) ? 1 : 0;
}

int bentley_is_exhaust_class(const char* cls)
{
    return bentley_record_detail::inList(cls, {"JIZ", "QUN", "NEK", "WOM", "WUN"}) ? 1 : 0;
}

int16_t bentley_adjust_choice(int16_t choice, bool supply, bool exhaust)
{
    // The order of the steps matters: with exhaust alone, choice 0 becomes 1 here and 2 in the
    // next step. Without either flag 0 stays 0, while 1 and 2 end as 1.
    if (choice == 0 && (supply || exhaust))
        choice = 1;
    if (!supply && choice == 1)
        choice = 2;
    if (!exhaust && choice == 2)
        choice = 1;
    return choice;
}

int bentley_pick_shape(const std::vector<bentley_shapetype>& shapes, int16_t choice)
{
    if (shapes.empty())
        return -1;
    for (size_t i = 0; i < shapes.size(); ++i) {
        const char* cls = shapes[i].cls;
        if (choice == 0 || (choice == 1 && bentley_is_supply_class(cls)) ||
            (choice == 2 && bentley_is_exhaust_class(cls)))
            return static_cast<int>(i);
    }
    // No class fits the choice, so the last candidate is taken rather than none.
    return static_cast<int>(shapes.size()) - 1;
}
