// A row's stored values held to the ranges the program itself gives them:
// a damaged or edited file must not show a value no user could have made.
#include "ord_file_ranges.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ord_types.h"
#include "room/qa_default_room.h"

namespace ord_file_ranges_detail {

// The room's length, width, height, occupied-zone height and distance from
// the walls, in metres.
constexpr const char* kDimensions[] = {"RLE", "RWI", "RHE", "RHZ", "RDZ"};
// The supply and exhaust airflows of the rows' devices and their cooling
// and heating designs.
constexpr const char* kAirflows[] = {"OQV", "OQM", "EQV", "EQM", "BQ1", "BQ5",
                                     "DQS", "DQW", "MQS", "MQW", "PQ1", "PQ5"};

template <size_t N>
bool listed(const char* const (&keys)[N], const std::string& key)
{
    for (const char* k : keys)
        if (key == k)
            return true;
    return false;
}

// A value the design-data reader would take as a finite number that is not
// negative; blanks around it are allowed, as the reader allows them.
bool valueInRange(const std::string& value)
{
    const char* start = value.c_str();
    while (*start == ' ')
        ++start;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(start, &end);
    if (end == start || errno == ERANGE || !std::isfinite(v) || v < 0.0 || v > 3.4e38)
        return false;
    while (*end == ' ')
        ++end;
    return *end == '\0';
}

float defaultDimension(const std::string& key)
{
    dsg_roomdatatype room{};
    qa_get_default_room(&room);
    if (key == "RLE")
        return room.rle;
    if (key == "RWI")
        return room.rwi;
    if (key == "RHE")
        return room.rhe;
    if (key == "RHZ")
        return room.rhz;
    return room.rdz;
}

} // namespace ord_file_ranges_detail

int ord_pieces_in_range(int16_t pieces)
{
    return pieces >= 1 && pieces <= ORD_MAX_PIECES ? 1 : 0;
}

std::vector<std::string> ord_design_values_refused(std::string* text)
{
    namespace d = ord_file_ranges_detail;
    std::vector<std::string> refused;
    std::string out;
    size_t at = 0;
    while (at <= text->size()) {
        size_t end = text->find('|', at);
        if (end == std::string::npos)
            end = text->size();
        std::string item = text->substr(at, end - at);
        const size_t equals = item.find('=');
        if (equals != std::string::npos) {
            const std::string key = item.substr(0, equals);
            const bool dimension = d::listed(d::kDimensions, key);
            if ((dimension || d::listed(d::kAirflows, key)) && !d::valueInRange(item.substr(equals + 1))) {
                refused.push_back(item);
                char value[32];
                std::snprintf(value, sizeof value, "%.2f", dimension ? d::defaultDimension(key) : 0.0f);
                item = key + "=" + value;
            }
        }
        out += item;
        if (end < text->size())
            out += '|';
        at = end + 1;
    }
    if (!refused.empty())
        *text = out;
    return refused;
}
