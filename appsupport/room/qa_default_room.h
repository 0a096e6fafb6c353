// The user's default room: the room every new design starts from, kept as
// room text under the registry value "defaultRoom" and cached per process.
#pragma once

#include <stdint.h>

#include "ombr_methoddata.h"
#include "tavapi_api.h"

enum {
    QA_DEFAULT_ROOM_TEXT_SIZE = 600, // the stored room text with its zero
};

// Copies the default room into room: on the first call of a process the
// stored room without its code and name, or the built-in room when none is
// stored or it cannot be read; status 1. Always 0 (nothing for a null room).
TAVAPI_CAPI int qa_get_default_room(dsg_roomdatatype* room);
// Makes the room (without code and name) the default and stores it. 0; -1
// when it does not fit the room text, the registry cannot be written or the
// room is null (the cache keeps the new room unless null).
TAVAPI_CAPI int qa_set_default_room(const dsg_roomdatatype* room);
// Stores a room text (cut to 599 characters) as "defaultRoom". 0 or -1.
TAVAPI_CAPI int qareg_set_default_room(const char* text);
// Reads "defaultRoom" into out (size bytes). 0 or -1 (out empty).
TAVAPI_INTERNAL int qareg_get_default_room(char* out, int32_t size);
// The built-in room: 10 m by 6 m by 2.6 m, 24 °C and 20 °C at 50 %, class 2.
TAVAPI_INTERNAL void qa_builtin_room(dsg_roomdatatype* room);
