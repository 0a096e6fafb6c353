// A row's stored values held to the ranges the program itself gives them:
// a damaged or edited file must not show a value no user could have made.
#include "ord_file_ranges.h"

#include <cfloat>
#include <cstring>

#include "ord_types.h"
#include "room/qa_default_room.h"
#include "varbuf/qa_varbuf.h"

namespace ord_file_ranges_detail {

// One design-data item the reader holds to a range, and what it takes
// instead: the default room's value of the same key, or 0.
struct Held {
    const char* key;
    float lowest;
    float highest;
    bool roomValue;
};

constexpr float kAny = FLT_MAX;

constexpr Held kHeld[] = {
    // The room's length, width, height, occupied-zone height and distance
    // from the walls, in metres.
    {"RLE", 0.0f, kAny, true},
    {"RWI", 0.0f, kAny, true},
    {"RHE", 0.0f, kAny, true},
    {"RHZ", 0.0f, kAny, true},
    {"RDZ", 0.0f, kAny, true},
    // Room temperatures and relative humidities of cooling and heating.
    {"RTS", -kAny, kAny, true},
    {"RTW", -kAny, kAny, true},
    {"RRS", 0.0f, 100.0f, true},
    {"RRW", 0.0f, 100.0f, true},
    // The room's required cooling and heating powers.
    {"RPC", 0.0f, kAny, false},
    {"RPH", 0.0f, kAny, false},
    // The room's required airflows, the supply and exhaust airflows of the
    // rows' devices and their cooling and heating designs.
    {"RQR", 0.0f, kAny, false},
    {"RQ2", 0.0f, kAny, false},
    {"RQ3", 0.0f, kAny, false},
    {"OQV", 0.0f, kAny, false},
    {"OQM", 0.0f, kAny, false},
    {"EQV", 0.0f, kAny, false},
    {"EQM", 0.0f, kAny, false},
    {"BQ1", 0.0f, kAny, false},
    {"BQ5", 0.0f, kAny, false},
    {"DQS", 0.0f, kAny, false},
    {"DQW", 0.0f, kAny, false},
    {"MQS", 0.0f, kAny, false},
    {"MQW", 0.0f, kAny, false},
    {"PQ1", 0.0f, kAny, false},
    {"PQ5", 0.0f, kAny, false},
};

const Held* held(const std::string& key)
{
    for (const Held& h : kHeld)
        if (key == h.key)
            return &h;
    return nullptr;
}

// The item, "KEY=value", is judged by the value the design dialogs and the
// engineer view would take from it: the number at its start, which must be
// there, be finite and lie within the range.
bool inRange(const Held& h, const std::string& item)
{
    float value = 0.0f;
    return qa_varbuf_find_flo(item.c_str(), h.key, &value) == 1 && value >= h.lowest && value <= h.highest;
}

// The item that takes the place of one out of range, written as the
// design-data writer writes it.
std::string replacement(const Held& h)
{
    float value = 0.0f;
    if (h.roomValue) {
        dsg_roomdatatype room{};
        qa_get_default_room(&room);
        // The room record is packed: its fields are copied by name, never
        // bound to a reference or a member pointer.
        const struct {
            const char* key;
            float value;
        } values[] = {{"RLE", room.rle}, {"RWI", room.rwi}, {"RHE", room.rhe}, {"RHZ", room.rhz}, {"RDZ", room.rdz},
                      {"RTS", room.rts}, {"RTW", room.rtw}, {"RRS", room.rrs}, {"RRW", room.rrw}};
        for (const auto& v : values)
            if (std::strcmp(v.key, h.key) == 0)
                value = v.value;
        // A default room damaged in the user's profile gives no value.
        if (!(value >= h.lowest && value <= h.highest))
            value = 0.0f;
    }
    char item[QA_VARBUF_ITEM_MAX + 1] = "";
    qa_varbuf_write_flo(item, h.key, value, 2, sizeof item);
    return item;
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
            const d::Held* h = d::held(item.substr(0, equals));
            if (h && !d::inRange(*h, item)) {
                refused.push_back(item);
                item = d::replacement(*h);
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
