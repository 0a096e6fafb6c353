// The default room: its registry value and its cache.
#include "room/qa_default_room.h"

#include <cstring>

#include "absorption/qa_absorption.h"
#include "designdata/qa_designdata.h"
#include "env/qareg.h"

namespace qa_default_room_detail {

// Serves the default room from one cache per process, backed by a text value in the user's
// registry. The first read fills the cache from that text, or from the built-in room if the text
// is missing or cannot be parsed; later reads copy the cache. Setting a room replaces the cache
// first and then writes the text. Room code and name are blanked on both paths.
struct DefaultRoom {
    bool set = false;
    dsg_roomdatatype room{};
};

DefaultRoom& cache()
{
    static DefaultRoom current;
    return current;
}

constexpr char kValueName[] = "defaultRoom";

// A default room is no particular room.
void forgetIdentity(dsg_roomdatatype& room)
{
    std::memset(room.rcd, 0, sizeof room.rcd);
    std::memset(room.rnm, 0, sizeof room.rnm);
}

} // namespace qa_default_room_detail

// Clears the whole structure first, so fields not set here are zero, status included.
void qa_builtin_room(dsg_roomdatatype* room)
{
    std::memset(room, 0, sizeof *room);
    room->rle = 10.0f;
    room->rwi = 6.0f;
    room->rhe = 2.6f;
    room->rhz = 1.8f;
    room->rdz = 0.5f;
    room->rts = 24.0f;
    room->rrs = 50.0f;
    room->rtw = 20.0f;
    room->rrw = 50.0f;
    qa_absorption_set_default(room);
}

int qareg_get_default_room(char* out, int32_t size)
{
    if (!out || size < 1)
        return -1;
    qareg_location location;
    qareg_userprofile_location(qa_default_room_detail::kValueName, &location);
    return qareg_get_data(HKEY_CURRENT_USER, &location, size, out) == 0 ? 0 : -1;
}

int qareg_set_default_room(const char* text)
{
    char value[QA_DEFAULT_ROOM_TEXT_SIZE] = {};
    // Longer text is cut to leave room for the final zero; null stores an empty value.
    if (text)
        std::memcpy(value, text, strnlen(text, sizeof value - 1));
    qareg_location location;
    qareg_userprofile_location(qa_default_room_detail::kValueName, &location);
    return qareg_set_data(HKEY_CURRENT_USER, &location, value) == 0 ? 0 : -1;
}

int qa_get_default_room(dsg_roomdatatype* room)
{
    using namespace qa_default_room_detail;
    if (!room)
        return 0;
    DefaultRoom& current = cache();
    if (!current.set) {
        char text[QA_DEFAULT_ROOM_TEXT_SIZE];
        // The text is parsed only if it was read. The built-in room then overwrites anything a
        // failed parse left behind.
        if (qareg_get_default_room(text, sizeof text) == 0 && qa_varbuf_read_room(&current.room, text) == 1)
            forgetIdentity(current.room);
        else
            qa_builtin_room(&current.room);
        current.room.status = 1;
        current.set = true;
    }
    std::memcpy(room, &current.room, sizeof *room);
    return 0;
}

int qa_set_default_room(const dsg_roomdatatype* room)
{
    using namespace qa_default_room_detail;
    if (!room)
        return -1;
    DefaultRoom& current = cache();
    // The cache changes before the registry, so after a failed write (-1) this process still uses
    // the new room.
    std::memcpy(&current.room, room, sizeof current.room);
    forgetIdentity(current.room);
    current.set = true;
    char text[QA_DEFAULT_ROOM_TEXT_SIZE] = {};
    if (qa_varbuf_write_room(&current.room, text, sizeof text) != 0)
        return -1;
    return qareg_set_default_room(text);
}
