// The design room: clearing, release and the deep copy of its device list.
#include "room/loc_room.h"

#include <cstring>

void room_init(loc_roomtype* room)
{
    std::memset(room, 0, sizeof *room);
    gwarray_init(&room->devices, sizeof(loc_devicetype));
}

void room_release(loc_roomtype* room)
{
    gwarray_release(&room->devices);
    std::memset(room, 0, sizeof *room);
}

int room_copy(loc_roomtype* target, const loc_roomtype* source)
{
    if (target == source)
        return 0;
    gwarray_release(&target->devices);
    std::memcpy(target, source, sizeof *target);
    // The copied record still points at the source's block; it gets its own.
    gwarray_init(&target->devices, sizeof(loc_devicetype));
    return gwarray_append_array(&target->devices, &source->devices) == 0 ? 0 : -2;
}
